/*
 * Generates a demo catalogue of live channels, movies and series from word tables and a seed, then
 * answers paged, searchable JSON queries over it. The constructor runs the three build functions,
 * which fill the lists along with id indexes and prefolded search texts. The reply functions
 * filter those lists, count matches and turn just the requested page into JSON. Indexes and cached
 * search results hold list positions, so they stay right only while the lists keep their order
 * after construction.
 */
#include "Catalog.h"

#include "TextNorm.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QSet>
#include <QUrl>

#include <cmath>
#include <numeric>

namespace {

// One template for a live group. Channel names come from pairing an entry of bases with one of the
// suffixes, and weight is the group's share relative to the sum of all weights, not a percentage.
struct GroupDef
{
    const char *title;
    int weight;
    // Must end with nullptr, because listSize() finds the length by walking to it.
    const char *const *bases;
    const char *suffixes; // separated by '|' 
    // Lets some of the group's channels appear as two or three quality siblings that share a key.
    bool variants;
    bool adult;
};

// The base name lists are reached through plain pointers in GroupDef, which lose the array length;
// the closing nullptr replaces it. New names go before it.
const char *const kTr[] = {"Anadolu", "Boğaz", "Kuzey", "Ege", "Marmara", "Toros", "Karadeniz", "Kapadokya",
                           "Yıldız", "Güneş", "Lale", "Çınar", "Şehir", "Pusula", "Meltem", "Deniz", "Zirve",
                           "Ufuk", "Köprü", "Gökyüzü", "Akdeniz", "Dicle", "Fırat", "Erciyes", "Uludağ", nullptr};
const char *const kDe[] = {"Nord", "Süd", "Rhein", "Alpen", "Elbe", "Spree", "Main", "Isar", "Harz", "Ostsee", nullptr};
const char *const kEn[] = {"Prime", "Star", "Nova", "Atlas", "Orbit", "Vista", "Crown", "Pulse",
                           "Harbor", "Summit", "Beacon", "Metro", nullptr};
const char *const kLatin[] = {"Sol", "Luna", "Andes", "Pampa", "Caribe", "Selva", "Plata", nullptr};
const char *const kArab[] = {"Al Noor", "Al Sahra", "Al Bahr", "Al Qamar", "Al Waha", nullptr};
const char *const kYu[] = {"Jadran", "Sava", "Drina", "Velebit", "Morava", nullptr};
const char *const kCz[] = {"Vltava", "Tatra", "Praha", "Brno", nullptr};
const char *const kFr[] = {"Seine", "Loire", "Provence", "Lumière", nullptr};
const char *const kNl[] = {"Polder", "Tulp", "Delta", nullptr};
const char *const kAz[] = {"Xəzər", "Qafqaz", "Abşeron", nullptr};
const char *const kKu[] = {"Zagros", "Newroz", "Botan", nullptr};
const char *const kAdult[] = {"Velvet", "Midnight", "Scarlet", "Noir", nullptr};

// Realistic, messy group titles: explicit codes, "CC: Topic" and "cc-Topic" prefixes,
// country-like families, groups without any country, and adult groups.
const GroupDef kGroups[] = {
    {"TR", 3, kTr, "TV", false, false},
    {"TR: Ulusal", 8, kTr, "TV|Türk|Ulusal|1", true, false},
    {"TR: Spor", 8, kTr, "Spor|Spor 2|Arena|Spor Max", true, false},
    {"TR: Haber", 6, kTr, "Haber|Haber 24|Gündem", true, false},
    {"TR: Sinema", 6, kTr, "Sinema|Film|Sinema Aile", true, false},
    {"TR: Belgesel", 4, kTr, "Belgesel|Keşif|Doğa", false, false},
    {"TR: Çocuk", 4, kTr, "Çocuk|Minik|Çizgi", false, false},
    {"TR: Müzik", 3, kTr, "Müzik|Hit|Türkü", false, false},
    {"TR: Yerel", 3, kTr, "Yerel|Kent TV", false, false},
    {"Türkiye 4K", 2, kTr, "4K|UHD", false, false},
    {"DE: Sport", 3, kDe, "Sport|Sport 2|Arena", true, false},
    {"DE: Nachrichten", 2, kDe, "Nachrichten|Info|Aktuell", false, false},
    {"de-Film", 2, kDe, "Kino|Film|Cinema", false, false},
    {"Germany HD", 2, kDe, "TV HD|Eins HD", false, false},
    {"Germany FHD", 1, kDe, "TV FHD", false, false},
    {"UK", 1, kEn, "One|Two", false, false},
    {"UK: Entertainment", 2, kEn, "Entertainment|Life|Drama", false, false},
    {"UK: Sports", 2, kEn, "Sports|Sports 2|Racing", true, false},
    {"USA", 1, kEn, "Network|America", false, false},
    {"US: News", 2, kEn, "News|News Now", false, false},
    {"FR: Cinéma", 2, kFr, "Cinéma|Ciné+", false, false},
    {"NL: Algemeen", 1, kNl, "TV|Nieuws", false, false},
    {"AZ - Ulusal", 1, kAz, "TV|Xəbər", false, false},
    {"Latin America Sports", 2, kLatin, "Deportes|Fútbol", true, false},
    {"Latin America", 1, kLatin, "TV|Noticias", false, false},
    {"Arab Countries News", 2, kArab, "News|Akhbar", false, false},
    {"Ex-Yu Sport", 1, kYu, "Sport|Arena", false, false},
    {"EX-YU Filmovi", 1, kYu, "Film|Kino", false, false},
    {"Czech and Slowak", 1, kCz, "TV|Sport", false, false},
    {"VIP Sports", 3, kEn, "VIP Sports|Sports VIP|Fight VIP", true, false},
    {"7/24 Dizi", 3, kTr, "Dizi|Dizi 7/24|Yerli Dizi", false, false},
    {"SPORT HD", 2, kEn, "Sport HD|Golf HD", false, false},
    {"Arabic News", 1, kArab, "Arabic|24", false, false},
    {"Kurdish TV", 1, kKu, "TV|Muzîk", false, false},
    {"Adults +18", 1, kAdult, "After Dark|+18", false, true},
    {"XXX:Adults", 1, kAdult, "Late|Night", false, true},
};

// The movie and series tables below have no closing nullptr, since countOf() reads their length
// from the array type. Adding one would make it a selectable entry.
const char *const kMovieGenres[] = {"Aksiyon", "Komedi", "Dram", "Bilim Kurgu", "Korku", "Gerilim",
                                    "Animasyon", "Belgesel", "Aile", "Romantik", "Yerli Film", "Macera"};
const char *const kMovieAdj[] = {"Sessiz", "Kayıp", "Son", "Gizli", "Kırık", "Uzak", "Karanlık", "Altın",
                                 "Beyaz", "Kırmızı", "Yalnız", "Sonsuz", "Eski", "Derin", "Çılgın", "Unutulmuş"};
const char *const kMovieNoun[] = {"Liman", "Işık", "Yol", "Şehir", "Rüya", "Ada", "Köprü", "Orman", "Yıldız",
                                  "Saat", "Mektup", "Kale", "Nehir", "Sır", "Fırtına", "Yaz"};
const char *const kSeriesGenres[] = {"Dram", "Komedi", "Polisiye", "Tarih", "Bilim Kurgu", "Aile", "Gerilim",
                                     "Belgesel Dizi"};
const char *const kSeriesA[] = {"Yalı", "Mahalle", "Konak", "Sahil", "Vadi", "Kasaba", "Liman", "Han", "Köşk",
                                "Çarşı", "Bozkır", "Ada"};
const char *const kSeriesB[] = {"Sırları", "Hikâyeleri", "Günlüğü", "Zamanı", "Yolu", "Çocukları", "Işıkları",
                                "Rüzgârı"};
const char *const kEpisodeNames[] = {"Yeni Başlangıç", "Eski Dostlar", "Gece Yarısı", "İlk Adım", "Sis",
                                     "Dönüş", "Bedel", "Sessiz Tanık", "Son Mektup", "Fırtına Öncesi",
                                     "Yüzleşme", "Kayıp Anahtar", "Bayram", "Veda"};

// Binds to a real array and deduces its length at compile time. A pointer such as GroupDef::bases
// does not compile here, so those lists go through listSize().
template<typename T, size_t N>
constexpr int countOf(T (&)[N])
{
    return int(N);
}

int listSize(const char *const *list)
{
    int n = 0;
    while (list[n])
        ++n;
    return n;
}

// Keeps a to z and digits of the folded text and collapses each run of other characters into one
// dash, so folded text "spor 2" gives "spor-2". Trailing dashes are removed, while a leading one
// stays.
QString slug(const QString &text)
{
    QString out;
    for (const QChar c : TextNorm::searchFold(text)) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c.isDigit())
            out.append(c);
        else if (!out.endsWith(QLatin1Char('-')))
            out.append(QLatin1Char('-'));
    }
    while (out.endsWith(QLatin1Char('-')))
        out.chop(1);
    return out;
}

