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
// Run under X: xvfb-run -a -s "-screen 0 1920x1080x24" build/bin/startup_bench [rounds] [--against <corvale>]
// --against runs a second client build in the same rounds (an earlier build, say), so that a change
// is measured side by side with what it changes rather than across runs on a machine whose speed
// drifts.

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
#include <memory>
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
    int rounds = 15;
    QString other;
    bool usable = true;
    const QStringList arguments = app.arguments().mid(1);
    for (int i = 0; i < arguments.size() && usable; ++i) {
        if (arguments[i] == QLatin1String("--against")) {
            usable = i + 1 < arguments.size();
            if (usable)
                other = arguments[++i];
        } else {
            rounds = arguments[i].toInt(&usable);
            usable = usable && rounds > 0;
        }
    }
    if (!usable || qEnvironmentVariableIsEmpty("DISPLAY")) {
        out << "usage, under an X display: xvfb-run -a -s \"-screen 0 1920x1080x24\" " << argv[0]
            << " [rounds] [--against <corvale>]\n";
        return 1;
    }
    const QString client = QStringLiteral(STARTUP_CLIENT_PATH);
    const QString minimal = QStringLiteral(STARTUP_MINIMAL_PATH);
    for (const QString &program : {client, minimal, other}) {
        if (!program.isEmpty() && !QFileInfo(program).isExecutable()) {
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
    struct Contender
    {
        QString name;
        QString program;
        QStringList arguments;
        QTemporaryDir keptCache;
        std::vector<double> ms;
    };
    std::vector<std::unique_ptr<Contender>> contenders;
    const auto add = [&contenders](const QString &name, const QString &program, const QStringList &arguments) {
        contenders.push_back(std::make_unique<Contender>());
        contenders.back()->name = name;
        contenders.back()->program = program;
        contenders.back()->arguments = arguments;
        return contenders.back().get();
    };
    Contender *const theClient = add(QStringLiteral("client"), client, {});
    Contender *const theOther = other.isEmpty() ? nullptr : add(QStringLiteral("against"), other, {});
    Contender *const theMinimal = add(QStringLiteral("minimal"), minimal, {sizeText(clientWarmUp.size)});
    Contender *const theDrawing =
        add(QStringLiteral("drawing"), minimal, {QStringLiteral("--draw"), sizeText(clientWarmUp.size)});
    for (const auto &c : contenders) {
        if (!c->keptCache.isValid()) {
            out << "no temporary folder\n";
            return 1;
        }
        if (c.get() == theClient)
            continue;
        const Run warmUp = launch(c->program, c->arguments);
        if (warmUp.ms < 0) {
            out << c->name << ": " << warmUp.error << '\n';
            return 1;
        }
    }

    const QString backend = qEnvironmentVariableIsEmpty("CORVALE_GRAPHICS_BACKEND")
                                ? QStringLiteral("default")
                                : qEnvironmentVariable("CORVALE_GRAPHICS_BACKEND");
    out << "process start -> first frame of the window, " << rounds << " alternating rounds per series, xcb, graphics backend "
        << backend << ", first frame " << sizeText(clientWarmUp.size) << '\n';
    if (theOther)
        out << "against: " << other << '\n';
    // Fill the kept caches once.
    for (const auto &c : contenders)
        launch(c->program, c->arguments, c->keptCache.path());

    for (const bool keptCaches : {false, true}) {
        out << '\n'
            << (keptCaches ? "later start (each program's cache folder kept)" : "first start (no caches)") << '\n'
            << "round";
        for (const auto &c : contenders) {
            c->ms.clear();
            out << QString::asprintf(" %10s ms", qPrintable(c->name));
        }
        out << '\n';
        out.flush();
        for (int i = 0; i < rounds; ++i) {
            out << QString::asprintf("%5d", i + 1);
            for (const auto &c : contenders) {
                const Run r = launch(c->program, c->arguments, keptCaches ? c->keptCache.path() : QString());
                if (r.ms < 0) {
                    out << "\nround " << i + 1 << " failed: " << c->name << ": " << r.error << '\n';
                    return 1;
                }
                if ((c.get() == theClient || c.get() == theOther) && r.size != clientWarmUp.size)
                    out << " (first frame " << sizeText(r.size) << ")";
                out << QString::asprintf(" %13.1f", r.ms);
                c->ms.push_back(r.ms);
            }
            out << '\n';
            out.flush();
        }
        const auto least = [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); };
        const auto most = [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); };
        const std::pair<const char *, double (*)(const std::vector<double> &)> rows[] = {
            {"median", [](const std::vector<double> &v) { return median(v); }}, {"min", least}, {"max", most}};
        for (const auto &[label, of] : rows) {
            out << QString::asprintf("%-5s", label);
            for (const auto &c : contenders)
                out << QString::asprintf(" %13.1f", of(c->ms));
            out << '\n';
        }
        const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        const double mc = median(theClient->ms);
        const double mm = median(theMinimal->ms);
        const double md = median(theDrawing->ms);
        out << QString::asprintf("ratio client / minimal (medians): %.2f over %d rounds\n", ratio(mc, mm), rounds);
        // Other work on a shared machine only ever adds time: the minimums are the least disturbed runs.
        out << QString::asprintf("ratio client / minimal (minimums): %.2f\n", ratio(least(theClient->ms), least(theMinimal->ms)));
        out << QString::asprintf("ratio client / drawing minimal (medians): %.2f; drawing minimal / minimal: %.2f\n",
                                 ratio(mc, md), ratio(md, mm));
        if (theOther) {
            const double mo = median(theOther->ms);
            out << QString::asprintf("ratio client / against (medians): %.2f; against / minimal: %.2f\n", ratio(mc, mo),
                                     ratio(mo, mm));
        }
    }
    return 0;
}
