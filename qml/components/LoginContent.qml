import QtQuick
import QtQuick.Controls.Basic
import "../logic/AuthCode.js" as AuthCode

// Sign-in with an access code: the code field with its editing rules,
// show/hide, progress, counter, error and the sign-in button.
Column {
    id: root

    required property var shell

    readonly property string code: AuthCode.sanitizeCode(shell.authCode)
    readonly property bool busy: apiClient.busy
    readonly property real codeLetterSpacing: shell.showAuthCode ? 1.8 : 1.2
    // 22 pixels where the grouped code fits, smaller where the display font
    // (or its substitute) is too wide for the field.
    readonly property int codeFontSize: {
        var available = codeField.width - codeField.leftPadding - codeField.rightPadding - 6 - 19 * codeLetterSpacing;
        if (codeMetrics.advanceWidth <= 0 || available <= 0)
            return 22;
        return Math.max(14, Math.min(22, Math.floor(22 * available / codeMetrics.advanceWidth)));
    }

    spacing: 14

    Text {
        text: "Erişim Kodu"
        color: root.shell.textPrimary
        font.pixelSize: 16
        font.bold: true
    }

    TextMetrics {
        id: codeMetrics
        font.family: "Space Grotesk"
        font.pixelSize: 22
        font.bold: true
        text: "K7Q2 M9XA 4TPR 8VNC"
    }

    AppField {
        id: codeField
        objectName: "authCodeField"
        width: parent.width
        height: 76
        placeholderText: "K7Q2 M9XA 4TPR 8VNC"
        echoMode: root.shell.showAuthCode ? TextInput.Normal : TextInput.Password
        passwordCharacter: "•"
        passwordMaskDelay: 0
        inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhPreferUppercase | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
        // Room for a pasted code in any written form (spaces, dashes); the edit
        // handler keeps the code itself at 16 characters.
        maximumLength: 64
        color: "#ffffff"
        font.family: "Space Grotesk"
        font.pixelSize: root.codeFontSize
        font.bold: true
        font.letterSpacing: root.codeLetterSpacing
        leftPadding: 24
        rightPadding: 102
        selectByMouse: true
        selectionColor: "#40ffffff"
        selectedTextColor: "#ffffff"

        cursorDelegate: Rectangle {
            id: caret
            width: 2
            color: root.shell.textPrimary
            visible: codeField.cursorVisible && blinkOn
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
            radius: 18
            border.width: 2
            border.color: codeField.activeFocus ? root.shell.accent : "#2e3747"
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#1a1a22" }
                GradientStop { position: 1.0; color: "#171921" }
            }
        }

        Component.onCompleted: {
            root.shell.authCodeField = codeField;
            root.shell.syncAuthCodeField(true);
        }
        Component.onDestruction: {
            if (root.shell.authCodeField === codeField)
                root.shell.authCodeField = null;
        }
        onActiveFocusChanged: {
            if (activeFocus)
                cursorPosition = length;
        }
        onTextEdited: root.shell.handleAuthCodeEdited(codeField)
        onAccepted: {
            if (loginButton.enabled)
                loginButton.clicked();
        }

        Rectangle {
            id: toggle
            objectName: "authCodeToggle"
            width: 82
            height: 56
            radius: 16
            anchors.right: parent.right
            anchors.rightMargin: 11
            anchors.verticalCenter: parent.verticalCenter
            border.width: 1
            border.color: root.shell.showAuthCode ? "#40ffffff" : "#26ffffff"
            gradient: Gradient {
                GradientStop { position: 0.0; color: root.shell.showAuthCode ? "#272b35" : "#222733" }
                GradientStop { position: 1.0; color: root.shell.showAuthCode ? "#1e212a" : "#1a1d25" }
            }

            Text {
                anchors.centerIn: parent
                text: root.shell.showAuthCode ? "Gizle" : "Göster"
                color: "#eef3fb"
                font.pixelSize: 13
                font.bold: true
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    root.shell.showAuthCode = !root.shell.showAuthCode;
                    root.shell.syncAuthCodeField(true);
                    codeField.forceActiveFocus();
                }
            }
        }
    }

    Row {
        id: progressRow
        objectName: "authProgress"
        width: parent.width
        spacing: 8

        Repeater {
            model: 4
            Rectangle {
                objectName: "authProgressBar" + index
                width: (progressRow.width - 24) / 4
                height: 8
                radius: 4
                color: index < root.shell.progressSegments() ? root.shell.accent : "#14ffffff"
            }
        }
    }

    Text {
        objectName: "authCodeCounter"
        width: parent.width
        horizontalAlignment: Text.AlignRight
        text: root.code.length + "/16"
        color: root.shell.textMuted
        font.pixelSize: 13
        font.bold: true
    }

    Text {
        objectName: "authError"
        width: parent.width
        visible: text.length > 0
        text: apiClient.lastError
        color: root.shell.danger
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }

    AppButton {
        id: loginButton
        objectName: "loginButton"
        width: parent.width
        text: root.busy ? "Giriş Yapılıyor..." : "OTURUM AÇ"
        enabled: !root.busy && root.code.length === 16
        onClicked: apiClient.loginByCode(AuthCode.sanitizeCode(root.shell.authCode), root.shell.authDeviceName)
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6

        Text {
            text: "Hesabınız yok mu?"
            color: root.shell.textMuted
            font.pixelSize: 15
        }
        Text {
            objectName: "createAccountLink"
            text: "Hesap Oluştur"
            color: root.shell.accentStrong
            font.pixelSize: 15
            font.bold: true

            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                cursorShape: Qt.PointingHandCursor
                onClicked: root.shell.startRegistration()
            }
        }
    }
}
