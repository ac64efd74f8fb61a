#pragma once

// The running client's end of the one-instance channel (platform/SingleInstance.h): it listens
// on the user's channel and turns a later start's "activate" into activationRequested.

#include <QObject>
#include <QString>

class QLocalServer;

namespace corvale {

class InstanceServer : public QObject
{
    Q_OBJECT

public:
    explicit InstanceServer(QObject *parent = nullptr);

    // Takes the channel over; a socket left by a killed client is replaced, one that a live
    // client answers on is not. False when the channel stays someone else's.
    bool listen(const QString &channel);
    QString channel() const;

    static constexpr const char *kActivate = "activate";

    // A start asks at once; a connection that has sent no full line within this time is closed,
    // and no more than maxConnections are served at a time (further ones are closed unread), so
    // that idle connections cannot pile up. Tests shorten the time.
    void setIdleTimeout(int milliseconds) { m_idleTimeoutMs = milliseconds; }
    int idleTimeout() const { return m_idleTimeoutMs; }
    void setMaxConnections(int count) { m_maxConnections = count; }
    int maxConnections() const { return m_maxConnections; }
    // Connections open right now.
    int openConnections() const { return m_open; }

signals:
    void activationRequested();

private:
    void serve();
    QLocalServer *m_server;
    int m_idleTimeoutMs = 2000;
    int m_maxConnections = 8;
    int m_open = 0;
};

} // namespace corvale
