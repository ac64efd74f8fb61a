// The demo backend's media: the movie files carry two audio tracks and one subtitle
// (checked with ffprobe), the live playlist keeps sliding forward and never ends, the
// loop joins without a timestamp gap, and files are served with byte ranges.

#include "tests/support/devserver_fixture.h"
#include "tools/devserver/HlsPlaylist.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace {

// The parts of an HLS playlist the tests look at. A sequence of -1 means the tag was missing,
// since 0 is a valid number.
struct Playlist
{
    qint64 mediaSequence = -1;
    QStringList segments;
    bool ended = false;
    bool discontinuity = false;
};

// Trimming also removes a carriage return at the end of a line. Other tags are ignored, and a
// non-empty line that doesn't start with # is a segment address.
Playlist parsePlaylist(const QByteArray &text)
{
    Playlist p;
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        // The tag with its colon is 22 characters long, so mid(22) leaves the number.
        if (line.startsWith("#EXT-X-MEDIA-SEQUENCE:"))
            p.mediaSequence = line.mid(22).toLongLong();
        else if (line == "#EXT-X-ENDLIST")
            p.ended = true;
        else if (line == "#EXT-X-DISCONTINUITY")
            p.discontinuity = true;
        else if (!line.isEmpty() && !line.startsWith('#'))
            p.segments.append(QString::fromUtf8(line));
    }
    return p;
}

// Gives an empty array when ffprobe can't be started, takes longer than 30 seconds or prints no
// usable JSON. Callers must test for that, or their checks would run over nothing.
QJsonArray probeStreams(const QString &file)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_streams"),
                                              QStringLiteral("-of"), QStringLiteral("json"), file});
    if (!ffprobe.waitForFinished(30000))
        return {};
    return QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object().value(QStringLiteral("streams")).toArray();
}

// PID of the first PES stream of a segment with timestamps, video first (the H.264 PID ffmpeg uses).
constexpr int kVideoPid = 0x100;

} // namespace

// Some tests call the playlist code directly, others go through the server, and others read the
// generated files in m_mediaDir and compare them with what is served. The server therefore has to
// be started on that same folder before any of them runs.
class DevServerMediaTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void playlistWindowIsAFunctionOfTime();
    void movieFilesHaveTwoAudioTracksAndOneSubtitle();
    void livePlaylistKeepsAdvancing();
    void loopJoinsWithoutGaps();
    void movieServedWithRanges();

private:
    QTemporaryDir m_dir;
    DevServer m_server;
    QString m_mediaDir;
};

void DevServerMediaTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The default media folder of the test HOME: generated once, shared by the devserver tests.
    m_mediaDir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/corvale-devserver/media");
    DEVSERVER_START(m_server, m_dir.path(), QStringList{QStringLiteral("--media-dir"), m_mediaDir, QStringLiteral("--channels"), QStringLiteral("40")});
}

