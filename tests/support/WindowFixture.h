#pragma once

// WindowFixture: the real window (qrc:/qml/Main.qml through UiObjects::start) with the real
// ApiClient against the stub backend, driven like a user through QuickDriver. A window test
// class derives from it:
//
//     class SignInWindowTest : public corvale::test::WindowFixture
//     {
//         Q_OBJECT
//     private slots:
//         void logoutReturnsToLogin()
//         {
//             markRegisterPromptUsed();
//             signIn();
//             click("logoutButton");
//             QTRY_COMPARE(screen(), QStringLiteral("login"));
//         }
//     };
//     QTEST_MAIN(SignInWindowTest)
//
// Each test function starts from cleared settings and a fresh stub that answers everything a
// start and a sign-in ask for (script more routes on m_stub before startWindow()). Cleanup closes
// the window and fails the function when QML printed any warning: binding loops, type errors and
// missing context objects show up there. A class that needs more set-up declares its own
// init()/cleanup() slot and calls the fixture's.

#include "tests/support/QuickDriver.h"
#include "tests/support/StubBackend.h"
#include "tests/support/WindowTimings.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>

#include <memory>

class ApiClient;
class LivePlaybackController;
class QQuickItem;
class QQuickWindow;

namespace corvale {
class UiObjects;
}

namespace corvale::test {

// Replies for everything a window start and a sign-in ask for; the account's code is
// K7Q2M9XA4TPR8VNC and it has an active subscription.
void answerBackend(StubBackend &stub);

// A session token in the settings, protected as the client keeps it.
void storeToken(const QString &key, const QString &value);

// Records the links handed to the system's link handler (QDesktopServices::setUrlHandler with
// the slot "open").
class LinkRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

class WindowFixture : public QObject
{
    Q_OBJECT

protected:
    WindowFixture();
    ~WindowFixture() override;

    // One run of the application: client, engine, window; true once the window is exposed and
    // active.
    bool startWindow();
    void stopWindow();

    ApiClient *client() const;
    LivePlaybackController *livePlayback() const;

    // The window's own properties.
    QVariant prop(const char *name) const;
    QString screen() const;

    QQuickItem *item(const QString &name) const;
    // The "text" of the named item, or "<missing name>".
    QString text(const QString &name) const;

    // Fails unless the item is shown; scrolls it into view, clicks its centre, lets it settle.
    void click(QQuickItem *it);
    void click(const QString &name);

    // Types text as key presses (letters, digits and any other character).
    void typeText(const QString &text);

    QQuickItem *codeField() const;
    void focusCodeField();

    // Calls a window function taking up to two QVariant arguments.
    void invoke(const char *method, const QVariant &a = {}, const QVariant &b = {});

    // A window signed in through the login screen.
    void signIn();

    // Later starts skip the first-run register prompt and open on the login screen.
    void markRegisterPromptUsed();

    StubBackend *m_stub = nullptr;
    QQuickWindow *m_window = nullptr;

protected slots:
    void initTestCase();
    void init();
    void cleanup();

private:
    std::unique_ptr<corvale::UiObjects> m_ui;
    QuickDriver m_driver;
    QStringList m_warnings;
    // A home of this process's own: tests of other programs that run beside it (ctest -j)
    // keep their sessions in the same test-mode settings file otherwise.
    std::unique_ptr<QTemporaryDir> m_home;
};

} // namespace corvale::test
