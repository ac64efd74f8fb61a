// Live, movie and series catalogues: requests, paging and listing generations.
#include "api/ApiClient.h"

#include <QJsonArray>
#include <QThreadPool>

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
    sendCatalogueGet(
        kLivePath, pageQuery(effectivePage, size, trimmedSearch, trimmedGroup), &CatalogRecords::channelRecord,
        &CatalogRecords::liveGroupEntry,
        [this, effectivePage, size, trimmedSearch, trimmedGroup, followUp, generation](const ApiReply &reply) {
                // Cleared only now that the page is parsed: until then a
                // second request for the same page must not go out.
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
                applyLiveReply(std::move(*reply.page), effectivePage, size, trimmedSearch, trimmedGroup, followUp);
        });
}

void ApiClient::applyLiveReply(CatalogRecords::CataloguePage page, int pageNumber, int pageSize,
                               const QString &search, const QString &group, bool followUp)
{
    const bool trimmed = noteTrimmedPage(page);
    assign(m_liveGroups, page.groups, &ApiClient::liveGroupsChanged);

    if (followUp) {
        m_liveChannelIndex.append(m_liveChannels, std::move(page.items));
    } else {
        m_liveChannelIndex.replace(m_liveChannels, page.items);
        retire(std::move(page.items));
    }
    emit liveChannelsChanged();

    m_livePage = pageNumber;
    m_livePageSize = pageSize;
    const int count = int(m_liveChannels.size());
    m_liveTotal = trimmed ? count : page.total.toInt(count);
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

    sendCatalogueGet(
        kMoviesPath, pageQuery(effectivePage, size, search.trimmed(), group.trimmed()), &CatalogRecords::movieRecord,
        &CatalogRecords::movieGroupEntry,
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
                applyMovieReply(std::move(*reply.page), effectivePage, size, search, group);
        });
    if (followUp)
        assign(m_movieLoadingMore, true, &ApiClient::movieLoadingMoreChanged);
}

void ApiClient::applyMovieReply(CatalogRecords::CataloguePage page, int pageNumber, int pageSize,
                                const QString &search, const QString &group)
{
    const bool trimmed = noteTrimmedPage(page);
    m_movieGroups = std::move(page.groups);
    emit movieGroupsChanged();

    if (pageNumber > 1) {
        m_movieIndex.append(m_movies, std::move(page.items));
    } else {
        m_movieIndex.replace(m_movies, page.items);
        retire(std::move(page.items));
    }
    emit moviesChanged();

    m_moviePage = pageNumber;
    m_moviePageSize = pageSize;
    const int count = int(m_movies.size());
    assign(m_movieTotal, trimmed ? count : page.total.toInt(count), &ApiClient::movieTotalChanged);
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

    sendCatalogueGet(
        kSeriesPath, pageQuery(effectivePage, size, search.trimmed()), &CatalogRecords::seriesRecord, nullptr,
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
                noteTrimmedPage(*reply.page);
                CatalogRecords::RecordPage retired;
                retired.records = std::exchange(m_series, std::move(reply.page->items.records));
                emit seriesChanged();
                retire(std::move(retired));
        });
}

// ---- all three ----------------------------------------------------------

void ApiClient::fetchAllCatalogs(const QString &search, int livePageSize)
{
    fetchLiveCatalog(1, livePageSize, search, QString());
    fetchMovieCatalog(1, kMovieFirstPageSize, search, QString());
    fetchSeriesCatalog(1, kSeriesFirstPageSize, search);
}

void ApiClient::retire(CatalogRecords::RecordPage page)
{
    if (page.records.isEmpty() && page.firstPositions.isEmpty() && page.spare.isEmpty())
        return;
    // The last reference goes with the task, on the worker (unless the UI
    // still holds the list; then it goes when the UI lets go).
    auto retired = std::make_shared<CatalogRecords::RecordPage>(std::move(page));
    m_workers->start([retired = std::move(retired)]() mutable { retired.reset(); });
}

void ApiClient::resetCatalogueIndexes()
{
    m_liveChannelIndex.clear();
    m_movieIndex.clear();
    // The table keeps no value of the account that left alive (it only shares them).
    CatalogRecords::sharedValues().clear();
    // Movie and series replies still in flight belong to the account that
    // just left; they must not fill the lists again.
    ++m_movieGeneration;
    ++m_seriesGeneration;
}
