// One volume, one mute and one picture mode for the whole application: a change on any controller
// reaches every other one at once (the user hears and sees the same in the live and the movie
// player) and is kept in the settings for the next run.
#include "playback/PlaybackCore.h"

#include <QSettings>

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvale::playback {

namespace {

const QString kFillModeKey = QStringLiteral("player/videoFillMode");
const QString kVolumeKey = QStringLiteral("player/volume");
const QString kLastAudibleKey = QStringLiteral("player/lastAudibleVolume");
const QString kMutedKey = QStringLiteral("player/muted");

// The controllers of the process. All of them live on the GUI thread, as everything here does.
std::vector<PlaybackCore *> &registry()
{
    static std::vector<PlaybackCore *> cores;
    return cores;
}

// A stored level, or the fallback when it is missing or no number in 0..1.
double storedLevel(const QSettings &settings, const QString &key, double fallback)
{
    bool ok = false;
    const double value = settings.value(key).toDouble(&ok);
    return ok && std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : fallback;
}

} // namespace

void PlaybackCore::joinShared()
{
    registry().push_back(this);
    const QSettings settings;
    m_videoFillMode = normalizeFillMode(settings.value(kFillModeKey).toString());
    m_volume = storedLevel(settings, kVolumeKey, 1.0);
    const double lastAudible = storedLevel(settings, kLastAudibleKey, 1.0);
    m_lastAudibleVolume = lastAudible > 0.0 ? lastAudible : 1.0;
    // Only what this code writes counts as muted ("true"), not any text that happens to convert.
    m_muted = settings.value(kMutedKey).toString() == QLatin1String("true") || m_volume <= 0.0;
    if (m_muted)
        m_volume = 0.0;
}

void PlaybackCore::leaveShared()
{
    std::vector<PlaybackCore *> &cores = registry();
    cores.erase(std::remove(cores.begin(), cores.end(), this), cores.end());
}

void PlaybackCore::shareAudio() const
{
    QSettings settings;
    settings.setValue(kVolumeKey, m_volume);
    settings.setValue(kLastAudibleKey, m_lastAudibleVolume);
    settings.setValue(kMutedKey, m_muted);
    for (PlaybackCore *core : registry()) {
        if (core != this)
            core->adoptAudio(m_volume, m_lastAudibleVolume, m_muted);
    }
}

void PlaybackCore::sharePictureMode() const
{
    QSettings().setValue(kFillModeKey, m_videoFillMode);
    for (PlaybackCore *core : registry()) {
        if (core != this)
            core->adoptPictureMode(m_videoFillMode);
    }
}

void PlaybackCore::adoptAudio(double volume, double lastAudibleVolume, bool muted)
{
    if (m_shutDown)
        return;
    m_lastAudibleVolume = lastAudibleVolume;
    const bool changed = !qFuzzyCompare(m_volume + 1.0, volume + 1.0) || m_muted != muted;
    setVolumeProperty(volume);
    setMuted(muted);
    if (changed)
        applyAudioSettings(activePlayer(), !muted && volume > 0.0);
}

} // namespace corvale::playback
