/*
 * Fills the media folder by running ffmpeg as a child process, then reads the result back into
 * memory. prepare takes a lock file and tries load first; only when that fails does it run
 * generate and then load again, so old and fresh media pass the same checks. generate builds its
 * files in a work folder, moves them into place and writes the manifest last, and load starts from
 * that manifest, so an unfinished set is not taken for a complete one. liveSegment reads what load
 * stored and needs a successful prepare before it.
 */
#include "MediaStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include <cmath>

namespace {

// generate removes this file before it replaces any media and writes it again at the very end, so
// its presence marks a complete set.
const char kManifest[] = "media.json";

// Returns the first candidate that exists. An empty result is no error: generate then builds the
// videos without text labels.
QString fontFile()
{
    for (const char *candidate : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                  "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"}) {
        if (QFileInfo::exists(QLatin1String(candidate)))
            return QLatin1String(candidate);
    }
    return {};
}

// The two-argument arg() fills %1 and %2 in one step, so the later calls can only fill %3 and %4.
// The text lands between single quotes inside the filter, so it must not contain a single quote
// itself, and a colon in it needs a backslash, as in the movie's time label.
QString drawText(const QString &font, const QString &text, const QString &position, int size)
{
    return QStringLiteral("drawtext=fontfile=%1:text='%2':fontsize=%3:fontcolor=white:box=1:boxcolor=black@0.55:"
                          "boxborderw=10:%4")
        .arg(font, text)
        .arg(size)
        .arg(position);
}

// Blocks until ffmpeg ends and sets *error only on failure. -nostdin keeps ffmpeg from reading the
// server's terminal, -y lets it overwrite files without asking, and -loglevel error keeps stderr
// short enough to be quoted whole in the message.
bool runFfmpeg(const QString &ffmpeg, const QStringList &args, QString *error)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(ffmpeg, QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                                      QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y")}
                              + args);
    if (!process.waitForStarted(10000)) {
        *error = QStringLiteral("ffmpeg could not be started: %1").arg(process.errorString());
        return false;
    }
    if (!process.waitForFinished(180000)) {
        process.kill();
        // Gives the killed process up to two seconds to end, so that the QProcess is normally not
        // destroyed while its child still runs.
        process.waitForFinished(2000);
        *error = QStringLiteral("ffmpeg took too long");
        return false;
    }
    // The exit code means nothing after a crash, so the exit status is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("ffmpeg failed: %1").arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return false;
    }
    return true;
}

// Segment durations of an ffmpeg HLS playlist.
QList<double> playlistDurations(const QString &path)
{
    QList<double> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // "#EXTINF:" is 8 characters long, so "#EXTINF:2.000000," is cut to "2.000000," and the part
    // before the comma gives 2.0. A playlist that cannot be opened yields an empty list, which the
    // segment count check in generate then rejects.
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (line.startsWith("#EXTINF:"))
            out.append(line.mid(8).split(',').value(0).toDouble());
    }
    return out;
}

} // namespace

MediaStore::MediaStore(QString dir) : m_dir(std::move(dir)) {}

// Any id other than "tur", the empty one included, selects the English copy, so only two fixed
// names ever reach the path.
QString MediaStore::movieFile(const QString &audioTrackId) const
{
    const QString track = audioTrackId == QLatin1String("tur") ? QStringLiteral("tur") : QStringLiteral("eng");
    return QDir(m_dir).filePath(QStringLiteral("movie-%1.mkv").arg(track));
}

// The stored bytes are reused on every pass through the loop and shifted by the number of passes
// already played: with a loop of 4, sequence 9 belongs to pass 9 / 4 = 2. m_loopLength is the
// divisor and stays 0 until load succeeds, and variant must be below liveVariantCount().
QByteArray MediaStore::liveSegment(int variant, qint64 sequence) const
{
    return Hls::shiftedSegment(m_live[variant][Hls::loopIndex(sequence, m_loopLength)], m_loopInfo[variant],
                               sequence / m_loopLength);
}

