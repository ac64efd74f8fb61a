#include "app/Startup.h"

#include "app/DesktopIntegration.h"
#include "app/FirstFrame.h"
#include "app/InstanceServer.h"
#include "app/MediaSession.h"
#include "app/PrivateData.h"
#include "app/UiObjects.h"
#include "media/NativeVideoSurface.h"
#include "platform/GraphicsCache.h"
#include "platform/PrivateFiles.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationRequests.h"
#include "playback/LivePlaybackController.h"
#include "playback/VodPlaybackController.h"
#include "platform/TitleBar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace corvale::startup {

void appendStartupTrace(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    out << text << '\n';
}

QString traceFolder(const QString &appDir)
{
    const QDir dir(appDir);
    const bool installed = dir.dirName() == QLatin1String("bin") &&
                           QFileInfo::exists(dir.filePath(QStringLiteral("../share/applications/%1.desktop")
                                                              .arg(QLatin1String(kDesktopId))));
    if (!installed && QFileInfo(appDir).isWritable())
        return appDir;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(folder);
    return folder;
}

QSize initialWindowSizeForWorkArea(const QSize &workArea)
{
    const int W = workArea.width();
    const int H = workArea.height();
    for (const QSize candidate : {QSize(1600, 900), QSize(1280, 720), QSize(1024, 576)}) {
        if (candidate.width() <= W && candidate.height() <= H)
            return candidate;
    }
    int w = W;
    int h = W * 9 / 16;
    if (h > H) {
        h = H;
        w = H * 16 / 9;
    }
    w = std::max(w, 960);
    h = std::max(h, 540);
    return QSize(std::min(w, W), std::min(h, H));
}

QSize initialWindowSize(const QScreen *screen)
{
    if (!screen)
        return QSize(1280, 720);
    return initialWindowSizeForWorkArea(screen->availableGeometry().size());
}

QString resolveApiBaseUrl(const QString &appDir, const QSettings &store)
{
    QString value = QString::fromLocal8Bit(qgetenv("CORVALE_API_BASE_URL")).trimmed();
    if (value.isEmpty()) {
        const QString iniPath = QDir(appDir).filePath(QStringLiteral("corvale.ini"));
        if (QFileInfo::exists(iniPath)) {
            QSettings ini(iniPath, QSettings::IniFormat);
            value = ini.value(QStringLiteral("api/baseUrl")).toString().trimmed();
        }
    }
    if (value.isEmpty())
        value = store.value(QStringLiteral("api/baseUrl")).toString().trimmed();
    if (value.isEmpty())
        value = QStringLiteral(CORVALE_DEFAULT_API_BASE_URL).trimmed();
    return value;
}

