/*
 * Condenses the properties of several playback controllers into one published media state, and
 * turns the desktop's commands into controller calls or signals to the window. A change of a
 * watched property lands in refresh(), which first settles which controller to follow, then
 * rebuilds the state from it and emits only on a difference. Commands such as pause and seek are
 * checked against that last published state and do not alter it: the controller's own notify
 * signals bring the result back through refresh(). Artwork and catalogue details are kept under
 * the track key, because refresh() runs for volume and pause changes too.
 */
#include "app/MediaSession.h"

#include "api/ApiClient.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace corvale {

using platform::MediaCommand;
using platform::MediaState;
using platform::MediaStatus;

namespace {

// The properties whose changes can change what the desktop is shown. The position is left
// out: it is read when asked, never announced.
const char *const kWatched[] = {"state",        "paused",          "activeTitle", "activeContentId",
                                "activeChannelId", "activeContentKind", "volume",  "muted",
                                "durationSeconds", "recommendedNextEpisode"};

// A null object and a property the class does not declare both read as empty text, so engaged(),
// restartable() and moving() answer false for them.
QString text(const QObject *o, const char *name)
{
    return o ? o->property(name).toString() : QString();
}

// Something is (about to be) on screen: the controller is the one the user is watching.
bool engaged(const QString &state)
{
    return state == QLatin1String("resolving") || state == QLatin1String("opening") ||
           state == QLatin1String("buffering") || state == QLatin1String("playing") ||
           state == QLatin1String("paused");
}

// Stopped by libVLC, at the end or after a failure: the player is still shown and can start again.
bool restartable(const QString &state)
{
    return state == QLatin1String("stopped") || state == QLatin1String("ended") || state == QLatin1String("error");
}

// Narrower than statusOf(): resolving and opening do not count here, as no picture moves yet. The
// paused flag is checked as well, because the state text may still say "buffering" while it is
// set.
bool moving(const QObject *c)
{
    const QString state = text(c, "state");
    return (state == QLatin1String("playing") || state == QLatin1String("buffering")) && !c->property("paused").toBool();
}

MediaStatus statusOf(const QObject *c)
{
    if (!c)
        return MediaStatus::Stopped;
    const QString state = text(c, "state");
    // Loading already counts as playing, so a play/pause key pressed while a title opens pauses it
    // instead of starting it again.
    if (state == QLatin1String("resolving") || state == QLatin1String("opening"))
        return MediaStatus::Playing;
    if (state == QLatin1String("paused"))
        return MediaStatus::Paused;
    if (state == QLatin1String("playing") || state == QLatin1String("buffering"))
        return c->property("paused").toBool() ? MediaStatus::Paused : MediaStatus::Playing;
    // Idle, stopped, ended, error and unknown states all end up here; perform() reads the state
    // text again to tell them apart.
    return MediaStatus::Stopped;
}

bool isLive(const QObject *c)
{
    return text(c, "activeContentKind") == QLatin1String("live");
}

// The method is looked up by name at run time. Renaming an invokable on a controller still
// compiles and then fails here with no more than a Qt warning, as the result is not checked.
void call(QObject *c, const char *method)
{
    QMetaObject::invokeMethod(c, method);
}

// Only web addresses leave the client; relative ones are the backend's own.
QString webAddress(const QString &value, const QString &base)
{
    const QString raw = value.trimmed();
    if (raw.isEmpty())
        return {};
    // An address starting with "//" has no scheme and would count as relative below, so it is
    // given https first.
    QUrl url(raw.startsWith(QLatin1String("//")) ? QStringLiteral("https:") + raw : raw);
    if (url.isRelative()) {
        QString root = base.trimmed();
        // Without the closing slash, resolving would replace the last part of the base path
        // instead of adding to it.
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        // The leading slash is dropped so that the base path survives: "/img/a.png" on a base
        // ending in "/api" becomes "/api/img/a.png", where keeping the slash would give
        // "/img/a.png".
        url = QUrl(root).resolved(QUrl(raw.startsWith(QLatin1Char('/')) ? raw.mid(1) : raw));
    }
    const QString scheme = url.scheme().toLower();
    // Checked after resolving, so a base address that is empty or not http(s) also yields no
    // artwork, as does a file path with its own scheme.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return {};
    return url.toString(QUrl::FullyEncoded);
}

// The order of the keys is the order of preference; a value of blanks only counts as missing and
// the next key is tried.
QString firstField(const QVariantMap &record, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QString value = record.value(QLatin1String(key)).toString().trimmed();
        if (!value.isEmpty())
            return value;
    }
    return {};
}

} // namespace

MediaSession::MediaSession(ApiClient *client, const QList<QObject *> &controllers, QObject *parent)
    : QObject(parent)
    , m_client(client)
{
    // Looked up by signature: if refresh() is renamed or given a parameter, this becomes -1 and no
    // controller change arrives any more, without a compile error.
    const int slot = metaObject()->indexOfSlot("refresh()");
    for (QObject *controller : controllers) {
        if (!controller)
            continue;
        m_controllers.append(controller);
        const QMetaObject *meta = controller->metaObject();
        for (const char *name : kWatched) {
            const int index = meta->indexOfProperty(name);
            // The controller classes need not share every watched property; one that is absent or
            // has no notify signal is passed over.
            if (index >= 0 && meta->property(index).hasNotifySignal())
                QMetaObject::connect(controller, meta->property(index).notifySignalIndex(), this, slot);
        }
    }
    // Called directly there is no sender, so follow() gets null and takes the first engaged
    // controller in list order, if there is one.
    refresh();
}

