/*
 * Runs a small HTTP/1.x server on the loopback address, driven by Qt signals. Each accepted socket
 * gets an HttpConnection, which collects bytes in m_buffer, cuts one complete request out of them
 * in processBuffer, passes it to the handler in dispatch and writes the answer in send. File
 * bodies go out in pieces through pumpFile, which runs again as the socket drains. finishResponse
 * then closes the connection or turns to the next buffered request. m_busy holds a connection to
 * one request at a time, and m_closeAfter, once set, stops further ones.
 */
#include "HttpServer.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
constexpr qint64 kMaxBodyBytes = 1024 * 1024;
constexpr qint64 kFileChunk = 64 * 1024;
// pumpFile stops queuing once this much is unsent, so a large file is not held in memory whole.
// The test comes before a chunk is read, so the queue can pass the mark by up to one chunk.
constexpr qint64 kSocketHighWater = 512 * 1024;
constexpr int kIdleTimeoutMs = 120000;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 416: return "Range Not Satisfiable";
    case 422: return "Unprocessable Content";
    case 423: return "Locked";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return status < 400 ? "OK" : "Error";
    }
}

// Accepts just the capitals A to Z, so "get" or an empty method is answered with 400.
bool isToken(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (!(c >= 'A' && c <= 'Z'))
            return false;
    }
    return true;
}

} // namespace

void HttpResponse::setHeader(const QByteArray &name, const QByteArray &value)
{
    // Names compare without case and a match is overwritten in place, so setting a header twice
    // does not send it twice.
    for (auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    }
    headers.append({name, value});
}

HttpResponse HttpResponse::json(int status, const QJsonObject &object)
{
    return bytes(status, "application/json; charset=utf-8", QJsonDocument(object).toJson(QJsonDocument::Compact));
}

HttpResponse HttpResponse::error(int status, const QString &message, const QJsonObject &extra)
{
    QJsonObject body = extra;
    // Inserted after extra is copied, so the argument replaces a "message" key in extra.
    body.insert(QStringLiteral("message"), message);
    return json(status, body);
}

HttpResponse HttpResponse::bytes(int status, const QByteArray &contentType, const QByteArray &data)
{
    HttpResponse r;
    r.status = status;
    r.body = data;
    r.setHeader("Content-Type", contentType);
    return r;
}

HttpServer::HttpServer(HttpHandler handler, QObject *parent)
    : QObject(parent), m_server(new QTcpServer(this)), m_handler(std::move(handler))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting sockets, so the queue is emptied. The
        // connection is a child of the server and deletes itself when its socket disconnects.
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            new HttpConnection(socket, this);
    });
}

bool HttpServer::listen(quint16 port)
{
    // With port 0 the system picks a free port, which port() then reports.
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 HttpServer::port() const
{
    return m_server->serverPort();
}

QString HttpServer::errorString() const
{
    return m_server->errorString();
}

HttpConnection::HttpConnection(QTcpSocket *socket, HttpServer *server)
    : QObject(server), m_socket(socket), m_server(server), m_idleTimer(new QTimer(this))
{
    // Takes the socket over from QTcpServer, so that it is destroyed together with the connection.
    socket->setParent(this);
    m_idleTimer->setSingleShot(true);
    m_idleTimer->setInterval(kIdleTimeoutMs);
    connect(m_idleTimer, &QTimer::timeout, this, [this] {
        // While an answer is pending the timer starts over, so one delayed past 120 seconds is not
        // cut off.
        if (!m_busy)
            closeNow();
        else
            m_idleTimer->start();
    });
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    connect(socket, &QTcpSocket::bytesWritten, this, [this] {
        m_idleTimer->start();
        if (m_file)
            pumpFile();
    });
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            deleteLater();
    });
    m_idleTimer->start();
}

void HttpConnection::onReadyRead()
{
    m_buffer.append(m_socket->readAll());
    m_idleTimer->start();
    // Bytes that arrive during an answer wait in m_buffer until finishResponse turns to them.
    if (!m_busy)
        processBuffer();
}

