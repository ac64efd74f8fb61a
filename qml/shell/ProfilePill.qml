import QtQuick
import qml

// Header account button: a drawn person tile and the account code.
Rectangle {
    id: root

    property string label: "Profil"
    property bool compact: false
    property color textPrimary: Theme.textPrimary
    property color borderSoft: Theme.borderSoft

    signal clicked()

    width: compact ? 208 : 248
    height: compact ? 56 : 62
    radius: 8
    color: "#0affffff"
    border.width: 1
    border.color: borderSoft

    Rectangle {
        id: tile
        x: (root.height - height) / 2
        anchors.verticalCenter: parent.verticalCenter
        width: 50
        height: 50
        radius: 6
        color: Theme.pillFill

        Canvas {
            anchors.centerIn: parent
            width: 28
            height: 28
            onPaint: {
                var ctx = getContext("2d");
                ctx.reset();
                ctx.strokeStyle = "#f4f7fb";
                ctx.lineWidth = 2.25;
                ctx.lineCap = "round";
                ctx.beginPath();
                ctx.arc(14, 9.5, 5.5, 0, 2 * Math.PI);
                ctx.stroke();
                ctx.beginPath();
                ctx.arc(14, 27, 10.5, Math.PI * 1.08, Math.PI * 1.92);
                ctx.stroke();
            }
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "profilePillLabel"
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        elide: Text.ElideRight
        color: root.textPrimary
        font.pixelSize: root.compact ? 13 : 14
        font.bold: true
    }

    activeFocusOnTab: true
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()
    // The account code stays off the screen reader: it is a sign-in secret.
    Accessible.role: Accessible.Button
    Accessible.name: "Profil"
    Accessible.onPressAction: root.clicked()
    FocusRing {}

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
