/*
 * Shows the player's state to the desktop over MPRIS on the session bus and passes the desktop's
 * media requests back to the application. MprisService holds the last state given to update() and
 * the handlers; two Qt adaptors on its root object make up the two bus interfaces and forward to
 * it. State flows outward through update(), which stores it and announces what changed, while
 * requests come in through an adaptor slot and leave through a handler. The object is exported
 * first and the bus name claimed after it, and create() hands out a service only when both worked.
 */
#include "platform/MediaControls.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace corvale::platform {

namespace {

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// The path MPRIS reserves for "no track". An empty key maps to it, so the metadata always carries
// a valid track id.
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

// The words are fixed by MPRIS, so they must not be translated. Stopped leaves the switch, so the
// last return also covers a value outside the three.
QString statusText(MediaStatus status)
{
    switch (status) {
    case MediaStatus::Playing:
        return QStringLiteral("Playing");
    case MediaStatus::Paused:
        return QStringLiteral("Paused");
    case MediaStatus::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

// An object path may carry only [A-Za-z0-9_]; the key is backend text, so it is hashed.
QString trackPath(const std::string &key)
{
    if (key.empty())
        return kNoTrack;
    // SHA-1 gives 40 hex digits, of which the first 24 (96 bits) are kept. The same key gives the
    // same path each time, which is what lets SetPosition compare paths.
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha1);
    return QStringLiteral("/tv/corvale/CorvalePro/track/t") + QString::fromLatin1(digest.toHex().left(24));
}

} // namespace

// The service creates the adaptors and they call back into it, so the adaptor bodies that use it
// stand below its full definition.
class MprisService;

// The application-level interface. Qt exports the properties and public slots under the name in
// Q_CLASSINFO, so the spelling of each is part of the bus protocol and cannot be changed freely.
class MprisRootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ emptyList)
    Q_PROPERTY(QStringList SupportedMimeTypes READ emptyList)

public:
    MprisRootAdaptor(QObject *root, MprisService *service);

    bool canQuit() const { return false; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const;
    QString desktopEntry() const;
    QStringList emptyList() const { return {}; }

public slots:
    void Raise();
    // The interface requires the method to exist; doing nothing agrees with CanQuit being false.
    void Quit() {}

private:
    // Not owned. The adaptor is a child of the service's m_root and so goes away with the service.
    MprisService *m_service;
};

// The playback interface. Position is asked from the application at each read, while the other
// changing properties come from the stored state. Volume is the only property a client can write.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    MprisPlayerAdaptor(QObject *root, MprisService *service);

    QString playbackStatus() const;
    // Serves Rate, MinimumRate and MaximumRate alike, which tells clients that the speed is fixed
    // at 1.0.
    double rate() const { return 1.0; }
    QVariantMap metadata() const;
    double volume() const;
    void setVolume(double value);
    qlonglong position() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const;
    bool canPause() const;
    bool canSeek() const;
    bool canControl() const { return true; }

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath &trackId, qlonglong position);
    void OpenUri(const QString &) {}

signals:
    // Qt relays this adaptor signal to the bus. Position is not part of the PropertiesChanged
    // signal sent by update(), so this is how clients learn of a jump.
    void Seeked(qlonglong position);

private:
    MprisService *m_service;
};

class MprisService final : public MediaControls
{
public:
    MprisService(QDBusConnection bus, MediaControlsHandlers handlers, const std::string &identity,
                 const std::string &desktopEntry)
        : m_bus(std::move(bus))
        , m_handlers(std::move(handlers))
        , m_identity(QString::fromStdString(identity))
        , m_desktopEntry(QString::fromStdString(desktopEntry))
    {
        // m_root owns both adaptors and deletes them. They are made here so that they are in place
        // when registerOnBus() exports m_root.
        new MprisRootAdaptor(&m_root, this);
        new MprisPlayerAdaptor(&m_root, this);
    }

    ~MprisService() override
    {
        // Empty when no name was won, so only a name this service holds is given back.
        if (!m_serviceName.isEmpty())
            m_bus.unregisterService(m_serviceName);
        m_bus.unregisterObject(kObjectPath);
    }

