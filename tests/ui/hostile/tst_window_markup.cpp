// Markup in the backend's texts, in the real window: a channel title in the list, a group on its
// chip, a movie title on its card and an error message in the toast are drawn as the characters
// they are. Rendered as rich text, their <img> would make the client fetch from another host; that
// host (a second stub) must never hear from the client.

#include "tests/support/WindowFixture.h"

#include "api/ApiClient.h"

#include <QFont>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using corvale::test::findItem;
using corvale::test::shown;
using corvale::test::StubBackend;

class MarkupWindowTest : public corvale::test::WindowFixture
{
    Q_OBJECT

    // Visible words, then an image on the other host; each place fetches its own file, so a
    // failure names the place that rendered markup.
    QString markup(const QString &words, const QString &place) const
    {
        return QStringLiteral("<b>%1</b><img src=\"%2/%3.png\" width=\"1\" height=\"1\"> <i>son</i>")
            .arg(words, m_imageHost->baseUrl(), place);
    }

    // Shown, with the text as given and laid out as that text: rich text would draw "Kanal son"
    // and a one-pixel image, far narrower than the tags spelled out.
    void expectLiteral(QQuickItem *textItem, const QString &expected)
    {
        QVERIFY(textItem);
        QTRY_VERIFY2(shown(textItem), qPrintable(textItem->objectName() + " is not shown"));
        QCOMPARE(textItem->property("text").toString(), expected);
        const QFontMetricsF metrics(textItem->property("font").value<QFont>());
        const double literalWidth = metrics.horizontalAdvance(expected);
        QVERIFY2(textItem->implicitWidth() > 0.9 * literalWidth,
                 qPrintable(QStringLiteral("%1 drawn %2 px wide, the literal text is %3 px")
                                .arg(textItem->objectName())
                                .arg(textItem->implicitWidth())
                                .arg(literalWidth)));
    }

private slots:
    void init()
    {
        WindowFixture::init();
        m_imageHost = new StubBackend(this);
        QVERIFY(m_imageHost->start());
        m_imageHost->setFallback(StubBackend::text(QByteArray(), 404));
    }

    void cleanup()
    {
        WindowFixture::cleanup();
        delete m_imageHost;
        m_imageHost = nullptr;
    }

    void markupInServerTextsIsShownAsTextAndFetchesNothing()
    {
        const QString channelTitle = markup(QStringLiteral("Kanal"), QStringLiteral("row"));
        // "VIP" first: a group the page shows on its own chip rather than as a country family.
        const QString groupTitle = QStringLiteral("VIP ") + markup(QStringLiteral("Grup"), QStringLiteral("chip"));
        const QString movieTitle = markup(QStringLiteral("Film"), QStringLiteral("card"));
        const QString errorMessage = markup(QStringLiteral("Hata"), QStringLiteral("toast"));
        // Locked, so that opening the live page plays nothing.
        const QJsonObject channel{{"id", "c1"},          {"title", channelTitle}, {"groupTitle", groupTitle},
                                  {"streamUrl", ""},     {"playbackAllowed", false}};
        m_stub->on("GET", "/me/catalog/live",
                   StubBackend::json(QJsonObject{
                       {"items", QJsonArray{channel}},
                       {"groups", QJsonArray{QJsonObject{{"title", groupTitle}, {"count", 1}, {"kind", "live"}}}},
                       {"total", 1}}));
        m_stub->on("GET", "/me/catalog/movies",
                   StubBackend::json(QJsonObject{
                       {"items", QJsonArray{QJsonObject{{"id", "m1"}, {"title", movieTitle}, {"playbackAllowed", true}}}},
                       {"groups", QJsonArray()},
                       {"total", 1}}));
        markRegisterPromptUsed();
        signIn();

        // The catalogues arrive after the sign-in: each item is waited for.
        QQuickItem *found = nullptr;
        click("navLive");
        QTRY_VERIFY(shown(item("livePage")));
        QTRY_VERIFY((found = findItem(item("liveChannelList"), QStringLiteral("channelTitle"))));
        expectLiteral(found, channelTitle);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY((found = findItem(item("liveChipRow"), QStringLiteral("liveGroupChip_") + groupTitle)));
        expectLiteral(found->property("contentItem").value<QQuickItem *>(), groupTitle + QStringLiteral(" 1"));
        if (QTest::currentTestFailed())
            return;

        click("navMovies");
        QTRY_VERIFY(shown(item("moviesPage")));
        QTRY_VERIFY((found = findItem(item("moviesPage"), QStringLiteral("cardTitle"))));
        expectLiteral(found, movieTitle);
        if (QTest::currentTestFailed())
            return;

        // A backend message with markup is not shown at all (the request's own text is) ...
        m_stub->on("GET", "/me/payment-requests", StubBackend::json(QJsonObject{{"message", errorMessage}}, 500));
        client()->fetchPaymentRequests();
        QTRY_VERIFY(shown(item("toastText")) && !text("toastText").isEmpty());
        QVERIFY2(!text("toastText").contains(QStringLiteral("<img")), qPrintable(text("toastText")));
        // ... and a toast given markup anyway draws its characters.
        invoke("showToast", errorMessage, prop("danger"));
        QTRY_COMPARE(text("toastText"), errorMessage);
        expectLiteral(item("toastText"), errorMessage);
        if (QTest::currentTestFailed())
            return;

        // Any image request would have been sent while these were laid out; give it time to land.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_window->grabWindow();
        StubBackend::settle(500);
        QVERIFY2(m_imageHost->requestCount() == 0, qPrintable(m_imageHost->requestLines().join(", ")));
    }

private:
    StubBackend *m_imageHost = nullptr;
};

QTEST_MAIN(MarkupWindowTest)
#include "tst_window_markup.moc"
