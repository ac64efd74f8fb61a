// Application update: the offer check, its dismissal, and the installer
// download that is verified before it is started.
#include "api/ApiClient.h"

#include "api/InstallerKeys.h"
#include "platform/InstallerTrust.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

namespace {

// The ApiClient constructor reads the same settings key as a literal, so both texts have to change
// together or a dismissal would be forgotten at the next start.
const QString kSuppressedVersionKey = QStringLiteral("updates/suppressedVersion");

} // namespace

// Reduces a version to its release part, so a pre-release or a build counts as equal to its
// release: " 2.4.0-rc.1+77 " loses "+77", then "-rc.1", and ends as "2.4.0". Text that starts with
// a dash or plus becomes empty, which callers treat as no version.
QString ApiClient::normalizeVersion(const QString &text)
{
    QString version = text.trimmed();
    const qsizetype plus = version.indexOf(QLatin1Char('+'));
    if (plus >= 0)
        version.truncate(plus);
    const qsizetype dash = version.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        version.truncate(dash);
    return version.trimmed();
}

// Accepts one to five dot-separated groups of digits after normalizing. An empty list means "not a
// numeric version" and sends isNewerVersion to its text comparison.
QList<int> ApiClient::parseVersion(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d+(?:\\.\\d+){0,4}$"));
    const QString version = normalizeVersion(text);
    if (!pattern.match(version).hasMatch())
        return {};
    QList<int> numbers;
    for (const QString &part : version.split(QLatin1Char('.'))) {
        bool ok = false;
        const int number = part.toInt(&ok);
        if (!ok)
            return {}; // too large to be a version number
        numbers.append(number);
    }
    return numbers;
}

// True when candidate is newer than current. Groups are compared as numbers from the left, so
// 2.3.10 beats 2.3.9 and 2.4 beats 2.3.42 at the second group. An empty text on either side gives
// false.
bool ApiClient::isNewerVersion(const QString &current, const QString &candidate)
{
    const QString a = current.trimmed();
    const QString b = candidate.trimmed();
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QList<int> left = parseVersion(a);
    const QList<int> right = parseVersion(b);
    if (!left.isEmpty() && !right.isEmpty()) {
        const qsizetype length = std::max(left.size(), right.size());
        for (qsizetype i = 0; i < length; ++i) {
            // The shorter version is padded with zeros, which makes 2.3 and 2.3.0 equal.
            const int x = i < left.size() ? left.at(i) : 0;
            const int y = i < right.size() ? right.at(i) : 0;
            if (x != y)
                return y > x;
        }
        return false;
    }
    // With at least one side not numeric there is no order to go by, so any difference counts as
    // newer, whichever way round the two are passed.
    return a != b;
}

// Takes the last segment of the URL's decoded path, without the query, and falls back to a name
// built from the version when that segment cannot serve as a plain file name.
QString ApiClient::installerFileName(const QUrl &url, const QString &version)
{
    // Decoding comes before the split, so an encoded slash separates too: "a%2Fb.exe" yields
    // "b.exe". An encoded backslash or colon shows up in the name and leads to the fallback.
    const QString path = url.path(QUrl::FullyDecoded);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    // A control character (a decoded %00 above all) would cut or garble the
    // name on its way to the file system.
    const bool control =
        std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    if (!name.isEmpty() && !control && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1Char(':')) && name != QLatin1String(".") && name != QLatin1String(".."))
        return name;
    if (version.isEmpty())
        return QStringLiteral("Corvale-Pro-Setup-latest.exe");
    return QStringLiteral("Corvale-Pro-Setup-%1.exe").arg(sanitizeFileNamePart(version));
}

// Keeps the member and the stored setting in step. An empty version lifts the suppression and
// removes the key.
void ApiClient::setSuppressedVersion(const QString &version)
{
    const QString normalized = normalizeVersion(version);
    if (normalized == m_suppressedVersion)
        return;
    m_suppressedVersion = normalized;
    QSettings settings;
    if (normalized.isEmpty())
        settings.remove(kSuppressedVersionKey);
    else
        settings.setValue(kSuppressedVersionKey, normalized);
}

void ApiClient::setUpdateProgress(double value)
{
    const double clamped = std::clamp(value, 0.0, 1.0);
    // qFuzzyCompare cannot take 0: compare shifted values instead.
    if (qFuzzyCompare(1.0 + clamped, 1.0 + m_updateProgress))
        return;
    m_updateProgress = clamped;
    emit updateProgressChanged();
}

