// The movie grid at scale in a real window: one appended page and one typed
// search letter, a small catalogue beside a large one in the same run.
//
// The real MoviesPage (CatalogBrowser, CatalogGrid on CatalogFilterModel over
// CatalogListModel, wired as the window wires them) in a window on the X
// display, drawn with the client's own graphics choice. It follows a client
// object that publishes its movies as ApiClient does: one list property, a
// further page appended in place, a new listing built afresh. Posters come
// over loopback HTTP from a server on a thread of its own, as from an image
// host, so the cards draw real images.
//
// Three times per change, all from the call that makes it (the client's
// append, or the search text set as the window's binding sets it):
//  - models: until that call returns: the list model, the filter proxy and
//    the bindings and views they notify, which is where the size of the list
//    could show;
//  - taken: until the grid has applied the change and laid itself out, all
//    GUI-thread work (models, bindings, new cells);
//  - shown: until the window has swapped the next frame, what the user waits
//    for before seeing the change.
// Each figure is the median of alternating runs (small, large, large, small,
// ...), every run from the same starting point (a fresh listing, the grid
// settled: posters in, no frame for a while), and the ratio large / small is
// printed beside the goal.
//
// The append runs check that the page arrived as rows (no reset) and that the
// grid kept its scroll position and its first visible card; the program exits
// with status 1 and says why when one did not.
//
// Run under X: xvfb-run -a -s "-screen 0 1920x1080x24" build/bin/vod_grid_bench [runs]   (default 9)

#include "api/CatalogRecords.h"
#include "app/FirstFrame.h"
#include "app/GraphicsBackend.h"
#include "bench/BenchSupport.h"
#include "tests/support/StubBackend.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

using corvale::bench::median;
using corvale::startup::steadyClockNs;
using corvale::test::StubBackend;

namespace {

constexpr int kPageSize = 120;
constexpr int kLarge = 20000;
constexpr int kSmallAppend = kPageSize; // the first page only
constexpr int kSmallSearch = 1200;      // ten pages
const QString kLetter = QStringLiteral("g");

const char *const kWords[] = {"Uzun", "Kısa", "Kayıp", "Işıklı", "İstanbul", "Gece", "Yolculuk", "Sır", "Deniz",
                              "Dağ", "Şehir", "Çocuk", "Öykü", "Gölge", "Ilık", "Rüzgar", "Son", "İlk", "Büyük",
                              "Sessiz", "Kırmızı", "Eski", "Yaz", "Kış", "Bahar"};
constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));
const char *const kGroups[] = {"Aksiyon", "Dram", "Komedi", "Belgesel", "Çocuk", "Korku", "Bilim Kurgu", "Yerli"};

// A movie as the backend sends it; every one has a poster address of its own.
QJsonObject movieJson(int n)
{
    const QString title = QStringLiteral("%1 %2 %3 %4")
                              .arg(QString::fromUtf8(kWords[n % kWordCount]),
                                   QString::fromUtf8(kWords[(n / kWordCount) % kWordCount]),
                                   QString::fromUtf8(kWords[(n / (kWordCount * kWordCount)) % kWordCount]))
                              .arg(1960 + n % 65);
    return QJsonObject{{"id", QStringLiteral("mv-%1").arg(n, 6, 10, QLatin1Char('0'))},
                       {"title", title},
                       {"posterUrl", QStringLiteral("posters/mv-%1.jpg").arg(n, 6, 10, QLatin1Char('0'))},
                       {"groupTitle", QString::fromUtf8(kGroups[n % 8])},
                       {"streamUrl", QStringLiteral("https://vod.corvale.example/movie/%1.mp4").arg(n)},
                       {"playbackAllowed", n % 9 != 0}};
}

// Records built by the client's own builder, fresh ones for every call, as
// every reply brings new records. The list grows as the client's does: room
// for the first page, then record by record, so that whether one more page
// moves the list in memory is the client's fate too.
QVariantList records(const std::vector<QJsonObject> &json, int from, int count)
{
    QVariantList list;
    list.reserve(std::min(count, kPageSize));
    for (int n = from; n < from + count; ++n)
        list.append(CatalogRecords::movieRecord(json[size_t(n)]));
    return list;
}

