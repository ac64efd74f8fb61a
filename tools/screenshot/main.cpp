// corvale-screenshot: renders the real window (qrc:/qml/Main.qml with the real
// ApiClient) against the demo backend and writes PNG files of named screens,
// driving the window the way a user would: register, reveal the code, sign in.
//
//   corvale-screenshot [--out DIR] [--size WxH]... [--base-url URL | --devserver PATH]
//   corvale-screenshot --compare BEFORE AFTER    pixel differences of two folders of these pictures
//
// Without --base-url it starts the demo backend (corvale-devserver beside this
// program) on a free port with a throw-away state file. The window's settings
// live in a temporary folder, so the first start shows the registration screen.

#include "api/ApiClient.h"
#include "app/Startup.h"
#include "app/UiObjects.h"
#include "media/NativeVideoSurface.h"
#include "tests/support/QuickDriver.h"

using corvale::test::shown;

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Drives the client's window through a fixed script and saves a picture at each stop, or compares
// two folders of earlier pictures. For each size, shootSizes clears the settings, then registers,
// signs in and walks the screens in one WindowRun, and opens a second one for the session restore.
// Steps are joined by waitFor, which keeps the event loop turning, and account states are forced
// on the backend through postControl and then fetched by the client. The order of the steps
// matters, because each starts from the screen and account state the one before left behind. A
// required step that does not happen ends the program through fail.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

[[noreturn]] void fail(const QString &message)
{
    QTextStream(stderr) << "corvale-screenshot: " << message << Qt::endl;
    std::exit(1);
}

// Polls the condition about every 20 ms until it holds or the time is up. QTest::qWait runs the
// event loop between polls, so network replies, bindings and animations move on; a plain sleep
// would freeze what is being waited for. The condition is tested before the clock, so it runs at
// least once, and it runs many times, so any side effect in it must bear repeating.
bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// The demo backend as a child process on a free port.
class DemoBackend
{
public:
    // Returns true only once the child has printed its address, which it does after it has begun
    // to listen, so requests can be sent straight away.
    bool start(const QString &program, const QString &stateDir)
    {
        m_process.setProgram(program);
        // Port 0 avoids a clash with a server that is already running. Both files go into the
        // caller's folder, so each run begins without accounts, and --quiet keeps request lines
        // out of the output that is searched below.
        m_process.setArguments({"--port", "0", "--state", QDir(stateDir).filePath("state.json"),
                                "--health-log", QDir(stateDir).filePath("health.jsonl"), "--no-media", "--quiet"});
        // The child's errors appear on our own stderr, while its stdout stays readable here for
        // the address.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return false;
        const QRegularExpression pattern(QStringLiteral("API base URL: (\\S+)"));
        // Kept outside the condition because each read returns only what has arrived since the
        // last one.
        QByteArray output;
        return waitFor(
            [&] {
                output += m_process.readAllStandardOutput();
                const auto match = pattern.match(QString::fromUtf8(output));
                if (match.hasMatch())
                    m_baseUrl = match.captured(1);
                // Also stops when the child has ended, so a refused start is noticed at once and
                // not after 60 seconds. That is why the address is checked again after the wait:
                // the condition can hold without one.
                return !m_baseUrl.isEmpty() || m_process.state() == QProcess::NotRunning;
            },
            60000)
               && !m_baseUrl.isEmpty();
    }
    QString baseUrl() const { return m_baseUrl; }
    // terminate() sends SIGTERM on Unix, which the demo backend turns into a normal quit. It gets
    // 5 seconds for that before it is killed.
    ~DemoBackend()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
        }
    }

private:
    QProcess m_process;
    QString m_baseUrl;
};

// One run of the window, driven by objectName.
class WindowRun
{
public:
    // Loads the window, fixes its size and returns once it is on screen. Pass settleFirst as false
    // to catch a state that passes while the client is busy, as the session restore does.
    WindowRun(const QString &baseUrl, const QSize &size, bool settleFirst = true)
    {
        // QML warnings go to stderr, so stdout keeps to the paths and progress lines.
        m_ui = corvale::UiObjects::start(baseUrl, size, [](const QString &warning) {
            QTextStream(stderr) << "qml: " << warning << Qt::endl;
        });
        // A QML document with errors leaves the engine without root objects, so this has to be
        // checked before the window is asked for.
        if (m_ui->engine()->rootObjects().isEmpty())
            fail("the window document did not load");
        m_window = m_ui->rootWindow();
        if (!m_window)
            fail("the window document is not a window");
        m_driver.setWindow(m_window);
        // Equal minimum and maximum sizes keep the window at the asked size, because the size
        // becomes part of the file names and compareFolders refuses pictures of unequal size.
        m_window->setMinimumSize(size);
        m_window->setMaximumSize(size);
        m_window->resize(size);
        m_window->requestActivate();
        if (!QTest::qWaitForWindowExposed(m_window))
            fail("the window was not shown");
        (void)QTest::qWaitForWindowActive(m_window); // a window manager may not activate it
        // settle() waits until the client is idle, and by then a restore would be over and its
        // panel gone.
        if (settleFirst)
            settle();
    }

