// A stand-in for libVLC 3 used by the tests: the entry points the client resolves, with scripted results,
// a log of every call and events raised from a thread of its own, as libVLC raises them.
// Self-contained on purpose: it declares the libVLC 3 ABI itself and needs neither Qt nor VLC headers.
// The control interface (fakevlc_*) is documented in FakeVlcControl.h.
//
// Handles live exactly as long as libVLC's would: a release that drops the last reference frees the
// object, so a handle the client never releases is a leak the leak checker sees with the client's
// stack. For that the fake's own tables keep handles only in disguised form (hide()): a plain pointer
// in a table would keep a leaked handle reachable. What tests read back about a handle (its options,
// its last state) is copied into the table when it is freed.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// C linkage keeps the exported names unmangled, so a lookup by plain symbol name finds them. The
// visibility attribute exports them even when the library is built with hidden visibility as the
// default.
#define FAKEVLC_API extern "C" __attribute__((visibility("default")))

namespace {

using Clock = std::chrono::steady_clock;

struct Instance;
struct Media;
struct Player;

// The client reads this memory through its own declaration of the libVLC type, so field order and
// widths must stay as they are. The pad array makes the union larger than its widest scalar: 32
// bytes where pointers take 8.
struct Event { // libvlc_event_t
    int type;
    void *p_obj;
    union {
        float new_cache;
        int new_count;
        int64_t new_time;
        float new_position;
        int new_flag;
        void *pad[4];
    } u;
};
using Callback = void (*)(const Event *, void *);

// A node of the singly linked list handed to the client. Nodes and names come from the C allocator
// and are freed by libvlc_track_description_list_release.
struct TrackDescription { // libvlc_track_description_t
    int i_id;
    char *psz_name;
    TrackDescription *p_next;
};

struct Listener {
    int type;
    Callback callback;
    void *data;
};

// Embedded in Player, so its address is the handle the client gets and it lives exactly as long as
// the player. The back pointer lets attach and detach log the player's index.
struct EventManager {
    Player *player;
    std::vector<Listener> listeners;
};

// The count starts at 1 for the client and grows by one for each player created from the instance.
// With one player, libvlc_release goes from 2 to 1 and the object stays until that player is
// released.
struct Instance {
    int index;
    int generation;
    bool released = false; // by the client; players keep it alive as in libVLC
    std::vector<std::string> args;
    int refs = 1;
};

// References are held by the client and by a player that has the media set. A client may therefore
// release its own reference right after set_media and the player keeps the options and location
// alive.
struct Media {
    int index;
    int generation;
    int refs = 1;
    std::string location;
    std::vector<std::string> options;
};

struct Player {
    int index;
    int generation;
    int refs = 1;
    Instance *instance = nullptr;
    Media *media = nullptr;
    EventManager events;
    int volume = 100;
    int mute = 0;
    std::string output;
    bool cropSet = false;
    // The null flag is kept beside the text because a null geometry and an empty one are different
    // calls, and state_json shows the first as null and the second as an empty string.
    bool cropNull = true;
    std::string crop;
    int spu = -1;
    std::vector<std::pair<int, std::string>> spuTracks; // name "\x01" stands for a null name
    uint64_t xwindow = 0;
    uint64_t hwnd = 0;
    // Kept apart from state so that a test can set it alone through fakevlc_set_playing. The event
    // and transport paths change both together.
    int playing = 0;
    int64_t time = 0;
    int64_t length = 0;
    unsigned videoWidth = 0;
    unsigned videoHeight = 0;
    bool aspectNull = true;
    std::string aspect;
    int state = 0; // 0 stopped, 1 playing, 2 paused
};

// An event waiting for its due time. The payload travels as a double whatever its final type, and
// deliver converts it to the matching union member. Integers up to 2^53 survive that exactly,
// which is ample for times in milliseconds.
struct Pending {
    Clock::time_point due;
    uint64_t order;
    Player *player;
    int type;
    double value;
};

// Marks a track that was added with a null name. An empty string could not do this, since a track
// may have an empty name of its own.
const char kNullName[] = "\x01";

// Inverting the bits gives a value that does not look like a pointer to a leak checker scanning
// memory. Zero is free to mean "no object" because no real object sits at the all-ones address
// that would invert to it.
uintptr_t hide(const void *p) { return ~reinterpret_cast<uintptr_t>(p); }
template <typename T> T *reveal(uintptr_t h) { return h ? reinterpret_cast<T *>(~h) : nullptr; }

// One created object of the current generation: its disguised handle while it lives, then what
// state_json shows of it.
struct Slot {
    // Zero once the object is freed. From then on the text in last is what state_json prints for
    // this entry.
    uintptr_t handle = 0;
    std::string last;
};

struct Fake {
    // Guards the objects, tables, logs and scripted results. The helpers expect the caller to hold
    // it, except deliver, which takes it itself, and quiesce, which must run without it. Where
    // both locks are needed, this one is taken before queueMutex, and the opposite order could
    // dead-lock.
    std::recursive_mutex mutex;
    int generation = 0;
    // Handles of living objects from every generation. A reset leaves these sets alone, so an
    // object made before it can still be checked and released properly afterwards.
    std::set<uintptr_t> instances, medias, players, managers;
    // Freed handles not handed out again: a call with one is a use after release.
    std::set<uintptr_t> freed;
    // The position in a table is the index that the logs show and the control calls accept.
    // Freeing an object empties its slot but does not remove it, so later indexes do not shift
    // until the next reset clears the tables.
    std::vector<Slot> currentInstances;
    std::vector<Slot> currentMedias;
    std::vector<Slot> currentPlayers;
    long liveInstances = 0, liveMedias = 0, livePlayers = 0;
    std::vector<std::string> calls;
    std::vector<std::string> errors;

    // For each counter, 0 lets creation succeed, a positive n makes the next n calls fail, and a
    // negative value makes calls fail until it is changed, because it is not counted down.
    int failNew = 0, failMediaNew = 0, failPlayerNew = 0;
    int playDefault = 0;
    std::deque<int> playQueue;
    bool outputsRestricted = false;
    std::set<std::string> outputs;
    // One budget shared by volume and mute. With 2, a volume set followed by a mute set uses it
    // up, and the third set takes effect.
    int ignoreAudioSets = 0;
    bool autoEvents = false;
    // Lists and strings handed to the client minus those given back. Zero at the end of a test
    // means the client released what it received.
    long outstandingLists = 0;
    long outstandingStrings = 0;

