import QtQuick
import qml
import "../logic/Items.js" as Items
import "../logic/Player.js" as Player

// The live player's chrome: a pointer area over the whole video, the state
// pill and message strip, the control bar (audio, mute, volume, percentage,
// retry, full screen) and the audio menu. Drawn in the overlay window over the
// video, or inside the shell where there is no overlay window.
Item {
    id: chrome

    // The LiveTvPlayerShell this chrome belongs to.
    property var shell: null

    readonly property var controller: shell ? shell.controller : null
    readonly property var audioTracks: controller && controller.audioTracks ? controller.audioTracks : []
    readonly property bool hasAudioTracks: audioTracks.length > 0
    readonly property bool controlsEnabled: shell ? shell.channelAllowed : false
    readonly property bool fullscreen: shell ? shell.fullscreen : false
    readonly property alias controlBar: controlBar
    readonly property alias audioMenu: audioMenu
    readonly property alias status: status
    readonly property alias pictureList: pictureList
    readonly property alias pictureNotice: pictureNotice
    // The parts that are drawn; the overlay window is shaped to them.
    readonly property alias banner: banner
    readonly property var visibleParts: [controlBar, audioMenu, status.pill, status.strip, pictureList.panel,
                                         pictureNotice, banner]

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
        onClicked: {
            chrome.shell.audioMenuOpen = false;
            chrome.shell.pictureListOpen = false;
            chrome.shell.showControls();
        }
        onDoubleClicked: {
            chrome.shell.showControls();
            chrome.shell.toggleFullscreenRequested();
        }
    }

    LiveChannelBanner {
        id: banner
        objectName: "channelBanner"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: chrome.fullscreen ? 22 : 16
        anchors.topMargin: chrome.fullscreen ? 22 : 16
        // Clear of the state pill at the top right.
        width: Math.max(200, Math.min(520, chrome.width - 200))
        visible: chrome.shell ? chrome.shell.bannerShown : false
        fullscreen: chrome.fullscreen
        number: chrome.shell ? chrome.shell.channelNumber : 0
        title: chrome.shell && chrome.shell.hasChannel ? Items.textOf(chrome.shell.channelData.title) : ""
        group: chrome.shell && chrome.shell.hasChannel ? Items.textOf(chrome.shell.channelData.groupTitle) : ""
        logoUrl: chrome.shell && chrome.shell.hasChannel ? Items.textOf(chrome.shell.channelData.logoUrl) : ""
        artworkBaseUrl: chrome.shell ? chrome.shell.artworkBaseUrl : ""
        typedNumber: chrome.shell ? chrome.shell.typedNumber : ""
    }

    LivePlayerStatus {
        id: status
        anchors.fill: parent
        controller: chrome.controller
        videoShown: chrome.shell ? chrome.shell.videoShown : false
        hasChannel: chrome.shell ? chrome.shell.hasChannel : false
        stateText: chrome.shell ? chrome.shell.stateText : "HAZIR"
        bottomInset: controlBar.visible ? controlBar.height + controlBar.anchors.bottomMargin : 0
    }

    Rectangle {
        id: controlBar
        objectName: "controlBar"
        readonly property int sideMargin: chrome.fullscreen ? 22 : 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: sideMargin
        anchors.rightMargin: sideMargin
        anchors.bottomMargin: sideMargin
        height: 78
        radius: 22
        color: chrome.fullscreen ? "#40101822" : "#55101822"
        border.width: 1
        border.color: "#26ffffff"
        opacity: chrome.shell && chrome.shell.controlsVisible ? 1 : 0
        visible: opacity > 0 || (chrome.shell && chrome.shell.controlsPinned)

        Behavior on opacity {
            NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
        }

        Row {
            id: leftRow
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            PlayerRoundButton {
                objectName: "audioButton"
                Accessible.name: "Ses parçası seç"
                text: "\u266B"
                visible: chrome.hasAudioTracks
                activeLook: chrome.shell && chrome.shell.audioMenuOpen
                onClicked: {
                    chrome.shell.audioMenuOpen = !chrome.shell.audioMenuOpen;
                    chrome.shell.showControls();
                }
            }

            PlayerRoundButton {
                objectName: "muteButton"
                Accessible.name: chrome.controller && chrome.controller.muted ? "Sesi aç" : "Sesi kapat"
                readonly property bool silent: !chrome.controller || chrome.controller.muted
                                               || chrome.controller.volume <= 0
                text: chrome.controller && (chrome.controller.muted || chrome.controller.volume <= 0)
                      ? "\uD83D\uDD07" : "\uD83D\uDD0A"
                enabled: chrome.controlsEnabled
                onClicked: {
                    if (chrome.controller)
                        chrome.controller.toggleMuted();
                    chrome.shell.showControls();
                }
            }

            PlayerSlider {
                id: volumeSlider
                objectName: "volumeSlider"
                Accessible.name: "Ses düzeyi"
                anchors.verticalCenter: parent.verticalCenter
                width: chrome.fullscreen ? 240 : 180
                from: 0
                to: 1
                enabled: chrome.controlsEnabled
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
                percent: chrome.shell ? chrome.shell.volumePercent : 100
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            PlayerRoundButton {
                id: pictureButton
                objectName: "pictureButton"
                iconName: "picture"
                enabled: chrome.controlsEnabled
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
                    bottomY: -(controlBar.height - pictureButton.height) / 2 - 10
                    minimumX: 14 - (controlBar.x + pictureButton.parent.x + pictureButton.x)
                    visible: chrome.shell !== null && chrome.shell.pictureListOpen
                    onClosed: chrome.shell.pictureListOpen = false
                    onChosen: (trackId) => chrome.shell.choosePictureMode(trackId)
                }
            }

            PlayerRoundButton {
                objectName: "favouriteButton"
                Accessible.name: chrome.shell !== null && chrome.shell.favourite ? "Favorilerden çıkar" : "Favorilere ekle"
                activeLook: chrome.shell !== null && chrome.shell.favourite
                enabled: chrome.shell !== null && chrome.shell.hasChannel
                onClicked: {
                    chrome.shell.favouriteToggleRequested();
                    chrome.shell.showControls();
                }

                StarIcon {
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    filled: chrome.shell !== null && chrome.shell.favourite
                    color: filled ? Theme.favourite : Theme.textBright
                }
            }

            PlayerRoundButton {
                objectName: "retryButton"
                Accessible.name: "Yeniden dene"
                text: "\u21BB"
                symbolSize: 22
                enabled: chrome.controlsEnabled
                onClicked: {
                    if (chrome.controller)
                        chrome.controller.retryCurrent();
                    chrome.shell.showControls();
                }
            }

            PlayerRoundButton {
                objectName: "fullscreenButton"
                Accessible.name: chrome.fullscreen ? "Tam ekrandan çık" : "Tam ekran"
                secondary: false
                text: chrome.fullscreen ? "\u2750" : "\u26F6"
                enabled: chrome.controlsEnabled
                onClicked: {
                    chrome.shell.toggleFullscreenRequested();
                    chrome.shell.showControls();
                }
            }
        }
    }

    Rectangle {
        id: audioMenu
        objectName: "audioMenu"
        anchors.left: controlBar.left
        anchors.bottom: controlBar.top
        anchors.bottomMargin: 10
        width: 260
        height: trackColumn.implicitHeight + 20
        radius: 18
        color: "#b310151f"
        border.width: 1
        border.color: Theme.chromeBorder
        visible: chrome.shell !== null && chrome.shell.audioMenuOpen && chrome.hasAudioTracks

        Column {
            id: trackColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 10
            spacing: 8

            Repeater {
                model: chrome.audioTracks

                delegate: Rectangle {
                    id: trackRow
                    required property var modelData
                    readonly property string trackId: modelData && modelData.id !== undefined ? String(modelData.id) : ""
                    readonly property bool selected: !!chrome.controller
                                                     && Items.sameId(chrome.controller.selectedAudioTrackId, trackId)
                    objectName: "audioTrack_" + trackId
                    width: trackColumn.width
                    height: 42
                    radius: 12
                    color: selected ? "#1b2634" : (trackArea.containsMouse ? "#141d29" : "#0c121a")
                    border.width: 1
                    border.color: selected ? Theme.info : Theme.borderSoft

                    Text {
                        textFormat: Text.PlainText
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 14
                        verticalAlignment: Text.AlignVCenter
                        text: {
                            var title = trackRow.modelData && trackRow.modelData.title ? String(trackRow.modelData.title) : "";
                            return title.length > 0 ? title : "Ses parcasi";
                        }
                        color: Theme.textPrimary
                        font.pixelSize: 13
                        elide: Text.ElideRight
                    }

                    MouseArea {
                        id: trackArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            if (chrome.controller)
                                chrome.controller.selectAudioTrack(trackRow.trackId);
                            chrome.shell.audioMenuOpen = false;
                            chrome.shell.showControls();
                        }
                    }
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
        anchors.topMargin: chrome.fullscreen ? 22 : 16
        width: pictureNoticeText.implicitWidth + 36
        height: 44
        radius: 22
        color: "#e0121720"
        border.width: 1
        border.color: Theme.chromeBorder
        visible: chrome.shell !== null && chrome.shell.pictureNoticeShown

        Text {
            id: pictureNoticeText
            objectName: "pictureNoticeText"
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: Player.pictureModeNotice(chrome.shell ? chrome.shell.pictureMode : "")
            color: Theme.textBright
            font.pixelSize: 15
            font.bold: true
        }
    }
}
