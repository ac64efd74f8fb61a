// The real window (qrc:/qml/Main.qml) with the real ApiClient against the stub
// backend, driven like a user: items found by objectName, clicks and typing
// through QTest on the X display.

#include "api/ApiClient.h"
#include "app/UiObjects.h"
#include "media/NativeVideoSurface.h"
#include "playback/LivePlaybackController.h"
#include "platform/SecretProtection.h"
#include "qmltypes/UiHelpers.h"
#include "tests/support/QuickDriver.h"
#include "tests/support/StubBackend.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using corvale::test::QuickDriver;
using corvale::test::StubBackend;
using corvale::test::shown;

namespace {

// The sign-in tests type this same code, so the profile label can be compared with it once the
// reply to /me is in.
const QByteArray kMe = "{\"user\":{\"id\":\"u-1\",\"status\":\"active\",\"zizuzirizoCode\":\"K7Q2M9XA4TPR8VNC\"}}";

// Replies for everything a window start and a sign-in ask for.
void answerBackend(StubBackend &stub)
{
    // init() registers these replies before each test. A test that needs another reply calls on()
    // again for the same method and path, usually before startWindow(), and the later registration
    // wins: the failed sign-in test replaces the login reply below with a 401.
    stub.setFallback(StubBackend::json(QByteArrayLiteral("{}")));
    stub.on("GET", "/settings/public", StubBackend::json(QByteArray("{\"brand\":\"Corvale\"}")));
    stub.on("GET", "/admin/packages/public", StubBackend::json(QByteArray("{\"items\":[]}")));
    stub.on("GET", "/payment-methods/public", StubBackend::json(QByteArray("{\"items\":[]}")));
    stub.on("GET", "/me", StubBackend::json(kMe));
    stub.on("GET", "/me/payment-requests", StubBackend::json(QByteArray("{\"items\":[]}")));
    stub.on("GET", "/me/catalog/live", StubBackend::json(QByteArray("{\"items\":[],\"groups\":[],\"total\":0}")));
    stub.on("GET", "/me/catalog/movies", StubBackend::json(QByteArray("{\"items\":[],\"groups\":[],\"total\":0}")));
    stub.on("GET", "/me/catalog/series", StubBackend::json(QByteArray("{\"items\":[]}")));
    stub.on("GET", "/me/app-update/check", StubBackend::json(QByteArray("{\"updateAvailable\":false}")));
    stub.on("POST", "/auth/login-by-code",
            StubBackend::json(QByteArray("{\"accessToken\":\"acc-1\",\"refreshToken\":\"ref-1\"}")));
}

// Puts a token where a start of the window looks for a saved session. The value goes through
// protectSecret() first, as a plain one is not the stored form. Call it before startWindow().
void storeToken(const QString &key, const QString &value)
{
    QSettings settings;
    const auto protectedValue = corvale::platform::protectSecret(value.toStdString());
    // Guards the dereference below. A failed QVERIFY leaves only this helper: the failure is
    // recorded, but the calling test goes on, with nothing stored.
    QVERIFY(protectedValue.has_value());
    settings.setValue(key, QString::fromStdString(*protectedValue));
    settings.sync();
}

// Records the links handed to the system's link handler.
class LinkRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices finds this slot by the name "open" given to setUrlHandler() and passes it a
    // QUrl, so the name and the parameter type have to stay as they are.
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

// Each test, and each data row, gets an empty settings store and its own stub backend from init().
// The test starts the window itself, so that it can first change replies, store tokens or mark the
// first-run prompt as used. The window runs in the test's process; helpers reach it by property
// name, item name and invokable method. cleanup() stops it and fails the test if warnings were
// collected on the way.
class WindowTest : public QObject
{
    Q_OBJECT

    StubBackend *m_stub = nullptr;
    // Owns the objects of one run, including the client and the window that the helpers below hand
    // out. It is empty outside startWindow() and stopWindow().
    std::unique_ptr<corvale::UiObjects> m_ui;
    QuickDriver m_driver;
    // Borrowed from m_ui, so it is valid only while that object lives.
    QQuickWindow *m_window = nullptr;
    // Filled by the callback given to UiObjects::start() and checked at the end of cleanup().
    QStringList m_warnings;

    // One run of the application: client, engine, window.
    bool startWindow()
    {
        // The same context objects as the start-up sequence gives the window.
        m_ui = corvale::UiObjects::start(m_stub->baseUrl(), QSize(1600, 900),
                                         [this](const QString &warning) { m_warnings.append(warning); });
        m_window = m_ui->rootWindow();
        m_driver.setWindow(m_window);
        // Without a root window there is nothing to show or activate. The false return makes the
        // caller's QVERIFY fail before it touches m_window.
        if (!m_window)
            return false;
        // Typing and Escape need the window to be the active one, so the start counts as
        // successful only after it is both exposed and active.
        m_window->requestActivate();
        return QTest::qWaitForWindowExposed(m_window) && QTest::qWaitForWindowActive(m_window);
    }

    // Ends the run but keeps the stub and the settings, so a test can start a second window that
    // sees what the first one saved. Calling it again with no window is harmless, which lets
    // cleanup() call it after a test already has.
    void stopWindow()
    {
        // The window goes with m_ui, so the two borrowed pointers are cleared straight afterwards.
        m_ui.reset();
        m_window = nullptr;
        m_driver.setWindow(nullptr);
    }

    // Like livePlayback(), this dereferences m_ui unchecked, so it may be called only after
    // startWindow() has succeeded.
    ApiClient *client() const { return &m_ui->client(); }
    LivePlaybackController *livePlayback() const { return m_ui->livePlayback(); }

    // An unknown name gives an invalid QVariant, which converts to an empty string, 0 or false. A
    // check for one of those values therefore also passes on a misspelt name; take care when
    // renaming window properties.
    QVariant prop(const char *name) const { return m_window->property(name); }
    QString screen() const { return prop("currentScreen").toString(); }