    // Event thread.
    std::mutex queueMutex;
    // Wakes the event thread for a new event or for shutdown. idleCv goes the other way: the event
    // thread signals it after each delivery to those waiting for it to finish.
    std::condition_variable queueCv;
    std::condition_variable idleCv;
    std::deque<Pending> queue;
    uint64_t order = 0;
    // True from the moment an event leaves the queue until its callbacks have returned. An empty
    // queue alone would not prove that the callbacks are done.
    bool delivering = false;
    Player *deliveringTo = nullptr;
    std::thread::id workerId;
    bool stopping = false;
    std::thread worker;

    // The flag is set under queueMutex so that the event thread cannot miss it between its check
    // and its wait. The join has to come before the members go away, and a std::thread destroyed
    // while still joinable would terminate the process. Events still queued are dropped.
    ~Fake()
    {
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            stopping = true;
        }
        queueCv.notify_all();
        if (worker.joinable())
            worker.join();
    }
};

// Constructed on first use, which C++ makes thread-safe, so entry points may be called from
// several threads without a setup call.
Fake &fake()
{
    static Fake f;
    return f;
}

// Thread-local, so it marks the event thread while it runs callbacks. A client thread that calls
// in at the same moment is not reported.
thread_local bool t_inCallback = false;

// ---- JSON text -------------------------------------------------------------------------------------------

