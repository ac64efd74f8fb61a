/*
 * Finds a libVLC installation at run time, loads its two libraries and forwards calls to it
 * through function pointers, so the program can start without VLC installed. ensureLoaded walks
 * the candidate folders in order: tryFolder loads the libraries, resolveEntries fills the pointer
 * table, and the first folder that passes both is kept. A folder that fails is unloaded before the
 * next one is tried, and the last specific error is kept for loadErrorText. The forwarding methods
 * read the resolved table and fall back to a neutral result while a pointer is null, so
 * ensureLoaded has to succeed before they have an effect.
 */
#include "media/LibVlcRuntime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <atomic>

namespace {

// One symbol to look up by its exported name. A missing required symbol rejects the whole library,
// while a missing optional one just leaves its pointer null.
struct EntryInfo {
    const char *name;
    bool required;
};

// Resolution order; the optional ones are looked up in every case and may stay null.
constexpr EntryInfo kEntries[LibVlcRuntime::EntryCount] = {
    {"libvlc_new", true},
    {"libvlc_release", true},
    {"libvlc_media_new_location", true},
    {"libvlc_media_release", true},
    {"libvlc_media_add_option", true},
    {"libvlc_media_player_new", true},
    {"libvlc_media_player_release", true},
    {"libvlc_media_player_set_media", true},
    {"libvlc_media_player_play", true},
    {"libvlc_media_player_stop", true},
    {"libvlc_media_player_set_pause", true},
    {"libvlc_media_player_set_time", true},
    {"libvlc_media_player_get_time", true},
    {"libvlc_media_player_get_length", true},
    {"libvlc_media_player_is_playing", true},
    {"libvlc_media_player_event_manager", true},
    {"libvlc_event_attach", true},
    {"libvlc_audio_get_volume", true},
    {"libvlc_audio_set_volume", true},
    {"libvlc_audio_get_mute", true},
    {"libvlc_audio_set_mute", true},
    {"libvlc_audio_output_set", true},
    {"libvlc_media_player_set_hwnd", true},
    {"libvlc_media_player_set_nsobject", true},
    {"libvlc_media_player_set_xwindow", true},
    {"libvlc_video_get_size", true},
    {"libvlc_video_set_crop_geometry", true},
    {"libvlc_video_get_spu", true},
    {"libvlc_video_set_spu", true},
    {"libvlc_video_get_spu_description", true},
    {"libvlc_track_description_list_release", true},
    {"libvlc_video_get_aspect_ratio", false},
    {"libvlc_free", false},
    {"libvlc_video_set_aspect_ratio", false},
};

#if defined(Q_OS_WIN)
// Paths relative to a candidate folder, tried in this order. The "lib/" forms cover a root folder
// that keeps its libraries one level down.
const QStringList kMainLibraries = {QStringLiteral("libvlc.dll"), QStringLiteral("lib/libvlc.dll")};
const QStringList kCoreLibraries = {QStringLiteral("libvlccore.dll"), QStringLiteral("lib/libvlccore.dll")};
const QStringList kPluginFolders = {QStringLiteral("plugins"), QStringLiteral("lib/vlc/plugins")};
#else
// The versioned name comes first, so it is preferred when both it and the plain "libvlc.so" exist.
const QStringList kMainLibraries = {QStringLiteral("libvlc.so.5"), QStringLiteral("libvlc.so"),
                                    QStringLiteral("lib/libvlc.so.5"), QStringLiteral("lib/libvlc.so")};
const QStringList kCoreLibraries = {QStringLiteral("libvlccore.so.9"), QStringLiteral("libvlccore.so"),
                                    QStringLiteral("lib/libvlccore.so.9"), QStringLiteral("lib/libvlccore.so")};
// A system library folder keeps the plugins in "vlc/plugins" beside the libraries.
const QStringList kPluginFolders = {QStringLiteral("plugins"), QStringLiteral("lib/vlc/plugins"),
                                    QStringLiteral("vlc/plugins")};
#endif

// Returns the path of the first name that exists as the wanted kind, or an empty string. With
// "/usr/lib64" holding "libvlc.so" but not "libvlc.so.5", the result is "/usr/lib64/libvlc.so". A
// link to a file counts as a file.
QString firstExisting(const QString &folder, const QStringList &names, bool wantDirectory)
{
    const QDir dir(folder);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        const QFileInfo info(path);
        if (wantDirectory ? info.isDir() : info.isFile())
            return path;
    }
    return {};
}

} // namespace