bool MediaStore::prepare(QString *error, bool verbose)
{
    if (!QDir().mkpath(m_dir)) {
        *error = QStringLiteral("cannot create the media folder %1").arg(m_dir);
        return false;
    }
    // Held until prepare returns. A second process waits here for up to five minutes and then
    // normally finds the finished media with its first load, so it does not generate them again.
    QLockFile lock(QDir(m_dir).filePath(QStringLiteral(".generate.lock")));
    lock.setStaleLockTime(300000);
    if (!lock.tryLock(300000)) {
        *error = QStringLiteral("the media folder %1 is locked by another process").arg(m_dir);
        return false;
    }
    // A failed first load leaves its message in *error even if the later steps succeed, so callers
    // have to go by the return value.
    if (load(error))
        return true;
    if (!generate(error, verbose))
        return false;
    return load(error);
}

bool MediaStore::generate(QString *error, bool verbose)
{
    // Looked up only when something must be generated; a folder that already holds valid media
    // works without ffmpeg installed.
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        *error = QStringLiteral("ffmpeg was not found on PATH (install the ffmpeg package)");
        return false;
    }
    if (verbose)
        QTextStream(stdout) << "generating demo media in " << m_dir << Qt::endl;

    QDir root(m_dir);
    const QString work = root.filePath(QStringLiteral(".work-%1").arg(QCoreApplication::applicationPid()));
    // Clears what an earlier run with the same process id may have left, because everything found
    // in this folder is later moved into the media folder.
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    QDir w(work);
    const QString font = fontFile();

    const int loop = kLiveSeconds / kSegmentSeconds;
    const int fps = 25;
    double segmentSeconds = kSegmentSeconds;
    for (int k = 0; k < kLiveVariants; ++k) {
        const QString out = w.filePath(QStringLiteral("live-%1").arg(k));
        QDir().mkpath(out);
        // Each variant gets its own hue (0, 90, 180 or 270 degrees) and, below, its own tone (300,
        // 420, 540 or 660 Hz), so channels can be told apart even without labels.
        QString video = QStringLiteral("testsrc2=size=640x360:rate=%1,hue=h=%2").arg(fps).arg(k * 90);
        const QString labelled = font.isEmpty()
            ? video
            : video + QLatin1Char(',')
                  + drawText(font, QStringLiteral("CORVALE CANLI %1").arg(k + 1), QStringLiteral("x=(w-tw)/2:y=h-th-28"), 34);
        // Only the filter differs between the labelled and the plain attempt. 25 frames per second
        // times 2 seconds puts a key frame at every 50th frame, and scene-cut key frames are
        // switched off, so the 8 seconds can be cut into four segments of 2 seconds. The audio
        // trim comes to 8 * 48000 - 1024 = 382976 samples.
        auto args = [&](const QString &filter) {
            return QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), filter,
                               QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("sine=frequency=%1:sample_rate=48000:beep_factor=2").arg(300 + 120 * k),
                               QStringLiteral("-t"), QString::number(kLiveSeconds),
                               QStringLiteral("-map"), QStringLiteral("0:v"), QStringLiteral("-map"), QStringLiteral("1:a"),
                               QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                               QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                               QStringLiteral("-g"), QString::number(fps * kSegmentSeconds),
                               QStringLiteral("-keyint_min"), QString::number(fps * kSegmentSeconds),
                               QStringLiteral("-sc_threshold"), QStringLiteral("0"),
                               QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("96k"),
                               QStringLiteral("-ac"), QStringLiteral("2"),
                               // The encoder adds 1024 samples of priming: trimming them off the input
                               // makes the audio exactly as long as the video loop, so passes join
                               // without a gap or an overlap.
                               QStringLiteral("-af"),
                               QStringLiteral("atrim=end_sample=%1").arg(kLiveSeconds * 48000 - 1024),
                               QStringLiteral("-f"), QStringLiteral("hls"), QStringLiteral("-hls_time"),
                               QString::number(kSegmentSeconds), QStringLiteral("-hls_list_size"), QStringLiteral("0"),
                               QStringLiteral("-hls_segment_filename"), out + QStringLiteral("/%d.ts"),
                               out + QStringLiteral("/index.m3u8")};
        };
        QString failure;
        // If the labelled video fails, for example because this ffmpeg has no drawtext filter, the
        // plain one is tried. Without a font both filters are the same string, so a second try
        // would be pointless and is skipped.
        if (!runFfmpeg(ffmpeg, args(labelled), &failure)
            && (labelled == video || !runFfmpeg(ffmpeg, args(video), &failure))) {
            *error = failure;
            return false;
        }
        const QList<double> durations = playlistDurations(out + QStringLiteral("/index.m3u8"));
        // load addresses the segments by number from 0 to loop - 1, so another count than 8 / 2 =
        // 4 cannot be used.
        if (durations.size() != loop) {
            *error = QStringLiteral("ffmpeg made %1 live segments, expected %2").arg(durations.size()).arg(loop);
            return false;
        }
        double sum = 0;
        for (const double d : durations)
            sum += d;
        // The mean of the real durations, not the requested length, goes into the manifest. Each
        // variant overwrites the value, so the last one's mean is kept.
        segmentSeconds = sum / loop;
    }

    const QString srt = w.filePath(QStringLiteral("subs.srt"));
    {
        QFile f(srt);
        if (!f.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("cannot write %1").arg(srt);
            return false;
        }
        f.write("1\n00:00:01,000 --> 00:00:04,000\nCorvale demo filmine hoş geldiniz.\n\n"
                "2\n00:00:05,000 --> 00:00:08,000\nBu altyazı Türkçe bir deneme metnidir.\n\n"
                "3\n00:00:09,000 --> 00:00:12,000\nSes izini değiştirmeyi deneyin.\n\n"
                "4\n00:00:13,000 --> 00:00:15,500\nİyi seyirler!\n");
    }
    const QString base = QStringLiteral("testsrc2=size=640x360:rate=%1").arg(fps);
    const QString movieVideo = font.isEmpty()
        ? base
        : base + QLatin1Char(',') + drawText(font, QStringLiteral("CORVALE DEMO FİLM"), QStringLiteral("x=(w-tw)/2:y=24"), 30)
              + QLatin1Char(',') + drawText(font, QStringLiteral("%{pts\\:hms}"), QStringLiteral("x=(w-tw)/2:y=h-th-28"), 28);
    // The -map order fixes the stream numbers: input 0 is the video, input 1 the 440 Hz tone
    // tagged English, input 2 the 660 Hz tone tagged Turkish and input 3 the subtitle. The Turkish
    // copy below picks its streams by these positions, so a change here has to be carried over
    // there.
    auto movieArgs = [&](const QString &filter) {
        return QStringList{
            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), filter,
            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=440:sample_rate=48000:beep_factor=4"),
            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=660:sample_rate=48000:beep_factor=2"),
            QStringLiteral("-i"), srt,
            QStringLiteral("-t"), QString::number(kMovieSeconds),
            QStringLiteral("-map"), QStringLiteral("0:v"), QStringLiteral("-map"), QStringLiteral("1:a"),
            QStringLiteral("-map"), QStringLiteral("2:a"), QStringLiteral("-map"), QStringLiteral("3:s"),
            QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
            QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-g"), QString::number(fps * 2),
            QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("96k"),
            QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:s"), QStringLiteral("srt"),
            QStringLiteral("-metadata:s:a:0"), QStringLiteral("language=eng"),
            QStringLiteral("-metadata:s:a:0"), QStringLiteral("title=English"),
            QStringLiteral("-metadata:s:a:1"), QStringLiteral("language=tur"),
            QStringLiteral("-metadata:s:a:1"), QStringLiteral("title=Türkçe"),
            QStringLiteral("-metadata:s:s:0"), QStringLiteral("language=tur"),
            QStringLiteral("-metadata:s:s:0"), QStringLiteral("title=Türkçe"),
            QStringLiteral("-disposition:v:0"), QStringLiteral("default"),
            QStringLiteral("-disposition:a:0"), QStringLiteral("default"),
            QStringLiteral("-disposition:a:1"), QStringLiteral("0"),
            QStringLiteral("-disposition:s:0"), QStringLiteral("0"),
            w.filePath(QStringLiteral("movie-eng.mkv"))};
    };
    QString failure;
    if (!runFfmpeg(ffmpeg, movieArgs(movieVideo), &failure)
        && (movieVideo == base || !runFfmpeg(ffmpeg, movieArgs(base), &failure))) {
        *error = failure;
        return false;
    }
    // The Turkish copy: same streams, Turkish audio first and default.
    if (!runFfmpeg(ffmpeg,
                   {QStringLiteral("-i"), w.filePath(QStringLiteral("movie-eng.mkv")),
                    QStringLiteral("-map"), QStringLiteral("0:v"), QStringLiteral("-map"), QStringLiteral("0:a:1"),
                    QStringLiteral("-map"), QStringLiteral("0:a:0"), QStringLiteral("-map"), QStringLiteral("0:s"),
                    QStringLiteral("-c"), QStringLiteral("copy"),
                    QStringLiteral("-disposition:v:0"), QStringLiteral("default"),
                    QStringLiteral("-disposition:a:0"), QStringLiteral("default"),
                    QStringLiteral("-disposition:a:1"), QStringLiteral("0"),
                    QStringLiteral("-disposition:s:0"), QStringLiteral("0"),
                    w.filePath(QStringLiteral("movie-tur.mkv"))},
                   error))
        return false;
    // The subtitle is already inside both movies; left here, the file would be moved into the
    // media folder with them.
    QFile::remove(srt);

    // Move the finished set into place, then write the manifest that marks it complete.
    QFile::remove(root.filePath(QLatin1String(kManifest)));
    for (const QString &name : w.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = root.filePath(name);
        // Old files and folders of the same name have to go first, since a rename does not replace
        // a folder that still has content.
        if (QFileInfo(target).isDir())
            QDir(target).removeRecursively();
        else
            QFile::remove(target);
        if (!QDir().rename(w.filePath(name), target)) {
            *error = QStringLiteral("cannot move %1 into %2").arg(name, m_dir);
            return false;
        }
    }
    w.removeRecursively();
    // QSaveFile writes to a temporary file and puts it in place on commit, so a crash cannot leave
    // half a manifest behind.
    QSaveFile manifest(root.filePath(QLatin1String(kManifest)));
    if (!manifest.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write the media manifest");
        return false;
    }
    manifest.write(QJsonDocument(QJsonObject{{QStringLiteral("version"), kLayoutVersion},
                                             {QStringLiteral("liveVariants"), kLiveVariants},
                                             {QStringLiteral("loopLength"), loop},
                                             {QStringLiteral("segmentMs"), qRound(segmentSeconds * 1000)}})
                       .toJson());
    if (!manifest.commit()) {
        *error = QStringLiteral("cannot write the media manifest");
        return false;
    }
    return true;
}