std::string quote(const std::string &s)
{
    std::string out = "\"";
    // Iterating as unsigned char keeps bytes of 0x80 and above from turning negative and being
    // caught by the control character test. UTF-8 text therefore passes through unchanged.
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string quoteOrNull(const char *s)
{
    return s ? quote(s) : std::string("null");
}

std::string list(const std::vector<std::string> &items)
{
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + quote(items[i]);
    return out + "]";
}

// Builds one log line as a JSON object: the constructor opens it, the chained calls append fields,
// and commit closes it and appends it to the call log. Nothing is logged without commit, and the
// caller must hold the object lock. Keys are written without escaping, so they must be plain
// literals, and raw expects text that is already valid JSON.
struct Record {
    std::ostringstream s;
    explicit Record(const char *fn) { s << "{\"fn\":" << quote(fn); }
    Record &num(const char *key, long long v) { s << ",\"" << key << "\":" << v; return *this; }
    Record &text(const char *key, const char *v) { s << ",\"" << key << "\":" << quoteOrNull(v); return *this; }
    Record &raw(const char *key, const std::string &v) { s << ",\"" << key << "\":" << v; return *this; }
    void commit() { s << "}"; fake().calls.push_back(s.str()); }
};

// Allocated with malloc because the receiver hands it to a function that calls free. The extra
// byte copies the terminator.
char *dupText(const std::string &s)
{
    char *out = static_cast<char *>(std::malloc(s.size() + 1));
    std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

// ---- object checks ----------------------------------------------------------------------------------------

void error(const std::string &what)
{
    fake().errors.push_back(what);
}

// Calls from inside an event callback dead-lock real libVLC; the fake notes them.
void noteCall(const char *fn)
{
    if (t_inCallback)
        error(std::string(fn) + " called from a libVLC event callback");
}

// Gives -1 for an object made before the last reset. Its old number may already belong to a new
// object, and the log would otherwise blame the wrong one.
int indexOf(const Instance *i) { return i->generation == fake().generation ? i->index : -1; }
int indexOf(const Media *m) { return m->generation == fake().generation ? m->index : -1; }
int indexOf(const Player *p) { return p->generation == fake().generation ? p->index : -1; }

// Looks the pointer up by value before reading through it, so a freed or unknown handle is
// reported without touching its memory. The freed set merely selects the message.
bool checkPlayer(const char *fn, void *p)
{
    noteCall(fn);
    if (!p) {
        error(std::string(fn) + ": null player");
        return false;
    }
    if (!fake().players.count(hide(p))) {
        error(std::string(fn) + (fake().freed.count(hide(p)) ? ": player used after release" : ": unknown player"));
        return false;
    }
    // The count can be 0 while the object still exists, because a release in progress waits in
    // quiesce without the object lock. Such a call is noted as an error but still goes ahead,
    // since the memory is valid.
    if (static_cast<Player *>(p)->refs <= 0)
        error(std::string(fn) + ": player used after release");
    return true;
}

bool checkMedia(const char *fn, void *m)
{
    noteCall(fn);
    if (!m) {
        error(std::string(fn) + ": null media");
        return false;
    }
    if (!fake().medias.count(hide(m))) {
        error(std::string(fn) + (fake().freed.count(hide(m)) ? ": media used after release" : ": unknown media"));
        return false;
    }
    if (static_cast<Media *>(m)->refs <= 0)
        error(std::string(fn) + ": media used after release");
    return true;
}

bool checkInstance(const char *fn, void *i)
{
    noteCall(fn);
    if (!i) {
        error(std::string(fn) + ": null instance");
        return false;
    }
    if (!fake().instances.count(hide(i))) {
        error(std::string(fn) + (fake().freed.count(hide(i)) ? ": instance used after release" : ": unknown instance"));
        return false;
    }
    // A released instance that a player keeps alive is still in the table. The misuse is recorded
    // and the call proceeds, so this returns true.
    if (static_cast<Instance *>(i)->released)
        error(std::string(fn) + ": instance used after release");
    return true;
}

std::string mediaJson(const Media *m);
std::string playerJson(const Player *p);
std::string instanceJson(const Instance *inst);

// The object's table entry, or null when it was created before the last reset.
template <typename T> Slot *slotOf(std::vector<Slot> &table, const T *object)
{
    if (object->generation != fake().generation || object->index < 0
        || object->index >= static_cast<int>(table.size()))
        return nullptr;
    return &table[static_cast<size_t>(object->index)];
}

// Must run before anything else is added to the table, because the object's index was taken from
// the table's size just before. The freed set covers all kinds of object, so an address that last
// held a media and now holds a player is cleared here as well.
void track(std::set<uintptr_t> &live, std::vector<Slot> &table, const void *object)
{
    Fake &f = fake();
    live.insert(hide(object));
    f.freed.erase(hide(object)); // the allocator handed the address out again
    table.push_back(Slot{hide(object), {}});
}

// The caller renders last while the object is still whole, then deletes the object after this
// returns. An object from an earlier generation has no slot, so its text is dropped.
template <typename T> void untrack(std::set<uintptr_t> &live, std::vector<Slot> &table, T *object, std::string last)
{
    Fake &f = fake();
    live.erase(hide(object));
    f.freed.insert(hide(object));
    if (Slot *slot = slotOf(table, object)) {
        slot->handle = 0;
        slot->last = std::move(last);
    }
}

// Reached from the client's release and from the release of a player. Whichever drops the last
// reference frees the instance, so the order of the two does not matter.
void releaseInstanceRef(Instance *inst)
{
    Fake &f = fake();
    if (!inst || --inst->refs > 0)
        return;
    untrack(f.instances, f.currentInstances, inst, instanceJson(inst));
    --f.liveInstances;
    delete inst;
}

void releaseMediaRef(Media *m)
{
    Fake &f = fake();
    if (!m)
        return;
    if (--m->refs < 0) {
        error("media released more often than retained");
        return;
    }
    if (m->refs > 0)
        return;
    // The JSON is built as an argument, before untrack runs, so it still shows the index, location
    // and options. It shows refs as 0.
    untrack(f.medias, f.currentMedias, m, mediaJson(m));
    --f.liveMedias;
    delete m;
}

// ---- events -----------------------------------------------------------------------------------------------

void deliver(const Pending &p)
{
    // The matching listeners are copied under the lock and called without it. Callbacks can then
    // attach or detach without disturbing this loop, and a callback waiting on another client
    // thread does not keep that thread out of the entry points.
    std::vector<Listener> listeners;
    {
        std::lock_guard<std::recursive_mutex> lock(fake().mutex);
        for (const Listener &l : p.player->events.listeners)
            if (l.type == p.type)
                listeners.push_back(l);
    }
    Event ev;
    // Clears the whole payload, so event types without a case below reach the client with zeros
    // and not with leftover stack bytes.
    std::memset(&ev, 0, sizeof ev);
    ev.type = p.type;
    ev.p_obj = p.player;
    switch (p.type) {
    case 259: ev.u.new_cache = static_cast<float>(p.value); break;             // Buffering
    case 267: case 273: ev.u.new_time = static_cast<int64_t>(p.value); break;   // Time/LengthChanged
    case 268: ev.u.new_position = static_cast<float>(p.value); break;          // PositionChanged
    case 274: ev.u.new_count = static_cast<int>(p.value); break;               // Vout
    case 269: case 270: ev.u.new_flag = static_cast<int>(p.value); break;      // Seekable/Pausable
    default: break;
    }
    t_inCallback = true;
    for (const Listener &l : listeners)
        l.callback(&ev, l.data);
    t_inCallback = false;
}

// Holds queueMutex except while waiting or delivering. After each wait it starts over and looks at
// the front again, because the wakeup may be spurious, the queue may have been cleared, or an
// event due sooner may have been put in front.
void workerLoop()
{
    Fake &f = fake();
    std::unique_lock<std::mutex> lock(f.queueMutex);
    for (;;) {
        if (f.stopping)
            return;
        if (f.queue.empty()) {
            f.queueCv.wait(lock);
            continue;
        }
        const Pending next = f.queue.front();
        if (Clock::now() < next.due) {
            f.queueCv.wait_until(lock, next.due);
            continue;
        }
        f.queue.pop_front();
        // Both marks are set before the lock is dropped, so a thread that sees the event gone from
        // the queue also sees that it is being delivered. quiesce and fakevlc_wait_idle depend on
        // this.
        f.delivering = true;
        f.deliveringTo = next.player;
        lock.unlock();
        deliver(next);
        lock.lock();
        f.delivering = false;
        f.deliveringTo = nullptr;
        // Wakes all waiters, since one may wait for a single player and another for the whole
        // queue, and each has to test its own condition.
        f.idleCv.notify_all();
    }
}

// Player state follows the events as libVLC's does.
void applyEventState(Player *p, int type)
{
    switch (type) {
    case 260: p->playing = 1; p->state = 1; break;                  // Playing
    case 261: p->playing = 0; p->state = 2; break;                  // Paused
    case 262: case 265: case 266: p->playing = 0; p->state = 0; break; // Stopped, EndReached, EncounteredError
    default: break;
    }
}

// The caller holds the object lock, which protects the player. A player whose last reference is
// gone gets no new events, or quiesce could leave one behind that points to freed memory.
void enqueue(Player *p, int type, double value, int delayMs)
{
    Fake &f = fake();
    if (p->refs <= 0)
        return;
    applyEventState(p, type);
    {
        std::lock_guard<std::mutex> lock(f.queueMutex);
        // The thread is started by the first event. It begins by locking queueMutex, which is held
        // here, so workerId is set before a callback can run and be compared with it. A negative
        // delay counts as zero.
        if (!f.worker.joinable()) {
            f.worker = std::thread(workerLoop);
            f.workerId = f.worker.get_id();
        }
        Pending pending{Clock::now() + std::chrono::milliseconds(delayMs < 0 ? 0 : delayMs), f.order++, p, type,
                        value};
        // Keep the queue ordered by due time; equal times keep the order in which they were raised.
        auto it = f.queue.end();
        // Walks back from the end past events that are due later. With events due at 30 and 40, a
        // new one due at 30 stops behind the first 30, because the comparison is strict.
        while (it != f.queue.begin() && std::prev(it)->due > pending.due)
            --it;
        f.queue.insert(it, pending);
    }
    f.queueCv.notify_all();
}

// A living player of the current generation by index.
Player *currentPlayer(int index)
{
    Fake &f = fake();
    if (index < 0 || index >= static_cast<int>(f.currentPlayers.size()))
        return nullptr;
    Player *p = reveal<Player>(f.currentPlayers[static_cast<size_t>(index)].handle);
    return p && p->refs > 0 ? p : nullptr;
}

// libVLC delivers no event for a player once its release returned: drop the player's queued events and
// wait for one in delivery (not from the event thread itself, which would wait for its own callback).
// Runs without the object lock, which the event thread takes to read the listeners.
void quiesce(Player *p)
{
    Fake &f = fake();
    std::unique_lock<std::mutex> lock(f.queueMutex);
    for (auto it = f.queue.begin(); it != f.queue.end();)
        it = it->player == p ? f.queue.erase(it) : std::next(it);
    // Before the first event no thread has started and workerId matches no running thread, but
    // deliveringTo is null, so the wait ends at once.
    if (std::this_thread::get_id() != f.workerId)
        f.idleCv.wait(lock, [&f, p] { return f.deliveringTo != p; });
}

std::string mediaJson(const Media *m)
{
    std::ostringstream s;
    s << "{\"index\":" << indexOf(m) << ",\"refs\":" << m->refs << ",\"location\":" << quote(m->location)
      << ",\"options\":" << list(m->options) << "}";
    return s.str();
}

std::string instanceJson(const Instance *inst)
{
    std::ostringstream s;
    s << "{\"index\":" << indexOf(inst) << ",\"released\":" << (inst->released ? "true" : "false")
      << ",\"args\":" << list(inst->args) << "}";
    return s.str();
}

std::string playerJson(const Player *p)
{
    std::ostringstream s;
    s << "{\"index\":" << p->index << ",\"released\":" << (p->refs <= 0 ? "true" : "false")
      << ",\"instance\":" << (p->instance ? indexOf(p->instance) : -1);
    if (p->media)
        s << ",\"media\":" << indexOf(p->media) << ",\"location\":" << quote(p->media->location)
          << ",\"options\":" << list(p->media->options);
    else
        s << ",\"media\":-1,\"location\":null,\"options\":[]";
    s << ",\"volume\":" << p->volume << ",\"mute\":" << p->mute << ",\"output\":" << quote(p->output)
      << ",\"crop\":" << (p->cropNull ? std::string("null") : quote(p->crop))
      << ",\"cropSet\":" << (p->cropSet ? "true" : "false") << ",\"spu\":" << p->spu
      << ",\"aspect\":" << (p->aspectNull ? std::string("null") : quote(p->aspect))
      << ",\"xwindow\":" << p->xwindow << ",\"hwnd\":" << p->hwnd << ",\"playing\":" << p->playing
      << ",\"state\":" << quote(p->state == 1 ? "playing" : p->state == 2 ? "paused" : "stopped")
      << ",\"time\":" << p->time << ",\"length\":" << p->length << ",\"listeners\":[";
    for (size_t i = 0; i < p->events.listeners.size(); ++i)
        s << (i ? "," : "") << p->events.listeners[i].type;
    s << "]}";
    return s.str();
}

} // namespace

// ======== libVLC 3 entry points ==============================================================================

FAKEVLC_API Instance *libvlc_new(int argc, const char *const *argv)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    noteCall("libvlc_new");
    std::vector<std::string> args;
    // A null argv gives an empty list whatever argc says, and a null entry is kept as an empty
    // string so that positions stay the same.
    for (int i = 0; i < argc && argv; ++i)
        args.push_back(argv[i] ? argv[i] : "");
    Instance *inst = nullptr;
    if (f.failNew != 0) {
        if (f.failNew > 0)
            --f.failNew;
    } else {
        // The size of the table before insertion is the index the new object will have. refs is
        // left to its default of 1, the client's reference.
        inst = new Instance{static_cast<int>(f.currentInstances.size()), f.generation, false, args};
        track(f.instances, f.currentInstances, inst);
        ++f.liveInstances;
    }
    Record("libvlc_new").raw("args", list(args)).num("result", inst ? inst->index : -1).commit();
    return inst;
}

