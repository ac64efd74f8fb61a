// The name a downloaded installer is saved under, from the offer's address and version: always one
// plain file name in the updates folder, never a path, a device name or an empty name.

#include "FuzzSupport.h"

#include "api/ApiClient.h"

#include <QRegularExpression>
#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    const auto [urlBytes, versionBytes] = fuzz::split(data, size);
    const QUrl url(QString::fromUtf8(urlBytes), QUrl::TolerantMode);
    const QString version = QString::fromUtf8(versionBytes);

    const QString name = ApiClient::installerFileName(url, version);
    const QString detail = QStringLiteral("%1 from %2 / %3").arg(name, url.toString(), version);
    FUZZ_CHECK(!name.trimmed().isEmpty(), detail);
    FUZZ_CHECK(name != QLatin1String(".") && name != QLatin1String(".."), detail);
    FUZZ_CHECK(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':')),
               detail);
    for (const QChar c : name)
        FUZZ_CHECK(c.category() != QChar::Other_Control, detail);

    const QString part = ApiClient::sanitizeFileNamePart(version);
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    FUZZ_CHECK(plain.match(part).hasMatch(), part);
    return 0;
}