    ApiClient *client() const { return &m_ui->client(); }
    // Read by name at run time: if the property is renamed in the QML, this yields an empty text
    // and not a build error, and the waits for a screen then time out.
    QString screen() const { return m_window->property("currentScreen").toString(); }
    QQuickWindow *window() const { return m_window; }
    QString issuedCode() const { return m_window->property("issuedCode").toString(); }

    QQuickItem *item(const QString &name) const { return m_driver.item(name); }

    // Refuses an item that is missing, hidden or disabled, so that the script cannot go on by
    // pressing something a user could not press.
    void click(const QString &name)
    {
        QQuickItem *it = item(name);
        if (!it || !it->isVisible() || !it->isEnabled())
            fail(QStringLiteral("cannot click %1").arg(name));
        clickItem(it);
    }
    // For items found by other means than their objectName. It checks only for null; the item is
    // scrolled into view first because the click goes to a position in the window, and the short
    // wait lets the click's handlers run before the next step.
    void clickItem(QQuickItem *it)
    {
        if (!it)
            fail("nothing to click");
        m_driver.scrollIntoView(it, 30);
        m_driver.clickCentre(it);
        QTest::qWait(50);
    }

    void type(const QString &text) { m_driver.typeText(text); }

    // Whether every poster image in the window has finished loading.
    bool postersLoaded() const
    {
        // Delegates have no QObject parent to be found by: walk the item tree.
        const std::function<bool(QQuickItem *)> loaded = [&](QQuickItem *it) {
            // Only the loading state counts as unfinished. An image that failed or has no source
            // also passes, so one broken poster does not hold up the picture.
            if (it->objectName() == QLatin1String("posterImage") && it->property("status").toInt() == 2 /* Loading */)
                return false;
            const QList<QQuickItem *> children = it->childItems();
            // An item without children passes, as all_of is true for an empty list, and the walk
            // stops at the first image still loading.
            return std::all_of(children.cbegin(), children.cend(), loaded);
        };
        return loaded(m_window->contentItem());
    }

    // Until the client is idle, the toast has gone and animations have ended.
    void settle(int toastTimeoutMs = 5000)
    {
        // The results of both waits are ignored on purpose of the flow: after 15 seconds of a busy
        // client, or a toast that stays, the script simply goes on. With the defaults the waits
        // and the final pause come to roughly 20.4 seconds at the longest.
        waitFor([this] { return !m_ui->client().busy(); }, 15000);
        waitFor([this] { return m_window->property("toastMessage").toString().isEmpty(); }, toastTimeoutMs);
        QTest::qWait(400);
    }

    // Brings the signed-out panel back to its top after a click has scrolled it. Without that
    // panel it only waits.
    void scrollToTop()
    {
        if (QQuickItem *panel = item("signedOutPanel"))
            panel->setProperty("contentY", 0);
        QTest::qWait(50);
    }

    // Grabs the window's scene as it is at this moment, so callers settle or wait first. An
    // existing file of the same name is overwritten, and a picture that cannot be written ends the
    // run.
    void save(const QString &path)
    {
        const QImage image = m_window->grabWindow();
        if (image.isNull() || !image.save(path, "PNG"))
            fail(QStringLiteral("could not write %1").arg(path));
        out() << path << Qt::endl;
    }

private:
    std::unique_ptr<corvale::UiObjects> m_ui;
    corvale::test::QuickDriver m_driver;
    QQuickWindow *m_window = nullptr;
};

