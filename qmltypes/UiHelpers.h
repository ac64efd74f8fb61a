#pragma once

// C++ type registered for QML (singleton UiHelpers).
//
// Small desktop services for the QML window that plain JavaScript cannot do
// right: Turkish case mapping (the engine's locale functions ignore İ/ı),
// the built-in support links (build settings) and opening a link in the
// system's handler, restricted to web addresses.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class UiHelpers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString defaultWhatsappUrl READ defaultWhatsappUrl CONSTANT)
    Q_PROPERTY(QString defaultTelegramUrl READ defaultTelegramUrl CONSTANT)

public:
    explicit UiHelpers(QObject *parent = nullptr);

    static QString defaultWhatsappUrl();
    static QString defaultTelegramUrl();

    // Case mapping by Turkish rules: i ↔ İ, ı ↔ I.
    Q_INVOKABLE static QString toUpper(const QString &text);
    Q_INVOKABLE static QString toLower(const QString &text);

    // True when the text is an absolute http or https address with a host and
    // nothing that a link handler could take as a second argument.
    Q_INVOKABLE static bool isWebLink(const QString &text);
    // Opens a web link in the system's handler; anything else is ignored.
    Q_INVOKABLE static bool openWebLink(const QString &text);
};
