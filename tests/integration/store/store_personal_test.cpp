// PersonalStore as QML uses it, over real files in a temporary folder: accounts kept apart and
// followed from the client's profile, a broken file's one reset signal, an unwritable folder,
// remembered languages, the parental PIN (tries that outlive a restart, a lock that outlives a
// lost file) and clearing the history.

#include "api/ApiClient.h"
#include "store/PersonalStore.h"
#include "store/StoreDatabase.h"
#include "store/TrackLanguage.h"
#include "tests/support/StubBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QJSEngine>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sodium.h>

using corvale::store::PersonalStore;
using corvale::test::StubBackend;

namespace {

QVariantMap track(const QString &id, const QString &language, const QString &title = QString())
{
    return QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("language"), language}, {QStringLiteral("title"), title}};
}

QStringList rowIds(const PersonalStore &store)
{
    QStringList out;
    for (const QVariant &v : store.continueWatching())
        out << v.toMap().value(QStringLiteral("id")).toString();
    return out;
}

} // namespace

class StorePersonalTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void accountsAreKeptApart();
    void followsTheSignedInProfile();
    void unreadableFileGivesOneReset();
    void unwritableFolderKeepsPlaybackGoing();
    void languageKeys_data();
    void languageKeys();
    void rememberedLanguagesPickTracks();
    void parentalPin();
    void pinTriesOutliveRestartsAndLockOutsGrow();
    void damagedOrLostFileKeepsTheLockOn_data();
    void damagedOrLostFileKeepsTheLockOn();
    void accessCodeSetsANewPin();
    void pinOfAnOlderClientStillUnlocksAndIsStrengthened();
    void clearHistoryEmptiesRowAndFavourites();
    void episodeMarksFromTheStore();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PersonalStore> open(const QString &account);
};

void StorePersonalTest::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvale Pro"));
    QStandardPaths::setTestModeEnabled(true);
}

void StorePersonalTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

std::unique_ptr<PersonalStore> StorePersonalTest::open(const QString &account)
{
    auto store = std::make_unique<PersonalStore>();
    // The real cost makes each try take most of a second; the rules are the same at the least.
    store->setPinCost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
    store->setDataFolder(m_dir->path());
    store->setAccountId(account);
    store->waitForIdle();
    return store;
}

void StorePersonalTest::accountsAreKeptApart()
{
    const QVariantMap channel{{"id", "c7"}, {"title", "Kanal 7"}, {"groupTitle", "Ulusal"}, {"logoUrl", "http://l/7.png"}};
    {
        auto store = open(QStringLiteral("acc-1"));
        QVERIFY(store->available());
        store->savePosition("movie", "m1", 4204, 7200, {{"title", "Uzun Film"}, {"artwork", "http://p/m1.jpg"}});
        store->savePosition("episode", "e1", 10, 1800); // too early to list
        store->setFavourite(channel, true);
        store->rememberLastChannel("c7", "Ulusal");
        store->rememberAudioChoice(track("a1", "eng"));

        // Another account on the same machine sees none of it, and leaves none behind.
        store->setAccountId(QStringLiteral("acc-2"));
        QCOMPARE(store->resumePositionFor("movie", "m1"), 0.0); // at once, before the file opened
        store->waitForIdle();
        QVERIFY(store->continueWatching().isEmpty());
        QVERIFY(store->favourites().isEmpty());
        QVERIFY(!store->isFavourite("c7"));
        QVERIFY(store->lastChannelId().isEmpty());
        QVERIFY(store->audioLanguage().isEmpty());
        store->savePosition("movie", "m2", 600, 7200);
        store->waitForIdle();
        QCOMPARE(rowIds(*store), QStringList{"m2"});
    }
    // A later run of the first account finds its own data again.
    auto store = open(QStringLiteral("acc-1"));
    QCOMPARE(store->resumePositionFor("movie", "m1"), 4204.0);
    QCOMPARE(store->resumePositionFor("episode", "e1"), 0.0);
    QCOMPARE(store->resumePositionFor("movie", "m2"), 0.0);
    QCOMPARE(store->continueWatching().size(), 1);
    const QVariantMap card = store->continueWatching().first().toMap();
    QCOMPARE(card.value("title").toString(), QStringLiteral("Uzun Film"));
    QCOMPARE(card.value("artwork").toString(), QStringLiteral("http://p/m1.jpg"));
    QCOMPARE(card.value("kind").toString(), QStringLiteral("movie"));
    QCOMPARE(card.value("progress").toDouble(), 4204.0 / 7200.0);
    QVERIFY(store->isFavourite("c7"));
    QCOMPARE(store->favourites().first().toMap().value("logoUrl").toString(), QStringLiteral("http://l/7.png"));
    QCOMPARE(store->lastChannelId(), QStringLiteral("c7"));
    QCOMPARE(store->lastChannelGroup(), QStringLiteral("Ulusal"));
    QCOMPARE(store->audioLanguage(), QStringLiteral("en"));

    // Two files, named by a hash: the account id is not on disk as a name.
    const QStringList files = QDir(m_dir->path()).entryList({"*.sqlite"}, QDir::Files);
    QCOMPARE(files.size(), 2);
    QVERIFY(files.contains(PersonalStore::fileNameFor("acc-1")));
    QVERIFY(files.contains(PersonalStore::fileNameFor("acc-2")));
    for (const QString &name : files)
        QVERIFY(!name.contains("acc-"));
}