    QQuickItem *item(const QString &name) const { return m_driver.item(name); }

    // A real click needs a visible target, so this checks the item, scrolls to it and presses its
    // centre. The checks leave only this function: after a failure the calling test still runs its
    // next lines.
    void click(QQuickItem *it)
    {
        QVERIFY(it);
        QVERIFY2(shown(it), qPrintable(it->objectName() + " is not shown"));
        m_driver.scrollIntoView(it, 20);
        m_driver.clickCentre(it);
        // Runs the event loop briefly so that handlers and bindings have reacted. Many tests
        // compare a property directly after click() and rely on this.
        QTest::qWait(30);
    }
    void click(const QString &name)
    {
        QQuickItem *it = item(name);
        // Checked here as well as in the other overload, because only here is the wanted name
        // still known for the message.
        QVERIFY2(it, qPrintable("no item " + name));
        click(it);
    }

    // A missing item gives a marker instead of an empty string, so a failed comparison shows the
    // cause: text("signInTitle") would read "<missing signInTitle>".
    QString text(const QString &name) const
    {
        QQuickItem *it = item(name);
        return it ? it->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }

    // Types text as key presses (letters, digits and any other character).
    void typeText(const QString &text) { m_driver.typeText(text); }

    QQuickItem *codeField() const { return item("authCodeField"); }

    // Key presses go to the item with the focus, so the wait keeps the first typed characters from
    // getting lost.
    void focusCodeField()
    {
        click(codeField());
        QTRY_VERIFY(codeField()->hasActiveFocus());
    }

    // Calls a function of the window's QML root. Such functions take their untyped parameters as
    // QVariant, so the arguments are passed in that type, and the number of valid ones decides
    // which form is called.
    void invoke(const char *method, const QVariant &a = {}, const QVariant &b = {})
    {
        // Validity means "argument given", not "has a value". QVariant::fromValue(nullptr) is
        // valid and arrives as null, so showToast(text, null) takes this branch, while a default
        // QVariant() would drop the argument.
        if (b.isValid())
            QVERIFY(QMetaObject::invokeMethod(m_window, method, Q_ARG(QVariant, a), Q_ARG(QVariant, b)));
        else if (a.isValid())
            QVERIFY(QMetaObject::invokeMethod(m_window, method, Q_ARG(QVariant, a)));
        else
            QVERIFY(QMetaObject::invokeMethod(m_window, method));
    }

    // A window signed in through the login screen.
    void signIn()
    {
        // Callers run markRegisterPromptUsed() first. With cleared settings the window would open
        // on the register screen, and the wait for "login" would fail.
        QVERIFY(startWindow());
        QTRY_COMPARE(screen(), QStringLiteral("login"));
        focusCodeField();
        // Sixteen characters, the number at which the login button becomes enabled.
        typeText("K7Q2M9XA4TPR8VNC");
        click("loginButton");
        QTRY_COMPARE(screen(), QStringLiteral("home"));
        // The screen name changes as soon as the sign-in succeeds; the shell may need a moment
        // longer to be shown, so it has its own wait.
        QTRY_VERIFY(shown(item("signedInShell")));
    }

    // Makes the next start open on login. init() clears the settings, so every test that wants
    // this has to call it again, before startWindow().
    void markRegisterPromptUsed()
    {
        QSettings().setValue("startup/initialRegisterShown", true);
    }

private slots:
    void initTestCase()
    {
        // These names decide which store a default-constructed QSettings opens, so they are set
        // before init() clears it for the first time.
        QCoreApplication::setOrganizationName("Corvale");
        QCoreApplication::setApplicationName("Corvale Pro");
        QStandardPaths::setTestModeEnabled(true);
        registerNativeVideoSurface();
    }

    // Runs before every test function and every data row. Clearing the store is what makes the
    // next window start a first start, with no saved session.
    void init()
    {
        QSettings settings;
        settings.clear();
        settings.sync();
        m_warnings.clear();
        m_stub = new StubBackend(this);
        // The stub has to be running before startWindow() asks it for its base URL.
        QVERIFY(m_stub->start());
        answerBackend(*m_stub);
    }