// Sets a switch of the demo backend (POST /__control).
bool postControl(const QString &baseUrl, const QByteArray &body)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(baseUrl + QStringLiteral("/__control")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = manager.post(request, body);
    // The manager is a local, so the reply has to be finished within this function; waitFor runs
    // the event loop that delivers it.
    const bool finished = waitFor([reply] { return reply->isFinished(); }, 10000);
    // Qt reports HTTP error statuses as reply errors too, so a switch the backend refuses gives
    // false just like a lost connection or a timeout.
    const bool ok = finished && reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
    return ok;
}

// Accepts digits, a small "x" and digits, such as "1600x900", with white space around them
// allowed. A number too large for an int is read as 0 by toInt() and so fails the minimum check as
// well.
QSize parseSize(const QString &text)
{
    const auto match = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(text.trimmed());
    if (!match.hasMatch())
        fail(QStringLiteral("size %1 is not WIDTHxHEIGHT").arg(text));
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    if (size.width() < 980 || size.height() < 600)
        fail(QStringLiteral("size %1 is below the window's minimum 980x600").arg(text));
    return size;
}

// The account without a package for a while: the premium popup over home, the packages, the
// payment modal with the bank details and with the crypto tiles, and a report the service
// approves. The account gets its package back afterwards, so the pictures after these are
// unchanged.
void shootPackages(WindowRun &run, const QString &baseUrl, const QString &code, const QString &outDir,
                   const QString &suffix)
{
    // Changes the subscription on the backend and then has the client fetch the account, as the
    // switch by itself does not touch the window. fetchMe() is only started here; callers wait for
    // the visible effect.
    const auto setSubscription = [&](const char *state) {
        const QByteArray body = QStringLiteral("{\"account\":{\"code\":\"%1\",\"subscription\":\"%2\"}}")
                                    .arg(code, QLatin1String(state))
                                    .toUtf8();
        if (!postControl(baseUrl, body))
            fail("the demo backend did not change the account's subscription");
        run.client()->fetchMe();
    };
    // The first shown item named `name` whose property `key` reads `value`.
    const auto find = [&](const QString &name, const char *key, const QString &value) -> QQuickItem * {
        // Searches depth first and stops looking once one item fits. Values are compared as text,
        // so a bool property is matched by "true". The result is null when nothing fits, and the
        // search is run again after each wait because the QML may have replaced its items
        // meanwhile.
        QQuickItem *found = nullptr;
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *it) {
            if (found)
                return;
            if (it->objectName() == name && it->property(key).toString() == value && shown(it))
                found = it;
            const QList<QQuickItem *> children = it->childItems();
            for (QQuickItem *child : children)
                walk(child);
        };
        walk(run.window()->contentItem());
        return found;
    };

    // Has to come first: the premium popup, and the button in it that leads to the packages,
    // appear only for an account without a package.
    setSubscription("inactive");
    if (!waitFor([&] { return shown(run.item("premiumPopup")); }, 10000))
        fail("an account without a package did not see the premium popup");
    run.settle();
    run.save(QDir(outDir).filePath("premium" + suffix));

    run.click("premiumPackagesButton");
    // The cards are told apart by the title they show, so a changed package name or interface
    // language has to be followed here.
    if (!waitFor([&] { return find("packageCard", "title", "12 Aylık"); }, 10000))
        fail("the packages screen showed no 12-month package");
    run.settle();
    run.save(QDir(outDir).filePath("packages" + suffix));

    QQuickItem *card = find("packageCard", "title", "12 Aylık");
    run.clickItem(corvale::test::findItem(card, QStringLiteral("choosePackageButton")));
    if (!waitFor([&] { return find("paymentMethodTile", "title", "Banka Havalesi / EFT"); }, 10000))
        fail("the payment modal showed no bank transfer");
    run.clickItem(find("paymentMethodTile", "title", "Banka Havalesi / EFT"));
    run.settle();
    run.save(QDir(outDir).filePath("payment-bank" + suffix));

    run.clickItem(find("paymentMethodTile", "title", "Kripto Para"));
    // Waits until one of the asset tiles is selected without a click from here, so the picture
    // shows the state in which the method opens.
    if (!waitFor([&] { return find("cryptoAssetTile", "selected", "true"); }, 5000))
        fail("the crypto method showed no asset");
    run.settle();
    run.save(QDir(outDir).filePath("payment-crypto" + suffix));

    run.click("paymentModalClose");

    // A report filed and approved by the service: at the next account refresh the toast says the
    // package is active and the report reads approved.
    run.client()->requestPayment(QStringLiteral("paket-12-ay"), QStringLiteral("bank-transfer-eft"), QString());
    if (!waitFor([&] { return !run.client()->paymentRequests().isEmpty(); }, 10000))
        fail("the payment report was not filed");
    // The account was registered in this same run and has filed nothing else, so the first entry
    // is the report just made.
    const QString paymentId = run.client()->paymentRequests().first().toMap().value("id").toString();
    if (!postControl(baseUrl, QStringLiteral("{\"approvePayment\":\"%1\"}").arg(paymentId).toUtf8()))
        fail("the demo backend did not approve the payment");
    // The function is looked up by name and argument type at run time, and false means the window
    // has none that fits. The screen is opened before the account is fetched, so that the toast
    // comes up while the payments are showing.
    if (!QMetaObject::invokeMethod(run.window(), "openScreen", Q_ARG(QString, QStringLiteral("payments"))))
        fail("the window did not open the payments screen");
    run.client()->fetchMe();
    // Both signs must hold at the same moment: the row reads approved and the toast is still up.
    if (!waitFor([&] {
            return find("paymentRequestRow", "kind", "approved")
                   && run.window()->property("toastMessage").toString().startsWith(QLatin1String("Paketiniz aktif"));
        }, 10000))
        fail("the approved payment did not show");
    // A short fixed wait in place of settle(), which would wait until the toast has gone and so
    // lose it from the picture.
    QTest::qWait(300);
    run.save(QDir(outDir).filePath("payment-approved" + suffix));

    // Puts the account back for the restore run that follows, which has to end on a home screen
    // without the popup.
    setSubscription("active");
    if (!QMetaObject::invokeMethod(run.window(), "openScreen", Q_ARG(QString, QStringLiteral("home"))))
        fail("the window did not open the home screen");
    // Waiting for the idle client as well keeps the window from being closed in the middle of the
    // account refresh.
    if (!waitFor([&] { return !shown(run.item("premiumPopup")) && !run.client()->busy(); }, 10000))
        fail("the premium popup stayed after the package came back");
}

