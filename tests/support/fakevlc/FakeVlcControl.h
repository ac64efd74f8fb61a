#pragma once

// Test-side handle on the fake libVLC (tests/support/fakevlc).
//
// The fake is a shared library built as "libvlc.so.5" (plus a "libvlccore.so.9" and an empty plugins
// folder) under <build>/fakevlc/lib. A test that runs against it is declared with corvale_test(...) and then
// `corvale_use_fakevlc(<test name>)` (tests/support/fakevlc.cmake), which builds the fake first and sets
// LIBVLC_ROOT=<build>/fakevlc for the test, so LibVlcRuntime::instance() loads the fake through the ordinary
// search. FakeVlcControl opens the very same file and resolves the fake's control interface.
//
// Two more copies are built for loader failures: CORVALE_FAKEVLC_MISSING_ROOT (lacks the required
// libvlc_video_set_crop_geometry: "libVLC sembolleri tam cozulmedi.") and CORVALE_FAKEVLC_NOOPTIONAL_ROOT
// (lacks the optional aspect-ratio and libvlc_free entry points); corvale_use_fakevlc makes all three roots
// known to the test's code as macros. A test of "libVLC cannot be loaded" needs its own process: call
// LibVlcRuntime::setInstanceFixedFolders({}) before anything uses the runtime (otherwise Debian's libVLC in
// the system folder is found after the broken copy), and point LIBVLC_ROOT at the missing-symbol copy by
// appending it to the test's ENVIRONMENT after corvale_use_fakevlc (see tests/unit/media/media.cmake).
//
// What the fake does:
// - Exports the libVLC 3 entry points the client resolves (plus libvlc_event_detach). Objects are counted
//   from 0 per kind in creation order since the last reset(): instance 0, media 0, 1, ..., player 0, 1, ...
//   Tests name players by that index.
// - Records every call in order: calls() gives one JSON object per call, {"fn": entry point, ...} with
//   "instance"/"media"/"player" indexes and the arguments: "args" (libvlc_new), "location", "option",
//   "value" (ints: pause, time, volume, mute, spu), "geometry" (crop text or null), "name" (audio output),
//   "window" (set_xwindow / set_hwnd handle), "type" (event attach), and "result" where the call returns one.
// - state() is a snapshot: per player its media "location" and "options", "volume", "mute", "output",
//   "crop" (null when cleared), "aspect" (as get_aspect_ratio reports it; set_aspect_ratio sets it), "spu", "xwindow", "hwnd", "playing", "state", "time", "length", the attached
//   event "listeners"; instance "args"; and "outstanding" counts of media not yet released, subtitle lists
//   not released with libvlc_track_description_list_release and aspect strings not given to libvlc_free.
// - errors() lists misuse it noticed: calls on released or unknown objects, double releases, libVLC calls
//   made from inside an event callback (real libVLC dead-locks there). A sound test expects it empty.
// - Scripted results: failNew / failMediaNew / failPlayerNew make the next `count` creations return null
//   (-1: all until reset); setPlayResult is the default result of libvlc_media_player_play, queuePlayResult
//   gives one-off results used first (a player without media always gets -1, as libVLC does);
//   setAudioOutputs restricts which names libvlc_audio_output_set accepts (default: all);
//   ignoreAudioSets(n) makes the next n set_volume/set_mute calls be recorded but not take effect, as before
//   libVLC's audio output exists; per-player values: time, length, playing, video size (get_size fails
//   while it is 0x0), aspect ratio text (null by default), subtitle tracks and current subtitle,
//   volume and mute as libVLC reports them.
// - Events: raiseEvent(player, type, value, delayMs) queues one event, delivered on the fake's own thread
//   to every callback attached for that type, in the order raised (ordered by due time). `value` fills the
//   event's payload: Buffering -> new_cache, Vout -> new_count, Time/LengthChanged -> new_time/new_length,
//   PositionChanged -> new_position. Raising Playing/Paused/Stopped/EndReached/EncounteredError also
//   moves the player's is_playing state. Real libVLC follows EndReached and EncounteredError with Stopped
//   within milliseconds: raise both to imitate it. waitIdle() returns once every queued event has been
//   delivered (then process Qt events to run the queued handlers).
// - setAutoEvents(true): a successful play raises Opening, Playing (+30 ms) and Vout (+40 ms); stop of an
//   active player raises Stopped; set_pause raises Paused / Playing.
// - Handles are freed as libVLC frees them: a media once the client and every player let it go, a player
//   on its release (its queued events dropped, one in delivery waited for), an instance once the client
//   and its players let it go. live(kind) counts the objects not freed yet ("instances", "media",
//   "players"), across resets: once the client's controllers are gone, every count must be back where it
//   was. A handle the client never releases is also a leak the leak checker reports with the client's
//   stack. state() still shows a freed object as it was when freed.
// reset() clears all of it (pending events are dropped); objects created before and not released yet stay
// valid but are logged with index -1.

