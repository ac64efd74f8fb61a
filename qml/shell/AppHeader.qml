pragma ComponentBehavior: Bound
import QtQuick
import qml

// Header of the signed-in shell: brand, navigation, profile pill and sign-out.
Rectangle {
    id: root

    // Inputs.
    property string currentScreen: "home"
    property bool compact: false
    property string accountLabel: "Profil"
    property bool accountHasCode: false
    property bool accountCodeShown: false
    property real fontScale: 1.0

    // Intents.
    signal navigationRequested(string screen)
    signal logoutRequested()
    signal accountCodeRevealToggled()

    readonly property int sideMargin: compact ? 18 : 28
    readonly property int itemSpacing: compact ? 16 : 24

    color: "#ee010204"
    clip: true

    Image {
        id: brand
        objectName: "headerBrand"
        anchors.left: parent.left
        anchors.leftMargin: root.sideMargin
        anchors.verticalCenter: parent.verticalCenter
        width: 156
        height: Theme.size42
        source: "qrc:/branding/logo.png"
        fillMode: Image.PreserveAspectFit
        horizontalAlignment: Image.AlignLeft
        smooth: true
        // Decoded at the size shown (no mipmaps: generating them costs a software
        // renderer more than the whole rest of a frame).
        sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)

        activeFocusOnTab: true
        Keys.onReturnPressed: root.navigationRequested("home")
        Keys.onEnterPressed: root.navigationRequested("home")
        Keys.onSpacePressed: root.navigationRequested("home")
        Accessible.role: Accessible.Button
        Accessible.name: "Corvale Pro ana sayfa"
        Accessible.onPressAction: root.navigationRequested("home")
        FocusRing {}

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.navigationRequested("home")
        }
    }

    // The navigation sits centred in the free space; in a compact window, or
    // when it does not fit, it starts at the left and scrolls sideways.
    Flickable {
        id: navArea
        objectName: "headerNavigation"
        anchors.left: brand.right
        anchors.leftMargin: root.itemSpacing
        anchors.right: accountRow.left
        anchors.rightMargin: root.itemSpacing
        anchors.verticalCenter: parent.verticalCenter
        height: navRow.height
        contentWidth: navRow.width
        contentHeight: navRow.height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: navRow.width > width
        clip: true

        Row {
            id: navRow
            x: (root.compact || width > navArea.width) ? 0 : Math.round((navArea.width - width) / 2)
            spacing: root.compact ? 8 : 12

            Repeater {
                model: [
                    { label: "Canlı TV", key: "live", name: "navLive" },
                    { label: "Film", key: "movies", name: "navMovies" },
                    { label: "Dizi", key: "series", name: "navSeries" }
                ]
                NavButton {
                    id: navButton
                    required property var modelData
                    required property int index
                    objectName: navButton.modelData.name
                    width: root.compact ? 104 : 126
                    height: root.compact ? 44 : 52
                    text: navButton.modelData.label
                    fontScale: root.fontScale
                    active: root.currentScreen === navButton.modelData.key
                            || (navButton.modelData.key === "series" && root.currentScreen === "series-detail")
                    Accessible.description: "Kısayol: Alt+" + (navButton.index + 1)
                    onClicked: root.navigationRequested(navButton.modelData.key)
                }
            }
        }
    }

    // After the navigation in the file: Tab follows the reading order, left to right.
    Row {
        id: accountRow
        anchors.right: parent.right
        anchors.rightMargin: root.sideMargin
        anchors.verticalCenter: parent.verticalCenter
        spacing: root.itemSpacing

        ProfilePill {
            objectName: "profilePill"
            anchors.verticalCenter: parent.verticalCenter
            compact: root.compact
            label: root.accountLabel
            hasCode: root.accountHasCode
            codeShown: root.accountCodeShown
            onClicked: root.navigationRequested("profile")
            onRevealToggled: root.accountCodeRevealToggled()
        }
        AppButton {
            objectName: "logoutButton"
            anchors.verticalCenter: parent.verticalCenter
            secondary: true
            width: 110
            text: "Çıkış"
            onClicked: root.logoutRequested()
        }
    }
}
