#pragma once

// Shared set-up of the ApiClient tests: application identity, test-mode
// settings, stored tokens, and a recorder of the order requests were issued.

#include "api/ApiClient.h"
#include "platform/SecretProtection.h"
#include "tests/support/StubBackend.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(corvale::test::StubBackend::Reply)

namespace apitest {

using corvale::test::StubBackend;
using corvale::test::ThreadedStubBackend;

inline const QString kExpired = QStringLiteral("Oturum süresi doldu. Lütfen tekrar giriş yapın.");
inline const QString kKept = QStringLiteral("Bağlantı sorunu nedeniyle oturum korunuyor. Tekrar denenecek.");
inline const QString kKeptNotice = QStringLiteral("Bağlantı sorunu nedeniyle oturum korunuyor. Yeniden denenecek.");

inline void initIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvale Pro"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.3.42"));
    QStandardPaths::setTestModeEnabled(true);
}

inline void wipeSettings()
{
    QSettings settings;
    settings.clear();
    settings.sync();
}

inline QString settingsFilePath()
{
    return QSettings().fileName();
}

// Stores tokens the way the client does (protected), before a client exists.
inline void storeTokens(const QString &access, const QString &refresh)
{
    QSettings settings;
    const auto put = [&settings](const QString &key, const QString &value) {
        if (value.isEmpty()) {
            settings.remove(key);
            return;
        }
        const auto protectedValue = corvale::platform::protectSecret(value.toStdString());
        QVERIFY(protectedValue.has_value());
        settings.setValue(key, QString::fromStdString(*protectedValue));
    };
    put(QStringLiteral("session/accessToken"), access);
    put(QStringLiteral("session/refreshToken"), refresh);
    settings.sync();
}

inline std::unique_ptr<ApiClient> makeClient(const StubBackend &stub, const QString &path = QString())
{
    auto client = std::make_unique<ApiClient>();
    client->setApiBaseUrl(stub.baseUrl(path));
    return client;
}

// Public reads that bootstrap and logout send; answered so they stay quiet.
inline void answerPublicReads(StubBackend &stub)
{
    stub.on("GET", QStringLiteral("/settings/public"), StubBackend::json(QByteArrayLiteral(R"({"brand":"Corvale"})")));
    stub.on("GET", QStringLiteral("/admin/packages/public"), StubBackend::json(QByteArrayLiteral(R"({"items":[]})")));
    stub.on("GET", QStringLiteral("/payment-methods/public"), StubBackend::json(QByteArrayLiteral(R"({"items":[]})")));
}

// Replies to a token-carrying route: 401 for the stale token (after a delay,
// to fix the order in which requests fail), the reply for any other token.
inline StubBackend::Handler rejectToken(const QByteArray &staleToken, int delayMs, StubBackend::Reply accepted)
{
    return [staleToken, delayMs, accepted](const StubBackend::Request &request) {
        if (request.header("authorization") == "Bearer " + staleToken)
            return StubBackend::json(QByteArrayLiteral(R"({"message":"token rejected"})"), 401).after(delayMs);
        return accepted;
    };
}

// Records the paths of the requests a network manager issues, in the order
// they were issued (replies are children of their manager).
class IssueOrder : public QObject
{
public:
    explicit IssueOrder(QNetworkAccessManager *manager)
    {
        manager->installEventFilter(this);
    }
    QStringList paths() const
    {
        QStringList list;
        for (const auto &entry : m_replies) {
            if (!entry.url.isEmpty())
                list.append(entry.path);
        }
        return list;
    }
    QList<QUrl> urls() const
    {
        QList<QUrl> list;
        for (const auto &entry : m_replies) {
            if (!entry.url.isEmpty())
                list.append(entry.url);
        }
        return list;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            QObject *child = static_cast<QChildEvent *>(event)->child();
            const qsizetype index = m_replies.size();
            m_replies.append(Entry{});
            // The reply is still being built here; read it on the next turn.
            QMetaObject::invokeMethod(
                this,
                [this, index, guard = QPointer<QObject>(child)] {
                    if (auto *reply = qobject_cast<QNetworkReply *>(guard.data())) {
                        m_replies[index].url = reply->url();
                        m_replies[index].path = reply->url().path();
                    }
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct Entry
    {
        QUrl url;
        QString path;
    };
    QList<Entry> m_replies;
};

// Failures as "context|message" strings, for compact comparisons.
inline QStringList failures(const QSignalSpy &spy)
{
    QStringList list;
    for (const auto &arguments : spy)
        list.append(arguments.at(0).toString() + QLatin1Char('|') + arguments.at(1).toString());
    return list;
}

} // namespace apitest