// Asks the backend for an offer and publishes it through setAppUpdate, where an empty map means no
// offer. Failures stay silent here: the offer is cleared, but no error is reported.
void ApiClient::checkAppUpdate()
{
    if (m_accessToken.isEmpty()) {
        setAppUpdate(QVariantMap());
        return;
    }
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("platform"), QStringLiteral("windows-native-qt"));
    query.addQueryItem(QStringLiteral("appVersion"), appVersion());
    sendGet(QStringLiteral("/me/app-update/check"), query, true, [this](const ApiReply &reply) {
        // On a rejected token the check runs again after the refresh and picks up the new token,
        // since sendGet reads m_accessToken at that time. A second rejection is not taken here and
        // falls through to the failed branch.
        if (takeAuthPath(reply, QStringLiteral("app-update"), [this] { checkAppUpdate(); }))
            return;
        if (reply.failed) {
            setAppUpdate(QVariantMap());
            return;
        }
        const QJsonObject object = reply.object();
        // Going through QVariant accepts a JSON number as well as a string.
        const QString latest = normalizeVersion(object.value(QStringLiteral("latestVersion")).toVariant().toString());
        const QString current = normalizeVersion(appVersion());
        // The running version has caught up, so an old dismissal has no further use. A reply
        // without latestVersion ends here too, because an empty candidate is not newer.
        if (!isNewerVersion(current, latest)) {
            setSuppressedVersion(QString());
            setAppUpdate(QVariantMap());
            return;
        }
        // A dismissal covers the dismissed version and older ones: with 2.4.0 suppressed, an offer
        // of 2.4.0 stays hidden and 2.5.0 is shown.
        const bool suppressed = !m_suppressedVersion.isEmpty() && !isNewerVersion(m_suppressedVersion, latest);
        const bool available = object.value(QStringLiteral("updateAvailable")).toBool(false);
        // The whole object is kept because installAppUpdate later reads downloadUrl, latestVersion
        // and installerSignature from it.
        setAppUpdate(available && !suppressed ? object.toVariantMap() : QVariantMap());
    });
}

// An empty argument means the version currently on offer. It has to be read before setAppUpdate
// clears the offer.
void ApiClient::dismissAppUpdate(const QString &version)
{
    QString value = version.trimmed();
    if (value.isEmpty())
        value = m_appUpdate.value(QStringLiteral("latestVersion")).toString();
    value = normalizeVersion(value);
    if (value.isEmpty())
        return;
    setSuppressedVersion(value);
    setUpdateError(QString());
    setAppUpdate(QVariantMap());
}

// Install errors go to the update's own error text, not to the last error that reportError sets.
void ApiClient::failInstall(const QString &message)
{
    setUpdateError(message);
    emit requestFailed(QStringLiteral("app-update-install"), message);
}

QString ApiClient::defaultInstallerTrustedKeys()
{
    return QStringLiteral(CORVALE_INSTALLER_TRUSTED_KEYS);
}

// Deleting needs the complete InstallerFile type, which platform/InstallerTrust.h provides here.
void ApiClient::InstallerFileDeleter::operator()(corvale::platform::InstallerFile *file) const
{
    delete file;
}