// register, register-code, login, home, live, movies, series, series-detail, titlebar, exit-confirm,
// premium, packages, payment-bank, payment-crypto, payment-approved and restore at one window size.
void shootSizes(const QString &baseUrl, const QString &outDir, const QSize &size)
{
    {
        // A session left by the previous size would open the home screen and not the registration.
        // QSettings finds the right file through the names set in main, and sync() writes the
        // change out before the window reads it.
        QSettings settings;
        settings.clear();
        settings.sync();
    }
    // For 1600 by 900 this gives "-1600x900.png", so the first picture is named
    // "register-1600x900.png". Two sizes can share a folder this way.
    const QString suffix = QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
    QString code;
    {
        // The inner block ends this window before the settings are edited for the restore, so that
        // it cannot write its session back over them.
        WindowRun run(baseUrl, size);
        if (run.screen() != QLatin1String("register"))
            fail(QStringLiteral("a first start should show the registration screen, not %1").arg(run.screen()));
        run.save(QDir(outDir).filePath("register" + suffix));

        run.click("registerButton");
        // The item is looked up anew on each poll, since it may not exist until the service has
        // answered. "16/16" means that the reveal has reached its last character.
        if (!waitFor([&] { return run.item("revealCounter") && run.item("revealCounter")->property("text") == "16/16"; }, 15000))
            fail("the issued code was not revealed");
        run.click("acknowledgeBox");
        run.settle();
        run.scrollToTop();
        run.save(QDir(outDir).filePath("register-code" + suffix));
        // Kept for the rest of the run: the control requests that block, unblock and change the
        // package name the account by this code.
        code = run.issuedCode();

        // The issued code is handed to sign-in; shown here so the picture has it in its groups.
        run.click("goToLoginButton");
        if (run.window()->property("authCode").toString() != code)
            fail("the issued code was not handed to sign-in");
        run.click("authCodeToggle");
        run.settle();
        run.save(QDir(outDir).filePath("login" + suffix));

        run.click("loginButton");
        if (!waitFor([&] { return run.screen() == QLatin1String("home"); }, 15000))
            fail("signing in did not reach the home screen");
        run.settle(4000);
        run.save(QDir(outDir).filePath("home" + suffix));

        // The live page with its chips, search and channel list (the video
        // itself is a native window that a scene grab does not show).
        run.click("navLive");
        // Waits for the ending and not for a number, because the count depends on the backend in
        // use.
        if (!waitFor([&] {
                QQuickItem *count = run.item("liveCountText");
                return count && count->property("text").toString().endsWith(QLatin1String(" kanal"));
            }, 15000))
            fail("the live page did not list channels");
        run.settle();
        run.save(QDir(outDir).filePath("live" + suffix));

        // The movie grid, the series grid and a series' detail page, with
        // their posters loaded.
        const auto firstCard = [&](const QString &page) {
            // The search begins at the given page, so a card of another catalogue page is not
            // taken by mistake. It gives null while the page does not exist yet.
            QQuickItem *root = run.item(page);
            return root ? corvale::test::findItem(root, QStringLiteral("posterCard")) : nullptr;
        };
        const auto showCatalog = [&](const QString &nav, const QString &page, const QString &name) {
            run.click(nav);
            if (!waitFor([&] { return shown(firstCard(page)); }, 15000))
                fail(QStringLiteral("the %1 page showed no poster").arg(name));
            run.settle();
            // A separate wait with its result ignored: posters that need more than 5 seconds leave
            // gaps in the picture but do not end the run.
            waitFor([&] { return run.postersLoaded(); }, 5000);
            run.save(QDir(outDir).filePath(name + suffix));
        };
        showCatalog("navMovies", "moviesPage", "movies");
        showCatalog("navSeries", "seriesPage", "series");
        // Relies on the series page being the one shown last, as the card is clicked where it
        // stands in the window.
        run.clickItem(firstCard("seriesPage"));
        if (!waitFor([&] { return run.screen() == QLatin1String("series-detail") && shown(run.item("episodePill")); },
                     10000))
            fail("a series card did not open its detail page");
        run.settle();
        run.save(QDir(outDir).filePath("series-detail" + suffix));

        // The account screens, the update banner and the blocked panel.
        run.click("profilePill");
        run.settle();
        run.save(QDir(outDir).filePath("profile" + suffix));
        run.click("profileButton_settings");
        run.settle();
        run.save(QDir(outDir).filePath("settings" + suffix));
        run.click("settingsContactButton");
        run.settle();
        run.save(QDir(outDir).filePath("contact" + suffix));
        if (!postControl(baseUrl, QByteArray("{\"offerUpdate\":\"9.9.9\"}")))
            fail("the demo backend did not take the update offer");
        // The switch changes only the backend; this check is what brings the offer to the window.
        run.client()->checkAppUpdate();
        if (!waitFor([&] { return shown(run.item("updateBanner")); }, 10000))
            fail("the offered update showed no banner");
        // Leaves the contact page, so that the banner is pictured over the home screen.
        run.click("headerBrand");
        run.settle();
        run.save(QDir(outDir).filePath("update-banner" + suffix));
        // Dismissed so that the banner does not stand in the pictures that follow.
        run.click("updateDismissButton");
        const QByteArray blocked = "{\"account\":{\"code\":\"" + code.toLatin1() + "\",\"status\":\"blocked\"}}";
        if (!postControl(baseUrl, blocked))
            fail("the demo backend did not block the account");
        // The block takes effect in the window only with a fresh account answer, so it is fetched
        // right after the switch.
        run.client()->fetchMe();
        if (!waitFor([&] { return shown(run.item("blockedPanel")); }, 10000))
            fail("the blocked account showed no panel");
        run.settle();
        run.save(QDir(outDir).filePath("blocked" + suffix));
        // Has to be undone before going on, because the later steps need an account that can use
        // the window.
        const QByteArray active = "{\"account\":{\"code\":\"" + code.toLatin1() + "\",\"status\":\"active\"}}";
        if (!postControl(baseUrl, active))
            fail("the demo backend did not unblock the account");
        run.client()->fetchMe();
        if (!waitFor([&] { return !shown(run.item("blockedPanel")); }, 10000))
            fail("unblocking did not lift the panel");
        // Gives the steps below a known starting point, the home screen.
        run.click("headerBrand");
        if (!waitFor([&] { return run.screen() == QLatin1String("home"); }, 5000))
            fail("the logo did not lead home");

        // Full screen, pointer at the top edge: the hover title bar.
        QTest::keyClick(run.window(), Qt::Key_F11);
        waitFor([&] { return run.window()->visibility() == QWindow::FullScreen; }, 3000);
        // Two moves, so that the pointer travels to the edge from inside the window. At a width of
        // 1600 it goes from (800, 200) to (800, 3), and the pause gives the bar time to appear.
        QTest::mouseMove(run.window(), QPoint(size.width() / 2, 200));
        QTest::mouseMove(run.window(), QPoint(size.width() / 2, 3));
        QTest::qWait(500);
        run.save(QDir(outDir).filePath("titlebar" + suffix));
        // Escape does two jobs in this part. Here it leaves full screen; pressed again in the
        // normal window it opens the exit question, and once more closes it. The wait for the
        // window state keeps the first press from running into the second.
        QTest::keyClick(run.window(), Qt::Key_Escape);
        waitFor([&] { return run.window()->visibility() != QWindow::FullScreen; }, 3000);
        // Takes the pointer off the top edge, and the pause lets the hover bar disappear before
        // the exit question is pictured.
        QTest::mouseMove(run.window(), QPoint(size.width() / 2, size.height() / 2));
        QTest::qWait(1800);

        QTest::keyClick(run.window(), Qt::Key_Escape);
        QTest::qWait(400);
        run.save(QDir(outDir).filePath("exit-confirm" + suffix));
        QTest::keyClick(run.window(), Qt::Key_Escape);
        QTest::qWait(400);

        // Comes last in this window because it changes the account's package and files a payment.
        shootPackages(run, baseUrl, code, outDir, suffix);
    }

    // A start with only the refresh token kept: the restore panel, held on
    // screen by a slow refresh answer of the demo backend.
    {
        QSettings settings;
        // Only the access token goes. The refresh token stays, so the next start has to ask the
        // service for a new session.
        settings.remove("session/accessToken");
        settings.sync();
    }
    // The delay of 4000 ms leaves room for the 600 ms pause before the picture. With times:1 only
    // a single refresh is slowed, so later ones answer at normal speed.
    if (!postControl(baseUrl, QByteArray("{\"fault\":\"/auth/refresh=delay:4000,times:1\"}")))
        fail("the demo backend did not take the slow-refresh switch");
    {
        // Started without settling, as the state to be pictured is over once the client is idle.
        WindowRun run(baseUrl, size, false);
        if (!waitFor([&] { return run.client()->restoringSession(); }, 5000))
            fail("the saved session was not being restored");
        QTest::qWait(600);
        run.save(QDir(outDir).filePath("restore" + suffix));
        // Lets the restore finish before the window closes. The 15 seconds cover the 4 seconds of
        // delay and the loading of the home screen.
        if (!waitFor([&] { return run.screen() == QLatin1String("home") && !run.client()->restoringSession(); }, 15000))
            fail("the restore did not reach the home screen");
    }
}

