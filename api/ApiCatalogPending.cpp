// Placeholder definitions of the catalogue operations so that the core links
// until the catalogue sources land; they replace this file entirely.
#include "api/ApiClient.h"

void ApiClient::fetchLiveCatalog(int, int, const QString &, const QString &) {}
void ApiClient::loadMoreLive() {}
void ApiClient::fetchMovieCatalog(int, int, const QString &, const QString &) {}
void ApiClient::loadMoreMovies() {}
void ApiClient::fetchSeriesCatalog(int, int, const QString &) {}
void ApiClient::fetchAllCatalogs(const QString &, int) {}
QVariantMap ApiClient::liveChannelById(const QString &) const { return {}; }
QVariantMap ApiClient::movieById(const QString &) const { return {}; }
QVariantMap ApiClient::seriesById(const QString &) const { return {}; }
QVariantMap ApiClient::episodeById(const QString &) const { return {}; }
QVariantMap ApiClient::nextEpisodeForEpisode(const QString &) const { return {}; }
void ApiClient::resetCatalogueIndexes() {}