// Publishes its movies as ApiClient does: one list property, a further page
// appended in place, a new listing replacing the list.
class MovieClient : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList movies READ movies NOTIFY moviesChanged)

public:
    QVariantList movies() const { return m_movies; }
    qsizetype size() const { return m_movies.size(); }
    void replace(QVariantList movies)
    {
        m_movies = std::move(movies);
        emit moviesChanged();
    }
    void append(const QVariantList &page)
    {
        m_movies.append(page);
        emit moviesChanged();
    }

signals:
    void moviesChanged();

private:
    QVariantList m_movies;
};

// One poster, JPEG, at the size a backend's poster has.
QByteArray posterJpeg()
{
    QImage image(300, 444, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient shade(0, 0, 300, 444);
    shade.setColorAt(0, QColor(0x7a, 0x1c, 0x2e));
    shade.setColorAt(1, QColor(0x10, 0x24, 0x4a));
    painter.fillRect(image.rect(), shade);
    painter.setPen(QColor(0xf0, 0xe6, 0xd2));
    QFont font = painter.font();
    font.setPixelSize(44);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect().adjusted(20, 20, -20, -20), Qt::AlignBottom | Qt::TextWordWrap,
                     QStringLiteral("Corvale Sinema"));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 85)) {
        bytes.clear();
        buffer.seek(0);
        image.save(&buffer, "PNG");
    }
    return bytes;
}

// The image host: answers every path with the poster, from its own thread so
// that serving it costs the GUI thread nothing.
class PosterHost
{
public:
    ~PosterHost()
    {
        if (m_stub)
            QMetaObject::invokeMethod(m_stub, [this] { delete m_stub; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    // The host's base address; empty when it could not listen.
    QString start()
    {
        const QByteArray poster = posterJpeg();
        const QByteArray type = poster.startsWith("\xff\xd8") ? "image/jpeg" : "image/png";
        m_thread.start();
        m_stub = new StubBackend;
        m_stub->moveToThread(&m_thread);
        QString base;
        QMetaObject::invokeMethod(
            m_stub,
            [&] {
                if (!m_stub->start())
                    return;
                m_stub->setFallback(StubBackend::text(poster, 200, type));
                base = m_stub->baseUrl();
            },
            Qt::BlockingQueuedConnection);
        return base;
    }

private:
    QThread m_thread;
    StubBackend *m_stub = nullptr;
};

bool spinUntil(const std::function<bool()> &done, int timeoutMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// When the window swapped its frames. frameSwapped comes from the render
// thread when the scene graph has one, hence the atomics.
class FrameClock
{
public:
    explicit FrameClock(QQuickWindow *window)
    {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                const qint64 now = steadyClockNs();
                if (m_count.fetch_add(1) == m_armedAt.load())
                    m_firstNs.store(now);
            },
            Qt::DirectConnection);
    }

    int count() const { return m_count.load(); }

    // Call before a change: the next frame's time is kept for nextFrame().
    void arm() { m_armedAt.store(m_count.load()); }
    // The time the first frame after arm() was swapped; -1 when none came.
    qint64 nextFrame(int timeoutMs = 10000) const
    {
        if (!spinUntil([&] { return m_count.load() > m_armedAt.load(); }, timeoutMs))
            return -1;
        return m_firstNs.load();
    }

    // Spins until no frame has been swapped for `quietMs`: the posters are in
    // and nothing moves. False when the window never came to rest.
    bool settle(int quietMs = 250, int timeoutMs = 15000) const
    {
        QElapsedTimer clock;
        clock.start();
        int seen = m_count.load();
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < quietMs) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (m_count.load() != seen) {
                seen = m_count.load();
                quiet.restart();
            }
        }
        return true;
    }

private:
    std::atomic<qint64> m_firstNs{0};
    std::atomic<int> m_count{0};
    std::atomic<int> m_armedAt{-1};
};

