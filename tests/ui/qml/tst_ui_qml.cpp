// Qt Quick Test runner for the window's QML: every tst_*.qml below this folder (sub-folders
// included, so a feature adds its tests by adding a file). The tests take the JavaScript
// libraries, the singletons and the documents from the compiled module, exactly as the window
// does: "import qml" or "qrc:/qml/...".

#include <QQmlEngine>
#include <QtQuickTest>

class UiQmlSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // The module "qml" lives at qrc:/qml/; its documents are found through its qmldir there.
        engine->addImportPath(QStringLiteral("qrc:/"));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(ui_qml, UiQmlSetup)

#include "tst_ui_qml.moc"
