/*
 * Reduces the many ways a track can name its language to one short key, so that a choice made on
 * one title can be found among another title's tracks. Text is folded to plain lower case, then
 * looked up in a fixed table; languageKey() tries the language field first and the title only when
 * that field is empty.
 */
#include "store/TrackLanguage.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace corvale::store {

namespace {

struct Language
{
    const char *key;
    std::array<const char *, 6> names; // codes and names in plain lower-case ASCII
};

// The languages this service's titles come in; anything else is matched by its own code.
constexpr std::array<Language, 9> kLanguages{{
    {"tr", {"tr", "tur", "turkish", "turkce", "turk", nullptr}},
    {"en", {"en", "eng", "english", "ingilizce", nullptr, nullptr}},
    {"de", {"de", "deu", "ger", "german", "deutsch", "almanca"}},
    {"fr", {"fr", "fra", "fre", "french", "francais", "fransizca"}},
    {"es", {"es", "spa", "spanish", "espanol", "ispanyolca", nullptr}},
    {"it", {"it", "ita", "italian", "italiano", "italyanca", nullptr}},
    {"ru", {"ru", "rus", "russian", "rusca", nullptr, nullptr}},
    {"ar", {"ar", "ara", "arabic", "arapca", nullptr, nullptr}},
    {"ja", {"ja", "jpn", "japanese", "japonca", nullptr, nullptr}},
}};

// Lower case without accents, dotless i folded: "Türkçe" -> "turkce", "İngilizce" -> "ingilizce".
QString fold(const QString &text)
{
    // Decomposition splits an accented letter into base letter and mark, and the loop drops the
    // mark. Dotless i has no decomposition, so it needs its own case.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c == QChar(0x0131))
            out.append(QLatin1Char('i'));
        else
            out.append(c.toLower());
    }
    return out.trimmed();
}

// Whole-word match only; unused name slots are null and are skipped.
const char *keyOfWord(const QString &word)
{
    for (const Language &language : kLanguages)
        for (const char *name : language.names)
            if (name && word == QLatin1String(name))
                return language.key;
    return nullptr;
}

} // namespace

// A non-empty language field decides alone: "tr-TR" gives "tr", and an unlisted "pt-BR" gives
// "pt". With the field empty, "Track 2 - [Türkçe]" splits into "track" and "turkce" and gives
// "tr".
QString languageKey(const QString &language, const QString &title)
{
    const QString code = fold(language);
    if (!code.isEmpty()) {
        // "tr-TR", "en_US": the part before the region.
        const QString base = code.section(QRegularExpression(QStringLiteral("[-_]")), 0, 0);
        if (const char *key = keyOfWord(base))
            return QString::fromLatin1(key);
        return base;
    }
    static const QRegularExpression words(QStringLiteral("[^a-z]+"));
    // For "It - English" the long words are tried first, so the result is "en", not "it".
    const QStringList parts = fold(title).split(words, Qt::SkipEmptyParts);
    // A name ("English") says more than a two-letter word that happens to be a code.
    for (const QString &part : parts)
        if (part.size() > 2)
            if (const char *key = keyOfWord(part))
                return QString::fromLatin1(key);
    for (const QString &part : parts)
        if (part.size() == 2)
            if (const char *key = keyOfWord(part))
                return QString::fromLatin1(key);
    return QString();
}

QString languageKeyOfTrack(const QVariantMap &track)
{
    return languageKey(track.value(QStringLiteral("language")).toString(), track.value(QStringLiteral("title")).toString());
}

QString trackIdForLanguage(const QVariantList &tracks, const QString &key)
{
    // Tracks that name no language also have an empty key, so an empty key would otherwise match
    // the first of them.
    if (key.isEmpty())
        return QString();
    for (const QVariant &value : tracks) {
        const QVariantMap track = value.toMap();
        if (languageKeyOfTrack(track) == key)
            return track.value(QStringLiteral("id")).toString();
    }
    return QString();
}

} // namespace corvale::store