// Calls the generator without the server, giving it the time in ms, the segment length in ms, the
// window size and whether to close the list. The window holds the last finished segments: at 4500
// ms with 2000 ms segments, numbers 0 and 1 are complete and 2 is still running.
void DevServerMediaTest::playlistWindowIsAFunctionOfTime()
{
    const qint64 now = 1'797'000'000'000; // a day in 2026, in ms
    const Playlist a = parsePlaylist(Hls::livePlaylist(now, 2000, 5, false));
    QCOMPARE(a.segments.size(), 5);
    // Here 1'797'000'000'000 / 2000 is 898500000, the segment in progress. The five before it are
    // listed, starting at 898499995.
    QCOMPARE(a.mediaSequence, now / 2000 - 5);
    QCOMPARE(a.segments.first(), QString::number(a.mediaSequence) + QStringLiteral(".ts"));
    QVERIFY(!a.ended);
    // Ten minutes and ten years later the same window has slid on; it never closes by itself.
    for (const qint64 later : {now + 600'000, now + 10LL * 365 * 86400 * 1000}) {
        const Playlist b = parsePlaylist(Hls::livePlaylist(later, 2000, 5, false));
        // One step per segment duration: ten minutes, 600000 ms, move the window by 300.
        QCOMPARE(b.mediaSequence - a.mediaSequence, (later - now) / 2000);
        QCOMPARE(b.segments.size(), 5);
        QVERIFY(!b.ended);
    }
    // Within one segment duration the window does not move.
    QCOMPARE(parsePlaylist(Hls::livePlaylist(now + 1999 - now % 2000, 2000, 5, false)).mediaSequence, a.mediaSequence);
    // The end tag appears when the caller asks for it, never because of the time.
    QVERIFY(parsePlaylist(Hls::livePlaylist(now, 2000, 5, true)).ended);
    // Right after the epoch the window is simply shorter.
    QCOMPARE(parsePlaylist(Hls::livePlaylist(4500, 2000, 5, false)).segments, (QStringList{QStringLiteral("0.ts"), QStringLiteral("1.ts")}));
}

// Both files hold the same tracks and differ in which audio track is marked as default.
void DevServerMediaTest::movieFilesHaveTwoAudioTracksAndOneSubtitle()
{
    for (const QString &track : {QStringLiteral("eng"), QStringLiteral("tur")}) {
        const QString file = m_mediaDir + QStringLiteral("/movie-%1.mkv").arg(track);
        const QJsonArray streams = probeStreams(file);
        QVERIFY2(!streams.isEmpty(), qPrintable(file));
        QStringList audioLanguages;
        QString defaultAudio;
        int video = 0, subtitles = 0;
        for (const QJsonValue &v : streams) {
            const QJsonObject s = v.toObject();
            const QString type = s.value(QStringLiteral("codec_type")).toString();
            const QString language = s.value(QStringLiteral("tags")).toObject().value(QStringLiteral("language")).toString();
            if (type == QLatin1String("video"))
                ++video;
            if (type == QLatin1String("subtitle")) {
                ++subtitles;
                QCOMPARE(language, QStringLiteral("tur"));
            }
            if (type == QLatin1String("audio")) {
                audioLanguages.append(language);
                // ffprobe reports the flag as 0 or 1 inside the disposition object.
                if (s.value(QStringLiteral("disposition")).toObject().value(QStringLiteral("default")).toInt())
                    defaultAudio = language;
            }
        }
        QCOMPARE(video, 1);
        QCOMPARE(subtitles, 1);
        // The order of the audio tracks in the file doesn't matter, so the languages are sorted
        // before the comparison.
        audioLanguages.sort();
        QCOMPARE(audioLanguages, (QStringList{QStringLiteral("eng"), QStringLiteral("tur")}));
        QCOMPARE(defaultAudio, track); // the copy served for a track plays that track by default
    }
}

void DevServerMediaTest::livePlaylistKeepsAdvancing()
{
    // This server was started without a base path, so the catalogue path has no /api in front.
    const QJsonArray channels = m_server.get(QStringLiteral("/me/catalog/live?pageSize=2"),
                                             m_server.signUp().value(QStringLiteral("accessToken")).toString())
                                    .json().value(QStringLiteral("items")).toArray();
    const QString url = channels[0].toObject().value(QStringLiteral("streamUrl")).toString();
    const DevReply first = m_server.get(url);
    QCOMPARE(first.status, 200);
    QVERIFY(first.headers.value("content-type").contains("mpegurl"));
    const Playlist a = parsePlaylist(first.body);
    QCOMPARE(a.segments.size(), 5);
    QVERIFY(!a.ended);
    QVERIFY(!a.discontinuity); // the loop is stitched, not marked

    // Every listed segment is MPEG-TS.
    const QString dir = url.left(url.lastIndexOf(QLatin1Char('/')) + 1);
    for (const QString &segment : a.segments) {
        const DevReply ts = m_server.get(dir + segment);
        QCOMPARE(ts.status, 200);
        // A transport stream is made of 188-byte packets, each beginning with the sync byte 0x47.
        // The size must divide evenly, or a packet was cut off.
        QVERIFY(ts.body.size() > 10000 && ts.body.size() % 188 == 0);
        QCOMPARE(ts.body.at(0), char(0x47));
    }
    // The window moves forward with the clock (segments are two seconds long).
    Playlist b;
    // Each poll fetches the playlist again, and b keeps the reply that passed for the checks
    // below. Five seconds leave room for at least two segment changes.
    QTRY_VERIFY_WITH_TIMEOUT((b = parsePlaylist(m_server.get(url).body)).mediaSequence > a.mediaSequence, 5000);
    QCOMPARE(b.segments.size(), 5);
    QVERIFY(!b.ended);
    QCOMPARE(b.segments.first(), QString::number(b.mediaSequence) + QStringLiteral(".ts"));
}

// Fetches the last segment of one pass through the loop and the first two of the next, then checks
// that timestamps and packet counters run on as if there were no join.
void DevServerMediaTest::loopJoinsWithoutGaps()
{
    QFile manifest(m_mediaDir + QStringLiteral("/media.json"));
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    const int loop = QJsonDocument::fromJson(manifest.readAll()).object().value(QStringLiteral("loopLength")).toInt();
    // A missing or unreadable value gives 0 and fails here. With a loop of one segment, the pair
    // after the join would be a join as well.
    QVERIFY(loop > 1);
    // Around a return to the loop's start, late in the stream's life: timestamps run on
    // by one frame (video) or one AAC frame (audio), as they do inside the loop.
    const qint64 join = qint64(loop) * 123'456'789;
    const QString dir = m_server.base + QStringLiteral("/media/live/lc-000003/");
    const QByteArray before = m_server.get(dir + QString::number(join - 1) + QStringLiteral(".ts")).body;
    const QByteArray after = m_server.get(dir + QString::number(join) + QStringLiteral(".ts")).body;
    const QByteArray within = m_server.get(dir + QString::number(join + 1) + QStringLiteral(".ts")).body;
    // ffprobe splits the audio PES into AAC frames: every step must be one frame.
    QTemporaryDir scratch;
    QFile joined(scratch.filePath(QStringLiteral("join.ts")));
    QVERIFY(joined.open(QIODevice::WriteOnly));
    // Written back to back, the way a player receives them, so ffprobe reads the three segments as
    // one stream.
    joined.write(before + after + within);
    joined.close();
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                              QStringLiteral("packet=stream_index,pts"), QStringLiteral("-of"), QStringLiteral("csv"),
                                              joined.fileName()});
    QVERIFY(ffprobe.waitForFinished(30000));
    QHash<int, qint64> last;
    QHash<int, int> packets;
    // MPEG timestamps have 33 bits and start again at zero after 2^33.
    const qint64 wrap = qint64(1) << 33;
    for (const QByteArray &line : ffprobe.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(',');
        // A usable line looks like packet,0,123456: the word, the stream and the timestamp. Blank
        // lines and packets without a timestamp are passed over.
        if (f.size() < 3 || f[0] != "packet" || f[2].isEmpty())
            continue;
        const int stream = f[1].toInt();
        const qint64 pts = f[2].toLongLong();
        if (last.contains(stream)) {
            // Timestamps count at 90 kHz: 90000 / 25 is 3600 per video frame, and 1024 samples at
            // 48 kHz take 1920. Packets come in file order, so this also needs video without
            // reordered frames.
            const qint64 step = stream == 0 ? 3600 : 1920; // 25 fps video, 48 kHz AAC
            // Adding wrap before the modulo keeps the step right when the counter starts again:
            // from 8589934000 to 3008 is 3600.
            QCOMPARE((pts - last[stream] + wrap) % wrap, step);
        }
        last[stream] = pts;
        ++packets[stream];
    }
    QCOMPARE(packets.size(), 2);
    // Six seconds hold about 150 video and 281 audio frames. The lower limits make sure the step
    // check above really had packets to compare.
    QVERIFY(packets[0] >= 100 && packets[1] >= 200); // three two-second segments
    QVERIFY(!Hls::ptsOf(after, kVideoPid).isEmpty());
    // Continuity counters run on across the join for every PID.
    auto lastCounters = [](const QByteArray &ts) {
        QHash<int, int> cc;
        for (qsizetype i = 0; i + 188 <= ts.size(); i += 188) {
            const auto *p = reinterpret_cast<const uchar *>(ts.constData() + i);
            // The continuity counter advances only on packets with a payload, which this bit
            // marks, so the others are skipped. Later packets overwrite earlier ones, leaving the
            // last counter of each PID.
            if (p[3] & 0x10)
                cc[((p[1] & 0x1F) << 8) | p[2]] = p[3] & 0x0F;
        }
        return cc;
    };
    auto firstCounters = [](const QByteArray &ts) {
        QHash<int, int> cc;
        for (qsizetype i = 0; i + 188 <= ts.size(); i += 188) {
            const auto *p = reinterpret_cast<const uchar *>(ts.constData() + i);
            // The PID has 13 bits, the low five of the second byte and the whole third: 0x41 and
            // 0x00 give 0x100.
            const int pid = ((p[1] & 0x1F) << 8) | p[2];
            // Keeps the first counter seen for a PID, the counterpart of the last one above.
            if ((p[3] & 0x10) && !cc.contains(pid))
                cc[pid] = p[3] & 0x0F;
        }
        return cc;
    };
    const QHash<int, int> endCc = lastCounters(before), startCc = firstCounters(after);
    // The counter has four bits, so 15 is followed by 0.
    for (auto it = startCc.cbegin(); it != startCc.cend(); ++it)
        QCOMPARE((endCc.value(it.key()) + 1) % 16, it.value());
}

