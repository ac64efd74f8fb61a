/*
 * Follows one playback controller through its signals and turns them into calls on the personal
 * store. Timeline signals are copied into m_current, and flush() sends that copy to the store on a
 * timer, on pause, on stop and when the title changes. begin() starts a fresh copy for each title,
 * so a change of title must flush before it begins. Track lists take a separate path: the first
 * list that is not empty is matched against the store's preference, once per opening of a title.
 */
#include "store/ResumeTracker.h"

#include "api/ApiClient.h"
#include "playback/VodPlaybackController.h"
#include "store/PersonalStore.h"

namespace corvale::store {

namespace {

bool isVodKind(const QString &kind)
{
    return kind == QLatin1String("movie") || kind == QLatin1String("episode");
}

// States in which the controller's position belongs to the title it shows.
bool timelineIsReal(const QString &state)
{
    return state == QLatin1String("playing") || state == QLatin1String("paused") || state == QLatin1String("buffering");
}

} // namespace

ResumeTracker::ResumeTracker(VodPlaybackController *controller, PersonalStore *store, ApiClient *api, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
    , m_store(store)
    , m_api(api)
{
    // The timer only runs between "playing" and the next pause, end or stop; the interval can be
    // changed later through setSaveInterval().
    m_timer.setInterval(kSaveIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ResumeTracker::flush);
    if (!controller)
        return;
    connect(controller, &VodPlaybackController::activeContentIdChanged, this, &ResumeTracker::onContentChanged);
    connect(controller, &VodPlaybackController::stateChanged, this, &ResumeTracker::onStateChanged);
    connect(controller, &VodPlaybackController::positionSecondsChanged, this, &ResumeTracker::onTimeline);
    connect(controller, &VodPlaybackController::durationSecondsChanged, this, &ResumeTracker::onTimeline);
    // The selected track is set just after the list: decide once both are in.
    connect(controller, &VodPlaybackController::audioTracksChanged, this, &ResumeTracker::onAudioTracks,
            Qt::QueuedConnection);
    connect(controller, &VodPlaybackController::subtitleTracksChanged, this, &ResumeTracker::onSubtitleTracks,
            Qt::QueuedConnection);
    // flush() reads m_current and the store, not the controller, so the last position can still be
    // saved while the controller is being destroyed. The copy is emptied afterwards so that the
    // destructor does not save it again.
    connect(controller, &QObject::destroyed, this, [this] {
        flush();
        m_current = Current();
        m_timer.stop();
    });
    // A title may already be open when the tracker is made, and no change signal would come for
    // it.
    begin();
}

ResumeTracker::~ResumeTracker()
{
    flush();
}

bool ResumeTracker::tracking() const
{
    // Without `played`, a title that was opened but never reached "playing" would be saved at
    // position 0 over the place remembered earlier.
    return m_current.played && isVodKind(m_current.kind) && !m_current.id.isEmpty() && m_current.duration > 0.0;
}

void ResumeTracker::flush()
{
    if (!tracking() || !m_store)
        return;
    m_store->savePosition(m_current.kind, m_current.id, m_current.position, m_current.duration, m_current.details);
}

void ResumeTracker::begin()
{
    // Replacing the whole struct also clears the duration, `played` and both track flags, so
    // nothing of the previous title leaks into the next.
    m_current = Current();
    if (!m_controller)
        return;
    m_current.kind = m_controller->activeContentKind();
    m_current.id = m_controller->activeContentId();
    if (isVodKind(m_current.kind) && !m_current.id.isEmpty())
        m_current.details = describe(m_current.kind, m_current.id, m_controller->activeTitle());
}

void ResumeTracker::onContentChanged()
{
    // The controller names the new title before it clears the old one's timeline, so what is kept
    // here still belongs to the title being left.
    flush();
    m_timer.stop();
    begin();
}

void ResumeTracker::onTimeline()
{
    // Values that arrive in other states are ignored. If 600 of 5400 seconds was copied while
    // playing and the controller then reports 0 and 0 as "stopped", the copy stays at 600 of 5400
    // for flush().
    if (!m_controller || !timelineIsReal(m_controller->state()) || !isVodKind(m_current.kind))
        return;
    m_current.position = m_controller->positionSeconds();
    // A duration of 0 means not known yet and must not replace one already seen.
    if (m_controller->durationSeconds() > 0.0)
        m_current.duration = m_controller->durationSeconds();
    if (m_controller->state() == QLatin1String("playing") && m_current.duration > 0.0)
        m_current.played = true;
}

void ResumeTracker::onStateChanged()
{
    if (!m_controller)
        return;
    const QString state = m_controller->state();
    if (state == QLatin1String("playing")) {
        // The timeline may have been signalled before the state became "playing"; reading it again
        // here lets `played` be set without waiting for the next position signal.
        onTimeline();
        // start() on a running timer would begin the interval anew. "buffering" leaves the timer
        // running, so with a stall every 10 s a restart here would keep pushing the 15 s save
        // away.
        if (!m_timer.isActive())
            m_timer.start();
    } else if (state == QLatin1String("paused")) {
        m_timer.stop();
        flush();
    } else if (state == QLatin1String("ended")) {
        m_timer.stop();
        // Does not ask for `played` or a duration: reaching the end is enough.
        if (m_store && isVodKind(m_current.kind) && !m_current.id.isEmpty())
            m_store->markWatched(m_current.kind, m_current.id);
        // Turns later flushes into no-ops; otherwise the destructor or the next title would send
        // the final position after the title was marked watched.
        m_current.played = false;
    } else if (state == QLatin1String("idle") || state == QLatin1String("stopped") || state == QLatin1String("error")) {
        m_timer.stop();
        // Must come before `played` is cleared, since flush() does nothing without it.
        flush();
        // The same title opened again starts over: a new picture, new track choices.
        m_current.played = false;
        m_current.audioApplied = false;
        m_current.subtitleApplied = false;
    }
}

void ResumeTracker::onAudioTracks()
{
    if (!m_controller || !m_store || m_current.audioApplied || !isVodKind(m_current.kind))
        return;
    const QVariantList tracks = m_controller->audioTracks();
    // An empty list does not use up the one attempt; the real list may still follow.
    if (tracks.isEmpty())
        return;
    // Set before the selection and also when there is no preference, so that a list announced
    // again, perhaps because of the selection itself, cannot override a track the user picks
    // later.
    m_current.audioApplied = true;
    const QString preferred = m_store->preferredAudioTrackId(tracks);
    // Choosing another track asks the backend again: only when its default differs.
    if (!preferred.isEmpty() && preferred != m_controller->selectedAudioTrackId())
        m_controller->selectAudioTrack(preferred);
}

void ResumeTracker::onSubtitleTracks()
{
    if (!m_controller || !m_store || m_current.subtitleApplied || !isVodKind(m_current.kind))
        return;
    const QVariantList tracks = m_controller->subtitleTracks();
    if (tracks.isEmpty())
        return;
    // Same rule as for audio: one decision per opening, taken before the selection can cause
    // another signal.
    m_current.subtitleApplied = true;
    const QString preferred = m_store->preferredSubtitleTrackId(tracks);
    if (!preferred.isEmpty() && preferred != m_controller->selectedSubtitleTrackId())
        m_controller->selectSubtitleTrack(preferred);
}

// Builds the card details from what the API client returns for the id. Missing values become empty
// strings, except groupTitle: the key is left out when no record was found, which keeps "group
// unknown" apart from "group is empty".
QVariantMap ResumeTracker::describe(const QString &kind, const QString &id, const QString &title) const
{
    QVariantMap details{{QStringLiteral("title"), title}};
    if (!m_api)
        return details;
    const QString posterKey = QStringLiteral("posterUrl");
    if (kind == QLatin1String("movie")) {
        const QVariantMap movie = m_api->movieById(id);
        details.insert(QStringLiteral("artwork"), movie.value(posterKey).toString());
        if (!movie.isEmpty())
            details.insert(QStringLiteral("groupTitle"), movie.value(QStringLiteral("groupTitle")).toString());
        // insert() replaces the empty title put in above.
        if (title.isEmpty())
            details.insert(QStringLiteral("title"), movie.value(QStringLiteral("title")).toString());
        return details;
    }
    const QVariantMap episode = m_api->episodeById(id);
    const QString seriesId = episode.value(QStringLiteral("seriesId")).toString();
    QString artwork = episode.value(posterKey).toString();
    const QVariantMap series = seriesId.isEmpty() ? QVariantMap() : m_api->seriesById(seriesId);
    // An episode without a poster of its own borrows the one of its series.
    if (artwork.isEmpty())
        artwork = series.value(posterKey).toString();
    // The lock reads an episode by its series' group.
    if (!series.isEmpty())
        details.insert(QStringLiteral("groupTitle"), series.value(QStringLiteral("groupTitle")).toString());
    details.insert(QStringLiteral("artwork"), artwork);
    details.insert(QStringLiteral("seriesId"), seriesId);
    details.insert(QStringLiteral("seriesTitle"), episode.value(QStringLiteral("seriesTitle")).toString());
    if (title.isEmpty())
        details.insert(QStringLiteral("title"), episode.value(QStringLiteral("title")).toString());
    return details;
}

} // namespace corvale::store
