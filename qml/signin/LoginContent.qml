pragma ComponentBehavior: Bound
import QtQuick
import "../logic/AuthCode.js" as AuthCode
import qml

// Sign-in with an access code: the code field with its editing rules,
// show/hide, progress, counter, error and the sign-in button. The window owns
// the code; the field shows it grouped (or masked) and reports every edit.
Column {
    id: root

    // Inputs.
    property string code: ""
    property bool showCode: false
    property bool busy: false
    property string errorText: ""

    // Intents.
    signal codeEdited(string code)
    signal showCodeToggled()
    signal signInRequested(string code)
    signal registerRequested()

    readonly property string sanitizedCode: AuthCode.sanitizeCode(code)
    readonly property alias field: codeField
    // How much taller than one line the error message makes the content.
    readonly property real errorGrowth: Math.max(0, errorLine.implicitHeight - errorMetrics.implicitHeight)
    readonly property real codeLetterSpacing: showCode ? 1.8 : 1.2
    property bool fieldSyncing: false

    function writeField(text, cursor) {
        fieldSyncing = true;
        if (codeField.text !== text)
            codeField.text = text;
        codeField.cursorPosition = Math.min(cursor, codeField.text.length);
        fieldSyncing = false;
    }
    // Shows the window's code in the field's form, keeping the cursor where it
    // was unless asked to put it at the end.
    function syncField(moveCursorToEnd) {
        var targetText = AuthCode.fieldDisplayText(code, showCode);
        var targetCursor = moveCursorToEnd ? targetText.length : Math.min(codeField.cursorPosition, targetText.length);
        if (codeField.text === targetText && codeField.cursorPosition === targetCursor)
            return;
        writeField(targetText, targetCursor);
    }
    // A user edit of the field (typing, pasting, deleting anywhere).
    function handleEdit() {
        if (fieldSyncing)
            return;
        var edit = AuthCode.applyCodeEdit(codeField.text, codeField.cursorPosition, showCode);
        if (edit.code !== code)
            codeEdited(edit.code);
        if (codeField.text !== edit.text || codeField.cursorPosition !== edit.cursor)
            writeField(edit.text, edit.cursor);
    }

    onCodeChanged: syncField(false)
    onShowCodeChanged: syncField(true)
    // 22 pixels where the grouped code fits, smaller where the display font
    // (or its substitute) is too wide for the field.
    readonly property int codeFontSize: {
        var available = codeField.width - codeField.leftPadding - codeField.rightPadding - 6 - 19 * codeLetterSpacing;
        if (codeMetrics.advanceWidth <= 0 || available <= 0)
            return 22;
        return Math.max(14, Math.min(22, Math.floor(22 * available / codeMetrics.advanceWidth)));
    }

    spacing: Theme.space14

    Text {
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        text: "Erişim Kodu"
        color: Theme.textPrimary
        font.pixelSize: Theme.font16
        font.bold: true
    }

    TextMetrics {
        id: codeMetrics
        font.family: Theme.displayFont
        font.pixelSize: Theme.font22
        font.bold: true
        text: "K7Q2 M9XA 4TPR 8VNC"
    }

    AppField {
        id: codeField
        objectName: "authCodeField"
        width: parent.width
        height: 76
        placeholderText: "K7Q2 M9XA 4TPR 8VNC"
        Accessible.name: "Erişim Kodu"
        Accessible.description: "16 haneli erişim kodu"
        echoMode: root.showCode ? TextInput.Normal : TextInput.Password
        passwordCharacter: "•"
        passwordMaskDelay: 0
        inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhPreferUppercase | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
        // Room for a pasted code in any written form (spaces, dashes); the edit
        // handler keeps the code itself at 16 characters.
        maximumLength: 64
        color: Theme.textBright
        font.family: Theme.displayFont
        font.pixelSize: root.codeFontSize
        font.bold: true
        font.letterSpacing: root.codeLetterSpacing
        leftPadding: Theme.space24
        rightPadding: 102
        selectByMouse: true
        selectionColor: Theme.borderFocus
        selectedTextColor: Theme.textBright

        cursorDelegate: Rectangle {
            id: caret
            width: Theme.size2
            color: Theme.textPrimary
            visible: codeField.cursorVisible && caret.blinkOn
            property bool blinkOn: true
            Timer {
                interval: 530
                repeat: true
                running: codeField.cursorVisible
                onRunningChanged: caret.blinkOn = true
                onTriggered: caret.blinkOn = !caret.blinkOn
            }
            Connections {
                target: codeField
                function onCursorPositionChanged() { caret.blinkOn = true }
            }
        }

        background: Rectangle {
            radius: Theme.radius18
            border.width: Theme.stroke2
            border.color: codeField.activeFocus ? Theme.accent : "#2e3747"
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#1a1a22" }
                GradientStop { position: 1.0; color: "#171921" }
            }
        }

        // The screen opens with the keys in the field: typing goes straight into the code (and
        // with the code just issued already in it, Enter signs in).
        Component.onCompleted: root.syncField(true)
        Timer {
            interval: 0
            running: true
            onTriggered: {
                if (codeField.visible)
                    codeField.forceActiveFocus();
            }
        }
        onActiveFocusChanged: {
            if (activeFocus)
                cursorPosition = length;
        }
        onTextEdited: root.handleEdit()
        onAccepted: {
            if (loginButton.enabled)
                loginButton.clicked();
        }

        Rectangle {
            id: toggle
            objectName: "authCodeToggle"
            width: Theme.size82
            height: Theme.size56
            radius: Theme.radius16
            anchors.right: parent.right
            anchors.rightMargin: 11
            anchors.verticalCenter: parent.verticalCenter
            border.width: Theme.stroke1
            border.color: root.showCode ? Theme.borderFocus : Theme.cardBorder
            activeFocusOnTab: true
            Keys.onReturnPressed: root.showCodeToggled()
            Keys.onEnterPressed: root.showCodeToggled()
            Keys.onSpacePressed: function (event) { if (!event.isAutoRepeat) root.showCodeToggled(); }
            Accessible.role: Accessible.Button
            Accessible.name: root.showCode ? "Gizle" : "Göster"
            Accessible.description: "Erişim kodunu göster veya gizle"
            Accessible.checkable: true
            Accessible.checked: root.showCode
            Accessible.onPressAction: root.showCodeToggled()
            Accessible.onToggleAction: root.showCodeToggled()

            FocusRing {}
            gradient: Gradient {
                GradientStop { position: 0.0; color: root.showCode ? Theme.codeToggleOn : "#222733" }
                GradientStop { position: 1.0; color: root.showCode ? "#1e212a" : Theme.codeToggleOff }
            }

            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: root.showCode ? "Gizle" : "Göster"
                color: Theme.codeToggleText
                font.pixelSize: Theme.font13
                font.bold: true
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    root.showCodeToggled();
                    codeField.forceActiveFocus();
                }
            }
        }
    }

    Row {
        id: progressRow
        objectName: "authProgress"
        width: parent.width
        spacing: Theme.space8

        Repeater {
            model: 4
            Rectangle {
                id: progressBar
                required property int index
                objectName: "authProgressBar" + progressBar.index
                width: (progressRow.width - 24) / 4
                height: Theme.size8
                radius: Theme.radius4
                color: progressBar.index < AuthCode.progressSegments(root.code) ? Theme.accent : Theme.tile
            }
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "authCodeCounter"
        Accessible.role: Accessible.StaticText
        Accessible.name: root.sanitizedCode.length + " / 16 karakter"
        width: parent.width
        horizontalAlignment: Text.AlignRight
        text: root.sanitizedCode.length + "/16"
        color: Theme.textMuted
        font.pixelSize: Theme.font13
        font.bold: true
    }

    // The error line's room is kept while there is no error, so the card does not jump when one
    // comes; a message longer than a line grows it (errorGrowth) below.
    Item {
        objectName: "authErrorSlot"
        width: parent.width
        height: Math.max(errorLine.implicitHeight, errorMetrics.implicitHeight)

        Text {
            id: errorLine
            textFormat: Text.PlainText
            objectName: "authError"
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            onTextChanged: A11y.announce(this, text)
            width: parent.width
            visible: text.length > 0
            text: root.errorText
            color: Theme.danger
            font.pixelSize: Theme.font13
            wrapMode: Text.Wrap
        }
        Text {
            id: errorMetrics
            textFormat: Text.PlainText
            visible: false
            text: "Ğ"
            font: errorLine.font
        }
    }

    AppButton {
        id: loginButton
        objectName: "loginButton"
        width: parent.width
        text: root.busy ? "Giriş Yapılıyor..." : "OTURUM AÇ"
        enabled: !root.busy && root.sanitizedCode.length === 16
        onClicked: root.signInRequested(root.sanitizedCode)
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Theme.space6

        Text {
            textFormat: Text.PlainText
            text: "Hesabınız yok mu?"
            color: Theme.textMuted
            font.pixelSize: Theme.font15
        }
        LinkText {
            objectName: "createAccountLink"
            text: "Hesap Oluştur"
            onActivated: root.registerRequested()
        }
    }
}
