// corvale-devserver: the demo backend. It serves the service contract on 127.0.0.1 with
// generated catalogues, real media and artwork, so the client can be run and tried
// without the real service, and offers fault switches to show the recovery paths.

#include "AccountStore.h"
#include "Artwork.h"
#include "Backend.h"
#include "Catalog.h"
#include "Faults.h"
#include "HttpServer.h"
#include "MediaStore.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>

#include <csignal>
#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// Turns the command line into a running demo service, and ends the process at the first setting
// that cannot be used. Values are checked first, then the account state is loaded, the media
// prepared, the catalogue built, and a Backend placed behind an HttpServer whose callback hands it
// each request. The base URL reaches the catalogue and the backend only after listening, because
// the port may be chosen at that moment. From there the Qt event loop runs until SIGINT or SIGTERM
// asks it to quit. Start-up lines and the request log share one stdout stream, while errors go to
// stderr.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Callers rely on this not returning: the code after a failed check uses the value as good, as
// where the parsed fault rule is dereferenced. Exit code 2 marks a start that was refused.
[[noreturn]] void fail(const QString &message)
{
    QTextStream(stderr) << "corvale-devserver: " << message << Qt::endl;
    std::exit(2);
}

#ifdef Q_OS_UNIX
// The two ends of a socket pair that carries a signal from the handler into the event loop. Both
// stay -1 until main creates the pair, and the handlers are installed only after that has worked.
int g_signalPipe[2] = {-1, -1};
// A signal can interrupt the program anywhere, even inside an allocation, so the handler does no
// Qt work and only calls write(), which POSIX allows there. A socket pair works in both
// directions, so a byte written to end 0 can be read at end 1, where main's notifier listens.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[0], &c, 1);
}
#endif

// Reads an option as a whole number within min and max, both included, and ends the program
// otherwise. For the port with 0 to 65535, "0" passes, "70000" is out of range and "80a" does not
// parse. Since a bad value never gets back to the caller, main can narrow the result to quint16,
// int or quint32 without losing digits.
qint64 intOption(const QCommandLineParser &p, const QString &name, qint64 min, qint64 max)
{
    bool ok = false;
    const qint64 v = p.value(name).toLongLong(&ok);
    if (!ok || v < min || v > max)
        fail(QStringLiteral("--%1 needs a whole number from %2 to %3").arg(name).arg(min).arg(max));
    return v;
}

} // namespace

// The handler that was active before ours, to which all other messages are passed on. It is a
// plain global because a Qt message handler is a bare function and cannot carry state.
static QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform complains about a missing XDG_RUNTIME_DIR, which a server that
// never shows a window does not need.
static void filterMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only messages that begin with this text are dropped, so other QStandardPaths warnings still
    // get through.
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    // Null until qInstallMessageHandler has returned and main has stored the result, so a message
    // in that short gap is skipped instead of calling a null pointer.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