    // Runs after failed tests too, so a test need not stop its own window. The warnings are
    // checked last because a failing QVERIFY2 leaves the function, and the stub must be gone by
    // then.
    void cleanup()
    {
        // The window and its client go before the backend they talk to. Warnings raised while they
        // are torn down still reach m_warnings and count.
        stopWindow();
        delete m_stub;
        m_stub = nullptr;
        // Binding loops, type errors and missing context objects show up here.
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join('\n')));
    }

    // The store is empty, so the first run takes the register path. That run itself records that
    // the prompt was shown, and the second, over the same store, goes to login.
    void firstStartShowsRegisterLaterStartsShowLogin()
    {
        QVERIFY(startWindow());
        QCOMPARE(screen(), QStringLiteral("register"));
        QVERIFY(shown(item("signedOutPanel")));
        QVERIFY(shown(item("registerButton")));
        QCOMPARE(text("signInTitle"), QStringLiteral("Anonim ve Takip Edilemez"));
        stopWindow();

        QVERIFY(startWindow());
        QCOMPARE(screen(), QStringLiteral("login"));
        QVERIFY(shown(item("authCodeField")));
        // While the client is busy the login button can carry its waiting text, so the label check
        // below waits for the start-up requests to end.
        QTRY_VERIFY(!client()->busy());
        QCOMPARE(text("signInTitle"), QStringLiteral("Güvenli Erişim"));
        QCOMPARE(text("loginButton"), QStringLiteral("OTURUM AÇ"));
    }

    // Follows one issued code from reply to login screen. The reply has outer blanks, dashes and
    // lower case; the window has to turn it into the sixteen plain characters ABCDEFGHJKMNPQ23.
    void issuedCodeRevealsThenUnlocksCopySaveAndGoOn()
    {
        m_stub->on("POST", "/auth/register-anon",
                   StubBackend::json(QByteArray("{\"zizuzirizoCode\":\" abcd-efgh-jkmn-pq23 \"}")));
        QVERIFY(startWindow());
        QCOMPARE(screen(), QStringLiteral("register"));

        QObject *timer = m_window->findChild<QObject *>("revealTimer");
        QVERIFY(timer);
        QList<int> intervals;
        // The timer is declared in QML and known here only as a QObject, so the connection is made
        // by signal and slot name.
        connect(timer, SIGNAL(intervalChanged()), this, SLOT(recordInterval()));
        // Recording starts before the button is pressed, so that the first interval of the reveal
        // is caught as well.
        m_recordedIntervals = &intervals;

        click("registerButton");
        QTRY_COMPARE(prop("issuedCode").toString(), QStringLiteral("ABCDEFGHJKMNPQ23"));
        QCOMPARE(text("signInTitle"), QStringLiteral("Hesabınız Oluşturuldu"));
        QVERIFY(shown(item("issuedCodeBox")));

        // Locked while the reveal runs: copy, save, acknowledgement, going on.
        QVERIFY(!item("copyCodeButton")->isEnabled());
        QVERIFY(!item("saveCodeButton")->isEnabled());
        QVERIFY(!item("goToLoginButton")->isEnabled());
        // Presses the box for real while it is locked; the property must stay false. The same
        // press succeeds further down, after the reveal.
        click("acknowledgeBox");
        QCOMPARE(prop("registerAcknowledged").toBool(), false);
        // Proves that the reveal was still running during the checks above. Had it ended already,
        // they would say nothing about the lock.
        QVERIFY(item("revealCounter")->property("text").toString() != QStringLiteral("16/16"));

        // The reveal runs on real timers, so this wait is longer than the 5 s a plain QTRY_COMPARE
        // allows.
        QTRY_COMPARE_WITH_TIMEOUT(text("revealCounter"), QStringLiteral("16/16"), 10000);
        m_recordedIntervals = nullptr;
        // Each segment shows four characters with blanks between them: segment 0 holds characters
        // 1 to 4, segment 3 holds 13 to 16.
        QCOMPARE(item("codeSegment0")->property("displayText").toString(), QStringLiteral("A B C D"));
        QCOMPARE(item("codeSegment3")->property("displayText").toString(), QStringLiteral("P Q 2 3"));
        QTRY_VERIFY(!timer->property("running").toBool());
        // The timer really ran the warm-up and the per-group gaps.
        QCOMPARE(intervals, (QList<int>{129, 126, 123, 120, 117, 114, 111, 108, 138, 154, 170, 184}));

        QVERIFY(item("copyCodeButton")->isEnabled());
        click("copyCodeButton");
        QTRY_COMPARE(prop("toastMessage").toString(), QStringLiteral("Kod kopyalandı."));
        // The clipboard gets the code without the blanks of the display.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ABCDEFGHJKMNPQ23"));

        const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        const QStringList before = documents.entryList({"corvale-kod-*.txt"});
        click("saveCodeButton");
        QTRY_COMPARE(prop("toastMessage").toString(), QStringLiteral("Kod dosyası kaydedildi."));
        // QDir::Time puts the newest file first, so first() is the file just saved even if earlier
        // runs left some behind.
        QStringList after = documents.entryList({"corvale-kod-*.txt"}, QDir::Files, QDir::Time);
        QVERIFY(after.size() >= 1);
        QFile saved(documents.filePath(after.first()));
        // Text mode turns the platform's line ends into \n, so the comparison below holds on each
        // of them.
        QVERIFY(saved.open(QIODevice::ReadOnly | QIODevice::Text));
        // The whole file is compared, last line end included. It holds the code twice, in groups
        // of four and unbroken.
        QCOMPARE(QString::fromUtf8(saved.readAll()),
                 QStringLiteral("Corvale Pro Hesap Numarası\nKod: ABCD EFGH JKMN PQ23\nTam kod: ABCDEFGHJKMNPQ23\n"));
        Q_UNUSED(before);

        // Copying and saving do not unlock the way on; only the acknowledgement does.
        QVERIFY(!item("goToLoginButton")->isEnabled());
        click("acknowledgeBox");
        QCOMPARE(prop("registerAcknowledged").toBool(), true);
        QVERIFY(item("goToLoginButton")->isEnabled());
        click("goToLoginButton");
        QCOMPARE(screen(), QStringLiteral("login"));
        // The user types the code; it is not carried over.
        QCOMPARE(prop("authCode").toString(), QString());
        QCOMPARE(codeField()->property("text").toString(), QString());
    }

    // "ab12cd" gives six characters: segment 0 is full, segment 1 has C and D, and stars fill the
    // empty places. The reveal must stop at 6 and unlock the buttons there instead of waiting for
    // sixteen.
    void shortIssuedCodeRevealsOnlyItsLength()
    {
        m_stub->on("POST", "/auth/register-anon", StubBackend::json(QByteArray("{\"zizuzirizoCode\":\"ab12cd\"}")));
        QVERIFY(startWindow());
        click("registerButton");
        QTRY_COMPARE_WITH_TIMEOUT(prop("revealedCount").toInt(), 6, 8000);
        QTRY_VERIFY(item("copyCodeButton")->isEnabled());
        QCOMPARE(item("codeSegment1")->property("displayText").toString(), QStringLiteral("C D * *"));
        QCOMPARE(item("codeSegment3")->property("displayText").toString(), QStringLiteral("* * * *"));
        // "Zaten Hesabım Var" is always possible; "Hesap Oluştur" brings the intro back.
        click("haveAccountButton");
        QCOMPARE(screen(), QStringLiteral("login"));
        click("createAccountLink");
        QCOMPARE(screen(), QStringLiteral("register"));
        // Going back to register drops the issued code, which is what lets the intro with its
        // register button show again.
        QCOMPARE(prop("issuedCode").toString(), QString());
        QVERIFY(shown(item("registerButton")));
    }

    // QtTest calls this for the rows of the test of the same name. "code" is the bare value the
    // window keeps; "fieldText" is what the field displays, in groups only when the code is shown.
    void typingGivesTheGroupedUpperCaseForm_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("fieldText");

        QTest::newRow("shown, dash and lower case") << true << "ab1d-ef9h" << "AB1DEF9H" << "AB1D EF9H";
        QTest::newRow("masked, dash and lower case") << false << "ab1d-ef9h" << "AB1DEF9H" << "AB1DEF9H";
        // The accented letters and the blanks are dropped, not converted. Four characters remain,
        // a single group, so no blank is added.
        QTest::newRow("shown, accents and spaces dropped") << true << "çab é12 ş" << "AB12" << "AB12";
        // Nineteen characters in the field for sixteen in the code, as the three group blanks do
        // not count towards the limit.
        QTest::newRow("shown, a 17th character is dropped") << true << "abcdefghjkmnpqrst" << "ABCDEFGHJKMNPQRS"
                                                            << "ABCD EFGH JKMN PQRS";
        QTest::newRow("masked, a 17th character is dropped") << false << "abcdefghjkmnpqrst" << "ABCDEFGHJKMNPQRS"
                                                             << "ABCDEFGHJKMNPQRS";
    }
    void typingGivesTheGroupedUpperCaseForm()
    {
        // This local hides the shown() helper for the rest of the function.
        QFETCH(bool, shown);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, fieldText);
        markRegisterPromptUsed();
        QVERIFY(startWindow());
        if (shown)
            click("authCodeToggle");
        // For the masked rows this checks the default: nobody has pressed the toggle.
        QCOMPARE(prop("showAuthCode").toBool(), shown);
        focusCodeField();
        typeText(typed);
        QCOMPARE(prop("authCode").toString(), code);
        QCOMPARE(codeField()->property("text").toString(), fieldText);
        // The cursor counts the group blanks and the counter below does not: "AB1D EF9H" gives
        // cursor 9 but "8/16".
        QCOMPARE(codeField()->property("cursorPosition").toInt(), fieldText.size());
        QCOMPARE(text("authCodeCounter"), QStringLiteral("%1/16").arg(code.size()));
    }

    // Every edit rewrites the field's text with new grouping, which would lose the cursor if it
    // were not put back by counting code characters. The three parts insert in grouped text,
    // delete at a group's edge and insert in masked text.
    void cursorStaysAfterTheSameCodeCharacter()
    {
        markRegisterPromptUsed();
        QVERIFY(startWindow());
        click("authCodeToggle");
        focusCodeField();
        typeText("abcdefgh");
        QCOMPARE(codeField()->property("text").toString(), QStringLiteral("ABCD EFGH"));

        // After the 5th code character (E) the field cursor is at 6; typing there
        // inserts one character and the cursor follows it past the new space.
        codeField()->setProperty("cursorPosition", 6);
        typeText("x");
        QCOMPARE(prop("authCode").toString(), QStringLiteral("ABCDEXFGH"));
        // X is the 6th code character and one blank stands before it, so the cursor belongs at 6 +
        // 1 = 7.
        QCOMPARE(codeField()->property("text").toString(), QStringLiteral("ABCD EXFG H"));
        QCOMPARE(codeField()->property("cursorPosition").toInt(), 7);

        // After the 4th, at 4: deleting backwards removes D.
        codeField()->setProperty("cursorPosition", 4);
        QTest::keyClick(m_window, Qt::Key_Backspace);
        // E moves up into the first group to fill the gap. The cursor stays behind C, the 3rd
        // character, with no blank before it.
        QCOMPARE(prop("authCode").toString(), QStringLiteral("ABCEXFGH"));
        QCOMPARE(codeField()->property("text").toString(), QStringLiteral("ABCE XFGH"));
        QCOMPARE(codeField()->property("cursorPosition").toInt(), 3);

        // Masked: the cursor position equals the code-character count.
        click("authCodeToggle");
        QCOMPARE(codeField()->property("text").toString(), QStringLiteral("ABCEXFGH"));
        codeField()->setProperty("cursorPosition", 5);
        // The field is not clicked again after the toggle, so this also needs the keys to go on
        // reaching it.
        typeText("9");
        QCOMPARE(prop("authCode").toString(), QStringLiteral("ABCEX9FGH"));
        QCOMPARE(codeField()->property("cursorPosition").toInt(), 6);
    }

    // The sixteen characters must be counted after blanks and dashes are removed. Cutting the raw
    // text of the second row at 16 would leave "K7Q2 M9XA 4TPR 8", only thirteen code characters;
    // the third row is 25 characters long.
    void pastedCodesKeepTheirFirstSixteenCharacters_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("20 characters, masked") << false << "K7Q2M9XA4TPR8VNCZZZZ";
        QTest::newRow("grouped with spaces, masked") << false << "K7Q2 M9XA 4TPR 8VNC";
        QTest::newRow("with dashes and spaces, shown") << true << "k7q2 - m9xa - 4tpr - 8vnc";
    }
    void pastedCodesKeepTheirFirstSixteenCharacters()
    {
        QFETCH(bool, shown);
        QFETCH(QString, clipboard);
        markRegisterPromptUsed();
        QVERIFY(startWindow());
        if (shown)
            click("authCodeToggle");
        focusCodeField();
        QGuiApplication::clipboard()->setText(clipboard);
        // Pastes with the keyboard shortcut, so the text takes the field's own input path and not
        // a property write.
        QTest::keyClick(m_window, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(prop("authCode").toString(), QStringLiteral("K7Q2M9XA4TPR8VNC"));
        QCOMPARE(codeField()->property("text").toString(),
                 shown ? QStringLiteral("K7Q2 M9XA 4TPR 8VNC") : QStringLiteral("K7Q2M9XA4TPR8VNC"));
        QVERIFY(item("loginButton")->isEnabled());
    }

    void signInButtonNeedsSixteenCharactersAndAnIdleClient()
    {
        // The delayed reply keeps the client busy long enough to check the waiting state of the
        // button.
        m_stub->on("POST", "/auth/login-by-code",
                   StubBackend::json(QByteArray("{\"accessToken\":\"acc-1\",\"refreshToken\":\"ref-1\"}")).after(1200));
        markRegisterPromptUsed();
        QVERIFY(startWindow());
        // A busy client disables the button too. It has to be idle here, so that the fifteen
        // characters are the only reason left.
        QTRY_VERIFY(!client()->busy());
        focusCodeField();
        typeText("K7Q2M9XA4TPR8VN");
        QCOMPARE(text("authCodeCounter"), QStringLiteral("15/16"));
        QVERIFY(!item("loginButton")->isEnabled());
        QCOMPARE(item("authProgressBar3")->property("color").value<QColor>(), QColor("#e50914"));
        typeText("C");
        QVERIFY(item("loginButton")->isEnabled());

        click("loginButton");
        QTRY_VERIFY(client()->busy());
        QCOMPARE(text("loginButton"), QStringLiteral("Giriş Yapılıyor..."));
        QVERIFY(!item("loginButton")->isEnabled());
        // The request carries the bare code, without the blanks of the grouped form.
        QCOMPARE(m_stub->requests("POST", "/auth/login-by-code").first().json().value("code").toString(),
                 QStringLiteral("K7Q2M9XA4TPR8VNC"));

        QTRY_COMPARE(screen(), QStringLiteral("home"));
        QTRY_VERIFY(shown(item("signedInShell")));
        QVERIFY(!shown(item("signedOutPanel")));
        // A successful sign-in clears the typed code; a failed one keeps it, as the next test
        // checks.
        QCOMPARE(prop("authCode").toString(), QString());
        // The label comes from the /me reply, which is fetched after the sign-in, hence the wait.
        QTRY_COMPARE(item("profilePillLabel")->property("text").toString(), QStringLiteral("K7Q2M9XA4TPR8VNC"));
    }

    // The text comes from the "message" of the 401 reply and appears unchanged in both places. The
    // user stays on login with the code still in the field, ready to be corrected.
    void failedSignInShowsTheMessageUnderTheFieldAndAsRedToast()
    {
        m_stub->on("POST", "/auth/login-by-code",
                   StubBackend::json(QByteArray("{\"message\":\"Kod geçersiz.\"}"), 401));
        markRegisterPromptUsed();
        QVERIFY(startWindow());
        focusCodeField();
        typeText("K7Q2M9XA4TPR8VNC");
        click("loginButton");
        QTRY_COMPARE(text("authError"), QStringLiteral("Kod geçersiz."));
        QVERIFY(shown(item("authError")));
        QCOMPARE(prop("toastMessage").toString(), QStringLiteral("Kod geçersiz."));
        QCOMPARE(prop("toastColor").value<QColor>(), QColor("#ff7d86"));
        QCOMPARE(screen(), QStringLiteral("login"));
        QCOMPARE(prop("authCode").toString(), QStringLiteral("K7Q2M9XA4TPR8VNC"));
    }

    // Escape on the profile screen goes back to home without a question. On home and on series it
    // opens the exit question and leaves the screen alone.
    void escapeGoesHomeOrAsksBeforeQuitting()
    {
        markRegisterPromptUsed();
        signIn();
        click("profilePill");
        QCOMPARE(screen(), QStringLiteral("profile"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QCOMPARE(screen(), QStringLiteral("home"));
        QVERIFY(!prop("exitConfirmOpen").toBool());

        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(prop("exitConfirmOpen").toBool());
        QTRY_VERIFY(shown(item("exitConfirm")));
        QCOMPARE(screen(), QStringLiteral("home"));
        click("exitConfirmCancel");
        QVERIFY(!prop("exitConfirmOpen").toBool());
        // The property changes at once, but the item may take longer to disappear, so only the
        // item is waited for.
        QTRY_VERIFY(!item("exitConfirm")->isVisible());

        // Escape closes an open confirmation.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(prop("exitConfirmOpen").toBool());
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(!prop("exitConfirmOpen").toBool());

        // Navigation buttons mark the current screen.
        click("navSeries");
        QCOMPARE(screen(), QStringLiteral("series"));
        QVERIFY(item("navSeries")->property("active").toBool());
        QVERIFY(!item("navLive")->property("active").toBool());
        // Series is the page with index 3 in the stack; reordering the pages has to keep the
        // screen names matched.
        QCOMPARE(item("pageStack")->property("currentIndex").toInt(), 3);
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(prop("exitConfirmOpen").toBool());
        QCOMPARE(screen(), QStringLiteral("series"));
    }

    // The first-run prompt is deliberately not marked as used, so the window opens on register.
    void escapeOnRegisterAsksAndKeepsTheScreen()
    {
        QVERIFY(startWindow());
        QCOMPARE(screen(), QStringLiteral("register"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(prop("exitConfirmOpen").toBool());
        QCOMPARE(screen(), QStringLiteral("register"));
        // A click on the scrim closes the question.
        QTRY_VERIFY(shown(item("exitConfirm")));
        // A point near the window's corner, away from the question itself. It is clicked by
        // position, after the question is shown, because the scrim has no item name here.
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QVERIFY(!prop("exitConfirmOpen").toBool());
        QCOMPARE(screen(), QStringLiteral("register"));
    }

    // Checks that a new toast restarts the display time. If the first toast's timer went on
    // running, it would take the second one away too early.
    void secondToastReplacesTheFirstAndLivesItsOwnTime()
    {
        markRegisterPromptUsed();
        QVERIFY(startWindow());
        QTRY_VERIFY(!client()->busy());
        invoke("showToast", QStringLiteral("  Birinci mesaj  "), QColor("#30d19d"));
        QCOMPARE(prop("toastMessage").toString(), QStringLiteral("Birinci mesaj"));
        QVERIFY(shown(item("toast")));
        QCOMPARE(item("toastText")->property("text").toString(), QStringLiteral("Birinci mesaj"));

        QTest::qWait(1800);
        // A null colour selects the default, compared two lines below. It has to be a valid
        // QVariant, or invoke() would pass the text alone.
        invoke("showToast", QStringLiteral("İkinci mesaj"), QVariant::fromValue(nullptr));
        QCOMPARE(item("toastText")->property("text").toString(), QStringLiteral("İkinci mesaj"));
        QCOMPARE(prop("toastColor").value<QColor>(), QColor("#7cb6ff"));

        // Past the first toast's 3.2 s: the second is still there.
        QTest::qWait(2000);
        // About 3.8 s after the first toast but only 2 s after the second, so the second still has
        // some 1.2 s to live.
        QVERIFY(shown(item("toast")));
        QCOMPARE(prop("toastMessage").toString(), QStringLiteral("İkinci mesaj"));
        QTRY_VERIFY_WITH_TIMEOUT(!item("toast")->isVisible(), 4000);

        // Blank messages never show a toast.
        invoke("showToast", QStringLiteral("   "), QVariant::fromValue(nullptr));
        QVERIFY(!item("toast")->isVisible());
    }

    // Both rows start from a refresh token alone. The reply decides the end: new tokens lead to
    // home, a 401 leads to login.
    void savedRefreshTokenShowsTheRestorePanelUntilTheRefreshEnds_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("finalScreen");
        QTest::newRow("refresh succeeds") << QByteArray("{\"accessToken\":\"acc-2\",\"refreshToken\":\"ref-2\"}") << 200
                                          << "home";
        QTest::newRow("refresh revoked") << QByteArray("{\"reason\":\"revoked\"}") << 401 << "login";
    }
    void savedRefreshTokenShowsTheRestorePanelUntilTheRefreshEnds()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, finalScreen);
        markRegisterPromptUsed();
        storeToken("session/refreshToken", "ref-1");
        // The delay holds the reply back so that the restore panel can be examined; the 5 s wait
        // below leaves room for it.
        m_stub->on("POST", "/auth/refresh", StubBackend::json(reply, status).after(1500));
        QVERIFY(startWindow());

        QTRY_VERIFY(client()->restoringSession());
        QVERIFY(shown(item("restorePanel")));
        QVERIFY(item("restoreBusyIndicator")->property("running").toBool());
        // During the restore neither of the other two views may show, or the login form would
        // flash up before home.
        QVERIFY(!shown(item("signedOutPanel")));
        QVERIFY(!shown(item("signedInShell")));

        QTRY_VERIFY_WITH_TIMEOUT(!client()->restoringSession(), 5000);
        QTRY_COMPARE(screen(), finalScreen);
        QVERIFY(!shown(item("restorePanel")));
        if (finalScreen == QLatin1String("home"))
            QVERIFY(shown(item("signedInShell")));
        else
            QVERIFY(shown(item("authCodeField")));
    }

    // With an access token stored, home is there directly after the start, so the checks do not
    // wait for a reply. markRegisterPromptUsed() is left out on purpose: the test needs the key to
    // be absent.
    void savedAccessTokenStartsOnHomeWithoutUsingTheFirstRunPrompt()
    {
        storeToken("session/accessToken", "acc-1");
        storeToken("session/refreshToken", "ref-1");
        QVERIFY(startWindow());
        QCOMPARE(screen(), QStringLiteral("home"));
        QVERIFY(shown(item("signedInShell")));
        // A start that skips the register screen must not use up the prompt; it stays due for a
        // later signed-out start.
        QVERIFY(!QSettings().contains("startup/initialRegisterShown"));
        QTRY_COMPARE(item("profilePillLabel")->property("text").toString(), QStringLiteral("K7Q2M9XA4TPR8VNC"));
    }

    void logoutReturnsToLogin()
    {
        markRegisterPromptUsed();
        signIn();
        click("logoutButton");
        QTRY_COMPARE(screen(), QStringLiteral("login"));
        QTRY_VERIFY(shown(item("authCodeField")));
        QVERIFY(!shown(item("signedInShell")));
    }

    // The movie mode remembers whether it was the one that made the window full screen, and gives
    // that state back only in that case.
    void playerFullScreenOwnsTheWindowOnlyWhenItEnteredIt()
    {
        markRegisterPromptUsed();
        signIn();
        QQuickItem *header = item("header");
        QVERIFY(header->height() > 0);

        // From a normal window: the movie mode takes the window full screen and gives it back.
        invoke("toggleMovieFullscreen");
        QVERIFY(prop("movieFullscreen").toBool());
        QVERIFY(prop("movieFullscreenOwnsWindow").toBool());
        // The mode's own flags change at once, but the window's state follows the window system,
        // so it is waited for.
        QTRY_VERIFY(prop("windowIsFullscreen").toBool());
        QCOMPARE(header->height(), 0.0);
        invoke("exitMovieFullscreen");
        QVERIFY(!prop("movieFullscreen").toBool());
        QTRY_VERIFY(!prop("windowIsFullscreen").toBool());
        QVERIFY(header->height() > 0);

        // Window full screen first (F11): leaving the movie mode keeps it.
        QTest::keyClick(m_window, Qt::Key_F11);
        QTRY_VERIFY(prop("windowIsFullscreen").toBool());
        invoke("toggleMovieFullscreen");
        // The window was already full screen, so the mode does not own that state and must leave
        // it alone on the way out.
        QVERIFY(!prop("movieFullscreenOwnsWindow").toBool());
        invoke("toggleMovieFullscreen");
        QVERIFY(!prop("movieFullscreen").toBool());
        // A wrong return to a normal window would arrive late; without this pause the check below
        // could pass too early.
        QTest::qWait(100);
        QVERIFY(prop("windowIsFullscreen").toBool());

        // Escape leaves a player mode before the window's full screen.
        invoke("toggleSeriesFullscreen");
        // Two presses undo two layers, one each: first the series mode, then the window's full
        // screen.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(!prop("seriesFullscreen").toBool());
        QVERIFY(prop("windowIsFullscreen").toBool());
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!prop("windowIsFullscreen").toBool());
        QCOMPARE(screen(), QStringLiteral("home"));
    }

    // The window's live full-screen flag is passed on to the controller in each case. The fill
    // mode changes only while the inline player is in its "live" mode.
    void liveFullScreenReachesTheLiveController()
    {
        markRegisterPromptUsed();
        signIn();
        QVERIFY(!livePlayback()->liveFullscreenActive());
        // Kept for comparison, so the test does not depend on which mode the controller starts
        // with.
        const QString fillBefore = livePlayback()->videoFillMode();

        // No live playback: the flag follows, the fill mode is left alone.
        invoke("toggleVideoFullscreen");
        QVERIFY(livePlayback()->liveFullscreenActive());
        QCOMPARE(livePlayback()->videoFillMode(), fillBefore);
        invoke("exitVideoFullscreen");
        QVERIFY(!livePlayback()->liveFullscreenActive());

        // The inline live player open: full screen fills, leaving it fits again.
        m_window->setProperty("inlinePlaybackMode", "live");
        invoke("toggleVideoFullscreen");
        QCOMPARE(livePlayback()->videoFillMode(), QStringLiteral("fill"));
        invoke("toggleVideoFullscreen");
        QCOMPARE(livePlayback()->videoFillMode(), QStringLiteral("fit"));
        // Waits until the window is back to normal, so the next toggle starts from a settled
        // state.
        QTRY_VERIFY(!prop("windowIsFullscreen").toBool());

        // Opening another screen leaves the live full-screen mode and closes the live player.
        m_window->setProperty("playerVisible", true);
        invoke("toggleVideoFullscreen");
        QVERIFY(prop("videoFullscreen").toBool());
        invoke("openScreen", QStringLiteral("movies"));
        QVERIFY(!prop("videoFullscreen").toBool());
        QVERIFY(!prop("playerVisible").toBool());
        QCOMPARE(prop("inlinePlaybackMode").toString(), QStringLiteral("none"));
        QVERIFY(!livePlayback()->liveFullscreenActive());
    }

    // Each row lists the exact requests in the order they must arrive. An empty list means that
    // opening the screen must ask for nothing.
    void openScreenLoadsWhatTheScreenShows_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("packages") << "packages" << QStringList{"GET /admin/packages/public", "GET /payment-methods/public"};
        QTest::newRow("payments") << "payments" << QStringList{"GET /me/payment-requests"};
        QTest::newRow("contact") << "contact" << QStringList{"GET /me"};
        QTest::newRow("home") << "home" << QStringList{"GET /me/catalog/live", "GET /me/catalog/movies", "GET /me/catalog/series"};
        QTest::newRow("profile") << "profile" << QStringList{};
    }
    void openScreenLoadsWhatTheScreenShows()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, requests);
        markRegisterPromptUsed();
        signIn();
        QTRY_VERIFY(!client()->busy());
        // Lets late requests from the sign-in arrive before the list is cleared; otherwise they
        // would be counted for the screen.
        StubBackend::settle(200);
        m_stub->clearRequests();
        invoke("openScreen", target);
        QCOMPARE(screen(), target);
        // Skipped for an empty list, as there is nothing to wait for; the pause below covers that
        // row.
        if (!requests.isEmpty())
            QVERIFY(m_stub->waitForRequests(int(requests.size())));
        // Gives surplus requests time to show up, so the comparison also fails on one request too
        // many.
        StubBackend::settle(200);
        QCOMPARE(m_stub->requestLines(), requests);
    }

    // One filter in use resets them all. The empty live filter survives the first visit to home,
    // but on the second the movie search and the series group are in use, and it goes to its
    // default "country:TR" with them.
    void openingHomeResetsOnlyFiltersInUse()
    {
        markRegisterPromptUsed();
        signIn();
        // The all-channels live filter (empty) alone is not a filter in use.
        m_window->setProperty("selectedLiveGroup", "");
        invoke("openScreen", QStringLiteral("home"));
        QCOMPARE(prop("selectedLiveGroup").toString(), QString());

        m_window->setProperty("moviesSearchText", "matrix");
        m_window->setProperty("selectedSeriesGroup", "Dram");
        invoke("openScreen", QStringLiteral("home"));
        QCOMPARE(prop("moviesSearchText").toString(), QString());
        QCOMPARE(prop("selectedSeriesGroup").toString(), QString());
        QCOMPARE(prop("selectedLiveGroup").toString(), QStringLiteral("country:TR"));
    }

    void leavingTheMoviesScreenClosesTheMoviePlayer()
    {
        markRegisterPromptUsed();
        signIn();
        invoke("openScreen", QStringLiteral("movies"));
        // The playback state is set by hand; no film has to play for this test.
        m_window->setProperty("selectedMovieId", "m-1");
        m_window->setProperty("inlinePlaybackMode", "movie");
        m_window->setProperty("playerVisible", true);
        // Also by a direct change of the screen.
        m_window->setProperty("currentScreen", "series");
        // The screen was changed without openScreen(), so closing the player has to depend on the
        // property change and not on that function.
        QCOMPARE(prop("inlinePlaybackMode").toString(), QStringLiteral("none"));
        QVERIFY(!prop("playerVisible").toBool());
        QCOMPARE(prop("selectedMovieId").toString(), QString());
    }

    void supportLinksOpenOnlyWebAddresses()
    {
        // Declared before the scope guard, so it is destroyed after the handlers that point to it
        // have been removed.
        LinkRecorder recorder;
        // The unwanted schemes are caught as well, so a link that should stay closed would be
        // recorded here instead of reaching the system.
        const QStringList schemes{"https", "http", "javascript", "file"};
        for (const QString &scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");
        // Runs on every way out, including the early return of a failed check, so no later test
        // inherits the handlers.
        const auto unset = qScopeGuard([&schemes] {
            for (const QString &scheme : schemes)
                QDesktopServices::unsetUrlHandler(scheme);
        });
        m_stub->on("GET", "/settings/public",
                   StubBackend::json(QByteArray(
                       "{\"supportWhatsappUrl\":\"javascript:alert(1)\",\"supportTelegramUrl\":\"\"}")));
        QVERIFY(startWindow());
        QTRY_VERIFY(!client()->busy());
        // The links depend on these settings. Clicking before the reply is in would test the
        // values from before it.
        QTRY_COMPARE(client()->publicSettings().value("supportWhatsappUrl").toString(),
                     QStringLiteral("javascript:alert(1)"));

        click("whatsappSupportLink");
        click("telegramSupportLink");
        // One entry from two clicks: the javascript link opens nothing, not even a substitute,
        // while the empty Telegram link falls back to the default address.
        QCOMPARE(recorder.opened, (QList<QUrl>{QUrl(UiHelpers::defaultTelegramUrl())}));

        m_stub->on("GET", "/settings/public",
                   StubBackend::json(QByteArray("{\"supportWhatsappUrl\":\"https://wa.me/900000000001\"}")));
        // Fetches the settings again in the running window; the link has to follow the new value
        // without a restart.
        client()->fetchPublicSettings();
        QTRY_COMPARE(client()->publicSettings().value("supportWhatsappUrl").toString(),
                     QStringLiteral("https://wa.me/900000000001"));
        click("whatsappSupportLink");
        QCOMPARE(recorder.opened.size(), 2);
        QCOMPARE(recorder.opened.last(), QUrl("https://wa.me/900000000001"));

    }

    // A web link needs the http or https scheme, in either case, and a host. Blanks around it are
    // tolerated, as in the second row; a blank inside it is not.
    void webLinkRule_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("web");
        QTest::newRow("https") << "https://t.me/corvalesupport" << true;
        QTest::newRow("http with blanks around") << "  http://example.com/a?b=1  " << true;
        QTest::newRow("upper-case scheme") << "HTTPS://example.com" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("custom scheme") << "tg://resolve?domain=x" << false;
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("relative") << "/support" << false;
        QTest::newRow("blank inside") << "https://exa mple.com" << false;
        QTest::newRow("empty") << "" << false;
    }
    void webLinkRule()
    {
        QFETCH(QString, link);
        QFETCH(bool, web);
        QCOMPARE(UiHelpers::isWebLink(link), web);
    }

    void turkishCaseMapping()
    {
        QCOMPARE(UiHelpers::toUpper("istanbul ılık"), QStringLiteral("İSTANBUL ILIK"));
        QCOMPARE(UiHelpers::toLower("İSTANBUL ILIK"), QStringLiteral("istanbul ılık"));
    }

    void hoverTitleBarInFullScreen()
    {
        markRegisterPromptUsed();
        QVERIFY(startWindow());
        QQuickItem *strip = item("hoverTitleBarStrip");
        QVERIFY(strip);
        // A normal window has the system's title bar: the edge reveals nothing.
        QTest::mouseMove(m_window, QPoint(400, 2));
        // Time for a wrongly revealed bar to appear before its absence is checked.
        QTest::qWait(300);
        QVERIFY(!strip->isVisible());

        QTest::keyClick(m_window, Qt::Key_F11);
        QTRY_VERIFY(prop("windowIsFullscreen").toBool());
        // Moves the pointer away first, because it still rests near the edge from the step above.
        // The next move then really enters the edge.
        QTest::mouseMove(m_window, QPoint(400, 200));
        QTest::mouseMove(m_window, QPoint(400, 3));
        QTRY_COMPARE(strip->opacity(), 1.0);
        // Over the bar it stays; away from it, it fades after the delay.
        QTest::mouseMove(m_window, QPoint(500, 30));
        // Long enough for a wrong fade to show while the pointer rests on the bar.
        QTest::qWait(1800);
        QCOMPARE(strip->opacity(), 1.0);
        QTest::mouseMove(m_window, QPoint(500, 400));
        QTRY_VERIFY_WITH_TIMEOUT(!strip->isVisible(), 3000);

        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!prop("windowIsFullscreen").toBool());
        QCOMPARE(screen(), QStringLiteral("login"));
    }

public slots:
    // Public on purpose: QtTest runs private slots as tests. The signal's sender is the reveal
    // timer, whose new interval is read and appended.
    void recordInterval()
    {
        // The connection outlives the recording, so changes that come after it has ended are
        // ignored here.
        if (!m_recordedIntervals)
            return;
        QObject *timer = sender();
        m_recordedIntervals->append(timer->property("interval").toInt());
    }

private:
    // The list of the test that is recording, or null when none is. The list belongs to that test.
    QList<int> *m_recordedIntervals = nullptr;
};

// Creates the application object that the window and the clipboard need, then runs the tests. The
// Q_OBJECT classes are defined in this .cpp, so their moc output is included below.
QTEST_MAIN(WindowTest)
#include "tst_window.moc"