#include "media/LibVlcTypes.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <type_traits>
#include <dlfcn.h>

class FakeVlcControl
{
public:
    static QString defaultLibraryPath()
    {
#ifdef CORVALE_FAKEVLC_ROOT
        const QString fallback = QStringLiteral(CORVALE_FAKEVLC_ROOT);
#else
        const QString fallback;
#endif
        const QString root = qEnvironmentVariable("LIBVLC_ROOT", fallback);
        return root + QStringLiteral("/lib/libvlc.so.5");
    }

    explicit FakeVlcControl(const QString &libraryPath = defaultLibraryPath())
    {
        m_handle = dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            m_error = QString::fromLocal8Bit(dlerror());
            return;
        }
        bool ok = true;
        const auto get = [this, &ok](auto &fn, const char *name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(m_handle, name));
            if (!fn) {
                ok = false;
                m_error = QStringLiteral("missing %1").arg(QLatin1String(name));
            }
        };
        get(m_reset, "fakevlc_reset");
        get(m_clearCalls, "fakevlc_clear_calls");
        get(m_failNew, "fakevlc_fail_new");
        get(m_failMediaNew, "fakevlc_fail_media_new");
        get(m_failPlayerNew, "fakevlc_fail_player_new");
        get(m_setPlayResult, "fakevlc_set_play_result");
        get(m_queuePlayResult, "fakevlc_queue_play_result");
        get(m_setAudioOutputs, "fakevlc_set_audio_outputs");
        get(m_ignoreAudioSets, "fakevlc_ignore_audio_sets");
        get(m_setAutoEvents, "fakevlc_set_auto_events");
        get(m_playerCount, "fakevlc_player_count");
        get(m_liveCount, "fakevlc_live_count");
        get(m_raiseEventAfter, "fakevlc_raise_event_after");
        get(m_waitIdle, "fakevlc_wait_idle");
        get(m_setTime, "fakevlc_set_time");
        get(m_setLength, "fakevlc_set_length");
        get(m_setPlaying, "fakevlc_set_playing");
        get(m_setVideoSize, "fakevlc_set_video_size");
        get(m_setAspectRatio, "fakevlc_set_aspect_ratio");
        get(m_clearSpuTracks, "fakevlc_clear_spu_tracks");
        get(m_addSpuTrack, "fakevlc_add_spu_track");
        get(m_setSpu, "fakevlc_set_spu");
        get(m_setVolumeState, "fakevlc_set_volume_state");
        get(m_setMuteState, "fakevlc_set_mute_state");
        get(m_callsJson, "fakevlc_calls_json");
        get(m_errorsJson, "fakevlc_errors_json");
        get(m_stateJson, "fakevlc_state_json");
        get(m_freeText, "fakevlc_free_text");
        m_valid = ok;
    }

    ~FakeVlcControl()
    {
        // The library stays loaded for LibVlcRuntime; this only drops our reference.
        if (m_handle)
            dlclose(m_handle);
    }

    FakeVlcControl(const FakeVlcControl &) = delete;
    FakeVlcControl &operator=(const FakeVlcControl &) = delete;

    bool isValid() const { return m_valid; }
    QString errorString() const { return m_error; }

    void reset() { m_reset(); }
    void clearCalls() { m_clearCalls(); }
    void failNew(int count = 1) { m_failNew(count); }
    void failMediaNew(int count = 1) { m_failMediaNew(count); }
    void failPlayerNew(int count = 1) { m_failPlayerNew(count); }
    void setPlayResult(int result) { m_setPlayResult(result); }
    void queuePlayResult(int result) { m_queuePlayResult(result); }
    void setAudioOutputs(const QStringList &accepted) { m_setAudioOutputs(accepted.join(QLatin1Char(',')).toUtf8().constData()); }
    void acceptAllAudioOutputs() { m_setAudioOutputs(nullptr); }
    void ignoreAudioSets(int count) { m_ignoreAudioSets(count); }
    void setAutoEvents(bool on) { m_setAutoEvents(on ? 1 : 0); }
    int playerCount() const { return m_playerCount(); }
    // Objects of one kind not freed yet: "instances", "media" or "players".
    long live(const char *kind) const { return m_liveCount(kind); }

    // Returns false when there is no such player.
    bool raiseEvent(int player, int type, double value = 0, int delayMs = 0)
    {
        return m_raiseEventAfter(player, type, value, delayMs) == 0;
    }
    bool waitIdle(int timeoutMs = 5000) { return m_waitIdle(timeoutMs) == 1; }

    bool setTime(int player, qint64 ms) { return m_setTime(player, ms) == 0; }
    bool setLength(int player, qint64 ms) { return m_setLength(player, ms) == 0; }
    bool setPlaying(int player, bool playing) { return m_setPlaying(player, playing ? 1 : 0) == 0; }
    bool setVideoSize(int player, unsigned width, unsigned height) { return m_setVideoSize(player, width, height) == 0; }
    // Null: libvlc_video_get_aspect_ratio returns null.
    bool setAspectRatio(int player, const char *aspect) { return m_setAspectRatio(player, aspect) == 0; }
    bool clearSpuTracks(int player) { return m_clearSpuTracks(player) == 0; }
    // Null name: the description carries no name.
    bool addSpuTrack(int player, int id, const char *name) { return m_addSpuTrack(player, id, name) == 0; }
    bool setSpu(int player, int id) { return m_setSpu(player, id) == 0; }
    bool setVolumeState(int player, int volume) { return m_setVolumeState(player, volume) == 0; }
    bool setMuteState(int player, bool mute) { return m_setMuteState(player, mute ? 1 : 0) == 0; }

    QJsonArray calls() const { return QJsonDocument::fromJson(take(m_callsJson())).array(); }

    // Only the calls of one entry point, e.g. calls("libvlc_media_add_option").
    QJsonArray calls(const QString &fn) const
    {
        QJsonArray out;
        for (const QJsonValue &v : calls())
            if (v.toObject().value(QLatin1String("fn")).toString() == fn)
                out.append(v);
        return out;
    }

    QStringList callNames() const
    {
        QStringList out;
        for (const QJsonValue &v : calls())
            out << v.toObject().value(QLatin1String("fn")).toString();
        return out;
    }

    QJsonObject state() const { return QJsonDocument::fromJson(take(m_stateJson())).object(); }
    QJsonObject player(int index) const { return state().value(QLatin1String("players")).toArray().at(index).toObject(); }

    // "media" (not yet released), "spuLists" (not given back), "strings" (aspect texts not freed).
    int outstanding(const char *kind) const
    {
        return state().value(QLatin1String("outstanding")).toObject().value(QLatin1String(kind)).toInt();
    }

    QStringList mediaOptions(int mediaIndex) const
    {
        QStringList out;
        const QJsonObject media = state().value(QLatin1String("media")).toArray().at(mediaIndex).toObject();
        for (const QJsonValue &v : media.value(QLatin1String("options")).toArray())
            out << v.toString();
        return out;
    }

    QStringList errors() const
    {
        QStringList out;
        for (const QJsonValue &v : QJsonDocument::fromJson(take(m_errorsJson())).array())
            out << v.toString();
        return out;
    }