    // Claims the object path and then a bus name; false leaves neither registered by this call.
    bool registerOnBus()
    {
        // The object comes before the name: clients read the properties as soon as the name
        // appears, and something must answer by then.
        if (!m_bus.registerObject(kObjectPath, &m_root))
            return false;
        // A second client of the same user (another seat, a test) still gets controls of its own.
        const QString base = QStringLiteral("org.mpris.MediaPlayer2.corvale");
        // The plain name is tried first. If it is taken, process 4242 asks for
        // org.mpris.MediaPlayer2.corvale.instance4242, which the process id keeps apart from other
        // clients.
        for (const QString &name : {base, base + QStringLiteral(".instance") +
                                              QString::number(QCoreApplication::applicationPid())}) {
            if (m_bus.registerService(name)) {
                m_serviceName = name;
                return true;
            }
        }
        m_bus.unregisterObject(kObjectPath);
        return false;
    }

    void attachWindow(std::uintptr_t) override {}

    void update(const MediaState &state) override
    {
        if (state == m_state)
            return;
        const MediaState before = m_state;
        // Stored before the changes are gathered, because metadata() below reads m_state and would
        // otherwise announce the previous track.
        m_state = state;
        QVariantMap changed;
        if (state.status != before.status)
            changed.insert(QStringLiteral("PlaybackStatus"), statusText(state.status));
        // Metadata is a single property on the bus, so a change in one of these fields sends the
        // whole map again. A new field in metadata() needs its comparison here too.
        if (state.trackKey != before.trackKey || state.title != before.title || state.artUrl != before.artUrl ||
            state.lengthUs != before.lengthUs || state.album != before.album || state.artist != before.artist ||
            state.trackNumber != before.trackNumber)
            changed.insert(QStringLiteral("Metadata"), metadata());
        if (state.volume != before.volume)
            changed.insert(QStringLiteral("Volume"), state.volume);
        if (state.canGoNext != before.canGoNext)
            changed.insert(QStringLiteral("CanGoNext"), state.canGoNext);
        if (state.canGoPrevious != before.canGoPrevious)
            changed.insert(QStringLiteral("CanGoPrevious"), state.canGoPrevious);
        if (state.canPlay != before.canPlay)
            changed.insert(QStringLiteral("CanPlay"), state.canPlay);
        if (state.canPause != before.canPause)
            changed.insert(QStringLiteral("CanPause"), state.canPause);
        if (state.canSeek != before.canSeek)
            changed.insert(QStringLiteral("CanSeek"), state.canSeek);
        if (changed.isEmpty())
            return;
        // Qt's adaptors do not send PropertiesChanged by themselves, so without this message
        // clients would keep showing old values.
        QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        // The arguments are the interface concerned, the new values, and the names of properties
        // changed without a value. The last list is empty because the values are sent along.
        signal << kPlayerInterface << changed << QStringList();
        m_bus.send(signal);
    }

    const MediaState &state() const { return m_state; }
    const QString &identity() const { return m_identity; }
    const QString &desktopEntry() const { return m_desktopEntry; }

    // Built from m_state for both property reads and change signals. The track id is always there;
    // empty texts and numbers not above zero are left out, so clients see them as unknown.
    QVariantMap metadata() const
    {
        QVariantMap map;
        map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackPath(m_state.trackKey))));
        if (!m_state.title.empty())
            map.insert(QStringLiteral("xesam:title"), QString::fromStdString(m_state.title));
        if (!m_state.artUrl.empty())
            map.insert(QStringLiteral("mpris:artUrl"), QString::fromStdString(m_state.artUrl));
        // MPRIS defines the length as a 64-bit integer in microseconds, and the cast fixes that
        // type on the bus.
        if (m_state.lengthUs > 0)
            map.insert(QStringLiteral("mpris:length"), qlonglong(m_state.lengthUs));
        if (!m_state.album.empty())
            map.insert(QStringLiteral("xesam:album"), QString::fromStdString(m_state.album));
        // MPRIS expects a list of artists, so the single name is wrapped in one.
        if (!m_state.artist.empty())
            map.insert(QStringLiteral("xesam:artist"), QStringList{QString::fromStdString(m_state.artist)});
        if (m_state.trackNumber > 0)
            map.insert(QStringLiteral("xesam:trackNumber"), m_state.trackNumber);
        return map;
    }

    QString currentTrackPath() const { return trackPath(m_state.trackKey); }

    // Handlers may be left unset, and calling an empty std::function throws, so this and the
    // following forwarders check first.
    void command(MediaCommand c) const
    {
        if (m_handlers.command)
            m_handlers.command(c);
    }
    void setVolume(double value) const
    {
        if (m_handlers.setVolume)
            m_handlers.setVolume(value);
    }
    void seekBy(qlonglong us) const
    {
        if (m_handlers.seekBy)
            m_handlers.seekBy(us);
    }
    void seekTo(qlonglong us) const
    {
        if (m_handlers.seekTo)
            m_handlers.seekTo(us);
    }
    qlonglong position() const { return m_handlers.position ? m_handlers.position() : 0; }

