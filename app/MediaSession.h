#pragma once

// What plays, as the desktop's media controls and the screen-saver hold see it, and the media
// commands carried out on the playback controllers.
//
// The session follows the controller that last started something (any of the window's
// controllers: live, movie, series, default VOD); commands go to it. Pause, play, stop, volume
// and seeking act on the controller directly. Choosing another channel or episode belongs to the
// window, which knows the list on screen: the session only asks for it with channelStepRequested
// and nextEpisodeRequested, and Main.qml answers.
//
// Controllers are read through their properties and called through their invokables, so both
// controller classes (which share no base class) are served alike.

#include "platform/MediaControls.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class ApiClient;

namespace corvale {

class MediaSession : public QObject
{
    Q_OBJECT

public:
    MediaSession(ApiClient *client, const QList<QObject *> &controllers, QObject *parent = nullptr);

    platform::MediaState state() const { return m_state; }
    // A controller shows moving pictures now: playing or buffering, not paused.
    bool videoPlaying() const { return m_videoPlaying; }
    QObject *currentController() const { return m_current; }

    void perform(platform::MediaCommand command);
    void setVolume(double value);
    void seekBy(qint64 microseconds);
    void seekTo(qint64 microseconds);
    qint64 positionUs() const;

    // Step the published volume by, for the keyboard's volume keys.
    static constexpr double kVolumeStep = 0.05;

signals:
    void stateChanged();
    void videoPlayingChanged(bool playing);
    // Media keys and the desktop's controls ask for the next (+1) or previous (-1) live channel.
    void channelStepRequested(int step);
    // The next episode of the series being watched, as ApiClient's next-episode lookup gives it.
    void nextEpisodeRequested(const QVariantMap &episode);
    // The episode before it in the series' order (with "seriesId" and "seriesTitle", as above).
    void previousEpisodeRequested(const QVariantMap &episode);
    void raiseRequested();

private slots:
    void refresh();

private:
    void follow(QObject *controller);
    QString artworkFor(QObject *controller) const;
    QVariantMap previousEpisode(const QString &episodeId) const;
    platform::MediaState computeState();

    ApiClient *m_client;
    QList<QPointer<QObject>> m_controllers;
    QPointer<QObject> m_current;
    platform::MediaState m_state;
    bool m_videoPlaying = false;
    // Artwork is looked up once per title, not on every property change.
    QString m_artKey;
    QString m_artUrl;
    // Likewise the catalogue's details of the title (series, episode number, channel, previous).
    QVariantMap m_details;
    QVariantMap m_previous;
};

} // namespace corvale
