/*
 * Checks four start-up decisions: the initial window size, the graphics backend, the API base URL
 * and whether a launch stamp is accepted. Most slots take inputs and expected results from a _data
 * table, while the base URL test is one sequence in which each step builds on the sources set
 * before it. The backend and base URL tests pass input through environment variables, which belong
 * to the whole process, so they set or unset those inputs themselves before each call that reads
 * them.
 */
#include "app/FirstFrame.h"
#include "app/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace corvale::startup;

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void windowSize_data()
    {
        QTest::addColumn<QSize>("workArea");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("wide") << QSize(1920, 1040) << QSize(1600, 900);
        // Both dimensions must fit: the width is enough for 1600x900, but 899 is one pixel too
        // low, so the next smaller size, 1280x720, is used.
        QTest::newRow("one pixel short") << QSize(1600, 899) << QSize(1280, 720);
        QTest::newRow("laptop") << QSize(1366, 728) << QSize(1280, 720);
        QTest::newRow("small") << QSize(1100, 600) << QSize(1024, 576);
        // Not even 1024x576 fits, so the size is computed at 16:9 from the full width: 1023 * 9 /
        // 16 = 575.4, cut to 575.
        QTest::newRow("16:9 from width") << QSize(1023, 1000) << QSize(1023, 575);
        // The full width would need a height of 562, more than the 560 available, so the height
        // leads: 560 * 16 / 9 = 995.6, cut to 995.
        QTest::newRow("16:9 from height") << QSize(1000, 560) << QSize(995, 560);
        // Plain 16:9 would give 888x500. A minimum size raises the result, and the work area then
        // limits it again, which leaves 900x500 and gives up the ratio.
        QTest::newRow("minimum clamped back") << QSize(900, 500) << QSize(900, 500);
    }
    void windowSize()
    {
        QFETCH(QSize, workArea);
        QFETCH(QSize, expected);
        QCOMPARE(initialWindowSizeForWorkArea(workArea), expected);
        // Without a screen there is no work area to measure, and a fixed 1280x720 is returned.
        QCOMPARE(initialWindowSize(nullptr), QSize(1280, 720));
    }

    void graphicsBackend_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("expected");
#ifdef Q_OS_WIN
        const QString platformDefault = "d3d11";
#else
        const QString platformDefault = "opengl"; // no Direct3D here
