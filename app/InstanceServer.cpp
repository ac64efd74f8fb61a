/*
 * Listens on a local socket for later starts of the program and answers each request line with
 * "ok", raising activationRequested when the line says "activate". Each accepted connection goes
 * through serve(), which ties an idle timer and the open count to the socket's lifetime.
 */
#include "app/InstanceServer.h"

#include "platform/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace corvale {

namespace {

// A request is one short line; anything longer is not one of ours.
constexpr qint64 kMaxLine = 64;
constexpr int kAskTimeoutMs = 1000;

} // namespace

InstanceServer::InstanceServer(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    // Must be set before listen(): the option restricts the socket to the same user when it is
    // created.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::serve);
}

bool InstanceServer::listen(const QString &channel)
{
    if (channel.isEmpty())
        return false;
    if (m_server->listen(channel))
        return true;
    if (m_server->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // Only a socket nobody answers on is stale; a client that started at the same moment keeps it.
    if (platform::askRunningInstance(channel.toStdString(), "ping", kAskTimeoutMs) != platform::InstanceAnswer::None)
        return false;
    // Reached only after the ping went unanswered. Removing the socket any earlier would cut a
    // live client off its own channel.
    QLocalServer::removeServer(channel);
    return m_server->listen(channel);
}

QString InstanceServer::channel() const
{
    return m_server->fullServerName();
}

void InstanceServer::serve()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Refused sockets never reach the increment or the destroyed connection below, so they
        // leave m_open untouched.
        if (m_open >= m_maxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_open;
        // Counted down once, however the connection ends.
        connect(socket, &QObject::destroyed, this, [this] { --m_open; });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto *idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        idle->start(m_idleTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, idle] {
            // A partial line stays buffered until more bytes arrive, with the idle timer still
            // running; 65 bytes without a line end close the connection, 64 still wait.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxLine) {
                    socket->abort();
                    socket->deleteLater();
                }
                return;
            }
            idle->stop();
            const QByteArray line = socket->readLine(kMaxLine).trimmed();
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            // Every line has had its "ok" by now, so a "ping" proves the server alive without
            // raising anything.
            if (line == kActivate)
                emit activationRequested();
        });
    }
}

} // namespace corvale