void HttpConnection::processBuffer()
{
    if (m_busy || m_closeAfter)
        return;
    const qsizetype headerEnd = m_buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (m_buffer.size() > kMaxHeaderBytes)
            failAndClose(431, QStringLiteral("İstek başlıkları çok büyük."));
        return;
    }
    // One read can bring the blank line and pass the limit at once, so the size is tested here
    // too.
    if (headerEnd > kMaxHeaderBytes) {
        failAndClose(431, QStringLiteral("İstek başlıkları çok büyük."));
        return;
    }

    const QList<QByteArray> lines = m_buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !isToken(requestLine[0]) || !requestLine[2].startsWith("HTTP/1.")) {
        failAndClose(400, QStringLiteral("Geçersiz HTTP isteği."));
        return;
    }

    HttpRequest request;
    request.method = requestLine[0];
    request.target = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            failAndClose(400, QStringLiteral("Geçersiz HTTP başlığı."));
            return;
        }
        // Names are stored in lower case, which the lookups below rely on. The first colon
        // separates, so a value may contain more.
        request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }

    const QByteArray transferEncoding = request.header("transfer-encoding").toLower();
    // There is no chunk decoder here: the body's end would be unknown and its bytes would be read
    // as the next request.
    if (!transferEncoding.isEmpty() && transferEncoding != "identity") {
        failAndClose(501, QStringLiteral("Parçalı istek gövdesi desteklenmiyor."));
        return;
    }
    qint64 contentLength = 0;
    if (request.headers.contains("content-length")) {
        bool ok = false;
        contentLength = request.header("content-length").toLongLong(&ok);
        if (!ok || contentLength < 0) {
            failAndClose(400, QStringLiteral("Geçersiz Content-Length."));
            return;
        }
        // Tested before waiting for the body, so an oversized one is refused as soon as its
        // headers are in.
        if (contentLength > kMaxBodyBytes) {
            failAndClose(413, QStringLiteral("İstek gövdesi çok büyük."));
            return;
        }
    }
    const qint64 available = m_buffer.size() - (headerEnd + 4);
    // Nothing has been taken from m_buffer yet, so the headers are parsed again when more bytes
    // arrive. A client that sent Expect may hold its body back until it gets the interim reply.
    if (available < contentLength) {
        if (request.header("expect").toLower() == "100-continue" && available == 0)
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        return;
    }
    request.body = m_buffer.mid(headerEnd + 4, contentLength);
    m_buffer.remove(0, headerEnd + 4 + contentLength);

    const bool http10 = requestLine[2] == "HTTP/1.0";
    const QByteArray connection = request.header("connection").toLower();
    // HTTP/1.0 closes unless asked to keep alive, 1.1 the other way round. This must be set before
    // dispatch, which reads it.
    m_closeAfter = http10 ? !connection.contains("keep-alive") : connection.contains("close");
    dispatch(std::move(request));
}

void HttpConnection::dispatch(HttpRequest request)
{
    QByteArray target = request.target;
    // A target in absolute form is cut down to its path and query; with no slash after the host it
    // becomes "/".
    if (target.startsWith("http://") || target.startsWith("https://")) {
        const qsizetype slash = target.indexOf('/', target.indexOf("//") + 2);
        target = slash < 0 ? QByteArray("/") : target.mid(slash);
    }
    if (!target.startsWith('/')) {
        failAndClose(400, QStringLiteral("Geçersiz istek hedefi."));
        return;
    }
    const qsizetype question = target.indexOf('?');
    const QByteArray rawPath = question < 0 ? target : target.left(question);
    const QByteArray rawQuery = question < 0 ? QByteArray() : target.mid(question + 1);
    request.path = QUrl::fromPercentEncoding(rawPath);
    // Split before decoding, so an encoded slash stays inside its segment: "/a%2Fb//c" gives "a/b"
    // and "c", while path becomes "/a/b//c".
    for (const QByteArray &segment : rawPath.split('/')) {
        if (!segment.isEmpty())
            request.segments.append(QUrl::fromPercentEncoding(segment));
    }
    request.query = QUrlQuery(QString::fromUtf8(rawQuery));

    QElapsedTimer clock;
    clock.start();
    // Stays set through a delay, so a request that arrives meanwhile is not dispatched and answers
    // keep the order of the requests.
    m_busy = true;
    HttpResponse response = m_server->m_handler(request);
    const bool keepAlive = !m_closeAfter;
    const bool head = request.method == "HEAD";
    // Holds copies, because after a delay it runs when dispatch has already returned. The clock is
    // read inside, so the logged time includes the delay.
    auto deliver = [this, response, keepAlive, head, request, clock]() mutable {
        if (m_server->m_logger)
            m_server->m_logger(request, response, clock.elapsed());
        if (head) {
            response.body.clear();
            response.filePath.clear();
            response.setHeader("Content-Length", QByteArray::number(response.fileSize > 0 ? response.fileLength
                                                                                               : response.body.size()));
        }
        send(response, keepAlive);
    };
    // Passing this as the context drops the call if the connection is deleted during the delay.
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, this, deliver);
    else
        deliver();
}

