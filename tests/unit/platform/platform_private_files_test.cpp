// Owner-only files and folders (narrowed through the open file, links never followed, another
// owner's files left alone) and the graphics driver's shader-cache index given its disk space.

#include "platform/GraphicsCache.h"
#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace corvale::platform;

namespace {

int modeOf(const QString &path)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

void touch(const QString &path, int mode)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
}

std::string native(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

class PlatformPrivateFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void folderTreeIsNarrowedWithoutFollowingLinks()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath("Corvale");
        QVERIFY(QDir().mkpath(root + "/Corvale Pro/personal"));
        touch(root + "/Corvale Pro.conf", 0644);
        touch(root + "/Corvale Pro/personal/a.sqlite", 0664);
        touch(root + "/Corvale Pro/installer.run", 0755); // the owner's x stays
        // A link out of the folder: what it points at is not ours to change.
        touch(dir.filePath("outside.txt"), 0644);
        QVERIFY(QFile::link(dir.filePath("outside.txt"), root + "/link.txt"));
        for (const QString &d : {root, root + "/Corvale Pro", root + "/Corvale Pro/personal"})
            QVERIFY(::chmod(QFile::encodeName(d).constData(), 0755) == 0);

        QVERIFY(makeFolderPrivate(native(root), true));
        QCOMPARE(modeOf(root), 0700);
        QCOMPARE(modeOf(root + "/Corvale Pro/personal"), 0700);
        QCOMPARE(modeOf(root + "/Corvale Pro.conf"), 0600);
        QCOMPARE(modeOf(root + "/Corvale Pro/personal/a.sqlite"), 0600);
        QCOMPARE(modeOf(root + "/Corvale Pro/installer.run"), 0700);
        QCOMPARE(modeOf(dir.filePath("outside.txt")), 0644);

        // A missing folder is made owner-only with its parents; a file in its place is refused.
        QVERIFY(makeFolderPrivate(native(dir.filePath("new/deeper"))));
        QCOMPARE(modeOf(dir.filePath("new/deeper")), 0700);
        QVERIFY(!makeFolderPrivate(native(root + "/Corvale Pro.conf")));
        QVERIFY(!makeFilePrivate(native(root + "/link.txt")));
        QVERIFY(!makeFilePrivate(native(dir.filePath("missing"))));
    }

    void shaderCacheIndexWithHolesGetsItsSpace()
    {
        QTemporaryDir home;
        const QString folder = home.filePath("cache/mesa_shader_cache");
        QVERIFY(QDir().mkpath(folder));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath("cache")));
        qunsetenv("MESA_SHADER_CACHE_DIR");
        qunsetenv("MESA_GLSL_CACHE_DIR");
        qunsetenv("MESA_SHADER_CACHE_DISABLE");
        // No index yet: nothing is made for a driver that may keep no cache here.
        QCOMPARE(secureShaderCacheForFullDisk(), ShaderCacheState::Ready);
        QVERIFY(!QFile::exists(folder + "/index"));

        // The index as Mesa leaves it: 1.3 MB long, almost all of it holes.
        const QByteArray index = QFile::encodeName(folder + "/index");
        const int fd = ::open(index.constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(fd >= 0 && ::ftruncate(fd, 1310728) == 0);
        ::close(fd);
        struct stat before{};
        QVERIFY(::stat(index.constData(), &before) == 0);
        QVERIFY(off_t(before.st_blocks) * 512 < before.st_size);

        QCOMPARE(secureShaderCacheForFullDisk(), ShaderCacheState::Ready);
        struct stat after{};
        QVERIFY(::stat(index.constData(), &after) == 0);
        QCOMPARE(after.st_size, before.st_size);
        QVERIFY(off_t(after.st_blocks) * 512 >= after.st_size);
        QVERIFY(qgetenv("MESA_SHADER_CACHE_DISABLE").isEmpty());
    }
};

QTEST_GUILESS_MAIN(PlatformPrivateFilesTest)
#include "platform_private_files_test.moc"
