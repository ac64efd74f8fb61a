// Small desktop services for the UI: clipboard, text files in the documents
// folder, the first-run registration flag, the platform name, and the
// validating change of the API base URL.
#include "api/ApiClient.h"

#include "platform/PrivateFiles.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

// Puts the trimmed text on the system clipboard. True means the text was handed over; blank text
// leaves the clipboard as it was and returns false.
bool ApiClient::copyText(const QString &value)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return false;
    // QClipboard belongs to QGuiApplication, so the cast rules out both a missing application
    // object and a plain QCoreApplication before the clipboard is asked for.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text, QClipboard::Clipboard);
    return true;
}

// Turns free text into a file name part. "Ödeme / Mart 3" first becomes "-deme-Mart-3", because
// each disallowed run turns into one dash, and then "deme-Mart-3". Text with nothing usable in it
// yields the fixed fallback name.
QString ApiClient::sanitizeFileNamePart(const QString &text)
{
    static const QRegularExpression disallowed(QStringLiteral("[^a-zA-Z0-9_-]+"));
    static const QRegularExpression dashes(QStringLiteral("-{2,}"));
    QString part = text.trimmed();
    part.replace(disallowed, QStringLiteral("-"));
    // A replaced run can sit next to a dash that was already there: "a - b" is "a---b" at this
    // point. Collapsing it to "a-b" also means that removing a single dash at each end is enough
    // below.
    part.replace(dashes, QStringLiteral("-"));
    part = part.trimmed();
    if (part.startsWith(QLatin1Char('-')))
        part.remove(0, 1);
    if (part.endsWith(QLatin1Char('-')))
        part.chop(1);
    if (part.isEmpty())
        return QStringLiteral("corvale");
    return part.left(48);
}

QString ApiClient::saveTextFile(const QString &nameHint, const QString &content)
{
    if (content.trimmed().isEmpty())
        return {};
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).trimmed();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::HomeLocation).trimmed();
    if (folder.isEmpty())
        return {};
    // What is saved here is the account's access code: a folder of the client's own that only the
    // user can open, rather than the shared documents folder itself.
    folder = QDir(folder).filePath(QStringLiteral("Corvale"));
    if (!corvale::platform::makeFolderPrivate(QFile::encodeName(folder).toStdString()))
        return {};
    QDir dir(folder);
    // The sanitised hint holds only ASCII letters, digits, "_" and "-", so
    // the file always lands directly in this folder.
    const QString fileName = QStringLiteral("%1-%2.txt")
                                 .arg(sanitizeFileNamePart(nameHint),
                                      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString path = dir.filePath(fileName);
    QFile file(path);
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // Owner-only from its first byte; a file of the same name made earlier is narrowed before use.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text, ownerOnly))
        return {};
    if (!corvale::platform::makeFilePrivate(QFile::encodeName(path).toStdString()))
        return {};
    const QByteArray bytes = content.toUtf8();
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        return {};
    return path;
}

// Test and set in one call: the flag is stored before true is returned, so later calls, also in
// later runs, get false.
bool ApiClient::consumeInitialRegisterPrompt()
{
    QSettings settings;
    const QString key = QStringLiteral("startup/initialRegisterShown");
    if (settings.value(key, false).toBool())
        return false;
    settings.setValue(key, true);
    return true;
}

QString ApiClient::normalizedPlatformName() const
{
    // The same text as kDefaultPlatform in ApiSession.cpp; change the two together.
    return QStringLiteral("windows-native-qt");
}

// Returns false for blank input only. "host/api//" gains the http scheme and loses both trailing
// slashes.
bool ApiClient::updateApiBaseUrl(const QString &value)
{
    QString url = value.trimmed();
    if (url.isEmpty())
        return false;
    if (!url.startsWith(QLatin1String("http://")) && !url.startsWith(QLatin1String("https://")))
        url.prepend(QStringLiteral("http://"));
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    // The new address is set before the reload further down, so that the reload asks the new
    // server.
    setApiBaseUrl(url);

    // This ini file sits beside the executable and is separate from the default QSettings store
    // that holds the tokens.
    QSettings ini(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("corvale.ini")),
                  QSettings::IniFormat);
    ini.setValue(QStringLiteral("api/baseUrl"), url);
    ini.sync();

    setLastError(QString());
    reloadFromBackend();
    return true;
}
