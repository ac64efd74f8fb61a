// Lookups by id over the catalogues already held; none of them sends a request.
// The first match in stored (server) order wins. Channels and movies are found
// through the id index kept for paging (a scan of 60,000 channels takes tens
// of milliseconds on the GUI thread, once per channel switch); series and
// episodes are few enough to scan.
#include "api/ApiClient.h"

namespace {

const QString kId = QStringLiteral("id");
const QString kTitle = QStringLiteral("title");
const QString kSeasons = QStringLiteral("seasons");
const QString kEpisodes = QStringLiteral("episodes");
const QString kSeriesId = QStringLiteral("seriesId");
const QString kSeriesTitle = QStringLiteral("seriesTitle");
const QString kSeasonTitle = QStringLiteral("seasonTitle");

// The records are built as maps; reading them in place avoids a copy per
// element of a long scan.
const QVariantMap *asMap(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QVariantMap>() ? static_cast<const QVariantMap *>(value.constData())
                                                                  : nullptr;
}

const QVariantList *asList(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QVariantList>()
               ? static_cast<const QVariantList *>(value.constData())
               : nullptr;
}

bool hasId(const QVariantMap &record, const QString &id)
{
    const auto it = record.constFind(kId);
    return it != record.constEnd() ? it->toString() == id : id.isEmpty();
}

qsizetype firstPositionOf(const QVariantList &list, const QString &id)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QVariantMap *record = asMap(list.at(i));
        if (record && hasId(*record, id))
            return i;
    }
    return -1;
}

QVariantMap firstWithId(const QVariantList &list, const QString &id)
{
    for (const QVariant &value : list) {
        const QVariantMap *record = asMap(value);
        if (record && hasId(*record, id))
            return *record;
    }
    return {};
}

const QVariantList &listAt(const QVariantMap &record, const QString &key)
{
    static const QVariantList empty;
    const auto it = record.constFind(key);
    if (it == record.constEnd())
        return empty;
    const QVariantList *list = asList(*it);
    return list ? *list : empty;
}

QVariantMap withSeries(QVariantMap episode, const QVariantMap &series)
{
    episode.insert(kSeriesId, series.value(kId).toString());
    episode.insert(kSeriesTitle, series.value(kTitle).toString());
    return episode;
}

// The index knows the first position of every id; a list it is not in step
// with, or a record that does not carry the id it should, falls back to a scan.
QVariantMap indexedWithId(const QVariantList &list, const RecordIdIndex &index, const QString &id)
{
    if (!index.inStepWith(list))
        return firstWithId(list, id);
    const qsizetype at = index.positionOf(id);
    if (at < 0)
        return {};
    if (at < list.size()) {
        const QVariantMap *record = asMap(list.at(at));
        if (record && hasId(*record, id))
            return *record;
    }
    return firstWithId(list, id);
}

} // namespace

qsizetype ApiClient::liveChannelPosition(const QString &channelId) const
{
    if (!m_liveChannelIndex.inStepWith(m_liveChannels))
        return firstPositionOf(m_liveChannels, channelId);
    const qsizetype at = m_liveChannelIndex.positionOf(channelId);
    if (at < 0)
        return -1;
    if (at < m_liveChannels.size()) {
        const QVariantMap *record = asMap(m_liveChannels.at(at));
        if (record && hasId(*record, channelId))
            return at;
    }
    return firstPositionOf(m_liveChannels, channelId);
}

QVariantMap ApiClient::liveChannelById(const QString &channelId) const
{
    return indexedWithId(m_liveChannels, m_liveChannelIndex, channelId);
}

QVariantMap ApiClient::movieById(const QString &movieId) const
{
    return indexedWithId(m_movies, m_movieIndex, movieId);
}

QVariantMap ApiClient::seriesById(const QString &seriesId) const
{
    return firstWithId(m_series, seriesId);
}

QVariantMap ApiClient::episodeById(const QString &episodeId) const
{
    for (const QVariant &seriesValue : m_series) {
        const QVariantMap *series = asMap(seriesValue);
        if (!series)
            continue;
        for (const QVariant &seasonValue : listAt(*series, kSeasons)) {
            const QVariantMap *season = asMap(seasonValue);
            if (!season)
                continue;
            for (const QVariant &episodeValue : listAt(*season, kEpisodes)) {
                const QVariantMap *episode = asMap(episodeValue);
                if (!episode || !hasId(*episode, episodeId))
                    continue;
                QVariantMap result = withSeries(*episode, *series);
                result.insert(kSeasonTitle, season->value(kTitle).toString());
                return result;
            }
        }
    }
    return {};
}

QVariantMap ApiClient::nextEpisodeForEpisode(const QString &episodeId) const
{
    // "Next" follows the stored order only: the following episode of the same
    // season, else the first episode of the next season that has any. The
    // episode and season numbers play no part, and a series is never left.
    for (const QVariant &seriesValue : m_series) {
        const QVariantMap *series = asMap(seriesValue);
        if (!series)
            continue;
        const QVariantList &seasons = listAt(*series, kSeasons);
        for (qsizetype s = 0; s < seasons.size(); ++s) {
            const QVariantMap *season = asMap(seasons.at(s));
            if (!season)
                continue;
            const QVariantList &episodes = listAt(*season, kEpisodes);
            for (qsizetype e = 0; e < episodes.size(); ++e) {
                const QVariantMap *episode = asMap(episodes.at(e));
                if (!episode || !hasId(*episode, episodeId))
                    continue;
                if (e + 1 < episodes.size())
                    return withSeries(episodes.at(e + 1).toMap(), *series);
                for (qsizetype later = s + 1; later < seasons.size(); ++later) {
                    const QVariantMap *laterSeason = asMap(seasons.at(later));
                    if (!laterSeason)
                        continue;
                    const QVariantList &laterEpisodes = listAt(*laterSeason, kEpisodes);
                    if (!laterEpisodes.isEmpty())
                        return withSeries(laterEpisodes.first().toMap(), *series);
                }
                // The last episode of its series: keep walking, a later episode
                // with the same id may still have a successor.
            }
        }
    }
    return {};
}
