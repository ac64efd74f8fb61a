pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import qml
import "logic/Items.js" as Items
import "logic/Vod.js" as Vod

// The "series-detail" screen: one series with its poster, seasons and episode
// buttons, the playback error card, and the episode player over the page.
// A plain view: the window hands it the state and acts on the intents.
Item {
    id: page

    // ---- inputs ------------------------------------------------------------------
    property var series: null
    // The window's lead episode of the series.
    property var episode: null
    property var controller: null
    property Component videoSurfaceComponent: null
    property bool playerVisible: false
    property bool windowFullscreen: false
    // function(kind, id) -> where a title starts again (0: the beginning).
    property var resumeLookup: null
    // function(kind, track): the user's own audio ("audio") or subtitle ("subtitle") choice, to remember.
    property var trackMemory: null
    // function(kind, id) -> { watched, progress } for the episode pills, and its revision, raised
    // whenever the marks change (the pills read the marks again).
    property var titleMark: null
    property int titleMarksRevision: 0
    // The continue-watching entries, most recent first ("kind", "id", "progress").
    property var continueWatching: []
    property bool compact: false
    property color panelStrong: Theme.panelStrong
    property color panelSoft: Theme.panelSoft
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted
    property color accent: Theme.accentStrong
    property int shellPadding: 24
    property int sectionSpacing: 20
    property string artworkBaseUrl: ""

    // ---- intents -----------------------------------------------------------------
    signal playEpisodeRequested(var episode, var series)
    signal exitDetailRequested()
    signal closePlayerRequested()
    signal toggleWindowFullscreenRequested()
    signal retryPlaybackRequested()

    // ---- own state ---------------------------------------------------------------
    property int selectedSeasonIndex: 0
    // Follows the lead episode until the user picks one.
    property var activeEpisode: episode
    // The episode the keyboard is on, -1 before the keys are used.
    property int focusedEpisodeIndex: -1

    readonly property bool hasSeries: !!series
    readonly property string seriesId: Items.fieldText(series, "id")
    readonly property var seasons: hasSeries ? Items.fieldList(series, "seasons") : []
    readonly property var selectedSeason: seasons.length > 0
                                          ? seasons[Vod.clampIndex(selectedSeasonIndex, seasons.length)] : null
    readonly property var episodes: selectedSeason ? Items.fieldList(selectedSeason, "episodes") : []
    readonly property string errorText: controller ? Items.safeText(controller.lastError) : ""
    readonly property alias playerCover: cover
    readonly property alias episodeFlow: episodeFlow
    // The episode in progress, offered as "Devam et".
    readonly property var continueFound: Vod.continueEpisode(series, continueWatching)
    readonly property var previousEpisode: controller
                                           ? Vod.previousEpisode(series, Items.safeText(controller.activeContentId)) : null

    function markFor(item: var): var {
        // Read with the revision so that a new mark reaches the pill.
        var lookup = titleMarksRevision >= 0 ? titleMark : null;
        return typeof lookup === "function" ? Vod.markOf(lookup("episode", Items.fieldText(item, "id")))
                                            : Vod.markOf(null);
    }

    function syncSeason() {
        selectedSeasonIndex = Vod.syncedSeasonIndex(seasons, activeEpisode, selectedSeasonIndex);
    }
    function chooseEpisode(item) {
        if (!item || !Vod.isEpisodePlayable(item))
            return;
        activeEpisode = item;
        playEpisodeRequested(item, series);
    }
    function moveEpisodeFocus(key) {
        var next = Vod.gridStep(focusedEpisodeIndex, episodes.length, episodeFlow.columns, key);
        if (next >= 0)
            focusedEpisodeIndex = next;
    }

    // Another series starts again from its own lead episode.
    onSeriesIdChanged: {
        activeEpisode = Qt.binding(function () { return page.episode; });
        focusedEpisodeIndex = -1;
        syncSeason();
    }
    onActiveEpisodeChanged: syncSeason()
    onSeasonsChanged: syncSeason()
    onSelectedSeasonIndexChanged: focusedEpisodeIndex = -1
    Component.onCompleted: {
        syncSeason();
        focusEpisodes();
    }
    // The arrow keys move among the episodes as soon as the page shows.
    function focusEpisodes() {
        if (visible && !playerVisible)
            episodeFlow.forceActiveFocus();
    }
    onVisibleChanged: focusEpisodes()
    onPlayerVisibleChanged: focusEpisodes()

    Flickable {
        id: scroller
        objectName: "detailScroller"
        anchors.fill: parent
        visible: !page.playerVisible
        enabled: !page.playerVisible
        contentWidth: width
        contentHeight: column.y + column.height + (page.compact ? 28 : 34)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: page.shellPadding
            y: page.compact ? 18 : 22
            width: Math.max(320, scroller.width - 2 * page.shellPadding)
            spacing: page.sectionSpacing

            // Poster, title, close button and season pills.
            Rectangle {
                objectName: "seriesHeaderCard"
                visible: page.hasSeries
                width: parent.width
                height: page.compact ? 320 : 340
                radius: 30
                color: page.panelStrong
                border.width: Theme.stroke1
                border.color: Theme.hairline

                PosterArt {
                    id: headerPoster
                    x: 22
                    y: 22
                    width: page.compact ? 180 : 220
                    height: parent.height - 44
                    radius: Theme.radius24
                    title: Items.fieldText(page.series, "title")
                    sourceUrl: Vod.artworkOf(page.series, Vod.detailArtworkKeys)
                    baseUrl: page.artworkBaseUrl
                    monogramFallback: "DZ"
                    tileSize: 92
                    tileRadius: 28
                    monogramSize: 30
                    textPrimary: page.textPrimary
                }

                Text {
                    textFormat: Text.PlainText
                    id: seriesTitle
                    objectName: "seriesTitle"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    anchors.left: headerPoster.right
                    anchors.leftMargin: Theme.space22
                    anchors.right: closeButton.left
                    anchors.rightMargin: Theme.space16
                    y: 22
                    text: Items.fieldText(page.series, "title") || "Dizi seçin"
                    color: page.textPrimary
                    font.family: Theme.displayFont
                    font.pixelSize: page.compact ? 32 : 42
                    font.bold: true
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }

                Button {
                    id: closeButton
                    objectName: "detailCloseButton"
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: Theme.space22
                    width: Theme.size52
                    height: Theme.size52
                    hoverEnabled: false
                    focusPolicy: Qt.TabFocus
                    Keys.onReturnPressed: closeButton.clicked()
                    Keys.onEnterPressed: closeButton.clicked()
                    Accessible.name: "Diziyi kapat"
                    Accessible.onPressAction: closeButton.clicked()
                    onClicked: page.exitDetailRequested()
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: "X"
                        color: Theme.textBright
                        font.pixelSize: Theme.font22
                        font.bold: true
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        radius: Theme.radius26
                        color: closeButton.down ? Theme.borderSoft : Theme.pillFill
                        border.width: Theme.stroke1
                        border.color: Theme.panelBorder
                    }
                    FocusRing {}
                }

                // The episode in progress, to go on with it.
                VodPillButton {
                    id: continueButton
                    objectName: "continueButton"
                    anchors.left: seriesTitle.left
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: Theme.space22
                    visible: page.continueFound !== null
                    primary: true
                    accent: page.accent
                    text: Vod.continueLabel(page.continueFound)
                    onClicked: page.chooseEpisode(page.continueFound.episode)
                }

                Flow {
                    objectName: "seasonPills"
                    anchors.left: seriesTitle.left
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.space22
                    anchors.top: seriesTitle.bottom
                    anchors.topMargin: Theme.space28
                    anchors.bottom: continueButton.visible ? continueButton.top : parent.bottom
                    anchors.bottomMargin: continueButton.visible ? 16 : 22
                    spacing: Theme.space12
                    clip: true

                    Repeater {
                        objectName: "seasonRepeater"
                        model: page.seasons
                        delegate: DetailPill {
                            id: seasonPill
                            required property var modelData
                            required property int index
                            objectName: "seasonPill"
                            compact: true
                            text: Vod.seasonLabel(seasonPill.modelData, seasonPill.index)
                            selected: seasonPill.index === Vod.clampIndex(page.selectedSeasonIndex, page.seasons.length)
                                      && !!page.activeEpisode
                            accent: page.accent
                            surface: page.panelSoft
                            onClicked: page.selectedSeasonIndex = seasonPill.index
                        }
                    }
                }
            }

            // The last playback error, once the player is closed.
            Rectangle {
                objectName: "playbackErrorCard"
                visible: page.errorText.length > 0
                width: parent.width
                height: Theme.size82
                radius: Theme.radius24
                color: page.panelStrong
                border.width: Theme.stroke1
                border.color: Theme.hairline

                Rectangle {
                    id: errorBadge
                    x: 18
                    anchors.verticalCenter: parent.verticalCenter
                    width: Theme.size44
                    height: Theme.size44
                    radius: Theme.radius22
                    color: "#26e50914"

                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: "!"
                        color: Theme.textBright
                        font.pixelSize: Theme.font22
                        font.bold: true
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "playbackErrorText"
                    anchors.left: errorBadge.right
                    anchors.leftMargin: Theme.space14
                    anchors.right: retryButton.left
                    anchors.rightMargin: Theme.space14
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.errorText
                    color: "#ffb2b8"
                    font.pixelSize: Theme.font14
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }
                DetailPill {
                    id: retryButton
                    objectName: "retryPlaybackButton"
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.space18
                    anchors.verticalCenter: parent.verticalCenter
                    compact: true
                    text: "Tekrar Dene"
                    accent: page.accent
                    surface: page.panelSoft
                    onClicked: page.retryPlaybackRequested()
                }
            }

            // The selected season's episodes.
            Rectangle {
                objectName: "episodesCard"
                visible: page.hasSeries
                width: parent.width
                height: episodesColumn.height + 36
                radius: Theme.radius26
                color: page.panelStrong
                border.width: Theme.stroke1
                border.color: Theme.tile

                Column {
                    id: episodesColumn
                    x: 18
                    y: 18
                    width: parent.width - 36
                    spacing: Theme.space14

                    Text {
                        textFormat: Text.PlainText
                        objectName: "episodesHeading"
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        width: parent.width
                        text: page.selectedSeason ? Vod.seasonLabel(page.selectedSeason,
                                                                    Vod.clampIndex(page.selectedSeasonIndex, page.seasons.length))
                                                  : "Bölümler"
                        color: page.textPrimary
                        font.family: Theme.displayFont
                        font.pixelSize: Theme.font24
                        font.bold: true
                    }

                    // Every pill as wide as the widest label, so the keys move in a grid.
                    Flow {
                        id: episodeFlow
                        objectName: "episodeFlow"
                        readonly property int pillWidth: Math.ceil(pillMetrics.advanceWidth("Bölüm 000")) + 36
                        readonly property int columns: Math.max(1, Math.floor((width + spacing) / (pillWidth + spacing)))
                        width: parent.width
                        spacing: Theme.space12
                        visible: page.episodes.length > 0
                        activeFocusOnTab: true
                        Accessible.role: Accessible.List
                        Accessible.name: "Bölümler"

                        Keys.onLeftPressed: page.moveEpisodeFocus("left")
                        Keys.onRightPressed: page.moveEpisodeFocus("right")
                        Keys.onUpPressed: page.moveEpisodeFocus("up")
                        Keys.onDownPressed: page.moveEpisodeFocus("down")
                        Keys.onReturnPressed: page.chooseEpisode(page.episodes[page.focusedEpisodeIndex])
                        Keys.onEnterPressed: page.chooseEpisode(page.episodes[page.focusedEpisodeIndex])
                        Keys.onSpacePressed: page.chooseEpisode(page.episodes[page.focusedEpisodeIndex])

                        FontMetrics {
                            id: pillMetrics
                            font.pixelSize: Theme.font14
                            font.bold: true
                        }

                        Repeater {
                            objectName: "episodeRepeater"
                            model: page.episodes
                            delegate: DetailPill {
                                id: episodePill
                                required property var modelData
                                required property int index
                                objectName: "episodePill"
                                // The list is the one Tab stop; the arrows move among the episodes.
                                focusPolicy: Qt.NoFocus
                                Accessible.role: Accessible.ListItem
                                width: episodeFlow.pillWidth
                                text: Vod.episodeLabel(episodePill.modelData, episodePill.index)
                                enabled: Vod.isEpisodePlayable(episodePill.modelData)
                                selected: Vod.sameEpisode(episodePill.modelData, page.activeEpisode)
                                keyboardFocus: episodeFlow.activeFocus && page.focusedEpisodeIndex === episodePill.index
                                accent: page.accent
                                surface: page.panelSoft
                                readonly property var mark: page.markFor(episodePill.modelData)
                                watched: mark.watched
                                progress: mark.progress
                                Accessible.name: Vod.episodeAccessibleName(episodePill.modelData, episodePill.index, mark)
                                onClicked: {
                                    page.focusedEpisodeIndex = episodePill.index;
                                    page.chooseEpisode(episodePill.modelData);
                                }
                            }
                        }
                    }

                    Text {
                        textFormat: Text.PlainText
                        visible: page.episodes.length === 0
                        width: parent.width
                        text: "Bu sezon için gösterilecek bölüm bulunamadı."
                        color: page.textMuted
                        font.pixelSize: Theme.font14
                        wrapMode: Text.Wrap
                    }
                }
            }

            Rectangle {
                objectName: "noSeriesCard"
                visible: !page.hasSeries
                width: parent.width
                height: 180
                radius: Theme.radius28
                color: page.panelStrong
                border.width: Theme.stroke1
                border.color: Theme.hairline

                Column {
                    anchors.centerIn: parent
                    width: parent.width - 48
                    spacing: Theme.space10

                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: "Dizi seçin"
                        color: page.textPrimary
                        font.family: Theme.displayFont
                        font.pixelSize: Theme.font28
                        font.bold: true
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: "Bir dizi seçildiğinde sezonlar ve bölümler burada listelenir."
                        color: page.textMuted
                        font.pixelSize: Theme.font14
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }

    PlayerCover {
        id: cover
        objectName: "episodePlayerCover"
        anchors.fill: parent
        open: page.playerVisible
        controller: page.controller
        videoSurfaceComponent: page.videoSurfaceComponent
        contentKind: "episode"
        artworkUrl: Vod.artworkOf(page.series, Vod.detailArtworkKeys)
        artworkBaseUrl: page.artworkBaseUrl
        textPrimary: page.textPrimary
        textMuted: page.textMuted
        compact: page.compact
        windowIsFullscreen: page.windowFullscreen
        resumeLookup: page.resumeLookup
        trackMemory: page.trackMemory
        previousEpisode: page.previousEpisode
        onEpisodeRequested: (item) => page.chooseEpisode(item)
        onCloseRequested: page.closePlayerRequested()
        onToggleWindowFullscreenRequested: page.toggleWindowFullscreenRequested()
    }
}
