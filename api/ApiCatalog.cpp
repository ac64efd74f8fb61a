// Live, movie and series catalogues: requests, paging and listing generations.
#include "api/ApiClient.h"

#include <QJsonArray>

#include <algorithm>

namespace {

const QString kLivePath = QStringLiteral("/me/catalog/live");
const QString kMoviesPath = QStringLiteral("/me/catalog/movies");
const QString kSeriesPath = QStringLiteral("/me/catalog/series");

constexpr int kLiveMaxPageSize = 300;
constexpr int kMovieMaxPageSize = 120;
constexpr int kSeriesMaxPageSize = 300;
constexpr int kLiveDefaultPageSize = 300;
constexpr int kMovieDefaultPageSize = 18;

int clampPageSize(int size, int maximum)
{
    return std::max(1, std::min(size, maximum));
}

// Query items in the backend's order; empty optional texts are left out.
QUrlQuery pageQuery(int page, int pageSize, const QString &search, const QString &group = QString())
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("page"), QString::number(page));
    query.addQueryItem(QStringLiteral("pageSize"), QString::number(pageSize));
    if (!search.isEmpty())
        query.addQueryItem(QStringLiteral("search"), search);
    if (!group.isEmpty())
        query.addQueryItem(QStringLiteral("group"), group);
    return query;
}

const QString kItems = QStringLiteral("items");
const QString kGroups = QStringLiteral("groups");
const QString kTotal = QStringLiteral("total");

} // namespace

// ---- live ---------------------------------------------------------------

void ApiClient::fetchLiveCatalog(int page, int pageSize, const QString &search, const QString &group)
{
    const QString trimmedSearch = search.trimmed();
    const QString trimmedGroup = group.trimmed();
    const int size = clampPageSize(pageSize, kLiveMaxPageSize);
    const int effectivePage = std::max(page, 1);
    const bool followUp = effectivePage > 1;

    if (followUp) {
        // A follow-up only ever extends the listing on display.
        if (m_liveLoadingMore || !m_liveHasMore || trimmedSearch != m_liveSearch || trimmedGroup != m_liveGroupFilter)
            return;
        assign(m_liveLoadingMore, true, &ApiClient::liveLoadingMoreChanged);
    } else {
        ++m_liveGeneration;
        m_livePage = 0;
        m_livePageSize = size;
        m_liveTotal = 0;
        m_liveSearch = trimmedSearch;
        m_liveGroupFilter = trimmedGroup;
        assign(m_liveHasMore, false, &ApiClient::liveHasMoreChanged);
        assign(m_liveLoadingMore, false, &ApiClient::liveLoadingMoreChanged);
    }

    const quint64 generation = m_liveGeneration;
    sendGet(kLivePath, pageQuery(effectivePage, size, trimmedSearch, trimmedGroup), true,
            [this, effectivePage, size, trimmedSearch, trimmedGroup, followUp, generation](const ApiReply &reply) {
                if (followUp)
                    assign(m_liveLoadingMore, false, &ApiClient::liveLoadingMoreChanged);
                // Retried only while its listing is still the current one: a
                // retried first page of an older search would otherwise start
                // a listing newer than the one the user asked for last.
                const auto retry = [this, effectivePage, size, trimmedSearch, trimmedGroup, generation] {
                    if (generation == m_liveGeneration)
                        fetchLiveCatalog(effectivePage, size, trimmedSearch, trimmedGroup);
                };
                if (handleFailure(reply, QStringLiteral("catalog"), QStringLiteral("Live catalog request failed."),
                                  retry))
                    return;
                if (generation != m_liveGeneration)
                    return;
                applyLiveReply(reply.object(), effectivePage, size, trimmedSearch, trimmedGroup, followUp);
            });
}

void ApiClient::applyLiveReply(const QJsonObject &object, int page, int pageSize, const QString &search,
                               const QString &group, bool followUp)
{
    const QVariantList groups = CatalogRecords::buildList(object.value(kGroups), &CatalogRecords::liveGroupEntry);
    assign(m_liveGroups, groups, &ApiClient::liveGroupsChanged);

    const QJsonValue items = object.value(kItems);
    if (followUp)
        m_liveChannelIndex.append(m_liveChannels, items, &CatalogRecords::channelRecord);
    else
        m_liveChannelIndex.replace(m_liveChannels, items, &CatalogRecords::channelRecord);
    emit liveChannelsChanged();

    m_livePage = page;
    m_livePageSize = pageSize;
    const int count = int(m_liveChannels.size());
    m_liveTotal = object.value(kTotal).toInt(count);
    m_liveSearch = search;
    m_liveGroupFilter = group;
    assign(m_liveHasMore, count < m_liveTotal, &ApiClient::liveHasMoreChanged);
}

