#pragma once

#include "media/LibVlcTypes.h"

#include <QByteArray>
#include <QLibrary>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// libVLC loaded at run time from a VLC installation; the client never links it.
//
// The first forwarding call searches the candidate folders (LIBVLC_ROOT, the application's folder and its
// "vlc" folder, then the platform's fixed folders) once per process. Every libVLC call of the client goes
// through a forwarding operation below, named after its entry point (libvlc_media_player_play ->
// mediaPlayerPlay); each returns a fixed failure value while libVLC is unavailable, the entry point is
// missing or one of its required arguments is null, so callers never hold a raw function pointer.
//
// Use LibVlcRuntime::instance(). Separate objects exist only so tests can run the search in isolation.
class LibVlcRuntime
{
public:
    // Index of each entry point in resolution order.
    enum Entry : int {
        New, Release, MediaNewLocation, MediaRelease, MediaAddOption, MediaPlayerNew, MediaPlayerRelease,
        MediaPlayerSetMedia, MediaPlayerPlay, MediaPlayerStop, MediaPlayerSetPause, MediaPlayerSetTime,
        MediaPlayerGetTime, MediaPlayerGetLength, MediaPlayerIsPlaying, MediaPlayerEventManager, EventAttach,
        AudioGetVolume, AudioSetVolume, AudioGetMute, AudioSetMute, AudioOutputSet, MediaPlayerSetHwnd,
        MediaPlayerSetNsobject, MediaPlayerSetXwindow, VideoGetSize, VideoSetCropGeometry, VideoGetSpu,
        VideoSetSpu, VideoGetSpuDescription, TrackDescriptionListRelease, VideoGetAspectRatio, Free,
        VideoSetAspectRatio, EntryCount
    };

    static LibVlcRuntime &instance();

    // Replaces the fixed folders the process-wide instance will search (tests that must not find the
    // system's libVLC). Only before the first instance() call; returns false, changing nothing, after it.
    static bool setInstanceFixedFolders(const QStringList &folders);

    // fixedFolders are searched after LIBVLC_ROOT and the application folders.
    explicit LibVlcRuntime(const QStringList &fixedFolders = defaultFixedFolders());
    ~LibVlcRuntime() = default;
    LibVlcRuntime(const LibVlcRuntime &) = delete;
    LibVlcRuntime &operator=(const LibVlcRuntime &) = delete;

    // Windows: the two VideoLAN folders under Program Files. Linux: the system's library folders.
    static QStringList defaultFixedFolders();

    bool ensureLoaded();
    QString loadErrorText();

    // Diagnostics: the candidate folders as the search sees them now, and the main library that loaded.
    QStringList candidateFolders() const;
    QString loadedLibraryPath() const;
    bool isResolved(Entry entry) const { return m_entries[entry] != nullptr; }

    // The value "PATH" should take so that runtimeFolder (native separators) is searched first;
    // unchanged when it already contains the folder. Only applied on Windows.
    static QByteArray pathWithRuntimeFolder(const QByteArray &path, const QString &runtimeFolder);

    libvlc_instance_t *newInstance(int argc, const char *const *argv);
    void release(libvlc_instance_t *instance);
    libvlc_media_t *mediaNewLocation(libvlc_instance_t *instance, const char *location);
    void mediaRelease(libvlc_media_t *media);
    void mediaAddOption(libvlc_media_t *media, const char *option);
    libvlc_media_player_t *mediaPlayerNew(libvlc_instance_t *instance);
    void mediaPlayerRelease(libvlc_media_player_t *player);
    void mediaPlayerSetMedia(libvlc_media_player_t *player, libvlc_media_t *media);
    int mediaPlayerPlay(libvlc_media_player_t *player);
    void mediaPlayerStop(libvlc_media_player_t *player);
    void mediaPlayerSetPause(libvlc_media_player_t *player, int doPause);
    void mediaPlayerSetTime(libvlc_media_player_t *player, libvlc_time_t timeMs);
    libvlc_time_t mediaPlayerGetTime(libvlc_media_player_t *player);
    libvlc_time_t mediaPlayerGetLength(libvlc_media_player_t *player);
    int mediaPlayerIsPlaying(libvlc_media_player_t *player);
    libvlc_event_manager_t *mediaPlayerEventManager(libvlc_media_player_t *player);
    int eventAttach(libvlc_event_manager_t *manager, libvlc_event_type_t type, libvlc_callback_t callback,
                    void *userData);
    int audioGetVolume(libvlc_media_player_t *player);
    int audioSetVolume(libvlc_media_player_t *player, int volume);
    int audioGetMute(libvlc_media_player_t *player);
    void audioSetMute(libvlc_media_player_t *player, int mute);
    int audioOutputSet(libvlc_media_player_t *player, const char *name);
    void mediaPlayerSetHwnd(libvlc_media_player_t *player, void *hwnd);
    void mediaPlayerSetXwindow(libvlc_media_player_t *player, uint32_t xid);
    int videoGetSize(libvlc_media_player_t *player, unsigned num, unsigned *width, unsigned *height);
    void videoSetCropGeometry(libvlc_media_player_t *player, const char *geometry);
    int videoGetSpu(libvlc_media_player_t *player);
    int videoSetSpu(libvlc_media_player_t *player, int spu);
    libvlc_track_description_t *videoGetSpuDescription(libvlc_media_player_t *player);
    void trackDescriptionListRelease(libvlc_track_description_t *list);
    char *videoGetAspectRatio(libvlc_media_player_t *player); // optional entry point
    void vlcFree(void *pointer);                               // libvlc_free, optional entry point
    // Forces the picture's display aspect ("16:9"); null gives the stream's own back. Optional.
    void videoSetAspectRatio(libvlc_media_player_t *player, const char *aspect);

    // Hands a NativeVideoSurface handle to a player the way this platform needs it:
    // set_hwnd on Windows, set_xwindow on X11.
    void mediaPlayerSetWindow(libvlc_media_player_t *player, quint64 handle);

private:
    bool tryFolder(const QString &folder);
    bool resolveEntries();
    void unloadBoth();
    template<typename F> F entry(Entry e) { return ensureLoaded() ? reinterpret_cast<F>(m_entries[e]) : nullptr; }

    QStringList m_fixedFolders;
    QLibrary m_main;
    QLibrary m_core;
    bool m_loadAttempted = false;
    QString m_loadError;
    QFunctionPointer m_entries[EntryCount] = {};
};
