import QtQuick
import QtQuick.Window
import qml
import "logic/Player.js" as Player

// The live player: the video surface of the selected channel, its empty and
// locked states, and the controls, which are drawn in an overlay window over
// the video (the native video window covers anything drawn beneath it).
// Controls show on pointer activity and hide 3 seconds later. The shell is one
// stop of the window's Tab order: it keeps the keys and moves the keyboard's
// place through the controls (the overlay window never takes the focus).
Rectangle {
    id: root

    // Inputs.
    property var channelData: null
    property var controller: null
    property Component videoSurfaceComponent: null
    property bool fullscreen: false
    property bool playerActive: false
    property int filteredCount: 0
    // The channel is one of the account's favourites (the star is lit).
    property bool favourite: false
    // The channel's number in the list (0: none) and the address its logo is relative to, for
    // the banner; the digits typed to tune by number, shown in the banner while not empty.
    property int channelNumber: 0
    property string artworkBaseUrl: ""
    property string typedNumber: ""
    // How long the banner stays after a zap.
    property int bannerDuration: Timings.liveBanner
    // A panel elsewhere holds the pointer (the PIN entry): the controls take no press meanwhile.
    property bool inputHeld: false

    // Own state.
    property bool audioMenuOpen: false
    property alias controlsVisible: autoHide.controlsVisible
    property bool useOverlayWindow: Qt.platform.os !== "android"
    property bool volumeSliderHeld: false
    property bool pictureListOpen: false
    // The picture mode's name shows this long after it changes.
    property int pictureNoticeMs: 1500
    property bool pictureNoticeShown: false

    signal toggleFullscreenRequested()
    signal favouriteToggleRequested()

    readonly property bool hasChannel: channelData !== null && channelData !== undefined
                                       && String(channelData.id === undefined ? "" : channelData.id).length > 0
    readonly property bool channelAllowed: hasChannel && channelData.playbackAllowed !== false
    readonly property bool emptyState: filteredCount === 0
    readonly property bool lockedState: hasChannel && !channelAllowed
    readonly property bool videoShown: playerActive && hasChannel && channelAllowed
    // The chrome the keys go to: in the overlay window, or in the scene without one.
    readonly property var chrome: useOverlayWindow ? (overlayWindow ? overlayWindow.chrome : null)
                                                   : sceneChromeLoader.item
    // A control has the keyboard's place while the keyboard is in use.
    readonly property bool keyFocusShown: chrome !== null && chrome.keyFocusActive && A11y.focusVisible
    readonly property bool controlsPinned: audioMenuOpen || volumeSliderHeld || pictureListOpen || keyFocusShown
    readonly property string pictureMode: controller ? String(controller.videoFillMode || "auto") : "auto"
    readonly property int volumePercent: Math.round(100 * (controller ? (controller.muted ? 0 : controller.volume) : 1))
    readonly property var hostWindow: Window.window
    readonly property bool hostWindowActive: hostWindow !== null && hostWindow.visible && Window.active
    readonly property bool applicationActive: Application.state === Qt.ApplicationActive
    readonly property bool overlayActive: videoShown && !A11y.videoCovered && videoRect.visible && videoRect.width > 1 && videoRect.height > 1
                                          && hostWindowActive && applicationActive
    readonly property string stateText: {
        var state = controller ? String(controller.state || "") : "";
        if (state === "playing") return "YAYINDA";
        if (state === "buffering") return "BUFFER";
        if (state === "error") return "HATA";
        if (state === "opening" || state === "resolving") return "BAGLANIYOR";
        return "HAZIR";
    }
    // What a screen reader says about the player: the state, and the message while there is one;
    // spoken as it changes.
    readonly property string spokenState: {
        if (!hasChannel)
            return emptyState ? "Filtreye uyan kanal bulunamadi" : "";
        if (lockedState)
            return "Bu kanalı açmak için aktif paket gerekiyor";
        var message = controller ? String(controller.lastError || "") : "";
        var title = String(channelData.title || "");
        return (title.length > 0 ? title + ": " : "") + stateText + (message.length > 0 ? ", " + message : "");
    }
    onSpokenStateChanged: A11y.announce(playerStateItem, spokenState)
    Item {
        id: playerStateItem
        objectName: "playerState"
        width: Theme.size1
        height: Theme.size1
        Accessible.role: Accessible.StatusBar
        Accessible.name: root.spokenState
    }
    readonly property Item surfaceHost: surfaceLoader.item as Item
    readonly property var overlayWindow: overlayLoader.item
    readonly property bool overlayShown: overlayWindow !== null && overlayWindow.shown
    readonly property alias videoArea: videoRect
    readonly property string channelId: hasChannel ? String(channelData.id) : ""
    // The banner: with the controls, for a while after every zap, and while digits are typed.
    readonly property bool bannerShown: videoShown && (controlsVisible || bannerTimer.running || typedNumber.length > 0)

    function showBanner() {
        if (videoShown)
            bannerTimer.restart();
        scheduleOverlaySync();
    }
    onChannelIdChanged: showBanner()
    onTypedNumberChanged: showBanner()

    Timer {
        id: bannerTimer
        objectName: "bannerTimer"
        interval: root.bannerDuration
    }

    // ---- keyboard ----------------------------------------------------------------
    // A Tab stop while there is a video with controls (kept while it has the keys: Qt refuses to
    // take it from the focused item).
    activeFocusOnTab: videoShown || activeFocus
    Accessible.role: Accessible.Grouping
    Accessible.name: "Oynatıcı denetimleri"
    // Where the keys were before the shell took them: Tab from there enters the controls at the
    // first, Shift+Tab at the last; a list opened by the pointer gives them back when it closes.
    property Item focusBefore: null
    property Item focusForList: null
    function enterControls(forward: bool) {
        if (!chrome)
            return;
        showControls();
        if (!chrome.enterKeyFocus(forward)) {
            var next = root.nextItemInFocusChain(forward);
            if (next && next !== root)
                next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
        }
    }
    Connections {
        target: root.Window.window
        ignoreUnknownSignals: true
        function onActiveFocusItemChanged() {
            var current = root.Window.window ? root.Window.window.activeFocusItem : null;
            if (current !== root) {
                if (current)
                    root.focusBefore = current;
                return;
            }
            if (root.focusForList || !root.chrome || root.chrome.keyFocusActive)
                return;
            var before = root.focusBefore;
            var backward = !!before && before.nextItemInFocusChain(false) === root
                           && before.nextItemInFocusChain(true) !== root;
            root.enterControls(!backward);
        }
    }
    onActiveFocusChanged: {
        if (!activeFocus && chrome)
            chrome.clearKeyFocus();
    }
    // A list opened by the pointer takes the keys too while it is open.
    function holdKeysForList(open: bool) {
        if (open && !activeFocus) {
            focusForList = root.Window.window ? root.Window.window.activeFocusItem : null;
            forceActiveFocus(Qt.PopupFocusReason);
        } else if (!open && !audioMenuOpen && !pictureListOpen && focusForList) {
            var back = focusForList;
            focusForList = null;
            if (activeFocus && back.visible)
                back.forceActiveFocus(Qt.PopupFocusReason);
        }
    }
    // Keys for the controls: Tab and Shift+Tab move among them and on out into the page (round
    // when the player is all there is, in full screen), Enter and Space press the one that has
    // the keyboard's place, and an open list takes every key. Other keys go on to the page.
    function chromeKey(key: int, modifiers: int): bool {
        if (!chrome || (modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)))
            return false;
        var tab = key === Qt.Key_Tab || key === Qt.Key_Backtab;
        if (tab)
            showControls();
        if (chrome.handleKey(key, modifiers)) {
            showControls();
            return true;
        }
        if (tab && root.nextItemInFocusChain(key === Qt.Key_Tab && !(modifiers & Qt.ShiftModifier)) === root)
            return chrome.handleKey(key, modifiers);
        return false;
    }
    Keys.onShortcutOverride: (event) => {
        if (root.chrome && root.chrome.wantsShortcut(event.key, event.modifiers))
            event.accepted = true;
    }
    Keys.onPressed: (event) => {
        if (root.chromeKey(event.key, event.modifiers))
            event.accepted = true;
    }

    // While a list is open a press anywhere else in the window only closes it.
    PressShield {
        objectName: "trackListShield"
        host: root.Window.window ? root.Window.window.contentItem : null
        active: root.visible && (root.audioMenuOpen || root.pictureListOpen)
        // Without an overlay window the lists are drawn in this window, over the video.
        keep: root.useOverlayWindow ? null : videoRect
        onPressedOutside: {
            root.audioMenuOpen = false;
            root.pictureListOpen = false;
        }
    }

    color: fullscreen ? Theme.video : Theme.playerCard
    radius: fullscreen ? 0 : 10
    clip: true

    function showControls() {
        autoHide.show();
        scheduleOverlaySync();
    }
    function scheduleOverlaySync() {
        if (overlayWindow)
            overlayWindow.scheduleSync();
    }
    function syncOverlayWindowGeometry() {
        if (overlayWindow)
            overlayWindow.syncGeometry();
    }
    // Readies the overlay window while nothing plays (see PlayerOverlayWindow.warmUp).
    function warmUpOverlay() {
        if (overlayWindow && !videoShown)
            overlayWindow.warmUp();
    }
    function hideOverlayWindow() {
        if (overlayWindow)
            overlayWindow.hideOverlay();
    }
    function stopTimers() {
        autoHide.stop();
        if (overlayWindow)
            overlayWindow.stopSync();
    }
    // Hands the current surface to the controller again (after full screen
    // changes the native window may have been re-placed) and re-lays the picture.
    function refreshSurfaceBinding() {
        var host = surfaceLoader.item;
        if (host) {
            host.controller = controller;
            host.slotIndex = 0;
            host.syncSurfaceBinding();
        }
        if (controller && typeof controller.refreshVideoLayout === "function")
            controller.refreshVideoLayout();
    }

    function choosePictureMode(mode) {
        if (controller)
            controller.videoFillMode = mode;
        pictureListOpen = false;
        showControls();
    }
    // The picture key: the next mode, shown briefly.
    function cyclePictureMode() {
        if (controller)
            controller.videoFillMode = Player.nextPictureMode(pictureMode);
    }

    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        function onVideoFillModeChanged() {
            if (!root.visible || !root.videoShown)
                return;
            root.pictureNoticeShown = true;
            pictureNoticeTimer.restart();
            root.showControls();
        }
    }
    Timer {
        id: pictureNoticeTimer
        interval: root.pictureNoticeMs
        onTriggered: root.pictureNoticeShown = false
    }

    onPictureListOpenChanged: {
        if (pictureListOpen) {
            audioMenuOpen = false;
            showControls();
        }
        holdKeysForList(pictureListOpen);
    }
    onAudioMenuOpenChanged: {
        holdKeysForList(audioMenuOpen);
        if (!audioMenuOpen)
            return;
        pictureListOpen = false;
        var tracks = controller && controller.audioTracks ? controller.audioTracks : [];
        if (tracks.length === 0)
            audioMenuOpen = false;
        else
            showControls();
    }
    // The controls' own show and hide follow videoShown in ControlsAutoHide.
    onVideoShownChanged: {
        if (!videoShown && activeFocus && focusBefore && focusBefore.visible)
            focusBefore.forceActiveFocus(Qt.OtherFocusReason);
        if (!videoShown) {
            stopTimers();
            bannerTimer.stop();
            audioMenuOpen = false;
            pictureListOpen = false;
            hideOverlayWindow();
        } else {
            showBanner();
        }
    }
    onVisibleChanged: {
        if (!visible) {
            stopTimers();
            audioMenuOpen = false;
            pictureListOpen = false;
            hideOverlayWindow();
        } else {
            scheduleOverlaySync();
        }
    }
    onHostWindowActiveChanged: {
        if (!hostWindowActive) {
            stopTimers();
            audioMenuOpen = false;
            pictureListOpen = false;
            hideOverlayWindow();
        } else {
            scheduleOverlaySync();
        }
    }
    onOverlayActiveChanged: {
        if (!overlayActive) {
            if (overlayWindow)
                overlayWindow.stopSync();
            audioMenuOpen = false;
            pictureListOpen = false;
            hideOverlayWindow();
        } else {
            scheduleOverlaySync();
        }
    }
    onFullscreenChanged: scheduleOverlaySync()
    Component.onDestruction: {
        autoHide.stop();
        hideOverlayWindow();
    }

    ControlsAutoHide {
        id: autoHide
        videoShown: root.videoShown
        pinned: root.controlsPinned
    }

    Rectangle {
        id: videoRect
        objectName: "videoArea"
        anchors.fill: parent
        color: Theme.video
        radius: root.fullscreen ? 0 : 8

        Loader {
            id: surfaceLoader
            objectName: "surfaceLoader"
            anchors.fill: parent
            active: root.videoShown && root.videoSurfaceComponent !== null
            sourceComponent: root.videoSurfaceComponent
            onLoaded: {
                item.controller = root.controller;
                item.slotIndex = 0;
                item.syncSurfaceBinding();
                item.pointerActivity.connect(root.showControls);
            }
        }

        MouseArea {
            objectName: "videoPointerArea"
            // Shows the controls on pointer activity; not a control itself.
            readonly property bool backdrop: true
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            onEntered: root.showControls()
            onPositionChanged: root.showControls()
            onPressed: root.showControls()
            onClicked: {
                root.audioMenuOpen = false;
                root.showControls();
            }
            onDoubleClicked: {
                root.showControls();
                root.toggleFullscreenRequested();
            }
        }

        // Status drawn in the scene while no overlay window shows it.
        LivePlayerStatus {
            objectName: "sceneStatus"
            anchors.fill: parent
            visible: !root.useOverlayWindow || !root.overlayShown
            controller: root.controller
            videoShown: root.videoShown
            hasChannel: root.hasChannel
            stateText: root.stateText
        }

        Column {
            objectName: "emptyState"
            anchors.centerIn: parent
            width: Math.min(0.62 * videoRect.width, 420)
            spacing: Theme.space12
            visible: root.emptyState

            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: "Filtreye uyan kanal bulunamadi"
                color: Theme.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: Theme.font28
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: "Aramayı temizleyin veya başka bir kategori seçin."
                color: Theme.textMuted
                font.pixelSize: Theme.font14
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }

        Column {
            objectName: "lockedState"
            anchors.centerIn: parent
            width: Math.min(0.62 * videoRect.width, 460)
            spacing: Theme.space12
            visible: root.lockedState && !root.emptyState

            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: "Bu kanalı açmak için aktif paket gerekiyor"
                color: Theme.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: 30
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: "Sağ listeden başka kanal seçin ya da paket durumunuzu güncelleyin."
                color: Theme.textMuted
                font.pixelSize: Theme.font14
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }

        // Without an overlay window the chrome is drawn here, above the video.
        Loader {
            id: sceneChromeLoader
            anchors.fill: parent
            active: !root.useOverlayWindow && root.videoShown
            sourceComponent: LivePlayerControls {
                controller: root.controller
                controlsEnabled: root.channelAllowed
                fullscreen: root.fullscreen
                videoShown: root.videoShown
                hasChannel: root.hasChannel
                stateText: root.stateText
                controlsVisible: root.controlsVisible
                controlsPinned: root.controlsPinned
                audioMenuOpen: root.audioMenuOpen
                pictureListOpen: root.pictureListOpen
                pictureMode: root.pictureMode
                pictureNoticeShown: root.pictureNoticeShown
                volumePercent: root.volumePercent
                favourite: root.favourite
                bannerShown: root.bannerShown
                channelNumber: root.channelNumber
                channelData: root.channelData
                artworkBaseUrl: root.artworkBaseUrl
                typedNumber: root.typedNumber
                inputHeld: root.inputHeld
                onActivity: root.showControls()
                onAudioMenuOpenRequested: function (open) { root.audioMenuOpen = open; }
                onPictureListOpenRequested: function (open) { root.pictureListOpen = open; }
                onPictureModeChosen: function (mode) { root.choosePictureMode(mode); }
                onVolumeHeld: function (held) { root.volumeSliderHeld = held; }
                onFavouriteToggleRequested: root.favouriteToggleRequested()
                onFullscreenToggleRequested: root.toggleFullscreenRequested()
            }
        }
    }

    Loader {
        id: overlayLoader
        active: root.useOverlayWindow
        sourceComponent: PlayerOverlayWindow {
            id: overlay
            objectName: "liveOverlayWindow"
            videoArea: videoRect
            overlayActive: root.overlayActive
            maskItems: chromeItem.visibleParts
            onShownChanged: {
                if (!shown) {
                    root.audioMenuOpen = false;
                    root.pictureListOpen = false;
                }
            }

            // The chrome, for the keys the shell forwards to it.
            property alias chrome: chromeItem

            LivePlayerControls {
                id: chromeItem
                objectName: "liveOverlayChrome"
                anchors.fill: parent
                controller: root.controller
                controlsEnabled: root.channelAllowed
                fullscreen: root.fullscreen
                videoShown: root.videoShown
                hasChannel: root.hasChannel
                stateText: root.stateText
                controlsVisible: root.controlsVisible
                controlsPinned: root.controlsPinned
                audioMenuOpen: root.audioMenuOpen
                pictureListOpen: root.pictureListOpen
                pictureMode: root.pictureMode
                pictureNoticeShown: root.pictureNoticeShown
                volumePercent: root.volumePercent
                favourite: root.favourite
                bannerShown: root.bannerShown
                channelNumber: root.channelNumber
                channelData: root.channelData
                artworkBaseUrl: root.artworkBaseUrl
                typedNumber: root.typedNumber
                inputHeld: root.inputHeld
                onActivity: root.showControls()
                onAudioMenuOpenRequested: function (open) { root.audioMenuOpen = open; }
                onPictureListOpenRequested: function (open) { root.pictureListOpen = open; }
                onPictureModeChosen: function (mode) { root.choosePictureMode(mode); }
                onVolumeHeld: function (held) { root.volumeSliderHeld = held; }
                onFavouriteToggleRequested: root.favouriteToggleRequested()
                onFullscreenToggleRequested: root.toggleFullscreenRequested()

                // Reshape the window whenever a drawn part appears, moves or fades.
                Connections {
                    target: chromeItem.controlBar
                    function onVisibleChanged() { overlay.scheduleMaskUpdate(); }
                    function onWidthChanged() { overlay.scheduleMaskUpdate(); }
                    function onYChanged() { overlay.scheduleMaskUpdate(); }
                }
                Connections {
                    target: chromeItem.audioMenu
                    function onVisibleChanged() { overlay.scheduleMaskUpdate(); }
                    function onHeightChanged() { overlay.scheduleMaskUpdate(); }
                    function onYChanged() { overlay.scheduleMaskUpdate(); }
                }
                Connections {
                    target: chromeItem.pictureList
                    function onVisibleChanged() { overlay.scheduleMaskUpdate(); }
                    function onHeightChanged() { overlay.scheduleMaskUpdate(); }
                    function onXChanged() { overlay.scheduleMaskUpdate(); }
                    function onYChanged() { overlay.scheduleMaskUpdate(); }
                }
                Connections {
                    target: chromeItem.pictureNotice
                    function onVisibleChanged() { overlay.scheduleMaskUpdate(); }
                    function onWidthChanged() { overlay.scheduleMaskUpdate(); }
                }
                Connections {
                    target: chromeItem.status.pill
                    function onVisibleChanged() { overlay.scheduleMaskUpdate(); }
                    function onWidthChanged() { overlay.scheduleMaskUpdate(); }
                    function onXChanged() { overlay.scheduleMaskUpdate(); }
                }
                Connections {
                    target: chromeItem.banner
                    function onVisibleChanged() { overlay.scheduleMaskUpdate(); }
                    function onWidthChanged() { overlay.scheduleMaskUpdate(); }
                }
                Connections {
                    target: chromeItem.status.strip
                    function onVisibleChanged() { overlay.scheduleMaskUpdate(); }
                    function onWidthChanged() { overlay.scheduleMaskUpdate(); }
                    function onHeightChanged() { overlay.scheduleMaskUpdate(); }
                    function onYChanged() { overlay.scheduleMaskUpdate(); }
                }
            }
        }
    }
}
