pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import qml
import "../logic/Items.js" as Items
import "../logic/Metrics.js" as Metrics
import "../logic/Packages.js" as Packages

// The payment modal over the "packages" screen: the methods, the chosen
// method's instructions (crypto with its asset tiles), copy buttons and
// "Ödeme Bildir". A plain view: the window works out the methods, the
// selection and the rows, and acts on the intents. The header and "Ödeme
// Bildir" stay in view; what lies between scrolls, with a bar that shows it.
Rectangle {
    id: root

    // ---- inputs ------------------------------------------------------------------
    property bool open: false
    property real panelWidth: 740
    property string title: ""
    property var methods: []            // the enabled methods, in order
    property string selectedMethodId: ""
    property var assets: []             // the chosen method's usable crypto assets
    property string selectedAssetId: ""
    property var rows: []               // { key, label, value, copyable }
    property bool canReport: false
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted

    // ---- intents -----------------------------------------------------------------
    signal closeRequested()
    signal methodChosen(string methodId)
    signal assetChosen(string assetId)
    signal copyRequested(string label, string value)
    signal reportRequested()

    readonly property var selectedMethod: Packages.findMethod(methods, selectedMethodId)
    readonly property bool cryptoChosen: Packages.methodId(selectedMethod) === Packages.cryptoId
    readonly property alias scroller: scroller

    color: Theme.scrim
    visible: open

    // The page below takes no keys while the modal is open: Tab cycles the modal's controls,
    // Escape closes it, focus goes back to the package button when it closes.
    Keys.onPressed: function (event) { trap.handleKey(event); }
    Keys.onShortcutOverride: function (event) { trap.overrideShortcut(event); }
    ModalKeyTrap {
        id: trap
        panel: root
        open: root.open
        coversWindow: true
        onCancelled: root.closeRequested()
        onAccepted: {
            if (root.canReport)
                root.reportRequested();
        }
    }
    Accessible.role: Accessible.Dialog
    Accessible.name: root.title

    // Nothing below the scrim can be used.
    MouseArea {
        readonly property bool backdrop: true
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: function (wheel) { wheel.accepted = true; }
    }

    Rectangle {
        id: card
        objectName: "paymentModalCard"
        anchors.centerIn: parent
        width: root.panelWidth
        // As tall as its content; a short window scrolls the middle part.
        height: Math.min(header.height + content.implicitHeight + footer.height + 2 * 22 + 2 * 18, root.height - 32)
        radius: Theme.cardRadius
        color: Theme.surfaceDeep
        border.width: Theme.stroke1
        border.color: Theme.borderSoft
        clip: true

        Item {
            id: header
            x: 22
            y: 22
            width: parent.width - 44
            height: Theme.size44

            Text {
                textFormat: Text.PlainText
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: "Ödeme Yöntemi"
                color: "#d8ffffff"
                font.pixelSize: Theme.font12
                font.bold: true
            }
            ModalCloseButton {
                objectName: "paymentModalClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                onClicked: root.closeRequested()
            }
        }

        Flickable {
            id: scroller
            objectName: "paymentModalScroller"
            x: 22
            width: parent.width - 44
            anchors.top: header.bottom
            anchors.topMargin: Theme.space18
            anchors.bottom: footer.top
            anchors.bottomMargin: Theme.space18
            contentWidth: width
            contentHeight: content.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: AccountScrollBar { objectName: "paymentModalScrollBar"; flickable: scroller }

            Column {
                id: content
                // Room for the scroll bar at the right.
                width: scroller.width - 14
                spacing: Theme.space18

                Text {
                    textFormat: Text.PlainText
                    objectName: "paymentModalTitle"
                    width: parent.width
                    text: root.title
                    color: root.textPrimary
                    font.family: Theme.displayFont
                    font.pixelSize: Theme.font34
                    font.bold: true
                    wrapMode: Text.Wrap
                }

                Flow {
                    id: methodRow
                    objectName: "paymentMethods"
                    width: parent.width
                    spacing: Theme.space12

                    Repeater {
                        model: root.methods

                        PaymentMethodTile {
                            id: methodTile
                            required property var modelData
                            readonly property string methodId: Packages.methodId(methodTile.modelData)
                            objectName: "paymentMethodTile"
                            width: Metrics.gridCardWidth(methodRow.width, 300, 2, methodRow.spacing)
                            title: Packages.methodTitle(methodTile.modelData)
                            details: Packages.methodDetails(methodTile.modelData)
                            selected: Items.sameId(methodTile.methodId, root.selectedMethodId)
                            textPrimary: root.textPrimary
                            textMuted: root.textMuted
                            onActivated: root.methodChosen(methodTile.methodId)
                        }
                    }
                }

                Rectangle {
                    objectName: "paymentDetails"
                    visible: root.selectedMethod !== null
                    width: parent.width
                    height: visible ? details.implicitHeight + 36 : 0
                    radius: Theme.radius24
                    color: "#101620"
                    border.width: Theme.stroke1
                    border.color: "#222b38"

                    Column {
                        id: details
                        x: 18
                        y: 18
                        width: parent.width - 36
                        spacing: Theme.space12

                        Text {
                            textFormat: Text.PlainText
                            objectName: "paymentDetailsHeading"
                            width: parent.width
                            text: Packages.detailsHeading(root.selectedMethod)
                            color: root.textPrimary
                            font.family: Theme.displayFont
                            font.pixelSize: Theme.font20
                            font.bold: true
                        }

                        Flow {
                            objectName: "cryptoAssets"
                            visible: root.cryptoChosen
                            width: parent.width
                            spacing: Theme.space12

                            Repeater {
                                model: root.cryptoChosen ? root.assets : []

                                CryptoAssetTile {
                                    id: assetTile
                                    required property var modelData
                                    readonly property string assetId: Packages.assetId(assetTile.modelData)
                                    objectName: "cryptoAssetTile"
                                    maximumWidth: details.width
                                    title: Packages.assetTitle(assetTile.modelData)
                                    symbol: Packages.assetSymbol(assetTile.modelData)
                                    logo: Packages.assetLogo(assetTile.modelData)
                                    accent: Packages.assetAccent(assetTile.assetId)
                                    selectedFill: Packages.assetFill(assetTile.assetId)
                                    selected: Items.sameId(assetTile.assetId, root.selectedAssetId)
                                    textPrimary: root.textPrimary
                                    textMuted: root.textMuted
                                    onActivated: root.assetChosen(assetTile.assetId)
                                }
                            }
                        }

                        Repeater {
                            model: root.rows

                            InstructionRow {
                                id: instruction
                                required property var modelData
                                objectName: "instructionRow"
                                width: details.width
                                label: instruction.modelData.label
                                value: instruction.modelData.value
                                copyable: instruction.modelData.copyable
                                textPrimary: root.textPrimary
                                textMuted: root.textMuted
                                onCopyRequested: function (label, value) { root.copyRequested(label, value); }
                            }
                        }
                    }
                }

            }
        }

        // More below: the lower edge of the scrolling part fades out.
        Rectangle {
            objectName: "paymentModalMoreBelow"
            x: scroller.x
            width: scroller.width - 14
            height: Theme.size28
            anchors.bottom: scroller.bottom
            visible: scroller.contentY + scroller.height < scroller.contentHeight - 1
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#000b0f17" }
                GradientStop { position: 1.0; color: Theme.surfaceDeep }
            }
        }

        AppButton {
            id: footer
            objectName: "reportPaymentButton"
            x: 22
            width: parent.width - 44
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.space22
            enabled: root.canReport
            text: "Ödeme Bildir"
            onClicked: root.reportRequested()
        }
    }
}
