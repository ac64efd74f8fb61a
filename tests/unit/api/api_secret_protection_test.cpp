// The per-user protection of the stored session tokens (libsodium here).
#include "platform/SecretProtection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

using namespace corvale::platform;

// The slots share one piece of state, the key file at keyPath(). A protected value opens only with
// the key it was made with, so each slot creates its own values and does not reuse those of a slot
// that ran before a key change.
class ApiSecretProtectionTest : public QObject
{
    Q_OBJECT

    QString keyPath() const
    {
        // The location depends on the application names and on test mode, so the path is right
        // only once initTestCase has set them.
        return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("session.key");
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvale Pro"));
        QStandardPaths::setTestModeEnabled(true);
        // With no key file left from an earlier run, the first protectSecret has to create one,
        // and the size and permission checks apply to a newly made file.
        QFile::remove(keyPath());
    }

    void roundTripWithPrivateKeyFile()
    {
        const std::string secret = "eyJhbGciOi.token-ğüşİ";
        const auto first = protectSecret(secret);
        QVERIFY(first.has_value());
        QVERIFY(isProtectedSecret(*first));
        QVERIFY(first->find("token") == std::string::npos);
        const auto second = protectSecret(secret);
        QVERIFY(second.has_value());
        QVERIFY(*first != *second); // a fresh nonce every time
        // value_or turns a failed opening into an ordinary mismatch with the secret, so the test
        // reports it without reading an empty optional.
        QCOMPARE(unprotectSecret(*first).value_or(""), secret);
        QCOMPARE(unprotectSecret(*second).value_or(""), secret);

        const QFileInfo key(keyPath());
        QVERIFY(key.exists());
        QCOMPARE(key.size(), 32);
        // Masking out owner and user read and write must leave nothing, so any group, other or
        // execute bit fails the test.
        QCOMPARE(key.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
    }

    void plainValuesAreNotProtected()
    {
        QVERIFY(!isProtectedSecret("plain-token"));
        QVERIFY(!isProtectedSecret(""));
        // A plain value gives no result; it is not handed back as if it had been opened.
        QVERIFY(!unprotectSecret("plain-token").has_value());
    }

    void damagedValuesDoNotOpen_data()
    {
        QTest::addColumn<int>("damage");
        QTest::newRow("flipped byte") << 0;
        QTest::newRow("truncated") << 1;
        QTest::newRow("not base64") << 2;
        QTest::newRow("prefix only") << 3;
    }
    void damagedValuesDoNotOpen()
    {
        QFETCH(int, damage);
        std::string value = protectSecret("refresh-token").value();
        const std::size_t prefix = value.find(':') + 1;
        switch (damage) {
        // Choosing B when the character is already A makes sure that the value really changes.
        case 0: value[value.size() - 2] = value[value.size() - 2] == 'A' ? 'B' : 'A'; break;
        // Twenty base64 characters decode to at most 15 bytes.
        case 1: value.resize(prefix + 20); break;
        case 2: value = value.substr(0, prefix) + "***"; break;
        case 3: value.resize(prefix); break;
        }
        QVERIFY(!unprotectSecret(value).has_value());
    }

    // A lost key loses the stored session (signed out), and nothing crashes.
    void lostKeyMeansNoSecret()
    {
        const std::string value = protectSecret("refresh-token").value();
        QVERIFY(QFile::remove(keyPath()));
        // Opening a value must not create a key, so the file check has to come before the next
        // protectSecret, which does create one.
        QVERIFY(!unprotectSecret(value).has_value());
        QVERIFY(!QFile::exists(keyPath()));
        const auto fresh = protectSecret("next-token");
        QVERIFY(fresh.has_value());
        // The new key differs from the lost one, so the old value stays closed even though a key
        // file exists again.
        QVERIFY(!unprotectSecret(value).has_value());
        QCOMPARE(unprotectSecret(*fresh).value_or(""), std::string("next-token"));
    }

    // A key file that holds no usable key is replaced at the next write.
    void damagedKeyFileIsReplacedAtNextWrite()
    {
        const std::string old = protectSecret("old-token").value();
        QFile key(keyPath());
        QVERIFY(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        key.write("short");
        // Closing flushes the five bytes to disk, so the next call meets a key file of the wrong
        // length.
        key.close();
        QVERIFY(!unprotectSecret(old).has_value());
        const auto fresh = protectSecret("new-token");
        QVERIFY(fresh.has_value());
        QCOMPARE(QFileInfo(keyPath()).size(), 32);
        QCOMPARE(unprotectSecret(*fresh).value_or(""), std::string("new-token"));
    }
};

QTEST_MAIN(ApiSecretProtectionTest)
#include "api_secret_protection_test.moc"