// Checks the offer, creates the target file and starts the download; finishInstallerDownload takes
// over when the reply finishes. The in-progress flag is set only after the checks, so their early
// returns have nothing to undo.
void ApiClient::installAppUpdate()
{
    using corvale::platform::InstallerFile;
    using corvale::platform::InstallerStatus;
    if (m_updateInProgress)
        return;
    const QString urlText = m_appUpdate.value(QStringLiteral("downloadUrl")).toString().trimmed();
    const QString version = m_appUpdate.value(QStringLiteral("latestVersion")).toString().trimmed();
    // The detached signature travels with the offer; Windows reads the
    // signature embedded in the installer instead.
    const QString signature = m_appUpdate.value(QStringLiteral("installerSignature")).toString().trimmed();

    if (urlText.isEmpty()) {
        failInstall(QStringLiteral("Güncelleme bağlantısı bulunamadı."));
        return;
    }
    const QUrl url(urlText);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) {
        failInstall(QStringLiteral("Güncelleme bağlantısı geçersiz."));
        return;
    }
    // The user's own cache folder, never the shared temporary one: there
    // another user could prepare the folder and swap what gets started.
    const QString cacheRoot = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cacheRoot.isEmpty()) {
        failInstall(QStringLiteral("Güncelleme klasörü bulunamadı."));
        return;
    }

    // Dropping the old file first matters because both attempts may use the same path; deleting it
    // after create could hit the new file.
    m_downloadFile.reset(); // an earlier attempt's file, if any, is deleted
    m_downloadWriteFailed = false;
    InstallerStatus status = InstallerStatus::Ok;
    m_downloadFile.reset(InstallerFile::create(QDir::toNativeSeparators(QDir::cleanPath(cacheRoot)).toStdString(),
                                               "Corvale/updates", installerFileName(url, version).toStdString(), status)
                             .release());
    if (!m_downloadFile) {
        switch (status) {
        case InstallerStatus::UnsafeFolder:
            failInstall(QStringLiteral("Güncelleme klasörü güvenli değil: yolunda bir bağlantı ya da başka bir "
                                       "kullanıcının yazabileceği bir klasör var. Güncelleme indirilmedi."));
            break;
        case InstallerStatus::FileFailed:
            failInstall(QStringLiteral("Güncelleme dosyası yazılamadı."));
            break;
        default:
            failInstall(QStringLiteral("Güncelleme klasörü oluşturulamadı."));
            break;
        }
        return;
    }
    m_downloadPath = QDir::fromNativeSeparators(QString::fromStdString(m_downloadFile->path()));

    QNetworkRequest request(url);
    request.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/octet-stream"));
    // Redirects to another host are followed, but not from https to http. The request is not built
    // by buildJsonRequest, so it carries no bearer token.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Counts silence: a stalled download ends as a failed one. The
    // installer's own deadline and size cap (guardReply) end one that
    // trickles on or never ends.
    if (m_transferTimeoutMs > 0)
        request.setTransferTimeout(m_transferTimeoutMs);

    setUpdateError(QString());
    setNotice(QString());
    setUpdateProgress(0.0);
    setUpdateInProgress(true);

    QNetworkReply *reply = m_networkManager->get(request);
    m_downloadReply = reply;
    // Without collecting, guardReply keeps no body in memory and does not count received bytes;
    // the readyRead handler below streams to the file and counts in written.
    const std::shared_ptr<ReplyGuard> guard = guardReply(reply, ReplyKind::Installer, false);
    auto written = std::make_shared<qint64>(0);
    connect(reply, &QIODevice::readyRead, this, [this, reply, guard, written] {
        if (!m_downloadFile || reply != m_downloadReply || m_downloadWriteFailed)
            return;
        const QByteArray chunk = reply->readAll();
        *written += chunk.size();
        if (guard->limit > 0 && *written > guard->limit) {
            // Larger than any installer of ours: nothing of it is kept.
            guard->overLimit = true;
            reply->abort();
            return;
        }
        if (!m_downloadFile->write(chunk.constData(), size_t(chunk.size()))) {
            // No point in fetching the rest of what cannot be stored.
            m_downloadWriteFailed = true;
            // abort() emits finished, so finishInstallerDownload can run inside this call. The
            // failure flag must therefore be set before it.
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // The total is -1 when the server announces no length; progress then stays at 0 until the
        // download is complete.
        if (total > 0)
            setUpdateProgress(double(received) / double(total));
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, version, signature, guard, written] {
                // Bytes still buffered in the reply count towards the limit before
                // finishInstallerDownload reads them.
                if (guard->limit > 0 && reply->isOpen() && *written + reply->bytesAvailable() > guard->limit)
                    guard->overLimit = true;
                finishInstallerDownload(version, signature, guard->overLimit);
            });
}

// Takes reply and file out of the members, then lets the installer start only after storage,
// transfer, completeness and signature have passed, in that order.
void ApiClient::finishInstallerDownload(const QString &version, const QString &signature, bool overLimit)
{
    bool ok = false;
    int status = 0;
    QByteArray rest;
    if (QNetworkReply *reply = m_downloadReply.data()) {
        if (reply->isOpen() && !overLimit)
            rest = reply->readAll();
        ok = reply->error() == QNetworkReply::NoError && !overLimit;
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        m_downloadReply.clear();
    }
    // Leaving this function deletes the file unless it was started.
    const auto file = std::move(m_downloadFile);
    bool written = file && !m_downloadWriteFailed;
    if (written && !rest.isEmpty())
        written = file->write(rest.constData(), size_t(rest.size()));
    // Cleared before any failure is signalled, so a listener that calls installAppUpdate again is
    // not turned away.
    setUpdateInProgress(false);

    // Tested before the network result: a failed write aborts the reply, which would otherwise be
    // reported as a failed download.
    if (!file || !written) {
        failInstall(QStringLiteral("Güncelleme dosyası yazılamadı."));
        return;
    }
    // A reply without an HTTP status reads as 0 and fails here too.
    if (!ok || status < 200 || status > 299) {
        failInstall(QStringLiteral("Güncelleme indirilemedi."));
        return;
    }
    if (file->size() == 0 || !file->finishWriting()) {
        failInstall(QStringLiteral("Güncelleme dosyası eksik indirildi."));
        return;
    }
    setUpdateProgress(1.0);
    if (!file->verify(signature.toStdString(), m_installerTrustedKeys.toStdString())) {
        failInstall(QStringLiteral("Güncellemenin imzası doğrulanamadı; dosya silindi, güncelleme başlatılmadı."));
        return;
    }
    if (!file->start()) {
        failInstall(QStringLiteral("Installer başlatılamadı."));
        return;
    }
    // Later checks offer only something newer than the version just started.
    setSuppressedVersion(normalizeVersion(version));
    setAppUpdate(QVariantMap());
    setUpdateError(QString());
    setNotice(QStringLiteral("Güncelleme indirildi. Installer başlatılıyor."));
    emit installerStarted();
    // Quitting through the event loop lets this function return and slots on installerStarted run
    // first. With the application as context, the timer fires even if this client is gone.
    QTimer::singleShot(300, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
}