// Percent-encodes an id so that a slash or question mark in it cannot change the structure of the
// URL. The encoded bytes are plain ASCII, which makes the Latin-1 conversion lossless.
QString idPart(const QString &id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// Wraps one page of items. The total is the number of matches across all pages, not the size of
// the items array, so a client can work out how many pages exist.
QJsonObject paged(QJsonArray items, int total, const Catalog::Page &p)
{
    return QJsonObject{{QStringLiteral("items"), items},
                       {QStringLiteral("total"), total},
                       {QStringLiteral("page"), p.page},
                       {QStringLiteral("pageSize"), p.pageSize}};
}

} // namespace

// The same arguments give the same catalogue. Each builder gets its own seed, so asking for more
// channels does not shift the random values used for movies or series. Check times are later
// computed from the stored m_now, not from the clock.
Catalog::Catalog(int channels, int movies, int series, quint32 seed, QDateTime now) : m_now(std::move(now))
{
    buildChannels(channels, seed);
    buildMovies(movies, seed + 1);
    buildSeries(series, seed + 2);
}

// Shares the channel count out over the groups, creates the channels group by group, and at the
// end fills the id index and the group counts. The random draws happen in a fixed order, so adding
// or moving one changes the channels generated after it.
void Catalog::buildChannels(int count, quint32 seed)
{
    QRandomGenerator rng(seed);
    const int groupCount = countOf(kGroups);
    int totalWeight = 0;
    for (const GroupDef &g : kGroups)
        totalWeight += g.weight;

    // A couple of channels without any group, as real lists have.
    const int ungrouped = count >= 100 ? 2 : 0;
    // Rounding down leaves a remainder. With count 1000, 998 channels are shared over a total
    // weight of 89: weight 8 gives 89.7 and so 89, weight 1 gives 11.2 and so 11.
    QVector<int> quota(groupCount);
    int assigned = 0;
    for (int i = 0; i < groupCount; ++i) {
        quota[i] = int(std::floor(double(count - ungrouped) * kGroups[i].weight / totalWeight));
        assigned += quota[i];
    }
    // Hands out what rounding left over, one channel per group from the first group on, so that
    // the quotas add up exactly to the grouped channel count.
    for (int i = 0; assigned < count - ungrouped; i = (i + 1) % groupCount) {
        ++quota[i];
        ++assigned;
    }

    m_channels.reserve(count);
    QSet<QString> usedTitles;
    // Titles are unique over the whole catalogue, not just within a group. "Anadolu TV" is first
    // used by the group "TR", so the first title of "TR: Ulusal" becomes "Anadolu TV 2". The
    // number is added to the wanted title each time, giving 2, 3, 4 rather than a growing chain.
    auto uniqueTitle = [&](const QString &wanted) {
        QString title = wanted;
        for (int n = 2; usedTitles.contains(title); ++n)
            title = wanted + QLatin1Char(' ') + QString::number(n);
        usedTitles.insert(title);
        return title;
    };
    // Appends a channel whose id and demo properties follow from its position alone, without
    // random draws. The returned reference points into m_channels, so the caller must finish with
    // it before the next append.
    auto addChannel = [&](const QString &title, int groupIndex, const QString &groupTitle) -> Channel & {
        Channel c;
        // Counts from 1, so the first channel is lc-000001, and the modulo rules below first hit
        // at their own divisor: channel 13 is the first without a logo.
        const int n = m_channels.size() + 1;
        c.id = QStringLiteral("lc-%1").arg(n, 6, 10, QLatin1Char('0'));
        c.title = title;
        c.groupTitle = groupTitle;
        c.groupIndex = groupIndex;
        c.mediaVariant = n - 1;
        c.hasLogo = n % 13 != 0;
        // Offline is tested first and wins when both rules match, as for channel 901, which is 53
        // times 17.
        c.healthStatus = n % 53 == 0 ? QStringLiteral("offline")
                         : n % 17 == 0 ? QStringLiteral("degraded")
                                       : QStringLiteral("online");
        c.verified = c.healthStatus != QLatin1String("offline") && n % 11 != 0;
        // Spreads the check age over 1 to 180 minutes: channel 1 gets 8, channel 180 gets 1.
        c.minutesSinceCheck = (n * 7) % 180 + 1;
        // Folded once here, so that a search needs just a substring test per channel. The group
        // title is included, which lets a search for a group name find its channels.
        c.searchText = TextNorm::searchFold(title + QLatin1Char(' ') + groupTitle);
        m_channels.append(c);
        return m_channels.last();
    };

    for (int gi = 0; gi < groupCount; ++gi) {
        const GroupDef &def = kGroups[gi];
        LiveGroup group;
        group.title = QString::fromUtf8(def.title);
        // These forms are computed once per group and compared in groupsForFilter(), which puts
        // the requested filter through the same title folding. Both sides have to change together.
        group.canonicalFold = TextNorm::asciiFold(TextNorm::canonicalGroupTitle(group.title));
        group.explicitCode = TextNorm::explicitCountryCode(group.title);
        group.prefixCode = TextNorm::prefixCountryCode(group.title);
        group.family = TextNorm::familyOfGroupTitle(group.title);
        m_groups.append(group);

        const int bases = listSize(def.bases);
        const QStringList suffixes = QString::fromUtf8(def.suffixes).split(QLatin1Char('|'));
        int made = 0;
        // Walks the bases first and moves to the next suffix after a full pass. In "TR: Haber",
        // with 25 bases, k = 27 picks base 2 and suffix 1, giving "Kuzey Haber 24". Both indexes
        // wrap, so any quota can be filled, with uniqueTitle() numbering the repeats.
        for (int k = 0; made < quota[gi]; ++k) {
            const QString base = QString::fromUtf8(def.bases[k % bases]) + QLatin1Char(' ')
                                 + suffixes[(k / bases) % suffixes.size()];
            // Sibling variants: the same channel in other qualities, listed side by side.
            static const char *const qualities[] = {"SD", "HD", "FHD", "4K"};
            // In groups with variants, about 30 in 100 names get two or three siblings. The flag
            // is tested first, so groups without variants draw no random number here.
            const int variants = def.variants && rng.bounded(100) < 30 ? 2 + int(rng.bounded(2)) : 1;
            // Picks the lowest quality so that the run still fits the table: two siblings start at
            // 0 to 2, three at 0 or 1, and the highest index is 3.
            const int firstQuality = variants > 1 ? int(rng.bounded(4 - variants + 1)) : 0;
            // With siblings, this title is reserved although no channel carries it bare. That
            // keeps the key built from it distinct within the group.
            const QString title = uniqueTitle(base);
            const QString key = variants > 1 ? QStringLiteral("vg-%1-%2").arg(gi).arg(slug(title)) : QString();
            // The quota is checked here too, so a set of siblings may be cut short when the group
            // is full, and a lone channel can then still carry a variant key.
            for (int v = 0; v < variants && made < quota[gi]; ++v, ++made) {
                const QString variantTitle = variants > 1
                    ? uniqueTitle(title + QLatin1Char(' ') + QLatin1String(qualities[firstQuality + v]))
                    : title;
                Channel &c = addChannel(variantTitle, gi, group.title);
                c.variantGroupKey = key;
                // Ranks run from 1 for SD to 4 for 4K. The value -1 marks a channel without
                // siblings, and channelJson() then leaves the field out.
                c.qualityRank = variants > 1 ? firstQuality + v + 1 : -1;
                // The channel is already appended, so size() is its 1-based position in the whole
                // list. A VIP channel is locked when that position is a multiple of 20, not at
                // every twentieth VIP channel.
                c.locked = def.adult || (group.title == QLatin1String("VIP Sports") && m_channels.size() % 20 == 0);
            }
        }
    }
    // Index -1 marks a channel without a group; code that indexes m_groups must test for it first.
    for (int i = 0; i < ungrouped; ++i)
        addChannel(uniqueTitle(QStringLiteral("Demo Kanal %1").arg(i + 1)), -1, QString());

    // Runs after the last append, when positions are final. Counts come from the channels
    // themselves rather than from the quotas.
    for (int i = 0; i < m_channels.size(); ++i) {
        Channel &c = m_channels[i];
        m_channelIndex.insert(c.id, i);
        if (c.groupIndex >= 0)
            ++m_groups[c.groupIndex].count;
    }
}

