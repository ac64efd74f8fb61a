// Process start to the main window's first frame, beside a minimal Qt Quick window measured the
// same way in the same run. The stamp is read just before QProcess starts the program and handed
// over in its environment; the program reads the same clock when its window's first frame has been
// swapped and prints the difference, then quits. Runs alternate client / minimal / drawing minimal /
// client / ... The drawing minimal is the same window drawing one small item of each kind the
// sign-in screen draws: on a software renderer the first use of each kind of item costs the first
// frame milliseconds whatever its size, so it is the least any real first screen costs.
//
// Each run starts with a throw-away home (no settings, no session, so the sign-in screen) and the
// API on a closed loopback port, so no network is tried. Two series: a first start (no caches at
// all) and a later start, where each program keeps its cache folder from run to run as it would on
// a user's machine (Qt's compiled shader programs live there).
//
// Run under X: xvfb-run -a -s "-screen 0 1920x1080x24" build/bin/startup_bench [rounds]

#include "app/FirstFrame.h"
#include "bench/BenchSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

using corvale::bench::median;
using namespace corvale::startup;

namespace {

struct Run
{
    double ms = -1;
    QSize size;
    QString error;
};

// cacheDir: the program's cache folder, empty for a fresh one inside the throw-away home.
Run launch(const QString &program, const QStringList &arguments, const QString &cacheDir = {})
{
    Run run;
    QTemporaryDir home;
    if (!home.isValid()) {
        run.error = QStringLiteral("no temporary folder");
        return run;
    }
    corvale::bench::useThrowawayHome(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cacheDir.isEmpty() ? home.path() + QStringLiteral("/.cache") : cacheDir);
    env.insert(QStringLiteral("CORVALE_API_BASE_URL"), QStringLiteral("http://127.0.0.1:9"));
    env.insert(QString::fromLatin1(kProbeVariable), QStringLiteral("1"));

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    env.insert(QString::fromLatin1(kLaunchStampVariable), QString::number(steadyClockNs()));
    process.setProcessEnvironment(env);
    process.start();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        run.error = QStringLiteral("no first frame within 30 s");
        return run;
    }
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        run.error = QStringLiteral("exit code %1, %2").arg(process.exitCode()).arg(process.errorString());
        return run;
    }
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("first-frame ms=([0-9.]+) since=launch size=(\\d+)x(\\d+)")).match(out);
    if (!m.hasMatch()) {
        run.error = QStringLiteral("no first-frame report; stdout: %1 stderr: %2")
                        .arg(out.trimmed(), QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return run;
    }
    run.ms = m.captured(1).toDouble();
    run.size = QSize(m.captured(2).toInt(), m.captured(3).toInt());
    return run;
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        out << "needs an X display: xvfb-run -a -s \"-screen 0 1920x1080x24\" " << argv[0] << " [rounds]\n";
        return 1;
    }
    const QString client = QStringLiteral(STARTUP_CLIENT_PATH);
    const QString minimal = QStringLiteral(STARTUP_MINIMAL_PATH);
    for (const QString &program : {client, minimal}) {
        if (!QFileInfo(program).isExecutable()) {
            out << program << " is missing (build the startup_bench target)\n";
            return 1;
        }
    }

    // One unmeasured run of each fills the file cache; the client's tells the minimal window its size.
    const Run clientWarmUp = launch(client, {});
    if (clientWarmUp.ms < 0) {
        out << "client: " << clientWarmUp.error << '\n';
        return 1;
    }
    const QStringList minimalArguments{sizeText(clientWarmUp.size)};
    const QStringList drawingArguments{QStringLiteral("--draw"), sizeText(clientWarmUp.size)};
    for (const QStringList &arguments : {minimalArguments, drawingArguments}) {
        const Run warmUp = launch(minimal, arguments);
        if (warmUp.ms < 0) {
            out << "minimal " << arguments.join(' ') << ": " << warmUp.error << '\n';
            return 1;
        }
    }

    const QString backend = qEnvironmentVariableIsEmpty("CORVALE_GRAPHICS_BACKEND")
                                ? QStringLiteral("default")
                                : qEnvironmentVariable("CORVALE_GRAPHICS_BACKEND");
    out << "process start -> first frame of the window, " << rounds << " alternating rounds per series, xcb, graphics backend "
        << backend << ", first frame " << sizeText(clientWarmUp.size) << '\n';
    QTemporaryDir clientCache;
    QTemporaryDir minimalCache;
    QTemporaryDir drawingCache;
    if (!clientCache.isValid() || !minimalCache.isValid() || !drawingCache.isValid()) {
        out << "no temporary folder\n";
        return 1;
    }
    // Fill the kept caches once.
    launch(client, {}, clientCache.path());
    launch(minimal, minimalArguments, minimalCache.path());
    launch(minimal, drawingArguments, drawingCache.path());

    struct Series
    {
        const char *name;
        QString clientCache;
        QString minimalCache;
        QString drawingCache;
    };
    const Series series[] = {{"first start (no caches)", {}, {}, {}},
                             {"later start (each program's cache folder kept)", clientCache.path(), minimalCache.path(),
                              drawingCache.path()}};
    for (const Series &serie : series) {
        out << '\n' << serie.name << '\n' << "round  client ms   minimal ms   drawing ms\n";
        out.flush();
        std::vector<double> clientMs;
        std::vector<double> minimalMs;
        std::vector<double> drawingMs;
        for (int i = 0; i < rounds; ++i) {
            const Run c = launch(client, {}, serie.clientCache);
            const Run m = launch(minimal, minimalArguments, serie.minimalCache);
            const Run d = launch(minimal, drawingArguments, serie.drawingCache);
            if (c.ms < 0 || m.ms < 0 || d.ms < 0) {
                out << "round " << i + 1 << " failed: "
                    << (c.ms < 0 ? "client: " + c.error : m.ms < 0 ? "minimal: " + m.error : "drawing minimal: " + d.error)
                    << '\n';
                return 1;
            }
            if (c.size != clientWarmUp.size)
                out << "(the client's first frame was " << sizeText(c.size) << " this time)\n";
            out << QString::asprintf("%4d   %9.1f   %10.1f   %10.1f\n", i + 1, c.ms, m.ms, d.ms);
            out.flush();
            clientMs.push_back(c.ms);
            minimalMs.push_back(m.ms);
            drawingMs.push_back(d.ms);
        }
        const auto [clientMin, clientMax] = std::minmax_element(clientMs.begin(), clientMs.end());
        const auto [minimalMin, minimalMax] = std::minmax_element(minimalMs.begin(), minimalMs.end());
        const auto [drawingMin, drawingMax] = std::minmax_element(drawingMs.begin(), drawingMs.end());
        const double mc = median(clientMs);
        const double mm = median(minimalMs);
        const double md = median(drawingMs);
        out << QString::asprintf("median %9.1f   %10.1f   %10.1f\n", mc, mm, md);
        out << QString::asprintf("min    %9.1f   %10.1f   %10.1f\n", *clientMin, *minimalMin, *drawingMin);
        out << QString::asprintf("max    %9.1f   %10.1f   %10.1f\n", *clientMax, *minimalMax, *drawingMax);
        out << QString::asprintf("ratio client / minimal (medians): %.2f over %d rounds\n", mm > 0 ? mc / mm : 0.0, rounds);
        // Other work on a shared machine only ever adds time: the minimums are the least disturbed runs.
        out << QString::asprintf("ratio client / minimal (minimums): %.2f\n",
                                 *minimalMin > 0 ? *clientMin / *minimalMin : 0.0);
        out << QString::asprintf("ratio client / drawing minimal (medians): %.2f; drawing minimal / minimal: %.2f\n",
                                 md > 0 ? mc / md : 0.0, mm > 0 ? md / mm : 0.0);
    }
    return 0;
}
