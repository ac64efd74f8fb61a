#pragma once

// Shared by the fuzz targets: one Qt application object for the whole run, text from raw bytes, and a
// check that ends the run (a finding) with the input's meaning printed beside libFuzzer's report.

#include <QCoreApplication>
#include <QStandardPaths>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void ensureApp()
{
    static int argc = 1;
    static char name[] = "corvale-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = [] {
        QCoreApplication::setOrganizationName(QStringLiteral("CorvaleFuzz"));
        QCoreApplication::setApplicationName(QStringLiteral("CorvaleFuzz"));
        // Whatever a target writes (settings) goes to the test locations, never the user's.
        QStandardPaths::setTestModeEnabled(true);
        return new QCoreApplication(argc, argv);
    }();
    (void)app;
}

// Bytes as UTF-8 (invalid sequences become U+FFFD, as text from the network would).
inline QString text(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Splits the input at its first NUL: two independent texts from one input.
inline std::pair<QByteArray, QByteArray> split(const uint8_t *data, size_t size)
{
    const QByteArray all(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype nul = all.indexOf('\0');
    return nul < 0 ? std::pair{all, QByteArray()} : std::pair{all.left(nul), all.mid(nul + 1)};
}

[[noreturn]] inline void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz check failed: %s\n  %s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace fuzz

#define FUZZ_CHECK(cond, detail)                                                                               \
    do {                                                                                                       \
        if (!(cond))                                                                                           \
            ::fuzz::fail(#cond, (detail));                                                                     \
    } while (0)
