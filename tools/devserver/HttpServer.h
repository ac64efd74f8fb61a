#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <functional>

class QFile;
class QTcpServer;
class QTcpSocket;
class QTimer;

struct HttpRequest
{
    QByteArray method;
    QByteArray target;      // as received, for logs
    QString path;           // percent-decoded
    QStringList segments;   // split before decoding, so "%2F" stays inside its segment
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers; // names lower-cased
    QByteArray body;

    QByteArray header(const QByteArray &lowerName) const { return headers.value(lowerName); }
    QString queryValue(const QString &key) const { return query.queryItemValue(key, QUrl::FullyDecoded); }
    bool hasQuery(const QString &key) const { return query.hasQueryItem(key); }
};

struct HttpResponse
{
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // A file streamed from disk instead of body (fileLength bytes from fileOffset).
    QString filePath;
    qint64 fileOffset = 0;
    qint64 fileLength = 0;
    qint64 fileSize = 0;
    // Fault behaviour.
    int delayMs = 0;
    bool drop = false;            // close without answering
    qint64 cutAfterBytes = -1;    // close after this many body bytes
    bool quietLog = false;        // media and artwork: only logged when verbose

    void setHeader(const QByteArray &name, const QByteArray &value);
    static HttpResponse json(int status, const QJsonObject &object);
    static HttpResponse error(int status, const QString &message, const QJsonObject &extra = {});
    static HttpResponse bytes(int status, const QByteArray &contentType, const QByteArray &data);
};

using HttpHandler = std::function<HttpResponse(const HttpRequest &)>;

// A small HTTP/1.1 server for loopback use: keep-alive, pipelined requests answered in
// order, bodies with Content-Length, files streamed with back-pressure, and the delays,
// drops and cut bodies that the fault switches ask for.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    explicit HttpServer(HttpHandler handler, QObject *parent = nullptr);
    bool listen(quint16 port);
    quint16 port() const;
    QString errorString() const;

    void setLogger(std::function<void(const HttpRequest &, const HttpResponse &, qint64 ms)> logger)
    {
        m_logger = std::move(logger);
    }

private:
    friend class HttpConnection;
    QTcpServer *m_server;
    HttpHandler m_handler;
    std::function<void(const HttpRequest &, const HttpResponse &, qint64)> m_logger;
};

class HttpConnection : public QObject
{
    Q_OBJECT
public:
    HttpConnection(QTcpSocket *socket, HttpServer *server);

private:
    void onReadyRead();
    void processBuffer();
    void dispatch(HttpRequest request);
    void send(const HttpResponse &response, bool keepAlive);
    void pumpFile();
    void finishResponse();
    void failAndClose(int status, const QString &message);
    void closeNow();

    QTcpSocket *m_socket;
    HttpServer *m_server;
    QByteArray m_buffer;
    bool m_busy = false;
    bool m_closeAfter = false;
    QFile *m_file = nullptr;
    qint64 m_fileRemaining = 0;
    qint64 m_cutRemaining = -1;
    QTimer *m_idleTimer;
};
