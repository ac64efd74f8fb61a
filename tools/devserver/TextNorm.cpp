/*
 * Reduces titles, filters and versions to plain forms that can be compared. Nearly all of it rests
 * on asciiFold: the group title functions first map title variants to one name and then look for a
 * country code or a family, while the filter functions read the same codes and families out of a
 * filter string. An empty result means that nothing matched. The functions keep no state apart
 * from constant tables and patterns.
 */
#include "TextNorm.h"

#include <QRegularExpression>
#include <QStringList>

namespace TextNorm {

QString asciiFold(const QString &value)
{
    if (value.isEmpty())
        return {};
    const QString decomposed = value.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    // Decomposition splits a letter from its accents, and the range U+0300 to U+036F then drops
    // the accents. "İ" becomes "I" plus a dot above, so it ends as a plain "i"; the dotless "ı"
    // has no decomposition and stays.
    for (const QChar c : decomposed) {
        const ushort u = c.unicode();
        if (u >= 0x0300 && u <= 0x036F)
            continue;
        out.append(c);
    }
    return out.trimmed().toLower();
}

QString searchFold(const QString &value)
{
    QString folded = asciiFold(value);
    // "Işık" leaves asciiFold as "isık" and becomes "isik" here.
    folded.replace(QChar(0x0131), QLatin1Char('i'));
    return folded;
}

// The comparison uses the folded text, but any other title comes back only trimmed, with its case
// and accents kept.
QString canonicalGroupTitle(const QString &title)
{
    const QString trimmed = title.trimmed();
    const QString folded = asciiFold(trimmed);
    if (folded == QLatin1String("adults +18") || folded == QLatin1String("xxx adults")
        || folded == QLatin1String("xxx:adults"))
        return QStringLiteral("Adults");
    return trimmed;
}

// Characters other than ASCII letters are skipped, not refused: "t-r" gives "TR", while "turkey"
// has six letters and gives an empty string.
QString normalizeCountryCode(const QString &value)
{
    QString letters;
    for (const QChar c : value) {
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            letters.append(c.toUpper());
    }
    return (letters.size() == 2 || letters.size() == 3) ? letters : QString();
}

// The whole title has to be the code: "Usa" gives "USA", "USA Sports" gives nothing. No list of
// countries is consulted, so a bare "VIP" counts as a code too.
QString explicitCountryCode(const QString &groupTitle)
{
    static const QRegularExpression re(QStringLiteral("^[a-z]{2,3}$"));
    const QString folded = asciiFold(canonicalGroupTitle(groupTitle));
    return re.match(folded).hasMatch() ? folded.toUpper() : QString();
}

// The code must be followed by a colon or hyphen, with optional spaces between: "TR : Spor" gives
// "TR".
QString prefixCountryCode(const QString &groupTitle)
{
    static const QRegularExpression re(QStringLiteral("^([a-z]{2,3})\\s*[:\\-]"));
    const auto m = re.match(asciiFold(canonicalGroupTitle(groupTitle)));
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

QString normalizeFamilyKey(const QString &value)
{
    return asciiFold(value).simplified().toUpper();
}

QString familyOfGroupTitle(const QString &groupTitle)
{
    const QString canonical = canonicalGroupTitle(groupTitle);
    const QString key = normalizeFamilyKey(canonical);
    if (key.isEmpty() || !explicitCountryCode(canonical).isEmpty() || !prefixCountryCode(canonical).isEmpty())
        return {};
    static const QStringList roots = {QStringLiteral("LATIN AMERICA"), QStringLiteral("ARAB COUNTRIES"),
                                      QStringLiteral("CZECH AND SLOWAK"), QStringLiteral("EX-YU")};
    // Roots of several words are tried before the first-word rule, which would cut "LATIN AMERICA
    // VIP" down to "LATIN". The added space stops a root from matching inside a longer word.
    for (const QString &root : roots) {
        if (key == root || key.startsWith(root + QLatin1Char(' ')))
            return root;
    }
    const QString first = key.section(QLatin1Char(' '), 0, 0);
    static const QStringList noFamily = {QStringLiteral("VIP"), QStringLiteral("SPORT"), QStringLiteral("ARABIC"),
                                         QStringLiteral("KURDISH"), QStringLiteral("7/24")};
    return noFamily.contains(first) ? QString() : first;
}

QString countryFromFilter(const QString &filter)
{
    const QString folded = asciiFold(filter);
    if (folded.isEmpty())
        return {};
    if (folded == QLatin1String("turkiye"))
        return QStringLiteral("TR");
    // Folding has already turned "Ülke:" into "ulke:". A known prefix with an unusable code, such
    // as "country:turkey", also ends in an empty string.
    for (const QLatin1String prefix : {QLatin1String("country:"), QLatin1String("ulke:")}) {
        if (folded.startsWith(prefix))
            return normalizeCountryCode(folded.mid(prefix.size()).trimmed());
    }
    return {};
}

QString familyFromFilter(const QString &filter)
{
    const QString folded = asciiFold(filter);
    if (!folded.startsWith(QLatin1String("family:")))
        return {};
    return normalizeFamilyKey(folded.mid(7));
}

// Build and pre-release suffixes are cut off, so "2.4.0-beta+7" gives 2, 4, 0. One to five numbers
// are accepted; "v2.4" gives an empty list.
static QList<int> parseVersion(const QString &text)
{
    QString v = text.trimmed();
    v = v.section(QLatin1Char('+'), 0, 0).section(QLatin1Char('-'), 0, 0).trimmed();
    static const QRegularExpression re(QStringLiteral("^\\d+(?:\\.\\d+){0,4}$"));
    if (!re.match(v).hasMatch())
        return {};
    QList<int> parts;
    for (const QString &p : v.split(QLatin1Char('.')))
        parts.append(p.toInt());
    return parts;
}

bool isNewerVersion(const QString &current, const QString &candidate)
{
    if (current.trimmed().isEmpty() || candidate.trimmed().isEmpty())
        return false;
    const QList<int> a = parseVersion(current);
    const QList<int> b = parseVersion(candidate);
    if (a.isEmpty() || b.isEmpty())
        return current.trimmed() != candidate.trimmed();
    // Parts are compared as numbers, so 2.10 is newer than 2.9, and missing parts count as 0.
    // Since suffixes are gone, "2.4.0-beta" and "2.4.0" are equal.
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a[i] : 0;
        const int y = i < b.size() ? b[i] : 0;
        if (x != y)
            return y > x;
    }
    return false;
}

} // namespace TextNorm
