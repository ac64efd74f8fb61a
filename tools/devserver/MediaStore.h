#pragma once

#include "HlsPlaylist.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// Real media made once with ffmpeg into a cache folder: a few looping live channels as
// HLS segments (kept in memory, they are small) and one 48-second movie with an English and
// a Turkish audio track and a Turkish subtitle, in two copies that differ only in which
// audio track is the default (the service picks the audio track per request).
class MediaStore
{
public:
    explicit MediaStore(QString dir);

    // Generates what is missing, then loads the live segments. Safe against a second
    // server preparing the same folder at the same time.
    bool prepare(QString *error, bool verbose);

    bool isReady() const { return m_ready; }
    QString dir() const { return m_dir; }
    int liveVariantCount() const { return m_live.size(); }
    int loopLength() const { return m_loopLength; }
    int segmentMs() const { return m_segmentMs; }
    // The bytes of live sequence number `sequence` of a loop: continuous with the one before.
    QByteArray liveSegment(int variant, qint64 sequence) const;
    QString movieFile(const QString &audioTrackId) const;
    double movieSeconds() const { return kMovieSeconds; }

    static constexpr int kLiveVariants = 4;
    static constexpr int kLiveSeconds = 8;
    static constexpr int kSegmentSeconds = 2;
    static constexpr int kMovieSeconds = 48; // long enough to be resumed past its first 30 s
    static constexpr int kLayoutVersion = 3;

private:
    bool generate(QString *error, bool verbose);
    bool load(QString *error);

    QString m_dir;
    bool m_ready = false;
    int m_loopLength = 0;
    int m_segmentMs = kSegmentSeconds * 1000;
    QVector<QList<QByteArray>> m_live;
    QVector<Hls::TsLoopInfo> m_loopInfo;
};
