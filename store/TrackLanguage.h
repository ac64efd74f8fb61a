#pragma once

// One key per language for audio and subtitle tracks, whatever form the track names it in: the
// backend's audio tracks carry a code ("tur", "tr"), libVLC's subtitle tracks only a name
// ("Track 2 - [Türkçe]", "English"). A remembered choice is the key; the next title's tracks are
// matched on it.

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace corvale::store {

// "tr", "en", ... for a known language; otherwise the language field itself, folded to plain
// lower case; empty when nothing names a language.
QString languageKey(const QString &language, const QString &title);
QString languageKeyOfTrack(const QVariantMap &track);

// The id of the first track in the remembered language; empty when there is no such track or no
// remembered language.
QString trackIdForLanguage(const QVariantList &tracks, const QString &key);

} // namespace corvale::store
