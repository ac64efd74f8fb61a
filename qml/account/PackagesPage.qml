pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import qml
import "../logic/Metrics.js" as Metrics
import "../logic/Packages.js" as Packages

// The "packages" screen: the packages as cards, shortest first, four to a row
// (two in a compact window), the 12-month one recommended. A plain view: the
// window hands it the packages and acts on the intents.
Item {
    id: page

    // ---- inputs ------------------------------------------------------------------
    property var packages: []           // in the order to show
    property bool compact: false
    property int shellPadding: 24
    property color textPrimary: Theme.textPrimary

    // ---- intents -----------------------------------------------------------------
    signal backRequested()
    signal packageChosen(var pkg)

    readonly property alias scroller: scroller
    // Measured with the row's own spacing, so two (or four) cards always fit a row.
    readonly property int cardSpacing: 18
    readonly property real cardWidth: compact
                                      ? Metrics.gridCardWidth(cardRow.width, 280, 2, cardSpacing)
                                      : Math.floor((cardRow.width - 3 * cardSpacing) / 4)

    // Every card as tall as the tallest (a long title or price wraps, and the row stays even).
    readonly property real cardHeight: {
        var tallest = 392;
        for (var i = 0; i < cardRepeater.count; ++i) {
            var packageCard = cardRepeater.itemAt(i) as PackageCard;
            if (packageCard)
                tallest = Math.max(tallest, packageCard.neededHeight);
        }
        return tallest;
    }

    Flickable {
        id: scroller
        objectName: "packagesScroller"
        anchors.fill: parent
        ScrollBar.vertical: AccountScrollBar { flickable: scroller }
        contentWidth: width
        contentHeight: column.y + column.height + (page.compact ? 24 : 28)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: page.shellPadding
            y: page.compact ? 18 : 20
            width: Metrics.pageWidth(scroller.width, page.shellPadding)
            spacing: Theme.space24

            AccountPageTitle {
                title: "Premium Paketler"
                textPrimary: page.textPrimary
                onBackRequested: page.backRequested()
            }

            Flow {
                id: cardRow
                objectName: "packageCards"
                width: parent.width
                spacing: page.cardSpacing

                Repeater {
                    id: cardRepeater
                    model: page.packages

                    PackageCard {
                        id: packageCard
                        required property var modelData
                        objectName: "packageCard"
                        width: page.cardWidth
                        height: page.cardHeight
                        title: Packages.displayTitle(packageCard.modelData)
                        price: Packages.displayPrice(packageCard.modelData)
                        features: Packages.featureList(packageCard.modelData)
                        recommended: Packages.isRecommended(packageCard.modelData)
                        textPrimary: page.textPrimary
                        onChosen: page.packageChosen(packageCard.modelData)
                    }
                }
            }
        }
    }
}
