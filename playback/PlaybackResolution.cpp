// Where a playback's source comes from: the live catalogue entry, the backend's live and VOD
// resolution endpoints, and a short-lived cache of live sources resolved ahead of time.
#include "playback/PlaybackCore.h"

#include "api/ApiClient.h"
#include "media/LibVlcRuntime.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <algorithm>

namespace corvale::playback {

namespace {

// Finds a source for the requested channel or title and hands it to openSource. A live start
// normally opens the catalogue address directly; a backend open and the fallback candidates go
// through resolveCandidateAt, which looks in the cache before it sends a request. VOD goes through
// resolveVodSource, whose reply may cause one more request for a better audio track. Replies carry
// the playback generation they were asked under and are dropped when it has moved on, except
// prefetches, which only fill the cache. A rejected token is refreshed once and the request
// repeated.
QJsonObject parseObject(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    return document.isObject() ? document.object() : QJsonObject();
}

QString variantText(const QVariantMap &map, const char *key)
{
    return map.value(QLatin1String(key)).toString();
}

// A missing rank gives -1, which keeps it apart from a real rank of 0. A value that is present but
// not a number gives 0.
int variantRank(const QVariantMap &map)
{
    const auto it = map.constFind(QStringLiteral("qualityRank"));
    return it == map.constEnd() ? -1 : it->toInt();
}

} // namespace

// Works on the UTF-8 bytes, so "ü" becomes "%C3%BC" and "a/b" becomes "a%2Fb". Text that is
// already encoded is encoded again: "%2F" turns into "%252F".
QString PlaybackCore::percentEncodeComponent(const QString &text)
{
    // Unreserved characters only: letters, digits, "-", ".", "_" and "~".
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(QByteArray(), QByteArray(), '%'));
}

// Returns the id as exactly one path segment, or an empty string when that is impossible. "." and
// ".." consist of unreserved characters, so encoding would leave them as they are and they would
// be read as steps in the path. Callers must test for the empty result before building a request.
QString PlaybackCore::idPathSegment(const QString &id)
{
    const QString trimmed = id.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String(".") || trimmed == QLatin1String(".."))
        return QString();
    return percentEncodeComponent(trimmed);
}

QString PlaybackCore::platformName() const
{
    return m_api ? m_api->normalizedPlatformName() : QStringLiteral("native-qt");
}

bool PlaybackCore::hasPrefetched(const QString &channelId) const
{
    // Presence only: an entry that has expired or was resolved for another cache profile still
    // counts until it is dropped.
    return m_prefetchCache.contains(channelId.trimmed());
}

// ---- starting a playback --------------------------------------------------------

void PlaybackCore::playChannel(const QString &channelId)
{
    const QString id = channelId.trimmed();
    if (id.isEmpty())
        return;
    // Asked for by the user: whatever reconnect was under way is over, this is a fresh start.
    cancelReconnect();
    startLiveChannel(id, LiveOpen::Catalogue);
}

