#pragma once

// StubBackend: a scripted HTTP/1.1 server on 127.0.0.1 (random port) that runs
// in the test's own thread, so the code under test talks to it over real
// sockets through the real QNetworkAccessManager.
//
// Typical use:
//
//     corvale::test::StubBackend stub;
//     QVERIFY(stub.start());
//     client.setApiBaseUrl(stub.baseUrl());            // "http://127.0.0.1:PORT"
//     stub.on("GET", "/me", StubBackend::json(R"({"name":"Ali"})"));
//     stub.on("POST", "/auth/refresh", {StubBackend::status(500), StubBackend::json("{}")});  // sequence
//     client.fetchMe();
//     QVERIFY(stub.waitForRequests(1));                // spins the event loop
//     QCOMPARE(stub.requests().at(0).header("authorization"), "Bearer tok");
//
// Routes match on method and path exactly (the query is not part of the
// path). A route given several replies uses them in turn and keeps repeating
// the last one. A request without a route gets the fallback reply (404 with a
// JSON "message" unless set otherwise). Every request is recorded, in arrival
// order, when it has been read completely, before any delay. Each reply closes
// its connection ("Connection: close").

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

class QTcpServer;
class QTcpSocket;

namespace corvale::test {

class StubBackend : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;                            // "GET", "POST", ...
        QString path;                                 // decoded path, without the query
        QUrlQuery query;                              // query items as sent
        QByteArray target;                            // the raw request target ("/me?x=1")
        QList<QPair<QByteArray, QByteArray>> headers; // names in lower case, in order
        QByteArray body;

        // Value of the first header of that (case-insensitive) name; empty when absent.
        QByteArray header(const QByteArray &name) const;
        bool hasHeader(const QByteArray &name) const;
        // The body as a JSON object (empty when it is not one).
        QJsonObject json() const;
        QString queryValue(const QString &name) const { return query.queryItemValue(name, QUrl::FullyDecoded); }
    };

    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        QList<QPair<QByteArray, QByteArray>> headers; // extra headers
        int delayMs = 0;              // wait this long before answering
        bool drop = false;            // close the connection without any answer
        bool neverAnswer = false;     // keep the connection open and silent
        bool omitContentLength = false; // body ends with the connection (no size known)
        int chunkSize = 0;            // > 0: write the body in pieces of this size...
        int chunkDelayMs = 0;         // ...this far apart
        bool endless = false;         // repeat the body without end (no Content-Length), as fast as
                                      // the client reads, or piece by piece with chunkSize/chunkDelayMs
        qsizetype cutAfter = -1;      // >= 0: announce the whole body, send this many bytes, close

        Reply &withHeader(const QByteArray &name, const QByteArray &value)
        {
            headers.append({name, value});
            return *this;
        }
        Reply &after(int milliseconds)
        {
            delayMs = milliseconds;
            return *this;
        }
    };
    using Handler = std::function<Reply(const Request &request)>;

    // Reply builders.
    static Reply json(const QByteArray &body, int status = 200);
    static Reply json(const QJsonObject &body, int status = 200);
    static Reply text(const QByteArray &body, int status = 200, const QByteArray &contentType = "text/plain");
    static Reply status(int status); // empty body
    static Reply redirect(const QByteArray &location, int status = 302);
    static Reply dropped();
    static Reply silent();
    // Headers at once, then the body a piece at a time: `bytes` every `intervalMs`.
    static Reply drip(const QByteArray &body, int bytes, int intervalMs, int status = 200);
    // A body that never ends: `pattern` over and over.
    static Reply endlessBody(const QByteArray &pattern, int status = 200);
    // The whole body announced, the connection closed after `bytes` of it.
    static Reply cut(const QByteArray &body, qsizetype bytes, int status = 200);

    explicit StubBackend(QObject *parent = nullptr);
    ~StubBackend() override;

    // Listens on 127.0.0.1 with a port chosen by the system.
    bool start();
    quint16 port() const;
    // "http://127.0.0.1:PORT" followed by the path (which may be empty).
    QString baseUrl(const QString &path = QString()) const;

    // Scripting. Later calls for the same method and path replace earlier ones.
    void on(const QByteArray &method, const QString &path, const Reply &reply);
    void on(const QByteArray &method, const QString &path, const QList<Reply> &sequence);
    void on(const QByteArray &method, const QString &path, Handler handler);
    void remove(const QByteArray &method, const QString &path);
    void setFallback(const Reply &reply);

    // Recording.
    QList<Request> requests() const { return m_requests; }
    QList<Request> requests(const QByteArray &method, const QString &path) const;
    int requestCount() const { return int(m_requests.size()); }
    int requestCount(const QByteArray &method, const QString &path) const;
    // "GET /me", "POST /auth/refresh", ... in arrival order.
    QStringList requestLines() const;
    void clearRequests() { m_requests.clear(); }

    // Spin the event loop until at least count requests were recorded in all
    // (or for that route), or the time runs out. True when reached.
    bool waitForRequests(int count, int timeoutMs = 5000) const;
    bool waitForRequests(const QByteArray &method, const QString &path, int count, int timeoutMs = 5000) const;
    // Spin the event loop for a while (lets replies arrive and be handled).
    static void settle(int milliseconds = 100);

    // Bytes of replies the system has taken from the stub so far; readable from any thread. What
    // a client let through before it closed a reply that never ends.
    qint64 bytesSent() const { return m_bytesSent.load(); }

signals:
    void requestReceived(const corvale::test::StubBackend::Request &request);

private:
    struct Route
    {
        QList<Reply> sequence;
        int next = 0;
        Handler handler;
    };
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);
    void writeReply(QTcpSocket *socket, const Reply &reply);
    void writeEndless(QTcpSocket *socket, const Reply &reply);
    static QString routeKey(const QByteArray &method, const QString &path);

    QTcpServer *m_server = nullptr;
    QHash<QString, Route> m_routes;
    Reply m_fallback;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    std::atomic<qint64> m_bytesSent{0};
};

// A stub backend on a thread of its own: it writes as fast as loopback carries, however long the
// test's own thread is busy. Script and read it through run(), which runs on the stub's thread
// and waits.
//
//     ThreadedStubBackend backend;
//     QVERIFY(backend.start());
//     backend.run([](StubBackend &stub) { stub.on("GET", "/me", StubBackend::json("{}")); });
class ThreadedStubBackend
{
public:
    ThreadedStubBackend();
    ~ThreadedStubBackend();
    ThreadedStubBackend(const ThreadedStubBackend &) = delete;
    ThreadedStubBackend &operator=(const ThreadedStubBackend &) = delete;

    bool start();
    void run(const std::function<void(StubBackend &stub)> &call);
    QString baseUrl(const QString &path = QString()) const;
    qint64 bytesSent() const;

private:
    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<QObject> m_context; // lives on m_thread; calls run there
    StubBackend *m_stub = nullptr;      // lives on m_thread
    QString m_base;
};

} // namespace corvale::test
