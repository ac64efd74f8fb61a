import QtQuick

// Translucent panel; users override fill and radius.
Rectangle {
    radius: 28
    color: "#cc0d121c"
    border.width: 1
    border.color: "#1affffff"
}