// An engaged controller that signals takes over at once. Otherwise the current one stays while
// engaged, and then the list is searched. If nothing is engaged, m_current is left as it was, so
// that Play can still restart a title that has ended or failed.
void MediaSession::follow(QObject *controller)
{
    if (controller && engaged(text(controller, "state")))
        m_current = controller;
    if (m_current && engaged(text(m_current, "state")))
        return;
    // The followed one has gone quiet while another still plays (a player the window left open).
    for (const QPointer<QObject> &c : std::as_const(m_controllers)) {
        if (c && engaged(text(c, "state"))) {
            m_current = c;
            return;
        }
    }
}

void MediaSession::refresh()
{
    // Must come before computeState(), which reads m_current.
    follow(sender());
    bool playing = false;
    // Asks all controllers, not just the followed one: a second player still moving keeps
    // videoPlaying() true.
    for (const QPointer<QObject> &c : std::as_const(m_controllers))
        playing = playing || (c && moving(c));
    const MediaState next = computeState();
    const bool stateDiffers = !(next == m_state);
    // Stored before the signal, so that a slot calling state() sees the new value.
    m_state = next;
    if (stateDiffers)
        emit stateChanged();
    if (playing != m_videoPlaying) {
        m_videoPlaying = playing;
        emit videoPlayingChanged(playing);
    }
}

QString MediaSession::artworkFor(QObject *c) const
{
    if (!m_client || !c)
        return {};
    const QString kind = text(c, "activeContentKind");
    const QString base = m_client->apiBaseUrl();
    if (kind == QLatin1String("live"))
        return webAddress(firstField(m_client->liveChannelById(text(c, "activeChannelId")), {"logoUrl"}), base);
    const QString id = text(c, "activeContentId");
    if (kind == QLatin1String("movie"))
        return webAddress(firstField(m_client->movieById(id),
                                     {"posterUrl", "artworkUrl", "streamImageUrl", "stream_icon", "logoUrl"}),
                          base);
    if (kind == QLatin1String("episode")) {
        const QVariantMap episode = m_client->episodeById(id);
        QString art = firstField(episode, {"posterUrl", "artworkUrl", "streamImageUrl", "stream_icon"});
        // An episode without a picture of its own borrows the series' one.
        if (art.isEmpty())
            art = firstField(m_client->seriesById(episode.value(QStringLiteral("seriesId")).toString()),
                             {"posterUrl", "artworkUrl", "streamImageUrl", "stream_icon"});
        return webAddress(art, base);
    }
    return {};
}

// Walks the seasons as one list, remembering the last usable episode: the first episode of season
// 2 gets the last one of season 1. The very first episode, and an id the series does not contain,
// give an empty map, which computeState() reads as "no previous".
QVariantMap MediaSession::previousEpisode(const QString &episodeId) const
{
    if (!m_client)
        return {};
    const QString seriesId = m_client->episodeById(episodeId).value(QStringLiteral("seriesId")).toString();
    const QVariantMap series = m_client->seriesById(seriesId);
    // The series' own order, as "next" follows it: seasons, then episodes, as listed.
    QVariantMap before;
    for (const QVariant &season : series.value(QStringLiteral("seasons")).toList()) {
        for (const QVariant &value : season.toMap().value(QStringLiteral("episodes")).toList()) {
            QVariantMap episode = value.toMap();
            if (episode.value(QStringLiteral("id")).toString() == episodeId)
                return before;
            if (episode.value(QStringLiteral("id")).toString().isEmpty())
                continue;
            episode.insert(QStringLiteral("seriesId"), series.value(QStringLiteral("id")).toString());
            episode.insert(QStringLiteral("seriesTitle"), series.value(QStringLiteral("title")).toString());
            before = episode;
        }
    }
    return {};
}

