#pragma once

// The folders the client keeps for its user, made owner-only when the client starts: a client of
// an earlier version left them (and the settings, the session key and the personal store in them)
// readable by every local user.

#include <QStringList>

namespace corvale::startup {

// The client's own folders that exist now: the settings' organisation folder, the data and cache
// folders of the organisation, and the saved-files folder in the documents folder. Needs the
// application's organisation and name set.
QStringList privateDataFolders();
// Older clients saved the access code straight into the documents folder.
QStringList legacySavedFiles();

// Tightens all of them; safe to run beside the start-up, on a worker.
void tightenPrivateData(const QStringList &folders, const QStringList &files);

} // namespace corvale::startup
