// Qt Quick Test runner for the live page's filter library (qml/logic/LiveFilters.js)
// and the Turkish collation it is given, both taken from the compiled module.

#include <QQmlEngine>
#include <QtQuickTest>

class LiveLogicSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // The module "qml" lives at qrc:/qml/.
        engine->addImportPath(QStringLiteral("qrc:/"));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(live_logic, LiveLogicSetup)

#include "live_logic.moc"