// Resets the per-playback state, then opens the channel's catalogue address or, for
// LiveOpen::Backend, asks the backend. Unlike playChannel it leaves a reconnect under way alone,
// so the recovery ladder can call it without ending the count of tries.
void PlaybackCore::startLiveChannel(const QString &channelId, LiveOpen how)
{
    const QString id = channelId.trimmed();
    if (id.isEmpty())
        return;
    // A channel change is timed from here to the new channel's first Playing report.
    const bool switching = isLiveContent() && !m_activeChannelId.isEmpty() && m_activeChannelId != id;
    startPlayback();
    // 0 means no switch is being timed. Going from channel 7 to 8 stores the start time;
    // restarting 8, or coming from VOD, stores 0. The comparison is made earlier because the calls
    // below replace the active channel.
    m_switchStartMs = switching ? now() : 0;

    LibVlcRuntime &vlc = LibVlcRuntime::instance();
    // Every slot is stopped, not just the first, because the new channel opens in slot 0 whichever
    // slot was showing the old one.
    for (VideoSlot &slot : m_slots) {
        if (slot.player)
            vlc.mediaPlayerStop(slot.player);
    }
    // A channel whose id cannot name its own request path is not one we can play or report on.
    const bool usableId = !idPathSegment(id).isEmpty();
    // An unusable id takes the same way as an unknown one: the map stays empty and the start fails
    // below with "channel-not-found".
    const QVariantMap channel = m_api && usableId ? m_api->liveChannelById(id) : QVariantMap();

    // Done before the catalogue checks can fail, because failPlayback picks its event and decides
    // on a reconnect by the kind of content.
    setContent(ContentMode::Live, id, QStringLiteral("live"), variantText(channel, "title"));
    setActiveChannelId(id);
    setActiveVideoSlot(0);
    setRecommendedNextEpisode(QVariantMap());
    clearTracks();
    resetTimeline();
    m_pendingSeekSeconds = 0.0;
    m_resolvedSource = QJsonObject();
    m_pendingAudioTrackId.clear();
    m_lastChannelId = id;
    m_softwareFallbackActive = false;
    m_vodReResolved = false;
    m_autoAudioReResolve = false;
    m_waitingForSurface = false;

    // Restarts that set m_restartPending keep their profile; otherwise a channel begins with
    // "fast", even if the one before it had dropped to "safe".
    m_cacheProfile = m_restartPending ? normalizeCacheProfile(m_cacheProfile) : QStringLiteral("fast");

    // Stalls are counted per start. Left over counts would push the new channel to the safe
    // profile too early.
    m_stallWindowStartMs = 0;
    m_lastStallMs = 0;
    m_stallCount = 0;
    setLastError(QString());
    setDecoderMode(QStringLiteral("hardware"));
    // An empty id removes only the expired entries; sources still valid for other channels stay.
    dropPrefetched(QString());

    // The list built here holds at most the channel itself, so after a catalogue open fails there
    // is no further candidate and the ladder ends in failPlayback.
    m_candidates.clear();
    if (!channel.isEmpty()) {
        PlaybackCandidate candidate;
        candidate.channelId = id;
        candidate.title = variantText(channel, "title");
        candidate.variantGroupKey = variantText(channel, "variantGroupKey").trimmed();
        candidate.qualityRank = variantRank(channel);
        m_candidates.append(candidate);
    }

    if (m_candidates.isEmpty() || channel.isEmpty()) {
        failPlayback(QStringLiteral("Secilen kanal native katalogda bulunamadi."), QStringLiteral("channel-not-found"));
        return;
    }
    // Checked for both ways of opening: a channel without a catalogue address fails here even when
    // the backend was to be asked.
    const QString streamUrl = variantText(channel, "streamUrl").trimmed();
    if (streamUrl.isEmpty()) {
        failPlayback(QStringLiteral("Canli yayin URL'i katalogda bulunamadi."), QStringLiteral("missing-stream-url"));
        return;
    }
    if (how == LiveOpen::Backend && m_api) {
        // The catalogue address keeps failing: ask the backend for a fresh source (and a relay
        // restart) as if no catalogue open had worked yet.
        m_activeCandidateIndex = -1;
        // Set after the cache profile was chosen, so here it does not preserve a profile; it makes
        // the next request carry forceRelayRestart.
        m_restartPending = true;
        resolveCandidateAt(0);
        return;
    }
    m_activeCandidateIndex = 0;
    VideoSlot &slot = m_slots[0];
    // Filled in before openSource, since onPlaying takes the active channel and the channel of its
    // health report from the slot.
    slot.channelId = id;
    slot.openStartedMs = now();
    slot.fallbackCount = 0;

    // Gives the catalogue entry the same keys as a backend reply, so that openSource and
    // mediaOptions need not tell them apart. The transport matters for non-HTTP addresses:
    // isPlayableUrl accepts an rtsp address only if the transport also says "rtsp".
    QJsonObject source;
    source.insert(QStringLiteral("url"), streamUrl);
    source.insert(QStringLiteral("transport"), variantText(channel, "transport").trimmed());
    source.insert(QStringLiteral("variantGroupKey"), variantText(channel, "variantGroupKey"));
    source.insert(QStringLiteral("qualityRank"), variantRank(channel));
    source.insert(QStringLiteral("isVerified"), channel.value(QStringLiteral("isVerified")).toBool());
    source.insert(QStringLiteral("lastCheckedAt"), variantText(channel, "lastCheckedAt"));
    source.insert(QStringLiteral("deliveryMode"), QStringLiteral("direct"));
    source.insert(QStringLiteral("headers"), QJsonObject());
    source.insert(QStringLiteral("cookie"), QString());
    openSource(source, 0, false, false);
}

