// Signing in, in the real window against the stub backend: the first start's register prompt, the
// issued code's reveal, typing, cursor and pasting in the code field, the sign-in button, a
// refused code, the restore panel and a saved token at start, and logging out.

#include "api/ApiClient.h"
#include "tests/support/WindowFixture.h"

#include <QClipboard>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

using corvale::test::StubBackend;
using corvale::test::shown;
using corvale::test::storeToken;

// Runs the window's sign-in screens by clicking, typing and sending keys to named items, then
// checks the window's properties, the items' texts and the requests the stub received. Replies,
// stored tokens and the used register prompt are set before startWindow() wherever the first
// screen depends on them, because the window reads them as it starts. Waiting checks (QTRY_) are
// used where a reply, a timer or the layout has to catch up, plain ones where the result must
// already be there. The reveal case shares one piece of state with the recordInterval() slot: a
// pointer to the list of timer steps being collected.
class SignInWindowTest : public corvale::test::WindowFixture
{
    Q_OBJECT

private slots:
    // Two starts in one case: the second shows login only because the first one left a stored mark
    // that the register prompt was used, and that mark must survive stopWindow().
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
        // The button carries another label while a sign-in is under way, so the labels are read
        // once the start-up requests are done.
        QTRY_VERIFY(!client()->busy());
        QCOMPARE(text("signInTitle"), QStringLiteral("Güvenli Erişim"));
        QCOMPARE(text("loginButton"), QStringLiteral("OTURUM AÇ"));
    }

    void issuedCodeRevealsThenUnlocksCopySaveAndGoOn()
    {
        // The reply is padded, dashed and in lower case on purpose: the window must reduce it to
        // the sixteen characters ABCDEFGHJKMNPQ23 before it shows, copies or saves them.
        m_stub->on("POST", "/auth/register-anon",
                   StubBackend::json(QByteArray("{\"zizuzirizoCode\":\" abcd-efgh-jkmn-pq23 \"}")));
        QVERIFY(startWindow());
        QCOMPARE(screen(), QStringLiteral("register"));

        // A timer is no visual item, so it is looked up as a plain QObject child of the window.
        QObject *timer = m_window->findChild<QObject *>("revealTimer");
        QVERIFY(timer);
        // The reveal's steps at four times their pace; the steps themselves are the product's.
        constexpr double pace = 0.25;
        // The pace has to be set before the button is clicked, or the first steps would run at the
        // normal speed.
        QVERIFY(corvale::test::setTiming(m_window, "codeRevealPace", pace));
        QList<int> intervals;
        // The string form of connect is needed because the signal belongs to the window's QML and
        // has no C++ member to point at.
        connect(m_window, SIGNAL(revealIntervalChanged()), this, SLOT(recordInterval()));
        m_recordedIntervals = &intervals;

        // The button stays disabled while the start-up requests are out.
        QTRY_VERIFY(item("registerButton") && item("registerButton")->isEnabled());
        click("registerButton");
        QTRY_COMPARE(prop("issuedCode").toString(), QStringLiteral("ABCDEFGHJKMNPQ23"));
        QCOMPARE(text("signInTitle"), QStringLiteral("Hesabınız Oluşturuldu"));
        QVERIFY(shown(item("issuedCodeBox")));

        // Locked while the reveal runs: copy, save, acknowledgement, going on.
        QVERIFY(!item("copyCodeButton")->isEnabled());
        QVERIFY(!item("saveCodeButton")->isEnabled());
        QVERIFY(!item("goToLoginButton")->isEnabled());
        // A click on the locked box must change nothing; the property below shows whether it was
        // taken.
        click("acknowledgeBox");
        QCOMPARE(prop("registerAcknowledged").toBool(), false);
        // Proves that the locked checks above ran during the reveal; with the counter already full
        // they would say nothing about it.
        QVERIFY(item("revealCounter")->property("text").toString() != QStringLiteral("16/16"));

        QTRY_COMPARE_WITH_TIMEOUT(text("revealCounter"), QStringLiteral("16/16"), 10000);
        // Recording ends with the last character, so later changes of the interval do not enter
        // the comparison below.
        m_recordedIntervals = nullptr;
        // Each segment holds four characters set apart by spaces: the first has ABCD, the fourth
        // PQ23.
        QCOMPARE(item("codeSegment0")->property("displayText").toString(), QStringLiteral("A B C D"));
        QCOMPARE(item("codeSegment3")->property("displayText").toString(), QStringLiteral("P Q 2 3"));
        QTRY_VERIFY(!timer->property("running").toBool());
        // The timer really ran the warm-up and the per-group gaps, at the pace asked for.
        QCOMPARE(intervals, (QList<int>{129, 126, 123, 120, 117, 114, 111, 108, 138, 154, 170, 184}));
        // The recorded steps are the unscaled ones, while the timer itself runs at the scaled
        // value: the last step of 184 becomes 184 * 0.25 = 46 ms.
        QCOMPARE(timer->property("interval").toInt(), qRound(184 * pace));

        QVERIFY(item("copyCodeButton")->isEnabled());
        click("copyCodeButton");
        QTRY_COMPARE(prop("toastMessage").toString(), QStringLiteral("Kod kopyalandı."));
        // The clipboard gets the bare code, without the spaces of the grouped display.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ABCDEFGHJKMNPQ23"));

        // Into a folder of the client's own that only the user opens; the toast says where.
        const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Corvale");
        const QStringList before = documents.entryList({"corvale-kod-*.txt"});
        click("saveCodeButton");
        QTRY_VERIFY(prop("toastMessage").toString().startsWith(QStringLiteral("Kod dosyası kaydedildi: ")));
        // Sorted by time, newest first, so the first entry is the file just written even when
        // earlier runs left others in the folder.
        QStringList after = documents.entryList({"corvale-kod-*.txt"}, QDir::Files, QDir::Time);
        QVERIFY(after.size() >= 1);
        QCOMPARE(prop("toastMessage").toString(), "Kod dosyası kaydedildi: " + documents.filePath(after.first()));
        // Qt keeps the permissions of each class in one hex digit, and 0x0077 picks the digits of
        // group and others. An owner's read and write, 0x6000, gives 0 here; one read bit for the
        // group, 0x0040, would fail the check.
        QCOMPARE(QFileInfo(documents.filePath(after.first())).permissions() & 0x0077, QFile::Permissions());
        // The folder is held to the same rule, since its permissions decide who may list the saved
        // files.
        QCOMPARE(QFileInfo(documents.absolutePath()).permissions() & 0x0077, QFile::Permissions());
        QFile saved(documents.filePath(after.first()));
        QVERIFY(saved.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(QString::fromUtf8(saved.readAll()),
                 QStringLiteral("Corvale Pro Hesap Numarası\nKod: ABCD EFGH JKMN PQ23\nTam kod: ABCDEFGHJKMNPQ23\n"));
        Q_UNUSED(before);

        // The end of the reveal alone does not open the way on; the acknowledgement is a second
        // condition.
        QVERIFY(!item("goToLoginButton")->isEnabled());
        click("acknowledgeBox");
        QCOMPARE(prop("registerAcknowledged").toBool(), true);
        QVERIFY(item("goToLoginButton")->isEnabled());
        click("goToLoginButton");
        QCOMPARE(screen(), QStringLiteral("login"));
        // The code just issued is in the field, masked, and the field has the keys: Enter signs in.
        QCOMPARE(prop("authCode").toString(), QStringLiteral("ABCDEFGHJKMNPQ23"));
        QTRY_VERIFY(codeField() && codeField()->hasActiveFocus());
        QCOMPARE(codeField()->property("text").toString(), QStringLiteral("ABCDEFGHJKMNPQ23"));
        // Masking changes only what is displayed: the field's text is still the code, with one
        // bullet for each of its sixteen characters and no grouping spaces.
        QCOMPARE(codeField()->property("displayText").toString(), QString(16, QChar(0x2022)));
        QCOMPARE(text("authCodeCounter"), QStringLiteral("16/16"));
        // Drops the start-up and registration requests, so the loop below sees only what Enter
        // sets off.
        m_stub->clearRequests();
        // The key goes to the window, not to the button, so it works only if the code field really
        // has the focus.
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(client()->authenticated());
        QTRY_COMPARE(screen(), QStringLiteral("home"));
        // The search includes the quotation marks, so the code must be a whole JSON string: a
        // grouped or longer value would not match.
        bool sent = false;
        for (const auto &request : m_stub->requests()) {
            if (request.path == QLatin1String("/auth/login-by-code"))
                sent = request.body.contains("\"ABCDEFGHJKMNPQ23\"");
        }
        QVERIFY(sent);
    }

    // "Zaten Hesabım Var" is for another account: the field stays empty.
    void anotherAccountStartsWithAnEmptyField()
    {
        m_stub->on("POST", "/auth/register-anon", StubBackend::json(QByteArray("{\"zizuzirizoCode\":\"ab12cd\"}")));
        QVERIFY(startWindow());
        QTRY_VERIFY(item("registerButton") && item("registerButton")->isEnabled());
        click("registerButton");
        // The code must have arrived before the screen is left, or an empty field would prove
        // nothing.
        QTRY_COMPARE(prop("issuedCode").toString(), QStringLiteral("AB12CD"));
        click("haveAccountButton");
        QCOMPARE(screen(), QStringLiteral("login"));
        QCOMPARE(prop("authCode").toString(), QString());
        QCOMPARE(codeField()->property("text").toString(), QString());
    }

    // The reveal must stop at the code's own length. AB12CD fills the first segment and half of
    // the second; the places after it keep their asterisks.
    void shortIssuedCodeRevealsOnlyItsLength()
    {
        m_stub->on("POST", "/auth/register-anon", StubBackend::json(QByteArray("{\"zizuzirizoCode\":\"ab12cd\"}")));
        QVERIFY(startWindow());
        QVERIFY(corvale::test::setTiming(m_window, "codeRevealPace", 0.25));
        QTRY_VERIFY(item("registerButton") && item("registerButton")->isEnabled());
        click("registerButton");
        QTRY_COMPARE_WITH_TIMEOUT(prop("revealedCount").toInt(), 6, 8000);
        QTRY_VERIFY(item("copyCodeButton") && item("copyCodeButton")->isEnabled());
        QCOMPARE(item("codeSegment1")->property("displayText").toString(), QStringLiteral("C D * *"));
        QCOMPARE(item("codeSegment3")->property("displayText").toString(), QStringLiteral("* * * *"));
        // "Zaten Hesabım Var" is always possible; "Hesap Oluştur" brings the intro back.
        click("haveAccountButton");
        QCOMPARE(screen(), QStringLiteral("login"));
        // Going back to register starts over: the issued code is cleared and the register button
        // is offered again.
        click("createAccountLink");
        QCOMPARE(screen(), QStringLiteral("register"));
        QCOMPARE(prop("issuedCode").toString(), QString());
        QVERIFY(shown(item("registerButton")));
    }

    // Qt Test calls the function ending in _data first and then runs the case once for each row,
    // with a new window each time.
    void typingGivesTheGroupedUpperCaseForm_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("fieldText");

        // The same input gives the same code in both modes; only the shown field puts a space into
        // its text, so AB1D EF9H here is AB1DEF9H when masked.
        QTest::newRow("shown, dash and lower case") << true << "ab1d-ef9h" << "AB1DEF9H" << "AB1D EF9H";
        QTest::newRow("masked, dash and lower case") << false << "ab1d-ef9h" << "AB1DEF9H" << "AB1DEF9H";
        // Accented letters are dropped, not turned into their plain forms: of ç, a, b, é, 1, 2 and
        // ş only AB12 remains. A full group at the end gets no trailing space.
        QTest::newRow("shown, accents and spaces dropped") << true << "çab é12 ş" << "AB12" << "AB12";
        QTest::newRow("shown, a 17th character is dropped") << true << "abcdefghjkmnpqrst" << "ABCDEFGHJKMNPQRS"
                                                            << "ABCD EFGH JKMN PQRS";
        QTest::newRow("masked, a 17th character is dropped") << false << "abcdefghjkmnpqrst" << "ABCDEFGHJKMNPQRS"
                                                             << "ABCDEFGHJKMNPQRS";
    }

    void typingGivesTheGroupedUpperCaseForm()
    {
        // This local name hides the shown() helper, which therefore cannot be called inside this
        // function.
        QFETCH(bool, shown);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, fieldText);
        // Without this the window would open on the register screen, where there is no code field
        // to type into.
        markRegisterPromptUsed();
        QVERIFY(startWindow());
        if (shown)
            click("authCodeToggle");
        // For the masked rows nothing was clicked, so this also checks that the field starts out
        // masked.
        QCOMPARE(prop("showAuthCode").toBool(), shown);
        focusCodeField();
        typeText(typed);
        QCOMPARE(prop("authCode").toString(), code);
        QCOMPARE(codeField()->property("text").toString(), fieldText);
        // The cursor counts the grouping spaces and the counter does not: AB1D EF9H puts the
        // cursor at 9 and the counter at 8/16.
        QCOMPARE(codeField()->property("cursorPosition").toInt(), fieldText.size());
        QCOMPARE(text("authCodeCounter"), QStringLiteral("%1/16").arg(code.size()));
    }

    // Every edit regroups the whole text, so the cursor has to be placed again by the number of
    // code characters before it, not by its old index.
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
        QCOMPARE(codeField()->property("text").toString(), QStringLiteral("ABCD EXFG H"));
        // Six code characters, ABCDEX, now stand before the cursor; with the one space among them
        // that is index 7.
        QCOMPARE(codeField()->property("cursorPosition").toInt(), 7);

        // After the 4th, at 4: deleting backwards removes D.
        codeField()->setProperty("cursorPosition", 4);
        QTest::keyClick(m_window, Qt::Key_Backspace);
        QCOMPARE(prop("authCode").toString(), QStringLiteral("ABCEXFGH"));
        QCOMPARE(codeField()->property("text").toString(), QStringLiteral("ABCE XFGH"));
        // Three code characters remain before the cursor. E has moved up into the first group, yet
        // the cursor stays after C.
        QCOMPARE(codeField()->property("cursorPosition").toInt(), 3);

        // Masked: the cursor position equals the code-character count.
        click("authCodeToggle");
        // Switching to masked takes the spaces out of the text itself, which is why index and
        // character count agree from here on.
        QCOMPARE(codeField()->property("text").toString(), QStringLiteral("ABCEXFGH"));
        codeField()->setProperty("cursorPosition", 5);
        typeText("9");
        QCOMPARE(prop("authCode").toString(), QStringLiteral("ABCEX9FGH"));
        QCOMPARE(codeField()->property("cursorPosition").toInt(), 6);
    }

    void pastedCodesKeepTheirFirstSixteenCharacters_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("20 characters, masked") << false << "K7Q2M9XA4TPR8VNCZZZZ";
        // Separators must be removed before the cut to sixteen. Cutting this text first would
        // leave "K7Q2 M9XA 4TPR 8", which holds only thirteen code characters.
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
        // A real key press, so that the text enters as a user's paste does instead of being set as
        // a property.
        QTest::keyClick(m_window, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(prop("authCode").toString(), QStringLiteral("K7Q2M9XA4TPR8VNC"));
        QCOMPARE(codeField()->property("text").toString(),
                 shown ? QStringLiteral("K7Q2 M9XA 4TPR 8VNC") : QStringLiteral("K7Q2M9XA4TPR8VNC"));
        QVERIFY(item("loginButton")->isEnabled());
    }

    void signInButtonNeedsSixteenCharactersAndAnIdleClient()
    {
        // The reply is held back for 1.2 seconds so that the busy state lasts long enough to be
        // checked.
        m_stub->on("POST", "/auth/login-by-code",
                   StubBackend::json(QByteArray("{\"accessToken\":\"acc-1\",\"refreshToken\":\"ref-1\"}")).after(1200));
        markRegisterPromptUsed();
        QVERIFY(startWindow());
        // A busy client disables the button too, so without this wait the check at fifteen
        // characters could pass for the wrong reason.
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
        // Busy as the request leaves; the stub reads it from its socket a moment later.
        QTRY_COMPARE(m_stub->requests("POST", "/auth/login-by-code").size(), 1);
        QCOMPARE(m_stub->requests("POST", "/auth/login-by-code").first().json().value("code").toString(),
                 QStringLiteral("K7Q2M9XA4TPR8VNC"));

        QTRY_COMPARE(screen(), QStringLiteral("home"));
        QTRY_VERIFY(shown(item("signedInShell")));
        QVERIFY(!shown(item("signedOutPanel")));
        // After a successful sign-in the typed code is cleared from the window; after a refused
        // one it stays, as the next case checks.
        QCOMPARE(prop("authCode").toString(), QString());
        // The code is the account's only key: masked in the header until asked for.
        const QString masked = QStringLiteral("•••• •••• •••• ••••");
        QTRY_COMPARE(item("profilePillLabel")->property("text").toString(), masked);
        click("profilePillReveal");
        QTRY_COMPARE(item("profilePillLabel")->property("text").toString(), QStringLiteral("K7Q2 M9XA 4TPR 8VNC"));
        QCOMPARE(screen(), QStringLiteral("home")); // the toggle is not the way to the profile
        click("profilePillReveal");
        QTRY_COMPARE(item("profilePillLabel")->property("text").toString(), masked);
    }

    void failedSignInShowsTheMessageUnderTheFieldAndAsRedToast()
    {
        m_stub->on("POST", "/auth/login-by-code",
                   StubBackend::json(QByteArray("{\"message\":\"Kod geçersiz.\"}"), 401));
        markRegisterPromptUsed();
        QVERIFY(startWindow());
        focusCodeField();
        typeText("K7Q2M9XA4TPR8VNC");
        // Position and height are taken before the error appears, and the position in scene
        // coordinates, so a shift of any parent would show as well.
        QQuickItem *card = item("signInCard");
        QVERIFY(card);
        const QPointF cardAt = card->mapToScene(QPointF(0, 0));
        const qreal cardHeight = card->height();
        click("loginButton");
        QTRY_COMPARE(text("authError"), QStringLiteral("Kod geçersiz."));
        QVERIFY(shown(item("authError")));
        // The line was kept for the message: the card neither moves nor grows.
        QCOMPARE(card->mapToScene(QPointF(0, 0)), cardAt);
        QCOMPARE(card->height(), cardHeight);
        QCOMPARE(prop("toastMessage").toString(), QStringLiteral("Kod geçersiz."));
        QCOMPARE(prop("toastColor").value<QColor>(), QColor("#ff7d86"));
        QCOMPARE(screen(), QStringLiteral("login"));
        // The refused code stays in place, so the user can correct it and the second attempt below
        // needs no typing.
        QCOMPARE(prop("authCode").toString(), QStringLiteral("K7Q2M9XA4TPR8VNC"));

        // A message of several lines grows the card downwards only.
        m_stub->on("POST", "/auth/login-by-code",
                   StubBackend::json(QByteArray("{\"message\":\"") + QByteArray("Kod geçersiz. ").repeated(12) + "\"}", 401));
        QTRY_VERIFY(item("loginButton") && item("loginButton")->isEnabled());
        click("loginButton");
        // The old message has 13 characters and the new one well over 100, so the length tells
        // when the second reply has arrived.
        QTRY_VERIFY(text("authError").size() > 100);
        // The layout follows the text a little later, so the height is polled; the position is
        // compared only after that.
        QTRY_VERIFY(card->height() > cardHeight);
        QCOMPARE(card->mapToScene(QPointF(0, 0)), cardAt);
    }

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
        // Only the refresh token is stored. With no access token the window cannot go straight to
        // home and has to wait for the refresh.
        storeToken("session/refreshToken", "ref-1");
        // The delay keeps the restore panel up while it and the two hidden panels are checked; the
        // longer limit further down leaves room for it.
        m_stub->on("POST", "/auth/refresh", StubBackend::json(reply, status).after(1500));
        QVERIFY(startWindow());

        QTRY_VERIFY(client()->restoringSession());
        QVERIFY(shown(item("restorePanel")));
        QVERIFY(item("restoreBusyIndicator")->property("running").toBool());
        QVERIFY(!shown(item("signedOutPanel")));
        QVERIFY(!shown(item("signedInShell")));

        QTRY_VERIFY_WITH_TIMEOUT(!client()->restoringSession(), 5000);
        QTRY_COMPARE(screen(), finalScreen);
        QVERIFY(!shown(item("restorePanel")));
        // Each outcome must bring up its own content, not just the screen's name: the signed-in
        // shell or the code field.
        if (finalScreen == QLatin1String("home"))
            QVERIFY(shown(item("signedInShell")));
        else
            QVERIFY(shown(item("authCodeField")));
    }

    void savedAccessTokenStartsOnHomeWithoutUsingTheFirstRunPrompt()
    {
        // The register prompt is deliberately not marked as used here, since the case checks that
        // a start with a saved session leaves that mark unset.
        storeToken("session/accessToken", "acc-1");
        storeToken("session/refreshToken", "ref-1");
        QVERIFY(startWindow());
        // Checked without waiting: with an access token stored, home has to be the very first
        // screen, with no restore panel before it.
        QCOMPARE(screen(), QStringLiteral("home"));
        QVERIFY(shown(item("signedInShell")));
        QVERIFY(!QSettings().contains("startup/initialRegisterShown"));
        QTRY_COMPARE(item("profilePillLabel")->property("text").toString(), QStringLiteral("•••• •••• •••• ••••"));
    }

    // The header asks once, reminding that the code is needed to come back; "Vazgeç" stays.
    void logoutAsksOnceThenReturnsToLogin()
    {
        markRegisterPromptUsed();
        signIn();
        click("logoutButton");
        QTRY_VERIFY(shown(item("signOutConfirm")));
        QVERIFY(text("signOutConfirmText").contains(QStringLiteral("erişim kodunuz gerekir")));
        // Opening the question must not sign out by itself; only the accept button may.
        QVERIFY(client()->authenticated());
        click("signOutConfirmCancel");
        QTRY_VERIFY(!shown(item("signOutConfirm")));
        QVERIFY(client()->authenticated());
        QCOMPARE(screen(), QStringLiteral("home"));

        // Asked again after a cancel, the question must come up as before, so cancelling may not
        // count as an answer for later.
        click("logoutButton");
        QTRY_VERIFY(shown(item("signOutConfirm")));
        click("signOutConfirmAccept");
        QTRY_COMPARE(screen(), QStringLiteral("login"));
        QTRY_VERIFY(shown(item("authCodeField")));
        QVERIFY(!shown(item("signedInShell")));
    }

public slots:
    // Kept out of the private slots because Qt Test runs those as test cases. It must still be a
    // slot, as the reveal case connects to it by name.
    void recordInterval()
    {
        // Null means that no case is recording, and the change is ignored.
        if (!m_recordedIntervals)
            return;
        // sender() is the window whose signal called this slot, so the value is read from the
        // object that has just changed.
        m_recordedIntervals->append(sender()->property("revealInterval").toInt());
    }

private:
    // Not owned: it points at a list local to the reveal case and is set only while that case
    // collects the steps.
    QList<int> *m_recordedIntervals = nullptr;
};

// The macro supplies main() and runs the cases. The generated file is included below because a
// Q_OBJECT class defined in a source file needs its meta-object code in the same unit.
QTEST_MAIN(SignInWindowTest)
#include "tst_window_signin.moc"
