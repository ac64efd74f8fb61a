/*
 * Paints posters and channel logos from a key and two texts, without any image files. The entry
 * point is png: it looks in the cache, otherwise draws into an image with drawLogo or drawPoster,
 * encodes it as PNG and stores the bytes. Colours and circle positions come from hashes of the key
 * through hueOf, so the same key gives the same colours after a restart.
 */
#include "Artwork.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace {

// Maps a key to a hue from 0 to 359 using the first two MD5 bytes: 1 and 200 give 456, which wraps
// to 96. The quint8 casts keep bytes above 127 from turning negative where char is signed.
int hueOf(const QString &key)
{
    const QByteArray h = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5);
    return (quint8(h[0]) * 256 + quint8(h[1])) % 360;
}

void drawPoster(QPainter &p, const QSize &size, const QString &key, const QString &title, const QString &caption,
                bool series)
{
    const int hue = hueOf(key);
    QLinearGradient bg(0, 0, size.width() * 0.3, size.height());
    bg.setColorAt(0, QColor::fromHsl(hue, 150, 70));
    bg.setColorAt(0.55, QColor::fromHsl((hue + 40) % 360, 120, 38));
    bg.setColorAt(1, QColor(8, 10, 16));
    p.fillRect(QRect(QPoint(0, 0), size), bg);

    // A few soft circles so posters do not look like flat swatches.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        QColor c = QColor::fromHsl((hue + 70 * i) % 360, 200, 150);
        c.setAlpha(38);
        p.setBrush(c);
        // At a width of 300 the radius falls between 100 and 199, and the centre lies in the upper
        // half. The index is joined to the key differently for r, x and y, so the three values
        // come from separate hashes.
        const int r = size.width() / 3 + (hueOf(key + QString::number(i)) % (size.width() / 3));
        const int x = hueOf(QString::number(i) + key) % size.width();
        const int y = (hueOf(key + QStringLiteral("y") + QString::number(i)) % (size.height() / 2));
        p.drawEllipse(QPoint(x, y), r, r);
    }

    QFont big(QStringLiteral("DejaVu Sans"));
    big.setBold(true);
    big.setPixelSize(size.width() / 3);
    p.setFont(big);
    p.setPen(QColor(255, 255, 255, 215));
    p.drawText(QRect(0, size.height() / 6, size.width(), size.height() / 3), Qt::AlignCenter, Artwork::monogram(title));

    QFont titleFont(QStringLiteral("DejaVu Sans"));
    titleFont.setBold(true);
    titleFont.setPixelSize(size.width() / 11);
    p.setFont(titleFont);
    p.setPen(Qt::white);
    const QRect titleRect(size.width() / 14, size.height() * 58 / 100, size.width() * 12 / 14, size.height() / 4);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, title);

    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(size.width() / 20);
    p.setFont(small);
    p.setPen(QColor(255, 255, 255, 180));
    p.drawText(QRect(size.width() / 14, size.height() * 85 / 100, size.width() * 12 / 14, size.height() / 10),
               Qt::AlignLeft | Qt::AlignTop, caption);

    if (series) {
        QFont badge(QStringLiteral("DejaVu Sans"));
        badge.setBold(true);
        badge.setPixelSize(size.width() / 18);
        p.setFont(badge);
        const QRect badgeRect(size.width() - size.width() / 3 - 12, 12, size.width() / 3, size.width() / 10);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(229, 9, 20, 220));
        p.drawRoundedRect(badgeRect, 8, 8);
        p.setPen(Qt::white);
        p.drawText(badgeRect, Qt::AlignCenter, QStringLiteral("DİZİ"));
    }
}

void drawLogo(QPainter &p, const QSize &size, const QString &key, const QString &title, const QString &caption)
{
    const int hue = hueOf(key);
    p.fillRect(QRect(QPoint(0, 0), size), Qt::transparent);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, size.width() - 16, size.height() - 16), 40, 40);
    QLinearGradient bg(0, 0, size.width(), size.height());
    bg.setColorAt(0, QColor::fromHsl(hue, 170, 92));
    bg.setColorAt(1, QColor::fromHsl((hue + 30) % 360, 160, 52));
    p.fillPath(tile, bg);
    p.setPen(QPen(QColor(255, 255, 255, 70), 4));
    p.drawPath(tile);

    QFont mono(QStringLiteral("DejaVu Sans"));
    mono.setBold(true);
    mono.setPixelSize(size.width() / 3);
    p.setFont(mono);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size.width(), size.height() * 3 / 4), Qt::AlignCenter, Artwork::monogram(title));

    QFont small(QStringLiteral("DejaVu Sans"));
    small.setBold(true);
    small.setPixelSize(size.width() / 11);
    p.setFont(small);
    p.setPen(QColor(255, 255, 255, 220));
    p.drawText(QRect(16, size.height() * 62 / 100, size.width() - 32, size.height() / 5), Qt::AlignCenter, caption);
}

} // namespace

// Builds initials from the first characters of words, passing over words that start with a symbol:
// "iyi & kötü film" gives İK. Turkish rules are needed to turn i into İ rather than I. A title
// with no usable word gives CV.
QString Artwork::monogram(const QString &title)
{
    QString out;
    for (const QString &word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (out.size() == 2)
            break;
        const QChar c = word.at(0);
        if (c.isLetterOrNumber())
            out.append(c.isLower() ? QLocale(QLocale::Turkish).toUpper(QString(c)) : QString(c));
    }
    return out.isEmpty() ? QStringLiteral("CV") : out;
}

QByteArray Artwork::png(Kind kind, const QString &key, const QString &title, const QString &caption)
{
    // Title and caption are not part of the cache key, so a key must stand for one pair of texts.
    const QString cacheKey = QString::number(int(kind)) + QLatin1Char('/') + key;
    if (const QByteArray *hit = m_cache.object(cacheKey))
        return *hit;

    const QSize size = kind == Kind::Logo ? QSize(256, 256) : QSize(300, 450);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and a logo leaves its corners unpainted.
    image.fill(Qt::transparent);
    {
        // The inner block destroys the painter, and so ends painting, before the image is encoded.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        if (kind == Kind::Logo)
            drawLogo(p, size, key, title, caption);
        else
            drawPoster(p, size, key, title, caption, kind == Kind::SeriesPoster);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The cache takes ownership of the copy. The cost is in KiB with a floor of 1, so an image
    // under 1024 bytes still counts against the limit.
    m_cache.insert(cacheKey, new QByteArray(bytes), qMax<qsizetype>(1, bytes.size() / 1024));
    return bytes;
}