FAKEVLC_API void libvlc_release(Instance *inst)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    // Tested before checkInstance so that a second release gets its own message. The released flag
    // is read only if the pointer is in the live table, which keeps this from reading freed
    // memory.
    if (f.freed.count(hide(inst)) || (f.instances.count(hide(inst)) && inst->released)) {
        error("libvlc_release: instance released twice");
        return;
    }
    if (!checkInstance("libvlc_release", inst))
        return;
    // Logged before the reference is dropped, because indexOf reads the object and the next call
    // may free it. The media and player releases keep the same order.
    Record("libvlc_release").num("instance", indexOf(inst)).commit();
    inst->released = true;
    releaseInstanceRef(inst);
}

FAKEVLC_API Media *libvlc_media_new_location(Instance *inst, const char *location)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    // A failed check returns null without a call record, whereas a failure scripted by a test is
    // recorded with result -1.
    if (!checkInstance("libvlc_media_new_location", inst) || !location)
        return nullptr;
    Media *m = nullptr;
    if (f.failMediaNew != 0) {
        if (f.failMediaNew > 0)
            --f.failMediaNew;
    } else {
        m = new Media{static_cast<int>(f.currentMedias.size()), f.generation, 1, location, {}};
        track(f.medias, f.currentMedias, m);
        ++f.liveMedias;
    }
    Record("libvlc_media_new_location")
        .num("instance", indexOf(inst))
        .text("location", location)
        .num("result", m ? m->index : -1)
        .commit();
    return m;
}

FAKEVLC_API void libvlc_media_release(Media *m)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    if (fake().freed.count(hide(m))) {
        error("media released more often than retained");
        return;
    }
    if (!checkMedia("libvlc_media_release", m))
        return;
    Record("libvlc_media_release").num("media", indexOf(m)).commit();
    releaseMediaRef(m);
}

FAKEVLC_API void libvlc_media_add_option(Media *m, const char *option)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    if (!checkMedia("libvlc_media_add_option", m) || !option)
        return;
    m->options.push_back(option);
    Record("libvlc_media_add_option").num("media", indexOf(m)).text("option", option).commit();
}

FAKEVLC_API Player *libvlc_media_player_new(Instance *inst)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    if (!checkInstance("libvlc_media_player_new", inst))
        return nullptr;
    Player *p = nullptr;
    if (f.failPlayerNew != 0) {
        if (f.failPlayerNew > 0)
            --f.failPlayerNew;
    } else {
        // The player takes a reference on its instance, which its release gives back. Its event
        // manager is registered on its own because attach and detach receive the address of that
        // member and not the player.
        p = new Player;
        p->index = static_cast<int>(f.currentPlayers.size());
        p->generation = f.generation;
        p->instance = inst;
        ++inst->refs;
        p->events.player = p;
        track(f.players, f.currentPlayers, p);
        f.managers.insert(hide(&p->events));
        ++f.livePlayers;
    }
    Record("libvlc_media_player_new").num("instance", indexOf(inst)).num("result", p ? p->index : -1).commit();
    return p;
}

