#pragma once

// The real application window for end-to-end tests: the start-up's own objects
// (UiObjects::start) against a backend, shown and active; and a sign-in through
// the login screen as a user makes it. Call through QVERIFY: each returns false
// with a message logged when a step does not happen.

#include "app/UiObjects.h"
#include "tests/support/QuickDriver.h"
#include "tests/support/WindowTimings.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

#include <memory>

namespace corvale::test {

inline bool startAppWindow(std::unique_ptr<corvale::UiObjects> &ui, const QString &baseUrl, QStringList *warnings,
                           QuickDriver &driver, QQuickWindow **window)
{
    ui = corvale::UiObjects::start(baseUrl, QSize(1600, 900),
                                   [warnings](const QString &warning) { warnings->append(warning); });
    *window = ui->rootWindow();
    if (!*window) {
        qWarning("the window document did not load");
        return false;
    }
    driver.setWindow(*window);
    (*window)->resize(1600, 900);
    (*window)->requestActivate();
    return QTest::qWaitForWindowExposed(*window) && QTest::qWaitForWindowActive(*window);
}

// Types the code on the login screen and signs in; true once the home screen shows.
inline bool signInByCode(QuickDriver &driver, QQuickWindow *window, const QString &code)
{
    const auto screen = [window] { return window->property("currentScreen").toString(); };
    if (!QTest::qWaitFor([&] { return screen() == QLatin1String("login") || screen() == QLatin1String("register"); },
                         10000)) {
        qWarning("no sign-in screen");
        return false;
    }
    window->setProperty("currentScreen", QStringLiteral("login"));
    QQuickItem *field = nullptr;
    if (!QTest::qWaitFor([&] { return (field = driver.item(QStringLiteral("authCodeField"))) && field->isVisible(); })) {
        qWarning("no code field");
        return false;
    }
    driver.clickCentre(field);
    // Keys typed before the field has the focus would be lost on a loaded machine.
    if (!QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 5000)) {
        qWarning("the code field did not take the focus");
        return false;
    }
    driver.typeText(code);
    // Keys can still be on their way; the button must not be pressed on half a code.
    const auto bare = [](QString text) { return text.remove(QLatin1Char(' ')).remove(QLatin1Char('-')).toUpper(); };
    const auto typed = [&] { return bare(field->property("text").toString()); };
    if (!QTest::qWaitFor([&] { return typed() == bare(code); }, 5000)) {
        qWarning("the code field holds %lld of the code's %lld characters", qlonglong(typed().size()),
                 qlonglong(bare(code).size()));
        return false;
    }
    driver.clickCentre(driver.item(QStringLiteral("loginButton")));
    // Generous: a loaded machine can take seconds over the sign-in's requests.
    if (!QTest::qWaitFor([&] { return screen() == QLatin1String("home"); }, 30000)) {
        QQuickItem *button = driver.item(QStringLiteral("loginButton"));
        qWarning("signing in did not reach home (screen %s, sign-in button %s)", qPrintable(screen()),
                 button && button->isEnabled() ? "enabled" : "disabled");
        return false;
    }
    return true;
}

} // namespace corvale::test
