// How the picture fills the native video windows, by picture mode: "fit" leaves libVLC's
// letterboxing, "fill" crops the picture so that it covers the window, "16:9" and "4:3" force the
// display aspect, the zoom steps enlarge the fitted picture and crop what leaves the window, and
// "auto" (the default) fits in a window and fills in full screen.
#include "playback/PlaybackCore.h"

#include "media/LibVlcRuntime.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace corvale::playback {

namespace {

// Half away from zero, as everywhere in the layout.
long roundHalfAway(double value)
{
    return std::lround(value);
}

} // namespace

// Holds the stored spellings of the modes. normalizeFillMode accepts nothing outside this list, so
// a mode added to the layout has to be added here too.
const QStringList &PlaybackCore::pictureModes()
{
    static const QStringList modes = {
        QStringLiteral("auto"),     QStringLiteral("fit"),      QStringLiteral("fill"),
        QStringLiteral("16:9"),     QStringLiteral("4:3"),      QStringLiteral("zoom-125"),
        QStringLiteral("zoom-150"), QStringLiteral("zoom-200"),
    };
    return modes;
}

QString PlaybackCore::normalizeFillMode(const QString &value)
{
    // Earlier builds stored only "fit" and "fill"; both still read as themselves.
    const QString mode = value.trimmed().toLower();
    // Unknown or empty text reads as "auto"; case and surrounding blanks don't matter, so " FILL "
    // gives "fill".
    return pictureModes().contains(mode) ? mode : QStringLiteral("auto");
}

// Resolves "auto" against the full screen state, so the layout code only has to deal with concrete
// modes.
QString PlaybackCore::effectivePictureMode(const QString &mode, bool fullscreen)
{
    if (mode == QLatin1String("auto"))
        return fullscreen ? QStringLiteral("fill") : QStringLiteral("fit");
    return mode;
}

// Returns 0.0 for "not a zoom mode", which applyVideoLayout tests for. "zoom-125" gives 1.25; a
// percentage of 100 or less also gives 0.0.
double PlaybackCore::zoomFactor(const QString &mode)
{
    if (!mode.startsWith(QLatin1String("zoom-")))
        return 0.0;
    bool ok = false;
    const int percent = mode.mid(5).toInt(&ok);
    return ok && percent > 100 ? percent / 100.0 : 0.0;
}

// Returns the centred crop in source pixels, as "WxH+left+top". A 1920x1080 picture at 16:9 in a
// 1000x1000 window with zoom 1.25 is fitted 1.0 wide and 0.5625 high; the window shows 0.8 of its
// width and all of its height, giving "1536x1080+192+0".
QString PlaybackCore::zoomGeometry(int W, int H, int surfaceWidth, int surfaceHeight, double dar, double zoom)
{
    // Written as a negation so that a NaN zoom is refused as well. The empty result makes
    // applyVideoLayout leave the current crop alone.
    if (W <= 0 || H <= 0 || surfaceWidth <= 0 || surfaceHeight <= 0 || !(zoom > 1.0))
        return QString();
    // In window units (height 1): the fitted picture, enlarged, and the share of it the window shows.
    const double s = double(surfaceWidth) / double(surfaceHeight);
    const double d = dar > 0.0 ? dar : double(W) / double(H);
    const double fittedW = d > s ? s : d;
    const double fittedH = d > s ? s / d : 1.0;
    // The cap at 1.0 leaves an axis uncropped while the enlarged picture still fits the window
    // along it.
    const double shownX = std::min(1.0, s / (zoom * fittedW));
    const double shownY = std::min(1.0, 1.0 / (zoom * fittedH));
    const long cropW = std::clamp(roundHalfAway(double(W) * shownX), 2L, long(W));
    const long cropH = std::clamp(roundHalfAway(double(H) * shownY), 2L, long(H));
    return QStringLiteral("%1x%2+%3+%4").arg(cropW).arg(cropH).arg((W - cropW) / 2).arg((H - cropH) / 2);
}

// Accepts "16:9" as well as a plain number such as "1.85". Anything else, including zero or
// negative parts, falls back to base.
double PlaybackCore::parseAspectRatio(const QString &text, double base)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return base;
    const QStringList parts = trimmed.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (parts.size() == 2) {
        bool okA = false;
        bool okB = false;
        const double a = parts[0].toDouble(&okA);
        const double b = parts[1].toDouble(&okB);
        if (okA && okB && a > 0.0 && b > 0.0)
            return a / b;
    }
    bool ok = false;
    const double ratio = trimmed.toDouble(&ok);
    if (ok && ratio > 0.0)
        return ratio;
    return base;
}

// Cuts the sides when the picture is wider than the window, or top and bottom when it is narrower,
// keeping the rest centred. 1920x1080 at 16:9 in a square window gives "1080x1080+420+0".
QString PlaybackCore::cropGeometry(int W, int H, int surfaceWidth, int surfaceHeight, double dar, bool zoomInward)
{
    if (W <= 0 || H <= 0 || surfaceWidth <= 0 || surfaceHeight <= 0)
        return QString();
    const double s = double(surfaceWidth) / double(surfaceHeight);
    const double d = dar;
    // How much wider a pixel is shown than it is high. Dividing by it turns a displayed width back
    // into source pixels: 720x576 shown at 16:9 has f = 1.422, so a 4:3 window keeps 576 * 1.333 /
    // 1.422 = 540 columns.
    const double f = d > 0.0 ? d / (double(W) / double(H)) : 1.0;
    long cropW = W;
    long cropH = H;
    long left = 0;
    long top = 0;
    if (d > s) {
        cropW = roundHalfAway(double(H) * s / f);
        left = (W - cropW) / 2;
    } else if (d < s) {
        cropH = roundHalfAway(double(W) * f / s);
        top = (H - cropH) / 2;
    }
    // Trims about 6% more off both axes around the same centre: a 1080 wide crop becomes 1019, and
    // left moves in by 30.
    if (zoomInward) {
        const long zw = std::max(2L, roundHalfAway(double(cropW) / 1.06));
        const long zh = std::max(2L, roundHalfAway(double(cropH) / 1.06));
        left += (cropW - zw) / 2;
        top += (cropH - zh) / 2;
        cropW = zw;
        cropH = zh;
    }
    left = std::max(0L, std::min(left, std::max(0L, W - cropW)));
    top = std::max(0L, std::min(top, std::max(0L, H - cropH)));
    return QStringLiteral("%1x%2+%3+%4").arg(cropW).arg(cropH).arg(left).arg(top);
}