int main(int argc, char **argv)
{
    // Artwork is painted with QPainter and needs fonts, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before the QGuiApplication, since the platform plugin starts inside its
    // constructor and may already complain there.
    g_previousHandler = qInstallMessageHandler(filterMessages);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvale-devserver"));
    QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));

    // The generic locations carry no application folder, so the program's own folder is appended
    // here. They follow XDG_DATA_HOME and XDG_CACHE_HOME on Linux, which lets a parent process
    // move the defaults through the environment.
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                            + QStringLiteral("/corvale-devserver");
    const QString cacheDir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                             + QStringLiteral("/corvale-devserver");

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Demo backend for Corvale Pro: the service contract on 127.0.0.1 with generated catalogues, "
        "real media, artwork and fault switches.\n"
        "Point the client at it with CORVALE_API_BASE_URL=http://127.0.0.1:PORT (plus the --base-path).\n"
        "Fault SPEC: comma list of a status (500, 401, ...), delay:MS, drop, cut:BYTES, times:N, method:GET, "
        "reason:TEXT, message:TEXT. ROUTE is a path (/me), a prefix (/me/catalog/*) or *.\n"
        "Control endpoint: GET /__control shows the switches; POST /__control with JSON, e.g. "
        "{\"fault\":\"/me=500,times:2\"}, {\"clearFaults\":true}, {\"liveEnds\":true}, "
        "{\"expireRefreshTokens\":true}, {\"expireAccessTokens\":true}, {\"revokeRefreshTokens\":true}, "
        "{\"offerUpdate\":\"2.4.0\"}, {\"account\":{\"code\":\"...\",\"status\":\"blocked\",\"subscription\":\"inactive\"}}, "
        "{\"approvePayment\":\"pay-...\"} (also rejectPayment, expirePayment)."));
    p.addHelpOption();
    // The third text of an entry makes the option take a value, and the fourth is what value()
    // returns when the option is not given. Entries without a third text are plain flags, read
    // with isSet(). A default named in a description is a separate text and has to be changed
    // together with the real one.
    const QList<QCommandLineOption> options = {
        {QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1, 0 picks a free one (default 8787)."), QStringLiteral("N"), QStringLiteral("8787")},
        {QStringLiteral("base-path"), QStringLiteral("Path prefix of the API routes, e.g. /api (default none)."), QStringLiteral("PATH")},
        {QStringLiteral("state"), QStringLiteral("JSON file with accounts, sessions, payment and trial requests (default %1).").arg(dataDir + QStringLiteral("/state.json")),
         QStringLiteral("FILE"), dataDir + QStringLiteral("/state.json")},
        {QStringLiteral("media-dir"), QStringLiteral("Folder of the generated media (default %1).").arg(cacheDir + QStringLiteral("/media")),
         QStringLiteral("DIR"), cacheDir + QStringLiteral("/media")},
        {QStringLiteral("health-log"), QStringLiteral("File the playback health events are appended to as JSON lines (default %1).")
             .arg(dataDir + QStringLiteral("/health-events.jsonl")),
         QStringLiteral("FILE"), dataDir + QStringLiteral("/health-events.jsonl")},
        {QStringLiteral("channels"), QStringLiteral("Number of live channels, up to 100000 (default 2000)."), QStringLiteral("N"), QStringLiteral("2000")},
        {QStringLiteral("movies"), QStringLiteral("Number of movies (default 600)."), QStringLiteral("N"), QStringLiteral("600")},
        {QStringLiteral("series"), QStringLiteral("Number of series (default 60)."), QStringLiteral("N"), QStringLiteral("60")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the generated catalogue (default 2342)."), QStringLiteral("N"), QStringLiteral("2342")},
        {QStringLiteral("access-ttl"), QStringLiteral("Lifetime of access tokens in seconds (default 300)."), QStringLiteral("SECONDS"), QStringLiteral("300")},
        {QStringLiteral("refresh-ttl"), QStringLiteral("Lifetime of refresh tokens in seconds (default 2592000, 30 days)."), QStringLiteral("SECONDS"), QStringLiteral("2592000")},
        {QStringLiteral("new-accounts"), QStringLiteral("Subscription of newly registered accounts: active (a 30-day package, default) or inactive."), QStringLiteral("STATE"),
         QStringLiteral("active")},
        {QStringLiteral("no-auto-trial"), QStringLiteral("Keep trial requests pending instead of granting a one-day trial.")},
        {QStringLiteral("offer-update"), QStringLiteral("Version the update check offers (default: none). Without --update-file the download is a placeholder "
                                                        "installer (a shell script that writes a line into $CORVALE_DEMO_INSTALLER_MARKER) signed with the "
                                                        "published demo key, which only clients built with CORVALE_TRUST_DEMO_INSTALLER_KEY=ON start."), QStringLiteral("VERSION")},
        {QStringLiteral("update-file"), QStringLiteral("Installer served for the offered update; FILE.sig, an Ed25519 detached signature (raw or base64), goes with the offer as \"installerSignature\"."), QStringLiteral("FILE")},
        {QStringLiteral("fault"), QStringLiteral("Fault switch ROUTE=SPEC (repeatable), e.g. /me/catalog/live=500,times:2 or /auth/refresh=delay:3000."),
         QStringLiteral("RULE")},
        {QStringLiteral("live-ends"), QStringLiteral("Every live stream ends (its playlist gets an end mark).")},
        {QStringLiteral("live-ends-channel"), QStringLiteral("This channel's live stream ends (repeatable)."), QStringLiteral("ID")},
        {QStringLiteral("live-ends-after"), QStringLiteral("Live streams end this many seconds after start-up."), QStringLiteral("SECONDS")},
        {QStringLiteral("expire-refresh-tokens"), QStringLiteral("Treat every stored refresh token as expired (the next refresh gets reason \"expired\").")},
        {QStringLiteral("whatsapp-url"), QStringLiteral("WhatsApp support link (default https://wa.me/905000000000)."), QStringLiteral("URL"), QStringLiteral("https://wa.me/905000000000")},
        {QStringLiteral("telegram-url"), QStringLiteral("Telegram support link (default https://t.me/corvalesupport)."), QStringLiteral("URL"), QStringLiteral("https://t.me/corvalesupport")},
        {QStringLiteral("no-control"), QStringLiteral("Disable the /__control endpoint.")},
        {QStringLiteral("no-media"), QStringLiteral("Do not generate media (media requests answer 503).")},
        {QStringLiteral("prepare-media"), QStringLiteral("Generate the media if missing, then exit.")},
        {QStringLiteral("verbose"), QStringLiteral("Log every request, media and artwork included.")},
        {QStringLiteral("quiet"), QStringLiteral("Log no requests.")},
    };
    p.addOptions(options);
    // Answers --help and unknown options by itself and then ends the process, so the code below
    // sees only options from the list.
    p.process(app);
    if (!p.positionalArguments().isEmpty())
        fail(QStringLiteral("unexpected argument %1 (see --help)").arg(p.positionalArguments().first()));

    const bool verbose = p.isSet(QStringLiteral("verbose"));
    const bool quiet = p.isSet(QStringLiteral("quiet"));

    // Made absolute at once, so that the folder no longer depends on the working directory.
    // Building the store generates nothing yet; that is left to prepare().
    MediaStore media(QDir(p.value(QStringLiteral("media-dir"))).absolutePath());
    // Handled before the numeric options are checked and before any state is touched, so this mode
    // needs only the media folder. Its progress is always verbose, whatever --quiet says.
    if (p.isSet(QStringLiteral("prepare-media"))) {
        QString error;
        if (!media.prepare(&error, true))
            fail(error);
        out() << "media ready in " << media.dir() << Qt::endl;
        return 0;
    }

    const quint16 port = quint16(intOption(p, QStringLiteral("port"), 0, 65535));
    const int channels = int(intOption(p, QStringLiteral("channels"), 0, 100000));
    const int movies = int(intOption(p, QStringLiteral("movies"), 0, 100000));
    const int series = int(intOption(p, QStringLiteral("series"), 0, 10000));
    // The upper bound is the largest 32-bit value, 4294967295, so the cast keeps each accepted
    // seed as it was typed.
    const quint32 seed = quint32(intOption(p, QStringLiteral("seed"), 0, 0xffffffffLL));
    const qint64 accessTtl = intOption(p, QStringLiteral("access-ttl"), 1, 365LL * 86400);
    const qint64 refreshTtl = intOption(p, QStringLiteral("refresh-ttl"), 1, 3650LL * 86400);
    const QString newAccounts = p.value(QStringLiteral("new-accounts"));
    if (newAccounts != QLatin1String("active") && newAccounts != QLatin1String("inactive"))
        fail(QStringLiteral("--new-accounts must be active or inactive"));

    BackendOptions bo;
    // Brings the prefix into one form: empty, or with a leading slash and no trailing one. "api/"
    // becomes "/api", and "/" becomes empty. The order matters: with the slash added first, an
    // empty prefix would turn into "/". The form lets the prefix be put straight behind the base
    // URL when it is printed below.
    bo.basePath = p.value(QStringLiteral("base-path")).trimmed();
    while (bo.basePath.endsWith(QLatin1Char('/')))
        bo.basePath.chop(1);
    if (!bo.basePath.isEmpty() && !bo.basePath.startsWith(QLatin1Char('/')))
        bo.basePath.prepend(QLatin1Char('/'));
    bo.healthLogPath = QFileInfo(p.value(QStringLiteral("health-log"))).absoluteFilePath();
    bo.whatsappUrl = p.value(QStringLiteral("whatsapp-url"));
    bo.telegramUrl = p.value(QStringLiteral("telegram-url"));
    bo.newAccountsActive = newAccounts == QLatin1String("active");
    bo.autoTrial = !p.isSet(QStringLiteral("no-auto-trial"));
    bo.offerUpdate = p.value(QStringLiteral("offer-update")).trimmed();
    bo.updateFile = p.value(QStringLiteral("update-file"));
    if (!bo.updateFile.isEmpty() && !QFileInfo(bo.updateFile).isFile())
        fail(QStringLiteral("--update-file %1 does not exist").arg(bo.updateFile));
    bo.liveEnds = p.isSet(QStringLiteral("live-ends"));
    bo.liveEndsChannels = p.values(QStringLiteral("live-ends-channel"));
    bo.controlEnabled = !p.isSet(QStringLiteral("no-control"));
    // Rules are parsed here but handed over only once the backend exists. A typing error in
    // --fault therefore stops the program before media is generated or the state file is read.
    QList<FaultRule> faults;
    for (const QString &text : p.values(QStringLiteral("fault"))) {
        QString error;
        const auto rule = FaultRule::parse(text, &error);
        if (!rule)
            fail(QStringLiteral("--fault %1: %2").arg(text, error));
        faults.append(*rule);
    }

    const QString statePath = QFileInfo(p.value(QStringLiteral("state"))).absoluteFilePath();
    // The folder may not exist on a first run, and a file cannot be written into a missing folder.
    QDir().mkpath(QFileInfo(statePath).absolutePath());
    AccountStore store(statePath, accessTtl, refreshTtl);
    QString warning;
    // Two outcomes use the same text: false means the state cannot be used and ends the program,
    // while true with a text is only a warning and the start goes on.
    if (!store.load(&warning))
        fail(warning);
    if (!warning.isEmpty())
        QTextStream(stderr) << "corvale-devserver: " << warning << Qt::endl;
    if (p.isSet(QStringLiteral("expire-refresh-tokens"))) {
        store.expireAllRefreshTokens();
        // Saved right away, so the expiry is in the state file before the first request is served.
        store.save();
    }

    if (!p.isSet(QStringLiteral("no-media"))) {
        QString error;
        // With media wanted, a failure here is fatal instead of quietly running without it. Past
        // this block isReady() therefore tells whether --no-media was given, and the lines below
        // choose by it.
        if (!media.prepare(&error, !quiet))
            fail(QStringLiteral("media: %1 (use --no-media to run without media)").arg(error));
    }

    Catalog catalog(channels, movies, series, seed, QDateTime::currentDateTimeUtc());
    // Without media the catalogue is told 1 variant, and the backend gets a null pointer in place
    // of the store.
    catalog.setLiveVariantCount(media.isReady() ? media.liveVariantCount() : 1);
    Artwork artwork;
    Backend backend(bo, store, catalog, media.isReady() ? &media : nullptr, artwork);
    for (const FaultRule &rule : faults)
        backend.faults().add(rule);

    // The callback holds a reference to the backend, so the backend has to outlive the server.
    // Declaring it first ensures that, because locals are destroyed in reverse order.
    HttpServer server([&backend](const HttpRequest &r) { return backend.handle(r); });
    // --quiet wins over --verbose, since no logger is set at all. Otherwise responses marked
    // quietLog are left out unless --verbose was given, and a dropped connection is logged as
    // "dropped" because it has no status to show.
    if (!quiet) {
        server.setLogger([verbose](const HttpRequest &r, const HttpResponse &resp, qint64 ms) {
            if (resp.quietLog && !verbose)
                return;
            const QString what = resp.drop ? QStringLiteral("dropped") : QString::number(resp.status);
            out() << QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz")) << ' ' << r.method << ' '
                  << QString::fromUtf8(r.target) << ' ' << what << ' ' << ms << " ms" << Qt::endl;
        });
    }
    if (!server.listen(port))
        fail(QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(server.errorString()));
    // Built from server.port() and not from the option: with --port 0 the system picks the number,
    // and it is known only after listen() has succeeded.
    const QString baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    catalog.setBaseUrl(baseUrl);
    backend.setBaseUrl(baseUrl);

    if (p.isSet(QStringLiteral("live-ends-after"))) {
        const qint64 seconds = intOption(p, QStringLiteral("live-ends-after"), 0, 86400 * 7);
        // The limit of seven days gives 604800000 ms, which still fits a 32-bit int. The time
        // counts from here, after media generation, and not from the launch of the process.
        QTimer::singleShot(seconds * 1000, &app, [&backend] {
            backend.setLiveEnds(true);
            out() << "live streams end now" << Qt::endl;
        });
    }

#ifdef Q_OS_UNIX
    // The handlers are installed only when the pair exists. If it cannot be made, SIGINT and
    // SIGTERM keep their default effect and still end the process.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) == 0) {
        auto *notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, &app);
        // quit() makes exec() return, so main ends normally and its locals are destroyed, which
        // would not happen if the signal killed the process.
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }
#endif

    out() << "catalogue: " << catalog.channels().size() << " channels, " << catalog.movies().size() << " movies, "
          << catalog.series().size() << " series; state " << statePath << Qt::endl;
    // The screenshot tool searches the output for "API base URL: " and takes the text up to the
    // next white space as the address. Changing this wording breaks its start. Qt::endl flushes
    // the line, without which it could sit in the buffer of a pipe while the reader waits.
    out() << "API base URL: " << baseUrl + bo.basePath << Qt::endl;
    out() << "listening on " << baseUrl << Qt::endl;
    return app.exec();
}
