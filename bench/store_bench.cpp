// The personal store's figures, side by side in one run:
//  - what a position save costs the GUI thread through PersonalStore (queued to its worker), beside
//    the same save written on the calling thread through StoreDatabase;
//  - the continue-watching query and the resumable load with 10,000 titles stored.

#include "bench/BenchSupport.h"
#include "store/PersonalStore.h"
#include "store/StoreDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace corvale::store;

namespace {

// Fills one database file with kTitles rows, copies it, then puts the same run of position saves
// through both copies: first straight through StoreDatabase, then through PersonalStore. The fill
// has to finish before the copy, and the copy before either timed part, so that both start from
// equal contents. Each timed call adds one sample in microseconds to a vector, and medians and
// percentiles of those vectors are what gets printed.
constexpr int kTitles = 10'000;
// Smaller than kTitles, so i % kTitles never wraps and each save in a loop goes to a different
// title.
constexpr int kSaves = 2'000;

// Divides as a double, so calls shorter than a microsecond still count: 1500 ns gives 1.5.
double microseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1000.0;
}

// Sorts its own copy, leaving the caller's samples in order. p runs from 0 to 1 and the index is
// cut down, not rounded: 200 samples at 0.95 give 0.95 * 199 = 189.05, so element 189; 1.0 gives
// the maximum.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[size_t(p * double(values.size() - 1))];
}

// The same i gives the same kind and id each time, which lets the timed saves name titles the fill
// has stored. Positions run from 60 to 5059, below the duration even with the 15 seconds added
// later.
TitleRecord title(int i)
{
    TitleRecord r;
    r.kind = i % 3 ? QStringLiteral("movie") : QStringLiteral("episode");
    r.id = QStringLiteral("t%1").arg(i);
    r.title = QStringLiteral("Başlık %1").arg(i);
    r.artwork = QStringLiteral("https://img.example/%1.jpg").arg(i);
    r.positionSeconds = 60 + i % 5000;
    r.durationSeconds = 7200;
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    corvale::bench::useThrowawayHome(home);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;

    // The same 10,000 titles in both files.
    {
        StoreDatabase db(QStringLiteral("fill"));
        // PersonalStore::fileNameFor names the file for the account id used further down, so the
        // store finds this data there.
        if (db.open(dir.filePath(PersonalStore::fileNameFor(QStringLiteral("bench")))) != StoreDatabase::OpenResult::Opened)
            return 1;
        for (int i = 0; i < kTitles; ++i)
            db.saveProgress(title(i), i);
    }
    QFile::copy(dir.filePath(PersonalStore::fileNameFor(QStringLiteral("bench"))), dir.filePath(QStringLiteral("direct.sqlite")));

    // Direct writes on the calling thread, as the GUI thread would pay without the worker.
    std::vector<double> direct;
    {
        StoreDatabase db(QStringLiteral("direct"));
        db.open(dir.filePath(QStringLiteral("direct.sqlite")));
        for (int i = 0; i < kSaves; ++i) {
            TitleRecord r = title(i % kTitles);
            r.positionSeconds += 15;
            QElapsedTimer t;
            t.start();
            // Continues after the fill's last value, 9999, so these saves carry later values than
            // any stored row.
            db.saveProgress(r, kTitles + i);
            direct.push_back(microseconds(t));
        }

        std::vector<double> query;
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer t;
            t.start();
            const QList<TitleRecord> row = db.continueWatching();
            query.push_back(microseconds(t));
            // A short or empty row would make the query look cheaper than it is, so the run ends
            // instead.
            if (row.size() != kContinueWatchingLimit)
                return 1;
        }
        std::vector<double> load;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            db.resumableTitles();
            load.push_back(microseconds(t));
        }
        std::printf("continue-watching query, %d titles stored: median %.1f us, p95 %.1f us\n", kTitles,
                    corvale::bench::median(query), percentile(query, 0.95));
        std::printf("resumable titles loaded at sign-in (%d): median %.1f ms\n", kTitles,
                    corvale::bench::median(load) / 1000.0);
    }

    // Through PersonalStore: the GUI thread's share only (the worker writes beside it).
    std::vector<double> queued;
    double drainMs = 0;
    {
        PersonalStore store;
        store.setDataFolder(dir.path());
        store.setAccountId(QStringLiteral("bench"));
        // Keeps work left over from opening the account out of the first samples.
        store.waitForIdle();
        const QVariantMap details{{QStringLiteral("title"), QStringLiteral("Başlık")}};
        for (int i = 0; i < kSaves; ++i) {
            const TitleRecord r = title(i % kTitles);
            QElapsedTimer t;
            t.start();
            store.savePosition(r.kind, r.id, r.positionSeconds + 15, r.durationSeconds, details);
            queued.push_back(microseconds(t));
            if (i % 50 == 0)
                QCoreApplication::processEvents(); // the row's refreshes arrive as in the window
        }
        // Times only what is still queued after the loop, not all the writing.
        QElapsedTimer t;
        t.start();
        store.waitForIdle();
        drainMs = microseconds(t) / 1000.0;
    }

    std::printf("position save on the GUI thread, through the worker: median %.1f us, p99 %.1f us, max %.1f us\n",
                corvale::bench::median(queued), percentile(queued, 0.99), percentile(queued, 1.0));
    std::printf("position save written on the calling thread:          median %.1f us, p99 %.1f us, max %.1f us\n",
                corvale::bench::median(direct), percentile(direct, 0.99), percentile(direct, 1.0));
    std::printf("ratio direct/queued (median): %.1fx; worker caught up %.1f ms after the last of %d saves\n",
                corvale::bench::median(direct) / std::max(0.001, corvale::bench::median(queued)), drainMs, kSaves);
    return 0;
}
