/*
 * Builds the objects behind the QML window in steps and hands them to the document. start() runs
 * the steps in order: base URL, controllers, engine, warning handler, context, load. Each step
 * uses members that earlier ones filled, so onQmlWarning() and setContextProperties() need
 * createEngine() first. QML receives raw pointers while this object keeps ownership.
 */
#include "app/UiObjects.h"

#include "app/AccessibleStates.h"
#include "app/MediaSession.h"
#include "playback/LivePlaybackController.h"
#include "playback/VodPlaybackController.h"
#include "store/PersonalStore.h"
#include "store/ResumeTracker.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlError>
#include <QQuickWindow>

namespace corvale {

// Defined here, like the destructor, because the header only forward-declares the types its
// unique_ptr members delete.
UiObjects::UiObjects() = default;

UiObjects::~UiObjects()
{
    // libVLC would otherwise go on drawing into, or set up its output in, a window already gone.
    stopPlayers();
}

void UiObjects::stopPlayers()
{
    // These pointers are null until createControllers() has run, so an object holding just its
    // client can be destroyed too.
    for (VodPlaybackController *vod : {m_moviePlayback.get(), m_seriesPlayback.get(), m_defaultPlayback.get()}) {
        if (vod)
            vod->stop();
    }
    if (m_livePlayback)
        m_livePlayback->stop();
}

void UiObjects::createControllers()
{
    m_moviePlayback = std::make_unique<VodPlaybackController>(&m_client);
    m_seriesPlayback = std::make_unique<VodPlaybackController>(&m_client);
    m_defaultPlayback = std::make_unique<VodPlaybackController>(&m_client);
    m_livePlayback = std::make_unique<LivePlaybackController>(&m_client);
    m_personalStore = std::make_unique<store::PersonalStore>();
    m_personalStore->attach(&m_client);
    // One tracker for each VOD controller; the live controller gets none.
    for (VodPlaybackController *c : {m_moviePlayback.get(), m_seriesPlayback.get(), m_defaultPlayback.get()})
        m_resumeTrackers.push_back(std::make_unique<store::ResumeTracker>(c, m_personalStore.get(), &m_client));
    m_mediaSession = std::make_unique<MediaSession>(
        &m_client, QList<QObject *>{m_livePlayback.get(), m_moviePlayback.get(), m_seriesPlayback.get(),
                                    m_defaultPlayback.get()});
}

QQmlApplicationEngine &UiObjects::createEngine()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // The documents of the module "qml" are served from qrc:/qml/; documents in
    // its feature folders reach the others through `import qml`.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    installAccessibleStates(*m_engine);
    return *m_engine;
}

void UiObjects::onQmlWarning(const std::function<void(const QString &)> &handler)
{
    // The engine is also the context object, so the connection ends with it. The lambda keeps its
    // own copy of the handler, but whatever that handler refers to must last as long as the
    // engine.
    QObject::connect(m_engine.get(), &QQmlApplicationEngine::warnings, m_engine.get(),
                     [handler](const QList<QQmlError> &warnings) {
                         for (const QQmlError &warning : warnings)
                             handler(warning.toString());
                     });
}

void UiObjects::setContextProperties(const QSize &windowSize)
{
    // Filled before load() so that the document's bindings find these names when first evaluated.
    // The context does not take ownership of the objects, and the width and height are plain
    // numbers that do not follow later resizing.
    QQmlContext *context = m_engine->rootContext();
    context->setContextProperty(QStringLiteral("apiClient"), &m_client);
    context->setContextProperty(QStringLiteral("moviePlaybackController"), m_moviePlayback.get());
    context->setContextProperty(QStringLiteral("seriesPlaybackController"), m_seriesPlayback.get());
    context->setContextProperty(QStringLiteral("playbackController"), m_defaultPlayback.get());
    context->setContextProperty(QStringLiteral("livePlaybackController"), m_livePlayback.get());
    context->setContextProperty(QStringLiteral("personalStore"), m_personalStore.get());
    context->setContextProperty(QStringLiteral("mediaSession"), m_mediaSession.get());
    context->setContextProperty(QStringLiteral("desktopWindowWidth"), windowSize.width());
    context->setContextProperty(QStringLiteral("desktopWindowHeight"), windowSize.height());
}

QQuickWindow *UiObjects::rootWindow() const
{
    // There is no root object before a load or after a failed one. The cast below also gives null
    // when the first root is something else, such as a bare Item.
    if (!m_engine || m_engine->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
}

std::unique_ptr<UiObjects> UiObjects::start(const QString &baseUrl, const QSize &windowSize,
                                            const std::function<void(const QString &)> &onWarning,
                                            const QUrl &document)
{
    auto objects = std::make_unique<UiObjects>();
    objects->client().setApiBaseUrl(baseUrl);
    objects->createControllers();
    objects->createEngine();
    objects->onQmlWarning(onWarning);
    objects->setContextProperties(windowSize);
    objects->engine()->load(document);
    return objects;
}

} // namespace corvale