void PlaybackCore::playVod(const QString &kind, const QString &itemId, const QString &title)
{
    const QString k = kind.trimmed().toLower();
    const QString id = itemId.trimmed();
    // Refused before startPlayback, so a bad kind or blank id leaves the current playback
    // untouched. " Movie " is accepted as "movie", and that normalised word later becomes part of
    // the request path.
    if ((k != QLatin1String("movie") && k != QLatin1String("episode")) || id.isEmpty())
        return;
    startPlayback();
    cancelReconnect();
    m_switchStartMs = 0;
    if (m_slots[0].player)
        LibVlcRuntime::instance().mediaPlayerStop(m_slots[0].player);

    QString t = title.trimmed();
    if (t.isEmpty() && m_api) {
        // The catalogue is consulted only when the caller gave no title.
        const QVariantMap record = k == QLatin1String("movie") ? m_api->movieById(id) : m_api->episodeById(id);
        t = variantText(record, "title").trimmed();
    }
    setContent(ContentMode::Vod, id, k, t);
    setActiveChannelId(QString());
    setActiveVideoSlot(0);
    clearTracks();
    resetTimeline();
    m_pendingSeekSeconds = 0.0;
    setRecommendedNextEpisode(QVariantMap());
    m_resolvedSource = QJsonObject();
    m_pendingAudioTrackId.clear();
    m_lastChannelId.clear();
    // These flags limit the automatic retries. Clearing them gives the new title its own software
    // fallback, its one re-resolve and its one automatic audio request.
    m_softwareFallbackActive = false;
    m_vodReResolved = false;
    m_autoAudioReResolve = false;
    m_waitingForSurface = false;
    setLastError(QString());
    setDecoderMode(QStringLiteral("hardware"));
    resolveVodSource(QString());
}

void PlaybackCore::playRecommendedNextEpisode()
{
    const QString id = m_recommendedNextEpisode.value(QStringLiteral("id")).toString();
    if (id.isEmpty())
        return;
    // Id and title are read out before the call, because playVod clears the recommendation it is
    // started from.
    playVod(QStringLiteral("episode"), id, m_recommendedNextEpisode.value(QStringLiteral("title")).toString());
}

// Runs when a source is resolved and again at the end of the title. Anything but an episode clears
// the recommendation, so one left by an earlier title does not linger.
void PlaybackCore::updateRecommendedNextEpisode()
{
    if (m_api && isVodContent() && m_activeContentKind == QLatin1String("episode"))
        setRecommendedNextEpisode(m_api->nextEpisodeForEpisode(m_activeContentId));
    else
        setRecommendedNextEpisode(QVariantMap());
}

// ---- VOD resolution ---------------------------------------------------------------

