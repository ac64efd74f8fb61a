// The parental PIN's verifier against guessing: the time of one check with the former cost
// (Argon2id at libsodium's "interactive" limits, stored bare) and with today's ("moderate", sealed
// with the per-user key), measured side by side in one run, and what trying all 10,000 four-digit
// PINs one after another takes on this machine at each.
//
//   ./build/bin/pin_bench [tries]

#include "store/PinVerifier.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double medianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvale Pro Bench"));
    QStandardPaths::setTestModeEnabled(true); // the per-user key of a throw-away test folder
    if (sodium_init() < 0)
        return 1;
    const int tries = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    char bare[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(bare, "2580", 4, crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return 1;
    const QString former = QString::fromLatin1(bare);
    const QString today = corvale::store::makePinVerifier(QStringLiteral("2580"), corvale::store::defaultPinCost());
    if (today.isEmpty())
        return 1;

    std::vector<double> formerMs, todayMs;
    for (int i = 0; i < tries; ++i) {
        // Alternating, so both see the same machine load.
        for (int which = 0; which < 2; ++which) {
            QElapsedTimer t;
            t.start();
            const auto check = corvale::store::checkPin(QStringLiteral("%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
                                                        which == 0 ? former : today);
            const double ms = t.nsecsElapsed() / 1e6;
            if (check == corvale::store::PinCheck::Unusable)
                return 1;
            (which == 0 ? formerMs : todayMs).push_back(ms);
        }
    }
    const double f = medianMs(formerMs);
    const double n = medianMs(todayMs);
    std::printf("PIN check, median of %d tries (one core):\n", tries);
    std::printf("  former  Argon2id interactive (64 MiB, 2 passes), bare : %8.1f ms a try, 10,000 PINs %6.1f min\n", f,
                f * 10000 / 60000.0);
    std::printf("  today   Argon2id moderate (256 MiB, 3 passes), sealed : %8.1f ms a try, 10,000 PINs %6.1f min\n", n,
                n * 10000 / 60000.0);
    std::printf("  today / former: %.2f (goal: at least libsodium's moderate per try; without the per-user key the\n"
                "  sealed verifier cannot be tried at all)\n",
                f > 0 ? n / f : 0.0);
    return 0;
}
