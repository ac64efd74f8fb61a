// The running client's end of the one-instance channel, against real local sockets: a start's
// request is answered, connections that send nothing are closed after a short time, and no more
// than a few are held open at once however many a peer opens.

#include "app/InstanceServer.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using corvale::InstanceServer;

class InstanceServerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString channel(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    static std::vector<std::unique_ptr<QLocalSocket>> connectSilently(const QString &name, int count)
    {
        std::vector<std::unique_ptr<QLocalSocket>> sockets;
        for (int n = 0; n < count; ++n) {
            auto socket = std::make_unique<QLocalSocket>();
            socket->connectToServer(name);
            sockets.push_back(std::move(socket));
            // The server takes each one in as a running client would.
            QCoreApplication::processEvents();
        }
        return sockets;
    }
    static int stillConnected(const std::vector<std::unique_ptr<QLocalSocket>> &sockets)
    {
        int open = 0;
        for (const auto &socket : sockets)
            open += socket->state() == QLocalSocket::ConnectedState ? 1 : 0;
        return open;
    }

private slots:
    void silentConnectionsAreClosedAfterTheIdleTime()
    {
        InstanceServer server;
        server.setIdleTimeout(150);
        QVERIFY(server.listen(channel("idle")));
        auto sockets = connectSilently(server.channel(), 3);
        QTRY_COMPARE(server.openConnections(), 3);
        // Closed by the server, not by us: every client end sees its connection go.
        QTRY_COMPARE_WITH_TIMEOUT(stillConnected(sockets), 0, 2000);
        QTRY_COMPARE(server.openConnections(), 0);
    }

    void openConnectionsAreCappedAndAStartIsStillAnsweredAfterwards()
    {
        InstanceServer server;
        server.setIdleTimeout(400);
        server.setMaxConnections(4);
        QSignalSpy activations(&server, &InstanceServer::activationRequested);
        QVERIFY(server.listen(channel("cap")));

        auto sockets = connectSilently(server.channel(), 60);
        QTest::qWait(100);
        QVERIFY2(server.openConnections() <= 4, qPrintable(QString::number(server.openConnections())));
        // Those past the cap are closed at once, long before the idle time.
        QTRY_VERIFY_WITH_TIMEOUT(stillConnected(sockets) <= 4, 300);

        // Once the idle ones are gone a real start gets its answer.
        QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 3000);
        sockets.clear();
        QLocalSocket ask;
        ask.connectToServer(server.channel());
        QVERIFY(ask.waitForConnected(1000));
        ask.write("activate\n");
        QTRY_VERIFY(ask.canReadLine());
        QCOMPARE(ask.readLine().trimmed(), QByteArray("ok"));
        QCOMPARE(activations.count(), 1);
    }

    void anOverlongLineIsDroppedUnanswered()
    {
        InstanceServer server;
        QSignalSpy activations(&server, &InstanceServer::activationRequested);
        QVERIFY(server.listen(channel("long")));
        QLocalSocket socket;
        socket.connectToServer(server.channel());
        QVERIFY(socket.waitForConnected(1000));
        socket.write(QByteArray(4096, 'a'));
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QTRY_COMPARE(server.openConnections(), 0);
        QCOMPARE(activations.count(), 0);
    }
};

QTEST_GUILESS_MAIN(InstanceServerTest)
#include "desktop_instance_server_test.moc"