namespace {
// Null means no override was given, so instance() uses the default folders.
QStringList *g_instanceFolders = nullptr;
std::atomic<bool> g_instanceCreated{false};
} // namespace

// The folder list is read once, when the static object is built on the first call. Nothing is
// loaded here; that waits for ensureLoaded.
LibVlcRuntime &LibVlcRuntime::instance()
{
    static LibVlcRuntime runtime(g_instanceFolders ? *g_instanceFolders : defaultFixedFolders());
    g_instanceCreated.store(true);
    return runtime;
}

// Has to run before the first instance() call; after it, the list is left as it was and the result
// is false. An earlier call can be repeated, the last list winning, and an empty list means no
// fixed folders rather than the defaults.
bool LibVlcRuntime::setInstanceFixedFolders(const QStringList &folders)
{
    if (g_instanceCreated.load())
        return false;
    // Static, because g_instanceFolders keeps pointing at it after this function returns.
    static QStringList stored;
    stored = folders;
    g_instanceFolders = &stored;
    return true;
}

LibVlcRuntime::LibVlcRuntime(const QStringList &fixedFolders)
    : m_fixedFolders(fixedFolders)
{
}

QStringList LibVlcRuntime::defaultFixedFolders()
{
#if defined(Q_OS_WIN)
    return {QStringLiteral("C:/Program Files/VideoLAN/VLC"), QStringLiteral("C:/Program Files (x86)/VideoLAN/VLC")};
#else
    QStringList folders;
#ifdef CORVALE_SYSTEM_LIBDIR
    folders << QStringLiteral(CORVALE_SYSTEM_LIBDIR);
#endif
    folders << QStringLiteral("/usr/lib64") << QStringLiteral("/usr/lib");
    return folders;
#endif
}

// Search order: LIBVLC_ROOT, the application's folder, its "vlc" subfolder, then the fixed
// folders. A repeated folder keeps its first place: LIBVLC_ROOT set to "C:\VLC" and a fixed
// "C:/VLC" give one entry, since slashes are unified before the comparison.
QStringList LibVlcRuntime::candidateFolders() const
{
    QStringList folders;
    const auto add = [&folders](QString folder) {
        folder = folder.trimmed();
        folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!folder.isEmpty() && !folders.contains(folder))
            folders << folder;
    };
    // An unset variable reads as an empty string, which add() drops.
    add(qEnvironmentVariable("LIBVLC_ROOT"));
    // Qt can tell the application's folder only once an application object exists; without one,
    // both entries are left out.
    if (QCoreApplication::instance()) {
        const QString appDir = QCoreApplication::applicationDirPath();
        add(appDir);
        add(QDir(appDir).filePath(QStringLiteral("vlc")));
    }
    for (const QString &folder : m_fixedFolders)
        add(folder);
    return folders;
}

// Reports the current state without starting a load, unlike loadErrorText.
QString LibVlcRuntime::loadedLibraryPath() const
{
    return m_main.isLoaded() ? m_main.fileName() : QString();
}

// Puts the folder in front so that it is searched first: "C:\Windows" with "C:\VLC" becomes
// "C:\VLC;C:\Windows". A path that already contains the folder's text comes back unchanged.
QByteArray LibVlcRuntime::pathWithRuntimeFolder(const QByteArray &path, const QString &runtimeFolder)
{
    const QByteArray folder = runtimeFolder.toUtf8();
    if (path.contains(folder))
        return path;
    return folder + ';' + path;
}