private:
    // Declared first and so destroyed last, taking the adaptors with it; their destructors must
    // therefore not use the service.
    QObject m_root;
    QDBusConnection m_bus;
    MediaControlsHandlers m_handlers;
    QString m_identity;
    QString m_desktopEntry;
    // Set only once registerOnBus() has won a name.
    QString m_serviceName;
    MediaState m_state;
};

MprisRootAdaptor::MprisRootAdaptor(QObject *root, MprisService *service)
    : QDBusAbstractAdaptor(root)
    , m_service(service)
{
}

QString MprisRootAdaptor::identity() const
{
    return m_service->identity();
}

QString MprisRootAdaptor::desktopEntry() const
{
    return m_service->desktopEntry();
}

void MprisRootAdaptor::Raise()
{
    m_service->command(MediaCommand::Raise);
}

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject *root, MprisService *service)
    : QDBusAbstractAdaptor(root)
    , m_service(service)
{
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return statusText(m_service->state().status);
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return m_service->metadata();
}

double MprisPlayerAdaptor::volume() const
{
    return m_service->state().volume;
}

// Only passes the request on: 1.5 reaches the handler as 1.0, and Volume keeps reading the old
// value until update() brings the new one.
void MprisPlayerAdaptor::setVolume(double value)
{
    // Out-of-range values are clamped, as the interface asks (a negative one is 0).
    m_service->setVolume(qBound(0.0, value, 1.0));
}

qlonglong MprisPlayerAdaptor::position() const
{
    return m_service->position();
}

bool MprisPlayerAdaptor::canGoNext() const
{
    return m_service->state().canGoNext;
}

bool MprisPlayerAdaptor::canGoPrevious() const
{
    return m_service->state().canGoPrevious;
}

bool MprisPlayerAdaptor::canPlay() const
{
    return m_service->state().canPlay;
}

bool MprisPlayerAdaptor::canPause() const
{
    return m_service->state().canPause;
}

bool MprisPlayerAdaptor::canSeek() const
{
    return m_service->state().canSeek;
}

// A request that the matching Can property rules out is dropped silently, here and in Previous,
// Pause and Play.
void MprisPlayerAdaptor::Next()
{
    if (canGoNext())
        m_service->command(MediaCommand::Next);
}

void MprisPlayerAdaptor::Previous()
{
    if (canGoPrevious())
        m_service->command(MediaCommand::Previous);
}

void MprisPlayerAdaptor::Pause()
{
    if (canPause())
        m_service->command(MediaCommand::Pause);
}

void MprisPlayerAdaptor::PlayPause()
{
    m_service->command(MediaCommand::PlayPause);
}

// MPRIS has no property saying whether stopping is possible, so this goes through unconditionally.
void MprisPlayerAdaptor::Stop()
{
    m_service->command(MediaCommand::Stop);
}

void MprisPlayerAdaptor::Play()
{
    if (canPlay())
        m_service->command(MediaCommand::Play);
}

void MprisPlayerAdaptor::Seek(qlonglong offset)
{
    if (!canSeek())
        return;
    // The controller takes the new position a moment later; announce where it is going.
    const qlonglong target = qMax(qlonglong(0), m_service->position() + offset);
    // The target is worked out before this call, since a position read afterwards might already
    // include the jump. At 3,000,000 us an offset of -5,000,000 announces 0, while the handler
    // still gets the full offset.
    m_service->seekBy(offset);
    emit Seeked(target);
}

// A length of 0 means unknown and skips the end check. With a length of 60,000,000 us, a position
// of exactly that is accepted and 60,000,001 is ignored.
void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath &trackId, qlonglong position)
{
    // A request for a title that is no longer playing is stale and ignored, as is one past the end.
    if (!canSeek() || trackId.path() != m_service->currentTrackPath() || position < 0 ||
        (m_service->state().lengthUs > 0 && position > m_service->state().lengthUs))
        return;
    m_service->seekTo(position);
    emit Seeked(position);
}

// Returns null when there is no session bus or registration fails, so the caller must cope with
// having no controls.
std::unique_ptr<MediaControls> MediaControls::create(MediaControlsHandlers handlers, const std::string &identity,
                                                     const std::string &desktopEntry)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return nullptr;
    auto service = std::make_unique<MprisService>(bus, std::move(handlers), identity, desktopEntry);
    if (!service->registerOnBus())
        return nullptr;
    return service;
}

} // namespace corvale::platform

#include "MediaControlsLinux.moc"
