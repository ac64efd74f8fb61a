// Local search over 20,000 movies: CatalogFilterModel on CatalogListModel, the
// pair the catalogue pages use, fed records built by the client's own builder.
//
// Prints:
//  - the cost of one keystroke: typing a two-word search letter by letter and
//    erasing it again, each change timed from setting the text to the proxy's
//    last removed or inserted row (no view attached: the proxy's own share);
//    the first letter and the emptied field apart, as they move thousands of
//    scattered rows and the proxy pays for each run of rows it reports;
//  - the cost of folding every title once, paid when a new listing arrives;
//  - the cost of one appended page of 120 movies while a search is active.
//
// Usage: catalog_filter_bench [runs]   (default 7)

#include "api/CatalogRecords.h"
#include "bench/BenchSupport.h"
#include "qmltypes/CatalogFilterModel.h"
#include "qmltypes/CatalogListModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <vector>

using corvale::bench::median;

namespace {

constexpr int kMovieCount = 20000;
constexpr int kPageSize = 120;

const char *const kWords[] = {"Uzun", "Kısa", "Kayıp", "Işıklı", "İstanbul", "Gece", "Yolculuk", "Sır", "Deniz",
                              "Dağ", "Şehir", "Çocuk", "Öykü", "Gölge", "Ilık", "Rüzgar", "Son", "İlk", "Büyük",
                              "Sessiz", "Kırmızı", "Eski", "Yaz", "Kış", "Bahar"};
constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));
const char *const kGroups[] = {"Aksiyon", "Dram", "Komedi", "Belgesel", "Çocuk", "Korku", "Bilim Kurgu", "Yerli"};

QVariantMap movie(int n)
{
    const QString title = QStringLiteral("%1 %2 %3 %4")
                              .arg(QString::fromUtf8(kWords[n % kWordCount]),
                                   QString::fromUtf8(kWords[(n / kWordCount) % kWordCount]),
                                   QString::fromUtf8(kWords[(n / (kWordCount * kWordCount)) % kWordCount]))
                              .arg(1960 + n % 65);
    return CatalogRecords::movieRecord(QJsonObject{
        {"id", QStringLiteral("mv-%1").arg(n, 6, 10, QLatin1Char('0'))},
        {"title", title},
        {"posterUrl", QStringLiteral("https://img.corvale.example/posters/mv-%1.jpg").arg(n)},
        {"groupTitle", QString::fromUtf8(kGroups[n % 8])},
        {"streamUrl", QStringLiteral("https://vod.corvale.example/movie/%1.mp4").arg(n)},
        {"playbackAllowed", n % 9 != 0}});
}

// Publishes its movies as ApiClient does: one list property, pages appended in place.
class MovieClient : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList movies READ movies NOTIFY moviesChanged)

public:
    QVariantList movies() const { return m_movies; }
    void replace(const QVariantList &movies)
    {
        m_movies = movies;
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, argc > 1 ? QByteArray(argv[1]).toInt() : 7);

    QVariantList all;
    all.reserve(kMovieCount);
    for (int n = 0; n < kMovieCount; ++n)
        all.append(movie(n));
    QVariantList page;
    for (int n = kMovieCount; n < kMovieCount + kPageSize; ++n)
        page.append(movie(n));

    // Typed, then erased, one change at a time.
    const QString search = QStringLiteral("istanbul gece");
    std::vector<QString> keystrokes;
    for (qsizetype i = 1; i <= search.size(); ++i)
        keystrokes.push_back(search.left(i));
    for (qsizetype i = search.size() - 1; i >= 0; --i)
        keystrokes.push_back(search.left(i));

    std::vector<double> keystroke, firstLetter, clearing, fill, append;
    int firstLetterMatches = 0, finalMatches = 0;
    for (int run = 0; run < runs; ++run) {
        MovieClient client;
        client.replace(all);
        CatalogListModel list;
        list.setListProperty(QStringLiteral("movies"));
        list.setClient(&client);
        CatalogFilterModel filter;

        QElapsedTimer timer;
        timer.start();
        filter.setSourceModel(&list);
        filter.rowCount(); // the proxy builds its mapping on first use
        fill.push_back(timer.nsecsElapsed() / 1e6);

        std::vector<double> times;
        for (const QString &text : keystrokes) {
            timer.start();
            filter.setSearchText(text);
            const double ms = timer.nsecsElapsed() / 1e6;
            // The first letter and the emptied field move thousands of scattered
            // rows; they are reported on their own.
            if (text.size() == 1 && firstLetter.size() == size_t(run)) {
                firstLetter.push_back(ms);
                firstLetterMatches = filter.count();
            } else if (text.isEmpty()) {
                clearing.push_back(ms);
            } else {
                times.push_back(ms);
            }
        }
        keystroke.push_back(median(times));

        filter.setSearchText(QStringLiteral("gece"));
        timer.start();
        client.append(page);
        append.push_back(timer.nsecsElapsed() / 1e6);
        finalMatches = filter.count();
    }

    std::printf("Local catalogue search benchmark (%d runs, medians)\n", runs);
    std::printf("  %d movies, search \"%s\" typed and erased letter by letter, folded titles cached\n",
                kMovieCount, qPrintable(search));
    const auto line = [](const QString &label, double ms, const QString &note = QString()) {
        std::printf("  %-58s %8.3f ms%s\n", qPrintable(label), ms, qPrintable(note));
    };
    line(QStringLiteral("per keystroke, further letters and erasing back to one:"), median(keystroke));
    line(QStringLiteral("first letter (%1 of %2 stay):").arg(firstLetterMatches).arg(kMovieCount), median(firstLetter));
    line(QStringLiteral("field emptied (all %1 back):").arg(kMovieCount), median(clearing));
    line(QStringLiteral("folding every title once (a new listing):"), median(fill));
    line(QStringLiteral("one appended page of %1 with a search active:").arg(kPageSize), median(append),
         QStringLiteral("   (%1 matches after it)").arg(finalMatches));
    return 0;
}

#include "catalog_filter_bench.moc"