// Searches once per object. Later calls return the first outcome, so a VLC installed after a
// failed attempt is not picked up by the same object.
bool LibVlcRuntime::ensureLoaded()
{
    if (m_loadAttempted)
        return m_main.isLoaded();
    // Set before the search so that a failure counts as the attempt too.
    m_loadAttempted = true;

    for (const QString &folder : candidateFolders()) {
        if (!tryFolder(folder))
            continue;
        if (resolveEntries()) {
            // An earlier folder may have left an error that no longer applies.
            m_loadError.clear();
            return true;
        }
        // The libraries loaded but a required symbol is missing. They are unloaded so that the
        // next folder starts with no library and no pointers from this one.
        m_loadError = QStringLiteral("libVLC sembolleri tam cozulmedi.");
        unloadBoth();
    }
    // The general "not found" text is used when no folder gave a more specific error. If one
    // folder fails to load and the rest hold no library, the load error stays.
    if (m_loadError.isEmpty())
        m_loadError = QStringLiteral("libVLC runtime bulunamadi.");
    return false;
}

// Runs the search if it has not happened yet; the text is empty after a successful load.
QString LibVlcRuntime::loadErrorText()
{
    ensureLoaded();
    return m_loadError;
}

// On success the main library is loaded but its symbols are not yet resolved. A folder without the
// main library returns false and leaves m_loadError alone; a failed load records its reason there.
bool LibVlcRuntime::tryFolder(const QString &folder)
{
    const QString mainFile = firstExisting(folder, kMainLibraries, false);
    if (mainFile.isEmpty())
        return false;

#if defined(Q_OS_WIN)
    // libvlc.dll finds libvlccore.dll and its other DLLs through PATH.
    const QString runtimeFolder = QDir::toNativeSeparators(QFileInfo(mainFile).absolutePath());
    const QByteArray path = qgetenv("PATH");
    const QByteArray newPath = pathWithRuntimeFolder(path, runtimeFolder);
    // This changes the environment of the whole process, and the change remains even if the load
    // below fails.
    if (newPath != path)
        qputenv("PATH", newPath);
#endif

    // Loaded first so that the main library binds to this copy; a failure shows up when the main one loads.
    const QString coreFile = firstExisting(folder, kCoreLibraries, false);
    // A missing core file is not an error here, as the system loader may still find one for the
    // main library.
    if (!coreFile.isEmpty()) {
        m_core.setFileName(coreFile);
        m_core.load();
    }

    m_main.setFileName(mainFile);
    if (!m_main.load()) {
        m_loadError = QStringLiteral("libVLC yuklenemedi: %1").arg(m_main.errorString());
        // The core library may have loaded even though the main one did not, and it must not
        // linger while the next folder is tried.
        unloadBoth();
        return false;
    }

    // libVLC reads VLC_PLUGIN_PATH when an instance is created, so it has to be set before
    // newInstance. Without a plugin folder here, an existing value is kept.
    const QString plugins = firstExisting(folder, kPluginFolders, true);
    if (!plugins.isEmpty())
        qputenv("VLC_PLUGIN_PATH", QDir::toNativeSeparators(plugins).toUtf8());
    return true;
}

// Row i of kEntries fills m_entries[i], so the table must keep the order of the entry indexes. If
// row 3 is missing, rows 4 to 30 stay null, but the optional rows 31 to 33 are still looked up.
// Returns true when the required rows were all found.
bool LibVlcRuntime::resolveEntries()
{
    bool complete = true;
    for (int i = 0; i < EntryCount; ++i) {
        if (kEntries[i].required && !complete)
            continue; // the entries after the first missing one stay null
        m_entries[i] = m_main.resolve(kEntries[i].name);
        if (kEntries[i].required && !m_entries[i])
            complete = false;
    }
    return complete;
}

