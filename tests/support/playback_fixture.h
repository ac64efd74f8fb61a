#pragma once

// Shared set-up of the controller tests against the fake libVLC and the stub backend: identity and
// test-mode settings, an ApiClient on the stub with a live catalogue loaded, and helpers that run
// both controller classes through the same scenario.

#include "api/ApiClient.h"
#include "playback/LivePlaybackController.h"
#include "playback/VodPlaybackController.h"
#include "platform/SecretProtection.h"
#include "tests/support/StubBackend.h"
#include "tests/support/fakevlc/FakeVlcControl.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace playbacktest {

using corvale::test::StubBackend;

inline constexpr int kPlaying = LibVlcEvent::MediaPlayerPlaying;
inline constexpr int kBuffering = LibVlcEvent::MediaPlayerBuffering;
inline constexpr int kStopped = LibVlcEvent::MediaPlayerStopped;
inline constexpr int kEndReached = LibVlcEvent::MediaPlayerEndReached;
inline constexpr int kError = LibVlcEvent::MediaPlayerEncounteredError;
inline constexpr quint64 kHandle = 0x2a00001;

inline void initIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvale Pro"));
    QStandardPaths::setTestModeEnabled(true);
    QSettings settings;
    settings.clear();
    settings.sync();
}

inline QJsonObject channel(const QString &id, const QString &streamUrl, const QString &title = QString())
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title.isEmpty() ? QStringLiteral("Kanal %1").arg(id) : title},
        {QStringLiteral("streamUrl"), streamUrl},
        {QStringLiteral("transport"), QStringLiteral("hls")},
        {QStringLiteral("variantGroupKey"), QStringLiteral("grp-%1").arg(id)},
        {QStringLiteral("isVerified"), true},
        {QStringLiteral("lastCheckedAt"), QStringLiteral("2026-12-01T10:00:00Z")},
    };
}

// The volume, mute and picture mode every controller shares and keeps across runs: each test
// starts from none kept.
inline void forgetPlayerSettings()
{
    QSettings settings;
    settings.remove(QStringLiteral("player"));
    settings.sync();
}

// The stub, a client on it and the fake; one per test function.
struct Env
{
    StubBackend stub;
    std::unique_ptr<ApiClient> api;
    FakeVlcControl fake;

    // With a refresh token the client can renew its session after a 401 (POST /auth/refresh).
    bool start(const QString &refreshToken = QString())
    {
        if (!fake.isValid() || !stub.start())
            return false;
        fake.reset();
        forgetPlayerSettings();
        QSettings settings;
        settings.remove(QStringLiteral("session/refreshToken"));
        if (!refreshToken.isEmpty()) {
            const auto stored = corvale::platform::protectSecret(refreshToken.toStdString());
            if (!stored)
                return false;
            settings.setValue(QStringLiteral("session/refreshToken"), QString::fromStdString(*stored));
        }
        settings.sync();
        api = std::make_unique<ApiClient>();
        api->setApiBaseUrl(stub.baseUrl());
        api->setAccessToken(QStringLiteral("tok"));
        stub.setFallback(StubBackend::json(QByteArray("{}")));
        return true;
    }

    // Loads the live catalogue with these channels through the real catalogue request.
    bool loadChannels(const QJsonArray &items)
    {
        stub.on("GET", QStringLiteral("/me/catalog/live"),
                StubBackend::json(QJsonObject{{QStringLiteral("items"), items},
                                              {QStringLiteral("groups"), QJsonArray()},
                                              {QStringLiteral("total"), items.size()}}));
        QSignalSpy spy(api.get(), &ApiClient::liveChannelsChanged);
        api->fetchLiveCatalog(1, 300);
        return spy.wait(5000) && api->liveChannels().size() == items.size();
    }

    // The VOD resolution endpoint of one title answers with this source object.
    void onVod(const QString &kind, const QString &id, const QJsonObject &source)
    {
        stub.on("GET", QStringLiteral("/me/native/vod/%1/%2/playback").arg(kind, id), StubBackend::json(source));
    }

    // Delivers every event the fake has queued, then runs the handlers they posted.
    void pump()
    {
        QVERIFY(fake.waitIdle());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    void raise(int player, int type, double value = 0)
    {
        QVERIFY(fake.raiseEvent(player, type, value));
        pump();
    }
};

// Once a test's controllers are gone, every libVLC player, media and instance they made is freed
// again (the fake frees on release and counts what lives). Called from each test class's cleanup().
inline void verifyLibVlcReleased()
{
    FakeVlcControl fake;
    QVERIFY2(fake.isValid(), qPrintable(fake.errorString()));
    QVERIFY(fake.waitIdle());
    for (const char *kind : {"players", "media", "instances"})
        QVERIFY2(fake.live(kind) == 0, qPrintable(QStringLiteral("%1 libVLC %2 left unreleased")
                                                      .arg(fake.live(kind))
                                                      .arg(QLatin1String(kind))));
}

// Runs f on a fresh controller of either class.
template <typename F>
void withController(bool vodClass, ApiClient *api, F &&f)
{
    forgetPlayerSettings();
    if (vodClass) {
        VodPlaybackController controller(api);
        f(controller);
    } else {
        LivePlaybackController controller(api);
        f(controller);
    }
}

// A controllable clock for a controller (ms since the epoch).
struct FakeClock
{
    qint64 ms = 1'000'000;
    template <typename C>
    void attach(C &controller)
    {
        controller.core().setClock([this] { return ms; });
    }
};

// Requests of one route as "query" strings, in arrival order.
inline QStringList queries(const StubBackend &stub, const QByteArray &method, const QString &path)
{
    QStringList out;
    for (const StubBackend::Request &r : stub.requests(method, path))
        out << r.query.toString(QUrl::FullyDecoded);
    return out;
}

inline QJsonObject vodSource(const QString &url, const QJsonObject &extra = {})
{
    QJsonObject source = extra;
    source.insert(QStringLiteral("url"), url);
    return source;
}

// Starts a VOD playback and waits until its source reached libVLC (state "opening").
template <typename C>
bool startVod(Env &, C &controller, const QString &kind = QStringLiteral("movie"),
              const QString &id = QStringLiteral("m1"))
{
    controller.setVideoSurfaceHandle(0, kHandle);
    controller.playVod(kind, id, QStringLiteral("Film"));
    return QTest::qWaitFor([&] { return controller.state() == QLatin1String("opening"); }, 5000);
}

} // namespace playbacktest
