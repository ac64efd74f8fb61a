pragma Singleton
import QtQuick

QtObject {
    readonly property color dialogFill: "#0d121c"
    readonly property int font15: 15
}
