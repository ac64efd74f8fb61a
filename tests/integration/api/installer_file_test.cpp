// The downloaded installer's file on Linux, below the update code: its private
// folder, the trust check through the open file, and a start that runs the
// verified bytes whatever happens to the file's name in between.
#include "tests/support/installer_fixture.h"

#include "platform/InstallerTrust.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using corvale::platform::InstallerFile;
using corvale::platform::InstallerStatus;
using namespace installertest;

namespace {

// Chooses in trust() how the signature text is made. Missing leaves it empty, and UrlSafe carries
// the same signature bytes as Valid in another spelling.
enum class SignatureKind { Valid, UrlSafe, Missing, Garbage, OtherSigner };
// Chooses the trusted key list in trust(). OtherThenOurs puts the matching key second, so a check
// that stopped at the first key would fail.
enum class KeyKind { Ours, OtherThenOurs, OtherOnly, None };

mode_t modeOf(const QString &path)
{
    // lstat reports a link itself rather than its target; a missing path gives 0, which no
    // expected mode equals.
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

// Lets the enums travel through QVariant, as addColumn() and QFETCH require. The macro specialises
// a Qt template and so must stand outside the anonymous namespace.
Q_DECLARE_METATYPE(SignatureKind)
Q_DECLARE_METATYPE(KeyKind)

class InstallerFileTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Lies inside the temporary folder and isn't created by init(), so a create() that succeeds
    // has made it itself.
    QString m_base;
    QString m_marker;
    Signer m_signer;
    // A second key pair, used for a signature or a listed key that doesn't match m_signer.
    Signer m_other;

    // Takes a file through create, write and finishWriting, so that it is ready for verify(). Any
    // failed step gives null, and callers check that first.
    std::unique_ptr<InstallerFile> written(const QByteArray &bytes, const std::string &name = "setup.run")
    {
        // Starts as a failure, so Ok can only come from create().
        InstallerStatus status = InstallerStatus::FileFailed;
        auto file = InstallerFile::create(m_base.toStdString(), "Corvale/updates", name, status);
        if (!file || status != InstallerStatus::Ok || !file->write(bytes.constData(), size_t(bytes.size()))
            || !file->finishWriting())
            return nullptr;
        return file;
    }
    QString updates() const { return m_base + QStringLiteral("/Corvale/updates"); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_base = m_dir.filePath(QStringLiteral("cache"));
        m_marker = m_dir.filePath(QStringLiteral("marker"));
        QFile::remove(m_marker);
        // Each row begins without any folder, whatever modes, links or started installers the
        // previous one left.
        QDir(m_base).removeRecursively();
    }

    // Folders made for the user alone, the file 0600 while it is written, a
    // stale file of the same name replaced, and nothing left once it is gone.
    void privateFolderAndFile()
    {
        QVERIFY(QDir().mkpath(updates()));
        // The mode is set with chmod because the one given at creation would be cut by the umask.
        // create() is expected to bring it back to 0700.
        QCOMPARE(::chmod(QFile::encodeName(updates()).constData(), 0777), 0); // left open earlier
        QFile stale(updates() + QStringLiteral("/setup.run"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("old installer");
        stale.close();

        InstallerStatus status = InstallerStatus::FileFailed;
        auto file = InstallerFile::create(m_base.toStdString(), "Corvale/updates", "setup.run", status);
        QVERIFY(file);
        QCOMPARE(status, InstallerStatus::Ok);
        const QString path = updates() + QStringLiteral("/setup.run");
        QCOMPARE(QString::fromStdString(file->path()), path);
        QCOMPARE(modeOf(m_base + QStringLiteral("/Corvale")), mode_t(0700));
        QCOMPARE(modeOf(updates()), mode_t(0700));
        QCOMPARE(modeOf(path), mode_t(0600));
        // The 13 bytes of the stale file must be gone before the first write, or a shorter
        // download would keep an old tail.
        QCOMPARE(QFileInfo(path).size(), 0);
        QVERIFY(file->write("abc", 3));
        QVERIFY(file->write("de", 2));
        // 3 and 2 bytes from two writes: the size adds up over calls.
        QCOMPARE(file->size(), std::uint64_t(5));
        QVERIFY(file->finishWriting());
        QVERIFY(!file->write("f", 1)); // read-only from here on
        // Never started, so destroying the object deletes the file. A started one keeps it, as
        // trust() shows.
        file.reset();
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(QDir(updates()).isEmpty());
    }

    void badNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("dot") << QByteArray(".");
        QTest::newRow("dot dot") << QByteArray("..");
        QTest::newRow("slash") << QByteArray("../setup.run");
        // The length is given because the constructor would otherwise stop at the NUL and yield
        // "setup.run", a valid name. 9 + 1 + 4 characters make 14.
        QTest::newRow("NUL") << QByteArray("setup.run\0.txt", 14);
    }
    void badNames()
    {
        QFETCH(QByteArray, name);
        // Starts as Ok, so the refusal has to set the error itself.
        InstallerStatus status = InstallerStatus::Ok;
        QVERIFY(!InstallerFile::create(m_base.toStdString(), "Corvale/updates", name.toStdString(), status));
        QCOMPARE(status, InstallerStatus::FileFailed);
        QVERIFY(!QFileInfo::exists(m_base)); // refused before anything is made
    }

    // Ed25519 over the file's bytes, against the listed keys only; the file
    // becomes executable only once it verifies, and only then may it start.
    void trust_data()
    {
        QTest::addColumn<SignatureKind>("signature");
        QTest::addColumn<KeyKind>("keys");
        QTest::addColumn<bool>("tampered");
        // The expected result of both verify() and start(); the file's mode follows from it too.
        QTest::addColumn<bool>("trusted");
        QTest::newRow("signed by the trusted key") << SignatureKind::Valid << KeyKind::Ours << false << true;
        QTest::newRow("one of several keys") << SignatureKind::Valid << KeyKind::OtherThenOurs << false << true;
        QTest::newRow("url-safe signature") << SignatureKind::UrlSafe << KeyKind::Ours << false << true;
        // An empty key list trusts nobody, even when the signature itself is valid.
        QTest::newRow("no trusted key") << SignatureKind::Valid << KeyKind::None << false << false;
        QTest::newRow("another signer's key only") << SignatureKind::Valid << KeyKind::OtherOnly << false << false;
        QTest::newRow("signed by another") << SignatureKind::OtherSigner << KeyKind::Ours << false << false;
        QTest::newRow("no signature") << SignatureKind::Missing << KeyKind::Ours << false << false;
        QTest::newRow("not a signature") << SignatureKind::Garbage << KeyKind::Ours << false << false;
        QTest::newRow("changed after signing") << SignatureKind::Valid << KeyKind::Ours << true << false;
    }
    void trust()
    {
        QFETCH(SignatureKind, signature);
        QFETCH(KeyKind, keys);
        QFETCH(bool, tampered);
        QFETCH(bool, trusted);
        const QByteArray bytes = markerScript(m_marker, "verified");
        QByteArray signatureText;
        switch (signature) {
        case SignatureKind::Valid: signatureText = m_signer.sign(bytes); break;
        case SignatureKind::UrlSafe:
            // Decoded and encoded again: the bytes stay the same, but - and _ replace + and /, and
            // the padding goes. A 64-byte Ed25519 signature shrinks from 88 to 86 characters.
            signatureText = QByteArray::fromBase64(m_signer.sign(bytes))
                                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
            break;
        case SignatureKind::Missing: break;
        case SignatureKind::Garbage: signatureText = "bm90IGEgc2lnbmF0dXJl"; break;
        case SignatureKind::OtherSigner: signatureText = m_other.sign(bytes); break;
        }
        QString keyText;
        switch (keys) {
        case KeyKind::Ours: keyText = m_signer.publicHex(); break;
        // The keys are separated by a semicolon and a space, so the parser must cope with both.
        case KeyKind::OtherThenOurs: keyText = m_other.publicHex() + QStringLiteral("; ") + m_signer.publicHex(); break;
        case KeyKind::OtherOnly: keyText = m_other.publicHex(); break;
        case KeyKind::None: break;
        }

        // Changes a copy, since the signature was made over the original bytes. Both words have
        // eight letters, so the size stays the same and only the signature can reveal the change.
        auto file = written(tampered ? QByteArray(bytes).replace("verified", "tampered") : bytes);
        QVERIFY(file);
        const QString path = QString::fromStdString(file->path());
        QCOMPARE(file->verify(signatureText.toStdString(), keyText.toStdString()), trusted);
        QCOMPARE(modeOf(path), mode_t(trusted ? 0700 : 0600));
        // start() is called even after a failed check, to show that it refuses by itself and
        // doesn't rely on its caller.
        QCOMPARE(file->start(), trusted);
        if (trusted) {
            // The marker comes from a separate process, so it is polled; only then is the object
            // destroyed.
            QTRY_COMPARE(readMarker(m_marker), QByteArray("verified"));
            file.reset();
            QVERIFY(QFileInfo::exists(path)); // a started installer keeps its file
        } else {
            file.reset();
            QVERIFY(!QFileInfo::exists(path));
            QTest::qWait(100);
            QVERIFY(!QFileInfo::exists(m_marker));
        }
    }

    // Once verified, the name no longer matters: the start uses the open file.
    void startRunsTheVerifiedBytes_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("renamed away") << "rename";
        QTest::newRow("another program moved in its place") << "replace";
        QTest::newRow("a link to another program in its place") << "link";
        QTest::newRow("removed") << "remove";
    }
    void startRunsTheVerifiedBytes()
    {
        QFETCH(QString, change);
        const QByteArray bytes = markerScript(m_marker, "verified");
        auto file = written(bytes);
        QVERIFY(file);
        // The check is done before the name is tampered with, so the change falls exactly between
        // verify() and start().
        QVERIFY(file->verify(m_signer.sign(bytes).toStdString(), m_signer.publicHex().toStdString()));

        const QString path = QString::fromStdString(file->path());
        const QString evil = m_dir.filePath(QStringLiteral("evil.run"));
        QFile evilFile(evil);
        QVERIFY(evilFile.open(QIODevice::WriteOnly));
        evilFile.write(markerScript(m_marker, "swapped"));
        evilFile.close();
        // Made executable, so that a start by name would really run it and leave "swapped" in the
        // marker.
        QVERIFY(QFile::setPermissions(evil, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        const QByteArray from = QFile::encodeName(path);
        if (change == "rename") {
            QVERIFY(::rename(from.constData(), QFile::encodeName(path + ".moved").constData()) == 0);
        } else if (change == "replace") {
            // rename() replaces the target in one step, so the name holds the other program
            // without a gap.
            QVERIFY(::rename(QFile::encodeName(evil).constData(), from.constData()) == 0);
        } else if (change == "link") {
            // symlink() fails on an existing name, so the name has to be freed first.
            QVERIFY(::unlink(from.constData()) == 0);
            QVERIFY(::symlink(QFile::encodeName(evil).constData(), from.constData()) == 0);
        } else {
            // No name leads to the file any more; the bytes live on only through the descriptor
            // the object holds.
            QVERIFY(::unlink(from.constData()) == 0);
        }

        QVERIFY(file->start());
        QTRY_COMPARE(readMarker(m_marker), QByteArray("verified"));
        // The second look catches another program that starts later and overwrites the marker.
        QTest::qWait(100);
        QCOMPARE(readMarker(m_marker), QByteArray("verified"));
    }

    // Signed, but no program the system can start: reported, and deleted.
    void signedButNotAProgram()
    {
        const QByteArray bytes("plain text, no program");
        auto file = written(bytes);
        QVERIFY(file);
        const QString path = QString::fromStdString(file->path());
        // The signature is valid, so the failure below can only come from the start.
        QVERIFY(file->verify(m_signer.sign(bytes).toStdString(), m_signer.publicHex().toStdString()));
        QVERIFY(!file->start());
        // Being verified isn't enough to keep the file: as the start failed, destroying the object
        // deletes it.
        file.reset();
        QVERIFY(!QFileInfo::exists(path));
    }
};

// A core application is enough, as nothing here draws a window; its event loop serves the timed
// waits.
QTEST_GUILESS_MAIN(InstallerFileTest)
#include "installer_file_test.moc"
