pragma ComponentBehavior: Bound
import QtQuick
import qml
import "../logic/AuthCode.js" as AuthCode

// A newly issued code: the staged reveal, copy and save, the acknowledgement
// and the way on to sign-in.
Column {
    id: root

    // Inputs: the issued code and where its staged reveal stands.
    property string issuedCode: ""
    property int revealedCount: 0
    property int scrambleSeed: 0
    property bool acknowledged: false

    // Intents.
    signal copyRequested()
    signal saveRequested()
    signal acknowledgeToggled()
    signal loginRequested()
    // On to sign-in with the code just issued.
    signal continueRequested()

    readonly property bool complete: AuthCode.registerRevealComplete(issuedCode, revealedCount)
    onCompleteChanged: {
        if (complete && codeBox.activeFocus)
            copyButton.forceActiveFocus();
        if (complete)
            A11y.announce(codeBox, codeBox.Accessible.name);
    }
    readonly property string animatedBuffer: AuthCode.animatedIssuedBuffer(issuedCode, revealedCount, scrambleSeed)

    spacing: Theme.space14

    Rectangle {
        id: codeBox
        objectName: "issuedCodeBox"
        width: parent.width
        height: 244
        radius: Theme.radius24
        border.width: Theme.stroke1
        border.color: root.complete ? "#314d70" : "#22ffffff"
        gradient: Gradient {
            GradientStop { position: 0.0; color: root.complete ? "#121b29" : "#0e121c" }
            GradientStop { position: 1.0; color: Theme.surfaceNight }
        }

        // The code as a screen reader reads it, once it is all there. The box has the keys
        // when the content opens, so the reader starts with it; the copy button takes them
        // once the code is complete.
        activeFocusOnTab: true
        Accessible.role: Accessible.StaticText
        Accessible.name: root.complete ? "Erişim Kodunuz: " + AuthCode.formatCode(root.issuedCode)
                                       : "Erişim kodu çözülüyor, " + root.revealedCount + "/16"
        Timer {
            interval: 0
            running: true
            onTriggered: codeBox.forceActiveFocus()
        }
        FocusRing {}

        Column {
            anchors.fill: parent
            anchors.margins: Theme.space20
            spacing: Theme.space16

            Item {
                width: parent.width
                height: Theme.size32

                Text {
                    textFormat: Text.PlainText
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Erişim Kodunuz"
                    color: Theme.textMuted
                    font.pixelSize: Theme.font13
                    font.bold: true
                }
                Rectangle {
                    objectName: "revealStatusPill"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    height: Theme.size32
                    radius: Theme.radius16
                    width: statusText.implicitWidth + 28
                    color: root.complete ? "#15374f" : "#1ae50914"
                    border.width: Theme.stroke1
                    border.color: root.complete ? "#2b688c" : Theme.chromeBorder

                    Text {
                        textFormat: Text.PlainText
                        id: statusText
                        anchors.centerIn: parent
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: root.complete ? "Hazır" : "Anahtar Çözülüyor"
                        color: root.complete ? "#9be7ff" : Theme.dangerText
                        font.pixelSize: 11
                        font.bold: true
                    }
                }
            }

            Row {
                id: segmentRow
                width: parent.width
                spacing: Theme.space10

                Repeater {
                    model: 4
                    CodeSegmentCard {
                        id: segment
                        required property int index
                        objectName: "codeSegment" + segment.index
                        width: Math.floor((segmentRow.width - 30) / 4)
                        displayText: AuthCode.issuedSegmentText(root.animatedBuffer, segment.index)
                        revealProgress: AuthCode.issuedSegmentRevealProgress(root.revealedCount, segment.index)
                        active: AuthCode.issuedSegmentActive(root.issuedCode, root.revealedCount, segment.index)
                        complete: AuthCode.issuedSegmentRevealCount(root.revealedCount, segment.index) >= 4
                        accentStrong: Theme.accentStrong
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.complete ? "Kod hazır. Kopyalayın veya kaydedin." : "16 hane tek tek doğrulanıyor..."
                color: Theme.textMuted
                font.pixelSize: Theme.font13
            }

            Rectangle {
                id: track
                width: parent.width
                height: 10
                radius: Theme.radius5
                color: "#13ffffff"

                Rectangle {
                    objectName: "revealProgressFill"
                    height: parent.height
                    radius: Theme.radius5
                    width: parent.width * AuthCode.registerRevealProgress(root.issuedCode, root.revealedCount)
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0.0; color: Theme.accentStrong }
                        GradientStop { position: 0.55; color: "#ff4556" }
                        GradientStop { position: 1.0; color: "#3fd3ff" }
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "revealCounter"
                width: parent.width
                horizontalAlignment: Text.AlignRight
                text: root.revealedCount + "/16"
                color: "#b8c4d8"
                font.pixelSize: Theme.font12
                font.bold: true
            }
        }
    }

    Rectangle {
        width: parent.width
        height: Theme.size86
        radius: Theme.radius20
        color: Theme.surfaceDusk
        border.width: Theme.stroke1
        border.color: Theme.lineRaised

        Row {
            anchors.fill: parent
            anchors.margins: Theme.space18
            spacing: Theme.space14

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: Theme.size42
                height: Theme.size42
                radius: Theme.radius14
                color: "#19e50914"
                border.width: Theme.stroke1
                border.color: Theme.lineStrong
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: "!"
                    color: Theme.dangerText
                    font.pixelSize: Theme.font20
                    font.bold: true
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 56
                spacing: Theme.space4
                Text {
                    textFormat: Text.PlainText
                    text: "Önemli"
                    color: Theme.textPrimary
                    font.family: Theme.displayFont
                    font.pixelSize: Theme.font15
                    font.bold: true
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: "Bu kodu kaybetmeyin. Kodunuzu saklamadan ilerlemeyin."
                    color: Theme.textMuted
                    font.pixelSize: Theme.font13
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    Row {
        width: parent.width
        spacing: Theme.space12

        AppButton {
            id: copyButton
            objectName: "copyCodeButton"
            accessibleName: "Kodu kopyala"
            secondary: true
            width: (parent.width - 12) / 2
            text: "Kopyala"
            enabled: root.complete
            onClicked: root.copyRequested()
        }
        AppButton {
            objectName: "saveCodeButton"
            accessibleName: "Kodu dosyaya kaydet"
            secondary: true
            width: (parent.width - 12) / 2
            text: "Kaydet"
            enabled: root.complete
            onClicked: root.saveRequested()
        }
    }

    Rectangle {
        objectName: "acknowledgeBox"
        width: parent.width
        height: Theme.size60
        radius: Theme.radius18
        color: root.acknowledged ? Theme.successFill : Theme.surfaceDusk
        border.width: Theme.stroke1
        border.color: root.acknowledged ? "#5530d19d" : Theme.borderSoft

        // Usable once the whole code is there, like the pointer's click.
        enabled: root.complete
        activeFocusOnTab: true
        Keys.onSpacePressed: function (event) { if (!event.isAutoRepeat) root.acknowledgeToggled(); }
        Keys.onReturnPressed: root.acknowledgeToggled()
        Keys.onEnterPressed: root.acknowledgeToggled()
        onEnabledChanged: A11y.stateChanged(this)
        Accessible.role: Accessible.CheckBox
        Accessible.name: "Hesap numaramı kaydettiğimi onaylıyorum"
        Accessible.checkable: true
        Accessible.checked: root.acknowledged
        Accessible.onPressAction: root.acknowledgeToggled()
        Accessible.onToggleAction: root.acknowledgeToggled()
        FocusRing {}

        Row {
            anchors.left: parent.left
            anchors.leftMargin: Theme.space18
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.space12

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: Theme.size24
                height: Theme.size24
                radius: Theme.radius12
                color: root.acknowledged ? Theme.success : Theme.pillBorder
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: root.acknowledged ? "OK" : ""
                    color: "#04140d"
                    font.pixelSize: 9
                    font.bold: true
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: "Hesap numaramı kaydettiğimi onaylıyorum"
                color: Theme.textPrimary
                font.pixelSize: Theme.font14
            }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: root.complete ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: {
                if (root.complete)
                    root.acknowledgeToggled();
            }
        }
    }

    AppButton {
        objectName: "goToLoginButton"
        width: parent.width
        text: "Giriş Ekranına Geç"
        enabled: root.complete && root.acknowledged
        onClicked: root.continueRequested()
    }

    AppButton {
        objectName: "haveAccountButton"
        secondary: true
        width: parent.width
        text: "Zaten Hesabım Var"
        onClicked: root.loginRequested()
    }
}
