pragma ComponentBehavior: Bound
import QtQuick
import qml

// The app's push button: red primary or slate secondary. No hover look; Tab
// reaches it, Enter or Space presses it, and its focus ring shows only while the
// keyboard is in use. Made of Qt Quick's own items:
// the sign-in screen that every start shows first uses it, and the controls
// module would bring its plugins and style into that first frame.
Item {
    id: control

    property string text: ""
    property bool secondary: false
    property real leftPadding: Theme.space28
    property real rightPadding: Theme.space28
    readonly property alias down: area.pressed
    property alias font: label.font
    // The label, under the name a control gives it.
    readonly property alias contentItem: label

    // What a screen reader calls it, when the label alone does not say what it acts on.
    property string accessibleName: text
    // The control to default to in a dialog (Enter presses it).
    property bool defaultButton: false
    // Rounded like its background, for the focus ring.
    readonly property int radius: Theme.controlRadius

    signal clicked()

    function press() {
        if (control.enabled && control.visible)
            control.clicked();
    }

    implicitWidth: leftPadding + label.implicitWidth + rightPadding
    implicitHeight: Theme.buttonHeight
    opacity: enabled ? 1 : 0.45
    scale: down ? 0.97 : 1

    activeFocusOnTab: true
    Keys.onReturnPressed: control.press()
    Keys.onEnterPressed: control.press()
    Keys.onSpacePressed: function (event) { if (!event.isAutoRepeat) control.press(); }
    onEnabledChanged: A11y.stateChanged(control)

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.defaultButton: defaultButton
    Accessible.onPressAction: control.press()

    Behavior on scale {
        NumberAnimation { duration: Theme.duration150; easing.type: Easing.OutCubic }
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.controlRadius
        border.width: Theme.stroke1
        border.color: control.secondary ? (control.down ? "#4a5568" : "#2d3748")
                                        : (control.down ? "#ff1a25" : Theme.accent)
        gradient: Gradient {
            GradientStop {
                position: 0.0
                color: control.secondary ? (control.down ? Theme.surfaceRaised : Theme.slate)
                                         : (control.down ? Theme.dangerStrong : "#dc2626")
            }
            GradientStop {
                position: 1.0
                color: control.secondary ? (control.down ? Theme.surfaceBorder : Theme.panelSoft)
                                         : (control.down ? Theme.dangerDeep : Theme.dangerStrong)
            }
        }
    }

    Text {
        id: label
        x: control.leftPadding
        width: Math.max(0, control.width - control.leftPadding - control.rightPadding)
        height: control.height
        textFormat: Text.PlainText
        text: control.text
        font.family: Theme.displayFont
        font.pixelSize: Theme.font15
        font.bold: true
        color: control.secondary ? Theme.textSoft : Theme.textBright
        opacity: control.enabled ? 1 : 0.5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    FocusRing {}

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: control.clicked()
    }
}
