/*
 * Writes a live HLS playlist from the clock and rewrites loop segments so that they join up when
 * the loop repeats. For the segments, scanLoop must first count the packets of the whole loop;
 * shiftedSegment then uses these counts and the loop length to move the clocks, timestamps and
 * continuity counters to a given pass. Segments are read in 188-byte steps from their first byte,
 * so they must start on a packet boundary.
 */
#include "HlsPlaylist.h"

namespace Hls {

namespace {

constexpr int kPacket = 188;
constexpr qint64 kWrap = qint64(1) << 33; // PTS, DTS and the PCR base are 33-bit counters

// The 33 bits lie in five bytes as groups of 3, 15 and 15, each followed by a marker bit that the
// masks and shifts drop.
qint64 readTimestamp(const uchar *p)
{
    return (qint64(p[0] & 0x0E) << 29) | (qint64(p[1]) << 22) | (qint64(p[2] & 0xFE) << 14) | (qint64(p[3]) << 7)
           | (qint64(p[4]) >> 1);
}

void writeTimestamp(uchar *p, qint64 ts)
{
    // Keeps the 4-bit prefix and the marker bits.
    p[0] = uchar((p[0] & 0xF1) | ((ts >> 29) & 0x0E));
    p[1] = uchar(ts >> 22);
    p[2] = uchar(((ts >> 14) & 0xFE) | 0x01);
    p[3] = uchar(ts >> 7);
    p[4] = uchar(((ts << 1) & 0xFE) | 0x01);
}

struct Packet
{
    int pid = -1;
    bool payloadStart = false;
    bool hasPayload = false;
    int adaptationLength = -1; // -1: no adaptation field
    int payloadOffset = kPacket;
};

Packet parse(const uchar *p)
{
    Packet k;
    // Without the sync byte pid stays -1, which scanLoop and shiftedSegment use to skip the
    // packet.
    if (p[0] != 0x47)
        return k;
    k.pid = ((p[1] & 0x1F) << 8) | p[2];
    k.payloadStart = p[1] & 0x40;
    const int afc = (p[3] >> 4) & 3;
    k.hasPayload = afc & 1;
    int offset = 4;
    if (afc & 2) {
        k.adaptationLength = p[4];
        // The length byte does not count itself: length 7 puts the payload at 12. A length running
        // past the packet is clamped to 188, which pesTimestampFlags then refuses.
        offset = 5 + p[4];
    }
    k.payloadOffset = qMin(offset, kPacket);
    return k;
}

// Offset of the PES header's optional fields when this packet starts a PES with timestamps.
int pesTimestampFlags(const uchar *p, const Packet &k, int *headerAt)
{
    if (!k.payloadStart || !k.hasPayload || k.payloadOffset + 14 > kPacket)
        return 0;
    const uchar *pes = p + k.payloadOffset;
    if (pes[0] != 0 || pes[1] != 0 || pes[2] != 1)
        return 0;
    const uchar streamId = pes[3];
    // These stream ids have no optional PES header, so the bytes read as flags would be payload.
    if (streamId == 0xBC || streamId == 0xBE || streamId == 0xBF || streamId == 0xF0 || streamId == 0xF1
        || streamId == 0xF2 || streamId == 0xF8 || streamId == 0xFF)
        return 0;
    *headerAt = k.payloadOffset + 9;
    // 2 means a PTS alone, 3 a PTS followed by a DTS, 0 neither.
    return pes[7] >> 6;
}

// a * b mod 2^33 without overflowing 64 bits.
qint64 mulMod(qint64 a, qint64 b)
{
    a %= kWrap;
    b %= kWrap;
    // b is split at bit 16: with a below 2^33 and b >> 16 below 2^17, the product stays below
    // 2^50.
    qint64 r = (a * (b >> 16)) % kWrap;
    r = (r << 16) % kWrap;
    return (r + a * (b & 0xFFFF)) % kWrap;
}

} // namespace

LiveWindow liveWindowAt(qint64 nowMs, int segmentMs, int windowSize)
{
    // The segment being "recorded" right now is not listed yet, as with a real encoder.
    const qint64 current = nowMs / segmentMs;
    LiveWindow w;
    // At 20000 ms with 2000 ms segments and a window of 5, current is 10 and the window lists 5 to
    // 9. Close to time 0 it is shorter.
    w.firstSequence = qMax<qint64>(0, current - windowSize);
    w.size = int(current - w.firstSequence);
    return w;
}

QByteArray livePlaylist(qint64 nowMs, int segmentMs, int windowSize, bool ended)
{
    const LiveWindow w = liveWindowAt(nowMs, segmentMs, windowSize);
    const QByteArray extinf = "#EXTINF:" + QByteArray::number(segmentMs / 1000.0, 'f', 3) + ",\n";
    QByteArray out = "#EXTM3U\n#EXT-X-VERSION:3\n";
    // Rounded up so that the target is not below the segment length: 2000 ms gives 2, 2001 ms
    // gives 3.
    out += "#EXT-X-TARGETDURATION:" + QByteArray::number((segmentMs + 999) / 1000) + '\n';
    out += "#EXT-X-MEDIA-SEQUENCE:" + QByteArray::number(w.firstSequence) + '\n';
    for (qint64 s = w.firstSequence; s < w.firstSequence + w.size; ++s)
        out += extinf + QByteArray::number(s) + ".ts\n";
    if (ended)
        out += "#EXT-X-ENDLIST\n";
    return out;
}

TsLoopInfo scanLoop(const QList<QByteArray> &segments, qint64 durationTicks)
{
    TsLoopInfo info;
    info.durationTicks = durationTicks;
    for (const QByteArray &segment : segments) {
        const auto *data = reinterpret_cast<const uchar *>(segment.constData());
        for (qsizetype i = 0; i + kPacket <= segment.size(); i += kPacket) {
            const Packet k = parse(data + i);
            if (k.pid >= 0 && k.pid != 0x1FFF && k.hasPayload)
                ++info.payloadPackets[k.pid];
        }
    }
    return info;
}

QByteArray shiftedSegment(const QByteArray &segment, const TsLoopInfo &info, qint64 pass)
{
    QByteArray out = segment;
    if (pass <= 0)
        return out;
    const qint64 shift = mulMod(pass, info.durationTicks);
    auto *data = reinterpret_cast<uchar *>(out.data());
    for (qsizetype i = 0; i + kPacket <= out.size(); i += kPacket) {
        uchar *p = data + i;
        const Packet k = parse(p);
        if (k.pid < 0 || k.pid == 0x1FFF)
            continue;
        if (k.hasPayload) {
            const qint64 perLoop = info.payloadPackets.value(k.pid);
            // With 20 payload packets per loop, pass 3 adds 3 * 4 = 12, so a counter of 7 becomes
            // 19 % 16 = 3.
            const int cc = int(((p[3] & 0x0F) + (pass % 16) * (perLoop % 16)) % 16);
            p[3] = uchar((p[3] & 0xF0) | cc);
        }
        // Length 7 is the flags byte plus six PCR bytes. The test stands outside the payload
        // branch because a packet without payload can carry a PCR too.
        if (k.adaptationLength >= 7 && (p[5] & 0x10)) {
            // PCR: 33-bit base, 6 reserved bits, 9-bit extension.
            const qint64 base = (qint64(p[6]) << 25) | (qint64(p[7]) << 17) | (qint64(p[8]) << 9) | (qint64(p[9]) << 1)
                                | (qint64(p[10]) >> 7);
            const qint64 shifted = (base + shift) % kWrap;
            p[6] = uchar(shifted >> 25);
            p[7] = uchar(shifted >> 17);
            p[8] = uchar(shifted >> 9);
            p[9] = uchar(shifted >> 1);
            p[10] = uchar((p[10] & 0x7F) | ((shifted & 1) << 7));
        }
        int at = 0;
        const int flags = pesTimestampFlags(p, k, &at);
        if (flags & 2)
            writeTimestamp(p + at, (readTimestamp(p + at) + shift) % kWrap);
        // The DTS lies five bytes after the PTS, beyond the range pesTimestampFlags checked, so it
        // needs its own bounds test.
        if (flags == 3 && at + 10 <= kPacket)
            writeTimestamp(p + at + 5, (readTimestamp(p + at + 5) + shift) % kWrap);
    }
    return out;
}

QList<qint64> ptsOf(const QByteArray &segment, int pid)
{
    QList<qint64> out;
    const auto *data = reinterpret_cast<const uchar *>(segment.constData());
    for (qsizetype i = 0; i + kPacket <= segment.size(); i += kPacket) {
        const Packet k = parse(data + i);
        int at = 0;
        if (k.pid == pid && (pesTimestampFlags(data + i, k, &at) & 2))
            out.append(readTimestamp(data + i + at));
    }
    return out;
}

} // namespace Hls