// The card at the top left of what the grid shows.
struct FirstCard
{
    int index = -1;
    QString id;
    const QQuickItem *item = nullptr;

    bool sameCard(const FirstCard &other) const { return index == other.index && id == other.id; }
};

struct Timing
{
    double modelsMs = 0;
    double takenMs = 0;
    double shownMs = 0;
};

class Bench
{
public:
    Bench(QQuickWindow *window, MovieClient &client, const std::vector<QJsonObject> &json)
        : m_window(window), m_client(client), m_json(json), m_frames(window) {}

    QQuickItem *grid() const { return qvariant_cast<QQuickItem *>(m_window->property("grid")); }
    QObject *model() const { return qvariant_cast<QObject *>(m_window->property("movieModel")); }
    QObject *filter() const { return qvariant_cast<QObject *>(m_window->property("movieFilterModel")); }
    int gridCount() const { return grid()->property("count").toInt(); }
    int loadMoreRequests() const { return m_window->property("loadMoreRequests").toInt(); }
    bool restless() const { return m_restless; }
    int askedDuringChanges() const { return m_askedDuringChanges; }

    // A new listing of `count` movies with an empty search, the grid showing
    // the card at `index` first, the window at rest.
    bool start(int count, int index)
    {
        m_window->setProperty("searchText", QString());
        m_client.replace(records(m_json, 0, count));
        if (!spinUntil([&] { return gridCount() == count; })) {
            fail(QStringLiteral("the grid did not show a new listing of %1").arg(count));
            return false;
        }
        QMetaObject::invokeMethod(grid(), "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 0));
        if (!m_frames.settle())
            m_restless = true;
        return true;
    }

    FirstCard firstCard() const
    {
        QQuickItem *view = grid();
        FirstCard card;
        const double x = view->property("cellWidth").toDouble() / 2;
        const double y = view->property("contentY").toDouble() + 1;
        QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, card.index), Q_ARG(qreal, x), Q_ARG(qreal, y));
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, card.index));
        card.item = item;
        card.id = item ? item->property("itemId").toString() : QString();
        return card;
    }

    // Times `change` from its call to the grid laid out and to the next frame.
    std::optional<Timing> time(const std::function<void()> &change)
    {
        const int asked = loadMoreRequests();
        m_frames.arm();
        const qint64 t0 = steadyClockNs();
        change();
        const qint64 models = steadyClockNs();
        QMetaObject::invokeMethod(grid(), "forceLayout");
        const qint64 taken = steadyClockNs();
        const qint64 shown = m_frames.nextFrame();
        if (shown < 0) {
            fail(QStringLiteral("no frame came after the change"));
            return std::nullopt;
        }
        m_askedDuringChanges += loadMoreRequests() - asked;
        return Timing{(models - t0) / 1e6, (taken - t0) / 1e6, (shown - t0) / 1e6};
    }

    // One further page while `loaded` movies are shown from the middle.
    std::optional<Timing> appendPage(int loaded)
    {
        if (!start(loaded, loaded / 2))
            return std::nullopt;
        const QVariantList page = records(m_json, loaded, kPageSize);
        const double contentY = grid()->property("contentY").toDouble();
        const FirstCard before = firstCard();
        const int resets = model()->property("resetCount").toInt();
        const auto timing = time([&] { m_client.append(page); });
        if (!timing)
            return std::nullopt;
        if (gridCount() != loaded + kPageSize)
            return fail(QStringLiteral("the grid shows %1 movies after the page, not %2")
                            .arg(gridCount())
                            .arg(loaded + kPageSize));
        if (model()->property("resetCount").toInt() != resets)
            return fail(QStringLiteral("the page reached the model as a new listing (a reset)"));
        // Checked in the frame after the page, and again once the grid has
        // finished its cells off screen and come to rest.
        const auto unmoved = [&](const QString &when) {
            const double contentYAfter = grid()->property("contentY").toDouble();
            const FirstCard after = firstCard();
            m_lastContentY = {contentY, contentYAfter};
            m_lastCards = {before, after};
            if (contentY != contentYAfter) {
                fail(QStringLiteral("the grid moved %1: contentY %2 -> %3 with %4 loaded")
                         .arg(when)
                         .arg(contentY)
                         .arg(contentYAfter)
                         .arg(loaded));
                return false;
            }
            if (before.index < 0 || !before.sameCard(after)) {
                fail(QStringLiteral("the first visible card changed %1: #%2 %3 -> #%4 %5 with %6 loaded")
                         .arg(when)
                         .arg(before.index)
                         .arg(before.id, QString::number(after.index), after.id)
                         .arg(loaded));
                return false;
            }
            return true;
        };
        if (!unmoved(QStringLiteral("in the next frame")))
            return std::nullopt;
        if (!m_frames.settle())
            m_restless = true;
        if (!unmoved(QStringLiteral("at rest")))
            return std::nullopt;
        return timing;
    }

    // One letter typed into an empty field, then the field emptied again.
    std::optional<std::pair<Timing, Timing>> typeLetter(int loaded)
    {
        if (!start(loaded, 0))
            return std::nullopt;
        const auto typed = time([&] { m_window->setProperty("searchText", kLetter); });
        if (!typed)
            return std::nullopt;
        m_matches[loaded] = filter()->property("count").toInt();
        if (m_matches[loaded] <= 0 || m_matches[loaded] >= loaded)
            return fail(QStringLiteral("the letter left %1 of %2 movies").arg(m_matches[loaded]).arg(loaded));
        if (!m_frames.settle())
            m_restless = true;
        const auto emptied = time([&] { m_window->setProperty("searchText", QString()); });
        if (!emptied)
            return std::nullopt;
        if (gridCount() != loaded)
            return fail(QStringLiteral("the emptied field shows %1 of %2 movies").arg(gridCount()).arg(loaded));
        return std::pair{*typed, *emptied};
    }

    int matches(int loaded) const { return m_matches.value(loaded); }
    std::pair<double, double> lastContentY() const { return m_lastContentY; }
    std::pair<FirstCard, FirstCard> lastCards() const { return m_lastCards; }
    QString failure() const { return m_failure; }

