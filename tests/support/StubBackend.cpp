/*
 * Serves scripted HTTP replies over real sockets, one request per connection, driven by Qt signals
 * on the thread the stub lives on. A new connection gets an entry in m_buffers; onReadyRead()
 * fills it until the request is complete, records it and passes it to answer(), which picks a
 * reply from m_routes or m_fallback; writeReply() and writeEndless() turn that reply into bytes.
 * Nothing moves unless the thread's event loop runs, so the waiting functions pump it.
 * ThreadedStubBackend keeps a stub on another thread and blocks the caller while a call runs
 * there.
 */
#include "tests/support/StubBackend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace corvale::test {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

QByteArray StubBackend::Request::header(const QByteArray &name) const
{
    const QByteArray wanted = name.toLower();
    for (const auto &pair : headers) {
        if (pair.first == wanted)
            return pair.second;
    }
    return {};
}

bool StubBackend::Request::hasHeader(const QByteArray &name) const
{
    const QByteArray wanted = name.toLower();
    for (const auto &pair : headers) {
        if (pair.first == wanted)
            return true;
    }
    return false;
}

QJsonObject StubBackend::Request::json() const
{
    return QJsonDocument::fromJson(body).object();
}

StubBackend::Reply StubBackend::json(const QByteArray &body, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

StubBackend::Reply StubBackend::json(const QJsonObject &body, int status)
{
    return json(QJsonDocument(body).toJson(QJsonDocument::Compact), status);
}

StubBackend::Reply StubBackend::text(const QByteArray &body, int status, const QByteArray &contentType)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = contentType;
    return reply;
}

StubBackend::Reply StubBackend::status(int status)
{
    Reply reply;
    reply.status = status;
    return reply;
}

StubBackend::Reply StubBackend::redirect(const QByteArray &location, int status)
{
    Reply reply;
    reply.status = status;
    reply.headers.append({"Location", location});
    return reply;
}

StubBackend::Reply StubBackend::dropped()
{
    Reply reply;
    reply.drop = true;
    return reply;
}

StubBackend::Reply StubBackend::silent()
{
    Reply reply;
    reply.neverAnswer = true;
    return reply;
}

StubBackend::Reply StubBackend::drip(const QByteArray &body, int bytes, int intervalMs, int status)
{
    Reply reply = json(body, status);
    reply.chunkSize = bytes;
    reply.chunkDelayMs = intervalMs;
    return reply;
}

// chunkSize stays 0, which selects the fast path in writeEndless(); for a slow drip, set chunkSize
// and chunkDelayMs on the result.
StubBackend::Reply StubBackend::endlessBody(const QByteArray &pattern, int status)
{
    Reply reply = json(pattern, status);
    reply.endless = true;
    return reply;
}

// A 10-byte body with `bytes` at 4 announces a length of 10 and sends 4. Zero sends the headers
// alone; a negative count turns the cut off.
StubBackend::Reply StubBackend::cut(const QByteArray &body, qsizetype bytes, int status)
{
    Reply reply = json(body, status);
    reply.cutAfter = bytes;
    return reply;
}

StubBackend::StubBackend(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    m_fallback = json(QByteArrayLiteral(R"({"message":"stub: no route"})"), 404);
    connect(m_server, &QTcpServer::newConnection, this, &StubBackend::onNewConnection);
}

StubBackend::~StubBackend() = default;

