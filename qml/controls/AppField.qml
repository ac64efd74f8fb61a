pragma ComponentBehavior: Bound
import QtQuick
import qml

// Single-line text field of the dark theme, on Qt Quick's own TextInput for the
// reason AppButton gives: a placeholder, and a background that a field may
// replace. Without a height of its own it is Theme.fieldHeight tall.
TextInput {
    id: control

    property string placeholderText: ""
    property color placeholderTextColor: Theme.placeholder
    property color textPrimary: Theme.textPrimary
    property color borderSoft: Theme.borderSoft
    // Drawn behind the text and filling the field.
    property Item background: Rectangle {
        radius: Theme.radius16
        color: "#0dffffff"
        border.width: Theme.stroke1
        border.color: control.activeFocus ? Theme.borderFocus : control.borderSoft
    }

    color: textPrimary
    selectionColor: Theme.accentGlow
    selectedTextColor: textPrimary
    font.pixelSize: Theme.font15
    leftPadding: Theme.space16
    rightPadding: Theme.space16
    // The implicit height of a TextInput is its text's plus the padding: the
    // padding makes up the rest of the field's height.
    topPadding: Math.max(0, Math.floor((Theme.fieldHeight - contentHeight) / 2))
    bottomPadding: Math.max(0, Theme.fieldHeight - contentHeight - topPadding)
    verticalAlignment: TextInput.AlignVCenter
    selectByMouse: true
    activeFocusOnTab: true
    Accessible.role: Accessible.EditableText
    Accessible.name: placeholderText
    Accessible.editable: !readOnly

    onBackgroundChanged: control.placeBackground()
    Component.onCompleted: control.placeBackground()

    function placeBackground() {
        if (!control.background)
            return;
        control.background.parent = control;
        control.background.z = -1;
        control.background.anchors.fill = control;
    }

    FocusRing {}

    Text {
        x: control.leftPadding
        width: Math.max(0, control.width - control.leftPadding - control.rightPadding)
        height: control.height
        textFormat: Text.PlainText
        text: control.placeholderText
        visible: control.length === 0 && control.preeditText.length === 0
        color: control.placeholderTextColor
        font: control.font
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: control.horizontalAlignment
        elide: Text.ElideRight
    }
}
