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

signals:
    void activationRequested();

private:
    void serve();
    QLocalServer *m_server;
};

} // namespace corvale