void PlaybackCore::resolveVodSource(const QString &audioTrackId)
{
    if (!m_api || !isVodContent())
        return;
    // An id that cannot name its own request path is refused before anything is asked.
    const QString segment = idPathSegment(m_activeContentId);
    if (segment.isEmpty()) {
        failPlayback(QStringLiteral("Secilen icerik native katalogda bulunamadi."), QStringLiteral("content-not-found"));
        return;
    }
    setBusy(true);
    setState(QStringLiteral("resolving"));
    // Forgets the position, which is why reResolveVod stores it as the pending seek before
    // calling.
    resetTimeline();
    const QString t = audioTrackId.trimmed();
    // A given track becomes the pending one, and an empty argument falls back on the track already
    // pending. If neither exists, the parameter is left out and the backend chooses.
    if (!t.isEmpty())
        m_pendingAudioTrackId = t;
    const QString track = t.isEmpty() ? m_pendingAudioTrackId : t;

    // Both places are filled by one arg call in a single pass, so an escape such as "%2F" inside
    // the encoded id is not mistaken for a place marker.
    QUrl url = m_api->buildApiUrl(
        QStringLiteral("/me/native/vod/%1/%2/playback").arg(m_activeContentKind, segment));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("platform"), platformName());
    if (!track.isEmpty())
        query.addQueryItem(QStringLiteral("audioTrackId"), track);
    url.setQuery(query);
    const QNetworkRequest request = m_api->buildJsonRequest(url, m_api->accessToken());

    QNetworkAccessManager *manager = m_api->networkManager();
    if (!manager)
        return;
    const quint64 generation = m_playbackGeneration;
    // The generation alone cannot separate two requests of the same playback, such as two quick
    // track changes. If requests 4 and 5 are both out, the reply to 4 no longer matches the serial
    // and is dropped.
    const quint64 serial = ++m_vodRequestSerial;
    m_api->watchBoundedReply(manager->get(request), m_owner,
                             [this, track, generation, serial](const ApiClient::ApiReply &reply) {
                                 handleVodReply(reply, track, generation, serial);
                             });
}

void PlaybackCore::handleVodReply(const ApiClient::ApiReply &reply, const QString &trackId, quint64 generation,
                                  quint64 serial)
{
    const QByteArray &body = reply.body;
    const bool failed = reply.failed;
    const bool authFailure = reply.authFailure;
    // Answers a playback the user has replaced (or a request a newer one superseded): drop it.
    if (generation != m_playbackGeneration || serial != m_vodRequestSerial || m_shutDown)
        return;

    if (failed && authFailure && m_api) {
        // The retry sends a new request with a new serial. Until then the old serial must still be
        // current, or a request made during the refresh would be overtaken by this older one.
        retryAfterAuthRefresh([this, trackId] { resolveVodSource(trackId); },
                              [this, generation, serial] {
                                  return generation == m_playbackGeneration && serial == m_vodRequestSerial;
                              });
        return;
    }
    // Reached by a current reply that is no token rejection, so the next expiry may use its one
    // refresh again.
    m_authRefreshUsed = false;
    if (failed) {
        failPlayback(ApiClient::extractErrorMessage(body, QStringLiteral("Native VOD playback source resolve failed.")),
                     QStringLiteral("resolve-error"));
        return;
    }

    const QJsonObject object = parseObject(body);
    const QJsonArray tracks = object.value(QStringLiteral("audioTracks")).toArray();
    const QString defaultId = jsonText(object.value(QStringLiteral("defaultAudioTrackId")));
    const QString selectedId = jsonText(object.value(QStringLiteral("selectedAudioTrackId")));
    const QString preferred = choosePreferredAudioTrack(tracks, defaultId, selectedId);

    // The requested track is given up when the choice made from this reply differs; otherwise
    // later requests would keep asking for it.
    if (!m_pendingAudioTrackId.isEmpty() && m_pendingAudioTrackId != preferred)
        m_pendingAudioTrackId.clear();
    // Asks again at most once. If the backend selected a1 but a2 is preferred, a second request
    // names a2. Its reply finds a2 pending and goes on to open; should the preference have changed
    // again, the flag still prevents a third request.
    if (m_pendingAudioTrackId.isEmpty() && selectedId != preferred && !preferred.isEmpty() && !m_autoAudioReResolve) {
        m_autoAudioReResolve = true;
        m_pendingAudioTrackId = preferred;
        resolveVodSource(preferred);
        return;
    }
    m_autoAudioReResolve = false;
    setAudioTracks(buildAudioTrackList(tracks));
    setSelectedAudioTrackId(!preferred.isEmpty() ? preferred : (!selectedId.isEmpty() ? selectedId : defaultId));
    updateRecommendedNextEpisode();
    // openSource stores this as well, but the branch for a title held at its end returns without
    // calling it.
    m_resolvedSource = object;
    if (!m_pendingAudioTrackId.isEmpty())
        reportHealthEvent(QStringLiteral("audio-track-selected"), QStringLiteral("resolved"), QString(), QString(), -1,
                          QString());
    reportHealthEvent(QStringLiteral("session-created"), QStringLiteral("resolved"), QString(), QString(), -1,
                      QString());
    // A negative value means nothing is held, while 0.0 counts as held.
    if (m_holdAtEndSeconds >= 0.0) {
        // A track chosen after the end: kept for playing it again, nothing opens now.
        const double duration = m_holdAtEndSeconds;
        m_holdAtEndSeconds = -1.0;
        // A seek left here would be applied by onPlaying the next time the title plays.
        m_pendingSeekSeconds = 0.0;
        setBusy(false);
        setPaused(true);
        // The request reset the timeline, so duration and position are both put back from the held
        // value and the title shows as finished again.
        setDurationSeconds(duration);
        setPositionSeconds(duration);
        setState(QStringLiteral("ended"));
        return;
    }
    openSource(object, 0, false, false);
}