private:
    std::nullopt_t fail(const QString &why)
    {
        if (m_failure.isEmpty())
            m_failure = why;
        return std::nullopt;
    }

    QQuickWindow *m_window;
    MovieClient &m_client;
    const std::vector<QJsonObject> &m_json;
    FrameClock m_frames;
    bool m_restless = false;
    int m_askedDuringChanges = 0;
    QHash<int, int> m_matches;
    std::pair<double, double> m_lastContentY;
    std::pair<FirstCard, FirstCard> m_lastCards;
    QString m_failure;
};

struct Series
{
    std::vector<double> models, taken, shown;
    void add(const Timing &t)
    {
        models.push_back(t.modelsMs);
        taken.push_back(t.takenMs);
        shown.push_back(t.shownMs);
    }
};

void printPair(const Series &small, const Series &large)
{
    const auto row = [](const char *what, const std::vector<double> &s, const std::vector<double> &l, bool goal) {
        const double ms = median(s), ml = median(l);
        std::printf("  %-50s %9.3f ms %9.3f ms %8.2f%s\n", what, ms, ml, ms > 0 ? ml / ms : 0.0,
                    goal ? "   (goal: at most 1.50)" : "");
    };
    row("models (change to the call's return)", small.models, large.models, false);
    row("taken (change to grid laid out, GUI thread)", small.taken, large.taken, true);
    row("shown (change to next frame swapped)", small.shown, large.shown, true);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    corvale::bench::useThrowawayHome(home);
    const QString backend = corvale::startup::applyGraphicsBackendEnvironment();
    QGuiApplication app(argc, argv);
    corvale::startup::selectSceneGraphApi(backend);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvale Pro Bench"));
    QStandardPaths::setTestModeEnabled(true);
    const int runs = std::max(1, argc > 1 ? QByteArray(argv[1]).toInt() : 9);

    std::vector<QJsonObject> json;
    json.reserve(kLarge + kPageSize);
    for (int n = 0; n < kLarge + kPageSize; ++n)
        json.push_back(movieJson(n));

    PosterHost posters;
    const QString posterBase = posters.start();
    if (posterBase.isEmpty()) {
        std::fprintf(stderr, "the poster host did not start\n");
        return 1;
    }

    MovieClient client;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("movieClient"), QVariant::fromValue<QObject *>(&client)},
                                 {QStringLiteral("artworkBaseUrl"), posterBase}});
    engine.load(QUrl::fromLocalFile(QStringLiteral(VOD_GRID_BENCH_QML)));
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window) {
        std::fprintf(stderr, "the harness did not load\n");
        return 1;
    }
    Bench bench(window, client, json);

    Series appendSmall, appendLarge, letterSmall, letterLarge, emptySmall, emptyLarge;
    // A round of each unmeasured first: the first cards compile their bindings
    // and the first posters travel.
    bool ok = bench.appendPage(kSmallAppend) && bench.appendPage(kLarge) && bench.typeLetter(kSmallSearch)
              && bench.typeLetter(kLarge);
    for (int run = 0; ok && run < runs; ++run) {
        // small, large, large, small, ...: a drift over the run weighs on both.
        const bool smallFirst = run % 2 == 0;
        for (const bool small : {smallFirst, !smallFirst}) {
            const auto appended = bench.appendPage(small ? kSmallAppend : kLarge);
            const auto typed = appended ? bench.typeLetter(small ? kSmallSearch : kLarge) : std::nullopt;
            if (!typed) {
                ok = false;
                break;
            }
            (small ? appendSmall : appendLarge).add(*appended);
            (small ? letterSmall : letterLarge).add(typed->first);
            (small ? emptySmall : emptyLarge).add(typed->second);
        }
    }
    if (!ok) {
        std::fprintf(stderr, "vod_grid_bench: %s\n", qPrintable(bench.failure()));
        return 1;
    }

    const QByteArray api = window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software
                               ? QByteArray("software")
                               : backend.toUtf8();
    std::printf("Movie grid at scale in a real window (%d runs each, alternating, medians; %s scene graph)\n", runs,
                api.constData());
    std::printf("  MoviesPage on CatalogFilterModel over CatalogListModel, %dx%d, %d columns, posters over loopback\n",
                window->width(), window->height(), bench.grid()->property("columns").toInt());
    std::printf("  models = the change call itself (list model, proxy, what they notify); taken = GUI-thread work\n"
                "  until the grid is laid out; shown = until the next frame is swapped (what the user waits for)\n\n");

    std::printf("One further page of %d movies, the grid scrolled to the middle\n", kPageSize);
    std::printf("  %-50s %12s %12s %8s\n", "", "120 loaded", "20,000", "ratio");
    printPair(appendSmall, appendLarge);
    const auto [yBefore, yAfter] = bench.lastContentY();
    const auto [cardBefore, cardAfter] = bench.lastCards();
    std::printf("  scroll position kept: yes (contentY %.0f -> %.0f with 20,000 loaded)\n", yBefore, yAfter);
    std::printf("  first visible card kept: yes (#%d %s -> #%d %s; %s)\n\n", cardBefore.index, qPrintable(cardBefore.id),
                cardAfter.index, qPrintable(cardAfter.id),
                cardBefore.item == cardAfter.item ? "the same card item" : "a new card item");

    std::printf("One search letter \"%s\" typed into the empty field (%d of 1,200 match, %d of 20,000)\n",
                qPrintable(kLetter), bench.matches(kSmallSearch), bench.matches(kLarge));
    std::printf("  %-50s %12s %12s %8s\n", "", "1,200", "20,000", "ratio");
    printPair(letterSmall, letterLarge);
    std::printf("The field emptied again (all shown)\n");
    printPair(emptySmall, emptyLarge);
    if (bench.askedDuringChanges() > 0)
        std::printf("\n  note: the grid asked for more %d times during measured changes (not answered)\n",
                    bench.askedDuringChanges());
    if (bench.restless())
        std::printf("\n  note: the window did not always come to rest before a run (frames kept coming)\n");
    return 0;
}

#include "vod_grid_bench.moc"