double PlaybackCore::displayAspectRatio(libvlc_media_player_t *player, unsigned W, unsigned H) const
{
    if (!player || W == 0 || H == 0)
        return 0.0;
    const double base = double(W) / double(H);
    LibVlcRuntime &vlc = LibVlcRuntime::instance();
    char *raw = vlc.videoGetAspectRatio(player);
    if (!raw)
        return base;
    const QString text = QString::fromUtf8(raw);
    // The string belongs to the caller and must go back through libVLC's own free, after text has
    // taken its copy.
    vlc.vlcFree(raw);
    return parseAspectRatio(text, base);
}

void PlaybackCore::applyVideoLayout(int slotIndex)
{
    // A negative index stands for the active slot.
    if (slotIndex < 0)
        slotIndex = m_activeVideoSlot;
    libvlc_media_player_t *player = slotPlayer(slotIndex);
    if (!player)
        return;
    LibVlcRuntime &vlc = LibVlcRuntime::instance();
    VideoSlot &slot = m_slots[slotIndex];
    const QString mode = effectivePictureMode(m_videoFillMode, m_liveFullscreenActive);
    // A forced aspect makes libVLC rebuild its picture: only set when it changes.
    const QString aspect = mode == QLatin1String("16:9") || mode == QLatin1String("4:3") ? mode : QString();
    // This comes before displayAspectRatio below, because a forced aspect still in place when
    // switching from "16:9" to "fill" would distort the crop calculation.
    if (aspect != slot.forcedAspect) {
        vlc.videoSetAspectRatio(player, aspect.isEmpty() ? nullptr : aspect.toUtf8().constData());
        slot.forcedAspect = aspect;
    }
    const double zoom = zoomFactor(mode);
    // "fit" and the forced aspects need no crop. Clearing it here, ahead of the size checks, works
    // even while the window or video size is unknown.
    if (mode != QLatin1String("fill") && zoom <= 0.0) {
        vlc.videoSetCropGeometry(player, nullptr);
        return;
    }
    if (slot.width <= 0 || slot.height <= 0)
        return;
    unsigned W = 0;
    unsigned H = 0;
    vlc.videoGetSize(player, 0, &W, &H);
    if (W == 0 || H == 0)
        return; // the crop of an earlier layout stays in place
    // Only the "fill" crop uses this; the zoom steps ignore it.
    const bool zoomInward = isVodClass() && isLiveContent() && !m_liveFullscreenActive;
    const double dar = displayAspectRatio(player, W, H);
    const QString geometry = zoom > 0.0 ? zoomGeometry(int(W), int(H), slot.width, slot.height, dar, zoom)
                                        : cropGeometry(int(W), int(H), slot.width, slot.height, dar, zoomInward);
    if (geometry.isEmpty())
        return;
    vlc.videoSetCropGeometry(player, geometry.toUtf8().constData());
}

void PlaybackCore::setVideoFillMode(const QString &value)
{
    const QString mode = normalizeFillMode(value);
    if (mode == m_videoFillMode)
        return;
    // Adopting changes and lays out this player only; sharing is a separate step, so
    // adoptPictureMode can be used without passing the mode on.
    adoptPictureMode(mode);
    sharePictureMode();
}

// Stores the mode as given, so callers must normalize it first. An unknown name would be laid out
// like "fit".
void PlaybackCore::adoptPictureMode(const QString &mode)
{
    if (mode == m_videoFillMode)
        return;
    m_videoFillMode = mode;
    notify(Property::VideoFillMode);
    // Both slots are laid out, not just the active one, and only after m_videoFillMode is set,
    // since applyVideoLayout reads it.
    applyVideoLayout(0);
    applyVideoLayout(1);
}

void PlaybackCore::setLiveFullscreenActive(bool value)
{
    if (value == m_liveFullscreenActive)
        return;
    m_liveFullscreenActive = value;
    notify(Property::LiveFullscreenActive);
    // The automatic mode and the inward crop follow it.
    applyVideoLayout(0);
    applyVideoLayout(1);
}

void PlaybackCore::setVideoSurfaceGeometry(int slotIndex, int width, int height)
{
    if (!validSlot(slotIndex))
        return;
    // The size is kept even if the slot has no player yet, so a later layout can use it.
    VideoSlot &slot = m_slots[slotIndex];
    if (slot.width == width && slot.height == height)
        return;
    slot.width = width;
    slot.height = height;
    applyVideoLayout(slotIndex);
}

void PlaybackCore::refreshVideoLayout()
{
    LibVlcRuntime &vlc = LibVlcRuntime::instance();
    for (int i = 0; i < 2; ++i) {
        // Dropping the crop first means a slot whose video size is not known yet ends up
        // uncropped, where applyVideoLayout alone would keep the old crop.
        if (m_slots[i].player)
            vlc.videoSetCropGeometry(m_slots[i].player, nullptr);
        applyVideoLayout(i);
    }
}

} // namespace corvale::playback
