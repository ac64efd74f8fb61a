pragma ComponentBehavior: Bound
import QtQuick
import qml

// The round close button of a modal card, with a drawn cross.
Rectangle {
    id: button

    signal clicked()

    width: Theme.size46
    height: Theme.size46
    radius: 23
    color: Theme.panelSoft
    border.width: Theme.stroke1
    border.color: Theme.rowBorder
    scale: pointer.pressed ? 0.95 : 1

    activeFocusOnTab: true
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    Keys.onSpacePressed: button.clicked()
    Accessible.role: Accessible.Button
    Accessible.name: "Kapat"
    Accessible.onPressAction: button.clicked()
    FocusRing {}

    Canvas {
        anchors.centerIn: parent
        width: Theme.size18
        height: Theme.size18
        onPaint: {
            var ctx = getContext("2d");
            ctx.reset();
            ctx.strokeStyle = Theme.textSoft;
            ctx.lineWidth = 2.2;
            ctx.lineCap = "round";
            ctx.beginPath();
            ctx.moveTo(4, 4);
            ctx.lineTo(14, 14);
            ctx.moveTo(14, 4);
            ctx.lineTo(4, 14);
            ctx.stroke();
        }
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