// The main library goes first because it depends on the core one.
void LibVlcRuntime::unloadBoth()
{
    if (m_main.isLoaded())
        m_main.unload();
    if (m_core.isLoaded())
        m_core.unload();
    // The addresses belong to the unloaded library, so calling one would crash; null makes the
    // forwarding methods fall back instead.
    for (QFunctionPointer &e : m_entries)
        e = nullptr;
}

// Forwarding operations: each calls libVLC only when the entry point is there and its required arguments
// are not null.

libvlc_instance_t *LibVlcRuntime::newInstance(int argc, const char *const *argv)
{
    // Symbols are found by name alone, so nothing checks this type against the library. It must
    // match libVLC's C declaration exactly, here and in the methods below.
    const auto f = entry<libvlc_instance_t *(*)(int, const char *const *)>(New);
    return f ? f(argc, argv) : nullptr;
}

void LibVlcRuntime::release(libvlc_instance_t *instance)
{
    const auto f = entry<void (*)(libvlc_instance_t *)>(Release);
    if (f && instance)
        f(instance);
}

// The caller owns the returned media and gives it back through mediaRelease.
libvlc_media_t *LibVlcRuntime::mediaNewLocation(libvlc_instance_t *instance, const char *location)
{
    const auto f = entry<libvlc_media_t *(*)(libvlc_instance_t *, const char *)>(MediaNewLocation);
    return (f && instance && location) ? f(instance, location) : nullptr;
}

void LibVlcRuntime::mediaRelease(libvlc_media_t *media)
{
    const auto f = entry<void (*)(libvlc_media_t *)>(MediaRelease);
    if (f && media)
        f(media);
}

void LibVlcRuntime::mediaAddOption(libvlc_media_t *media, const char *option)
{
    const auto f = entry<void (*)(libvlc_media_t *, const char *)>(MediaAddOption);
    if (f && media && option)
        f(media, option);
}

libvlc_media_player_t *LibVlcRuntime::mediaPlayerNew(libvlc_instance_t *instance)
{
    const auto f = entry<libvlc_media_player_t *(*)(libvlc_instance_t *)>(MediaPlayerNew);
    return (f && instance) ? f(instance) : nullptr;
}

void LibVlcRuntime::mediaPlayerRelease(libvlc_media_player_t *player)
{
    const auto f = entry<void (*)(libvlc_media_player_t *)>(MediaPlayerRelease);
    if (f && player)
        f(player);
}

// Only the player is checked, so a null media is passed on and clears the player's current one.
// The player holds its own reference, and the caller may release the media afterwards.
void LibVlcRuntime::mediaPlayerSetMedia(libvlc_media_player_t *player, libvlc_media_t *media)
{
    const auto f = entry<void (*)(libvlc_media_player_t *, libvlc_media_t *)>(MediaPlayerSetMedia);
    if (f && player)
        f(player, media);
}

// 0 means playback was started; -1 covers both a libVLC error and a call that could not be made.
int LibVlcRuntime::mediaPlayerPlay(libvlc_media_player_t *player)
{
    const auto f = entry<int (*)(libvlc_media_player_t *)>(MediaPlayerPlay);
    return (f && player) ? f(player) : -1;
}

// Must not be called from a libVLC event callback, where stopping can deadlock.
void LibVlcRuntime::mediaPlayerStop(libvlc_media_player_t *player)
{
    const auto f = entry<void (*)(libvlc_media_player_t *)>(MediaPlayerStop);
    if (f && player)
        f(player);
}

// Not a toggle: non-zero pauses and zero resumes.
void LibVlcRuntime::mediaPlayerSetPause(libvlc_media_player_t *player, int doPause)
{
    const auto f = entry<void (*)(libvlc_media_player_t *, int)>(MediaPlayerSetPause);
    if (f && player)
        f(player, doPause);
}

