import QtQuick
import qml
import "../logic/Account.js" as Account
import "../logic/Metrics.js" as Metrics
import "../logic/Personal.js" as Personal

// The "settings" screen: the account's code, package, link state and
// subscription, the ways on to packages, payments and contact, and clearing
// what the client remembers (asked once more before it goes), and the
// parental PIN that hides adult content.
AccountScreen {
    id: page

    // The account's user record.
    property var user: ({})
    property int cardGap: 18

    // The parental lock as the store reports it.
    property bool parentalPinSet: false
    property bool parentalUnlocked: false
    property bool parentalBusy: false
    // Whether the "clear history" question is being asked.
    property bool confirmingClear: false

    signal screenRequested(string screen)
    signal clearHistoryRequested()
    signal pinSetRequested(string newPin, string currentPin)
    signal pinClearRequested(string currentPin)
    signal pinUnlockRequested(string pin)
    signal relockRequested()

    // The PINs typed go no further than the intent; the fields are emptied at once.
    function takePins() {
        var pins = { current: currentPinField.text.trim(), fresh: newPinField.text.trim() };
        currentPinField.text = "";
        newPinField.text = "";
        return pins;
    }
    function submitNewPin() {
        var pins = takePins();
        if (Personal.pinValid(pins.fresh) && (!parentalPinSet || Personal.pinValid(pins.current)))
            pinSetRequested(pins.fresh, parentalPinSet ? pins.current : "");
    }
    function submitClear() {
        var pins = takePins();
        if (Personal.pinValid(pins.current))
            pinClearRequested(pins.current);
    }
    function submitUnlock() {
        var pins = takePins();
        if (Personal.pinValid(pins.current))
            pinUnlockRequested(pins.current);
    }

    readonly property real cardWidth: compact ? columnWidth : Metrics.gridCardWidth(columnWidth, 280, 2, cardGap)

    title: "Ayarlar"
    showBack: true
    onBackRequested: screenRequested("profile")
    onVisibleChanged: {
        confirmingClear = false;
        takePins();
    }

    Flow {
        width: page.columnWidth
        spacing: 18

        Repeater {
            model: Account.settingsFacts(page.user)
            delegate: AccountCard {
                id: fact
                required property var modelData
                objectName: "settingsFact"
                Accessible.role: Accessible.StaticText
                Accessible.name: fact.modelData.label + ": " + fact.modelData.value
                width: page.cardWidth
                height: 126
                margins: 18
                spacing: 8

                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: fact.modelData.label
                    color: Theme.textMuted
                    font.pixelSize: 13
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "settingsFactValue"
                    width: parent.width
                    text: fact.modelData.value
                    color: Theme.textPrimary
                    font.family: Theme.displayFont
                    font.pixelSize: 22
                    font.bold: true
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
    }

    Row {
        spacing: 12

        AppButton {
            objectName: "settingsPackagesButton"
            width: Math.max(128, implicitWidth)
            leftPadding: 12
            rightPadding: 12
            text: "Paketler"
            onClicked: page.screenRequested("packages")
        }
        AppButton {
            objectName: "settingsPaymentsButton"
            width: Math.max(128, implicitWidth)
            leftPadding: 12
            rightPadding: 12
            secondary: true
            text: "Ödemeler"
            onClicked: page.screenRequested("payments")
        }
        AppButton {
            objectName: "settingsContactButton"
            width: Math.max(128, implicitWidth)
            leftPadding: 12
            rightPadding: 12
            secondary: true
            text: "İletişim"
            onClicked: page.screenRequested("contact")
        }
    }

    AccountCard {
        objectName: "settingsPrivacy"
        width: page.columnWidth
        height: privacyColumn.implicitHeight + 36
        margins: 18
        spacing: 0

        Column {
            id: privacyColumn
            width: parent.width
            spacing: 12

            Text {
                textFormat: Text.PlainText
                text: "Gizlilik"
                Accessible.role: Accessible.Heading
                Accessible.name: text
                color: Theme.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: 22
                font.bold: true
            }
            Text {
                textFormat: Text.PlainText
                objectName: "settingsPrivacyText"
                width: parent.width
                text: page.confirmingClear
                      ? "Bu hesabın izleme geçmişi, kaldığın yerler ve favori kanalları bu bilgisayardan silinecek. Emin misin?"
                      : "İzlediklerin ve favori kanalların yalnızca bu bilgisayarda, bu hesap için saklanır."
                color: page.confirmingClear ? Theme.danger : Theme.textMuted
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            Row {
                spacing: 12

                AppButton {
                    objectName: "settingsClearHistoryButton"
                    visible: !page.confirmingClear
                    secondary: true
                    leftPadding: 16
                    rightPadding: 16
                    text: "İzleme geçmişini temizle"
                    onClicked: page.confirmingClear = true
                }
                AppButton {
                    objectName: "settingsClearHistoryConfirm"
                    visible: page.confirmingClear
                    leftPadding: 16
                    rightPadding: 16
                    text: "Temizle"
                    onClicked: {
                        page.confirmingClear = false;
                        page.clearHistoryRequested();
                    }
                }
                AppButton {
                    objectName: "settingsClearHistoryCancel"
                    visible: page.confirmingClear
                    secondary: true
                    leftPadding: 16
                    rightPadding: 16
                    text: "Vazgeç"
                    onClicked: page.confirmingClear = false
                }
            }
        }
    }

    AccountCard {
        objectName: "settingsParental"
        width: page.columnWidth
        height: parentalColumn.implicitHeight + 36
        margins: 18
        spacing: 0

        Column {
            id: parentalColumn
            width: parent.width
            spacing: 12

            Text {
                textFormat: Text.PlainText
                text: "Ebeveyn Kilidi"
                Accessible.role: Accessible.Heading
                Accessible.name: text
                color: Theme.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: 22
                font.bold: true
            }
            Text {
                textFormat: Text.PlainText
                objectName: "settingsParentalStatus"
                width: parent.width
                text: Personal.parentalStatusText(page.parentalPinSet, page.parentalUnlocked)
                color: Theme.textMuted
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            Row {
                spacing: 12

                AppField {
                    id: currentPinField
                    objectName: "settingsCurrentPin"
                    visible: page.parentalPinSet
                    width: 160
                    placeholderText: "Mevcut PIN"
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhDigitsOnly
                    maximumLength: 4
                    validator: RegularExpressionValidator { regularExpression: /[0-9]{0,4}/ }
                }
                AppField {
                    id: newPinField
                    objectName: "settingsNewPin"
                    width: 160
                    placeholderText: "Yeni PIN"
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhDigitsOnly
                    maximumLength: 4
                    validator: RegularExpressionValidator { regularExpression: /[0-9]{0,4}/ }
                }
            }
            Row {
                spacing: 12

                AppButton {
                    objectName: "settingsSetPinButton"
                    leftPadding: 16
                    rightPadding: 16
                    enabled: !page.parentalBusy && Personal.pinValid(newPinField.text)
                             && (!page.parentalPinSet || Personal.pinValid(currentPinField.text))
                    text: page.parentalPinSet ? "PIN'i değiştir" : "PIN belirle"
                    onClicked: page.submitNewPin()
                }
                AppButton {
                    objectName: "settingsUnlockButton"
                    visible: page.parentalPinSet && !page.parentalUnlocked
                    enabled: !page.parentalBusy && Personal.pinValid(currentPinField.text)
                    secondary: true
                    leftPadding: 16
                    rightPadding: 16
                    text: "Kilidi aç"
                    onClicked: page.submitUnlock()
                }
                AppButton {
                    objectName: "settingsRelockButton"
                    visible: page.parentalPinSet && page.parentalUnlocked
                    secondary: true
                    leftPadding: 16
                    rightPadding: 16
                    text: "Yeniden kilitle"
                    onClicked: page.relockRequested()
                }
                AppButton {
                    objectName: "settingsClearPinButton"
                    visible: page.parentalPinSet
                    enabled: !page.parentalBusy && Personal.pinValid(currentPinField.text)
                    secondary: true
                    leftPadding: 16
                    rightPadding: 16
                    text: "PIN'i kaldır"
                    onClicked: page.submitClear()
                }
            }
        }
    }
}
