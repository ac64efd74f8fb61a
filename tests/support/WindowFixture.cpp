/*
 * Runs the application's window against a StubBackend and lets tests read and drive it.
 * initTestCase() points settings at a temporary home, init() clears them and starts a fresh stub,
 * the test calls startWindow() or signIn(), and cleanup() takes the window down and fails the test
 * on any collected warning. prop(), client() and livePlayback() need a started window. A failed
 * check inside a helper returns from that helper alone; the calling test goes on unless it looks
 * for the failure itself.
 */
#include "tests/support/WindowFixture.h"

#include "api/ApiClient.h"
#include "app/UiObjects.h"
#include "media/NativeVideoSurface.h"
#include "platform/SecretProtection.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

namespace corvale::test {

namespace {

// A paying account: the premium popup covers every content screen of an account without one.
const QByteArray kMe = "{\"user\":{\"id\":\"u-1\",\"status\":\"active\",\"hasActiveSubscription\":true,"
                       "\"zizuzirizoCode\":\"K7Q2M9XA4TPR8VNC\"}}";

} // namespace

void answerBackend(StubBackend &stub)
{
    // Requests without a route below get 200 with an empty object in place of the stub's usual
    // 404. A test can script any of these routes again afterwards, since the last on() wins.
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
    // The code sent is not looked at, so any code signs in.
    stub.on("POST", "/auth/login-by-code",
            StubBackend::json(QByteArray("{\"accessToken\":\"acc-1\",\"refreshToken\":\"ref-1\"}")));
}

void storeToken(const QString &key, const QString &value)
{
    QSettings settings;
    const auto protectedValue = corvale::platform::protectSecret(value.toStdString());
    QVERIFY(protectedValue.has_value());
    settings.setValue(key, QString::fromStdString(*protectedValue));
    settings.sync();
}

WindowFixture::WindowFixture() = default;
WindowFixture::~WindowFixture() = default;

// init() must have started the stub, whose address goes to the UI. False means no root window, or
// one not exposed or active in time.
bool WindowFixture::startWindow()
{
    // The same context objects as the start-up sequence gives the window.
    m_ui = corvale::UiObjects::start(m_stub->baseUrl(), QSize(1600, 900),
                                     [this](const QString &warning) { m_warnings.append(warning); });
    m_window = m_ui->rootWindow();
    m_driver.setWindow(m_window);
    if (!m_window)
        return false;
    m_window->requestActivate();
    return QTest::qWaitForWindowExposed(m_window) && QTest::qWaitForWindowActive(m_window);
}

void WindowFixture::stopWindow()
{
    m_ui.reset();
    m_window = nullptr;
    m_driver.setWindow(nullptr);
}

ApiClient *WindowFixture::client() const
{
    return &m_ui->client();
}

LivePlaybackController *WindowFixture::livePlayback() const
{
    return m_ui->livePlayback();
}

QVariant WindowFixture::prop(const char *name) const
{
    return m_window->property(name);
}

QString WindowFixture::screen() const
{
    return prop("currentScreen").toString();
}

QQuickItem *WindowFixture::item(const QString &name) const
{
    return m_driver.item(name);
}

QString WindowFixture::text(const QString &name) const
{
    QQuickItem *it = item(name);
    // A failed comparison then names the item, as in "<missing loginButton>".
    return it ? it->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
}

void WindowFixture::click(QQuickItem *it)
{
    QVERIFY(it);
    QVERIFY2(shown(it), qPrintable(it->objectName() + " is not shown"));
    m_driver.scrollIntoView(it, 20);
    m_driver.clickCentre(it);
    QTest::qWait(30);
}

void WindowFixture::click(const QString &name)
{
    QQuickItem *it = item(name);
    QVERIFY2(it, qPrintable("no item " + name));
    click(it);
}

void WindowFixture::typeText(const QString &text)
{
    m_driver.typeText(text);
}

QQuickItem *WindowFixture::codeField() const
{
    return item("authCodeField");
}

void WindowFixture::focusCodeField()
{
    click(codeField());
    // Keys typed straight after the click could come before the field has focus, so this waits for
    // it.
    QTRY_VERIFY(codeField()->hasActiveFocus());
}

// The window's functions declare their parameters' types (a `string` is a QString
// in the meta-object, a `var` a QVariant): each argument is converted to the type
// of the function of that name and count before the call.
void WindowFixture::invoke(const char *method, const QVariant &a, const QVariant &b)
{
    QVariantList args;
    for (const QVariant &arg : {a, b}) {
        // An invalid QVariant stands for an argument not given, so args holds zero, one or two
        // values.
        if (arg.isValid())
            args.append(arg);
    }
    const QMetaObject *meta = m_window->metaObject();
    QMetaMethod found;
    // Inherited methods come first in the index order, so one of the same name and count in a base
    // class is taken before the window's own.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod candidate = meta->method(i);
        if (candidate.name() == method && candidate.parameterCount() == args.size()) {
            found = candidate;
            break;
        }
    }
    QVERIFY2(found.isValid(), method);
    QGenericArgument generic[2];
    for (int i = 0; i < args.size(); ++i) {
        const QMetaType type = found.parameterMetaType(i);
        // A QVariant parameter wants the address of the QVariant itself, not of the value inside
        // it.
        if (type.id() == QMetaType::QVariant) {
            generic[i] = QGenericArgument("QVariant", &args[i]);
            continue;
        }
        // Converts in place, an int 5 to "5" for a string parameter; the pointer taken next refers
        // into args, which outlives the call.
        QVERIFY2(args[i].convert(type), qPrintable(QStringLiteral("%1: argument %2 is no %3")
                                                       .arg(QLatin1String(method)).arg(i).arg(QLatin1String(type.name()))));
        generic[i] = QGenericArgument(type.name(), args[i].constData());
    }
    // The direct connection runs the function before this returns; an unused entry of generic
    // stays empty and counts as no argument.
    QVERIFY(found.invoke(m_window, Qt::DirectConnection, generic[0], generic[1]));
}

void WindowFixture::signIn()
{
    QVERIFY(startWindow());
    QTRY_COMPARE(screen(), QStringLiteral("login"));
    focusCodeField();
    typeText("K7Q2M9XA4TPR8VNC");
    click("loginButton");
    // Generous: a loaded machine can take seconds over the sign-in's requests.
    QTRY_COMPARE_WITH_TIMEOUT(screen(), QStringLiteral("home"), 30000);
    QTRY_VERIFY(shown(item("signedInShell")));
}

void WindowFixture::markRegisterPromptUsed()
{
    QSettings().setValue("startup/initialRegisterShown", true);
}

void WindowFixture::initTestCase()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // Set before the fixture first uses QSettings, so that files land in the temporary directory
    // and not in the user's home.
    for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, m_home->path().toUtf8());
    QCoreApplication::setOrganizationName("Corvale");
    QCoreApplication::setApplicationName("Corvale Pro");
    QStandardPaths::setTestModeEnabled(true);
    registerNativeVideoSurface();
}

void WindowFixture::init()
{
    QSettings settings;
    // Nothing a former test stored, a token for instance, carries over.
    settings.clear();
    settings.sync();
    m_warnings.clear();
    m_stub = new StubBackend(this);
    QVERIFY(m_stub->start());
    answerBackend(*m_stub);
}

void WindowFixture::cleanup()
{
    // The window goes first, while its server still exists. The warnings are checked last, so
    // those raised during the shutdown count too and the stub is gone even when the check fails.
    stopWindow();
    delete m_stub;
    m_stub = nullptr;
    // Binding loops, type errors and missing context objects show up here.
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join('\n')));
}

} // namespace corvale::test