// Refreshes the session and runs retry if stillCurrent holds when the refresh comes back. The used
// mark is set just before the retry, so a second rejection of the same request ends in
// "auth-expired"; another kind of reply clears it.
void PlaybackCore::retryAfterAuthRefresh(const std::function<void()> &retry,
                                         const std::function<bool()> &stillCurrent)
{
    const QString expired = QStringLiteral("Oturum suresi doldu. Lutfen tekrar giris yapin.");
    if (m_authRefreshUsed) {
        // The backend rejected the token it has just issued: refreshing again would loop.
        m_authRefreshUsed = false;
        failPlayback(expired, QStringLiteral("auth-expired"));
        return;
    }
    // The refresh answers later, possibly after the controller is gone. The callback tests this
    // pointer first, before it touches a member of the core.
    QPointer<QObject> owner(m_owner);
    m_api->refreshSession([this, owner, retry, stillCurrent, expired](bool ok) {
        if (!owner || m_shutDown || !stillCurrent())
            return;
        if (!ok) {
            failPlayback(expired, QStringLiteral("auth-expired"));
            return;
        }
        m_authRefreshUsed = true;
        retry();
    });
}

// ---- live resolution ----------------------------------------------------------------

QUrl PlaybackCore::buildLiveSourceUrl(const QString &channelId, bool forceRelayRestart) const
{
    // An empty address tells the caller that no request can be made; resolveCandidateAt then moves
    // on to the next candidate.
    const QString segment = idPathSegment(channelId);
    if (!m_api || segment.isEmpty())
        return QUrl();
    QUrl url = m_api->buildApiUrl(QStringLiteral("/me/native/live/%1/playback").arg(segment));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("platform"), platformName());
    query.addQueryItem(QStringLiteral("clientRuntime"), QStringLiteral("native"));
    query.addQueryItem(QStringLiteral("preferRelay"), QStringLiteral("1"));
    // The backend is told the profile, so a source belongs to the profile it was resolved for. The
    // cache compares profiles for this reason.
    query.addQueryItem(QStringLiteral("cacheProfile"), normalizeCacheProfile(m_cacheProfile));
    if (forceRelayRestart)
        query.addQueryItem(QStringLiteral("forceRelayRestart"), QStringLiteral("1"));
    url.setQuery(query);
    return url;
}

