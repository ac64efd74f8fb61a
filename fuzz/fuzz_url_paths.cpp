// Request addresses: an id from the backend becomes one encoded path segment, joined to the API base
// the way playback requests are built. Whatever the id, the request stays on the base's origin and
// under its path, the segment decodes back to the trimmed id, and "." / ".." / blank ids are refused.

#include "FuzzSupport.h"

#include "api/ApiClient.h"
#include "playback/PlaybackCore.h"

#include <QUrl>

using corvale::playback::PlaybackCore;

namespace {

bool unreservedOrEscape(const QString &encoded)
{
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const QChar c = encoded.at(i);
        if (c == QLatin1Char('%')) {
            if (i + 2 >= encoded.size())
                return false;
            const QString hex = encoded.mid(i + 1, 2);
            if (hex.size() != 2 || hex != hex.toUpper())
                return false;
            bool ok = false;
            hex.toUInt(&ok, 16);
            if (!ok)
                return false;
            i += 2;
            continue;
        }
        const ushort u = c.unicode();
        const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-'
                                || u == '.' || u == '_' || u == '~';
        if (!unreserved)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    const auto [idBytes, baseBytes] = fuzz::split(data, size);
    const QString id = QString::fromUtf8(idBytes);

    const QString encoded = PlaybackCore::percentEncodeComponent(id);
    FUZZ_CHECK(unreservedOrEscape(encoded), encoded);
    FUZZ_CHECK(QUrl::fromPercentEncoding(encoded.toLatin1()) == QString::fromUtf8(id.toUtf8()), encoded);

    const QString segment = PlaybackCore::idPathSegment(id);
    const QString trimmed = id.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String(".") || trimmed == QLatin1String("..")) {
        FUZZ_CHECK(segment.isEmpty(), segment);
        return 0;
    }
    FUZZ_CHECK(!segment.isEmpty() && unreservedOrEscape(segment), segment);

    // A well-formed base (what the user may type is checked before it gets here; dot segments in a base
    // are resolved away as for any address); the second half of the input picks its path.
    static ApiClient *client = new ApiClient;
    QString basePath;
    for (const char c : baseBytes.left(40))
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-')
            basePath += QLatin1Char(c);
    const QString base = QStringLiteral("https://api.example.test:8443/") + basePath;
    client->setApiBaseUrl(base);
    const QUrl url = client->buildApiUrl(QStringLiteral("/me/native/live/%1/playback").arg(segment));
    FUZZ_CHECK(url.isValid() && url.scheme() == QLatin1String("https") && url.host() == QLatin1String("api.example.test")
                   && url.port() == 8443,
               url.toString());
    QString expectedPrefix = QUrl(base).path(QUrl::FullyEncoded);
    if (!expectedPrefix.endsWith(QLatin1Char('/')))
        expectedPrefix += QLatin1Char('/');
    const QString path = url.path(QUrl::FullyEncoded);
    FUZZ_CHECK(path == expectedPrefix + QStringLiteral("me/native/live/") + segment + QStringLiteral("/playback"),
               path + QStringLiteral(" from base ") + base);
    FUZZ_CHECK(url.query().isEmpty() && url.fragment().isEmpty(), url.toString());
    return 0;
}
