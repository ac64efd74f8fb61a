import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import "components"
import "logic/LiveFilters.js" as LiveFilters

// The "live" screen: country, sub-group and group chips, the inline player and
// the channel list with search, paging and keyboard zapping. The window keeps
// the state and the functions (selection, playLive, filters); the page draws
// them and reports what the user does.
Item {
    id: page

    // The main window.
    property var shell: null

    readonly property bool fullscreen: shell ? shell.videoFullscreen : false
    readonly property bool compact: shell ? shell.compactWindow : false
    readonly property var channelModel: shell ? shell.liveChannelModel : null
    readonly property int loadedCount: channelModel ? channelModel.count : 0
    readonly property var countryChips: shell ? shell.liveCountryChips() : []
    readonly property var subgroupChips: shell ? shell.liveSubgroupChips() : []
    readonly property var groupChips: shell ? shell.liveGroupChips() : []
    readonly property string selectedGroup: shell ? shell.selectedLiveGroup : ""
    readonly property string selectedCountryKey: shell ? shell.currentSelectedLiveCountryKey() : ""
    readonly property alias playerShell: playerShell
    readonly property alias channelList: channelList
    readonly property alias searchField: searchField

    // At least the minimum, else wide enough for the label and the chip's own padding.
    function chipWidth(minimum, label) {
        return Math.max(minimum, Math.ceil(chipMetrics.advanceWidth(label)) + 28 + 12);
    }
    function isCurrentPage() {
        return shell && shell.currentScreen === "live";
    }

    // Up/Down and Page Up/Page Down in the list zap to the previous or next
    // channel. Held keys move the selection and play where they stop.
    function zap(step, autoRepeat) {
        if (!channelModel || !shell)
            return;
        var current = channelModel.indexOfId(shell.selectedLiveId);
        if (current < 0 && channelModel.count > 0)
            current = 0;
        var row = LiveFilters.zapIndex(channelModel.count, current, step);
        if (row < 0 || row === current)
            return;
        channelList.positionViewAtIndex(row, ListView.Contain);
        var channel = channelModel.get(row);
        if (autoRepeat) {
            shell.selectedLiveId = LiveFilters.channelId(channel);
            zapSettleTimer.restart();
        } else {
            zapSettleTimer.stop();
            shell.playLive(channel, false);
        }
    }

    Timer {
        id: zapSettleTimer
        interval: 120
        onTriggered: {
            if (page.isCurrentPage())
                page.shell.playLive(page.shell.selectedLiveItem(), false);
        }
    }

    FontMetrics {
        id: chipMetrics
        font.pixelSize: 13
        font.bold: true
    }

    Component.onCompleted: {
        if (shell)
            shell.livePlayerShell = playerShell;
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: page.fullscreen ? 0 : 24
        spacing: page.fullscreen ? 0 : 18

        Text {
            objectName: "liveTitle"
            visible: !page.fullscreen
            text: "Canlı TV"
            color: page.shell ? page.shell.textPrimary : "#f7f8fb"
            font.family: "Space Grotesk"
            font.pixelSize: 42
            font.bold: true
        }

        // All channels, the countries and the groups without a country.
        Flickable {
            id: chipRow
            objectName: "liveChipRow"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            visible: !page.fullscreen
            contentWidth: chipRowContent.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: chipRowContent
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                ChipButton {
                    objectName: "liveChip_all"
                    text: "Tüm Kanallar"
                    width: page.chipWidth(112, text)
                    active: page.selectedGroup === ""
                    onClicked: page.shell.applyLiveFilters(page.shell.liveSearchText, LiveFilters.allChannelsArgument)
                }
                Repeater {
                    model: page.countryChips
                    delegate: ChipButton {
                        required property var modelData
                        objectName: "liveCountryChip_" + modelData.key
                        text: LiveFilters.liveChipLabel(modelData)
                        width: page.chipWidth(96, text)
                        active: page.selectedCountryKey === modelData.key
                        onClicked: page.shell.applyLiveFilters(page.shell.liveSearchText, modelData.filter)
                    }
                }
                Repeater {
                    model: page.groupChips
                    delegate: ChipButton {
                        required property var modelData
                        objectName: "liveGroupChip_" + modelData.title
                        text: LiveFilters.liveChipLabel(modelData)
                        width: page.chipWidth(104, text)
                        active: page.selectedGroup === modelData.title
                        onClicked: page.shell.applyLiveFilters(page.shell.liveSearchText, modelData.title)
                    }
                }
            }
        }

        // The chosen country's sub-groups.
        Flickable {
            objectName: "liveSubgroupRow"
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? 52 : 0
            visible: !page.fullscreen && page.subgroupChips.length > 0
            contentWidth: subgroupRowContent.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: subgroupRowContent
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                Repeater {
                    model: page.subgroupChips
                    delegate: ChipButton {
                        required property var modelData
                        objectName: "liveSubgroupChip_" + modelData.title
                        text: modelData.title
                        width: page.chipWidth(120, text)
                        active: page.selectedGroup === modelData.title
                        onClicked: page.shell.applyLiveFilters(page.shell.liveSearchText, modelData.title)
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: page.fullscreen ? 0 : (page.shell ? page.shell.sectionSpacing : 20)

            GlassCard {
                objectName: "livePlayerCard"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumWidth: page.fullscreen ? 0 : (page.compact ? 600 : 720)
                Layout.preferredWidth: page.fullscreen ? 0 : (page.compact ? 700 : 840)
                color: page.fullscreen ? "#000000" : "#090c13"
                radius: page.fullscreen ? 0 : 8
                border.width: page.fullscreen ? 0 : 1

                LiveTvPlayerShell {
                    id: playerShell
                    objectName: "livePlayerShell"
                    anchors.fill: parent
                    anchors.margins: page.fullscreen ? 0 : 1
                    channelData: page.shell ? page.shell.selectedLiveItem() : null
                    controller: page.shell ? page.shell.liveController : null
                    videoSurfaceComponent: page.shell ? page.shell.liveVideoSurfaceComponent : null
                    fullscreen: page.fullscreen
                    playerActive: page.shell ? page.shell.liveInlinePlayerVisible : false
                    filteredCount: page.loadedCount
                    onToggleFullscreenRequested: page.shell.toggleVideoFullscreen()
                }
            }

            GlassCard {
                objectName: "liveChannelCard"
                visible: !page.fullscreen
                Layout.fillHeight: true
                Layout.preferredWidth: page.compact ? 500 : 600
                Layout.minimumWidth: page.compact ? 470 : 560
                color: "#0a0f18"

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 18
                    spacing: 14

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10

                        AppField {
                            id: searchField
                            objectName: "liveSearchField"
                            Layout.fillWidth: true
                            placeholderText: "Kanal ara..."
                            text: page.shell ? page.shell.liveSearchText : ""
                            textPrimary: page.shell ? page.shell.textPrimary : "#f7f8fb"
                            borderSoft: page.shell ? page.shell.borderSoft : "#1affffff"
                            onTextChanged: {
                                if (!page.shell)
                                    return;
                                page.shell.liveSearchText = text;
                                page.shell.scheduleLiveFilters();
                            }
                            onAccepted: page.shell.applyLiveSearchNow(text)
                        }
                        AppButton {
                            objectName: "liveSearchButton"
                            secondary: true
                            text: "Ara"
                            Layout.preferredWidth: 86
                            onClicked: page.shell.applyLiveSearchNow(searchField.text)
                        }
                        AppButton {
                            objectName: "liveClearButton"
                            secondary: true
                            text: "Temizle"
                            Layout.preferredWidth: 108
                            visible: searchField.text.length > 0
                            onClicked: page.shell.applyLiveSearchNow("")
                        }
                    }

                    Item {
                        Layout.fillWidth: true
                        implicitHeight: listTitle.implicitHeight

                        Text {
                            id: listTitle
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Kanallar"
                            color: page.shell ? page.shell.textPrimary : "#f7f8fb"
                            font.family: "Space Grotesk"
                            font.pixelSize: 22
                            font.bold: true
                        }
                        Text {
                            objectName: "liveCountText"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: LiveFilters.liveCountText(page.loadedCount, apiClient.liveLoadingMore)
                            color: page.shell ? page.shell.textMuted : "#b1bac9"
                            font.pixelSize: 13
                        }
                    }

                    ListView {
                        id: channelList
                        objectName: "liveChannelList"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        model: page.channelModel
                        spacing: 12
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        cacheBuffer: 960
                        reuseItems: true
                        keyNavigationEnabled: false
                        activeFocusOnTab: true

                        function maybeLoadMore() {
                            if (LiveFilters.shouldLoadMoreLive({
                                    hasMore: apiClient.liveHasMore, loadingMore: apiClient.liveLoadingMore,
                                    contentY: contentY - originY, height: height, contentHeight: contentHeight }))
                                apiClient.loadMoreLive();
                        }
                        onContentYChanged: maybeLoadMore()
                        onContentHeightChanged: maybeLoadMore()
                        onHeightChanged: maybeLoadMore()
                        Component.onCompleted: maybeLoadMore()

                        Keys.onPressed: function (event) {
                            var step = 0;
                            if (event.key === Qt.Key_Up || event.key === Qt.Key_PageUp)
                                step = -1;
                            else if (event.key === Qt.Key_Down || event.key === Qt.Key_PageDown)
                                step = 1;
                            if (step === 0)
                                return;
                            event.accepted = true;
                            page.zap(step, event.isAutoRepeat);
                        }

                        delegate: Rectangle {
                            id: row
                            required property int index
                            required property var channel
                            required property string channelId
                            required property string title
                            required property string groupTitle
                            required property string logoUrl
                            readonly property bool selected: page.shell !== null
                                                             && channelId === LiveFilters.channelId(page.playerShell.channelData)
                            width: ListView.view ? ListView.view.width : 0
                            height: 88
                            radius: 22
                            color: selected ? "#e50914" : "#131923"
                            border.width: 1
                            border.color: selected ? "#ff5d74" : "#2a3140"

                            RowLayout {
                                anchors.fill: parent
                                anchors.margins: 14
                                spacing: 14

                                Text {
                                    text: row.index + 1
                                    color: row.selected ? "#ffffff" : "#9eabba"
                                    font.pixelSize: 15
                                    font.bold: true
                                }
                                Rectangle {
                                    Layout.preferredWidth: 54
                                    Layout.preferredHeight: 54
                                    radius: 18
                                    color: "#14ffffff"

                                    ArtworkPanel {
                                        anchors.fill: parent
                                        title: row.title
                                        sourceUrl: row.logoUrl
                                        mode: "logo"
                                        compact: true
                                        cornerRadius: 18
                                    }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 4

                                    Text {
                                        Layout.fillWidth: true
                                        text: row.title
                                        color: "#ffffff"
                                        font.pixelSize: 18
                                        font.bold: true
                                        elide: Text.ElideRight
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        text: row.groupTitle.length > 0 ? row.groupTitle : "Canlı TV"
                                        color: row.selected ? "#ffe8eb" : (page.shell ? page.shell.textMuted : "#b1bac9")
                                        font.pixelSize: 13
                                        elide: Text.ElideRight
                                    }
                                }
                            }

                            MouseArea {
                                anchors.fill: parent
                                onClicked: {
                                    channelList.forceActiveFocus();
                                    page.shell.playLive(row.channel, false);
                                }
                            }
                        }

                        footer: Item {
                            readonly property bool more: apiClient.liveHasMore || apiClient.liveLoadingMore
                            width: ListView.view ? ListView.view.width : 0
                            height: more ? 58 : 12

                            Rectangle {
                                objectName: "livePagingPill"
                                visible: parent.more
                                anchors.centerIn: parent
                                width: pillText.implicitWidth + 32
                                height: 34
                                radius: 17
                                color: "#10ffffff"
                                border.width: 1
                                border.color: "#18ffffff"

                                Text {
                                    id: pillText
                                    anchors.centerIn: parent
                                    text: apiClient.liveLoadingMore ? "Kanallar yükleniyor" : "Daha fazla kanal için kaydırın"
                                    color: page.shell ? page.shell.textMuted : "#b1bac9"
                                    font.pixelSize: 12
                                    font.bold: true
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
