// The process-wide LibVlcRuntime: its outcome is settled by the first use and never searched again.
// Runs in its own process with LIBVLC_ROOT at a libVLC that lacks a required entry point.

#include "media/LibVlcRuntime.h"

#include <QTest>

class LibVlcInstanceTest : public QObject
{
    Q_OBJECT

private slots:
    void settledOncePerProcess()
    {
        QVERIFY(LibVlcRuntime::setInstanceFixedFolders({})); // keep the system's libVLC out of reach
        QCOMPARE(qgetenv("LIBVLC_ROOT"), QByteArray(CORVALE_FAKEVLC_MISSING_ROOT));
        LibVlcRuntime &rt = LibVlcRuntime::instance();
        QCOMPARE(rt.newInstance(0, nullptr), nullptr);
        QCOMPARE(rt.loadErrorText(), QStringLiteral("libVLC sembolleri tam cozulmedi."));

        // Too late to change anything, and a good installation now in reach is not looked at.
        QVERIFY(!LibVlcRuntime::setInstanceFixedFolders({QStringLiteral(CORVALE_FAKEVLC_ROOT)}));
        qputenv("LIBVLC_ROOT", CORVALE_FAKEVLC_ROOT);
        QCOMPARE(&LibVlcRuntime::instance(), &rt);
        QVERIFY(!rt.ensureLoaded());
        QCOMPARE(rt.newInstance(0, nullptr), nullptr);
        QCOMPARE(rt.loadErrorText(), QStringLiteral("libVLC sembolleri tam cozulmedi."));
    }
};

QTEST_GUILESS_MAIN(LibVlcInstanceTest)
#include "media_libvlc_instance_test.moc"
