#pragma once

#include <QString>

// Text rules shared by the catalogue filters. They mirror how the client reads live
// group titles (country codes, prefixed groups, country families), so a chip the
// client builds from our group list selects exactly the channels it counted.
namespace TextNorm {

// NFKD, combining marks dropped, trimmed, lower-cased ("Türkiye" -> "turkiye").
QString asciiFold(const QString &value);

// asciiFold plus the dotless i folded to "i", for free-text search only.
QString searchFold(const QString &value);

QString canonicalGroupTitle(const QString &title);

// 2- or 3-letter upper-case code, or empty.
QString normalizeCountryCode(const QString &value);
QString explicitCountryCode(const QString &groupTitle);
QString prefixCountryCode(const QString &groupTitle);

QString normalizeFamilyKey(const QString &value);
QString familyOfGroupTitle(const QString &groupTitle);

// "country:TR", "ulke:TR" or "turkiye" -> "TR"; empty when the filter is no country filter.
QString countryFromFilter(const QString &filter);
// "family:LATIN AMERICA" -> "LATIN AMERICA"; empty otherwise.
QString familyFromFilter(const QString &filter);

// Numeric version compare used by the update check ("2.4" == "2.4.0").
// Unparseable versions count as newer whenever the texts differ.
bool isNewerVersion(const QString &current, const QString &candidate);

} // namespace TextNorm
