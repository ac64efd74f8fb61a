// C++ type registered for QML: the window's desktop services (see the header).
#include "qmltypes/UiHelpers.h"

#include <QDesktopServices>
#include <QLocale>
#include <QUrl>

#ifndef CORVALE_DEFAULT_WHATSAPP_URL
#define CORVALE_DEFAULT_WHATSAPP_URL ""
#endif
#ifndef CORVALE_DEFAULT_TELEGRAM_URL
#define CORVALE_DEFAULT_TELEGRAM_URL ""
#endif

UiHelpers::UiHelpers(QObject *parent)
    : QObject(parent)
{
}

QString UiHelpers::defaultWhatsappUrl()
{
    // The build setting must expand to a quoted literal, since QStringLiteral lays out its text at
    // compile time.
    return QStringLiteral(CORVALE_DEFAULT_WHATSAPP_URL).trimmed();
}

QString UiHelpers::defaultTelegramUrl()
{
    return QStringLiteral(CORVALE_DEFAULT_TELEGRAM_URL).trimmed();
}

QString UiHelpers::toUpper(const QString &text)
{
    // Built once, on first use; the fixed locale turns i into İ whatever language the system runs
    // in.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toUpper(text);
}

QString UiHelpers::toLower(const QString &text)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toLower(text);
}

bool UiHelpers::isWebLink(const QString &text)
{
    const QString value = text.trimmed();
    if (value.isEmpty())
        return false;
    for (const QChar c : value) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool UiHelpers::openWebLink(const QString &text)
{
    // The same trim and strict parsing as in the check, so what is opened is the address that was
    // checked.
    if (!isWebLink(text))
        return false;
    return QDesktopServices::openUrl(QUrl(text.trimmed(), QUrl::StrictMode));
}