bool StubBackend::start()
{
    return m_server->isListening() || m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 StubBackend::port() const
{
    return m_server->serverPort();
}

// Needs a successful start() first: the port is 0 until the server listens.
QString StubBackend::baseUrl(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

// Scripting and lookup share this key, so "get" and "GET" name the same route, while the path
// stays case-sensitive.
QString StubBackend::routeKey(const QByteArray &method, const QString &path)
{
    return QString::fromLatin1(method.toUpper()) + QLatin1Char(' ') + path;
}

void StubBackend::on(const QByteArray &method, const QString &path, const Reply &reply)
{
    on(method, path, QList<Reply>{reply});
}

// A fresh Route begins at next = 0, so scripting a route again restarts its sequence. With an
// empty list, answer() falls back to m_fallback.
void StubBackend::on(const QByteArray &method, const QString &path, const QList<Reply> &sequence)
{
    Route route;
    route.sequence = sequence;
    m_routes.insert(routeKey(method, path), route);
}

void StubBackend::on(const QByteArray &method, const QString &path, Handler handler)
{
    Route route;
    route.handler = std::move(handler);
    m_routes.insert(routeKey(method, path), route);
}

void StubBackend::remove(const QByteArray &method, const QString &path)
{
    m_routes.remove(routeKey(method, path));
}

void StubBackend::setFallback(const Reply &reply)
{
    m_fallback = reply;
}

QList<StubBackend::Request> StubBackend::requests(const QByteArray &method, const QString &path) const
{
    QList<Request> matching;
    for (const Request &request : m_requests) {
        if (request.method == method.toUpper() && request.path == path)
            matching.append(request);
    }
    return matching;
}

int StubBackend::requestCount(const QByteArray &method, const QString &path) const
{
    return int(requests(method, path).size());
}

QStringList StubBackend::requestLines() const
{
    QStringList lines;
    for (const Request &request : m_requests)
        lines.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
    return lines;
}

// Counts from the last clearRequests(), not from the call: with two requests already recorded,
// waiting for three needs one more.
bool StubBackend::waitForRequests(int count, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (requestCount() < count) {
        if (deadline.hasExpired())
            return false;
        // The stub shares this thread, so the events pumped here are what lets it accept, read and
        // answer; a plain sleep would stall it.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

bool StubBackend::waitForRequests(const QByteArray &method, const QString &path, int count, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (requestCount(method, path) < count) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void StubBackend::settle(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    QCoreApplication::processEvents();
}

void StubBackend::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 bytes) { m_bytesSent += bytes; });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // The buffer entry must go with the socket, since its key is a raw pointer that a later
        // socket could reuse. deleteLater() is used because the socket is still emitting this
        // signal.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void StubBackend::onReadyRead(QTcpSocket *socket)
{
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end())
        return;
    it->append(socket->readAll());
    QByteArray &buffer = *it;

    // TCP may deliver a request in pieces, so each call looks at everything gathered so far and
    // waits for the next readyRead if the blank line is not there yet.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    if (lines.isEmpty())
        return;
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() < 2)
        return;

    Request request;
    request.method = requestLine.at(0).toUpper();
    request.target = requestLine.at(1);
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        // Without this header, or with a value that is no number, the request is complete at the
        // blank line.
        if (name == "content-length")
            contentLength = value.toLongLong();
    }
    // The blank line's four bytes are skipped: with headerEnd at 100 the body starts at 104, and a
    // length of 20 needs 124 bytes in the buffer.
    const qsizetype bodyStart = headerEnd + 4;
    if (buffer.size() - bodyStart < contentLength)
        return; // body not complete yet
    // Copied out first, because `buffer` refers into m_buffers and must not be used once the entry
    // is removed.
    request.body = buffer.mid(bodyStart, contentLength);
    buffer.clear();
    m_buffers.remove(socket); // one request per connection; later bytes are ignored
    // Drops the readyRead connection alone; bytesWritten and disconnected stay connected for the
    // byte count and the cleanup.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);

    const QUrl url(QString::fromLatin1(request.target), QUrl::TolerantMode);
    request.path = url.path(QUrl::FullyDecoded);
    request.query = QUrlQuery(url.query(QUrl::FullyEncoded));
    m_requests.append(request);
    // Emitted before the route is looked up, so a directly connected slot can still script the
    // reply to this very request.
    emit requestReceived(request);
    answer(socket, request);
}

void StubBackend::answer(QTcpSocket *socket, const Request &request)
{
    Reply reply = m_fallback;
    auto it = m_routes.find(routeKey(request.method, request.path));
    if (it != m_routes.end()) {
        Route &route = *it;
        if (route.handler) {
            reply = route.handler(request);
        } else if (!route.sequence.isEmpty()) {
            // With two replies, next goes 0, 1, 2 and then stays at 2, so the indexes used are 0,
            // 1, 1, 1.
            const int index = std::min<int>(route.next, int(route.sequence.size()) - 1);
            reply = route.sequence.at(index);
            if (route.next < route.sequence.size())
                ++route.next;
        }
    }
    if (reply.neverAnswer)
        return; // the socket stays open until the client gives up
    if (reply.delayMs > 0) {
        // The client may leave during the delay and the socket be deleted; the guard is then null
        // and nothing is written.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(reply.delayMs, this, [this, guard, reply] {
            if (guard)
                writeReply(guard, reply);
        });
        return;
    }
    writeReply(socket, reply);
}

