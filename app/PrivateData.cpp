/*
 * Finds the places where the client keeps its user's data and narrows their access rights. The two
 * listing functions only read the file system and return paths; tightenPrivateData() then does the
 * changes on the lists it is handed. That split lets the caller gather the lists first and pass
 * them to a worker thread.
 */
#include "app/PrivateData.h"

#include "platform/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace corvale::startup {

namespace {

// The organisation's folder above an application location ("…/Corvale/Corvale Pro" → "…/Corvale").
QString organisationFolder(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        return {};
    QDir dir(path);
    // cdUp() moves dir itself, so dirName() is already the parent's name. If the parent is not the
    // organisation's, the unchanged path is returned and left to the name check in
    // privateDataFolders().
    return dir.cdUp() && dir.dirName() == QCoreApplication::organizationName() ? dir.absolutePath() : path;
}

} // namespace

QStringList privateDataFolders()
{
    QStringList candidates{
        QFileInfo(QSettings().fileName()).absolutePath(),
        organisationFolder(QStandardPaths::AppDataLocation),
        organisationFolder(QStandardPaths::AppLocalDataLocation),
        organisationFolder(QStandardPaths::CacheLocation),
    };
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty())
        candidates << QDir(documents).filePath(QStringLiteral("Corvale"));
    QStringList folders;
    for (const QString &folder : candidates) {
        // Only folders of the client's own, never a shared parent such as the home folder.
        if (!folder.isEmpty() && QFileInfo(folder).isDir() && !folders.contains(folder)
            && QDir(folder).dirName() == QCoreApplication::organizationName())
            folders << folder;
    }
    return folders;
}

QStringList legacySavedFiles()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        return {};
    QStringList files;
    const QDir dir(documents);
    // Looks at the documents folder itself, not below it, and gets bare names, which filePath()
    // completes.
    for (const QString &name : dir.entryList({QStringLiteral("corvale-kod-*.txt")}, QDir::Files | QDir::Hidden))
        files << dir.filePath(name);
    return files;
}

void tightenPrivateData(const QStringList &folders, const QStringList &files)
{
    // The documents folder itself is not a candidate, so files lying loose in it need the second
    // loop.
    for (const QString &folder : folders)
        platform::makeFolderPrivate(QFile::encodeName(folder).toStdString(), true);
    for (const QString &file : files)
        platform::makeFilePrivate(QFile::encodeName(file).toStdString());
}

} // namespace corvale::startup
