#include "app/LiveUiHelpers.h"

#include <QCollator>
#include <QLocale>

LiveUiHelpers::LiveUiHelpers(QObject *parent)
    : QObject(parent)
{
}

int LiveUiHelpers::compareText(const QString &a, const QString &b)
{
    // QCollator is not thread-safe; the UI calls this on the GUI thread only,
    // but a per-thread instance keeps it safe for tests and tools as well.
    thread_local const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Turkish, QLocale::Turkey));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return collator.compare(a, b);
}
