// The window by keyboard alone, in the real window against the stub backend: a first start
// registers, reveals, signs in and zaps a live channel without a pointer event; the exit question
// holds the keys (Enter never reaches the page behind it) and the window's close asks like Escape;
// on every screen each control the pointer can use is also reached by Tab (or is a row of a list
// that is) and carries a role and a name; focus rings show only while the keyboard is in use; the
// live and film players' controls (in their overlay windows) and their lists are used by keys.

#include "api/ApiClient.h"
#include "playback/LivePlaybackController.h"
#include "qmltypes/A11y.h"
#include "tests/support/WindowFixture.h"

#include <QAccessible>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

using corvale::test::StubBackend;
using corvale::test::findItems;
using corvale::test::shown;

namespace {

const QByteArray kCode = "K7Q2M9XA4TPR8VNC";

QByteArray liveChannels()
{
    QByteArray items;
    for (int i = 1; i <= 3; ++i) {
        if (i > 1)
            items += ',';
        items += QByteArray("{\"id\":\"ch-") + QByteArray::number(i) + "\",\"title\":\"Kanal " + QByteArray::number(i)
                 + "\",\"groupTitle\":\"TR: Ulusal\",\"streamUrl\":\"http://127.0.0.1:9/live/" + QByteArray::number(i)
                 + ".ts\",\"playbackAllowed\":true}";
    }
    return "{\"items\":[" + items + "],\"groups\":[{\"title\":\"TR: Ulusal\",\"count\":3}],\"total\":3}";
}

QByteArray movies()
{
    QByteArray items;
    for (int i = 1; i <= 4; ++i) {
        if (i > 1)
            items += ',';
        items += QByteArray("{\"id\":\"mv-") + QByteArray::number(i) + "\",\"title\":\"Film " + QByteArray::number(i)
                 + "\",\"groupTitle\":\"Aksiyon\",\"playbackAllowed\":true}";
    }
    return "{\"items\":[" + items + "],\"groups\":[{\"title\":\"Aksiyon\",\"count\":4}],\"total\":4}";
}

// Counts what the pointer does to the window: a keyboard path must leave it at zero.
class PointerCounter : public QObject
{
public:
    int events = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin: case QEvent::Wheel:
            ++events;
            break;
        default:
            break;
        }
        return false;
    }
};

bool isListView(const QQuickItem *item)
{
    return item->inherits("QQuickListView") || item->inherits("QQuickGridView");
}

// The item the keyboard reaches for this pointer target: itself or an ancestor that Tab stops at,
// a text field, or a list or grid (that stops at Tab) whose row it is.
const QQuickItem *keyboardOwner(const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (p->activeFocusOnTab() && p->isEnabled())
            return p;
        if (p->inherits("QQuickTextInput"))
            return p;
    }
    return nullptr;
}

const QQuickItem *accessibleOwner(const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(const_cast<QQuickItem *>(p));
        if (iface && iface->role() != QAccessible::Client && iface->role() != QAccessible::NoRole
            && iface->role() != QAccessible::StaticText)
            return p;
    }
    return nullptr;
}

QString describe(const QQuickItem *item)
{
    QStringList path;
    for (const QQuickItem *p = item; p && path.size() < 4; p = p->parentItem()) {
        const QString name = p->objectName();
        path.prepend(name.isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : name);
    }
    return path.join(QLatin1Char('/'));
}

bool effectivelyShown(const QQuickItem *item, const QQuickItem *root)
{
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (!p->isVisible() || qFuzzyIsNull(p->opacity()))
            return false;
        if (p == root)
            break;
    }
    return true;
}

} // namespace

