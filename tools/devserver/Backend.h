/*
 * Declares the request handler of the development server: a caller passes an HttpRequest to
 * handle() and gets an HttpResponse back, while private member functions cover the individual
 * endpoints. Account, catalog, media and artwork objects live outside the class and are reached
 * through references or a pointer, so a Backend works on state that other code may hold too. The
 * options, the fault switches, the health log and the failed-login list belong to the object
 * itself.
 */
#pragma once

#include "AccountStore.h"
#include "Artwork.h"
#include "Catalog.h"
#include "Faults.h"
#include "HttpServer.h"
#include "MediaStore.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct BackendOptions
{
    QString basePath;        // API routes live under it ("" or "/api")
    QString healthLogPath;
    QString whatsappUrl = QStringLiteral("https://wa.me/905000000000");
    QString telegramUrl = QStringLiteral("https://t.me/corvalesupport");
    bool newAccountsActive = true;
    bool autoTrial = true;
    QString offerUpdate;     // version offered by the update check, empty for none
    QString updateFile;      // installer served for the offered version
    bool liveEnds = false;
    QStringList liveEndsChannels;
    bool controlEnabled = true;
    int liveWindowSegments = 5;
};

// The service contract: routes, validation, auth, the control endpoint and fault switches.
class Backend
{
public:
    // The store, catalog and artwork are held as references and the media store as a raw pointer.
    // Nothing here owns them, so all four must outlive the Backend.
    Backend(BackendOptions options, AccountStore &store, Catalog &catalog, MediaStore *media, Artwork &artwork);

    HttpResponse handle(const HttpRequest &request);
    void setBaseUrl(const QString &url);
    // Hands out the member itself rather than a copy, so a switch changed through this reference
    // changes m_faults directly.
    FaultSet &faults() { return m_faults; }
    // Changes only the copy held in m_options; the BackendOptions object that the caller passed to
    // the constructor stays as it was.
    void setLiveEnds(bool ended) { m_options.liveEnds = ended; }

private:
    HttpResponse route(const HttpRequest &r, const QStringList &api, bool isApi);
    HttpResponse control(const HttpRequest &r);
    QJsonObject controlState() const;

    HttpResponse registerAnon(const HttpRequest &r);
    HttpResponse loginByCode(const HttpRequest &r);
    HttpResponse refresh(const HttpRequest &r);
    HttpResponse me(const HttpRequest &r);
    HttpResponse publicSettings() const;
    HttpResponse packages() const;
    HttpResponse paymentMethods() const;
    HttpResponse listPayments(const HttpRequest &r);
    HttpResponse createPayment(const HttpRequest &r);
    HttpResponse trialRequest(const HttpRequest &r);
    HttpResponse updateCheck(const HttpRequest &r);
    HttpResponse catalog(const HttpRequest &r, const QString &kind);
    HttpResponse livePlayback(const HttpRequest &r, const QString &channelId);
    HttpResponse vodPlayback(const HttpRequest &r, const QString &kind, const QString &id);
    HttpResponse health(const HttpRequest &r, const QString &kind, const QString &id);
    HttpResponse livePlaylist(const QString &channelId);
    HttpResponse liveSegment(const QString &channelId, const QString &name);
    HttpResponse vodFile(const HttpRequest &r, const QString &kind, const QString &file);
    HttpResponse artworkFile(const HttpRequest &r, const QString &kind, const QString &file);
    HttpResponse download(const HttpRequest &r, const QString &name);

    AccountStore::Account *authenticate(const HttpRequest &r, HttpResponse *error);
    bool mayBrowse(const AccountStore::Account &a, HttpResponse *error) const;
    bool mayPlay(const AccountStore::Account &a, HttpResponse *error) const;
    QJsonObject userJson(const AccountStore::Account &a) const;
    QJsonObject tokenReply(const AccountStore::Tokens &t, const AccountStore::Account &a) const;
    QJsonObject paymentJson(const AccountStore::PaymentRequest &p) const;
    void persist();
    QString installerName() const;
    QByteArray installerBytes() const;

    BackendOptions m_options;
    AccountStore &m_store;
    Catalog &m_catalog;
    MediaStore *m_media;
    Artwork &m_artwork;
    FaultSet m_faults;
    QString m_baseUrl;
    // A QFile cannot be copied and the reference members cannot be reseated, so a Backend can be
    // neither copied nor assigned. Pass it by reference.
    QFile m_healthLog;
    int m_healthEvents = 0;
    QList<qint64> m_failedLogins;
};