void PlaybackCore::resolveCandidateAt(int index)
{
    if (!m_api || index < 0 || index >= m_candidates.size()) {
        // A message already set by an earlier step is kept, as it says more than the general one.
        if (m_lastError.isEmpty())
            setLastError(QStringLiteral("Native playback fallback zinciri tukendi."));
        setBusy(false);
        setState(QStringLiteral("error"));
        return;
    }
    const PlaybackCandidate candidate = m_candidates.at(index);
    m_activeCandidateIndex = index;
    setBusy(true);
    setState(QStringLiteral("resolving"));
    setActiveChannelId(candidate.channelId);
    resetTimeline();

    const int slotIndex = m_activeVideoSlot;
    VideoSlot &slot = m_slots[slotIndex];
    // Written before the cache is tried, because a cached source opens at once and its Playing
    // report relies on these fields. The fallback count is the candidate's index: 0 for the first,
    // 2 for the third.
    slot.channelId = candidate.channelId;
    slot.openStartedMs = now();
    slot.fallbackCount = std::max(0, m_activeCandidateIndex);

    if (openFromPrefetch(candidate.channelId, slotIndex))
        return;

    // Read before it is cleared. The restart is asked for in this one request, and the copy
    // travels with the reply so that a retry after a token refresh can ask for it again.
    const bool forceRelayRestart = m_restartPending;
    const QUrl url = buildLiveSourceUrl(candidate.channelId, forceRelayRestart);
    m_restartPending = false;
    if (url.isEmpty()) {
        advanceCandidate(QStringLiteral("Native playback source resolve failed."));
        return;
    }
    QNetworkAccessManager *manager = m_api->networkManager();
    if (!manager)
        return;
    QNetworkRequest request = m_api->buildJsonRequest(url, m_api->accessToken());
    const quint64 generation = m_playbackGeneration;
    m_api->watchBoundedReply(manager->get(request), m_owner,
                             [this, index, slotIndex, forceRelayRestart, generation](const ApiClient::ApiReply &reply) {
                                 handleLiveReply(reply, index, slotIndex, forceRelayRestart, generation);
                             });
}

void PlaybackCore::handleLiveReply(const ApiClient::ApiReply &reply, int index, int slotIndex,
                                   bool forceRelayRestart, quint64 generation)
{
    const QByteArray &body = reply.body;
    const bool failed = reply.failed;
    const bool authFailure = reply.authFailure;
    // The index is tested again because the candidate list may have changed between request and
    // reply.
    if (generation != m_playbackGeneration || m_shutDown || index < 0 || index >= m_candidates.size())
        return;
    const QString channelId = m_candidates.at(index).channelId;

    if (failed && authFailure && m_api) {
        retryAfterAuthRefresh(
            [this, index, forceRelayRestart] {
                // resolveCandidateAt cleared the flag when it sent the rejected request; without
                // restoring it the retry would lose the relay restart.
                m_restartPending = forceRelayRestart;
                resolveCandidateAt(index);
            },
            [this, generation] { return generation == m_playbackGeneration; });
        return;
    }
    m_authRefreshUsed = false;
    if (failed) {
        const QString message =
            ApiClient::extractErrorMessage(body, QStringLiteral("Native playback source resolve failed."));
        // Removed before advancing, so a later attempt at this channel asks the backend instead of
        // opening an old entry.
        dropPrefetched(channelId);
        reportHealthEvent(QStringLiteral("failed"), QStringLiteral("resolve-failed"), QStringLiteral("resolve-error"),
                          message, slotIndex, channelId);
        advanceCandidate(message);
        return;
    }
    const QJsonObject object = parseObject(body);
    // Kept so that opening this channel again within the entry's lifetime needs no request. The
    // false marks it as asked for by a playback, not fetched ahead.
    storePrefetchedSource(channelId, object, false, m_cacheProfile);
    openSource(object, slotIndex, false, false);
}

// ---- prefetch cache -------------------------------------------------------------------

void PlaybackCore::storePrefetchedSource(const QString &channelId, const QJsonObject &source, bool prefetched,
                                         const QString &cacheProfile)
{
    const QString id = channelId.trimmed();
    // Replies without an address are not cached; an entry like that would keep failing in
    // openSource until it expired.
    if (id.isEmpty() || jsonText(source.value(QStringLiteral("url"))).trimmed().isEmpty())
        return;
    PrefetchEntry entry;
    entry.source = source;
    entry.expiresAtMs = now() + kPrefetchLifetimeMs;
    entry.cacheProfile = normalizeCacheProfile(cacheProfile);
    entry.prefetched = prefetched;
    // Replaces an earlier entry for the channel, so the lifetime starts afresh with the newer
    // source.
    m_prefetchCache.insert(id, entry);
}