MediaState MediaSession::computeState()
{
    MediaState s;
    QObject *c = m_current;
    if (!c)
        return s;
    const QString state = text(c, "state");
    const bool loaded = state != QLatin1String("idle");
    const bool live = isLive(c);
    const QString kind = text(c, "activeContentKind");
    const QString id = live ? text(c, "activeChannelId") : text(c, "activeContentId");

    s.status = statusOf(c);
    s.volume = c->property("muted").toBool() ? 0.0 : std::clamp(c->property("volume").toDouble(), 0.0, 1.0);
    // Without a title only the status and volume are published. The cached details stay, so the
    // same title coming back needs no new lookup.
    if (!loaded || id.isEmpty())
        return s;

    // Kind and id together, such as "episode:42", keep a movie and an episode with the same id
    // apart in the cache.
    s.trackKey = (kind + QLatin1Char(':') + id).toStdString();
    const QString artKey = QString::fromStdString(s.trackKey);
    if (artKey != m_artKey) {
        m_artKey = artKey;
        m_artUrl = artworkFor(c);
        m_details = !m_client ? QVariantMap()
                    : live     ? m_client->liveChannelById(id)
                    : kind == QLatin1String("episode") ? m_client->episodeById(id)
                                                       : QVariantMap();
        m_previous = kind == QLatin1String("episode") ? previousEpisode(id) : QVariantMap();
    }
    QString title = text(c, "activeTitle").trimmed();
    if (live) {
        const QString channel = firstField(m_details, {"title"});
        if (title.isEmpty())
            title = channel;
        s.artist = (channel.isEmpty() ? title : channel).toStdString();
    } else if (kind == QLatin1String("episode")) {
        s.album = firstField(m_details, {"seriesTitle"}).toStdString();
        s.trackNumber = std::max(0, m_details.value(QStringLiteral("episodeNumber")).toInt());
    }
    s.title = title.toStdString();
    s.artUrl = m_artUrl.toStdString();
    const double duration = c->property("durationSeconds").toDouble();
    // An infinite or NaN duration must not reach the integer conversion, which is undefined for
    // it. 90.5 seconds become 90500000 microseconds.
    if (!live && duration > 0 && std::isfinite(duration))
        s.lengthUs = qint64(duration * 1e6);
    // Clients read these as "there is something to control", whatever plays right now; a command
    // that does not apply to the moment (pause while paused) does nothing.
    s.canPause = true;
    s.canPlay = true;
    s.canSeek = !live && s.lengthUs > 0 && s.status != MediaStatus::Stopped;
    s.canGoNext = live || (kind == QLatin1String("episode") &&
                           !c->property("recommendedNextEpisode").toMap().value(QStringLiteral("id")).toString().isEmpty());
    s.canGoPrevious = live || !m_previous.value(QStringLiteral("id")).toString().isEmpty();
    return s;
}

// Raise is handled before the null check because it needs no controller. Next and Previous are
// dropped unless the published state offers them.
void MediaSession::perform(MediaCommand command)
{
    QObject *c = m_current;
    if (command == MediaCommand::Raise) {
        emit raiseRequested();
        return;
    }
    if (!c)
        return;
    const QString state = text(c, "state");
    switch (command) {
    // "ended" also satisfies restartable(), so it has to be tested first to reach resume.
    case MediaCommand::Play:
        // An ended title plays again from the start in its own player (resume does that).
        if (m_state.status == MediaStatus::Paused || state == QLatin1String("ended"))
            call(c, "resume");
        else if (restartable(state))
            call(c, "retryCurrent");
        break;
    case MediaCommand::Pause:
        if (m_state.status == MediaStatus::Playing)
            call(c, "pause");
        break;
    case MediaCommand::PlayPause:
        if (m_state.status == MediaStatus::Playing)
            call(c, "pause");
        else
            perform(MediaCommand::Play);
        break;
    case MediaCommand::Stop:
        call(c, "stop");
        break;
    case MediaCommand::Next:
        if (!m_state.canGoNext)
            break;
        if (isLive(c))
            emit channelStepRequested(1);
        else
            emit nextEpisodeRequested(c->property("recommendedNextEpisode").toMap());
        break;
    case MediaCommand::Previous:
        if (!m_state.canGoPrevious)
            break;
        if (isLive(c))
            emit channelStepRequested(-1);
        else
            emit previousEpisodeRequested(m_previous);
        break;
    case MediaCommand::VolumeUp:
        // Steps from the published volume; setVolume() clamps the sum, so 0.98 plus 0.05 ends at
        // 1.0.
        setVolume(m_state.volume + kVolumeStep);
        break;
    case MediaCommand::VolumeDown:
        setVolume(m_state.volume - kVolumeStep);
        break;
    case MediaCommand::ToggleMute:
        call(c, "toggleMuted");
        break;
    case MediaCommand::Raise:
        break;
    }
}

void MediaSession::setVolume(double value)
{
    // The finite check comes first because std::clamp passes NaN through.
    if (m_current && std::isfinite(value))
        QMetaObject::invokeMethod(m_current, "setVolume", Q_ARG(double, std::clamp(value, 0.0, 1.0)));
}

// A negative offset goes backwards. The invokable is matched by its parameter type too, so it must
// take exactly a double, in seconds: 5000000 becomes 5.0.
void MediaSession::seekBy(qint64 microseconds)
{
    if (m_current && m_state.canSeek)
        QMetaObject::invokeMethod(m_current, "seekBy", Q_ARG(double, double(microseconds) / 1e6));
}

void MediaSession::seekTo(qint64 microseconds)
{
    if (m_current && m_state.canSeek)
        QMetaObject::invokeMethod(m_current, "seekTo", Q_ARG(double, double(microseconds) / 1e6));
}

// Read from the controller at each call, 0 when there is none. 12.5 seconds give 12500000.
qint64 MediaSession::positionUs() const
{
    return m_current ? qint64(m_current->property("positionSeconds").toDouble() * 1e6) : 0;
}

} // namespace corvale
