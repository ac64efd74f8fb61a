#pragma once

#include <QByteArray>
#include <QHash>
#include <QtGlobal>

// An endless live channel made from a short loop of MPEG-TS segments.
//
// The playlist is a sliding window that is a pure function of the wall clock: sequence
// numbers count segment durations since the Unix epoch, so the stream needs no state,
// carries on across server restarts and never runs out (a 64-bit count of two-second
// segments outlasts any demo). Segment N plays loop file N mod L; its timestamps and
// continuity counters are shifted by the number of whole loops before it, so the byte
// stream is continuous across every return to the loop's start (no discontinuity for the
// player to resynchronise on).
namespace Hls {

struct LiveWindow
{
    qint64 firstSequence = 0;
    int size = 0;
};

LiveWindow liveWindowAt(qint64 nowMs, int segmentMs, int windowSize);

QByteArray livePlaylist(qint64 nowMs, int segmentMs, int windowSize, bool ended);

inline int loopIndex(qint64 sequence, int loopLength)
{
    return int(sequence % loopLength);
}

// What a loop needs for the shift: the payload packets of each PID over the whole loop
// and the loop's length in 90 kHz ticks.
struct TsLoopInfo
{
    QHash<int, qint64> payloadPackets;
    qint64 durationTicks = 0;
};

TsLoopInfo scanLoop(const QList<QByteArray> &segments, qint64 durationTicks);

// A copy of one loop segment as it plays in loop pass `pass` (0, 1, 2, ...).
QByteArray shiftedSegment(const QByteArray &segment, const TsLoopInfo &info, qint64 pass);

// Timestamps of a segment, for checks: PTS of every PES start of `pid` in order.
QList<qint64> ptsOf(const QByteArray &segment, int pid);

} // namespace Hls