#endif
        QTest::newRow("mixed case with blanks") << QByteArray("  OpenGL \t") << "opengl";
        QTest::newRow("software") << QByteArray("SOFTWARE") << "software";
        // An unsupported name gets the platform default, not an error. For "d3d11" the expected
        // value is also the platform default, which is "opengl" outside Windows.
        QTest::newRow("direct3d 12 name") << QByteArray("d3d12") << platformDefault;
        QTest::newRow("explicit d3d11") << QByteArray("d3d11") << platformDefault;
        QTest::newRow("empty") << QByteArray() << platformDefault;
    }
    void graphicsBackend()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, expected);
        QCOMPARE(chooseGraphicsBackend(raw), expected);

        qputenv("CORVALE_GRAPHICS_BACKEND", raw);
        // The "software" row leaves QT_OPENGL set, and the row after it expects the variable to be
        // empty, so it is unset before each call.
        qunsetenv("QT_OPENGL");
        // The same choice is now read from the environment, and the result is published in the
        // variables checked below. QT_OPENGL is set only for "software".
        QCOMPARE(applyGraphicsBackendEnvironment(), expected);
        QCOMPARE(qEnvironmentVariable("QSG_RHI_BACKEND"), expected);
        QCOMPARE(qEnvironmentVariable("CORVALE_GRAPHICS_BACKEND_EFFECTIVE"), expected);
        QCOMPARE(qEnvironmentVariable("QT_OPENGL"), expected == "software" ? QString("software") : QString());
        qunsetenv("CORVALE_GRAPHICS_BACKEND");
    }

    // The order of precedence is environment variable, INI file, store, built-in default. The
    // steps add sources from the weakest to the strongest, so each comparison shows the new source
    // beating those already present.
    void baseUrlSources()
    {
        QTemporaryDir appDir;
        QVERIFY(appDir.isValid());
        QTemporaryDir storeDir;
        // The store lies in its own directory, apart from the corvale.ini in appDir. It is
        // declared after storeDir and so destroyed first, while the directory it writes to still
        // exists.
        QSettings store(storeDir.filePath("store.ini"), QSettings::IniFormat);
        const QString iniPath = QDir(appDir.path()).filePath("corvale.ini");

        // Nothing anywhere: the built-in default.
        qunsetenv("CORVALE_API_BASE_URL");
        QCOMPARE(resolveApiBaseUrl(appDir.path(), store), QStringLiteral(CORVALE_DEFAULT_API_BASE_URL));

        // The store is used when there is no INI file.
        store.setValue("api/baseUrl", "  http://stored.example  ");
        QCOMPARE(resolveApiBaseUrl(appDir.path(), store), QString("http://stored.example"));

        // The INI file wins over the store.
        {
            // The inner scope matters: the QSettings destructor writes the pending value to the
            // file before resolveApiBaseUrl looks for it.
            QSettings ini(iniPath, QSettings::IniFormat);
            ini.setValue("api/baseUrl", " http://ini.example/api ");
        }
        QCOMPARE(resolveApiBaseUrl(appDir.path(), store), QString("http://ini.example/api"));

        // A blank INI value falls through to the store.
        {
            QSettings ini(iniPath, QSettings::IniFormat);
            ini.setValue("api/baseUrl", "   ");
        }
        QCOMPARE(resolveApiBaseUrl(appDir.path(), store), QString("http://stored.example"));

        // With the environment variable set the INI file is not read at all: make it unreadable
        // garbage in place of a file and the variable still wins.
        QFile::remove(iniPath);
        // mkdir needs the name to be free, hence the removal just before. The store still holds
        // its URL, so the variable is shown to win over that as well.
        QVERIFY(QDir(appDir.path()).mkdir("corvale.ini"));
        qputenv("CORVALE_API_BASE_URL", "  http://env.example ");
        QCOMPARE(resolveApiBaseUrl(appDir.path(), store), QString("http://env.example"));
        qunsetenv("CORVALE_API_BASE_URL");
    }

    // Only a stamp from our own clock that is not ahead of it may set the origin of the first-frame time.
    void launchStamp_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain count") << QByteArray("1000") << true;
        QTest::newRow("blanks around") << QByteArray(" 1000\n") << true;
        // The current time is fixed at 5000 in launchStamp, and the limit is inclusive: 5000
        // passes, 5001 does not.
        QTest::newRow("exactly now") << QByteArray("5000") << true;
        QTest::newRow("ahead of now") << QByteArray("5001") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("negative") << QByteArray("-1000") << false;
        QTest::newRow("plus sign") << QByteArray("+1000") << false;
        QTest::newRow("fraction") << QByteArray("1000.5") << false;
        QTest::newRow("trailing text") << QByteArray("1000ns") << false;
        // Twenty digits exceed the largest qint64, 9223372036854775807; such a stamp is refused,
        // not wrapped or capped.
        QTest::newRow("beyond 64 bits") << QByteArray("99999999999999999999") << false;
    }
    void launchStamp()
    {
        QFETCH(QByteArray, raw);
        QFETCH(bool, accepted);
        const std::optional<qint64> stamp = parseLaunchStamp(raw, 5000);
        // QCOMPARE leaves the function on a mismatch, so the dereference below is reached only
        // when the optional holds a value.
        QCOMPARE(stamp.has_value(), accepted);
        if (accepted)
            QCOMPARE(*stamp, raw.trimmed().toLongLong());
    }
};

// The guiless main creates only a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(StartupTest)
#include "app_startup_test.moc"