// Works in two steps. The first, under the object lock, checks the handle and drops the reference.
// The second starts after quiesce has removed pending events and waited for a running callback,
// and then frees the player. The lock must be given up between them, since the callback being
// waited for may need it.
FAKEVLC_API void libvlc_media_player_release(Player *p)
{
    Fake &f = fake();
    {
        std::lock_guard<std::recursive_mutex> lock(f.mutex);
        if (f.freed.count(hide(p))) {
            error("libvlc_media_player_release: player released twice");
            return;
        }
        if (!checkPlayer("libvlc_media_player_release", p))
            return;
        Record("libvlc_media_player_release").num("player", indexOf(p)).commit();
        // A callback or another thread can get here while the first release is still waiting in
        // quiesce: the count is already 0 but the player is not yet in the freed set.
        if (p->refs <= 0) {
            error("libvlc_media_player_release: player released twice");
            return;
        }
        if (--p->refs > 0)
            return;
    }
    quiesce(p);
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    // The media is dropped and the state cleared before playerJson runs, so the text kept for a
    // released player shows no media and "stopped".
    releaseMediaRef(p->media);
    p->media = nullptr;
    p->playing = 0;
    p->state = 0;
    untrack(f.players, f.currentPlayers, p, playerJson(p));
    f.managers.erase(hide(&p->events));
    --f.livePlayers;
    // Copied out before the delete, because the instance reference is given back after the
    // player's memory is gone.
    Instance *inst = p->instance;
    delete p;
    releaseInstanceRef(inst);
}

FAKEVLC_API void libvlc_media_player_set_media(Player *p, Media *m)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    if (!checkPlayer("libvlc_media_player_set_media", p))
        return;
    if (m && !checkMedia("libvlc_media_player_set_media", m))
        return;
    // The new reference is taken before the old one is dropped. If the same media is set again and
    // the player holds its last reference, the count goes from 1 to 2 and back to 1. The other
    // order would reach 0 and free the media about to be stored.
    if (m)
        ++m->refs;
    releaseMediaRef(p->media);
    p->media = m;
    Record("libvlc_media_player_set_media").num("player", indexOf(p)).num("media", m ? indexOf(m) : -1).commit();
}

FAKEVLC_API int libvlc_media_player_play(Player *p)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    if (!checkPlayer("libvlc_media_player_play", p))
        return -1;
    int result;
    // Without media the call fails and leaves the scripted queue alone, so a queued result is
    // still there for the next attempt that has media.
    if (!p->media) {
        result = -1; // libVLC refuses to play without media
    } else if (!f.playQueue.empty()) {
        result = f.playQueue.front();
        f.playQueue.pop_front();
    } else {
        result = f.playDefault;
    }
    Record("libvlc_media_player_play").num("player", indexOf(p)).num("result", result).commit();
    // A player already in state 1 raises nothing again. With events on, Playing is queued at once
    // and sets the state right away, so a second play call directly after the first finds state 1
    // and adds no events.
    if (result == 0 && f.autoEvents && p->state != 1) {
        enqueue(p, 258, 0, 0);  // Opening
        enqueue(p, 260, 0, 30); // Playing
        // With events off, a successful play resumes a paused player but leaves a stopped one
        // stopped. The test has to raise Playing itself to move it on.
        enqueue(p, 274, 1, 40); // Vout
    } else if (result == 0 && !f.autoEvents && p->state == 2) {
        p->state = 1;
        p->playing = 1;
    }
    return result;
}

FAKEVLC_API void libvlc_media_player_stop(Player *p)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    if (!checkPlayer("libvlc_media_player_stop", p))
        return;
    Record("libvlc_media_player_stop").num("player", indexOf(p)).commit();
    // Read before the state is cleared below. Stopping a player that is already stopped therefore
    // logs the call but raises no event.
    const bool wasActive = p->state != 0;
    p->playing = 0;
    p->state = 0;
    if (f.autoEvents && wasActive)
        enqueue(p, 262, 0, 0);
}

FAKEVLC_API void libvlc_media_player_set_pause(Player *p, int doPause)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    if (!checkPlayer("libvlc_media_player_set_pause", p))
        return;
    Record("libvlc_media_player_set_pause").num("player", indexOf(p)).num("value", doPause).commit();
    // Pausing acts on a playing player and resuming on a paused one, and other combinations are
    // merely logged. With events on, the change goes through enqueue, which updates the state.
    // With them off, it is made here without a callback.
    if (doPause && p->state == 1) {
        if (f.autoEvents)
            enqueue(p, 261, 0, 0);
        else
            p->state = 2, p->playing = 0;
    } else if (!doPause && p->state == 2) {
        if (f.autoEvents)
            enqueue(p, 260, 0, 0);
        else
            p->state = 1, p->playing = 1;
    }
}

FAKEVLC_API void libvlc_media_player_set_time(Player *p, int64_t timeMs)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    if (!checkPlayer("libvlc_media_player_set_time", p))
        return;
    // Stores the time without a range check against the length and without raising a TimeChanged
    // event. A test that needs the event raises it.
    p->time = timeMs;
    Record("libvlc_media_player_set_time").num("player", indexOf(p)).num("value", timeMs).commit();
}

FAKEVLC_API int64_t libvlc_media_player_get_time(Player *p)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    if (!checkPlayer("libvlc_media_player_get_time", p))
        return -1;
    Record("libvlc_media_player_get_time").num("player", indexOf(p)).num("result", p->time).commit();
    return p->time;
}

FAKEVLC_API int64_t libvlc_media_player_get_length(Player *p)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    if (!checkPlayer("libvlc_media_player_get_length", p))
        return -1;
    Record("libvlc_media_player_get_length").num("player", indexOf(p)).num("result", p->length).commit();
    return p->length;
}

FAKEVLC_API int libvlc_media_player_is_playing(Player *p)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    if (!checkPlayer("libvlc_media_player_is_playing", p))
        return 0;
    Record("libvlc_media_player_is_playing").num("player", indexOf(p)).num("result", p->playing).commit();
    return p->playing;
}