// What an episode pill shows: watched (ended, or saved at its end), or how far it got; kept in
// the file for a later run, and the marks signal each change.
void StorePersonalTest::episodeMarksFromTheStore()
{
    const auto mark = [](const PersonalStore &store, const char *id) {
        const QVariantMap m = store.titleMark(QStringLiteral("episode"), QLatin1String(id));
        return QStringLiteral("%1 %2").arg(m.value("watched").toBool() ? "watched" : "-")
            .arg(m.value("progress").toDouble(), 0, 'f', 2);
    };
    {
        auto store = open(QStringLiteral("acc-1"));
        QSignalSpy marks(store.get(), &PersonalStore::titleMarksChanged);
        const int before = store->titleMarksRevision();
        store->markWatched("episode", "e1");                 // ended
        store->savePosition("episode", "e2", 1750, 1800);    // saved at its very end
        store->savePosition("episode", "e3", 900, 1800);     // half way
        store->savePosition("episode", "e4", 10, 1800);      // too early to offer resuming
        QCOMPARE(marks.count(), 4);
        QVERIFY(store->titleMarksRevision() > before);
        QCOMPARE(mark(*store, "e1"), QStringLiteral("watched 0.00"));
        QCOMPARE(mark(*store, "e2"), QStringLiteral("watched 0.00"));
        QCOMPARE(mark(*store, "e3"), QStringLiteral("- 0.50"));
        QCOMPARE(mark(*store, "e4"), QStringLiteral("- 0.00"));
        QCOMPARE(mark(*store, "e9"), QStringLiteral("- 0.00"));
        // Watched once and started again: both show.
        store->savePosition("episode", "e1", 600, 1800);
        QCOMPARE(mark(*store, "e1"), QStringLiteral("watched 0.33"));
        // A movie with the same id is another title.
        QCOMPARE(store->titleMark("movie", "e1").value("watched").toBool(), false);
        store->waitForIdle();
    }
    auto store = open(QStringLiteral("acc-1"));
    QCOMPARE(mark(*store, "e1"), QStringLiteral("watched 0.33"));
    QCOMPARE(mark(*store, "e2"), QStringLiteral("watched 0.00"));
    QCOMPARE(mark(*store, "e3"), QStringLiteral("- 0.50"));
    QSignalSpy marks(store.get(), &PersonalStore::titleMarksChanged);
    store->clearHistory();
    QCOMPARE(marks.count(), 1);
    QCOMPARE(mark(*store, "e1"), QStringLiteral("- 0.00"));
    QCOMPARE(mark(*store, "e3"), QStringLiteral("- 0.00"));
}