// The reply's fields are tested in a fixed order and the first match wins: drop, endless,
// cutAfter, then chunkSize. With endless and cutAfter both set, nothing is cut.
void StubBackend::writeReply(QTcpSocket *socket, const Reply &reply)
{
    if (reply.drop) {
        socket->abort();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty() && !reply.body.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    if (!reply.omitContentLength && !reply.endless)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto &header : reply.headers)
        head += header.first + ": " + header.second + "\r\n";
    head += "Connection: close\r\n\r\n";

    if (reply.endless) {
        socket->write(head);
        writeEndless(socket, reply);
        return;
    }
    if (reply.cutAfter >= 0) {
        socket->write(head + reply.body.left(reply.cutAfter));
        // disconnectFromHost() closes after the queued bytes have been written, whereas abort()
        // above discards them.
        socket->disconnectFromHost();
        return;
    }

    if (reply.chunkSize <= 0 || reply.body.size() <= reply.chunkSize) {
        socket->write(head + reply.body);
        socket->disconnectFromHost();
        return;
    }
    socket->write(head);
    // Pieces of the body some time apart, so the client sees it arrive.
    QPointer<QTcpSocket> guard(socket);
    // The offset has to live from one tick to the next, and the lambda's own captures are const.
    auto offset = std::make_shared<qsizetype>(0);
    auto timer = new QTimer(this);
    timer->setInterval(reply.chunkDelayMs);
    connect(timer, &QTimer::timeout, this, [guard, timer, offset, reply] {
        if (!guard) {
            timer->deleteLater();
            return;
        }
        // The first piece leaves one interval after the headers. With 10 bytes and chunkSize 4 the
        // pieces are 4, 4 and 2 bytes; the offset then reads 12, which closes the connection.
        guard->write(reply.body.mid(*offset, reply.chunkSize));
        *offset += reply.chunkSize;
        if (*offset >= reply.body.size()) {
            guard->disconnectFromHost();
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

void StubBackend::writeEndless(QTcpSocket *socket, const Reply &reply)
{
    QPointer<QTcpSocket> guard(socket);
    // An empty pattern would keep the filling loops below from ending.
    if (reply.body.isEmpty())
        return;
    if (reply.chunkSize > 0) {
        // A slow drip that never ends: one piece per interval, cycling through the pattern.
        auto offset = std::make_shared<qsizetype>(0);
        auto timer = new QTimer(this);
        timer->setInterval(reply.chunkDelayMs);
        connect(timer, &QTimer::timeout, this, [guard, timer, offset, reply] {
            // The state is checked too, because a closed socket still exists until its
            // deleteLater() has run.
            if (!guard || guard->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                timer->deleteLater();
                return;
            }
            QByteArray piece;
            // Wraps round within a piece: pattern "abc" with chunkSize 5 gives "abcab" and then
            // "cabca".
            while (piece.size() < reply.chunkSize) {
                const qsizetype take = std::min<qsizetype>(reply.chunkSize - piece.size(), reply.body.size() - *offset);
                piece += reply.body.mid(*offset, take);
                *offset = (*offset + take) % reply.body.size();
            }
            guard->write(piece);
        });
        timer->start();
        return;
    }
    // As fast as the client takes it, with about a megabyte queued at a time,
    // until the client goes away.
    QByteArray block;
    while (block.size() < 256 * 1024)
        block += reply.body;
    // Runs again whenever the system takes bytes. If the client stops reading, bytesWritten stops
    // as well, so the queue stays below 1 MiB plus one block.
    const auto refill = [guard, block] {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState)
            return;
        while (guard->bytesToWrite() < 1024 * 1024)
            guard->write(block);
    };
    connect(socket, &QTcpSocket::bytesWritten, this, refill);
    refill();
}

// The stub is created by a call that runs on the new thread, so it and its server belong to that
// thread. For this the thread must be running and m_context moved to it first.
ThreadedStubBackend::ThreadedStubBackend()
    : m_thread(std::make_unique<QThread>())
    , m_context(std::make_unique<QObject>())
{
    m_thread->start();
    m_context->moveToThread(m_thread.get());
    QMetaObject::invokeMethod(m_context.get(), [this] { m_stub = new StubBackend; }, Qt::BlockingQueuedConnection);
}

// The stub is deleted on its own thread, where its sockets and timers live. wait() must return
// before the members go, because destroying a QThread that still runs ends the program.
ThreadedStubBackend::~ThreadedStubBackend()
{
    QMetaObject::invokeMethod(m_context.get(), [this] {
        delete m_stub;
        m_stub = nullptr;
    }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

bool ThreadedStubBackend::start()
{
    bool started = false;
    run([&](StubBackend &stub) {
        started = stub.start();
        m_base = stub.baseUrl();
    });
    return started;
}

void ThreadedStubBackend::run(const std::function<void(StubBackend &stub)> &call)
{
    if (!m_stub)
        return;
    StubBackend *stub = m_stub;
    // Passing `call` by reference works because the caller is blocked until it returns. Calling
    // run() from the stub's own thread, for instance in a handler, would deadlock.
    QMetaObject::invokeMethod(m_context.get(), [stub, &call] { call(*stub); }, Qt::BlockingQueuedConnection);
}

QString ThreadedStubBackend::baseUrl(const QString &path) const
{
    return m_base + path;
}

qint64 ThreadedStubBackend::bytesSent() const
{
    // Read without run(), as the counter is atomic, so it does not wait for the stub's thread.
    return m_stub ? m_stub->bytesSent() : 0;
}

} // namespace corvale::test