namespace {

const QString kTraceName = QStringLiteral("corvale-startup.log");
// How long a second start waits for the running client's answer: the running one may still be
// building its window, which holds its event loop for a moment.
constexpr int kInstanceAnswerMs = 10000;

// The executable's folder before the application object exists (which knows it only later).
QString earlyAppDir(int argc, char **argv)
{
#ifdef Q_OS_LINUX
    // Started through PATH, argv[0] carries no folder at all.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (!self.isEmpty())
        return QFileInfo(self).absolutePath();
#endif
    const QString program = argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString();
    return QFileInfo(program).absolutePath();
}

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

int run(int argc, char **argv, const QUrl &mainDocument)
{
    const qint64 enteredNs = steadyClockNs();
    QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvale Pro"));
    // Everything the client writes from here on (settings, the session key, the personal store,
    // caches, saved files) is the user's alone.
    platform::restrictNewFilesToUser();

    // One client per user: a second start hands over to the running one and leaves before it
    // touches the trace or the display. A start-up probe measures a start of its own.
    const bool probe = qgetenv(kProbeVariable) == "1";
    const std::string channel = probe ? std::string() : platform::instanceChannelName(kInstanceKey);
    switch (platform::askRunningInstance(channel, InstanceServer::kActivate, kInstanceAnswerMs)) {
    case platform::InstanceAnswer::Answered:
        return 0;
    case platform::InstanceAnswer::Silent:
        std::fputs("Corvale Pro zaten çalışıyor, ancak yanıt vermiyor.\n", stderr);
        return 1;
    case platform::InstanceAnswer::None:
        break;
    }

    const QString earlyTrace = QDir(traceFolder(earlyAppDir(argc, argv))).filePath(kTraceName);
    QFile::remove(earlyTrace);
    appendStartupTrace(earlyTrace, QStringLiteral("startup: enter-main"));

    const QString backend = applyGraphicsBackendEnvironment();
    // Before any OpenGL: a full disk must not be able to crash the driver's shader cache.
    const platform::ShaderCacheState shaderCache = platform::secureShaderCacheForFullDisk();

    QGuiApplication app(argc, argv);
    appendStartupTrace(earlyTrace, QStringLiteral("startup: app-created"));
    if (shaderCache == platform::ShaderCacheState::Disabled)
        appendStartupTrace(earlyTrace, QStringLiteral("startup: shader-cache disabled (no disk space)"));
    // The first text on screen makes the font database read the system's font configuration (on
    // Linux dozens of files). Read on a worker while the window document and the graphics driver
    // load, it is off the way to the first frame; the database guards itself against threads.
    const std::jthread fontDatabaseWarmUp([] { QFontDatabase::families(); });

    // What an older client left readable to every local user is narrowed beside the start-up. The
    // settings file first and at once: QSettings writes it anew through a saved copy that takes the
    // old file's mode, so a write racing the worker would leave it readable again.
    platform::makeFilePrivate(QFile::encodeName(QSettings().fileName()).toStdString());
    const std::jthread privateData(
        [folders = privateDataFolders(), files = legacySavedFiles()] { tightenPrivateData(folders, files); });

    QCoreApplication::setApplicationVersion(QStringLiteral(CORVALE_APP_VERSION));
    QGuiApplication::setDesktopFileName(QLatin1String(kDesktopId));

    InstanceServer instance;
    if (!channel.empty())
        instance.listen(QString::fromStdString(channel));

    selectSceneGraphApi(backend);

    UiObjects ui;
    {
        QSettings store;
        ui.client().setApiBaseUrl(resolveApiBaseUrl(QCoreApplication::applicationDirPath(), store));
    }

    registerNativeVideoSurface();

    ui.createControllers();

    const QSize windowSize = initialWindowSize(QGuiApplication::primaryScreen());

    QQmlApplicationEngine &engine = ui.createEngine();
    const QString trace = QDir(traceFolder(QCoreApplication::applicationDirPath())).filePath(kTraceName);
    appendStartupTrace(trace, QStringLiteral("startup: engine-created"));

    ui.onQmlWarning([](const QString &warning) { qWarning().noquote() << warning; });
    ui.onQmlWarning([trace](const QString &warning) {
        appendStartupTrace(trace, QStringLiteral("qml-warning: %1").arg(warning));
    });

    ui.setContextProperties(windowSize);

    appendStartupTrace(trace, QStringLiteral("startup: loading-main-qml"));
    engine.load(mainDocument);
    const QList<QObject *> roots = engine.rootObjects();
    appendStartupTrace(trace, QStringLiteral("startup: root-count=%1").arg(roots.size()));
    if (roots.isEmpty()) {
        appendStartupTrace(trace, QStringLiteral("startup: root-empty"));
        return 1;
    }
    auto *window = qobject_cast<QQuickWindow *>(roots.first());
    if (!window) {
        appendStartupTrace(trace, QStringLiteral("startup: root-not-window"));
        return 1;
    }
    appendStartupTrace(trace, QStringLiteral("startup: root-window-ready visible=%1").arg(flag(window->isVisible())));
    watchFirstFrame(window, enteredNs, [trace](const QString &line) { appendStartupTrace(trace, line); });
    // Reading the icon loads every image-format plugin Qt has (about twenty libraries here), which
    // would hold the window's first frame back; the desktop takes the icon a moment later.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [] { QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/branding/icon.png"))); },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));

    QPointer<QQuickWindow> guarded(window);
    DesktopIntegration desktop(*ui.mediaSession());
    desktop.attachWindow(window);
    QObject::connect(&instance, &InstanceServer::activationRequested, window, [guarded, trace] {
        activateWindow(guarded);
        appendStartupTrace(trace, QStringLiteral("instance: activated"));
    });
    QTimer::singleShot(0, window, [guarded] { platform::applyDarkTitleBar(guarded); });
    QObject::connect(window, &QWindow::visibilityChanged, window, [guarded] { platform::applyDarkTitleBar(guarded); });
    QTimer::singleShot(100, window, [guarded, windowSize] {
        if (!guarded)
            return;
#ifdef Q_OS_WIN
        guarded->setMinimumSize(windowSize);
        guarded->setMaximumSize(windowSize);
#endif
        // Elsewhere the window keeps the resizable limits it declares itself: a maximum pinned
        // to the start size would hold full screen to that size too, and only Windows unlocks it.
        guarded->resize(windowSize);
        guarded->showNormal();
        guarded->raise();
    });
    QTimer::singleShot(250, window, [guarded, trace] {
        if (!guarded)
            return;
        appendStartupTrace(trace, QStringLiteral("startup: post-show visible=%1 exposed=%2 width=%3 height=%4")
                                      .arg(flag(guarded->isVisible()), flag(guarded->isExposed()))
                                      .arg(guarded->width())
                                      .arg(guarded->height()));
    });

    // However the event loop is left (the window closed, the probe, a termination signal, the
    // desktop session ending, which on Windows gives no later chance), the players stop while
    // their window still exists.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&ui, trace] {
        ui.stopPlayers();
        appendStartupTrace(trace, QStringLiteral("shutdown: players stopped"));
        platform::terminationHandled();
    });
    platform::watchTerminationRequests(&app, [trace](int code) {
        appendStartupTrace(trace, QStringLiteral("shutdown: requested by signal %1").arg(code));
        QCoreApplication::quit();
    });

    const int code = app.exec();
    appendStartupTrace(trace, QStringLiteral("shutdown: event loop ended code=%1").arg(code));
    return code;
}

} // namespace corvale::startup
