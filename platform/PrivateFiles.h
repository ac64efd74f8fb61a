#pragma once

// The user's own files kept from other local users: the settings, the session key, the personal
// store, caches and the files the client saves for the user.
//
// Linux: new files and folders of the process are made owner-only (umask 077), and what an older
// client left readable is tightened at start (group and other bits dropped; links never followed,
// nothing of another owner touched). Windows: the per-user locations already carry the user's
// access list, so there is nothing to tighten.
// Qt-free on purpose: the Windows side compiles with a bare cross compiler.

#include <string>

namespace corvale::platform {

// From now on every file and folder this process creates is readable by its user only.
void restrictNewFilesToUser();

// The folder (created when missing, with its parents) is the user's alone. With `recursive`,
// every file and folder under it is tightened as well. False when the folder cannot be made or
// belongs to someone else.
bool makeFolderPrivate(const std::string &path, bool recursive = false);

// One existing file made owner-only; true when it is (also when it already was), false when it
// is missing, not a regular file, someone else's or cannot be changed.
bool makeFilePrivate(const std::string &path);

} // namespace corvale::platform