// Titles and the locked and artwork flags follow from the position, while genre, year, length and
// rating are drawn from the generator in that order.
void Catalog::buildMovies(int count, quint32 seed)
{
    QRandomGenerator rng(seed);
    QSet<QString> used;
    const int adjectives = countOf(kMovieAdj), nouns = countOf(kMovieNoun);
    for (int i = 0; i < count; ++i) {
        Movie m;
        m.id = QStringLiteral("mv-%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        // The 16 adjectives and 16 nouns give 256 pairs. Since 7 and 16 share no factor, each
        // block of 16 movies uses every adjective once while the noun stays the same. Movie index
        // 17 takes adjective 119 % 16 = 7 and noun 1, giving "Altın Işık".
        const int combo = i % (adjectives * nouns);
        QString title = QString::fromUtf8(kMovieAdj[(combo * 7) % adjectives]) + QLatin1Char(' ')
                        + QString::fromUtf8(kMovieNoun[combo / adjectives % nouns]);
        // Once the pairs are used up, the round number keeps titles apart: index 256 becomes
        // "Sessiz Liman 2".
        if (i >= adjectives * nouns)
            title += QLatin1Char(' ') + QString::number(i / (adjectives * nouns) + 1);
        for (int n = 2; used.contains(title); ++n)
            title = title + QLatin1Char(' ') + QString::number(n);
        used.insert(title);
        m.title = title;
        m.groupTitle = QString::fromUtf8(kMovieGenres[rng.bounded(countOf(kMovieGenres))]);
        // The upper bound is exclusive, so years run from 1995 to 2026, lengths from 80 to 149
        // minutes and ratings from 5.0 to 9.4.
        m.year = 1995 + int(rng.bounded(32));
        m.minutes = 80 + int(rng.bounded(70));
        m.rating = 5.0 + rng.bounded(45) / 10.0;
        m.locked = (i + 1) % 31 == 0;
        // Values 0 to 2 select the JSON key that movieJson() uses for the poster, and 3 means no
        // artwork. The rarest rule is tested first, so movie 493, divisible by both 29 and 17,
        // gets 2.
        m.artwork = (i + 1) % 41 == 0 ? 3 : (i + 1) % 29 == 0 ? 2 : (i + 1) % 17 == 0 ? 1 : 0;
        m.description = QStringLiteral("%1 (%2): demo kataloğu için üretilmiş bir %3 filmi.")
                            .arg(m.title)
                            .arg(m.year)
                            .arg(m.groupTitle.toLower());
        m.searchText = TextNorm::searchFold(m.title + QLatin1Char(' ') + m.groupTitle);
        // Must come before the append, while size() is still the position the movie is about to
        // take.
        m_movieIndex.insert(m.id, m_movies.size());
        m_movies.append(m);
    }
}

// Builds each series complete with seasons and episodes, then records where its episodes sit, so
// that an episode can be found without a scan.
void Catalog::buildSeries(int count, quint32 seed)
{
    QRandomGenerator rng(seed);
    const int as = countOf(kSeriesA), bs = countOf(kSeriesB), names = countOf(kEpisodeNames);
    QSet<QString> used;
    for (int i = 0; i < count; ++i) {
        Series s;
        s.id = QStringLiteral("sr-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        // Adding i / as shifts the second word on every pass through the first, so the 96 pairs
        // all appear before one repeats. Index 0 is "Yalı Sırları", 12 is "Yalı Çocukları", and 96
        // meets the first pair again and becomes "Yalı Sırları 2".
        QString title = QString::fromUtf8(kSeriesA[i % as]) + QLatin1Char(' ')
                        + QString::fromUtf8(kSeriesB[(i / as + i) % bs]);
        for (int n = 2; used.contains(title); ++n)
            title = title + QLatin1Char(' ') + QString::number(n);
        used.insert(title);
        s.title = title;
        s.groupTitle = QString::fromUtf8(kSeriesGenres[rng.bounded(countOf(kSeriesGenres))]);
        s.year = 2005 + int(rng.bounded(22));
        s.featured = (i + 1) % 7 != 0;
        const int seasons = 1 + int(rng.bounded(4));
        for (int sn = 1; sn <= seasons; ++sn) {
            Season season;
            season.number = sn;
            season.title = QStringLiteral("%1. Sezon").arg(sn);
            // Every tenth series announces a season whose episodes are not out yet.
            const bool upcoming = (i + 1) % 10 == 0 && sn == seasons && seasons > 1;
            // Other seasons have 4 to 10 episodes. An empty season is always the last of several,
            // so the first season has episodes to feature.
            const int episodes = upcoming ? 0 : 4 + int(rng.bounded(7));
            for (int en = 1; en <= episodes; ++en) {
                Episode e;
                e.id = QStringLiteral("ep-%1-s%2e%3")
                           .arg(i + 1, 4, 10, QLatin1Char('0'))
                           .arg(sn, 2, 10, QLatin1Char('0'))
                           .arg(en, 2, 10, QLatin1Char('0'));
                // A season has at most 10 episodes and the table 14 names, so no name repeats
                // within a season. The first episode of the first series gets index 0 + 3 + 1 = 4,
                // "Sis".
                e.title = QString::fromUtf8(kEpisodeNames[(i + sn * 3 + en) % names]);
                e.seasonNumber = sn;
                e.episodeNumber = en;
                // Locks just the final episode of every ninth series. If the last season is an
                // empty upcoming one, as can happen for series 90, this never runs for it and
                // nothing is locked.
                e.locked = (i + 1) % 9 == 0 && sn == seasons && en == episodes;
                season.episodes.append(e);
            }
            s.seasons.append(season);
        }
        s.searchText = TextNorm::searchFold(s.title + QLatin1Char(' ') + s.groupTitle);
        // Taken before the append, so it is this series' own position. The index stores series,
        // season and episode positions instead of pointers, which would dangle when m_series
        // grows.
        const int si = m_series.size();
        for (int a = 0; a < s.seasons.size(); ++a)
            for (int b = 0; b < s.seasons[a].episodes.size(); ++b)
                m_episodeIndex.insert(s.seasons[a].episodes[b].id, {si, {a, b}});
        m_seriesIndex.insert(s.id, si);
        m_series.append(s);
    }
}

QString Catalog::liveStreamUrl(const Channel &c) const
{
    return m_base + QStringLiteral("/media/live/") + idPart(c.id) + QStringLiteral("/index.m3u8");
}

// The audio track becomes a query parameter only when one is given, so movieJson() and
// episodeJson(), which pass none, produce the bare file address.
QString Catalog::vodStreamUrl(const QString &kind, const QString &id, const QString &audioTrackId) const
{
    QString url = m_base + QStringLiteral("/media/vod/") + kind + QLatin1Char('/') + idPart(id) + QStringLiteral(".mkv");
    if (!audioTrackId.isEmpty())
        url += QStringLiteral("?audio=") + idPart(audioTrackId);
    return url;
}

QString Catalog::logoUrl(const Channel &c) const
{
    return c.hasLogo ? m_base + QStringLiteral("/art/logo/") + idPart(c.id) + QStringLiteral(".png") : QString();
}

QString Catalog::posterUrl(const QString &kind, const QString &id) const
{
    return m_base + QStringLiteral("/art/") + kind + QLatin1Char('/') + idPart(id) + QStringLiteral(".png");
}

// The playable flag comes from the caller and applies to the whole reply; the channel's own lock
// is combined with it. Either one being against playback empties the stream address and clears
// playbackAllowed.
QJsonObject Catalog::channelJson(const Channel &c, bool playable) const
{
    const bool allowed = playable && !c.locked;
    QJsonObject o{{QStringLiteral("id"), c.id},
                  {QStringLiteral("title"), c.title},
                  {QStringLiteral("groupTitle"), c.groupTitle},
                  {QStringLiteral("logoUrl"), logoUrl(c)},
                  // Locked channels come without an address, as the service hands out none.
                  {QStringLiteral("streamUrl"), allowed ? liveStreamUrl(c) : QString()},
                  {QStringLiteral("playbackAllowed"), allowed},
                  {QStringLiteral("transport"), QStringLiteral("hls")},
                  {QStringLiteral("variantGroupKey"), c.variantGroupKey},
                  {QStringLiteral("healthStatus"), c.healthStatus},
                  {QStringLiteral("isVerified"), c.verified},
                  {QStringLiteral("lastCheckedAt"),
                   m_now.addSecs(-60LL * c.minutesSinceCheck).toString(Qt::ISODate)}};
    // Leaves the key out for channels without siblings, so clients never see the internal -1.
    if (c.qualityRank >= 0)
        o.insert(QStringLiteral("qualityRank"), c.qualityRank);
    return o;
}

// Unlike a channel, a movie keeps its stream address when playback is not allowed, so a client has
// to go by playbackAllowed and not by an empty address.
QJsonObject Catalog::movieJson(const Movie &m, bool playable) const
{
    QJsonObject o{{QStringLiteral("id"), m.id},
                  {QStringLiteral("title"), m.title},
                  {QStringLiteral("groupTitle"), m.groupTitle},
                  {QStringLiteral("streamUrl"), vodStreamUrl(QStringLiteral("movie"), m.id)},
                  {QStringLiteral("playbackAllowed"), playable && !m.locked},
                  {QStringLiteral("kind"), QStringLiteral("movie")},
                  {QStringLiteral("year"), m.year},
                  {QStringLiteral("rating"), m.rating},
                  {QStringLiteral("durationMinutes"), m.minutes},
                  {QStringLiteral("description"), m.description}};
    // Artwork arrives under the keys real feeds use, not always "posterUrl".
    static const char *const keys[] = {"posterUrl", "stream_icon", "streamImageUrl"};
    // Value 3 lies past the end of keys and means the movie has no artwork, so no poster key is
    // sent. This test also guards the array access.
    if (m.artwork < 3)
        o.insert(QLatin1String(keys[m.artwork]), posterUrl(QStringLiteral("movie"), m.id));
    return o;
}

QJsonObject Catalog::episodeJson(const Episode &e, bool playable) const
{
    return QJsonObject{{QStringLiteral("id"), e.id},
                       {QStringLiteral("title"), e.title},
                       {QStringLiteral("seasonNumber"), e.seasonNumber},
                       {QStringLiteral("episodeNumber"), e.episodeNumber},
                       {QStringLiteral("streamUrl"), vodStreamUrl(QStringLiteral("episode"), e.id)},
                       {QStringLiteral("playbackAllowed"), playable && !e.locked}};
}

// Nests all seasons and episodes in the series object, so a page of series carries its full
// episode lists. Upcoming seasons appear with a count of 0 and an empty array.
QJsonObject Catalog::seriesJson(const Series &s, bool playable) const
{
    QJsonArray seasons;
    int episodeCount = 0;
    for (const Season &season : s.seasons) {
        QJsonArray episodes;
        for (const Episode &e : season.episodes)
            episodes.append(episodeJson(e, playable));
        episodeCount += season.episodes.size();
        seasons.append(QJsonObject{{QStringLiteral("seasonNumber"), season.number},
                                   {QStringLiteral("title"), season.title},
                                   {QStringLiteral("episodeCount"), int(season.episodes.size())},
                                   {QStringLiteral("episodes"), episodes}});
    }
    QJsonObject o{{QStringLiteral("id"), s.id},
                  {QStringLiteral("title"), s.title},
                  {QStringLiteral("posterUrl"), posterUrl(QStringLiteral("series"), s.id)},
                  {QStringLiteral("groupTitle"), s.groupTitle},
                  {QStringLiteral("year"), s.year},
                  {QStringLiteral("seasonCount"), int(s.seasons.size())},
                  {QStringLiteral("episodeCount"), episodeCount},
                  {QStringLiteral("seasons"), seasons}};
    // The emptiness tests must come before the first() calls, which are not valid on an empty
    // list.
    if (s.featured && !s.seasons.isEmpty() && !s.seasons.first().episodes.isEmpty())
        o.insert(QStringLiteral("featuredEpisode"), episodeJson(s.seasons.first().episodes.first(), playable));
    return o;
}

// Returns the positions of matching channels in list order and remembers the last 32 distinct
// searches, so paging through one search scans the channels once. The text must already be folded,
// as it is both cache key and search term. Changing m_channels after construction would require
// clearing this cache.
QVector<int> Catalog::liveSearchMatches(const QString &foldedSearch)
{
    for (qsizetype i = 0; i < m_searchCache.size(); ++i) {
        if (m_searchCache[i].first == foldedSearch) {
            // Moves the hit to the end, which keeps the list ordered from least to most recently
            // used. Returning at once matters, because the loop index no longer fits the changed
            // list.
            auto hit = m_searchCache.takeAt(i);
            m_searchCache.append(hit);
            return m_searchCache.last().second;
        }
    }
    QVector<int> matches;
    for (int i = 0; i < m_channels.size(); ++i) {
        if (m_channels[i].searchText.contains(foldedSearch))
            matches.append(i);
    }
    m_searchCache.append({foldedSearch, matches});
    // The 33rd entry pushes out the first one, the search that has gone unused the longest.
    if (m_searchCache.size() > 32)
        m_searchCache.removeFirst();
    return matches;
}

// Turns a filter text into one flag per group, so the channel loop needs just an index lookup. A
// country code takes precedence, then a family, and a text that is neither must equal a group
// title after folding. The first kind recognised decides alone; the later ones are not tried as a
// fallback.
QVector<bool> Catalog::groupsForFilter(const QString &group) const
{
    QVector<bool> allowed(m_groups.size(), false);
    const QString code = TextNorm::countryFromFilter(group);
    const QString family = TextNorm::familyFromFilter(group);
    const QString titleFold = TextNorm::asciiFold(TextNorm::canonicalGroupTitle(group));
    for (int i = 0; i < m_groups.size(); ++i) {
        const LiveGroup &g = m_groups[i];
        if (!code.isEmpty())
            allowed[i] = g.explicitCode == code || g.prefixCode == code;
        else if (!family.isEmpty())
            allowed[i] = g.family == family;
        else
            allowed[i] = g.canonicalFold == titleFold;
    }
    return allowed;
}

// Gets the search matches first, counts groups over all of them, and then applies the group filter
// and the page. It is not const because a search updates the cache.
QJsonObject Catalog::liveReply(const Page &p, bool playable)
{
    const QString search = TextNorm::searchFold(p.search);
    QVector<int> all;
    // Points at one of two local vectors, so the loops below work the same with and without a
    // search. Both are declared in this scope because they must outlive the pointer.
    const QVector<int> *matches = nullptr;
    QVector<int> searched;
    if (search.isEmpty()) {
        all.resize(m_channels.size());
        std::iota(all.begin(), all.end(), 0);
        matches = &all;
    } else {
        searched = liveSearchMatches(search);
        matches = &searched;
    }

    // Groups list the whole (searched) catalogue, not just the selected group, so the
    // client keeps every chip while a filter is active.
    QVector<int> counts(m_groups.size(), 0);
    for (const int i : *matches) {
        if (m_channels[i].groupIndex >= 0)
            ++counts[m_channels[i].groupIndex];
    }
    QJsonArray groups;
    for (int g = 0; g < m_groups.size(); ++g) {
        if (counts[g] > 0)
            groups.append(QJsonObject{{QStringLiteral("title"), m_groups[g].title},
                                      {QStringLiteral("count"), counts[g]},
                                      {QStringLiteral("kind"), QStringLiteral("live")}});
    }

    const QString group = p.group.trimmed();
    // Stays empty when no group is requested. The loop below tests group.isEmpty() before it
    // indexes this vector, and that order must be kept.
    const QVector<bool> allowed = group.isEmpty() ? QVector<bool>() : groupsForFilter(group);
    int total = 0;
    // Pages count from 1: page 3 with size 50 starts at match 100 and ends at 149. Widening before
    // the multiplication keeps large page numbers from overflowing an int.
    const qint64 first = qint64(p.page - 1) * p.pageSize;
    QJsonArray items;
    for (const int i : *matches) {
        const Channel &c = m_channels[i];
        // A channel without a group matches no group filter and shows up in unfiltered lists only.
        if (!group.isEmpty() && (c.groupIndex < 0 || !allowed[c.groupIndex]))
            continue;
        // The loop goes on after the page is full, because total must count every match. JSON is
        // built just for the channels on the page.
        if (total >= first && total < first + p.pageSize)
            items.append(channelJson(c, playable));
        ++total;
    }
    QJsonObject reply = paged(items, total, p);
    reply.insert(QStringLiteral("groups"), groups);
    return reply;
}

// Works like liveReply(), but scans the movies on every call and collects the genres as it meets
// them, since movies have no prebuilt group list.
QJsonObject Catalog::movieReply(const Page &p, bool playable) const
{
    const QString search = TextNorm::searchFold(p.search);
    const QString group = TextNorm::searchFold(p.group);
    QMap<int, int> genreCounts; // index of first appearance -> count, to keep a stable order
    QHash<QString, int> genreOrder;
    QStringList genreTitles;
    int total = 0;
    const qint64 first = qint64(p.page - 1) * p.pageSize;
    QJsonArray items;
    for (const Movie &m : m_movies) {
        if (!search.isEmpty() && !m.searchText.contains(search))
            continue;
        // The first movie of a genre gives it the next number, which is also its position in
        // genreTitles. As QMap iterates by ascending key, genres come out in order of first
        // appearance.
        int order = genreOrder.value(m.groupTitle, -1);
        if (order < 0) {
            order = genreTitles.size();
            genreOrder.insert(m.groupTitle, order);
            genreTitles.append(m.groupTitle);
        }
        // Counted after the search but before the genre filter, so the other genres keep their
        // counts while one is selected.
        ++genreCounts[order];
        if (!group.isEmpty() && TextNorm::searchFold(m.groupTitle) != group)
            continue;
        if (total >= first && total < first + p.pageSize)
            items.append(movieJson(m, playable));
        ++total;
    }
    QJsonArray groups;
    for (auto it = genreCounts.cbegin(); it != genreCounts.cend(); ++it)
        groups.append(QJsonObject{{QStringLiteral("title"), genreTitles[it.key()]},
                                  {QStringLiteral("count"), it.value()},
                                  {QStringLiteral("kind"), QStringLiteral("movie")}});
    QJsonObject reply = paged(items, total, p);
    reply.insert(QStringLiteral("groups"), groups);
    return reply;
}

// Filters by search text alone: p.group is not read, and the reply has no groups array.
QJsonObject Catalog::seriesReply(const Page &p, bool playable) const
{
    const QString search = TextNorm::searchFold(p.search);
    int total = 0;
    const qint64 first = qint64(p.page - 1) * p.pageSize;
    QJsonArray items;
    for (const Series &s : m_series) {
        if (!search.isEmpty() && !s.searchText.contains(search))
            continue;
        if (total >= first && total < first + p.pageSize)
            items.append(seriesJson(s, playable));
        ++total;
    }
    return paged(items, total, p);
}

// Returns null for an unknown id. The default of -1 is needed because 0 is a valid position, and
// the pointer refers to the catalogue's own entry, so callers must not free it.
const Catalog::Channel *Catalog::channel(const QString &id) const
{
    const int i = m_channelIndex.value(id, -1);
    return i < 0 ? nullptr : &m_channels[i];
}

const Catalog::Movie *Catalog::movie(const QString &id) const
{
    const int i = m_movieIndex.value(id, -1);
    return i < 0 ? nullptr : &m_movies[i];
}

const Catalog::Series *Catalog::seriesById(const QString &id) const
{
    const int i = m_seriesIndex.value(id, -1);
    return i < 0 ? nullptr : &m_series[i];
}

// Finds an episode through its stored positions. The owner argument may be null, and it is written
// only on success, so a caller must check the result before using it.
const Catalog::Episode *Catalog::episode(const QString &id, const Series **owner) const
{
    const auto it = m_episodeIndex.constFind(id);
    if (it == m_episodeIndex.cend())
        return nullptr;
    const Series &s = m_series[it->first];
    if (owner)
        *owner = &s;
    return &s.seasons[it->second.first].episodes[it->second.second];
}
