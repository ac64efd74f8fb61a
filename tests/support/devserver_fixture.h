/*
 * Gives a test a child server process and a blocking HTTP client for it. start() launches the
 * process, reads its output until the listening address appears and keeps that address in base.
 * call() puts base before relative paths, waits for the answer and copies it into a DevReply; the
 * shorter request helpers and signUp() all end in call(). Requests need a successful start()
 * first, because the network manager is created only there and stop() drops it.
 */
#pragma once
// Runs the real corvale-devserver process on a free port and talks to it over loopback
// through QNetworkAccessManager, with the headers the client sends.

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <memory>

struct DevReply
{
    // Stays 0 when no HTTP response arrived, as with a refused connection.
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    // call() stores the names in lower case, so look them up as "content-type".
    QHash<QByteArray, QByteArray> headers;
    qint64 ms = 0;

    // A body that is not a JSON object gives an empty object, and message() is then empty.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    QString message() const { return json().value(QStringLiteral("message")).toString(); }
};

class DevServer
{
public:
    ~DevServer() { stop(); }

    static QString binary() { return qEnvironmentVariable("CORVALE_DEVSERVER"); }

    // Starts the server with a state file in stateDir; returns false with the output on failure.
    bool start(const QString &stateDir, const QStringList &extra = {})
    {
        stop();
        // Cleared here and not in stop(), so text already collected can still be read after a
        // stop.
        m_output.clear();
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        // Port 0 lets the system choose a free port; the real one is learnt from the output below.
        // Starting again with the same stateDir passes the same state file.
        m_process->start(binary(), QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                               QStringLiteral("--state"), stateDir + QStringLiteral("/state.json"),
                                               QStringLiteral("--health-log"), stateDir + QStringLiteral("/health.jsonl")}
                                       + extra);
        if (!m_process->waitForStarted(10000))
            return false;
        // The capture has no trailing slash, so relative paths given to call() must begin with
        // one.
        static const QRegularExpression listening(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+)"));
        QElapsedTimer clock;
        clock.start();
        // First start on a machine generates the media with ffmpeg; later ones reuse it.
        while (clock.elapsed() < 180000) {
            // The result is ignored: after at most 200 ms the loop must look at the process state
            // and the deadline anyway.
            m_process->waitForReadyRead(200);
            m_output += m_process->readAll();
            const auto m = listening.match(QString::fromUtf8(m_output));
            if (m.hasMatch()) {
                base = m.captured(1);
                m_nam = std::make_unique<QNetworkAccessManager>();
                return true;
            }
            // An early exit ends the wait at once instead of using up the three minutes.
            if (m_process->state() != QProcess::Running)
                return false;
        }
        // After a timeout the process is still running; the next start(), stop() or the destructor
        // ends it.
        return false;
    }

    void stop()
    {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            // Asks first and kills only after 5 s.
            if (!m_process->waitForFinished(5000)) {
                m_process->kill();
                m_process->waitForFinished(2000);
            }
        }
        m_process.reset();
        m_nam.reset();
    }

    bool running() const { return m_process && m_process->state() == QProcess::Running; }
    QByteArray output()
    {
        if (m_process)
            m_output += m_process->readAll();
        return m_output;
    }

    DevReply call(const QByteArray &method, const QString &path, const QByteArray &body = {}, const QString &token = {},
                  const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        QNetworkRequest request(QUrl(path.startsWith(QLatin1String("http")) ? path : base + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("X-Corvale-Client-Runtime", "native");
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        // Set last, so a caller's header replaces a fixed one of the same name.
        for (const auto &h : headers)
            request.setRawHeader(h.first, h.second);
        QElapsedTimer clock;
        clock.start();
        QNetworkReply *reply = m_nam->sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The loop is the timer's context object, so a reply that finishes early leaves no late
        // quit behind.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        DevReply out;
        out.ms = clock.elapsed();
        out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // An unfinished reply may carry no error yet, so running out of the 30 s is reported as
        // TimeoutError.
        out.error = reply->isFinished() ? reply->error() : QNetworkReply::TimeoutError;
        out.body = reply->readAll();
        for (const auto &pair : reply->rawHeaderPairs())
            out.headers.insert(pair.first.toLower(), pair.second);
        // Stops a request that timed out; everything needed has been copied by now.
        reply->abort();
        reply->deleteLater();
        return out;
    }

    DevReply get(const QString &path, const QString &token = {}) { return call("GET", path, {}, token); }
    DevReply post(const QString &path, const QJsonObject &body, const QString &token = {})
    {
        return call("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact), token);
    }
    DevReply control(const QJsonObject &body) { return post(QStringLiteral("/__control"), body); }

    // A fresh account, signed in: {code, accessToken, refreshToken}.
    QJsonObject signUp()
    {
        const DevReply reg = post(QStringLiteral("/auth/register-anon"),
                                  {{QStringLiteral("deviceName"), QStringLiteral("Corvale Native Qt")},
                                   {QStringLiteral("platform"), QStringLiteral("linux-native-qt")},
                                   {QStringLiteral("installationId"), QStringLiteral("6f1c1e4e-0000-4000-8000-000000000001")}});
        const QString code = reg.json().value(QStringLiteral("zizuzirizoCode")).toString();
        const DevReply login = post(QStringLiteral("/auth/login-by-code"),
                                    {{QStringLiteral("code"), code},
                                     {QStringLiteral("deviceName"), QStringLiteral("Corvale Native Qt")},
                                     {QStringLiteral("platform"), QStringLiteral("linux-native-qt")},
                                     {QStringLiteral("installationId"), QStringLiteral("6f1c1e4e-0000-4000-8000-000000000001")}});
        QJsonObject session = login.json();
        // Added so that a test can sign in again with the same code.
        session.insert(QStringLiteral("code"), code);
        return session;
    }

    // Set by a successful start() and kept by stop(); a restart may bring another port.
    QString base;

private:
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    QByteArray m_output;
};

// QFAIL returns from the enclosing function, so use this directly in a test function returning
// void. The variable arguments also let a braced list containing commas through as the extra
// options.
#define DEVSERVER_START(server, dir, ...)                                                                    \
    do {                                                                                                     \
        if (!(server).start((dir), ##__VA_ARGS__))                                                           \
            QFAIL(qPrintable(QStringLiteral("devserver did not start: ") + QString::fromUtf8((server).output()))); \
    } while (false)
