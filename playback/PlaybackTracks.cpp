// Audio tracks (chosen by the backend, Turkish preferred) and subtitles (chosen in libVLC, VOD class).
#include "playback/PlaybackCore.h"

#include "media/LibVlcRuntime.h"

#include <QJsonValue>

#include <algorithm>

namespace corvale::playback {

namespace {

// The id is compared as given, without trimming: " 2" does not match a track "2".
bool containsTrack(const QJsonArray &tracks, const QString &id)
{
    // A blank id means that nothing was chosen, so it must not match a track.
    if (id.trimmed().isEmpty())
        return false;
    for (const QJsonValue &value : tracks) {
        if (PlaybackCore::jsonText(value.toObject().value(QStringLiteral("id"))) == id)
            return true;
    }
    return false;
}

} // namespace

// Either field is enough. The language must be exactly "tr" or begin with "tur", while the title
// may contain "turk" anywhere, in any letter case.
bool PlaybackCore::isTurkishTrack(const QString &language, const QString &title)
{
    const QString lang = language.trimmed().toLower();
    const QString ttl = title.trimmed().toLower();
    return lang == QLatin1String("tr") || lang.startsWith(QLatin1String("tur")) || ttl.contains(QLatin1String("turk"))
        || ttl.contains(QLatin1String("turkish"));
}

// The first rule that fits wins: the user's pending choice, a Turkish track, the default, the
// current selection, then the first track. With "3" pending but not listed, an English default "1"
// and a Turkish "2", the result is "2". An empty list gives an empty string.
QString PlaybackCore::choosePreferredAudioTrack(const QJsonArray &tracks, const QString &defaultId,
                                                const QString &selectedId) const
{
    if (containsTrack(tracks, m_pendingAudioTrackId))
        return m_pendingAudioTrackId;
    for (const QJsonValue &value : tracks) {
        const QJsonObject track = value.toObject();
        if (isTurkishTrack(jsonText(track.value(QStringLiteral("language"))), jsonText(track.value(QStringLiteral("title")))))
            return jsonText(track.value(QStringLiteral("id")));
    }
    if (containsTrack(tracks, defaultId))
        return defaultId;
    if (containsTrack(tracks, selectedId))
        return selectedId;
    return tracks.isEmpty() ? QString() : jsonText(tracks.first().toObject().value(QStringLiteral("id")));
}

QVariantList PlaybackCore::buildAudioTrackList(const QJsonArray &tracks)
{
    QVariantList list;
    for (const QJsonValue &value : tracks) {
        const QJsonObject track = value.toObject();
        const QJsonValue channels = track.value(QStringLiteral("channels"));
        QVariantMap entry;
        entry.insert(QStringLiteral("id"), jsonText(track.value(QStringLiteral("id"))));
        entry.insert(QStringLiteral("language"), jsonText(track.value(QStringLiteral("language"))));
        entry.insert(QStringLiteral("title"), jsonText(track.value(QStringLiteral("title"))));
        // toInt() gives 0 for a number that is not whole, so 5.1 becomes 0 just as a missing or
        // textual count does.
        entry.insert(QStringLiteral("channels"), channels.isDouble() ? channels.toInt() : 0);
        entry.insert(QStringLiteral("isDefault"), track.value(QStringLiteral("isDefault")).toBool(false));
        list.append(entry);
    }
    return list;
}

// Only reads the libVLC list; releasing it stays with the caller. A null list gives no entries,
// and a negative currentId leaves every entry unselected.
QVariantList PlaybackCore::buildSubtitleTrackList(const libvlc_track_description_t *list, int currentId)
{
    QVariantList entries;
    for (const libvlc_track_description_t *item = list; item; item = item->p_next) {
        // Negative ids stand for "no subtitles" in libVLC, which is shown here as "off" and not as
        // a track.
        if (item->i_id < 0)
            continue;
        const QString id = QString::number(item->i_id);
        // The name may be null. fromUtf8 copies it, so the entry stays valid after the list is
        // released.
        QString title = item->psz_name ? QString::fromUtf8(item->psz_name).trimmed() : QString();
        if (title.isEmpty())
            title = QStringLiteral("Altyazı %1").arg(id);
        QVariantMap entry;
        entry.insert(QStringLiteral("id"), id);
        entry.insert(QStringLiteral("title"), title);
        entry.insert(QStringLiteral("isSelected"), item->i_id == currentId);
        entries.append(entry);
    }
    return entries;
}

void PlaybackCore::clearTracks()
{
    setAudioTracks(QVariantList());
    setSelectedAudioTrackId(QString());
    if (isVodClass()) {
        setSubtitleTracks(QVariantList());
        setSelectedSubtitleTrackId(QStringLiteral("off"));
        // The request is reset along with the selection; otherwise applySubtitleSelection would
        // pass the old track id to a later player.
        m_requestedSubtitleTrackId = QStringLiteral("off");
    }
}

// Blank text, "off" and text that is no decimal number all give -1, which switches subtitles off
// in libVLC; "2" gives 2.
int PlaybackCore::subtitleIdFor(const QString &trackId)
{
    const QString s = trackId.trimmed().isEmpty() ? QStringLiteral("off") : trackId.trimmed();
    if (s == QLatin1String("off"))
        return -1;
    bool ok = false;
    const int id = s.toInt(&ok, 10);
    return ok ? id : -1;
}

// Passes on the requested track, not the selected one, so a choice made while there was no player
// can still reach one. A negative slot index means the active slot.
void PlaybackCore::applySubtitleSelection(int slotIndex)
{
    if (slotIndex < 0)
        slotIndex = m_activeVideoSlot;
    libvlc_media_player_t *player = slotPlayer(slotIndex);
    if (!isVodClass() || !isVodContent() || !player)
        return;
    LibVlcRuntime::instance().videoSetSpu(player, subtitleIdFor(m_requestedSubtitleTrackId));
}

// Rebuilds the list and the selection from what the player reports, not from what was requested.
// Without VOD content or a player, both are reset to empty and "off".
void PlaybackCore::refreshSubtitleTracks(int slotIndex)
{
    if (!isVodClass())
        return;
    if (slotIndex < 0)
        slotIndex = m_activeVideoSlot;
    libvlc_media_player_t *player = slotPlayer(slotIndex);
    if (!isVodContent() || !player) {
        setSubtitleTracks(QVariantList());
        setSelectedSubtitleTrackId(QStringLiteral("off"));
        return;
    }
    LibVlcRuntime &vlc = LibVlcRuntime::instance();
    libvlc_track_description_t *list = vlc.videoGetSpuDescription(player);
    const int current = vlc.videoGetSpu(player);
    const QVariantList entries = buildSubtitleTrackList(list, current);
    // The entries hold their own copies by now, so the list can go.
    if (list)
        vlc.trackDescriptionListRelease(list);
    setSubtitleTracks(entries);
    QString selected = QStringLiteral("off");
    // A current id that is not among the entries is shown as "off", so the selection always names
    // a listed track or none.
    if (current >= 0) {
        const QString id = QString::number(current);
        for (const QVariant &entry : entries) {
            if (entry.toMap().value(QStringLiteral("id")).toString() == id) {
                selected = id;
                break;
            }
        }
    }
    setSelectedSubtitleTrackId(selected);
}

// Changes the track by resolving the source again for it, not by switching inside the running
// player. Position and end state must therefore be saved before resolveVodSource is called.
void PlaybackCore::selectAudioTrack(const QString &trackId)
{
    if (!isVodContent())
        return;
    const QString t = trackId.trimmed();
    if (t.isEmpty() || t == m_selectedAudioTrackId)
        return;
    // choosePreferredAudioTrack tests this id first, so the user's choice beats the preference for
    // Turkish.
    m_pendingAudioTrackId = t;
    m_pendingSeekSeconds = m_positionSeconds;
    // libVLC cannot start a title at its very end (it starts it from 00:00 instead): an ended title
    // takes the new track's source and stays ended; one about to end plays its last seconds again.
    const double duration = m_durationSeconds;
    // -1.0 means that no end position is to be held.
    m_holdAtEndSeconds = m_state == QLatin1String("ended") ? duration : -1.0;
    // An unknown duration (0) leaves the position as it is. For a title shorter than the guard the
    // difference is negative, and max turns it into a start at 0.
    if (duration > 0.0 && m_pendingSeekSeconds > duration - kEndGuardSeconds)
        m_pendingSeekSeconds = std::max(0.0, duration - kEndGuardSeconds);
    // The new source starts with fresh decoder and resolve state, so a fallback made for the
    // previous track does not carry over.
    m_softwareFallbackActive = false;
    m_vodReResolved = false;
    setDecoderMode(QStringLiteral("hardware"));
    resolveVodSource(t);
}

void PlaybackCore::selectSubtitleTrack(const QString &trackId)
{
    if (!isVodClass() || !isVodContent())
        return;
    const QString t = trackId.trimmed().isEmpty() ? QStringLiteral("off") : trackId.trimmed();
    if (t == m_selectedSubtitleTrackId)
        return;
    // Stored before the player is looked up, so the choice is kept even when there is none yet.
    m_requestedSubtitleTrackId = t;
    libvlc_media_player_t *player = activePlayer();
    if (player) {
        LibVlcRuntime::instance().videoSetSpu(player, subtitleIdFor(t));
        // Reads the result back from libVLC, so the selection shows the track the player reports
        // even if it did not take the requested one.
        refreshSubtitleTracks(m_activeVideoSlot);
    } else {
        setSelectedSubtitleTrackId(t);
    }
}

} // namespace corvale::playback