void ApiClient::loadMoreLive()
{
    if (m_liveLoadingMore || !m_liveHasMore)
        return;
    const int page = m_livePage > 0 ? m_livePage + 1 : 2;
    const int size = m_livePageSize > 0 ? m_livePageSize : kLiveDefaultPageSize;
    fetchLiveCatalog(page, size, m_liveSearch, m_liveGroupFilter);
}

// ---- movies -------------------------------------------------------------

void ApiClient::fetchMovieCatalog(int page, int pageSize, const QString &search, const QString &group)
{
    const int effectivePage = std::max(page, 1);
    const int size = clampPageSize(pageSize, kMovieMaxPageSize);
    const bool followUp = effectivePage > 1;
    // A first page starts a new listing; a follow-up belongs to the newest one.
    const quint64 generation = followUp ? m_movieGeneration : ++m_movieGeneration;

    sendGet(kMoviesPath, pageQuery(effectivePage, size, search.trimmed(), group.trimmed()), true,
            [this, effectivePage, size, search, group, followUp, generation](const ApiReply &reply) {
                assign(m_movieLoadingMore, false, &ApiClient::movieLoadingMoreChanged);
                const auto retry = [this, effectivePage, size, search, group, generation] {
                    if (generation == m_movieGeneration)
                        fetchMovieCatalog(effectivePage, size, search, group);
                };
                if (handleFailure(reply, QStringLiteral("movies"), QStringLiteral("Movie catalog request failed."),
                                  retry))
                    return;
                if (generation != m_movieGeneration)
                    return;
                // A follow-up sent while a newer first page was on its way
                // carries the newer generation but extends the older listing:
                // it must not be appended to a listing of another search.
                if (followUp && (search.trimmed() != m_movieSearch.trimmed()
                                 || group.trimmed() != m_movieGroupFilter.trimmed()))
                    return;
                applyMovieReply(reply.object(), effectivePage, size, search, group);
            });
    if (followUp)
        assign(m_movieLoadingMore, true, &ApiClient::movieLoadingMoreChanged);
}

void ApiClient::applyMovieReply(const QJsonObject &object, int page, int pageSize, const QString &search,
                                const QString &group)
{
    m_movieGroups = CatalogRecords::buildList(object.value(kGroups), &CatalogRecords::movieGroupEntry);
    emit movieGroupsChanged();

    const QJsonValue items = object.value(kItems);
    if (page > 1)
        m_movieIndex.append(m_movies, items, &CatalogRecords::movieRecord);
    else
        m_movieIndex.replace(m_movies, items, &CatalogRecords::movieRecord);
    emit moviesChanged();

    m_moviePage = page;
    m_moviePageSize = pageSize;
    const int count = int(m_movies.size());
    assign(m_movieTotal, object.value(kTotal).toInt(count), &ApiClient::movieTotalChanged);
    m_movieSearch = search;
    m_movieGroupFilter = group;
    assign(m_movieHasMore, count < m_movieTotal, &ApiClient::movieHasMoreChanged);
}

void ApiClient::loadMoreMovies()
{
    if (m_movieLoadingMore || !m_movieHasMore)
        return;
    const int page = m_moviePage > 0 ? m_moviePage + 1 : 2;
    const int size = m_moviePageSize > 0 ? m_moviePageSize : kMovieDefaultPageSize;
    fetchMovieCatalog(page, size, m_movieSearch, m_movieGroupFilter);
}

// ---- series -------------------------------------------------------------

void ApiClient::fetchSeriesCatalog(int page, int pageSize, const QString &search)
{
    const int effectivePage = std::max(page, 1);
    const int size = clampPageSize(pageSize, kSeriesMaxPageSize);
    // Every reply replaces the whole list: the last request made wins, not
    // the last reply to arrive.
    const quint64 generation = ++m_seriesGeneration;

    sendGet(kSeriesPath, pageQuery(effectivePage, size, search.trimmed()), true,
            [this, effectivePage, size, search, generation](const ApiReply &reply) {
                const auto retry = [this, effectivePage, size, search, generation] {
                    if (generation == m_seriesGeneration)
                        fetchSeriesCatalog(effectivePage, size, search);
                };
                if (handleFailure(reply, QStringLiteral("series"), QStringLiteral("Series catalog request failed."),
                                  retry))
                    return;
                if (generation != m_seriesGeneration)
                    return;
                m_series = CatalogRecords::buildList(reply.object().value(kItems), &CatalogRecords::seriesRecord);
                emit seriesChanged();
            });
}

// ---- all three ----------------------------------------------------------

void ApiClient::fetchAllCatalogs(const QString &search, int livePageSize)
{
    fetchLiveCatalog(1, livePageSize, search, QString());
    fetchMovieCatalog(1, 120, search, QString());
    fetchSeriesCatalog(1, 200, search);
}

void ApiClient::resetCatalogueIndexes()
{
    m_liveChannelIndex.clear();
    m_movieIndex.clear();
    // Movie and series replies still in flight belong to the account that
    // just left; they must not fill the lists again.
    ++m_movieGeneration;
    ++m_seriesGeneration;
}
