#pragma once

// Ordering of the live page's chips by Turkish collation (Ç after C, ı before i,
// Ö after O), which the QML engine's string comparison does not know.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class LiveUiHelpers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit LiveUiHelpers(QObject *parent = nullptr);

    // Negative, zero or positive as a sorts before, with or after b in Turkish.
    Q_INVOKABLE static int compareText(const QString &a, const QString &b);
};
