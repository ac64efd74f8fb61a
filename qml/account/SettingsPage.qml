pragma ComponentBehavior: Bound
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
    // A PIN was set but its record is lost: only the access code sets a new one.
    property bool parentalPinLost: false
    // The access code instead of the current PIN (a forgotten PIN).
    property bool pinByCode: false
    // Whether the "clear history" question is being asked.
    property bool confirmingClear: false

    signal screenRequested(string screen)
    signal copyCodeRequested(string code)
    signal clearHistoryRequested()
    signal pinSetRequested(string newPin, string repeatedPin, string currentPin)
    signal pinRecoverRequested(string accessCode, string newPin, string repeatedPin)
    signal pinClearRequested(string currentPin)
    signal pinUnlockRequested(string pin)
    signal relockRequested()

    readonly property bool askingCode: parentalPinSet && (parentalPinLost || pinByCode)

    // The PINs and the code typed go no further than the intent; the fields are emptied at once.
    function takePins() {
        var pins = { current: currentPinField.text.trim(), fresh: newPinField.text.trim(),
                     repeated: repeatPinField.text.trim(), code: codeField.text };
        currentPinField.text = "";
        newPinField.text = "";
        repeatPinField.text = "";
        codeField.text = "";
        return pins;
    }
    function submitNewPin() {
        var pins = takePins();
        if (!Personal.pinValid(pins.fresh) || !Personal.pinValid(pins.repeated))
            return;
        if (askingCode)
            pinRecoverRequested(pins.code, pins.fresh, pins.repeated);
        else if (!parentalPinSet || Personal.pinValid(pins.current))
            pinSetRequested(pins.fresh, pins.repeated, parentalPinSet ? pins.current : "");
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
        pinByCode = false;
        takePins();
    }

    Flow {
        width: page.columnWidth
        spacing: Theme.space18

        Repeater {
            model: Account.settingsFacts(page.user)
            delegate: AccountCard {
                id: fact
                required property var modelData
                objectName: "settingsFact"
                Accessible.role: Accessible.StaticText
                Accessible.name: fact.modelData.label + ": " + fact.modelData.value
                width: page.cardWidth
                // Grows where a long value wraps or the code's buttons go under it.
                height: Math.max(126, factLabel.implicitHeight + factBody.height + 8 + 36)
                margins: Theme.space18
                spacing: Theme.space8

                Text {
                    id: factLabel
                    textFormat: Text.PlainText
                    width: parent.width
                    text: fact.modelData.label
                    color: Theme.textMuted
                    font.pixelSize: Theme.font13
                }
                Item {
                    id: factBody
                    width: parent.width
                    height: fact.modelData.code ? factCode.height : factValue.implicitHeight

                    Text {
                        id: factValue
                        textFormat: Text.PlainText
                        objectName: "settingsFactValue"
                        visible: !fact.modelData.code
                        width: parent.width
                        text: fact.modelData.code ? "" : fact.modelData.value
                        color: Theme.textPrimary
                        font.family: Theme.displayFont
                        font.pixelSize: Theme.font22
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                    MaskedCodeRow {
                        id: factCode
                        objectName: "settingsCode"
                        visible: fact.modelData.code
                        width: parent.width
                        code: fact.modelData.code ? fact.modelData.value : ""
                        fontSize: 20
                        onCopyRequested: function (code) { page.copyCodeRequested(code); }
                    }
                }
            }
        }
    }

    Row {
        spacing: Theme.space12

        AppButton {
            objectName: "settingsPackagesButton"
            width: Math.max(128, implicitWidth)
            leftPadding: Theme.space12
            rightPadding: Theme.space12
            text: "Paketler"
            onClicked: page.screenRequested("packages")
        }
        AppButton {
            objectName: "settingsPaymentsButton"
            width: Math.max(128, implicitWidth)
            leftPadding: Theme.space12
            rightPadding: Theme.space12
            secondary: true
            text: "Ödemeler"
            onClicked: page.screenRequested("payments")
        }
        AppButton {
            objectName: "settingsContactButton"
            width: Math.max(128, implicitWidth)
            leftPadding: Theme.space12
            rightPadding: Theme.space12
            secondary: true
            text: "İletişim"
            onClicked: page.screenRequested("contact")
        }
    }

    AccountCard {
        objectName: "settingsPrivacy"
        width: page.columnWidth
        height: privacyColumn.implicitHeight + 36
        margins: Theme.space18
        spacing: 0

        Column {
            id: privacyColumn
            width: parent.width
            spacing: Theme.space12

            Text {
                textFormat: Text.PlainText
                text: "Gizlilik"
                Accessible.role: Accessible.Heading
                Accessible.name: text
                color: Theme.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: Theme.font22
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
                font.pixelSize: Theme.font13
                wrapMode: Text.Wrap
            }
            Row {
                spacing: Theme.space12

                AppButton {
                    objectName: "settingsClearHistoryButton"
                    visible: !page.confirmingClear
                    secondary: true
                    leftPadding: Theme.space16
                    rightPadding: Theme.space16
                    text: "İzleme geçmişini temizle"
                    onClicked: page.confirmingClear = true
                }
                AppButton {
                    objectName: "settingsClearHistoryConfirm"
                    visible: page.confirmingClear
                    leftPadding: Theme.space16
                    rightPadding: Theme.space16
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
                    leftPadding: Theme.space16
                    rightPadding: Theme.space16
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
        margins: Theme.space18
        spacing: 0

        Column {
            id: parentalColumn
            width: parent.width
            spacing: Theme.space12

            Text {
                textFormat: Text.PlainText
                text: "Ebeveyn Kilidi"
                Accessible.role: Accessible.Heading
                Accessible.name: text
                color: Theme.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: Theme.font22
                font.bold: true
            }
            Text {
                textFormat: Text.PlainText
                objectName: "settingsParentalStatus"
                width: parent.width
                text: Personal.parentalStatusText(page.parentalPinSet, page.parentalUnlocked, page.parentalPinLost)
                color: Theme.textMuted
                font.pixelSize: Theme.font13
                wrapMode: Text.Wrap
            }
            Row {
                spacing: Theme.space12

                AppField {
                    id: codeField
                    objectName: "settingsAccessCode"
                    visible: page.askingCode
                    width: Theme.size240
                    placeholderText: "Erişim kodu"
                    echoMode: TextInput.Password
                    maximumLength: 24
                }
                AppField {
                    id: currentPinField
                    objectName: "settingsCurrentPin"
                    visible: page.parentalPinSet && !page.askingCode
                    width: Theme.size160
                    placeholderText: "Mevcut PIN"
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhDigitsOnly
                    maximumLength: 4
                    validator: RegularExpressionValidator { regularExpression: /[0-9]{0,4}/ }
                }
                AppField {
                    id: newPinField
                    objectName: "settingsNewPin"
                    width: Theme.size160
                    placeholderText: "Yeni PIN"
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhDigitsOnly
                    maximumLength: 4
                    validator: RegularExpressionValidator { regularExpression: /[0-9]{0,4}/ }
                }
                AppField {
                    id: repeatPinField
                    objectName: "settingsRepeatPin"
                    width: Theme.size160
                    placeholderText: "Yeni PIN (tekrar)"
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhDigitsOnly
                    maximumLength: 4
                    validator: RegularExpressionValidator { regularExpression: /[0-9]{0,4}/ }
                }
            }
            Row {
                spacing: Theme.space12

                AppButton {
                    objectName: "settingsSetPinButton"
                    leftPadding: Theme.space16
                    rightPadding: Theme.space16
                    enabled: !page.parentalBusy && Personal.pinValid(newPinField.text)
                             && Personal.pinValid(repeatPinField.text)
                             && (page.askingCode ? codeField.text.trim().length > 0
                                                 : (!page.parentalPinSet || Personal.pinValid(currentPinField.text)))
                    text: page.parentalPinSet ? "PIN'i değiştir" : "PIN belirle"
                    onClicked: page.submitNewPin()
                }
                AppButton {
                    objectName: "settingsPinByCodeButton"
                    visible: page.parentalPinSet && !page.parentalPinLost
                    secondary: true
                    leftPadding: Theme.space16
                    rightPadding: Theme.space16
                    text: page.pinByCode ? "Mevcut PIN ile" : "PIN'i unuttum"
                    onClicked: page.pinByCode = !page.pinByCode
                }
                AppButton {
                    objectName: "settingsUnlockButton"
                    visible: page.parentalPinSet && !page.parentalUnlocked && !page.askingCode
                    enabled: !page.parentalBusy && Personal.pinValid(currentPinField.text)
                    secondary: true
                    leftPadding: Theme.space16
                    rightPadding: Theme.space16
                    text: "Kilidi aç"
                    onClicked: page.submitUnlock()
                }
                AppButton {
                    objectName: "settingsRelockButton"
                    visible: page.parentalPinSet && page.parentalUnlocked
                    secondary: true
                    leftPadding: Theme.space16
                    rightPadding: Theme.space16
                    text: "Yeniden kilitle"
                    onClicked: page.relockRequested()
                }
                AppButton {
                    objectName: "settingsClearPinButton"
                    visible: page.parentalPinSet && !page.askingCode
                    enabled: !page.parentalBusy && Personal.pinValid(currentPinField.text)
                    secondary: true
                    leftPadding: Theme.space16
                    rightPadding: Theme.space16
                    text: "PIN'i kaldır"
                    onClicked: page.submitClear()
                }
            }
        }
    }
}