FAKEVLC_API EventManager *libvlc_media_player_event_manager(Player *p)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    if (!checkPlayer("libvlc_media_player_event_manager", p))
        return nullptr;
    Record("libvlc_media_player_event_manager").num("player", indexOf(p)).commit();
    return &p->events;
}

FAKEVLC_API int libvlc_event_attach(EventManager *em, int type, Callback callback, void *data)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    noteCall("libvlc_event_attach");
    // The manager is looked up by address before it is read, so one that belonged to a freed
    // player is refused with -1.
    if (!em || !f.managers.count(hide(em)) || !callback) {
        error("libvlc_event_attach: unknown event manager or null callback");
        return -1;
    }
    // Duplicates are kept: the same callback attached twice for a type is called twice and has to
    // be detached twice.
    em->listeners.push_back({type, callback, data});
    Record("libvlc_event_attach").num("player", indexOf(em->player)).num("type", type).commit();
    return 0;
}

FAKEVLC_API void libvlc_event_detach(EventManager *em, int type, Callback callback, void *data)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    noteCall("libvlc_event_detach");
    if (!em || !f.managers.count(hide(em)))
        return;
    auto &ls = em->listeners;
    for (auto it = ls.begin(); it != ls.end(); ++it) {
        // Type, callback and data must all match, and one entry is removed per call. If nothing
        // matches, the call is still logged and no error is noted.
        if (it->type == type && it->callback == callback && it->data == data) {
            ls.erase(it);
            break;
        }
    }
    Record("libvlc_event_detach").num("player", indexOf(em->player)).num("type", type).commit();
}

FAKEVLC_API int libvlc_audio_get_volume(Player *p)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    if (!checkPlayer("libvlc_audio_get_volume", p))
        return -1;
    Record("libvlc_audio_get_volume").num("player", indexOf(p)).num("result", p->volume).commit();
    return p->volume;
}

FAKEVLC_API int libvlc_audio_set_volume(Player *p, int volume)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    if (!checkPlayer("libvlc_audio_set_volume", p))
        return -1;
    int result = 0;
    // A volume outside 0 to 200 fails and does not use up the ignore budget. An ignored one
    // reports success and changes nothing: with a budget of 1 and volume 100, setting 50 returns 0
    // and leaves 100, and a second try stores 50.
    if (volume < 0 || volume > 200)
        result = -1;
    else if (f.ignoreAudioSets > 0)
        --f.ignoreAudioSets;
    else
        p->volume = volume;
    Record("libvlc_audio_set_volume").num("player", indexOf(p)).num("value", volume).num("result", result).commit();
    return result;
}

FAKEVLC_API int libvlc_audio_get_mute(Player *p)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    if (!checkPlayer("libvlc_audio_get_mute", p))
        return -1;
    Record("libvlc_audio_get_mute").num("player", indexOf(p)).num("result", p->mute).commit();
    return p->mute;
}

FAKEVLC_API void libvlc_audio_set_mute(Player *p, int mute)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    if (!checkPlayer("libvlc_audio_set_mute", p))
        return;
    if (f.ignoreAudioSets > 0)
        --f.ignoreAudioSets;
    else
        p->mute = mute ? 1 : 0;
    // Logs the value as the client passed it, while the player keeps 0 or 1. Unlike set_volume,
    // the caller gets no result to see that the call was ignored.
    Record("libvlc_audio_set_mute").num("player", indexOf(p)).num("value", mute).commit();
}

FAKEVLC_API int libvlc_audio_output_set(Player *p, const char *name)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    if (!checkPlayer("libvlc_audio_output_set", p) || !name)
        return -1;
    // Without a list from the test every name is accepted. A refused name leaves the earlier
    // output in place.
    const int result = (!f.outputsRestricted || f.outputs.count(name)) ? 0 : -1;
    if (result == 0)
        p->output = name;
    Record("libvlc_audio_output_set").num("player", indexOf(p)).text("name", name).num("result", result).commit();
    return result;
}

FAKEVLC_API void libvlc_media_player_set_hwnd(Player *p, void *drawable)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    if (!checkPlayer("libvlc_media_player_set_hwnd", p))
        return;
    p->hwnd = reinterpret_cast<uintptr_t>(drawable);
    Record("libvlc_media_player_set_hwnd").num("player", indexOf(p)).num("window", static_cast<long long>(p->hwnd)).commit();
}

// The window argument is left unnamed and is not recorded, so a test can see that the call was
// made but not with which view.
FAKEVLC_API void libvlc_media_player_set_nsobject(Player *p, void *)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    if (!checkPlayer("libvlc_media_player_set_nsobject", p))
        return;
    Record("libvlc_media_player_set_nsobject").num("player", indexOf(p)).commit();
}

FAKEVLC_API void libvlc_media_player_set_xwindow(Player *p, uint32_t drawable)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    if (!checkPlayer("libvlc_media_player_set_xwindow", p))
        return;
    p->xwindow = drawable;
    Record("libvlc_media_player_set_xwindow").num("player", indexOf(p)).num("window", drawable).commit();
}

FAKEVLC_API int libvlc_video_get_size(Player *p, unsigned num, unsigned *px, unsigned *py)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    if (!checkPlayer("libvlc_video_get_size", p))
        return -1;
    int result = -1;
    // Succeeds for video number 0 once the test has set both sides above zero. Otherwise the
    // result is -1 and the caller's variables are left as they were.
    if (num == 0 && p->videoWidth > 0 && p->videoHeight > 0 && px && py) {
        *px = p->videoWidth;
        *py = p->videoHeight;
        result = 0;
    }
    Record("libvlc_video_get_size").num("player", indexOf(p)).num("num", num).num("result", result).commit();
    return result;
}

#ifndef FAKEVLC_OMIT_REQUIRED
// Building with FAKEVLC_OMIT_REQUIRED leaves this symbol out of the library, so a client's lookup
// of it fails. cropSet records that the call was made at all, which the null default of the
// geometry would not show.
FAKEVLC_API void libvlc_video_set_crop_geometry(Player *p, const char *geometry)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    if (!checkPlayer("libvlc_video_set_crop_geometry", p))
        return;
    p->cropSet = true;
    p->cropNull = geometry == nullptr;
    p->crop = geometry ? geometry : "";
    Record("libvlc_video_set_crop_geometry").num("player", indexOf(p)).text("geometry", geometry).commit();
}
#endif

