#pragma once

// Saves where a movie or episode is, for one VOD controller: every 15 s while it plays, when it
// is paused, when it stops, when another title replaces it and when the tracker goes (the window
// closing); an ended title is marked watched. It also starts each title in the remembered audio
// and subtitle language when the title has a track in it.
//
// It only watches the controller's signals and calls its public invokables. The controller resets
// position and duration to 0 when it stops or opens something else, so the tracker keeps its own
// copy of the last real position of the title being played and saves that.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>

class ApiClient;
class VodPlaybackController;

namespace corvale::store {

class PersonalStore;

class ResumeTracker : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSaveIntervalMs = 15'000;

    // api (optional) describes titles for the continue-watching cards (artwork, series).
    ResumeTracker(VodPlaybackController *controller, PersonalStore *store, ApiClient *api = nullptr,
                  QObject *parent = nullptr);
    ~ResumeTracker() override; // saves the title still playing

    void setSaveInterval(int milliseconds) { m_timer.setInterval(milliseconds); }
    // Saves the current title now (a no-op when nothing has played).
    void flush();

private:
    struct Current
    {
        QString kind;
        QString id;
        QVariantMap details;
        double position = 0.0;
        double duration = 0.0;
        bool played = false; // picture and duration seen: the position is a real one
        bool audioApplied = false;
        bool subtitleApplied = false;
    };

    void onContentChanged();
    void onStateChanged();
    void onTimeline();
    void onAudioTracks();
    void onSubtitleTracks();
    void begin();
    bool tracking() const;
    QVariantMap describe(const QString &kind, const QString &id, const QString &title) const;

    QPointer<VodPlaybackController> m_controller;
    QPointer<PersonalStore> m_store;
    QPointer<ApiClient> m_api;
    QTimer m_timer;
    Current m_current;
};

} // namespace corvale::store
