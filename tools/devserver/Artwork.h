#pragma once

#include <QByteArray>
#include <QCache>
#include <QString>

// Our own generated artwork: posters (2:3) and square channel logos, painted on demand
// and kept as PNG bytes in a bounded cache.
class Artwork
{
public:
    enum class Kind { Poster, SeriesPoster, Logo };

    QByteArray png(Kind kind, const QString &key, const QString &title, const QString &caption);

    static QString monogram(const QString &title);

private:
    QCache<QString, QByteArray> m_cache{48 * 1024}; // cost in KiB
};
