import QtQuick

Rectangle {
    radius: 12
    spacing: 0
    color: "#0D121C"
    Text { font.pixelSize: 15 } // font.pixelSize: 15 in a comment is no use
    Item { width: 12; height: 7 }
}
