// Qt Quick Test runner for the window's JavaScript libraries (qml/logic). The
// tests load the libraries and the UiHelpers singleton from the compiled
// module, exactly as the window does.

#include <QtQuickTest>

QUICK_TEST_MAIN(ui_logic)
