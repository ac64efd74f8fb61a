import QtQuick
import QtQuick.Controls.Basic
import qml

// A 46 × 46 round button of a player's control bar: slate ("secondary") or
// red (the live full-screen button, the movie play button), labelled with a
// symbol or with one of our drawn icons. The two players colour them apart.
Button {
    id: control

    property bool secondary: true
    // Lit while what it opens is open (a track list).
    property bool activeLook: false
    property int symbolSize: 20
    // A PlayerIcon name; when set it replaces the text symbol.
    property string iconName: ""
    property int iconSize: 20
    // "live" or "movie": the fills of the player the button sits in.
    property string scheme: "live"

    readonly property bool movie: scheme === "movie"
    readonly property color labelColor: control.secondary || control.enabled ? Theme.textBright : "#bbd0d8"

    implicitWidth: Theme.size46
    implicitHeight: Theme.size46
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Accessible.onPressAction: control.clicked()
    Accessible.name: control.text

    contentItem: Item {
        Text {
            textFormat: Text.PlainText
            anchors.fill: parent
            visible: control.iconName.length === 0
            text: control.text
            font.pixelSize: control.symbolSize
            color: control.labelColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        Loader {
            anchors.centerIn: parent
            active: control.iconName.length > 0
            sourceComponent: PlayerIcon {
                width: control.iconSize
                height: control.iconSize
                name: control.iconName
                color: control.labelColor
            }
        }
    }

    background: Rectangle {
        implicitWidth: Theme.size46
        implicitHeight: Theme.size46
        radius: width / 2
        color: control.movie ? control.movieFill() : control.liveFill()
        border.width: control.secondary ? 1 : 0
        border.color: {
            if (!control.enabled) return control.movie ? Theme.hairline : Theme.hoverWash;
            if (control.activeLook) return control.movie ? Theme.textOnGlass : "#7affffff";
            if (control.hovered) return control.movie ? Theme.borderBright : "#54ffffff";
            return control.movie ? Theme.cardBorder : Theme.panelBorder;
        }
    }

    function liveFill() {
        if (secondary) {
            if (!enabled) return "#42091019";
            if (down) return "#96182231";
            if (hovered) return "#7d141d29";
            return activeLook ? "#7d111925" : "#640c121a";
        }
        if (!enabled) return "#7a4a1318";
        if (down) return "#f0c40711";
        if (hovered) return "#ebf21c28";
        return Theme.accentVeil;
    }
    function movieFill() {
        if (secondary) {
            if (!enabled) return "#3610161f";
            if (down) return activeLook ? "#8be50914" : "#7a1b2634";
            if (hovered) return activeLook ? "#b2e50914" : "#96212e40";
            return activeLook ? "#8fe50914" : Theme.cardShadeSoft;
        }
        if (!enabled) return "#7a481316";
        if (down) return "#cbcf0914";
        if (hovered) return "#e7ff2432";
        return Theme.accentVeil;
    }

    FocusRing {}
}