bool MediaStore::load(QString *error)
{
    QDir root(m_dir);
    QFile f(root.filePath(QLatin1String(kManifest)));
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("no media yet");
        return false;
    }
    const QJsonObject manifest = QJsonDocument::fromJson(f.readAll()).object();
    const int variants = manifest.value(QStringLiteral("liveVariants")).toInt();
    const int loop = manifest.value(QStringLiteral("loopLength")).toInt();
    const int segmentMs = manifest.value(QStringLiteral("segmentMs")).toInt();
    // Broken JSON gives an empty object whose numbers all read as 0, so it is refused here just
    // like an old layout. Raise kLayoutVersion when the generated files change, or existing
    // folders keep their old media.
    if (manifest.value(QStringLiteral("version")).toInt() != kLayoutVersion || variants < 1 || loop < 1
        || segmentMs < 500) {
        *error = QStringLiteral("media manifest is outdated");
        return false;
    }
    QVector<QList<QByteArray>> live(variants);
    QVector<Hls::TsLoopInfo> infos;
    for (int k = 0; k < variants; ++k) {
        for (int i = 0; i < loop; ++i) {
            QFile seg(root.filePath(QStringLiteral("live-%1/%2.ts").arg(k).arg(i)));
            if (!seg.open(QIODevice::ReadOnly)) {
                *error = QStringLiteral("missing live segment %1").arg(seg.fileName());
                return false;
            }
            live[k].append(seg.readAll());
        }
        // The length of one pass in ticks of the 90 kHz MPEG clock, 90 per millisecond: 4 segments
        // of 2000 ms make 720000. The cast makes the multiplication run in 64 bits.
        infos.append(Hls::scanLoop(live[k], qint64(loop) * segmentMs * 90));
    }
    for (const QString &track : {QStringLiteral("eng"), QStringLiteral("tur")}) {
        // QFileInfo reports size 0 for a file that does not exist, so this catches missing and
        // empty movies alike.
        if (QFileInfo(movieFile(track)).size() <= 0) {
            *error = QStringLiteral("missing movie file %1").arg(movieFile(track));
            return false;
        }
    }
    // The members change only after every file has been read and checked, so a failed load leaves
    // the earlier state as it was.
    m_live = live;
    m_loopInfo = infos;
    m_loopLength = loop;
    m_segmentMs = segmentMs;
    m_ready = true;
    return true;
}