void LibVlcRuntime::mediaPlayerSetTime(libvlc_media_player_t *player, libvlc_time_t timeMs)
{
    const auto f = entry<void (*)(libvlc_media_player_t *, libvlc_time_t)>(MediaPlayerSetTime);
    if (f && player)
        f(player, timeMs);
}

// Milliseconds. 0 means the call could not be made, while libVLC itself reports -1 when there is
// no media, so callers can meet both.
libvlc_time_t LibVlcRuntime::mediaPlayerGetTime(libvlc_media_player_t *player)
{
    const auto f = entry<libvlc_time_t (*)(libvlc_media_player_t *)>(MediaPlayerGetTime);
    return (f && player) ? f(player) : 0;
}

libvlc_time_t LibVlcRuntime::mediaPlayerGetLength(libvlc_media_player_t *player)
{
    const auto f = entry<libvlc_time_t (*)(libvlc_media_player_t *)>(MediaPlayerGetLength);
    return (f && player) ? f(player) : 0;
}

int LibVlcRuntime::mediaPlayerIsPlaying(libvlc_media_player_t *player)
{
    const auto f = entry<int (*)(libvlc_media_player_t *)>(MediaPlayerIsPlaying);
    return (f && player) ? f(player) : 0;
}

// The manager belongs to the player and is not released separately.
libvlc_event_manager_t *LibVlcRuntime::mediaPlayerEventManager(libvlc_media_player_t *player)
{
    const auto f = entry<libvlc_event_manager_t *(*)(libvlc_media_player_t *)>(MediaPlayerEventManager);
    return (f && player) ? f(player) : nullptr;
}

// Returns 0 on success. userData may be null and is handed to the callback as it is. The table has
// no detach entry, so callback and userData must stay valid until the player is released.
int LibVlcRuntime::eventAttach(libvlc_event_manager_t *manager, libvlc_event_type_t type,
                               libvlc_callback_t callback, void *userData)
{
    const auto f = entry<int (*)(libvlc_event_manager_t *, libvlc_event_type_t, libvlc_callback_t, void *)>(
        EventAttach);
    return (f && manager && callback) ? f(manager, type, callback, userData) : -1;
}

int LibVlcRuntime::audioGetVolume(libvlc_media_player_t *player)
{
    const auto f = entry<int (*)(libvlc_media_player_t *)>(AudioGetVolume);
    return (f && player) ? f(player) : -1;
}

int LibVlcRuntime::audioSetVolume(libvlc_media_player_t *player, int volume)
{
    const auto f = entry<int (*)(libvlc_media_player_t *, int)>(AudioSetVolume);
    return (f && player) ? f(player, volume) : -1;
}

// 0 also stands for a call that could not be made, and libVLC may return -1 for an unknown state,
// so a plain non-zero test would read unknown as muted.
int LibVlcRuntime::audioGetMute(libvlc_media_player_t *player)
{
    const auto f = entry<int (*)(libvlc_media_player_t *)>(AudioGetMute);
    return (f && player) ? f(player) : 0;
}

void LibVlcRuntime::audioSetMute(libvlc_media_player_t *player, int mute)
{
    const auto f = entry<void (*)(libvlc_media_player_t *, int)>(AudioSetMute);
    if (f && player)
        f(player, mute);
}

// libVLC applies a changed output when playback next starts, so choose it before mediaPlayerPlay.
int LibVlcRuntime::audioOutputSet(libvlc_media_player_t *player, const char *name)
{
    const auto f = entry<int (*)(libvlc_media_player_t *, const char *)>(AudioOutputSet);
    return (f && player && name) ? f(player, name) : -1;
}

void LibVlcRuntime::mediaPlayerSetHwnd(libvlc_media_player_t *player, void *hwnd)
{
    const auto f = entry<void (*)(libvlc_media_player_t *, void *)>(MediaPlayerSetHwnd);
    if (f && player)
        f(player, hwnd);
}