private:
    QByteArray take(char *text) const
    {
        const QByteArray out(text);
        m_freeText(text);
        return out;
    }

    void *m_handle = nullptr;
    bool m_valid = false;
    QString m_error;
    void (*m_reset)() = nullptr;
    void (*m_clearCalls)() = nullptr;
    void (*m_failNew)(int) = nullptr;
    void (*m_failMediaNew)(int) = nullptr;
    void (*m_failPlayerNew)(int) = nullptr;
    void (*m_setPlayResult)(int) = nullptr;
    void (*m_queuePlayResult)(int) = nullptr;
    void (*m_setAudioOutputs)(const char *) = nullptr;
    void (*m_ignoreAudioSets)(int) = nullptr;
    void (*m_setAutoEvents)(int) = nullptr;
    int (*m_playerCount)() = nullptr;
    long (*m_liveCount)(const char *) = nullptr;
    int (*m_raiseEventAfter)(int, int, double, int) = nullptr;
    int (*m_waitIdle)(int) = nullptr;
    int (*m_setTime)(int, int64_t) = nullptr;
    int (*m_setLength)(int, int64_t) = nullptr;
    int (*m_setPlaying)(int, int) = nullptr;
    int (*m_setVideoSize)(int, unsigned, unsigned) = nullptr;
    int (*m_setAspectRatio)(int, const char *) = nullptr;
    int (*m_clearSpuTracks)(int) = nullptr;
    int (*m_addSpuTrack)(int, int, const char *) = nullptr;
    int (*m_setSpu)(int, int) = nullptr;
    int (*m_setVolumeState)(int, int) = nullptr;
    int (*m_setMuteState)(int, int) = nullptr;
    char *(*m_callsJson)() = nullptr;
    char *(*m_errorsJson)() = nullptr;
    char *(*m_stateJson)() = nullptr;
    void (*m_freeText)(char *) = nullptr;
};
