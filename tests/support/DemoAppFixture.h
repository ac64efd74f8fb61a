#pragma once

// Base of the end-to-end tests: the demo backend in a state folder of its own,
// and the real application window started against it (UiObjects::start), driven
// like a user.

#include "api/ApiClient.h"
#include "app/UiObjects.h"
#include "media/NativeVideoSurface.h"
#include "tests/support/devserver_fixture.h"
#include "tests/support/AppWindow.h"
#include "tests/support/QuickDriver.h"
#include "tests/support/ScreenGrab.h"

#include <QDir>

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace corvale::test {

class DemoAppFixture : public QObject
{
protected:
    QTemporaryDir m_stateDir;
    DevServer m_server;
    std::unique_ptr<corvale::UiObjects> m_ui;
    QuickDriver m_driver;
    QQuickWindow *m_window = nullptr;
    QStringList m_warnings;
    // The environment variable naming the folder for this test's README pictures (none: no pictures).
    const char *m_screenshotVariable = nullptr;

    QQuickItem *item(const QString &name) const { return m_driver.item(name); }
    QString screen() const { return m_window->property("currentScreen").toString(); }

    // The demo backend with these switches. Call, then return if QTest::currentTestFailed().
    void startDemoBackend(const QStringList &switches)
    {
        QStandardPaths::setTestModeEnabled(true);
        registerNativeVideoSurface();
        QVERIFY(m_stateDir.isValid());
        DEVSERVER_START(m_server, m_stateDir.path(), switches);
    }
    // A window against the demo backend; with fresh settings it opens on the registration screen.
    void startDemoWindow(bool freshSettings = false)
    {
        m_ui.reset();
        if (freshSettings)
            QSettings().clear();
        QVERIFY(startAppWindow(m_ui, m_server.base, &m_warnings, m_driver, &m_window));
    }
    // The demo backend with these switches and a window against it (kept settings).
    void startDemo(const QStringList &switches)
    {
        startDemoBackend(switches);
        if (!QTest::currentTestFailed())
            startDemoWindow();
    }
    void stopDemo()
    {
        m_ui.reset();
        m_server.stop();
    }
    // The demo backend with these switches, a window with fresh settings and a new account signed
    // in. Call, then return if QTest::currentTestFailed().
    void startSignedInDemo(const QStringList &switches)
    {
        startDemoBackend(switches);
        if (QTest::currentTestFailed())
            return;
        startDemoWindow(true);
        if (QTest::currentTestFailed())
            return;
        signInNewAccount();
    }

    bool takesScreenshots() const
    {
        return m_screenshotVariable && !qEnvironmentVariableIsEmpty(m_screenshotVariable);
    }
    // The window's frame as the X screen shows it (video and overlays included), into the pictures'
    // folder; nothing without one.
    void saveScreenshot(const QString &name, int settleMs = 400)
    {
        if (!takesScreenshots())
            return;
        QTest::qWait(settleMs); // let the picture and the overlay settle
        const QString dir = qEnvironmentVariable(m_screenshotVariable);
        QVERIFY(grabScreen(m_window->frameGeometry()).save(QDir(dir).filePath(name)));
    }
    // One of the window's waits shortened for the test; a run that takes the README's pictures keeps
    // the product's own, so that they show what a user sees.
    void shortenTiming(const char *name, const QVariant &value)
    {
        if (!takesScreenshots())
            QVERIFY(setTiming(m_window, name, value));
    }
    QVariant timing(const char *name) const { return corvale::test::timing(m_window, name); }

    // The live page's channels as the window lists them.
    QObject *liveModel() const { return qvariant_cast<QObject *>(m_window->property("liveChannelModel")); }
    int liveChannelCount() const { return liveModel()->property("count").toInt(); }
    QVariantMap liveChannelAt(int row) const
    {
        QVariantMap record;
        QMetaObject::invokeMethod(liveModel(), "get", Q_RETURN_ARG(QVariantMap, record), Q_ARG(int, row));
        return record;
    }
    // The list row showing `row`, brought into view first; null while the view has not made it.
    QQuickItem *liveRowItem(int row) const
    {
        auto *list = item(QStringLiteral("liveChannelList"));
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1 /* ListView.Beginning */));
        QQuickItem *found = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, found), Q_ARG(int, row));
        return found;
    }

    // A new demo account signed in through the login screen.
    void signInNewAccount()
    {
        const QString code = m_server.signUp().value(QStringLiteral("code")).toString();
        QVERIFY(!code.isEmpty());
        QVERIFY(signInByCode(m_driver, m_window, code));
        QVERIFY(m_ui->client().authenticated());
    }
};

} // namespace corvale::test
