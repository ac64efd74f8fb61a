pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import qml
import "../logic/Personal.js" as Personal
import "../logic/Player.js" as Player

// The movie and episode player's chrome: a pointer area over the whole video,
// the status card, the close button, the two-row control bar and the subtitle,
// audio and picture lists. Drawn in the overlay window over the video, or inside
// the shell where there is no overlay window. The shell hands it the player's
// state and acts on what it reports; it forwards its keys here, and the chrome
// moves the keyboard's place among its controls (`handleKey`).
Item {
    id: chrome

    // ---- inputs ------------------------------------------------------------------
    // The playback controller (may be missing): read for the state, volume and tracks,
    // told to mute, set the volume and seek.
    property var controller: null
    property string contentKind: "movie"
    property bool fullscreen: false
    property bool compact: false
    property bool chromeShown: true
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted
    property bool statusCardShown: false
    property bool pausedLook: true
    // The timeline is held: it shows `seekPreviewSeconds` instead of the position.
    property bool timelineHeld: false
    property real seekPreviewSeconds: 0
    property int volumePercent: 100
    property bool isEpisode: false
    property bool hasPreviousEpisode: false
    property bool hasNextEpisode: false
    property bool hasSubtitles: false
    property var subtitleEntries: []
    property bool subtitleListOpen: false
    property bool offersAudioChoice: false
    property var audioEntries: []
    property bool audioListOpen: false
    property bool pictureListOpen: false
    property string pictureMode: ""
    property bool pictureNoticeShown: false
    property bool resumeNoticeShown: false
    property real resumeNoticeSeconds: 0
    property bool upNextShown: false
    property string upNextTitle: ""
    property int upNextRemaining: 0

    // ---- intents -----------------------------------------------------------------
    // The pointer or a control was used: the controls stay shown a while longer.
    signal activity()
    signal closeRequested()
    signal fullscreenToggleRequested()
    signal playbackToggleRequested()
    signal previousEpisodeRequested()
    signal nextEpisodeRequested()
    // The timeline is grabbed (the preview starts at the position), dragged, let go (seek there).
    signal timelineGrabbed()
    signal timelineDragged(real seconds)
    signal timelineReleased()
    signal volumeHeld(bool held)
    signal subtitleListOpenRequested(bool open)
    signal audioListOpenRequested(bool open)
    signal pictureListOpenRequested(bool open)
    signal subtitleChosen(string trackId)
    signal audioChosen(string trackId)
    signal pictureModeChosen(string mode)
    signal restartRequested()
    signal playNextNowRequested()
    signal upNextCancelRequested()
    // A drawn part appeared, moved, resized or faded.
    signal shapeChanged()

    readonly property real durationSeconds: chrome.controller ? Number(chrome.controller.durationSeconds) || 0 : 0
    readonly property real shownPosition: chrome.timelineHeld ? chrome.seekPreviewSeconds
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

    // ---- keyboard ----------------------------------------------------------------
    // A control has the keyboard's place (the shell keeps the controls up meanwhile).
    readonly property bool keyFocusActive: keyCursor.active
    readonly property alias keyCursor: keyCursor
    readonly property bool listOpen: chrome.openList() !== null

    function openList(): var {
        if (subtitleList.visible)
            return subtitleList;
        if (audioList.visible)
            return audioList;
        if (pictureList.visible)
            return pictureList;
        return null;
    }
    function requestListOpen(list: var, open: bool) {
        if (list === subtitleList)
            chrome.subtitleListOpenRequested(open);
        else if (list === audioList)
            chrome.audioListOpenRequested(open);
        else if (list === pictureList)
            chrome.pictureListOpenRequested(open);
    }
    function closeLists() {
        chrome.subtitleListOpenRequested(false);
        chrome.audioListOpenRequested(false);
        chrome.pictureListOpenRequested(false);
    }
    function enterKeyFocus(forward: bool): bool { return keyCursor.enter(forward); }
    function clearKeyFocus() { keyCursor.clear(); }
    // A key the shell forwards; true when the chrome took it. An open list takes every key:
    // Up and Down (Tab and Shift+Tab too) move in it, Enter or Space picks, Escape closes it,
    // and the keyboard's place goes back to the list's button. Otherwise Tab and Shift+Tab
    // move among the controls (false past either end), Enter and Space press the one that
    // has the place, Left and Right move a slider that has it, and Escape leaves the controls.
    function handleKey(key: int, modifiers: int): bool {
        var list = chrome.openList();
        if (list) {
            switch (key) {
            case Qt.Key_Up:
            case Qt.Key_Backtab:
                list.moveKey(-1);
                break;
            case Qt.Key_Down:
                list.moveKey(1);
                break;
            case Qt.Key_Tab:
                list.moveKey((modifiers & Qt.ShiftModifier) ? -1 : 1);
                break;
            case Qt.Key_Return:
            case Qt.Key_Enter:
            case Qt.Key_Space:
                keyCursor.current = list.parent as Item;
                list.pickKey();
                break;
            case Qt.Key_Escape:
                keyCursor.current = list.parent as Item;
                chrome.requestListOpen(list, false);
                break;
            default:
                break;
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
            if (keyCursor.current !== volumeSlider || !chrome.controller)
                return false;
            chrome.controller.setVolume(Player.steppedVolume(chrome.controller.volume, key === Qt.Key_Right ? 0.05 : -0.05));
            chrome.activity();
            return true;
        default:
            return false;
        }
    }
    // The window's shortcuts wait while a list is open (all but quitting), and Escape leaves
    // the controls before it closes the player.
    function wantsShortcut(key: int, modifiers: int): bool {
        if (chrome.openList() !== null)
            return !(key === Qt.Key_F4 && (modifiers & Qt.AltModifier));
        return keyCursor.active && key === Qt.Key_Escape;
    }

    KeyboardCursor {
        id: keyCursor
        controls: [closeButton, restartButton, timeline, playPauseButton, previousEpisodeButton, nextEpisodeButton,
                   muteButton, volumeSlider, subtitleButton, audioButton, pictureButton, fullscreenButton,
                   upNextPlayButton, upNextCancelButton]
    }

    // While a list is open a press anywhere else in the chrome only closes it.
    MouseArea {
        objectName: "listPressShield"
        readonly property bool backdrop: true
        anchors.fill: parent
        z: 50
        visible: chrome.listOpen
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
        onDoubleClicked: {
            chrome.fullscreenToggleRequested();
            chrome.activity();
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
        visible: chrome.statusCardShown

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
                text: Player.statusTitle(chrome.contentKind, statusCard.failed)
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
                text: Player.statusMessage(chrome.contentKind,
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
        // Shown at once when the chrome shows, so the keyboard can reach it while it fades in.
        visible: opacity > 0 || chrome.chromeShown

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
            onClicked: chrome.closeRequested()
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
        // Shown at once when the chrome shows, so the keyboard can reach it while it fades in.
        visible: opacity > 0 || chrome.chromeShown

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
                    if (pressed)
                        chrome.timelineGrabbed();
                    else
                        chrome.timelineReleased();
                    chrome.activity();
                }
                onMoved: {
                    chrome.timelineDragged(value);
                    chrome.activity();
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
                    id: playPauseButton
                    objectName: "playPauseButton"
                    Accessible.name: chrome.pausedLook ? "Oynat" : "Duraklat"
                    scheme: "movie"
                    secondary: false
                    iconName: chrome.pausedLook ? "play" : "pause"
                    enabled: chrome.controller !== null && chrome.controller.state !== "idle"
                             && chrome.controller.state !== "opening"
                    onClicked: chrome.playbackToggleRequested()
                }

                PlayerRoundButton {
                    id: previousEpisodeButton
                    objectName: "previousEpisodeButton"
                    scheme: "movie"
                    iconName: "previous"
                    visible: chrome.isEpisode
                    enabled: chrome.hasPreviousEpisode
                    Accessible.name: "Önceki bölüm"
                    onClicked: {
                        chrome.previousEpisodeRequested();
                        chrome.activity();
                    }
                }

                PlayerRoundButton {
                    id: nextEpisodeButton
                    objectName: "nextEpisodeButton"
                    scheme: "movie"
                    iconName: "next"
                    visible: chrome.isEpisode
                    enabled: chrome.hasNextEpisode
                    Accessible.name: "Sonraki bölüm"
                    onClicked: {
                        chrome.nextEpisodeRequested();
                        chrome.activity();
                    }
                }

                PlayerRoundButton {
                    id: muteButton
                    objectName: "muteButton"
                    Accessible.name: chrome.controller && chrome.controller.muted ? "Sesi aç" : "Sesi kapat"
                    scheme: "movie"
                    iconName: Player.muteIconName(chrome.controller !== null,
                                                  chrome.controller ? chrome.controller.muted : false,
                                                  chrome.controller ? chrome.controller.volume : 1)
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
                    width: chrome.fullscreen ? 190 : 160
                    from: 0
                    to: 1
                    fillColor: Theme.accentStrong
                    trackColor: Theme.buttonBorderHover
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
                    width: Theme.size64
                    color: "#72111a25"
                    opacity: 1
                    percent: chrome.volumePercent
                }

                PlayerRoundButton {
                    id: subtitleButton
                    objectName: "subtitleButton"
                    Accessible.name: "Altyazı seç"
                    scheme: "movie"
                    iconName: "subtitle"
                    visible: chrome.hasSubtitles
                    activeLook: chrome.subtitleListOpen
                    onClicked: {
                        chrome.subtitleListOpenRequested(!chrome.subtitleListOpen);
                        chrome.activity();
                    }

                    TrackListPopup {
                        id: subtitleList
                        objectName: "subtitleList"
                        entryPrefix: "subtitleEntry_"
                        entries: chrome.subtitleEntries
                        selectedId: chrome.controller ? String(chrome.controller.selectedSubtitleTrackId || "") : ""
                        bottomY: -(buttonRow.y + leftButtons.y + subtitleButton.y) - 10
                        minimumX: 14 - (controlBar.x + buttonRow.x + leftButtons.x + subtitleButton.x)
                        visible: chrome.subtitleListOpen && chrome.hasSubtitles
                        onClosed: chrome.subtitleListOpenRequested(false)
                        onChosen: (trackId) => chrome.subtitleChosen(trackId)
                    }
                }

                PlayerRoundButton {
                    id: audioButton
                    objectName: "audioButton"
                    Accessible.name: "Ses parçası seç"
                    scheme: "movie"
                    iconName: "audio"
                    visible: chrome.offersAudioChoice
                    activeLook: chrome.audioListOpen
                    onClicked: {
                        chrome.audioListOpenRequested(!chrome.audioListOpen);
                        chrome.activity();
                    }

                    TrackListPopup {
                        id: audioList
                        objectName: "audioList"
                        entryPrefix: "audioEntry_"
                        entries: chrome.audioEntries
                        selectedId: chrome.controller ? String(chrome.controller.selectedAudioTrackId || "") : ""
                        bottomY: -(buttonRow.y + leftButtons.y + audioButton.y) - 10
                        minimumX: 14 - (controlBar.x + buttonRow.x + leftButtons.x + audioButton.x)
                        visible: chrome.audioListOpen && chrome.offersAudioChoice
                        onClosed: chrome.audioListOpenRequested(false)
                        onChosen: (trackId) => chrome.audioChosen(trackId)
                    }
                }

                PlayerRoundButton {
                    id: pictureButton
                    objectName: "pictureButton"
                    scheme: "movie"
                    iconName: "picture"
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
                        bottomY: -(buttonRow.y + leftButtons.y + pictureButton.y) - 10
                        minimumX: 14 - (controlBar.x + buttonRow.x + leftButtons.x + pictureButton.x)
                        visible: chrome.pictureListOpen
                        onClosed: chrome.pictureListOpenRequested(false)
                        onChosen: (trackId) => chrome.pictureModeChosen(trackId)
                    }
                }
            }

            PlayerRoundButton {
                id: fullscreenButton
                objectName: "fullscreenButton"
                Accessible.name: chrome.fullscreen ? "Tam ekrandan çık" : "Tam ekran"
                scheme: "movie"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                iconName: chrome.fullscreen ? "fullscreen-exit" : "fullscreen"
                onClicked: {
                    chrome.fullscreenToggleRequested();
                    chrome.activity();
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
        visible: chrome.resumeNoticeShown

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
                text: Personal.resumeNoticeText(chrome.resumeNoticeSeconds)
                color: chrome.textPrimary
                font.pixelSize: Theme.font14
                font.bold: true
            }
            AppButton {
                id: restartButton
                objectName: "restartButton"
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: 38
                leftPadding: Theme.space16
                rightPadding: Theme.space16
                secondary: true
                text: "Baştan başla"
                font.pixelSize: Theme.font13
                onClicked: chrome.restartRequested()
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
        visible: chrome.upNextShown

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
                text: chrome.upNextTitle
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
                text: Personal.countdownText(chrome.upNextRemaining)
                color: chrome.textMuted
                font.pixelSize: Theme.font13
            }
            Row {
                spacing: Theme.space10

                AppButton {
                    id: upNextPlayButton
                    objectName: "upNextPlayButton"
                    implicitHeight: Theme.size42
                    leftPadding: Theme.space18
                    rightPadding: Theme.space18
                    text: "Şimdi Oynat"
                    onClicked: chrome.playNextNowRequested()
                }
                AppButton {
                    id: upNextCancelButton
                    objectName: "upNextCancelButton"
                    implicitHeight: Theme.size42
                    leftPadding: Theme.space18
                    rightPadding: Theme.space18
                    secondary: true
                    text: "İptal"
                    onClicked: chrome.upNextCancelRequested()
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
        visible: chrome.pictureNoticeShown

        Text {
            id: pictureNoticeText
            objectName: "pictureNoticeText"
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: Player.pictureModeNotice(chrome.pictureMode)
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
