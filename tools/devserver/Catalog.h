#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

// The demo catalogue: generated once from a seed at a chosen scale and answered page by
// page. Records keep only what the replies need; JSON is built per page, so even the
// 100,000-channel benchmark catalogue costs little memory and each page O(page) once its
// filter has been computed (filter results are cached).
class Catalog
{
public:
    struct Channel
    {
        QString id, title, groupTitle, variantGroupKey, healthStatus, searchText;
        int groupIndex = -1;
        int qualityRank = -1; // -1: not sent
        int mediaVariant = 0;
        int minutesSinceCheck = 0;
        bool locked = false, hasLogo = true, verified = true;
    };
    struct LiveGroup
    {
        QString title, canonicalFold, explicitCode, prefixCode, family;
        int count = 0;
    };
    struct Movie
    {
        QString id, title, groupTitle, description, searchText;
        int year = 0, minutes = 0, artwork = 0; // artwork: 0 posterUrl, 1 stream_icon, 2 streamImageUrl, 3 none
        double rating = 0;
        bool locked = false;
    };
    struct Episode
    {
        QString id, title;
        int seasonNumber = 0, episodeNumber = 0;
        bool locked = false;
    };
    struct Season
    {
        int number = 0;
        QString title;
        QVector<Episode> episodes;
    };
    struct Series
    {
        QString id, title, groupTitle, searchText;
        int year = 0;
        bool featured = true;
        QVector<Season> seasons;
    };
    struct Page
    {
        int page = 1, pageSize = 0;
        QString search, group;
    };

    Catalog(int channels, int movies, int series, quint32 seed, QDateTime now);

    void setBaseUrl(const QString &baseUrl) { m_base = baseUrl; }
    void setLiveVariantCount(int count) { m_liveVariants = qMax(1, count); }

    // playable: whether the account may play anything at all (active subscription).
    QJsonObject liveReply(const Page &page, bool playable);
    QJsonObject movieReply(const Page &page, bool playable) const;
    QJsonObject seriesReply(const Page &page, bool playable) const;

    const Channel *channel(const QString &id) const;
    const Movie *movie(const QString &id) const;
    const Series *seriesById(const QString &id) const;
    const Episode *episode(const QString &id, const Series **owner = nullptr) const;

    const QVector<Channel> &channels() const { return m_channels; }
    const QVector<LiveGroup> &liveGroups() const { return m_groups; }
    const QVector<Movie> &movies() const { return m_movies; }
    const QVector<Series> &series() const { return m_series; }

    QString liveStreamUrl(const Channel &c) const;
    QString vodStreamUrl(const QString &kind, const QString &id, const QString &audioTrackId = {}) const;
    QString logoUrl(const Channel &c) const;
    QString posterUrl(const QString &kind, const QString &id) const;

    QJsonObject channelJson(const Channel &c, bool playable) const;
    QJsonObject movieJson(const Movie &m, bool playable) const;
    QJsonObject episodeJson(const Episode &e, bool playable) const;
    QJsonObject seriesJson(const Series &s, bool playable) const;

private:
    void buildChannels(int count, quint32 seed);
    void buildMovies(int count, quint32 seed);
    void buildSeries(int count, quint32 seed);
    QVector<int> liveSearchMatches(const QString &foldedSearch);
    QVector<bool> groupsForFilter(const QString &group) const;

    QString m_base;
    QDateTime m_now;
    int m_liveVariants = 1;
    QVector<Channel> m_channels;
    QVector<LiveGroup> m_groups;
    QVector<Movie> m_movies;
    QVector<Series> m_series;
    QHash<QString, int> m_channelIndex, m_movieIndex, m_seriesIndex;
    QHash<QString, QPair<int, QPair<int, int>>> m_episodeIndex;
    // Search results of the live catalogue, most recent last.
    QList<QPair<QString, QVector<int>>> m_searchCache;
};