void LibVlcRuntime::mediaPlayerSetXwindow(libvlc_media_player_t *player, uint32_t xid)
{
    const auto f = entry<void (*)(libvlc_media_player_t *, uint32_t)>(MediaPlayerSetXwindow);
    if (f && player)
        f(player, xid);
}

// Returns 0 on success. When a pointer or the entry is missing, the result is -1 and width and
// height are not written.
int LibVlcRuntime::videoGetSize(libvlc_media_player_t *player, unsigned num, unsigned *width, unsigned *height)
{
    const auto f = entry<int (*)(libvlc_media_player_t *, unsigned, unsigned *, unsigned *)>(VideoGetSize);
    return (f && player && width && height) ? f(player, num, width, height) : -1;
}

// A null geometry is passed on, which removes the crop.
void LibVlcRuntime::videoSetCropGeometry(libvlc_media_player_t *player, const char *geometry)
{
    const auto f = entry<void (*)(libvlc_media_player_t *, const char *)>(VideoSetCropGeometry);
    if (f && player)
        f(player, geometry);
}

int LibVlcRuntime::videoGetSpu(libvlc_media_player_t *player)
{
    const auto f = entry<int (*)(libvlc_media_player_t *)>(VideoGetSpu);
    return (f && player) ? f(player) : -1;
}

// Takes a track id from videoGetSpuDescription, not a position in that list; -1 turns subtitles
// off.
int LibVlcRuntime::videoSetSpu(libvlc_media_player_t *player, int spu)
{
    const auto f = entry<int (*)(libvlc_media_player_t *, int)>(VideoSetSpu);
    return (f && player) ? f(player, spu) : -1;
}

// The caller frees the list with trackDescriptionListRelease. Null can also mean that there are no
// subtitle tracks.
libvlc_track_description_t *LibVlcRuntime::videoGetSpuDescription(libvlc_media_player_t *player)
{
    const auto f = entry<libvlc_track_description_t *(*)(libvlc_media_player_t *)>(VideoGetSpuDescription);
    return (f && player) ? f(player) : nullptr;
}

void LibVlcRuntime::trackDescriptionListRelease(libvlc_track_description_t *list)
{
    const auto f = entry<void (*)(libvlc_track_description_t *)>(TrackDescriptionListRelease);
    if (f && list)
        f(list);
}

// An optional entry, so null may just mean this library lacks it. A returned string was allocated
// by libVLC and goes back through vlcFree, since the C runtime's free may use another heap on
// Windows.
char *LibVlcRuntime::videoGetAspectRatio(libvlc_media_player_t *player)
{
    const auto f = entry<char *(*)(libvlc_media_player_t *)>(VideoGetAspectRatio);
    return (f && player) ? f(player) : nullptr;
}

void LibVlcRuntime::vlcFree(void *pointer)
{
    const auto f = entry<void (*)(void *)>(Free);
    if (f && pointer)
        f(pointer);
}

// Does nothing when the optional entry is missing. A null aspect is passed on and restores the
// default ratio.
void LibVlcRuntime::videoSetAspectRatio(libvlc_media_player_t *player, const char *aspect)
{
    const auto f = entry<void (*)(libvlc_media_player_t *, const char *)>(VideoSetAspectRatio);
    if (f && player)
        f(player, aspect);
}

// Hides the platform's handle type from callers. The window should be set before playback starts.
void LibVlcRuntime::mediaPlayerSetWindow(libvlc_media_player_t *player, quint64 handle)
{
#if defined(Q_OS_WIN)
    // Going through quintptr first gives an integer of pointer size, as a 32-bit build has
    // pointers narrower than quint64.
    mediaPlayerSetHwnd(player, reinterpret_cast<void *>(static_cast<quintptr>(handle)));
#else
    // The handle is taken as an X11 window id, which fits in 32 bits.
    mediaPlayerSetXwindow(player, static_cast<uint32_t>(handle));
#endif
}
