pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import qml
import "../logic/Personal.js" as Personal
import "../logic/Player.js" as Player

// The movie and episode player's chrome: a pointer area over the whole video,
// the status card, the close button, the two-row control bar and the subtitle
// and audio lists. Drawn in the overlay window over the video, or inside the
// shell where there is no overlay window.
Item {
    id: chrome

    // The MoviePlayerShell this chrome belongs to.
    property var shell: null

    readonly property var controller: chrome.shell ? chrome.shell.controller : null
    readonly property bool fullscreen: chrome.shell ? chrome.shell.windowIsFullscreen : false
    readonly property bool compact: chrome.shell ? chrome.shell.compactWindow : false
    readonly property bool chromeShown: chrome.shell ? chrome.shell.chromeShown : true
    readonly property color textPrimary: chrome.shell ? chrome.shell.textPrimary : Theme.textPrimary
    readonly property color textMuted: chrome.shell ? chrome.shell.textMuted : Theme.textMuted
    readonly property real durationSeconds: chrome.controller ? Number(chrome.controller.durationSeconds) || 0 : 0
    readonly property real shownPosition: !chrome.shell ? 0
                                          : chrome.shell.timelineHeld ? chrome.shell.seekPreviewSeconds
                                          : (chrome.controller ? Number(chrome.controller.positionSeconds) || 0 : 0)
    readonly property alias statusCard: statusCard
    readonly property alias closeFrame: closeFrame
    readonly property alias controlBar: controlBar
    readonly property alias subtitleList: subtitleList
    readonly property alias audioList: audioList
    readonly property alias resumeNotice: resumeNotice
    readonly property alias upNextCard: upNextCard
    readonly property alias pictureList: pictureList
    readonly property alias pictureNotice: pictureNotice
    // The parts that are drawn; the overlay window is shaped to them.
    readonly property var visibleParts: [statusCard, closeFrame, controlBar, subtitleList.panel, audioList.panel,
                                         pictureList.panel, resumeNotice, upNextCard, pictureNotice]

    // A drawn part appeared, moved, resized or faded.
    signal shapeChanged()

    MouseArea {
        objectName: "chromePointerArea"
        // Shows the controls on pointer activity; not a control itself.
        readonly property bool backdrop: true
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onEntered: chrome.shell.showControls()
        onPositionChanged: chrome.shell.showControls()
        onPressed: chrome.shell.showControls()
        onDoubleClicked: {
            chrome.shell.toggleWindowFullscreenRequested();
            chrome.shell.showControls();
        }
    }

    Rectangle {
        id: statusCard
        objectName: "statusCard"
        readonly property bool failed: chrome.controller !== null && chrome.controller.state === "error"
        anchors.centerIn: parent
        width: Math.max(0, Math.min(chrome.width - 64, chrome.compact ? 360 : 460))
        height: chrome.compact ? 170 : 186
        radius: Theme.radius24
        color: Theme.chromeFillSoft
        border.width: Theme.stroke1
        border.color: failed ? "#34ff7d86" : Theme.panelBorder
        visible: chrome.shell !== null && chrome.shell.statusCardShown

        Column {
            anchors.fill: parent
            anchors.margins: Theme.space22
            spacing: Theme.space12

            BusyIndicator {
                objectName: "statusBusy"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Theme.size36
                height: Theme.size36
                running: statusCard.visible && !statusCard.failed
            }
            Text {
                textFormat: Text.PlainText
                objectName: "statusTitle"
                width: parent.width
                text: Player.statusTitle(chrome.shell ? chrome.shell.contentKind : "", statusCard.failed)
                color: chrome.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: Theme.font24
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                objectName: "statusMessage"
                width: parent.width
                text: Player.statusMessage(chrome.shell ? chrome.shell.contentKind : "",
                                           chrome.controller ? chrome.controller.lastError : "")
                color: statusCard.failed ? "#ffd2d7" : chrome.textMuted
                font.pixelSize: Theme.font13
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }
    }

    Rectangle {
        id: closeFrame
        objectName: "closeFrame"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: chrome.fullscreen ? 18 : 14
        width: Theme.size56
        height: Theme.size56
        radius: Theme.radius28
        color: chrome.fullscreen ? Theme.cardShade : Theme.cardShadeStrong
        border.width: Theme.stroke1
        border.color: Theme.cardBorder
        opacity: chrome.chromeShown ? 1 : 0
        visible: opacity > 0

        Behavior on opacity {
            NumberAnimation { duration: Theme.duration180; easing.type: Easing.OutCubic }
        }

        Button {
            id: closeButton
            objectName: "closeButton"
            Accessible.name: "Oynatıcıyı kapat"
            anchors.fill: parent
            anchors.margins: 5
            padding: 0
            hoverEnabled: true
            focusPolicy: Qt.NoFocus
            contentItem: Item {
                PlayerIcon {
                    anchors.centerIn: parent
                    name: "close"
                    color: Theme.textBright
                }
            }
            background: Rectangle {
                radius: width / 2
                color: closeButton.down ? "#44ff2432" : (closeButton.hovered ? "#2fff2432" : "transparent")
            }
            onClicked: chrome.shell.closeRequested()
        }
    }

    Rectangle {
        id: controlBar
        objectName: "controlBar"
        readonly property int margin: chrome.fullscreen ? 18 : 14
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: margin
        anchors.rightMargin: margin
        anchors.bottomMargin: margin
        height: 94
        radius: Theme.radius26
        color: chrome.fullscreen ? Theme.cardShade : Theme.cardShadeStrong
        border.width: Theme.stroke1
        border.color: Theme.cardBorder
        opacity: chrome.chromeShown ? 1 : 0
        visible: opacity > 0

        Behavior on opacity {
            NumberAnimation { duration: Theme.duration180; easing.type: Easing.OutCubic }
        }

        // Timeline: position, slider, duration.
        Item {
            id: timelineRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: Theme.space16
            anchors.rightMargin: Theme.space16
            anchors.topMargin: Theme.space10
            height: Theme.size18

            Text {
                textFormat: Text.PlainText
                id: positionText
                objectName: "positionText"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: Player.formatClock(chrome.shownPosition)
                color: chrome.textPrimary
                font.pixelSize: Theme.font13
                font.bold: true
            }
            PlayerSlider {
                id: timeline
                objectName: "timeline"
                Accessible.name: "Konum"
                anchors.left: positionText.right
                anchors.right: durationText.left
                anchors.leftMargin: Theme.space10
                anchors.rightMargin: Theme.space10
                anchors.verticalCenter: parent.verticalCenter
                // Taller than the row for an easier grip; only the track and handle are drawn.
                height: 26
                topPadding: Theme.space4
                bottomPadding: Theme.space4
                from: 0
                to: Math.max(1, chrome.durationSeconds)
                enabled: chrome.durationSeconds > 0
                fillColor: Theme.accentStrong
                trackColor: Theme.buttonBorderHover
                value: chrome.shownPosition
                onPressedChanged: {
                    if (pressed) {
                        chrome.shell.seekPreviewSeconds = chrome.controller
                                ? Number(chrome.controller.positionSeconds) || 0 : 0;
                        chrome.shell.timelineHeld = true;
                    } else {
                        chrome.shell.timelineHeld = false;
                        if (chrome.controller)
                            chrome.controller.seekTo(chrome.shell.seekPreviewSeconds);
                    }
                    chrome.shell.showControls();
                }
                onMoved: {
                    chrome.shell.seekPreviewSeconds = value;
                    chrome.shell.showControls();
                }
            }
            Text {
                textFormat: Text.PlainText
                id: durationText
                objectName: "durationText"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: Player.formatClock(chrome.durationSeconds)
                color: chrome.textPrimary
                font.pixelSize: Theme.font13
                font.bold: true
            }
        }

        // Buttons: play/pause, mute, volume, percentage, subtitles, audio; full screen on the right.
        Item {
            id: buttonRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: timelineRow.bottom
            anchors.leftMargin: Theme.space16
            anchors.rightMargin: Theme.space16
            anchors.topMargin: Theme.space10
            height: Theme.size46

            Row {
                id: leftButtons
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.space10

                PlayerRoundButton {
                    objectName: "playPauseButton"
                    Accessible.name: chrome.shell && chrome.shell.pausedLook ? "Oynat" : "Duraklat"
                    scheme: "movie"
                    secondary: false
                    iconName: chrome.shell && chrome.shell.pausedLook ? "play" : "pause"
                    enabled: chrome.controller !== null && chrome.controller.state !== "idle"
                             && chrome.controller.state !== "opening"
                    onClicked: chrome.shell.togglePlayback()
                }

                PlayerRoundButton {
                    objectName: "previousEpisodeButton"
                    scheme: "movie"
                    iconName: "previous"
                    visible: chrome.shell !== null && chrome.shell.isEpisode
                    enabled: chrome.shell !== null && chrome.shell.hasPreviousEpisode
                    Accessible.name: "Önceki bölüm"
                    onClicked: {
                        chrome.shell.playPreviousEpisode();
                        chrome.shell.showControls();
                    }
                }

                PlayerRoundButton {
                    objectName: "nextEpisodeButton"
                    scheme: "movie"
                    iconName: "next"
                    visible: chrome.shell !== null && chrome.shell.isEpisode
                    enabled: chrome.shell !== null && chrome.shell.hasNextEpisode
                    Accessible.name: "Sonraki bölüm"
                    onClicked: {
                        chrome.shell.playNextEpisode();
                        chrome.shell.showControls();
                    }
                }

                PlayerRoundButton {
                    objectName: "muteButton"
                    Accessible.name: chrome.controller && chrome.controller.muted ? "Sesi aç" : "Sesi kapat"
                    scheme: "movie"
                    iconName: Player.muteIconName(chrome.controller !== null,
                                                  chrome.controller ? chrome.controller.muted : false,
                                                  chrome.controller ? chrome.controller.volume : 1)
                    onClicked: {
                        if (chrome.controller)
                            chrome.controller.toggleMuted();
                        chrome.shell.showControls();
                    }
                }

                PlayerSlider {
                    objectName: "volumeSlider"
                    Accessible.name: "Ses düzeyi"
                    anchors.verticalCenter: parent.verticalCenter
                    width: chrome.fullscreen ? 190 : 160
                    from: 0
                    to: 1
                    fillColor: Theme.accentStrong
                    trackColor: Theme.buttonBorderHover
                    value: chrome.controller ? (chrome.controller.muted ? 0 : chrome.controller.volume) : 1
                    onMoved: {
                        if (chrome.controller)
                            chrome.controller.setVolume(value);
                        chrome.shell.showControls();
                    }
                    onPressedChanged: {
                        chrome.shell.volumeSliderHeld = pressed;
                        chrome.shell.showControls();
                    }
                }

                VolumePill {
                    objectName: "volumePercent"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Theme.size64
                    color: "#72111a25"
                    opacity: 1
                    percent: chrome.shell ? chrome.shell.volumePercent : 100
                }

                PlayerRoundButton {
                    id: subtitleButton
                    objectName: "subtitleButton"
                    Accessible.name: "Altyazı seç"
                    scheme: "movie"
                    iconName: "subtitle"
                    visible: chrome.shell !== null && chrome.shell.hasSubtitles
                    activeLook: chrome.shell !== null && chrome.shell.subtitleListOpen
                    onClicked: {
                        chrome.shell.subtitleListOpen = !chrome.shell.subtitleListOpen;
                        chrome.shell.showControls();
                    }

                    TrackListPopup {
                        id: subtitleList
                        objectName: "subtitleList"
                        entryPrefix: "subtitleEntry_"
                        entries: chrome.shell ? chrome.shell.subtitleEntries : []
                        selectedId: chrome.controller ? String(chrome.controller.selectedSubtitleTrackId || "") : ""
                        bottomY: -(buttonRow.y + leftButtons.y + subtitleButton.y) - 10
                        minimumX: 14 - (controlBar.x + buttonRow.x + leftButtons.x + subtitleButton.x)
                        visible: chrome.shell !== null && chrome.shell.subtitleListOpen && chrome.shell.hasSubtitles
                        onClosed: chrome.shell.subtitleListOpen = false
                        onChosen: (trackId) => chrome.shell.chooseSubtitle(trackId)
                    }
                }

                PlayerRoundButton {
                    id: audioButton
                    objectName: "audioButton"
                    Accessible.name: "Ses parçası seç"
                    scheme: "movie"
                    iconName: "audio"
                    visible: chrome.shell !== null && chrome.shell.offersAudioChoice
                    activeLook: chrome.shell !== null && chrome.shell.audioListOpen
                    onClicked: {
                        chrome.shell.audioListOpen = !chrome.shell.audioListOpen;
                        chrome.shell.showControls();
                    }

                    TrackListPopup {
                        id: audioList
                        objectName: "audioList"
                        entryPrefix: "audioEntry_"
                        entries: chrome.shell ? chrome.shell.audioEntries : []
                        selectedId: chrome.controller ? String(chrome.controller.selectedAudioTrackId || "") : ""
                        bottomY: -(buttonRow.y + leftButtons.y + audioButton.y) - 10
                        minimumX: 14 - (controlBar.x + buttonRow.x + leftButtons.x + audioButton.x)
                        visible: chrome.shell !== null && chrome.shell.audioListOpen && chrome.shell.offersAudioChoice
                        onClosed: chrome.shell.audioListOpen = false
                        onChosen: (trackId) => chrome.shell.chooseAudio(trackId)
                    }
                }

                PlayerRoundButton {
                    id: pictureButton
                    objectName: "pictureButton"
                    scheme: "movie"
                    iconName: "picture"
                    activeLook: chrome.shell !== null && chrome.shell.pictureListOpen
                    Accessible.name: "Görüntü: " + Player.pictureModeTitle(chrome.shell ? chrome.shell.pictureMode : "")
                    onClicked: {
                        chrome.shell.pictureListOpen = !chrome.shell.pictureListOpen;
                        chrome.shell.showControls();
                    }

                    TrackListPopup {
                        id: pictureList
                        objectName: "pictureList"
                        entryPrefix: "pictureEntry_"
                        entries: Player.pictureModeEntries()
                        selectedId: chrome.shell ? chrome.shell.pictureMode : ""
                        bottomY: -(buttonRow.y + leftButtons.y + pictureButton.y) - 10
                        minimumX: 14 - (controlBar.x + buttonRow.x + leftButtons.x + pictureButton.x)
                        visible: chrome.shell !== null && chrome.shell.pictureListOpen
                        onClosed: chrome.shell.pictureListOpen = false
                        onChosen: (trackId) => chrome.shell.choosePictureMode(trackId)
                    }
                }
            }

            PlayerRoundButton {
                objectName: "fullscreenButton"
                Accessible.name: chrome.fullscreen ? "Tam ekrandan çık" : "Tam ekran"
                scheme: "movie"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                iconName: chrome.fullscreen ? "fullscreen-exit" : "fullscreen"
                onClicked: {
                    chrome.shell.toggleWindowFullscreenRequested();
                    chrome.shell.showControls();
                }
            }
        }
    }

    Rectangle {
        id: resumeNotice
        objectName: "resumeNotice"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: chrome.fullscreen ? 18 : 14
        width: resumeRow.implicitWidth + 28
        height: Theme.size56
        radius: Theme.radius22
        color: Theme.chromeFillSoft
        border.width: Theme.stroke1
        border.color: Theme.chromeBorder
        visible: chrome.shell !== null && chrome.shell.resumeNoticeShown

        Row {
            id: resumeRow
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: Theme.space18
            spacing: Theme.space16

            Text {
                textFormat: Text.PlainText
                objectName: "resumeNoticeText"
                anchors.verticalCenter: parent.verticalCenter
                text: Personal.resumeNoticeText(chrome.shell ? chrome.shell.resumeNoticeSeconds : 0)
                color: chrome.textPrimary
                font.pixelSize: Theme.font14
                font.bold: true
            }
            AppButton {
                objectName: "restartButton"
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: 38
                leftPadding: Theme.space16
                rightPadding: Theme.space16
                secondary: true
                text: "Baştan başla"
                font.pixelSize: Theme.font13
                onClicked: chrome.shell.startFromBeginning()
            }
        }
    }

    Rectangle {
        id: upNextCard
        objectName: "upNextCard"
        anchors.right: parent.right
        anchors.bottom: controlBar.top
        anchors.margins: chrome.fullscreen ? 18 : 14
        width: Math.max(0, Math.min(chrome.width - 64, 380))
        height: upNextColumn.implicitHeight + 40
        radius: Theme.radius24
        color: Theme.chromeFill
        border.width: Theme.stroke1
        border.color: Theme.chromeBorder
        visible: chrome.shell !== null && chrome.shell.upNextShown

        Column {
            id: upNextColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.space20
            spacing: Theme.space10

            Text {
                textFormat: Text.PlainText
                text: "Sıradaki Bölüm"
                color: chrome.textMuted
                font.pixelSize: Theme.font13
                font.bold: true
            }
            Text {
                textFormat: Text.PlainText
                objectName: "upNextTitle"
                width: parent.width
                text: chrome.shell ? chrome.shell.upNextTitle : ""
                color: chrome.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: Theme.font20
                font.bold: true
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                objectName: "upNextCountdown"
                text: Personal.countdownText(chrome.shell ? chrome.shell.upNextRemaining : 0)
                color: chrome.textMuted
                font.pixelSize: Theme.font13
            }
            Row {
                spacing: Theme.space10

                AppButton {
                    objectName: "upNextPlayButton"
                    implicitHeight: Theme.size42
                    leftPadding: Theme.space18
                    rightPadding: Theme.space18
                    text: "Şimdi Oynat"
                    onClicked: chrome.shell.playNextNow()
                }
                AppButton {
                    objectName: "upNextCancelButton"
                    implicitHeight: Theme.size42
                    leftPadding: Theme.space18
                    rightPadding: Theme.space18
                    secondary: true
                    text: "İptal"
                    onClicked: chrome.shell.cancelUpNext()
                }
            }
        }
    }

    // The picture mode's name, briefly, when it changes.
    Rectangle {
        id: pictureNotice
        objectName: "pictureNotice"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: chrome.fullscreen ? 18 : 14
        width: pictureNoticeText.implicitWidth + 36
        height: Theme.size44
        radius: Theme.radius22
        color: Theme.chromeFill
        border.width: Theme.stroke1
        border.color: Theme.chromeBorder
        visible: chrome.shell !== null && chrome.shell.pictureNoticeShown

        Text {
            id: pictureNoticeText
            objectName: "pictureNoticeText"
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: Player.pictureModeNotice(chrome.shell ? chrome.shell.pictureMode : "")
            color: chrome.textPrimary
            font.pixelSize: Theme.font15
            font.bold: true
        }
    }
    Connections {
        target: pictureNotice
        function onVisibleChanged() { chrome.shapeChanged(); }
        function onWidthChanged() { chrome.shapeChanged(); }
    }
    Connections {
        target: pictureList
        function onVisibleChanged() { chrome.shapeChanged(); }
        function onXChanged() { chrome.shapeChanged(); }
        function onYChanged() { chrome.shapeChanged(); }
        function onHeightChanged() { chrome.shapeChanged(); }
    }

    // Every change of a drawn part's place, size or visibility reshapes the overlay.
    Connections {
        target: statusCard
        function onVisibleChanged() { chrome.shapeChanged(); }
        function onWidthChanged() { chrome.shapeChanged(); }
        function onHeightChanged() { chrome.shapeChanged(); }
        function onXChanged() { chrome.shapeChanged(); }
        function onYChanged() { chrome.shapeChanged(); }
    }
    Connections {
        target: closeFrame
        function onVisibleChanged() { chrome.shapeChanged(); }
        function onXChanged() { chrome.shapeChanged(); }
        function onYChanged() { chrome.shapeChanged(); }
    }
    Connections {
        target: controlBar
        function onVisibleChanged() { chrome.shapeChanged(); }
        function onWidthChanged() { chrome.shapeChanged(); }
        function onYChanged() { chrome.shapeChanged(); }
    }
    Connections {
        target: subtitleList
        function onVisibleChanged() { chrome.shapeChanged(); }
        function onXChanged() { chrome.shapeChanged(); }
        function onYChanged() { chrome.shapeChanged(); }
        function onHeightChanged() { chrome.shapeChanged(); }
    }
    Connections {
        target: audioList
        function onVisibleChanged() { chrome.shapeChanged(); }
        function onXChanged() { chrome.shapeChanged(); }
        function onYChanged() { chrome.shapeChanged(); }
        function onHeightChanged() { chrome.shapeChanged(); }
    }
    Connections {
        target: resumeNotice
        function onVisibleChanged() { chrome.shapeChanged(); }
        function onWidthChanged() { chrome.shapeChanged(); }
        function onYChanged() { chrome.shapeChanged(); }
    }
    Connections {
        target: upNextCard
        function onVisibleChanged() { chrome.shapeChanged(); }
        function onWidthChanged() { chrome.shapeChanged(); }
        function onHeightChanged() { chrome.shapeChanged(); }
        function onXChanged() { chrome.shapeChanged(); }
        function onYChanged() { chrome.shapeChanged(); }
    }
}
