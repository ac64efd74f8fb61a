pragma ComponentBehavior: Bound
import QtQuick
import qml

// Header account button: a drawn person tile and the account code, masked
// until its reveal toggle (the same "Göster"/"Gizle" as the sign-in field).
Rectangle {
    id: root

    property string label: "Profil"
    property bool compact: false
    // The label is the account code: the toggle shows while there is one.
    property bool hasCode: false
    property bool codeShown: false
    property color textPrimary: Theme.textPrimary
    property color borderSoft: Theme.borderSoft

    signal clicked()
    signal revealToggled()

    width: compact ? 256 : 300
    height: compact ? 56 : 62
    radius: Theme.radius8
    color: "#0affffff"
    border.width: Theme.stroke1
    border.color: borderSoft

    Rectangle {
        id: tile
        x: (root.height - height) / 2
        anchors.verticalCenter: parent.verticalCenter
        width: Theme.size50
        height: Theme.size50
        radius: Theme.radius6
        color: Theme.pillFill

        Canvas {
            anchors.centerIn: parent
            width: Theme.size28
            height: Theme.size28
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
        anchors.leftMargin: Theme.space12
        anchors.right: reveal.visible ? reveal.left : parent.right
        anchors.rightMargin: reveal.visible ? 8 : 12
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

    Rectangle {
        id: reveal
        objectName: "profilePillReveal"
        visible: root.hasCode
        anchors.right: parent.right
        anchors.rightMargin: Theme.space8
        anchors.verticalCenter: parent.verticalCenter
        width: Theme.size58
        height: root.height - 20
        radius: Theme.radius8
        border.width: Theme.stroke1
        border.color: root.codeShown ? Theme.borderFocus : Theme.cardBorder
        color: root.codeShown ? Theme.codeToggleOn : Theme.codeToggleOff
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: root.codeShown ? "Kodu gizle" : "Kodu göster"
        Accessible.onPressAction: root.revealToggled()
        Keys.onReturnPressed: root.revealToggled()
        Keys.onEnterPressed: root.revealToggled()
        Keys.onSpacePressed: root.revealToggled()

        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: root.codeShown ? "Gizle" : "Göster"
            color: Theme.codeToggleText
            font.pixelSize: Theme.font12
            font.bold: true
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            color: "transparent"
            border.width: Theme.stroke2
            border.color: Theme.borderFocus
            visible: reveal.activeFocus
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.revealToggled()
        }
    }
}
