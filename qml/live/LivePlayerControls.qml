pragma ComponentBehavior: Bound
import QtQuick
import qml
import "../logic/Items.js" as Items
import "../logic/KeyFocus.js" as KeyFocus
import "../logic/Player.js" as Player

// The live player's chrome: a pointer area over the whole video, the state
// pill and message strip, the control bar (audio, mute, volume, percentage,
// retry, full screen) and the audio menu. Drawn in the overlay window over the
// video, or inside the shell where there is no overlay window. The shell
// hands it the player's state and acts on what it reports; it forwards its keys
// here, and the chrome moves the keyboard's place among its controls (`handleKey`).
Item {
    id: chrome

    // ---- inputs ------------------------------------------------------------------
    // The live playback controller (may be missing).
    property var controller: null
    // The channel may play (a locked one may not): the controls act only then.
    property bool controlsEnabled: false
    property bool fullscreen: false
    property bool videoShown: false
    property bool hasChannel: false
    property string stateText: "HAZIR"
    property bool controlsVisible: false
    // Kept shown while a menu is open or the volume is held.
    property bool controlsPinned: false
    property bool audioMenuOpen: false
    property bool pictureListOpen: false
    property string pictureMode: ""
    property bool pictureNoticeShown: false
    property int volumePercent: 100
    property bool favourite: false
    // The channel banner: shown or not, and what it says (number, the channel, typed digits).
    property bool bannerShown: false
    property int channelNumber: 0
    property var channelData: null
    property string artworkBaseUrl: ""
    property string typedNumber: ""
    // A panel elsewhere in the window holds the pointer (the PIN entry): presses here reach nothing.
    property bool inputHeld: false

    // ---- intents -----------------------------------------------------------------
    // The pointer or a control was used: the controls stay shown a while longer.
    signal activity()
    signal audioMenuOpenRequested(bool open)
    signal pictureListOpenRequested(bool open)
    signal pictureModeChosen(string mode)
    signal volumeHeld(bool held)
    signal favouriteToggleRequested()
    signal fullscreenToggleRequested()

    readonly property var audioTracks: controller && controller.audioTracks ? controller.audioTracks : []
    readonly property bool hasAudioTracks: audioTracks.length > 0
    readonly property alias controlBar: controlBar
    readonly property alias audioMenu: audioMenu
    readonly property alias status: status
    readonly property alias pictureList: pictureList
    readonly property alias pictureNotice: pictureNotice
    // The parts that are drawn; the overlay window is shaped to them.
    readonly property alias banner: banner
    readonly property var visibleParts: [controlBar, audioMenu, status.pill, status.strip, pictureList.panel,
                                         pictureNotice, banner]

    // ---- keyboard ----------------------------------------------------------------
    // A control has the keyboard's place (the shell keeps the controls up meanwhile).
    readonly property bool keyFocusActive: keyCursor.active
    readonly property alias keyCursor: keyCursor
    readonly property bool listOpen: audioMenu.visible || pictureList.visible
    // The audio menu's row the keyboard is on.
    property int audioKeyRow: -1
    readonly property var audioEntries: {
        var rows = [];
        for (var i = 0; i < chrome.audioTracks.length; ++i) {
            var track = chrome.audioTracks[i];
            rows.push({ id: track && track.id !== undefined ? String(track.id) : "" });
        }
        return rows;
    }
    onAudioMenuOpenChanged: {
        if (chrome.audioMenuOpen)
            chrome.audioKeyRow = KeyFocus.rowOf(chrome.audioEntries, chrome.controller
                                                ? String(chrome.controller.selectedAudioTrackId || "") : "");
    }

    function enterKeyFocus(forward: bool): bool { return keyCursor.enter(forward); }
    function clearKeyFocus() { keyCursor.clear(); }
    function chooseAudio(trackId: string) {
        if (chrome.controller)
            chrome.controller.selectAudioTrack(trackId);
        chrome.audioMenuOpenRequested(false);
        chrome.activity();
    }
    function closeLists() {
        chrome.audioMenuOpenRequested(false);
        chrome.pictureListOpenRequested(false);
    }
    // A key the shell forwards; true when the chrome took it. An open list takes every key:
    // Up and Down (Tab and Shift+Tab too) move in it, Enter or Space picks, Escape closes it,
    // and the keyboard's place goes back to the list's button. Otherwise Tab and Shift+Tab
    // move among the controls (false past either end: the focus goes on through the page),
    // Enter and Space press the one that has the place, Left and Right move the volume when
    // it has it, and Escape leaves the controls.
    function handleKey(key: int, modifiers: int): bool {
        var picture = pictureList.visible;
        if (picture || audioMenu.visible) {
            var back = (modifiers & Qt.ShiftModifier) && key === Qt.Key_Tab;
            var delta = key === Qt.Key_Up || key === Qt.Key_Backtab || back ? -1
                      : key === Qt.Key_Down || key === Qt.Key_Tab ? 1 : 0;
            if (delta !== 0) {
                if (picture)
                    pictureList.moveKey(delta);
                else
                    chrome.audioKeyRow = KeyFocus.moveRow(chrome.audioEntries.length, chrome.audioKeyRow, delta);
            } else if (key === Qt.Key_Return || key === Qt.Key_Enter || key === Qt.Key_Space) {
                keyCursor.current = picture ? pictureButton : audioButton;
                if (picture)
                    pictureList.pickKey();
                else if (chrome.audioKeyRow >= 0 && chrome.audioKeyRow < chrome.audioEntries.length)
                    chrome.chooseAudio(chrome.audioEntries[chrome.audioKeyRow].id);
            } else if (key === Qt.Key_Escape) {
                keyCursor.current = picture ? pictureButton : audioButton;
                chrome.closeLists();
            }
            return true;
        }
        if (key === Qt.Key_Tab || key === Qt.Key_Backtab)
            return keyCursor.step(key === Qt.Key_Tab && !(modifiers & Qt.ShiftModifier));
        if (!keyCursor.active)
            return false;
        switch (key) {
        case Qt.Key_Return:
        case Qt.Key_Enter:
        case Qt.Key_Space:
            return keyCursor.press();
        case Qt.Key_Escape:
            keyCursor.clear();
            return true;
        case Qt.Key_Left:
        case Qt.Key_Right:
            if (keyCursor.current !== volumeSlider || !chrome.controller || !chrome.controlsEnabled)
                return false;
            chrome.controller.setVolume(Player.steppedVolume(chrome.controller.volume, key === Qt.Key_Right ? 0.05 : -0.05));
            chrome.activity();
            return true;
        default:
            return false;
        }
    }
    // The window's shortcuts wait while a list is open (all but quitting), and Escape leaves
    // the controls before it reaches the page.
    function wantsShortcut(key: int, modifiers: int): bool {
        if (chrome.listOpen)
            return !(key === Qt.Key_F4 && (modifiers & Qt.AltModifier));
        return keyCursor.active && key === Qt.Key_Escape;
    }

    KeyboardCursor {
        id: keyCursor
        controls: [audioButton, muteButton, volumeSlider, pictureButton, favouriteButton, retryButton, fullscreenButton]
    }

    // While a list is open a press anywhere else in the chrome only closes it; while a panel
    // elsewhere holds the pointer, presses here reach nothing.
    MouseArea {
        objectName: "listPressShield"
        readonly property bool backdrop: true
        anchors.fill: parent
        z: 50
        visible: chrome.listOpen || chrome.inputHeld
        acceptedButtons: Qt.AllButtons
        onPressed: chrome.closeLists()
        onWheel: function (wheel) { wheel.accepted = true; }
    }

    MouseArea {
        objectName: "chromePointerArea"
        // Shows the controls on pointer activity; not a control itself.
        readonly property bool backdrop: true
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onEntered: chrome.activity()
        onPositionChanged: chrome.activity()
        onPressed: chrome.activity()
        onClicked: {
            chrome.audioMenuOpenRequested(false);
            chrome.pictureListOpenRequested(false);
            chrome.activity();
        }
        onDoubleClicked: {
            chrome.activity();
            chrome.fullscreenToggleRequested();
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
        visible: chrome.bannerShown
        fullscreen: chrome.fullscreen
        number: chrome.channelNumber
        title: chrome.hasChannel && chrome.channelData ? Items.textOf(chrome.channelData.title) : ""
        group: chrome.hasChannel && chrome.channelData ? Items.textOf(chrome.channelData.groupTitle) : ""
        logoUrl: chrome.hasChannel && chrome.channelData ? Items.textOf(chrome.channelData.logoUrl) : ""
        artworkBaseUrl: chrome.artworkBaseUrl
        typedNumber: chrome.typedNumber
    }

    LivePlayerStatus {
        id: status
        anchors.fill: parent
        controller: chrome.controller
        videoShown: chrome.videoShown
        hasChannel: chrome.hasChannel
        stateText: chrome.stateText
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
        radius: Theme.radius22
        color: chrome.fullscreen ? "#40101822" : "#55101822"
        border.width: Theme.stroke1
        border.color: Theme.cardBorder
        opacity: chrome.controlsVisible ? 1 : 0
        // Shown at once when the controls show, so the keyboard can reach them while they fade in.
        visible: opacity > 0 || chrome.controlsPinned || chrome.controlsVisible

        Behavior on opacity {
            NumberAnimation { duration: Theme.duration180; easing.type: Easing.OutCubic }
        }

        Row {
            id: leftRow
            anchors.left: parent.left
            anchors.leftMargin: Theme.space16
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.space12

            PlayerRoundButton {
                id: audioButton
                objectName: "audioButton"
                Accessible.name: "Ses parçası seç"
                text: "\u266B"
                visible: chrome.hasAudioTracks
                activeLook: chrome.audioMenuOpen
                onClicked: {
                    chrome.audioMenuOpenRequested(!chrome.audioMenuOpen);
                    chrome.activity();
                }
            }

            PlayerRoundButton {
                id: muteButton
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
                    chrome.activity();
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
                    chrome.activity();
                }
                onPressedChanged: {
                    chrome.volumeHeld(pressed);
                    chrome.activity();
                }
            }

            VolumePill {
                objectName: "volumePercent"
                anchors.verticalCenter: parent.verticalCenter
                percent: chrome.volumePercent
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: Theme.space16
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.space12

            PlayerRoundButton {
                id: pictureButton
                objectName: "pictureButton"
                iconName: "picture"
                enabled: chrome.controlsEnabled
                activeLook: chrome.pictureListOpen
                Accessible.name: "Görüntü: " + Player.pictureModeTitle(chrome.pictureMode)
                onClicked: {
                    chrome.pictureListOpenRequested(!chrome.pictureListOpen);
                    chrome.activity();
                }

                TrackListPopup {
                    id: pictureList
                    objectName: "pictureList"
                    entryPrefix: "pictureEntry_"
                    entries: Player.pictureModeEntries()
                    selectedId: chrome.pictureMode
                    bottomY: -(controlBar.height - pictureButton.height) / 2 - 10
                    minimumX: 14 - (controlBar.x + pictureButton.parent.x + pictureButton.x)
                    visible: chrome.pictureListOpen
                    onClosed: chrome.pictureListOpenRequested(false)
                    onChosen: (trackId) => chrome.pictureModeChosen(trackId)
                }
            }

            PlayerRoundButton {
                id: favouriteButton
                objectName: "favouriteButton"
                Accessible.name: chrome.favourite ? "Favorilerden çıkar" : "Favorilere ekle"
                activeLook: chrome.favourite
                enabled: chrome.hasChannel
                onClicked: {
                    chrome.favouriteToggleRequested();
                    chrome.activity();
                }

                StarIcon {
                    anchors.centerIn: parent
                    width: Theme.size22
                    height: Theme.size22
                    filled: chrome.favourite
                    color: filled ? Theme.favourite : Theme.textBright
                }
            }

            PlayerRoundButton {
                id: retryButton
                objectName: "retryButton"
                Accessible.name: "Yeniden dene"
                text: "\u21BB"
                symbolSize: 22
                enabled: chrome.controlsEnabled
                onClicked: {
                    if (chrome.controller)
                        chrome.controller.retryCurrent();
                    chrome.activity();
                }
            }

            PlayerRoundButton {
                id: fullscreenButton
                objectName: "fullscreenButton"
                Accessible.name: chrome.fullscreen ? "Tam ekrandan çık" : "Tam ekran"
                secondary: false
                text: chrome.fullscreen ? "\u2750" : "\u26F6"
                enabled: chrome.controlsEnabled
                onClicked: {
                    chrome.fullscreenToggleRequested();
                    chrome.activity();
                }
            }
        }
    }

    Rectangle {
        id: audioMenu
        objectName: "audioMenu"
        anchors.left: controlBar.left
        anchors.bottom: controlBar.top
        anchors.bottomMargin: Theme.space10
        width: 260
        height: trackColumn.implicitHeight + 20
        radius: Theme.radius18
        color: "#b310151f"
        border.width: Theme.stroke1
        border.color: Theme.chromeBorder
        visible: chrome.audioMenuOpen && chrome.hasAudioTracks
        // Above the press shield.
        z: 60

        Column {
            id: trackColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.space10
            spacing: Theme.space8

            Repeater {
                model: chrome.audioTracks

                delegate: Rectangle {
                    id: trackRow
                    required property var modelData
                    required property int index
                    readonly property string trackId: modelData && modelData.id !== undefined ? String(modelData.id) : ""
                    readonly property bool selected: !!chrome.controller
                                                     && Items.sameId(chrome.controller.selectedAudioTrackId, trackId)
                    objectName: "audioTrack_" + trackId
                    width: trackColumn.width
                    height: Theme.size42
                    radius: Theme.radius12
                    color: selected ? "#1b2634" : (trackArea.containsMouse ? "#141d29" : "#0c121a")
                    border.width: Theme.stroke1
                    border.color: selected ? Theme.info : Theme.borderSoft

                    Text {
                        textFormat: Text.PlainText
                        anchors.fill: parent
                        anchors.leftMargin: Theme.space14
                        anchors.rightMargin: Theme.space14
                        verticalAlignment: Text.AlignVCenter
                        text: {
                            var title = trackRow.modelData && trackRow.modelData.title ? String(trackRow.modelData.title) : "";
                            return title.length > 0 ? title : "Ses parcasi";
                        }
                        color: Theme.textPrimary
                        font.pixelSize: Theme.font13
                        elide: Text.ElideRight
                    }

                    MouseArea {
                        id: trackArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: chrome.chooseAudio(trackRow.trackId)
                    }
                    FocusRing { shown: trackRow.index === chrome.audioKeyRow }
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
        height: Theme.size44
        radius: Theme.radius22
        color: Theme.chromeFill
        border.width: Theme.stroke1
        border.color: Theme.chromeBorder
        visible: chrome.pictureNoticeShown

        Text {
            id: pictureNoticeText
            objectName: "pictureNoticeText"
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: Player.pictureModeNotice(chrome.pictureMode)
            color: Theme.textBright
            font.pixelSize: Theme.font15
            font.bold: true
        }
    }
}