void HttpConnection::send(const HttpResponse &response, bool keepAlive)
{
    if (response.drop) {
        closeNow();
        return;
    }
    // A cut answer must close the connection: the head still announces the full length, and a next
    // answer would be taken for the missing bytes. A 1000-byte body cut at 100 goes out as
    // Content-Length 1000 and 100 bytes.
    m_closeAfter = m_closeAfter || !keepAlive || response.cutAfterBytes >= 0;

    const bool streamFile = !response.filePath.isEmpty();
    const qint64 length = streamFile ? response.fileLength : response.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    bool haveLength = false;
    for (const auto &h : response.headers) {
        if (h.first.compare("Content-Length", Qt::CaseInsensitive) == 0)
            haveLength = true;
        head += h.first + ": " + h.second + "\r\n";
    }
    if (!haveLength)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    head += "Server: corvale-devserver\r\n";
    head += m_closeAfter ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    head += "\r\n";
    m_socket->write(head);

    // Negative means no cut; 0 sends the head alone.
    m_cutRemaining = response.cutAfterBytes;
    if (streamFile) {
        auto *file = new QFile(response.filePath, this);
        if (!file->open(QIODevice::ReadOnly) || !file->seek(response.fileOffset)) {
            // The header has gone out already; the client sees a short body.
            delete file;
            closeNow();
            return;
        }
        m_file = file;
        m_fileRemaining = length;
        pumpFile();
        return;
    }
    QByteArray body = response.body;
    if (m_cutRemaining >= 0 && body.size() > m_cutRemaining)
        body.truncate(m_cutRemaining);
    m_socket->write(body);
    finishResponse();
}

void HttpConnection::pumpFile()
{
    while (m_file && m_fileRemaining > 0 && m_socket->bytesToWrite() < kSocketHighWater) {
        qint64 want = qMin(kFileChunk, m_fileRemaining);
        if (m_cutRemaining >= 0)
            want = qMin(want, m_cutRemaining);
        if (want <= 0)
            break;
        const QByteArray chunk = m_file->read(want);
        if (chunk.isEmpty()) {
            m_fileRemaining = 0;
            break;
        }
        m_socket->write(chunk);
        m_fileRemaining -= chunk.size();
        if (m_cutRemaining >= 0)
            m_cutRemaining -= chunk.size();
    }
    const bool cutReached = m_cutRemaining == 0;
    if (m_file && (m_fileRemaining <= 0 || cutReached)) {
        delete m_file;
        // Cleared before finishResponse, so a later bytesWritten signal does not pump a finished
        // file.
        m_file = nullptr;
        finishResponse();
    }
}

void HttpConnection::finishResponse()
{
    m_busy = false;
    if (m_closeAfter) {
        // disconnectFromHost still sends what is queued, whereas the abort in closeNow throws it
        // away.
        m_socket->disconnectFromHost();
        return;
    }
    // Queued, not called directly: with several requests in the buffer, processBuffer, dispatch,
    // send and this method would nest deeper with each one.
    if (!m_buffer.isEmpty())
        QMetaObject::invokeMethod(this, &HttpConnection::processBuffer, Qt::QueuedConnection);
}

void HttpConnection::failAndClose(int status, const QString &message)
{
    m_closeAfter = true;
    // After a malformed request it is unclear where the next one starts, so the rest is discarded.
    m_buffer.clear();
    send(HttpResponse::error(status, message), false);
}

void HttpConnection::closeNow()
{
    m_busy = false;
    m_closeAfter = true;
    m_socket->abort();
    deleteLater();
}
