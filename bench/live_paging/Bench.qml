import QtQuick
import QtQuick.Window
import qml

// The live page's channel list at scale, two ways: the real LiveTvPage on the
// growing CatalogListModel, and a ListView bound straight to
// apiClient.liveChannels with the same rows, for comparison.
Window {
    id: root
    width: 1600
    height: 900
    visible: true

    property bool arrayModel: false
    readonly property Item channelList: arrayModel ? (arrayLoader.item ? arrayLoader.item : null)
                                                   : (pageLoader.item ? pageLoader.item.channelList : null)

    CatalogListModel {
        id: channelModel
        client: apiClient
    }

    Loader {
        id: pageLoader
        anchors.fill: parent
        active: !root.arrayModel
        sourceComponent: LiveTvPage {
            channelModel: channelModel
            hasMore: apiClient.liveHasMore
            loadingMore: apiClient.liveLoadingMore
            artworkBaseUrl: apiClient.apiBaseUrl
            onLoadMoreRequested: apiClient.loadMoreLive()
        }
    }

    Loader {
        id: arrayLoader
        x: 1000
        y: 260
        width: 560
        height: 600
        active: root.arrayModel
        sourceComponent: ListView {
            model: apiClient.liveChannels
            spacing: 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            cacheBuffer: 960
            delegate: Rectangle {
                id: row
                required property int index
                required property var modelData
                width: ListView.view.width
                height: 88
                radius: 22
                color: "#131923"
                border.width: 1
                border.color: "#2a3140"
                Row {
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: 14
                    Text { text: row.index + 1; color: "#9eabba"; font.pixelSize: 15; font.bold: true }
                    Rectangle {
                        width: 54; height: 54; radius: 18; color: "#14ffffff"
                        ArtworkPanel { anchors.fill: parent; title: row.modelData.title; sourceUrl: row.modelData.logoUrl; compact: true }
                    }
                    Column {
                        Text { text: row.modelData.title; color: "#ffffff"; font.pixelSize: 18; font.bold: true }
                        Text { text: row.modelData.groupTitle; color: "#b1bac9"; font.pixelSize: 13 }
                    }
                }
            }
        }
    }
}