FAKEVLC_API int libvlc_video_get_spu(Player *p)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    if (!checkPlayer("libvlc_video_get_spu", p))
        return -1;
    Record("libvlc_video_get_spu").num("player", indexOf(p)).num("result", p->spu).commit();
    return p->spu;
}

FAKEVLC_API int libvlc_video_set_spu(Player *p, int spu)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    if (!checkPlayer("libvlc_video_set_spu", p))
        return -1;
    // -1 is accepted even with an empty track list. Another id has to be among the tracks the test
    // has added, or the selection stays as it was.
    bool known = spu == -1;
    for (const auto &track : p->spuTracks)
        known = known || track.first == spu;
    const int result = known ? 0 : -1;
    if (known)
        p->spu = spu;
    Record("libvlc_video_set_spu").num("player", indexOf(p)).num("value", spu).num("result", result).commit();
    return result;
}

FAKEVLC_API TrackDescription *libvlc_video_get_spu_description(Player *p)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    if (!checkPlayer("libvlc_video_get_spu_description", p))
        return nullptr;
    TrackDescription *head = nullptr;
    // Points to the link that the next node goes into: head at first, then the last node's p_next.
    // The list keeps the order in which tracks were added, and calloc leaves the final link null.
    TrackDescription **tail = &head;
    for (const auto &track : p->spuTracks) {
        auto *d = static_cast<TrackDescription *>(std::calloc(1, sizeof(TrackDescription)));
        d->i_id = track.first;
        d->psz_name = track.second == kNullName ? nullptr : dupText(track.second);
        *tail = d;
        tail = &d->p_next;
    }
    // An empty list is returned as null and not counted, which matches the release function: it
    // does not count a null list either.
    if (head)
        ++f.outstandingLists;
    Record("libvlc_video_get_spu_description")
        .num("player", indexOf(p))
        .num("count", static_cast<long long>(p->spuTracks.size()))
        .commit();
    return head;
}

FAKEVLC_API void libvlc_track_description_list_release(TrackDescription *list)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    noteCall("libvlc_track_description_list_release");
    if (list)
        --f.outstandingLists;
    while (list) {
        // The next pointer is read before the node is freed, since the node's memory must not be
        // touched afterwards.
        TrackDescription *next = list->p_next;
        std::free(list->psz_name);
        std::free(list);
        list = next;
    }
    Record("libvlc_track_description_list_release").commit();
}

#ifndef FAKEVLC_OMIT_OPTIONAL
// libVLC reports back the aspect it was told to force.
FAKEVLC_API void libvlc_video_set_aspect_ratio(Player *p, const char *aspect)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    if (!checkPlayer("libvlc_video_set_aspect_ratio", p))
        return;
    p->aspectNull = aspect == nullptr;
    p->aspect = aspect ? aspect : "";
    Record("libvlc_video_set_aspect_ratio").num("player", indexOf(p)).text("aspect", aspect).commit();
}

// Returns a new copy on each call, to be given back through libvlc_free. A null aspect stays null
// and counts as nothing to release.
FAKEVLC_API char *libvlc_video_get_aspect_ratio(Player *p)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    if (!checkPlayer("libvlc_video_get_aspect_ratio", p))
        return nullptr;
    char *result = p->aspectNull ? nullptr : dupText(p->aspect);
    if (result)
        ++f.outstandingStrings;
    Record("libvlc_video_get_aspect_ratio").num("player", indexOf(p)).text("result", result).commit();
    return result;
}

FAKEVLC_API void libvlc_free(void *ptr)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    noteCall("libvlc_free");
    // A null pointer is logged but does not change the count, so a client that frees a null aspect
    // still balances.
    if (ptr)
        --f.outstandingStrings;
    std::free(ptr);
    Record("libvlc_free").commit();
}
#endif

// ======== control interface ===================================================================================

FAKEVLC_API void fakevlc_reset(void)
{
    Fake &f = fake();
    {
        std::unique_lock<std::mutex> lock(f.queueMutex);
        f.queue.clear();
        // Waits before taking the object lock, because the delivery it waits for needs that lock
        // to read its listeners. The limit of five seconds keeps a stuck callback from hanging the
        // test run.
        f.idleCv.wait_for(lock, std::chrono::seconds(5), [&f] { return !f.delivering; });
    }
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    ++f.generation;
    f.currentInstances.clear();
    f.currentMedias.clear();
    f.currentPlayers.clear();
    f.calls.clear();
    f.errors.clear();
    f.failNew = f.failMediaNew = f.failPlayerNew = 0;
    f.playDefault = 0;
    f.playQueue.clear();
    f.outputsRestricted = false;
    f.outputs.clear();
    f.ignoreAudioSets = 0;
    f.autoEvents = false;
    f.outstandingLists = 0;
    f.outstandingStrings = 0;
}

FAKEVLC_API void fakevlc_clear_calls(void)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    fake().calls.clear();
}

FAKEVLC_API void fakevlc_fail_new(int count)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    fake().failNew = count;
}

FAKEVLC_API void fakevlc_fail_media_new(int count)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    fake().failMediaNew = count;
}

FAKEVLC_API void fakevlc_fail_player_new(int count)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    fake().failPlayerNew = count;
}

FAKEVLC_API void fakevlc_set_play_result(int result)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    fake().playDefault = result;
}

FAKEVLC_API void fakevlc_queue_play_result(int result)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    fake().playQueue.push_back(result);
}

FAKEVLC_API void fakevlc_set_audio_outputs(const char *commaSeparated)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    f.outputs.clear();
    // Null lifts the restriction, while an empty string keeps it with no names, so every output is
    // refused. Empty items are skipped: "a,,b" allows a and b.
    f.outputsRestricted = commaSeparated != nullptr;
    if (!commaSeparated)
        return;
    std::string item;
    std::istringstream in(commaSeparated);
    while (std::getline(in, item, ','))
        if (!item.empty())
            f.outputs.insert(item);
}

FAKEVLC_API void fakevlc_ignore_audio_sets(int count)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    fake().ignoreAudioSets = count;
}

FAKEVLC_API void fakevlc_set_auto_events(int on)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    fake().autoEvents = on != 0;
}