bool PlaybackCore::openFromPrefetch(const QString &channelId, int slotIndex)
{
    dropPrefetched(QString());
    const QString id = channelId.trimmed();
    const auto it = m_prefetchCache.constFind(id);
    if (it == m_prefetchCache.constEnd())
        return false;
    // A copy, not a reference: if openSource fails, failPlayback or advanceCandidate removes this
    // entry from the cache while its source is still in use.
    const PrefetchEntry entry = *it;
    if (now() < entry.expiresAtMs && entry.cacheProfile == normalizeCacheProfile(m_cacheProfile)) {
        openSource(entry.source, slotIndex, true, entry.prefetched);
        // True means the cache was used, not that the open worked. openSource deals with its own
        // failures, and a request sent by the caller on top would compete with that recovery.
        return true;
    }
    // An entry for the other profile is useless now: a source resolved for "fast" must not serve a
    // restart in "safe".
    m_prefetchCache.remove(id);
    return false;
}

// With an id, removes that channel's entry whatever its age. With an empty id, removes only what
// has expired, so a caller passing an empty id by accident does not empty the cache.
void PlaybackCore::dropPrefetched(const QString &channelId)
{
    const QString id = channelId.trimmed();
    if (!id.isEmpty()) {
        m_prefetchCache.remove(id);
        return;
    }
    const qint64 t = now();
    for (auto it = m_prefetchCache.begin(); it != m_prefetchCache.end();) {
        // The exact counterpart of the test in openFromPrefetch: an entry is valid while now is
        // less than its expiry and gone once they are equal. erase returns the next position, so
        // the loop advances only in the other branch.
        if (it->expiresAtMs <= t)
            it = m_prefetchCache.erase(it);
        else
            ++it;
    }
}

void PlaybackCore::prefetchNeighbours()
{
    if (!m_api || m_candidates.isEmpty())
        return;
    QStringList list;
    if (m_candidates.size() >= 2)
        list << m_candidates.at(1).channelId;
    // Runs on every Playing: a lookup, not a walk through tens of thousands of channels.
    const QVariantList channels = m_api->liveChannels();
    const qsizetype position = m_api->liveChannelPosition(m_activeChannelId);
    // At the ends of the list only one neighbour exists: of 500 channels, position 0 adds only 1
    // and position 499 adds only 498. A negative position adds neither.
    if (position > 0)
        list << channels.at(position - 1).toMap().value(QStringLiteral("id")).toString();
    if (position >= 0 && position + 1 < channels.size())
        list << channels.at(position + 1).toMap().value(QStringLiteral("id")).toString();

    QStringList unique;
    for (const QString &id : std::as_const(list)) {
        // The next candidate can also be a neighbour in the list. Both requests would go out
        // before either reply filled the cache, so duplicates are removed here.
        if (!id.isEmpty() && !unique.contains(id))
            unique << id;
    }
    for (const QString &id : std::as_const(unique)) {
        if (id != m_activeChannelId)
            prefetchSource(id);
    }
}

void PlaybackCore::prefetchSource(const QString &channelId)
{
    const QString id = channelId.trimmed();
    if (!m_api || idPathSegment(id).isEmpty())
        return;
    // A valid entry for the current profile saves the request, which matters because this is
    // reached on each Playing of a live channel.
    const auto it = m_prefetchCache.constFind(id);
    if (it != m_prefetchCache.constEnd() && now() < it->expiresAtMs
        && it->cacheProfile == normalizeCacheProfile(m_cacheProfile))
        return;
    QNetworkAccessManager *manager = m_api->networkManager();
    if (!manager)
        return;
    // The entry is tagged with the profile it was resolved for, whatever the profile is when it lands.
    const QString profile = normalizeCacheProfile(m_cacheProfile);
    // Never asks for a relay restart, as nothing has failed on this channel yet. The reply is kept
    // even if the user has changed channel, because the entry is stored by channel id. A failure
    // is ignored without touching the current playback; the channel is then resolved when it is
    // needed.
    m_api->watchBoundedReply(manager->get(m_api->buildJsonRequest(buildLiveSourceUrl(id, false), m_api->accessToken())),
                             m_owner, [this, id, profile](const ApiClient::ApiReply &reply) {
                                 if (reply.failed || m_shutDown)
                                     return;
                                 storePrefetchedSource(id, parseObject(reply.body), true, profile);
                             });
}

} // namespace corvale::playback