// Compares two folders of these pictures, picture by picture: how many pixels
// differ and by how much at most in one channel. Two runs of one build give the
// noise (a clock, a spinner's phase) that a change of the QML is measured against.
int compareFolders(const QString &before, const QString &after)
{
    // The names come from the first folder alone, so a picture that exists only in the second is
    // not looked at.
    const QStringList names = QDir(before).entryList({"*.png"}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        fail(before + " holds no pictures");
    int faults = 0;
    qint64 differentTotal = 0;
    for (const QString &name : names) {
        // Both pictures are brought to 32 bits a pixel, which is what allows a scan line to be
        // read as an array of QRgb below. A file that cannot be read stays a null image through
        // the conversion.
        const QImage a = QImage(QDir(before).filePath(name)).convertToFormat(QImage::Format_ARGB32);
        const QImage b = QImage(QDir(after).filePath(name)).convertToFormat(QImage::Format_ARGB32);
        // The sizes must agree before the loops, because the second picture is read with the width
        // and height of the first.
        if (b.isNull() || a.size() != b.size()) {
            out() << name << ": " << (b.isNull() ? "missing" : "of another size") << " in " << after << Qt::endl;
            ++faults;
            continue;
        }
        qint64 different = 0;
        int maxDelta = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
            const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x) {
                if (rowA[x] == rowB[x])
                    continue;
                ++different;
                // Keeps the largest difference of one channel over the whole picture. For the
                // pixels (10, 20, 30) and (12, 20, 25) the channels differ by 2, 0 and 5, so the
                // pixel adds 1 to the count and raises the maximum to at least 5.
                maxDelta = std::max({maxDelta, std::abs(qRed(rowA[x]) - qRed(rowB[x])),
                                     std::abs(qGreen(rowA[x]) - qGreen(rowB[x])),
                                     std::abs(qBlue(rowA[x]) - qBlue(rowB[x])),
                                     std::abs(qAlpha(rowA[x]) - qAlpha(rowB[x]))});
            }
        }
        differentTotal += different;
        // The width is widened before the multiplication, so the product is computed in 64 bits.
        out() << name << ": " << different << " of " << qint64(a.width()) * a.height()
              << " pixels differ, at most by " << maxDelta << Qt::endl;
    }
    out() << names.size() << " pictures, " << differentTotal << " pixels differ in all, "
          << faults << " missing or resized" << Qt::endl;
    // The exit code reports only missing or resized pictures. Differing pixels are printed but
    // still give 0, since even two runs of one build may differ.
    return faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Settings of our own, never the user's: the first start must be a first start.
    QTemporaryDir home;
    if (!home.isValid())
        fail("no temporary folder");
    // Set before any QSettings is created and before the backend is started, which inherits the
    // environment and so keeps its default files in the temporary folder too.
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath("data").toLocal8Bit());
    // Only a default: a platform named in the environment by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    // The same graphics backend choice as the application.
    const QString backendName = corvale::startup::applyGraphicsBackendEnvironment();
    QGuiApplication app(argc, argv);
    // QSettings builds its file name from these two names, so the settings that shootSizes clears
    // are the ones it opens under the same names.
    QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvale Pro"));
    corvale::startup::selectSceneGraphApi(backendName);
    // Has to happen before a WindowRun loads the QML.
    registerNativeVideoSurface();

    QCommandLineParser parser;
    parser.setApplicationDescription("Writes PNG pictures of the window's screens (register, register-code, login, home, live, "
                                     "movies, series, series-detail, profile, settings, contact, update-banner, blocked, "
                                     "titlebar, exit-confirm, premium, packages, payment-bank, payment-crypto, payment-approved, restore).");
    parser.addHelpOption();
    parser.addOption({"out", "Folder for the PNG files.", "DIR", "docs/screenshots"});
    parser.addOption({"size", "Window size WIDTHxHEIGHT (repeatable; default 1600x900 and 1100x700).", "SIZE"});
    parser.addOption({"base-url", "A running backend to use instead of starting the demo backend.", "URL"});
    parser.addOption({"devserver", "The demo backend program.", "PATH",
                      QDir(QCoreApplication::applicationDirPath()).filePath("corvale-devserver")});
    parser.addOption({"compare", "Compare the pictures of folder BEFORE with those of the same names in the "
                                 "folder given as the argument, then quit.", "BEFORE"});
    parser.addPositionalArgument("after", "With --compare: the folder of the pictures to compare.");
    parser.process(app);
    // Branches off before the output folder is created or a backend is started, as a comparison
    // needs neither. The first folder is the option's value and the second the only positional
    // argument.
    if (parser.isSet("compare")) {
        if (parser.positionalArguments().size() != 1)
            fail("--compare BEFORE needs the other folder as its argument");
        return compareFolders(parser.value("compare"), parser.positionalArguments().first());
    }

    QList<QSize> sizes;
    for (const QString &text : parser.values("size"))
        sizes.append(parseSize(text));
    if (sizes.isEmpty())
        sizes = {QSize(1600, 900), QSize(1100, 700)};

    // Made absolute so that the printed paths hold from any working directory.
    const QString outDir = QDir(parser.value("out")).absolutePath();
    if (!QDir().mkpath(outDir))
        fail(QStringLiteral("cannot create %1").arg(outDir));

    // Declared after the temporary folder and so destroyed before it: the child is stopped first,
    // and then the folder with its state file is removed. With --base-url it is never started, and
    // its destructor has nothing to stop.
    DemoBackend backend;
    QString baseUrl = parser.value("base-url").trimmed();
    if (baseUrl.isEmpty()) {
        const QString program = parser.value("devserver");
        if (!QFileInfo(program).isExecutable())
            fail(QStringLiteral("%1 not found (build corvale-devserver or give --base-url)").arg(program));
        if (!backend.start(program, home.path()))
            fail("the demo backend did not start");
        baseUrl = backend.baseUrl();
    }
    out() << "backend: " << baseUrl << Qt::endl;

    // The sizes run one after another against the same backend. Each registers an account of its
    // own, because the settings are cleared at the start of each.
    for (const QSize &size : sizes)
        shootSizes(baseUrl, outDir, size);
    return 0;
}