void StorePersonalTest::followsTheSignedInProfile()
{
    QSettings().clear();
    StubBackend stub;
    QVERIFY(stub.start());
    stub.on("GET", "/me", StubBackend::json(QByteArray(R"({"user":{"id":"u-42","code":"SECRETCODE"}})")));
    ApiClient api;
    api.setApiBaseUrl(stub.baseUrl());
    PersonalStore store;
    store.setDataFolder(m_dir->path());
    store.attach(&api);
    QVERIFY(store.accountId().isEmpty());

    api.setAccessToken(QStringLiteral("tok"));
    QVERIFY(store.accountId().isEmpty()); // signed in, profile not known yet
    api.fetchMe();
    QTRY_COMPARE(store.accountId(), QStringLiteral("u-42"));
    QCOMPARE(QFileInfo(store.currentFilePath()).fileName(), PersonalStore::fileNameFor("u-42"));
    store.waitForIdle();
    QVERIFY(store.available());
    store.savePosition("movie", "m1", 600, 7200);

    api.logout();
    QVERIFY(store.accountId().isEmpty());
    QCOMPARE(store.resumePositionFor("movie", "m1"), 0.0);
    QVERIFY(!store.available());
}

void StorePersonalTest::unreadableFileGivesOneReset()
{
    {
        QFile f(QDir(m_dir->path()).filePath(PersonalStore::fileNameFor("acc-1")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, '\x13'));
    }
    PersonalStore store;
    QSignalSpy reset(&store, &PersonalStore::storeReset);
    store.setDataFolder(m_dir->path());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("moved aside"));
    store.setAccountId("acc-1");
    store.waitForIdle();
    QCOMPARE(reset.size(), 1);
    const QStringList aside = QDir(m_dir->path()).entryList({"*.corrupt-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    // The toast names the copy, so nothing is lost without a word.
    QCOMPARE(reset.first().first().toString(),
             QStringLiteral("Kişisel verileriniz okunamadı; yedeği %1 olarak saklandı.")
                 .arg(QDir::toNativeSeparators(QDir(m_dir->path()).filePath(aside.first()))));
    QVERIFY(store.available());
    QCOMPARE(QDir(m_dir->path()).entryList({"*.corrupt-*"}, QDir::Files).size(), 1);

    // Once recreated the file is fine: the next opening is quiet.
    store.setAccountId(QString());
    store.setAccountId("acc-1");
    store.waitForIdle();
    QCOMPARE(reset.size(), 1);
}

void StorePersonalTest::unwritableFolderKeepsPlaybackGoing()
{
    QFile blocker(m_dir->filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PersonalStore store;
    store.setDataFolder(m_dir->filePath("blocker/personal"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be created"));
    QTest::failOnWarning(QRegularExpression("."));
    store.setAccountId("acc-1");
    for (int i = 0; i < 50; ++i)
        store.savePosition("movie", "m1", 60 + i, 7200);
    store.setFavourite({{"id", "c1"}}, true);
    store.waitForIdle();
    QVERIFY(!store.available());
    // Nothing reaches a file, but this run still knows where the title was.
    QCOMPARE(store.resumePositionFor("movie", "m1"), 109.0);
    QVERIFY(store.isFavourite("c1"));
}

void StorePersonalTest::languageKeys_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("key");
    QTest::newRow("ISO 639-2") << "tur" << "" << "tr";
    QTest::newRow("ISO 639-1 with region") << "en_US" << "" << "en";
    QTest::newRow("bibliographic code") << "ger" << "" << "de";
    QTest::newRow("unknown code kept") << "pt-BR" << "" << "pt";
    QTest::newRow("code wins over title") << "eng" << "Türkçe" << "en";
    QTest::newRow("libVLC subtitle name") << "" << "Track 2 - [Türkçe]" << "tr";
    QTest::newRow("Turkish name of English") << "" << "İngilizce" << "en";
    QTest::newRow("name before a stray code") << "" << "English (tr subs)" << "en";
    QTest::newRow("bracketed code") << "" << "Altyazı 1 - [fr]" << "fr";
    QTest::newRow("nothing named") << "" << "Altyazı 3" << "";
}

void StorePersonalTest::languageKeys()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, key);
    QCOMPARE(corvale::store::languageKey(language, title), key);
}

void StorePersonalTest::rememberedLanguagesPickTracks()
{
    const QVariantList audio{track("a-tr", "tur", "Türkçe"), track("a-en", "eng", "English")};
    const QVariantList subtitles{track("3", "", "Track 1 - [English]"), track("4", "", "Track 2 - [Türkçe]")};
    {
        auto store = open("acc-1");
        // Nothing remembered: the defaults stay.
        QVERIFY(store->preferredAudioTrackId(audio).isEmpty());
        QVERIFY(store->preferredSubtitleTrackId(subtitles).isEmpty());
        // As the player hands them over: script values, not maps.
        QJSEngine engine;
        store->rememberAudioChoice(QVariant::fromValue(engine.toScriptValue(track("7", "en"))));
        store->rememberSubtitleChoice(QVariant::fromValue(engine.toScriptValue(track("9", "", "Türkçe"))));
        QCOMPARE(store->preferredAudioTrackId(audio), QStringLiteral("a-en"));
        QCOMPARE(store->preferredSubtitleTrackId(subtitles), QStringLiteral("4"));
        // A subtitle naming no language changes nothing; "off" is remembered as none.
        store->rememberSubtitleChoice(track("5", "", "Altyazı 5"));
        QCOMPARE(store->subtitleLanguage(), QStringLiteral("tr"));
        store->rememberSubtitleChoice(QStringLiteral("off"));
        QVERIFY(store->subtitleLanguage().isEmpty());
        store->rememberSubtitleChoice(track("3", "", "Track 1 - [English]"));
    }
    auto store = open("acc-1");
    QCOMPARE(store->audioLanguage(), QStringLiteral("en"));
    QCOMPARE(store->subtitleLanguage(), QStringLiteral("en"));
    QCOMPARE(store->preferredSubtitleTrackId(subtitles), QStringLiteral("3"));
    QVERIFY(store->preferredAudioTrackId({track("x", "fr")}).isEmpty());
}

void StorePersonalTest::parentalPin()
{
    qint64 now = 1'000'000;
    auto store = open("acc-1");
    store->setClock([&now] { return now; });
    auto results = std::make_unique<QSignalSpy>(store.get(), &PersonalStore::parentalPinResult);
    const auto last = [&] {
        store->waitForIdle();
        const QList<QVariant> r = results->takeLast();
        return std::make_pair(r.at(1).toBool(), r.at(2).toString());
    };

    for (const QString &bad : {QStringLiteral("123"), QStringLiteral("12a4"), QStringLiteral("12345")}) {
        store->setParentalPin(bad, bad);
        QCOMPARE(last(), std::make_pair(false, PersonalStore::pinFormatMessage()));
    }
    // Typed twice: a slip in one of them sets nothing.
    store->setParentalPin("2580", "2850");
    QCOMPARE(last(), std::make_pair(false, PersonalStore::pinMismatchMessage()));
    QVERIFY(!store->parentalPinSet());
    QVERIFY(!store->parentalLockActive());
    store->setParentalPin("2580", "2580");
    QVERIFY(store->parentalBusy());
    QCOMPARE(last(), std::make_pair(true, QString()));
    QVERIFY(store->parentalPinSet());
    QVERIFY(store->parentalLockActive());

    // Changing it needs the current one.
    store->setParentalPin("1111", "1111", "0000");
    QCOMPARE(last(), std::make_pair(false, PersonalStore::wrongPinMessage()));
    store->unlockParental("2580");
    QCOMPARE(last(), std::make_pair(true, QString()));
    QVERIFY(!store->parentalLockActive());
    store->relockParental();
    QVERIFY(store->parentalLockActive());

    // Five wrong in a row close entry for 30 seconds, right PIN or not.
    for (int i = 0; i < 4; ++i) {
        store->unlockParental("9999");
        QCOMPARE(last(), std::make_pair(false, PersonalStore::wrongPinMessage()));
    }
    store->unlockParental("9999");
    QCOMPARE(last(), std::make_pair(false, PersonalStore::pinLockedMessage(30'000)));
    QCOMPARE(PersonalStore::pinLockedMessage(30'000),
             QStringLiteral("Çok fazla yanlış deneme. 30 saniye sonra tekrar deneyin."));
    now += 1'000;
    store->unlockParental("2580");
    QCOMPARE(last(), std::make_pair(false, PersonalStore::pinLockedMessage(29'000)));
    QVERIFY(store->parentalLockActive());
    now += 29'000;
    store->unlockParental("2580");
    QCOMPARE(last(), std::make_pair(true, QString()));

    // Only a sealed verifier is kept, and a new run starts locked.
    store.reset();
    {
        corvale::store::StoreDatabase db("peek");
        QCOMPARE(db.open(QDir(m_dir->path()).filePath(PersonalStore::fileNameFor("acc-1"))),
                 corvale::store::StoreDatabase::OpenResult::Opened);
        const QString stored = db.preference("parentalPinHash").value_or(QString());
        QVERIFY(stored.startsWith("sbx1:"));
        QVERIFY(!stored.contains("2580"));
        QVERIFY(!stored.contains("argon2"));
    }
    store = open("acc-1");
    QSignalSpy again(store.get(), &PersonalStore::parentalPinResult);
    QVERIFY(store->parentalLockActive());
    store->clearParentalPin("2580");
    store->waitForIdle();
    QCOMPARE(again.size(), 1);
    QVERIFY(again.first().at(1).toBool());
    QVERIFY(!store->parentalPinSet());
    QVERIFY(!store->parentalLockActive());
}

// Wrong tries are kept in the file: a restart between them does not start the count again, and
// each lock-out after the fifth is longer than the one before.
void StorePersonalTest::pinTriesOutliveRestartsAndLockOutsGrow()
{
    qint64 now = 5'000'000;
    std::unique_ptr<PersonalStore> store;
    std::unique_ptr<QSignalSpy> results;
    const auto restart = [&] {
        store.reset();
        store = open("acc-1");
        store->setClock([&now] { return now; });
        results = std::make_unique<QSignalSpy>(store.get(), &PersonalStore::parentalPinResult);
    };
    const auto tryPin = [&](const QString &pin) {
        store->unlockParental(pin);
        store->waitForIdle();
        const QList<QVariant> r = results->takeLast();
        return std::make_pair(r.at(1).toBool(), r.at(2).toString());
    };
    restart();
    store->setParentalPin("2580", "2580");
    store->waitForIdle();
    QVERIFY(store->parentalLockActive());

    // One wrong try per run: the fifth still locks.
    for (int i = 0; i < 4; ++i) {
        restart();
        QCOMPARE(tryPin("0000"), std::make_pair(false, PersonalStore::wrongPinMessage()));
    }
    restart();
    QCOMPARE(tryPin("0000"), std::make_pair(false, PersonalStore::pinLockedMessage(30'000)));

    for (const qint64 lockout : {60'000, 300'000, 900'000, 900'000}) {
        restart();
        now += 10'000;
        QVERIFY(!tryPin("2580").first); // still locked after the restart, right PIN or not
        now += 900'000;
        restart();
        QCOMPARE(tryPin("0000"), std::make_pair(false, PersonalStore::pinLockedMessage(lockout)));
    }
    QCOMPARE(PersonalStore::pinLockedMessage(300'000),
             QStringLiteral("Çok fazla yanlış deneme. 5 dakika sonra tekrar deneyin."));

    // The right PIN once the wait is over ends the count: the next wrong try is only the first.
    now += 900'000;
    restart();
    QCOMPARE(tryPin("2580"), std::make_pair(true, QString()));
    store->relockParental();
    QCOMPARE(tryPin("0000"), std::make_pair(false, PersonalStore::wrongPinMessage()));
}

void StorePersonalTest::damagedOrLostFileKeepsTheLockOn_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("garbled") << "garbled";
    QTest::newRow("deleted") << "deleted";
    QTest::newRow("swapped for one with another PIN") << "swapped";
}

// A file lost or replaced while a PIN was set never opens the adult groups: the lock stays on, no
// PIN opens it, and a moved-aside file is named.
void StorePersonalTest::damagedOrLostFileKeepsTheLockOn()
{
    QFETCH(QString, damage);
    const QString file = QDir(m_dir->path()).filePath(PersonalStore::fileNameFor("acc-1"));
    {
        auto store = open("acc-1");
        store->setParentalPin("2580", "2580");
        store->savePosition("movie", "m1", 600, 7200, {{"groupTitle", "Sinema"}});
        store->waitForIdle();
        QVERIFY(store->parentalLockActive());
    }
    {
        // SQLite folds its journal into the file when the last connection closes.
        QVERIFY(!QFileInfo::exists(file + "-wal"));
        QFile f(file);
        if (damage == "truncated") {
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(f.size() / 3));
        } else if (damage == "garbled") {
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(100, '\x42'));
        } else if (damage == "deleted") {
            QVERIFY(f.remove());
        } else {
            // Another folder's file with a PIN someone else knows, copied over this one.
            QTemporaryDir other;
            PersonalStore elsewhere;
            elsewhere.setPinCost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
            elsewhere.setDataFolder(other.path());
            elsewhere.setAccountId("acc-1");
            elsewhere.setParentalPin("1111", "1111");
            elsewhere.waitForIdle();
            elsewhere.setAccountId(QString());
            elsewhere.waitForIdle();
            QVERIFY(f.remove());
            QVERIFY(QFile::copy(QDir(other.path()).filePath(PersonalStore::fileNameFor("acc-1")), file));
        }
    }
    PersonalStore store;
    store.setPinCost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
    QSignalSpy reset(&store, &PersonalStore::storeReset);
    QSignalSpy results(&store, &PersonalStore::parentalPinResult);
    store.setDataFolder(m_dir->path());
    if (damage == "truncated" || damage == "garbled")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("moved aside"));
    store.setAccountId("acc-1");
    // Locked from the first moment, before the file has been read.
    QVERIFY(store.parentalLockActive());
    store.waitForIdle();
    QVERIFY(store.available());
    QVERIFY(store.parentalLockActive());
    QVERIFY(store.parentalPinLost());
    if (damage == "truncated" || damage == "garbled") {
        QCOMPARE(reset.size(), 1);
        const QString message = reset.first().first().toString();
        QVERIFY2(message.startsWith("Kişisel verileriniz okunamadı; yedeği " + QDir::toNativeSeparators(file) + ".corrupt-"),
                 qPrintable(message));
        QVERIFY(message.contains("Ebeveyn kilidi açık kalmaz"));
    } else {
        QCOMPARE(reset.size(), 0);
    }
    for (const QString &pin : {QStringLiteral("2580"), QStringLiteral("1111")}) {
        store.unlockParental(pin);
        store.waitForIdle();
        QCOMPARE(results.takeLast().at(2).toString(), PersonalStore::pinLostMessage());
        QVERIFY(store.parentalLockActive());
    }
    store.clearParentalPin("1111");
    store.waitForIdle();
    QVERIFY(store.parentalPinSet());
    // And the next run is just as locked.
    store.setAccountId(QString());
    store.setAccountId("acc-1");
    store.waitForIdle();
    QVERIFY(store.parentalLockActive());
}

// Whoever holds the account's access code sets a new PIN, for a forgotten or a lost one; a wrong
// code counts as a wrong try.
void StorePersonalTest::accessCodeSetsANewPin()
{
    StubBackend stub;
    QVERIFY(stub.start());
    stub.on("GET", "/me", StubBackend::json(QByteArray(R"({"user":{"id":"acc-9","zizuzirizoCode":"ABCD2345EFGH6789"}})")));
    ApiClient api;
    api.setApiBaseUrl(stub.baseUrl());
    PersonalStore store;
    store.setPinCost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
    store.setDataFolder(m_dir->path());
    store.attach(&api);
    api.setAccessToken(QStringLiteral("tok"));
    api.fetchMe();
    QTRY_COMPARE(store.accountId(), QStringLiteral("acc-9"));
    store.waitForIdle();
    QSignalSpy results(&store, &PersonalStore::parentalPinResult);
    const auto outcome = [&] {
        store.waitForIdle();
        const QList<QVariant> r = results.takeLast();
        return std::make_pair(r.at(1).toBool(), r.at(2).toString());
    };
    store.setParentalPin("2580", "2580");
    QVERIFY(outcome().first);

    store.resetParentalPinWithCode("ABCD2345EFGH6780", "4321", "4321");
    QCOMPARE(outcome(), std::make_pair(false, PersonalStore::wrongCodeMessage()));
    store.resetParentalPinWithCode("abcd 2345 efgh 6789", "4321", "4312");
    QCOMPARE(outcome(), std::make_pair(false, PersonalStore::pinMismatchMessage()));
    // Typed as the sign-in field groups it.
    store.resetParentalPinWithCode("abcd 2345 efgh 6789", "4321", "4321");
    QCOMPARE(outcome(), std::make_pair(true, QString()));
    QVERIFY(store.parentalLockActive());
    store.unlockParental("2580");
    QCOMPARE(outcome(), std::make_pair(false, PersonalStore::wrongPinMessage()));
    store.unlockParental("4321");
    QCOMPARE(outcome(), std::make_pair(true, QString()));
    api.logout();
}

// A PIN set by the client before verifiers were sealed still opens the lock, and is then stored
// at today's strength.
void StorePersonalTest::pinOfAnOlderClientStillUnlocksAndIsStrengthened()
{
    const QString file = QDir(m_dir->path()).filePath(PersonalStore::fileNameFor("acc-1"));
    {
        char hash[crypto_pwhash_STRBYTES];
        QVERIFY(crypto_pwhash_str(hash, "2580", 4, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                  crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0);
        corvale::store::StoreDatabase db("older");
        QCOMPARE(db.open(file), corvale::store::StoreDatabase::OpenResult::Opened);
        QVERIFY(db.setPreference("parentalPinHash", QString::fromLatin1(hash)));
    }
    auto store = open("acc-1");
    QVERIFY(store->parentalLockActive());
    QVERIFY(!store->parentalPinLost());
    QSignalSpy results(store.get(), &PersonalStore::parentalPinResult);
    store->unlockParental("2580");
    store->waitForIdle();
    QVERIFY(results.takeLast().at(1).toBool());
    store.reset();
    {
        corvale::store::StoreDatabase db("peek");
        QCOMPARE(db.open(file), corvale::store::StoreDatabase::OpenResult::Opened);
        QVERIFY(db.preference("parentalPinHash").value_or(QString()).startsWith("sbx1:"));
    }
    store = open("acc-1");
    QVERIFY(store->parentalLockActive());
    QVERIFY(!store->parentalPinLost());
    QSignalSpy again(store.get(), &PersonalStore::parentalPinResult);
    store->unlockParental("2580");
    store->waitForIdle();
    QVERIFY(again.takeLast().at(1).toBool());
}

void StorePersonalTest::clearHistoryEmptiesRowAndFavourites()
{
    {
        auto store = open("acc-1");
        qint64 tick = 0;
        store->setClock([&tick] { return ++tick; });
        for (int i = 1; i <= 14; ++i)
            store->savePosition("movie", QStringLiteral("m%1").arg(i), 100 * i, 7200);
        store->setFavourite({{"id", "c1"}, {"title", "Bir"}}, true);
        store->rememberAudioChoice(track("a", "tr"));
        store->waitForIdle();
        QCOMPARE(store->continueWatching().size(), 12);
        QCOMPARE(rowIds(*store).first(), QStringLiteral("m14"));
        // Removing a card lets the next title in: the row is still twelve.
        store->removeFromContinueWatching("movie", "m14");
        QCOMPARE(rowIds(*store).first(), QStringLiteral("m13"));
        store->waitForIdle();
        QCOMPARE(store->continueWatching().size(), 12);
        QCOMPARE(rowIds(*store).last(), QStringLiteral("m2"));
        QCOMPARE(store->resumePositionFor("movie", "m14"), 0.0);

        store->clearHistory();
        QVERIFY(store->continueWatching().isEmpty());
        QVERIFY(store->favourites().isEmpty());
    }
    auto store = open("acc-1");
    QVERIFY(store->continueWatching().isEmpty());
    QVERIFY(store->favourites().isEmpty());
    QCOMPARE(store->resumePositionFor("movie", "m3"), 0.0);
    QCOMPARE(store->audioLanguage(), QStringLiteral("tr"));
}

QTEST_GUILESS_MAIN(StorePersonalTest)
#include "store_personal_test.moc"