class KeyboardWindowTest : public corvale::test::WindowFixture
{
    Q_OBJECT

    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_window, Qt::Key(k), modifiers);
    }
    QQuickItem *focusItem() const { return m_window->activeFocusItem(); }
    bool focused(const QString &name) const
    {
        const QQuickItem *f = focusItem();
        return f && f->objectName() == name;
    }
    // The keys are on the named item or on something inside it (a list's current row).
    bool focusedWithin(const QString &name) const
    {
        for (const QQuickItem *f = focusItem(); f; f = f->parentItem()) {
            if (f->objectName() == name)
                return true;
        }
        return false;
    }
    // Tab until the named control has the keys (at most `limit` presses).
    bool tabTo(const QString &name, int limit = 20)
    {
        for (int i = 0; i < limit; ++i) {
            if (focused(name))
                return true;
            key(Qt::Key_Tab);
        }
        return focused(name);
    }

    // Every shown control below root that the pointer can use: reached by keyboard, with a role
    // and a name in the accessibility tree.
    void auditScreen(const char *screen, QQuickItem *root)
    {
        QVERIFY2(root, screen);
        QList<QQuickItem *> stack{root};
        QStringList unreachable, unnamed;
        int controls = 0;
        while (!stack.isEmpty()) {
            QQuickItem *item = stack.takeLast();
            if (!item->isVisible() || qFuzzyIsNull(item->opacity()))
                continue;
            const auto children = item->childItems();
            for (QQuickItem *child : children)
                stack.append(child);
            if (!A11y::isControl(item) || !effectivelyShown(item, root) || item->width() < 2 || item->height() < 2)
                continue;
            // Items of another window (a player's overlay) are out of the keyboard's reach by design.
            if (item->window() != m_window)
                continue;
            ++controls;
            if (!keyboardOwner(item))
                unreachable << describe(item);
            const QQuickItem *owner = accessibleOwner(item);
            QAccessibleInterface *iface = owner ? QAccessible::queryAccessibleInterface(const_cast<QQuickItem *>(owner))
                                                : nullptr;
            if (!iface || iface->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << describe(item);
        }
        QVERIFY2(controls > 0, screen);
        QVERIFY2(unreachable.isEmpty(), qPrintable(QStringLiteral("%1: not reached by Tab: %2")
                                                        .arg(QLatin1String(screen), unreachable.join(QStringLiteral(", ")))));
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("%1: no accessible name: %2")
                                                    .arg(QLatin1String(screen), unnamed.join(QStringLiteral(", ")))));
    }

    QWindow *overVideoWindow() const
    {
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            if (w->objectName() == QLatin1String("toastOverVideoWindow"))
                return w;
        }
        return nullptr;
    }

    // The rectangles, in the window, of the shown controls outside `except`.
    QList<QRectF> controlRects(const QQuickItem *except) const
    {
        QList<QRectF> rects;
        QList<QQuickItem *> stack{m_window->contentItem()};
        while (!stack.isEmpty()) {
            QQuickItem *it = stack.takeLast();
            if (it == except || !it->isVisible() || qFuzzyIsNull(it->opacity()))
                continue;
            const auto children = it->childItems();
            for (QQuickItem *child : children)
                stack.append(child);
            if (A11y::isControl(it) && effectivelyShown(it, nullptr))
                rects << it->mapRectToScene(QRectF(0, 0, it->width(), it->height()));
        }
        return rects;
    }

    int visibleRings() const
    {
        int count = 0;
        for (QQuickItem *ring : findItems(m_window->contentItem(), QStringLiteral("focusRing")))
            count += shown(ring) ? 1 : 0;
        return count;
    }