// Compares the served bytes with the file on disk, first whole and then in ranges. The audio
// parameter in the address picks the matching movie-tur.mkv.
void DevServerMediaTest::movieServedWithRanges()
{
    QFile file(m_mediaDir + QStringLiteral("/movie-tur.mkv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString url = m_server.base + QStringLiteral("/media/vod/movie/mv-00001.mkv?audio=tur");
    const DevReply whole = m_server.get(url);
    QCOMPARE(whole.status, 200);
    QCOMPARE(whole.body, bytes);
    QCOMPARE(whole.headers.value("accept-ranges"), QByteArray("bytes"));

    // Both ends are inclusive, as in the Content-Range header, hence the + 1 in the length below:
    // 100 to 199 is 100 bytes.
    struct Case { QByteArray range; qint64 from, to; };
    const qint64 size = bytes.size();
    // The forms a range can take: both ends given, the last n bytes, open to the end, and an end
    // past the file, which is cut to the last byte. In a file of 1000 bytes, bytes=-50 means 950
    // to 999.
    for (const Case &c : {Case{"bytes=100-199", 100, 199}, Case{"bytes=-50", size - 50, size - 1},
                          Case{"bytes=" + QByteArray::number(size - 10) + "-", size - 10, size - 1},
                          Case{"bytes=0-" + QByteArray::number(size * 2), 0, size - 1}}) {
        const DevReply part = m_server.call("GET", url, {}, {}, {{"Range", c.range}});
        QCOMPARE(part.status, 206);
        QCOMPARE(part.body, bytes.mid(c.from, c.to - c.from + 1));
        QCOMPARE(part.headers.value("content-range"),
                 "bytes " + QByteArray::number(c.from) + '-' + QByteArray::number(c.to) + '/' + QByteArray::number(size));
    }
    // The last byte is size - 1, so a range starting at size lies just outside. The answer is 416
    // and still tells the file's length.
    const DevReply outside = m_server.call("GET", url, {}, {}, {{"Range", "bytes=" + QByteArray::number(size) + "-"}});
    QCOMPARE(outside.status, 416);
    QCOMPARE(outside.headers.value("content-range"), "bytes */" + QByteArray::number(size));
}

QTEST_MAIN(DevServerMediaTest)
#include "devserver_media_test.moc"
