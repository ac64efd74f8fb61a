// Runs the real start-up with a main document that cannot load: the process must end with
// exit code 1 before any event loop, and the trace must say why.
#include "app/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    const int code = corvale::startup::run(argc, argv, QUrl(QStringLiteral("qrc:/broken/Main.qml")));

    QFile trace(QDir(QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath()).filePath("corvale-startup.log"));
    if (!trace.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "FAIL: no trace file\n");
        return 2;
    }
    const QStringList lines = QString::fromUtf8(trace.readAll()).split('\n', Qt::SkipEmptyParts);
    const int warning = lines.indexOf(QRegularExpression("^qml-warning: .*Main\\.qml.*"));
    const QStringList tail = lines.mid(lines.size() - 3);
    const QStringList expectedTail{"startup: loading-main-qml", "startup: root-count=0", "startup: root-empty"};
    bool ok = code == 1 && lines.value(0) == "startup: enter-main" && warning > 0
              && lines.count("startup: enter-main") == 1;
    // Warnings may arrive between loading and the root count; the last two lines are fixed.
    ok = ok && tail.mid(1) == expectedTail.mid(1) && lines.contains("startup: loading-main-qml");
    ok = ok && !lines.join('\n').contains("post-show");
    std::printf("exit code %d, trace:\n%s\n", code, qPrintable(lines.join('\n')));
    std::printf(ok ? "1 passed, 0 failed\n" : "0 passed, 1 failed\n");
    return ok ? 0 : 1;
}