// Objects not freed yet, of every generation: "instances", "media" or "players" (-1 for another name).
FAKEVLC_API long fakevlc_live_count(const char *kind)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    const std::string k = kind ? kind : "";
    return k == "instances" ? f.liveInstances : k == "media" ? f.liveMedias : k == "players" ? f.livePlayers : -1;
}

// Counts players created since the last reset, released ones included, so the newest player has
// this number minus one as its index.
FAKEVLC_API int fakevlc_player_count(void)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    return static_cast<int>(fake().currentPlayers.size());
}

// Returns -1 for an unknown index or a released player. The object lock is held across the lookup
// and the queueing, so the player cannot be released in between.
FAKEVLC_API int fakevlc_raise_event_after(int player, int type, double value, int delayMs)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    Player *p = currentPlayer(player);
    if (!p)
        return -1;
    enqueue(p, type, value, delayMs);
    return 0;
}

FAKEVLC_API int fakevlc_raise_event(int player, int type, double value)
{
    return fakevlc_raise_event_after(player, type, value, 0);
}

// Returns 1 when nothing is queued or being delivered and 0 on timeout. Delayed events count as
// queued, so the timeout has to exceed the longest delay. Called from a callback it would time
// out, because that callback is itself the delivery in progress.
FAKEVLC_API int fakevlc_wait_idle(int timeoutMs)
{
    Fake &f = fake();
    std::unique_lock<std::mutex> lock(f.queueMutex);
    return f.idleCv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&f] { return f.queue.empty() && !f.delivering; })
               ? 1
               : 0;
}

// The name argument is the whole signature and must have a parameter called player, which the
// macro looks up. A body with several assignments goes in parentheses, since a bare comma would
// split it into further macro arguments.
#define FAKEVLC_PLAYER_SETTER(name, body)                                                                      \
    FAKEVLC_API int name                                                                                       \
    {                                                                                                          \
        std::lock_guard<std::recursive_mutex> lock(fake().mutex);                                              \
        Player *p = currentPlayer(player);                                                                     \
        if (!p)                                                                                                \
            return -1;                                                                                         \
        body;                                                                                                  \
        return 0;                                                                                              \
    }

// These setters change what the getters report and neither log a call nor raise an event. They
// also skip the rules of the entry points: the volume is not range-checked, the subtitle id need
// not be a known track, and the ignore budget is not touched.
FAKEVLC_PLAYER_SETTER(fakevlc_set_time(int player, int64_t ms), p->time = ms)
FAKEVLC_PLAYER_SETTER(fakevlc_set_length(int player, int64_t ms), p->length = ms)
FAKEVLC_PLAYER_SETTER(fakevlc_set_playing(int player, int playing), p->playing = playing ? 1 : 0)
FAKEVLC_PLAYER_SETTER(fakevlc_set_video_size(int player, unsigned width, unsigned height),
                      (p->videoWidth = width, p->videoHeight = height))
FAKEVLC_PLAYER_SETTER(fakevlc_set_aspect_ratio(int player, const char *aspect),
                      (p->aspectNull = aspect == nullptr, p->aspect = aspect ? aspect : ""))
FAKEVLC_PLAYER_SETTER(fakevlc_clear_spu_tracks(int player), p->spuTracks.clear())
FAKEVLC_PLAYER_SETTER(fakevlc_add_spu_track(int player, int id, const char *name),
                      p->spuTracks.emplace_back(id, name ? std::string(name) : std::string(kNullName)))
FAKEVLC_PLAYER_SETTER(fakevlc_set_spu(int player, int id), p->spu = id)
FAKEVLC_PLAYER_SETTER(fakevlc_set_volume_state(int player, int volume), p->volume = volume)
FAKEVLC_PLAYER_SETTER(fakevlc_set_mute_state(int player, int mute), p->mute = mute ? 1 : 0)

FAKEVLC_API char *fakevlc_calls_json(void)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    std::string out = "[";
    for (size_t i = 0; i < f.calls.size(); ++i)
        out += (i ? ",\n" : "") + f.calls[i];
    // The text is a copy that the caller frees with fakevlc_free_text, so later calls do not
    // change it. Entries are separated by a line break to keep a failure dump readable.
    return dupText(out + "]");
}

FAKEVLC_API char *fakevlc_errors_json(void)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    return dupText(list(fake().errors));
}

// Lists the objects of the current generation in the order they were created. Living ones are
// rendered now, and freed ones show the text saved when they went away.
FAKEVLC_API char *fakevlc_state_json(void)
{
    Fake &f = fake();
    std::lock_guard<std::recursive_mutex> lock(f.mutex);
    std::ostringstream s;
    s << "{\"instances\":[";
    for (size_t i = 0; i < f.currentInstances.size(); ++i) {
        const Instance *inst = reveal<Instance>(f.currentInstances[i].handle);
        s << (i ? "," : "") << (inst ? instanceJson(inst) : f.currentInstances[i].last);
    }
    s << "],\"players\":[";
    for (size_t i = 0; i < f.currentPlayers.size(); ++i) {
        const Player *p = reveal<Player>(f.currentPlayers[i].handle);
        s << (i ? "," : "") << (p ? playerJson(p) : f.currentPlayers[i].last);
    }
    s << "],\"media\":[";
    long liveMedia = 0;
    for (size_t i = 0; i < f.currentMedias.size(); ++i) {
        const Media *m = reveal<Media>(f.currentMedias[i].handle);
        // Counts the current generation, unlike the "live" totals below, which include objects
        // left over from before a reset.
        liveMedia += m ? 1 : 0;
        s << (i ? "," : "") << (m ? mediaJson(m) : f.currentMedias[i].last);
    }
    s << "],\"outstanding\":{\"media\":" << liveMedia << ",\"spuLists\":" << f.outstandingLists
      << ",\"strings\":" << f.outstandingStrings << "},\"live\":{\"instances\":" << f.liveInstances
      << ",\"media\":" << f.liveMedias << ",\"players\":" << f.livePlayers << "}}";
    return dupText(s.str());
}

// For text returned by the control interface. It leaves the count of outstanding strings alone,
// which libvlc_free would lower.
FAKEVLC_API void fakevlc_free_text(char *text)
{
    std::free(text);
}
