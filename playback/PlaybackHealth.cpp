// Health reports: one fire-and-forget JSON event per moment that matters to the backend's view of
// a playback (session created, playing, recovered, resolve failure, terminal failure).
#include "playback/PlaybackCore.h"

#include "api/ApiClient.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace corvale::playback {

// The environment is read again on each call, and the first variable that is not blank wins.
// Trimming and lowercasing make " Vulkan " come out as "vulkan"; with both variables blank the
// result is "unknown", so the report does not carry an empty backend.
QString PlaybackCore::graphicsBackendName()
{
    QString name = qEnvironmentVariable("CORVALE_GRAPHICS_BACKEND_EFFECTIVE").trimmed().toLower();
    if (name.isEmpty())
        name = qEnvironmentVariable("QSG_RHI_BACKEND").trimmed().toLower();
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}

QJsonObject PlaybackCore::buildHealthEvent(const QString &event, const QString &nativeState,
                                           const QString &openErrorCode, const QString &errorMessage,
                                           int slotIndex) const
{
    // A negative index stands for the active slot; handleVodReply passes -1 for this.
    if (slotIndex < 0)
        slotIndex = m_activeVideoSlot;
    // If the index is still invalid here, slot stays null and the slot values below fall back to 0
    // and false instead of reading past m_slots.
    const VideoSlot *slot = validSlot(slotIndex) ? &m_slots[slotIndex] : nullptr;
    const QJsonObject &source = slot && !slot->source.isEmpty() ? slot->source : m_resolvedSource;

    QJsonObject object;
    object.insert(QStringLiteral("event"), event);
    object.insert(QStringLiteral("clientRuntime"), QStringLiteral("native"));
    object.insert(QStringLiteral("playerEngine"), QStringLiteral("libvlc"));
    object.insert(QStringLiteral("decoderMode"), m_decoderMode);
    object.insert(QStringLiteral("diagnosticsSessionId"), m_diagnosticsSessionId);
    object.insert(QStringLiteral("sourceTransport"), jsonText(source.value(QStringLiteral("transport"))));
    object.insert(QStringLiteral("openErrorCode"), openErrorCode);
    object.insert(QStringLiteral("nativeState"), nativeState);
    // A blank message is left out of the object, while openErrorCode above is written even when it
    // is empty.
    if (!errorMessage.trimmed().isEmpty())
        object.insert(QStringLiteral("errorMessage"), errorMessage);
    if (isVodContent()) {
        object.insert(QStringLiteral("deliveryMode"), jsonText(source.value(QStringLiteral("deliveryMode"))));
        object.insert(QStringLiteral("audioTrackId"), m_selectedAudioTrackId);
        object.insert(QStringLiteral("currentTime"), m_positionSeconds);
    }

    QJsonObject detail;
    const qint64 t = now();
    // Time since the slot began opening, taken when the report is built, so failure events carry
    // it too. Opened at 1000 and reported at 1850 gives 850; a negative difference is written as
    // 0. With no start time the key is missing.
    if (slot && slot->openStartedMs > 0) {
        const qint64 elapsed = t - slot->openStartedMs;
        detail.insert(QStringLiteral("ttffMs"), elapsed < 1 ? 0 : elapsed);
    }
    detail.insert(QStringLiteral("fallbackCount"), slot ? slot->fallbackCount : 0);
    detail.insert(QStringLiteral("prefetched"), slot ? (slot->fromCache || slot->prefetched) : false);
    detail.insert(QStringLiteral("rendererBackend"), graphicsBackendName());
    detail.insert(QStringLiteral("cacheProfile"),
                  isLiveContent() ? normalizeCacheProfile(m_cacheProfile) : QStringLiteral("vod"));
    detail.insert(QStringLiteral("activeCandidateIndex"), m_activeCandidateIndex);
    // playChannel sets m_switchStartMs when one live channel replaces another and zeroes it
    // otherwise, so a first start or a restart of the same channel has no switchMs.
    if (isLiveContent() && m_switchStartMs > 0) {
        const qint64 elapsed = t - m_switchStartMs;
        detail.insert(QStringLiteral("switchMs"), elapsed < 1 ? 0 : elapsed);
    }
    object.insert(QStringLiteral("detail"), detail);
    return object;
}

// An empty result means there is no address to report to, and reportHealthEvent then sends
// nothing. For live, an explicit channelId beats the active channel, which lets handleLiveReply
// report on the candidate that failed.
QString PlaybackCore::healthPath(const QString &channelId) const
{
    if (isLiveContent()) {
        QString id = channelId.trimmed();
        if (id.isEmpty())
            id = m_activeChannelId.trimmed();
        const QString segment = idPathSegment(id);
        return segment.isEmpty() ? QString() : QStringLiteral("/me/live/%1/health").arg(segment);
    }
    const QString segment = idPathSegment(m_activeContentId);
    // Both values go in through one arg call, which does not search inserted text for
    // placeholders; an encoded segment can contain sequences such as %20.
    if (isVodContent() && !segment.isEmpty())
        return QStringLiteral("/me/vod/%1/%2/health").arg(m_activeContentKind, segment);
    return QString();
}

void PlaybackCore::reportHealthEvent(const QString &event, const QString &nativeState, const QString &openErrorCode,
                                     const QString &errorMessage, int slotIndex, const QString &channelId)
{
    // setContent must have run first: without a content id the event is dropped. That is why
    // playChannel sets the content before its failure checks.
    if (!m_api || m_activeContentId.isEmpty())
        return;
    const QJsonObject object = buildHealthEvent(event, nativeState, openErrorCode, errorMessage, slotIndex);
    const QString path = healthPath(channelId);
    if (path.isEmpty())
        return;
    QNetworkAccessManager *manager = m_api->networkManager();
    if (!manager)
        return;
    // Nothing of the answer is used; the bounds keep a hostile one from piling up.
    m_api->watchBoundedReply(
        manager->post(m_api->authorizedRequest(path), QJsonDocument(object).toJson(QJsonDocument::Compact)), m_owner,
        {});
}

} // namespace corvale::playback
