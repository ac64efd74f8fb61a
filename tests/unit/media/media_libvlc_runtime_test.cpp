// LibVlcRuntime against the fake libVLC: the folder search, the environment it leaves, symbol resolution,
// the settled outcome and the forwarding guards.

#include "media/LibVlcRuntime.h"
#include "tests/support/fakevlc/FakeVlcControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Checks how a libVLC loader picks an installation, what it leaves in the environment and how it
// treats null arguments. Most tests build throwaway folders from copies of the fake libraries,
// name them through LIBVLC_ROOT or the constructor's folder list, and then compare the loaded
// path, the error text and the process's memory map. Each method ending in _data supplies the rows
// for the test of the same name. The tests share the process environment, which init() puts back
// to known values, and they load through their own LibVlcRuntime objects, because an outcome stays
// fixed for the life of an object.
const QString kFakeRoot = QStringLiteral(CORVALE_FAKEVLC_ROOT);
const QString kMissingRoot = QStringLiteral(CORVALE_FAKEVLC_MISSING_ROOT);
const QString kNoOptionalRoot = QStringLiteral(CORVALE_FAKEVLC_NOOPTIONAL_ROOT);

// Copies (not links: the loader must see distinct files) a library into dir/relative.
bool place(const QString &source, const QString &dir, const QString &relative)
{
    const QString target = QDir(dir).filePath(relative);
    // QFile::copy creates no folders, so a target such as lib/libvlc.so.5 needs its parent made
    // first.
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy never overwrites: a second copy to the same target returns false, so each test
    // needs a fresh folder.
    return QFile::copy(source, target);
}

// Looks the path up as plain text in the kernel's list of this process's mappings. It has to be
// spelled as the kernel lists it, with links resolved, and a list that cannot be opened counts as
// not mapped.
bool mapped(const QString &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(QFile::encodeName(path));
}

const QString fakeMain() { return kFakeRoot + QStringLiteral("/lib/libvlc.so.5"); }
const QString fakeCore() { return kFakeRoot + QStringLiteral("/lib/libvlccore.so.9"); }

} // namespace

class LibVlcRuntimeTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and also before each data row, so a row never
    // sees the folder that the row before it put in the environment.
    void init()
    {
        qputenv("LIBVLC_ROOT", QByteArray());
        // The marker lets layouts() tell a variable that was left alone from one the runtime
        // wrote: a row without a plugins folder must still read "untouched" afterwards.
        qputenv("VLC_PLUGIN_PATH", QByteArrayLiteral("untouched"));
    }

    void candidateFolders_data()
    {
        QTest::addColumn<QByteArray>("root");
        QTest::addColumn<QStringList>("fixed");
        QTest::addColumn<QStringList>("expectedHead");

        const QString app = QCoreApplication::applicationDirPath();
        QTest::newRow("blank root adds nothing") << QByteArray("   ") << QStringList() << QStringList{app, app + "/vlc"};
        QTest::newRow("trimmed, forward slashes")
            << QByteArray(" C:\\Tools\\VLC \t") << QStringList() << QStringList{"C:/Tools/VLC", app, app + "/vlc"};
        // Six candidates shrink to three. The root equals the application folder, the first fixed
        // folder equals its vlc subfolder, and "/opt/vlc " matches "/opt/vlc" once its blank is
        // trimmed. The first occurrence decides the position.
        QTest::newRow("duplicates once, first place")
            << app.toUtf8() << QStringList{app + "/vlc", "/opt/vlc", "/opt/vlc "}
            << QStringList{app, app + "/vlc", "/opt/vlc"};
        QTest::newRow("case-sensitive comparison")
            << QByteArray("/opt/VLC") << QStringList{"/opt/vlc"} << QStringList{"/opt/VLC", app, app + "/vlc", "/opt/vlc"};
    }

    void candidateFolders()
    {
        QFETCH(QByteArray, root);
        QFETCH(QStringList, fixed);
        QFETCH(QStringList, expectedHead);
        qputenv("LIBVLC_ROOT", root);
        LibVlcRuntime runtime(fixed);
        // The whole list is compared, not just its beginning, so an additional folder at the end
        // fails the row as well.
        QCOMPARE(runtime.candidateFolders(), expectedHead);
    }

    void defaultFoldersEndWithTheSystemLibraryFolder()
    {
        const QStringList folders = LibVlcRuntime::defaultFixedFolders();
        QVERIFY(!folders.isEmpty());
        // Either of the two usual Linux library folders is accepted, since the distribution
        // decides which one is in the list.
        QVERIFY2(folders.contains(QStringLiteral("/usr/lib/x86_64-linux-gnu")) || folders.contains(QStringLiteral("/usr/lib")),
                 qPrintable(folders.join(',')));
        QCOMPARE(&LibVlcRuntime::instance(), &LibVlcRuntime::instance());
    }

    // Which file loads and where VLC_PLUGIN_PATH points, per installation layout.
    void layouts_data()
    {
        QTest::addColumn<QStringList>("files"); // "main:<relative>", "core:<relative>", "dir:<relative>"
        QTest::addColumn<QString>("expectedMain");
        QTest::addColumn<QString>("expectedPlugins"); // empty: left as it was

        QTest::newRow("lib layout") << QStringList{"main:lib/libvlc.so.5", "core:lib/libvlccore.so.9", "dir:lib/vlc/plugins"}
                                    << "lib/libvlc.so.5" << "lib/vlc/plugins";
        QTest::newRow("flat layout") << QStringList{"main:libvlc.so.5", "core:libvlccore.so.9", "dir:plugins"}
                                     << "libvlc.so.5" << "plugins";
        QTest::newRow("system folder") << QStringList{"main:libvlc.so.5", "core:libvlccore.so.9", "dir:vlc/plugins"}
                                       << "libvlc.so.5" << "vlc/plugins";
        // Both places hold a main library and a plugins folder. The pair must come from the same
        // level: libvlc.so.5 with plugins, not libvlc.so.5 with lib/vlc/plugins.
        QTest::newRow("top level wins over lib/") << QStringList{"main:libvlc.so.5", "main:lib/libvlc.so.5", "dir:plugins", "dir:lib/vlc/plugins"}
                                                  << "libvlc.so.5" << "plugins";
        QTest::newRow("unversioned name") << QStringList{"main:lib/libvlc.so"} << "lib/libvlc.so" << "";
        QTest::newRow("no plugins folder") << QStringList{"main:lib/libvlc.so.5"} << "lib/libvlc.so.5" << "";
    }

    void layouts()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, expectedMain);
        QFETCH(QString, expectedPlugins);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString corePath;
        for (const QString &file : files) {
            const QString kind = file.section(':', 0, 0);
            // Takes everything after the first colon, so "main:lib/libvlc.so.5" splits into the
            // kind "main" and the relative path "lib/libvlc.so.5".
            const QString relative = file.section(':', 1);
            if (kind == QLatin1String("dir"))
                QVERIFY(QDir(dir.path()).mkpath(relative));
            else
                QVERIFY(place(kind == QLatin1String("main") ? fakeMain() : fakeCore(), dir.path(), relative));
            if (kind == QLatin1String("core"))
                corePath = QDir(dir.path()).filePath(relative);
        }

        qputenv("LIBVLC_ROOT", dir.path().toUtf8());
        // The braces matter: with round brackets, LibVlcRuntime runtime(QStringList()) would
        // declare a function instead of an object. The empty list leaves LIBVLC_ROOT and the
        // application's own folders as the places to search.
        LibVlcRuntime runtime{QStringList()};
        QVERIFY(runtime.ensureLoaded());
        QCOMPARE(runtime.loadErrorText(), QString());
        QCOMPARE(runtime.loadedLibraryPath(), QDir(dir.path()).filePath(expectedMain));
        QCOMPARE(qgetenv("VLC_PLUGIN_PATH"),
                 expectedPlugins.isEmpty() ? QByteArray("untouched")
                                           : QDir(dir.path()).filePath(expectedPlugins).toUtf8());
        if (!corePath.isEmpty())
            QVERIFY2(mapped(corePath), "the core library is loaded beside the main one");
        // Loaded means usable: the copy answers through the forwarding operations.
        libvlc_instance_t *instance = runtime.newInstance(0, nullptr);
        QVERIFY(instance);
        runtime.release(instance);
    }

    // The search across several folders and the message it leaves.
    void search_data()
    {
        QTest::addColumn<QStringList>("folders"); // good, missing, nooptional, garbage, empty
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("loadedFolder");

        const QString notFound = QStringLiteral("libVLC runtime bulunamadi.");
        const QString symbols = QStringLiteral("libVLC sembolleri tam cozulmedi.");
        // Only the fixed start of this message is known here, as the rest comes from the system's
        // loader. The closing colon and blank tell search() to compare the beginning and to
        // require some text after it.
        const QString broken = QStringLiteral("libVLC yuklenemedi: ");
        QTest::newRow("nothing anywhere") << QStringList{"empty", "empty"} << false << notFound << -1;
        QTest::newRow("no folders at all") << QStringList{} << false << notFound << -1;
        QTest::newRow("old libVLC only") << QStringList{"missing"} << false << symbols << -1;
        // The expected index is 1 and the expected text is empty: a success further down the list
        // wipes the message that the failure in folder 0 would have left.
        QTest::newRow("old libVLC, then a good one") << QStringList{"missing", "good"} << true << QString() << 1;
        QTest::newRow("broken file") << QStringList{"garbage"} << false << broken << -1;
        QTest::newRow("broken file, then a good one") << QStringList{"garbage", "empty", "good"} << true << QString() << 2;
        // When no folder loads, the last failure supplies the text. Here that is the broken file
        // in folder 1; the next row has the two swapped and expects the message about symbols.
        QTest::newRow("later failure sets the message") << QStringList{"missing", "garbage"} << false << broken << -1;
        QTest::newRow("later old libVLC sets the message") << QStringList{"garbage", "missing"} << false << symbols << -1;
        QTest::newRow("optional entry points missing") << QStringList{"nooptional"} << true << QString() << 0;
    }

    void search()
    {
        QFETCH(QStringList, folders);
        QFETCH(bool, loads);
        QFETCH(QString, error);
        QFETCH(int, loadedFolder);

        QTemporaryDir dir;
        QStringList paths;
        for (int i = 0; i < folders.size(); ++i) {
            const QString kind = folders.at(i);
            // Folders are named 0, 1, 2 and so on, which keeps paths.at(i) in step with
            // folders.at(i) and lets loadedFolder index both lists. It also gives every copy a
            // path of its own for mapped() to look for.
            const QString folder = QDir(dir.path()).filePath(QString::number(i));
            QVERIFY(QDir().mkpath(folder));
            if (kind == QLatin1String("good"))
                QVERIFY(place(fakeMain(), folder, "lib/libvlc.so.5"));
            else if (kind == QLatin1String("missing"))
                QVERIFY(place(kMissingRoot + "/lib/libvlc.so.5", folder, "lib/libvlc.so.5"));
            else if (kind == QLatin1String("nooptional"))
                QVERIFY(place(kNoOptionalRoot + "/lib/libvlc.so.5", folder, "lib/libvlc.so.5"));
            else if (kind == QLatin1String("garbage")) {
                QFile f(QDir(folder).filePath("libvlc.so.5"));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("not a shared object");
            }
            paths << folder;
        }

        LibVlcRuntime runtime(paths);
        QCOMPARE(runtime.ensureLoaded(), loads);
        const QString text = runtime.loadErrorText();
        if (error.endsWith(QLatin1String(": ")))
            QVERIFY2(text.startsWith(error) && text.size() > error.size(), qPrintable(text));
        else
            QCOMPARE(text, error);
        if (loadedFolder >= 0)
            QCOMPARE(runtime.loadedLibraryPath(), paths.at(loadedFolder) + "/lib/libvlc.so.5");
        else
            QCOMPARE(runtime.loadedLibraryPath(), QString());
        // A folder that failed leaves nothing mapped behind.
        for (int i = 0; i < folders.size(); ++i)
            if (i != loadedFolder)
                QVERIFY2(!mapped(paths.at(i) + "/lib/libvlc.so.5"), qPrintable(folders.at(i)));
        // Loading succeeds without these two entry points, so callers have to ask isResolved()
        // before relying on them. The third check shows that an entry point the library does have
        // is still resolved.
        if (folders.contains("nooptional")) {
            QVERIFY(!runtime.isResolved(LibVlcRuntime::VideoGetAspectRatio));
            QVERIFY(!runtime.isResolved(LibVlcRuntime::Free));
            QVERIFY(runtime.isResolved(LibVlcRuntime::TrackDescriptionListRelease));
        }
    }

    void failureIsSettledForTheProcess()
    {
        QTemporaryDir dir;
        qputenv("LIBVLC_ROOT", dir.path().toUtf8());
        LibVlcRuntime runtime{QStringList()};

        // The first operation starts the search by itself; no ensureLoaded() call comes before it.
        // The folder is still empty at this point, so the failure is fixed from here on.
        QCOMPARE(runtime.newInstance(0, nullptr), nullptr);
        QCOMPARE(runtime.loadErrorText(), QStringLiteral("libVLC runtime bulunamadi."));

        // An installation appearing later is not searched for again.
        QVERIFY(place(fakeMain(), dir.path(), "lib/libvlc.so.5"));
        QVERIFY(!runtime.ensureLoaded());
        QCOMPARE(runtime.newInstance(0, nullptr), nullptr);
        // The address 0x1 is no real player and would crash if it were used. It passes the null
        // guard, so the result of -1 shows that a runtime that failed to load forwards nothing.
        QCOMPARE(runtime.mediaPlayerPlay(reinterpret_cast<libvlc_media_player_t *>(0x1)), -1);
        QCOMPARE(runtime.loadErrorText(), QStringLiteral("libVLC runtime bulunamadi."));
        QVERIFY(!mapped(dir.path() + "/lib/libvlc.so.5"));

        // A fresh search would have found it.
        LibVlcRuntime fresh{QStringList()};
        // Same folder, same environment, new object: success here proves that the installation is
        // good and that the refusals above came from the outcome the first object had kept.
        QVERIFY(fresh.ensureLoaded());
    }

    void pathPrefix_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("prepended") << QByteArray("C:\\Windows;C:\\Windows\\System32") << QStringLiteral("D:\\VLC\\lib")
                                   << QByteArray("D:\\VLC\\lib;C:\\Windows;C:\\Windows\\System32");
        // The folder is found as a complete entry between semicolons, and the text comes back
        // unchanged instead of naming the folder twice.
        QTest::newRow("already there") << QByteArray("C:\\Windows;D:\\VLC\\lib;X") << QStringLiteral("D:\\VLC\\lib")
                                       << QByteArray("C:\\Windows;D:\\VLC\\lib;X");
        // Entries that differ only in case count as different, so the folder is added in front
        // even though Windows would treat both spellings as one.
        QTest::newRow("case-sensitive") << QByteArray("d:\\vlc\\lib") << QStringLiteral("D:\\VLC\\lib")
                                        << QByteArray("D:\\VLC\\lib;d:\\vlc\\lib");
        // The separator is written even when nothing follows it, which gives "C:\VLC;" with a
        // closing semicolon.
        QTest::newRow("empty PATH") << QByteArray() << QStringLiteral("C:\\VLC") << QByteArray("C:\\VLC;");
        QTest::newRow("UTF-8 folder") << QByteArray("C:\\x") << QStringLiteral("C:\\Kullanıcılar\\VLC")
                                      << QStringLiteral("C:\\Kullanıcılar\\VLC;C:\\x").toUtf8();
    }

    void pathPrefix()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, folder);
        QFETCH(QByteArray, expected);
        QCOMPARE(LibVlcRuntime::pathWithRuntimeFolder(path, folder), expected);
    }

    void linuxLeavesPathAlone()
    {
        QTemporaryDir dir;
        QVERIFY(place(fakeMain(), dir.path(), "lib/libvlc.so.5"));
        const QByteArray before = qgetenv("PATH");
        LibVlcRuntime runtime({dir.path()});
        QVERIFY(runtime.ensureLoaded());
        QCOMPARE(qgetenv("PATH"), before);
    }

    // Null arguments never reach libVLC; each operation returns its failure value instead.
    void forwardingGuards()
    {
        // The control object and the runtime must open the very same file. The loader then gives
        // both one image, and the control sees the calls the runtime makes; a copy made with
        // place() would be a separate library.
        FakeVlcControl fake(fakeMain());
        QVERIFY2(fake.isValid(), qPrintable(fake.errorString()));
        LibVlcRuntime runtime({kFakeRoot});
        QVERIFY(runtime.ensureLoaded());
        QCOMPARE(runtime.loadedLibraryPath(), fakeMain());
        fake.reset();

        libvlc_media_player_t *np = nullptr;
        unsigned w = 0, h = 0;
        const auto callback = [](const libvlc_event_t *, void *) {};
        QCOMPARE(runtime.mediaNewLocation(nullptr, "http://x/"), nullptr);
        QCOMPARE(runtime.mediaPlayerNew(nullptr), nullptr);
        QCOMPARE(runtime.mediaPlayerPlay(np), -1);
        QCOMPARE(runtime.mediaPlayerGetTime(np), libvlc_time_t(0));
        QCOMPARE(runtime.mediaPlayerGetLength(np), libvlc_time_t(0));
        QCOMPARE(runtime.mediaPlayerIsPlaying(np), 0);
        QCOMPARE(runtime.mediaPlayerEventManager(np), nullptr);
        QCOMPARE(runtime.eventAttach(nullptr, LibVlcEvent::MediaPlayerPlaying, callback, nullptr), -1);
        // The failure values differ by operation: volume, size and subtitle calls give -1, while
        // time, length, mute and the playing flag give 0. Callers that tell the cases apart depend
        // on these exact numbers.
        QCOMPARE(runtime.audioGetVolume(np), -1);
        QCOMPARE(runtime.audioSetVolume(np, 50), -1);
        QCOMPARE(runtime.audioGetMute(np), 0);
        QCOMPARE(runtime.audioOutputSet(np, "mmdevice"), -1);
        QCOMPARE(runtime.videoGetSize(np, 0, &w, &h), -1);
        QCOMPARE(runtime.videoGetSpu(np), -1);
        QCOMPARE(runtime.videoSetSpu(np, 2), -1);
        QCOMPARE(runtime.videoGetSpuDescription(np), nullptr);
        QCOMPARE(runtime.videoGetAspectRatio(np), nullptr);
        runtime.release(nullptr);
        runtime.mediaRelease(nullptr);
        runtime.mediaAddOption(nullptr, ":a");
        runtime.mediaPlayerRelease(np);
        runtime.mediaPlayerSetMedia(np, nullptr);
        runtime.mediaPlayerStop(np);
        runtime.mediaPlayerSetPause(np, 1);
        runtime.mediaPlayerSetTime(np, 1000);
        runtime.audioSetMute(np, 1);
        runtime.mediaPlayerSetHwnd(np, reinterpret_cast<void *>(0x10));
        runtime.mediaPlayerSetXwindow(np, 0x10);
        runtime.mediaPlayerSetWindow(np, 0x10);
        runtime.videoSetCropGeometry(np, "1x1+0+0");
        runtime.trackDescriptionListRelease(nullptr);
        runtime.vlcFree(nullptr);
        // The operations without a return value can only be checked through this record. An empty
        // list means that none of the calls above, from mediaNewLocation to vlcFree, got as far as
        // the library.
        QCOMPARE(fake.callNames(), QStringList());

        // With real objects, the null arguments that are allowed do get through.
        const char *const args[] = {"--quiet"};
        libvlc_instance_t *instance = runtime.newInstance(1, args);
        QVERIFY(instance);
        libvlc_media_player_t *player = runtime.mediaPlayerNew(instance);
        QVERIFY(player);
        libvlc_media_t *media = runtime.mediaNewLocation(instance, "http://127.0.0.1/a.ts");
        QVERIFY(media);
        QCOMPARE(runtime.videoGetSize(player, 0, &w, nullptr), -1);
        QCOMPARE(runtime.audioOutputSet(player, nullptr), -1);
        runtime.mediaAddOption(media, nullptr);
        QCOMPARE(runtime.eventAttach(runtime.mediaPlayerEventManager(player), LibVlcEvent::MediaPlayerPlaying,
                                     nullptr, nullptr), -1);
        // Drops the calls that created the three objects, so the list compared below holds only
        // what follows.
        fake.clearCalls();

        runtime.mediaPlayerSetHwnd(player, nullptr);
        runtime.mediaPlayerSetXwindow(player, 0);
        // On Linux the general window call ends in set_xwindow, which is why that name appears
        // twice in the expected list. Entry 2 carries this handle, while entry 1 carries the 0
        // passed just before.
        runtime.mediaPlayerSetWindow(player, 0x2a00007);
        runtime.mediaPlayerSetMedia(player, nullptr);
        runtime.videoSetCropGeometry(player, nullptr);
        QCOMPARE(runtime.eventAttach(runtime.mediaPlayerEventManager(player), LibVlcEvent::MediaPlayerPlaying,
                                     callback, nullptr), 0);
        QCOMPARE(fake.callNames(),
                 (QStringList{"libvlc_media_player_set_hwnd", "libvlc_media_player_set_xwindow",
                              "libvlc_media_player_set_xwindow", "libvlc_media_player_set_media",
                              "libvlc_video_set_crop_geometry", "libvlc_media_player_event_manager",
                              "libvlc_event_attach"}));
        const QJsonArray calls = fake.calls();
        QCOMPARE(calls.at(0)["window"].toInteger(), 0);
        QCOMPARE(calls.at(2)["window"].toInteger(), 0x2a00007);
        QCOMPARE(calls.at(3)["media"].toInt(), -1);
        QVERIFY(calls.at(4)["geometry"].isNull());

        // The media and the player were made from the instance, so the instance goes last. The
        // fake's error list, read right after, must stay empty.
        runtime.mediaRelease(media);
        runtime.mediaPlayerRelease(player);
        runtime.release(instance);
        QCOMPARE(fake.errors(), QStringList());
    }
};

QTEST_GUILESS_MAIN(LibVlcRuntimeTest)
#include "media_libvlc_runtime_test.moc"