private slots:
    // As a screen reader makes it: Qt Quick Controls name their items only while it is active.
    void initTestCase()
    {
        WindowFixture::initTestCase();
        QAccessible::setActive(true);
    }

    void firstStartRegistersSignsInAndZapsByKeysAlone()
    {
        m_stub->on("POST", "/auth/register-anon", StubBackend::json("{\"zizuzirizoCode\":\"" + kCode + "\"}"));
        m_stub->on("GET", "/me/catalog/live", StubBackend::json(liveChannels()));
        QVERIFY(startWindow());
        QVERIFY(corvale::test::setTiming(m_window, "codeRevealPace", 0.05));
        PointerCounter pointer;
        m_window->installEventFilter(&pointer);
        QCOMPARE(screen(), QStringLiteral("register"));

        QTRY_VERIFY(item("registerButton") && item("registerButton")->isEnabled());
        QVERIFY(tabTo(QStringLiteral("registerButton")));
        key(Qt::Key_Return);
        QTRY_COMPARE(prop("issuedCode").toString(), QString::fromLatin1(kCode));
        // Once the code is all there the copy button has the keys.
        QTRY_VERIFY_WITH_TIMEOUT(focused(QStringLiteral("copyCodeButton")), 10000);
        QVERIFY(tabTo(QStringLiteral("acknowledgeBox")));
        key(Qt::Key_Space);
        QVERIFY(prop("registerAcknowledged").toBool());
        QVERIFY(tabTo(QStringLiteral("goToLoginButton")));
        key(Qt::Key_Return);
        QTRY_COMPARE(screen(), QStringLiteral("login"));

        // The code field has the keys when the screen opens; Enter signs in.
        QTRY_VERIFY(focused(QStringLiteral("authCodeField")));
        for (const char c : kCode.toLower())
            QTest::keyClick(m_window, c);
        QTRY_VERIFY(item("loginButton") && item("loginButton")->isEnabled());
        key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(screen(), QStringLiteral("home"), 30000);

        // Alt+1 opens Live TV with the keys in the channel list: Down zaps at once.
        key(Qt::Key_1, Qt::AltModifier);
        QCOMPARE(screen(), QStringLiteral("live"));
        QTRY_VERIFY(focused(QStringLiteral("liveChannelList")));
        QTRY_COMPARE(prop("selectedLiveId").toString(), QStringLiteral("ch-1"));
        QTRY_COMPARE(livePlayback()->property("activeChannelId").toString(), QStringLiteral("ch-1"));
        key(Qt::Key_Down);
        QTRY_COMPARE(prop("selectedLiveId").toString(), QStringLiteral("ch-2"));
        QTRY_COMPARE(livePlayback()->property("activeChannelId").toString(), QStringLiteral("ch-2"));
        key(Qt::Key_Up);
        QTRY_COMPARE(livePlayback()->property("activeChannelId").toString(), QStringLiteral("ch-1"));
        // A message while the video shows is drawn above it, in a window of its own over the toast.
        invoke("showToast", QStringLiteral("Kilit açıldı."), QStringLiteral("#30d19d"));
        QQuickItem *toast = item("toast");
        QVERIFY(toast);
        QWindow *over = nullptr;
        QTRY_VERIFY((over = overVideoWindow()) && over->isVisible());
        const QPoint origin = toast->mapToGlobal(QPointF(0, 0)).toPoint();
        QTRY_COMPARE(over->geometry(), QRect(origin, QSize(qRound(toast->width()), qRound(toast->height()))));
        QVERIFY(over->flags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(over->flags() & Qt::WindowTransparentForInput);
        // The exit question over the playing channel: the native video window (which would cover it)
        // hides meanwhile, and comes back with the question's answer ("Iptal" by Space).
        QQuickItem *surface = item("nativeVideoSurface");
        QVERIFY(surface && surface->isVisible());
        key(Qt::Key_Escape);
        QVERIFY(prop("exitConfirmOpen").toBool());
        QTRY_VERIFY(!surface->isVisible());
        QVERIFY(tabTo(QStringLiteral("exitConfirmCancel")));
        key(Qt::Key_Space);
        QTRY_VERIFY(!prop("exitConfirmOpen").toBool());
        QTRY_VERIFY(surface->isVisible());
        QTRY_VERIFY2(focusedWithin(QStringLiteral("liveChannelList")), qPrintable(describe(focusItem())));
        key(Qt::Key_Down);
        QTRY_COMPARE(livePlayback()->property("activeChannelId").toString(), QStringLiteral("ch-2"));
        // Alt+2 and Alt+3: the other two catalogues.
        key(Qt::Key_2, Qt::AltModifier);
        QCOMPARE(screen(), QStringLiteral("movies"));
        key(Qt::Key_3, Qt::AltModifier);
        QCOMPARE(screen(), QStringLiteral("series"));
        QCOMPARE(pointer.events, 0);
        m_window->removeEventFilter(&pointer);
    }

    void exitQuestionHoldsTheKeysAndTheCloseButtonAsks()
    {
        m_stub->on("GET", "/me/catalog/movies", StubBackend::json(movies()));
        markRegisterPromptUsed();
        signIn();
        QTRY_VERIFY(shown(item("homeCard")));
        // A card on home has the keys: Enter there would play it.
        QTRY_VERIFY2(focusedWithin(QStringLiteral("homeStrip")), qPrintable(describe(focusItem())));
        QQuickItem *before = focusItem();
        QSignalSpy quit(qmlEngine(m_window), &QQmlEngine::quit);

        key(Qt::Key_Escape);
        QVERIFY(prop("exitConfirmOpen").toBool());
        QTRY_VERIFY(focused(QStringLiteral("exitConfirmQuit")));
        // Tab and Shift+Tab stay between the question's two buttons.
        for (int i = 0; i < 5; ++i) {
            key(Qt::Key_Tab);
            QVERIFY2(focused(QStringLiteral("exitConfirmCancel")) || focused(QStringLiteral("exitConfirmQuit")),
                     qPrintable(describe(focusItem())));
        }
        key(Qt::Key_Backtab);
        QVERIFY(focused(QStringLiteral("exitConfirmCancel")) || focused(QStringLiteral("exitConfirmQuit")));
        // Keys the page would take go nowhere: arrows, Space, the catalogue keys, F11.
        QVERIFY(tabTo(QStringLiteral("exitConfirmCancel")));
        key(Qt::Key_Right);
        key(Qt::Key_2, Qt::AltModifier);
        key(Qt::Key_F11);
        QCOMPARE(screen(), QStringLiteral("home"));
        QVERIFY(!prop("windowIsFullscreen").toBool());
        // Enter presses the focused button ("Iptal"); the film behind does not start.
        key(Qt::Key_Return);
        QVERIFY(!prop("exitConfirmOpen").toBool());
        QCOMPARE(prop("inlinePlaybackMode").toString(), QStringLiteral("none"));
        QCOMPARE(prop("selectedMovieId").toString(), QString());
        QTRY_COMPARE(focusItem(), before);

        // Enter on the question's default quits, and nothing starts behind it.
        key(Qt::Key_Escape);
        QTRY_VERIFY(focused(QStringLiteral("exitConfirmQuit")));
        key(Qt::Key_Return);
        QCOMPARE(quit.count(), 1);
        QCOMPARE(prop("inlinePlaybackMode").toString(), QStringLiteral("none"));
        m_window->setProperty("exitConfirmOpen", false);
        m_window->setProperty("quitConfirmed", false);

        // The title bar's close button asks like Escape on home; the window stays.
        QVERIFY(!m_window->close());
        QVERIFY(m_window->isVisible());
        QVERIFY(prop("exitConfirmOpen").toBool());
        key(Qt::Key_Escape);
        QVERIFY(!prop("exitConfirmOpen").toBool());
    }

    // "Kod kopyalandı." once covered "Zaten Hesabım Var": a toast goes where no control is.
    void toastsLandClearOfControls()
    {
        m_stub->on("POST", "/auth/register-anon", StubBackend::json("{\"zizuzirizoCode\":\"" + kCode + "\"}"));
        QVERIFY(startWindow());
        QVERIFY(corvale::test::setTiming(m_window, "codeRevealPace", 0.05));
        m_window->resize(1180, 640);
        QTRY_VERIFY(item("registerButton") && item("registerButton")->isEnabled());
        click("registerButton");
        QTRY_VERIFY_WITH_TIMEOUT(item("copyCodeButton") && item("copyCodeButton")->isEnabled(), 10000);
        for (const QString &message : {QStringLiteral("Kod kopyalandı."), QStringLiteral("Kod dosyası kaydedilemedi.")}) {
            invoke("showToast", message, QStringLiteral("#30d19d"));
            QQuickItem *toast = item("toast");
            QVERIFY(toast && shown(toast));
            const QRectF box = toast->mapRectToScene(QRectF(0, 0, toast->width(), toast->height()));
            QVERIFY(box.width() > 100);
            QVERIFY(QRectF(0, 0, m_window->width(), m_window->height()).contains(box));
            for (const QRectF &control : controlRects(toast))
                QVERIFY2(!control.intersects(box), qPrintable(QStringLiteral("toast at %1,%2 over a control at %3,%4")
                                                                  .arg(box.x()).arg(box.y()).arg(control.x()).arg(control.y())));
        }
        // Without a video no window of its own.
        QVERIFY(!overVideoWindow() || !overVideoWindow()->isVisible());
    }

    // The live player's controls by keys alone, in the real window: Shift+Tab from the channel list
    // reaches them (they sit in a window of their own over the video, which never takes the keys),
    // the picture list opens, moves and picks by keys and gives the keyboard's place back to its
    // button; a click beside the open list closes it and zaps nothing; Tab goes on out of the
    // player into the page; Enter on the full-screen button goes full screen.
    void livePlayerControlsByKeys()
    {
        m_stub->on("GET", "/me/catalog/live", StubBackend::json(liveChannels()));
        markRegisterPromptUsed();
        signIn();
        key(Qt::Key_1, Qt::AltModifier);
        QTRY_VERIFY(focused(QStringLiteral("liveChannelList")));
        QTRY_COMPARE(livePlayback()->property("activeChannelId").toString(), QStringLiteral("ch-1"));
        QQuickItem *shell = item("livePlayerShell");
        QVERIFY(shell);
        QQuickWindow *overlay = qvariant_cast<QQuickWindow *>(shell->property("overlayWindow"));
        QVERIFY(overlay);
        QTRY_VERIFY_WITH_TIMEOUT(overlay->isVisible(), 5000);
        const auto place = [overlay] {
            QQuickItem *chrome = corvale::test::findItem(overlay->contentItem(), QStringLiteral("liveOverlayChrome"));
            QObject *cursor = chrome ? qvariant_cast<QObject *>(chrome->property("keyCursor")) : nullptr;
            QQuickItem *current = cursor ? qvariant_cast<QQuickItem *>(cursor->property("current")) : nullptr;
            return current ? current->objectName() : QString();
        };
        PointerCounter pointer;
        m_window->installEventFilter(&pointer);

        for (int i = 0; i < 12 && !focused(QStringLiteral("livePlayerShell")); ++i)
            key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY2(focused(QStringLiteral("livePlayerShell")), qPrintable(describe(focusItem())));
        QCOMPARE(place(), QStringLiteral("fullscreenButton"));
        for (const char *previous : {"retryButton", "favouriteButton", "pictureButton"}) {
            key(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(place(), QString::fromLatin1(previous));
        }
        const QString mode = livePlayback()->property("videoFillMode").toString();
        key(Qt::Key_Return);
        QVERIFY(shell->property("pictureListOpen").toBool());
        // Up and Down move in the list, not through the channels.
        key(Qt::Key_Down);
        QCOMPARE(livePlayback()->property("activeChannelId").toString(), QStringLiteral("ch-1"));
        key(Qt::Key_Return);
        QVERIFY(!shell->property("pictureListOpen").toBool());
        QTRY_VERIFY(livePlayback()->property("videoFillMode").toString() != mode);
        QCOMPARE(place(), QStringLiteral("pictureButton"));
        QVERIFY(focused(QStringLiteral("livePlayerShell")));
        QCOMPARE(pointer.events, 0);

        // Open again: a click on another channel only closes the list.
        key(Qt::Key_Space);
        QVERIFY(shell->property("pictureListOpen").toBool());
        QQuickItem *list = item("liveChannelList");
        QQuickItem *third = nullptr;
        for (QQuickItem *card : findItems(list, QStringLiteral("channelCard"))) {
            if (card->parentItem() && card->parentItem()->property("itemId").toString() == QLatin1String("ch-3"))
                third = card;
        }
        QVERIFY2(third, "no row of the third channel");
        click(third);
        QTRY_VERIFY(!shell->property("pictureListOpen").toBool());
        QTest::qWait(300);
        QCOMPARE(prop("selectedLiveId").toString(), QStringLiteral("ch-1"));
        QCOMPARE(livePlayback()->property("activeChannelId").toString(), QStringLiteral("ch-1"));
        m_window->removeEventFilter(&pointer);

        // Into the controls again from the list, and on out of them into the page by Tab.
        list->forceActiveFocus(Qt::TabFocusReason);
        for (int i = 0; i < 12 && !focused(QStringLiteral("livePlayerShell")); ++i)
            key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(place(), QStringLiteral("fullscreenButton"));
        key(Qt::Key_Tab);
        QVERIFY(!focused(QStringLiteral("livePlayerShell")));
        QCOMPARE(place(), QString());
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(focused(QStringLiteral("livePlayerShell")));
        QCOMPARE(place(), QStringLiteral("fullscreenButton"));
        key(Qt::Key_Return);
        QTRY_VERIFY(prop("windowIsFullscreen").toBool());
        // In full screen (no list, no header) Tab reaches the controls too, and Enter comes back.
        QTRY_VERIFY(!item("liveChannelList")->isVisible());
        key(Qt::Key_Tab);
        QTRY_VERIFY(focused(QStringLiteral("livePlayerShell")));
        QCOMPARE(place(), QStringLiteral("muteButton"));
        for (int i = 0; i < 8 && place() != QLatin1String("fullscreenButton"); ++i)
            key(Qt::Key_Tab);
        QCOMPARE(place(), QStringLiteral("fullscreenButton"));
        key(Qt::Key_Return);
        QTRY_VERIFY(!prop("windowIsFullscreen").toBool());
    }

    // The film player by keys alone in the real window: Enter on a film's card on home opens it,
    // Tab moves the keyboard's place through its controls, Escape leaves the controls before it
    // closes anything, an open picture list holds Escape and the window's keys (F11), and Enter on
    // the close button closes the player.
    void filmPlayerControlsByKeys()
    {
        m_stub->on("GET", "/me/catalog/movies", StubBackend::json(movies()));
        markRegisterPromptUsed();
        signIn();
        QTRY_VERIFY(shown(item("homeCard")));
        QTRY_VERIFY2(focusedWithin(QStringLiteral("homeStrip")), qPrintable(describe(focusItem())));
        PointerCounter pointer;
        m_window->installEventFilter(&pointer);
        key(Qt::Key_Return);
        QQuickItem *shell = nullptr;
        QTRY_VERIFY((shell = item("moviePlayerShell")) && shown(shell));
        QTRY_VERIFY(shell->hasActiveFocus());
        QQuickWindow *overlay = qvariant_cast<QQuickWindow *>(shell->property("overlayWindow"));
        QVERIFY(overlay);
        const auto place = [overlay] {
            QQuickItem *chrome = corvale::test::findItem(overlay->contentItem(), QStringLiteral("movieOverlayChrome"));
            QObject *cursor = chrome ? qvariant_cast<QObject *>(chrome->property("keyCursor")) : nullptr;
            QQuickItem *current = cursor ? qvariant_cast<QQuickItem *>(cursor->property("current")) : nullptr;
            return current ? current->objectName() : QString();
        };

        key(Qt::Key_Tab);
        QCOMPARE(place(), QStringLiteral("closeButton"));
        key(Qt::Key_Escape);
        QCOMPARE(place(), QString());
        QVERIFY(shown(shell));
        for (int i = 0; i < 12 && place() != QLatin1String("pictureButton"); ++i)
            key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(place(), QStringLiteral("pictureButton"));
        key(Qt::Key_Return);
        QVERIFY(shell->property("pictureListOpen").toBool());
        key(Qt::Key_F11);
        QVERIFY(!prop("windowIsFullscreen").toBool());
        key(Qt::Key_Escape);
        QVERIFY(!shell->property("pictureListOpen").toBool());
        QCOMPARE(place(), QStringLiteral("pictureButton"));
        QVERIFY(shown(shell));

        for (int i = 0; i < 12 && place() != QLatin1String("closeButton"); ++i)
            key(Qt::Key_Tab);
        QCOMPARE(place(), QStringLiteral("closeButton"));
        key(Qt::Key_Return);
        QTRY_VERIFY(!item("moviePlayerShell") || !shown(item("moviePlayerShell")));
        QCOMPARE(pointer.events, 0);
        m_window->removeEventFilter(&pointer);
    }

    void focusRingsShowOnlyForTheKeyboard()
    {
        markRegisterPromptUsed();
        QVERIFY(startWindow());
        QTRY_VERIFY(focused(QStringLiteral("authCodeField")));
        // The pointer first: the field has the keys but no ring shows.
        click("authCodeToggle");
        QCOMPARE(visibleRings(), 0);
        key(Qt::Key_Tab);
        QTRY_COMPARE(visibleRings(), 1);
        click("createAccountLink");
        QTRY_COMPARE(screen(), QStringLiteral("register"));
        QCOMPARE(visibleRings(), 0);
    }

    void everyControlIsReachedByKeyboardAndNamed()
    {
        m_stub->on("GET", "/me/catalog/live", StubBackend::json(liveChannels()));
        m_stub->on("GET", "/me/catalog/movies", StubBackend::json(movies()));
        m_stub->on("GET", "/me/catalog/series",
                   StubBackend::json("{\"items\":[{\"id\":\"sr-1\",\"title\":\"Dizi 1\",\"seasons\":[{\"seasonNumber\":1,"
                                     "\"episodes\":[{\"id\":\"ep-1\",\"title\":\"Bölüm 1\",\"episodeNumber\":1,"
                                     "\"playbackAllowed\":true}]}]}]}"));
        m_stub->on("GET", "/admin/packages/public",
                   StubBackend::json("{\"items\":[{\"slug\":\"m1\",\"title\":\"1 Aylık\",\"price\":249,\"durationMonths\":1},"
                                     "{\"slug\":\"m3\",\"title\":\"3 Aylık\",\"price\":649,\"durationMonths\":3}]}"));
        QVERIFY(startWindow());
        QTRY_COMPARE(screen(), QStringLiteral("register"));
        auditScreen("register", item("signedOutPanel"));
        invoke("goToLogin");
        QTRY_VERIFY(shown(item("authCodeField")));
        auditScreen("login", item("signedOutPanel"));
        focusCodeField();
        typeText(QString::fromLatin1(kCode));
        click("loginButton");
        QTRY_COMPARE_WITH_TIMEOUT(screen(), QStringLiteral("home"), 30000);
        QTRY_VERIFY(shown(item("homeCard")));
        auditScreen("home", item("signedInShell"));
        for (const char *screenName : {"live", "movies", "series", "series-detail", "settings", "packages"}) {
            if (QByteArray(screenName) == "series-detail")
                invoke("openSeriesDetail", QStringLiteral("sr-1"));
            else
                invoke("openScreen", QString::fromLatin1(screenName));
            QTest::qWait(200);
            auditScreen(screenName, item("signedInShell"));
        }
    }
};

QTEST_MAIN(KeyboardWindowTest)
#include "tst_window_keyboard.moc"
