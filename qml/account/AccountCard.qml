pragma ComponentBehavior: Bound
import QtQuick
import qml

// A card of the account screens: its content in a column with margins.
GlassCard {
    id: card

    property int margins: Theme.space22
    property int spacing: Theme.space12
    default property alias content: inner.data

    color: Theme.playerCard

    Column {
        id: inner
        anchors.fill: parent
        anchors.margins: card.margins
        spacing: card.spacing
    }
}
