import QtQuick
import QtQuick.Window
import qml
import "logic/Items.js" as Items
import "logic/Personal.js" as Personal
import "logic/Player.js" as Player

// The movie and episode player: the video surface while the controller plays
// this kind, the artwork as a poster until playback starts, and the controls
// (close, timeline, play/pause, volume, subtitles, audio, full screen) drawn in
// an overlay window over the video (the native video window covers anything
// drawn beneath it). Answers the player keys; the controls hide 3 seconds after
// the last activity while the picture runs.
Rectangle {
    id: root

    // Inputs.
    property var controller: null
    property Component videoSurfaceComponent: null
    property string contentKind: "movie"
    property string artworkUrl: ""
    property string artworkBaseUrl: ""
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted
    property bool compactWindow: false
    property bool windowIsFullscreen: false
    // function(kind, id) -> the seconds to start the title at (0: the beginning).
    property var resumeLookup: null
    // function(kind, track): the user's own audio ("audio") or subtitle ("subtitle") choice, to remember.
    property var trackMemory: null
    // Episodes: the one before the playing episode in its series (a record with an id), or null.
    property var previousEpisode: null

    // Own state.
    property alias controlsVisible: autoHide.controlsVisible
    property real seekPreviewSeconds: 0
    property bool useOverlayWindow: Qt.platform.os !== "android"
    property bool timelineHeld: false
    property bool volumeSliderHeld: false
    property bool subtitleListOpen: false
    property bool audioListOpen: false
    property bool pictureListOpen: false
    // The picture mode's name shows this long after it changes.
    property int pictureNoticeMs: 1500
    property bool pictureNoticeShown: false
    property bool wasShown: false
    // How long the controls stay after the last activity.
    property alias hideDelay: autoHide.hideDelay

    // The title whose position was looked up, and where it is to start.
    property string resumeCheckedKey: ""
    property string resumePendingKey: ""
    property real resumePendingSeconds: 0
    property real resumeNoticeSeconds: 0
    property bool resumeNoticeShown: false
    // The ended episode whose up-next card the user cancelled.
    property string upNextCancelledKey: ""
    property int upNextRemaining: Personal.upNextSeconds

    signal closeRequested()
    signal toggleWindowFullscreenRequested()
    // The previous or next episode from the player's own buttons (episodes only).
    signal episodeRequested(var episode)

    readonly property bool hasController: controller !== null && controller !== undefined
    readonly property string playerState: hasController ? String(controller.state || "") : ""
    readonly property bool controllerPaused: hasController && controller.paused === true
    readonly property string label: Player.contentLabel(contentKind)
    readonly property bool surfaceActive: hasController && contentKind.length > 0
                                          && String(controller.activeContentKind || "") === contentKind
    readonly property bool playbackStarted: hasController
                                            && Player.playbackStarted(playerState, controller.positionSeconds,
                                                                      controller.durationSeconds)
    readonly property string posterSource: Items.normalizeArtworkUrl(artworkUrl, artworkBaseUrl)
    readonly property bool posterShown: poster.status === Image.Ready && artworkUrl.length > 0 && !playbackStarted
    readonly property bool statusShown: Player.statusShown(playerState)
    readonly property bool statusCardShown: statusShown && !playbackStarted
    readonly property var subtitleTracks: hasController && controller.subtitleTracks ? controller.subtitleTracks : []
    readonly property bool hasSubtitles: subtitleTracks.length > 0
    readonly property var subtitleEntries: Player.subtitleEntries(subtitleTracks)
    readonly property var audioTracks: hasController && controller.audioTracks ? controller.audioTracks : []
    readonly property bool offersAudioChoice: Player.offersAudioChoice(audioTracks)
    readonly property var audioEntries: Player.audioEntries(audioTracks)
    // The chrome the keys go to: in the overlay window, or in the scene without one.
    readonly property var chrome: useOverlayWindow ? (overlayWindow ? overlayWindow.chrome : null)
                                                   : sceneChromeLoader.item
    // A control has the keyboard's place while the keyboard is in use.
    readonly property bool keyFocusShown: chrome !== null && chrome.keyFocusActive && A11y.focusVisible
    readonly property bool controlsPinned: timelineHeld || volumeSliderHeld || subtitleListOpen || audioListOpen
                                           || pictureListOpen || keyFocusShown
    readonly property string pictureMode: hasController ? String(controller.videoFillMode || "auto") : "auto"
    readonly property bool isEpisode: contentKind === "episode"
    readonly property bool hasPreviousEpisode: isEpisode && previousEpisode !== null && previousEpisode !== undefined
                                               && String(previousEpisode.id || "").length > 0
    readonly property bool hasNextEpisode: isEpisode && nextEpisode !== null
                                           && String(nextEpisode.id || "").length > 0
    readonly property bool autoHideAllowed: Player.autoHideAllowed(playbackStarted, controllerPaused, statusShown,
                                                                   controlsPinned)
    readonly property bool chromeShown: Player.chromeShown(controlsVisible, controlsPinned, playbackStarted, playerState)
    readonly property bool pausedLook: Player.pausedLook(hasController, controllerPaused, playerState)
    readonly property int volumePercent: Player.volumePercent(hasController, hasController && controller.muted,
                                                              hasController ? controller.volume : 1)
    readonly property var hostWindow: Window.window
    readonly property bool hostWindowActive: hostWindow !== null && hostWindow.visible && Window.active
    readonly property bool applicationActive: Application.state === Qt.ApplicationActive
    readonly property bool overlayActive: visible && !A11y.videoCovered && videoRect.visible && videoRect.width > 1 && videoRect.height > 1
                                          && hostWindowActive && applicationActive
    readonly property Item surfaceHost: surfaceLoader.item as Item
    readonly property var overlayWindow: overlayLoader.item
    readonly property bool overlayShown: overlayWindow !== null && overlayWindow.shown
    readonly property alias videoArea: videoRect
    readonly property string contentKey: hasController && surfaceActive
                                         ? Personal.titleKey(controller.activeContentKind, controller.activeContentId) : ""
    readonly property var nextEpisode: hasController && controller.recommendedNextEpisode
                                       ? controller.recommendedNextEpisode : null
    readonly property bool upNextShown: surfaceActive
                                        && Personal.upNextShown(contentKind, playerState, nextEpisode,
                                                                upNextCancelledKey, contentKey)
    readonly property string upNextTitle: Personal.nextEpisodeTitle(nextEpisode)

    color: Theme.windowColor
    focus: true

    function showControls() {
        autoHide.show();
        scheduleOverlaySync();
    }
    function togglePlayback() {
        if (!hasController)
            return;
        if (pausedLook)
            controller.resume();
        else
            controller.pause();
        showControls();
    }
    function grabTimeline() {
        seekPreviewSeconds = hasController ? Number(controller.positionSeconds) || 0 : 0;
        timelineHeld = true;
    }
    function releaseTimeline() {
        timelineHeld = false;
        if (hasController)
            controller.seekTo(seekPreviewSeconds);
    }
    function formatClock(seconds) {
        return Player.formatClock(seconds);
    }
    function scheduleOverlaySync() {
        if (overlayWindow)
            overlayWindow.scheduleSync();
    }
    function syncOverlayWindowGeometry() {
        if (overlayWindow)
            overlayWindow.syncGeometry();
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
    // Controls up and staying up: the picture stopped, paused or failed.
    function holdControls() {
        autoHide.controlsVisible = true;
        autoHide.stop();
        scheduleOverlaySync();
    }
    // ---- resume and up next ------------------------------------------------------
    function checkResume() {
        if (!Personal.shouldLookUpResume(playerState, contentKey, resumeCheckedKey))
            return;
        resumeCheckedKey = contentKey;
        resumePendingKey = contentKey;
        resumePendingSeconds = typeof resumeLookup === "function"
                ? Number(resumeLookup(controller.activeContentKind, controller.activeContentId)) || 0 : 0;
    }
    function applyResume() {
        if (!Personal.shouldSeekToResume(playerState, contentKey, resumePendingKey, resumePendingSeconds))
            return;
        var seconds = resumePendingSeconds;
        resumePendingSeconds = 0;
        resumePendingKey = "";
        controller.seekTo(seconds);
        resumeNoticeSeconds = seconds;
        resumeNoticeShown = true;
        resumeNoticeTimer.restart();
        showControls();
    }
    function startFromBeginning() {
        resumeNoticeShown = false;
        resumeNoticeTimer.stop();
        if (hasController)
            controller.seekTo(0);
        showControls();
    }
    function playNextNow() {
        upNextTimer.stop();
        if (hasController && upNextShown)
            controller.playRecommendedNextEpisode();
    }
    function cancelUpNext() {
        upNextTimer.stop();
        upNextCancelledKey = contentKey;
    }

    function closeTrackLists() {
        subtitleListOpen = false;
        audioListOpen = false;
        pictureListOpen = false;
    }
    function choosePictureMode(mode) {
        if (hasController)
            controller.videoFillMode = mode;
        pictureListOpen = false;
        showControls();
    }
    function cyclePictureMode() {
        if (hasController)
            controller.videoFillMode = Player.nextPictureMode(pictureMode);
    }
    function playPreviousEpisode() {
        if (hasPreviousEpisode)
            episodeRequested(previousEpisode);
    }
    function playNextEpisode() {
        if (hasNextEpisode)
            episodeRequested(nextEpisode);
    }
    function chooseSubtitle(trackId) {
        if (hasController) {
            controller.selectSubtitleTrack(trackId);
            if (typeof trackMemory === "function")
                trackMemory("subtitle", Personal.chosenTrack(controller.subtitleTracks, trackId));
        }
        subtitleListOpen = false;
        showControls();
    }
    function chooseAudio(trackId) {
        if (hasController) {
            controller.selectAudioTrack(trackId);
            if (typeof trackMemory === "function")
                trackMemory("audio", Personal.chosenTrack(controller.audioTracks, trackId));
        }
        audioListOpen = false;
        showControls();
    }
    // Player keys; modified keys are left to the window's shortcuts.
    function handleKey(key, modifiers) {
        if (!hasController || (modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)))
            return false;
        switch (key) {
        case Qt.Key_Space:
            controller.togglePause();
            break;
        case Qt.Key_Left:
            controller.seekBy(-10);
            break;
        case Qt.Key_Right:
            controller.seekBy(10);
            break;
        case Qt.Key_Up:
            controller.setVolume(Player.steppedVolume(controller.volume, 0.05));
            break;
        case Qt.Key_Down:
            controller.setVolume(Player.steppedVolume(controller.volume, -0.05));
            break;
        case Qt.Key_M:
            controller.toggleMuted();
            break;
        case Qt.Key_A:
            cyclePictureMode();
            break;
        case Qt.Key_N:
            if (!hasNextEpisode)
                return false;
            playNextEpisode();
            break;
        case Qt.Key_P:
            if (!hasPreviousEpisode)
                return false;
            playPreviousEpisode();
            break;
        case Qt.Key_F:
        case Qt.Key_Return:
        case Qt.Key_Enter:
            toggleWindowFullscreenRequested();
            break;
        default:
            return false;
        }
        showControls();
        return true;
    }

    // Keys for the controls first: Tab and Shift+Tab move the keyboard's place among them
    // (round and round: the player covers the page), Enter and Space press the one that has
    // it, and an open list takes every key. The rest are the player keys.
    function chromeKey(key: int, modifiers: int): bool {
        if (!chrome || (modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)))
            return false;
        var tab = key === Qt.Key_Tab || key === Qt.Key_Backtab;
        if (tab)
            showControls();
        var taken = chrome.handleKey(key, modifiers);
        if (!taken && tab)
            taken = chrome.handleKey(key, modifiers);
        if (taken)
            showControls();
        return taken || tab;
    }
    Keys.onShortcutOverride: (event) => {
        if (root.chrome && root.chrome.wantsShortcut(event.key, event.modifiers))
            event.accepted = true;
    }
    Keys.onPressed: (event) => {
        if (root.chromeKey(event.key, event.modifiers) || root.handleKey(event.key, event.modifiers))
            event.accepted = true;
    }
    onActiveFocusChanged: {
        if (!activeFocus && chrome)
            chrome.clearKeyFocus();
    }

    // While a list is open a press anywhere else in the window only closes it.
    PressShield {
        objectName: "trackListShield"
        host: root.Window.window ? root.Window.window.contentItem : null
        active: root.visible && (root.subtitleListOpen || root.audioListOpen || root.pictureListOpen)
        // Without an overlay window the lists are drawn in this window, over the video.
        keep: root.useOverlayWindow ? null : videoRect
        onPressedOutside: root.closeTrackLists()
    }

    Component.onCompleted: {
        wasShown = visible;
        forceActiveFocus();
        showControls();
        checkResume();
    }
    Component.onDestruction: {
        autoHide.stop();
        hideOverlayWindow();
    }
    onVisibleChanged: {
        if (visible) {
            wasShown = true;
            forceActiveFocus();
            showControls();
            return;
        }
        stopTimers();
        hideOverlayWindow();
        // Created inside a cover that is only about to show, the shell starts hidden while its
        // title already resolves: only leaving a shown player stops it.
        if (wasShown && hasController && String(controller.activeContentKind || "") === contentKind
                && playerState !== "idle")
            controller.stop();
    }
    onOverlayActiveChanged: {
        if (overlayActive) {
            scheduleOverlaySync();
        } else {
            stopTimers();
            hideOverlayWindow();
        }
    }
    onHostWindowActiveChanged: {
        if (hostWindowActive) {
            scheduleOverlaySync();
        } else {
            stopTimers();
            hideOverlayWindow();
        }
    }
    onWindowIsFullscreenChanged: {
        showControls();
        if (hasController && typeof controller.refreshVideoLayout === "function")
            controller.refreshVideoLayout();
    }
    // ControlsAutoHide stops the timer and shows the controls when they become pinned.
    onControlsPinnedChanged: {
        if (!controlsPinned)
            showControls();
    }
    onPlaybackStartedChanged: showControls()
    onUpNextShownChanged: {
        if (upNextShown) {
            upNextRemaining = Personal.upNextSeconds;
            upNextTimer.restart();
            showControls();
        } else {
            upNextTimer.stop();
        }
    }
    // Another title took over: its notice is not this one's.
    onContentKeyChanged: {
        if (resumeNoticeShown && contentKey !== resumeCheckedKey) {
            resumeNoticeShown = false;
            resumeNoticeTimer.stop();
        }
    }
    onControlsVisibleChanged: scheduleOverlaySync()
    onPictureListOpenChanged: {
        if (pictureListOpen) {
            subtitleListOpen = false;
            audioListOpen = false;
            showControls();
        } else {
            scheduleOverlaySync();
        }
    }
    onSubtitleListOpenChanged: {
        if (subtitleListOpen && !hasSubtitles) {
            subtitleListOpen = false;
        } else if (subtitleListOpen) {
            pictureListOpen = false;
            audioListOpen = false;
            showControls();
        } else {
            scheduleOverlaySync();
        }
    }
    onAudioListOpenChanged: {
        if (audioListOpen && !offersAudioChoice) {
            audioListOpen = false;
        } else if (audioListOpen) {
            subtitleListOpen = false;
            pictureListOpen = false;
            showControls();
        } else {
            scheduleOverlaySync();
        }
    }
    onHasSubtitlesChanged: {
        if (!hasSubtitles)
            subtitleListOpen = false;
    }
    onOffersAudioChoiceChanged: {
        if (!offersAudioChoice)
            audioListOpen = false;
    }

    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        // showControls() already stops the timer while paused and restarts it otherwise.
        function onPausedChanged() { root.showControls(); }
        function onActiveContentIdChanged() { root.checkResume(); }
        function onVideoFillModeChanged() {
            if (!root.visible)
                return;
            root.pictureNoticeShown = true;
            pictureNoticeTimer.restart();
            root.showControls();
        }
        function onStateChanged() {
            root.checkResume();
            root.applyResume();
            var state = root.playerState;
            if (state === "playing")
                root.showControls();
            else if (state === "paused" || state === "stopped" || state === "ended" || state === "error")
                root.holdControls();
        }
    }

    Timer {
        id: pictureNoticeTimer
        interval: root.pictureNoticeMs
        onTriggered: root.pictureNoticeShown = false
    }
    Timer {
        id: resumeNoticeTimer
        interval: Timings.resumeNotice
        onTriggered: root.resumeNoticeShown = false
    }
    Timer {
        id: upNextTimer
        interval: Timings.upNextTick
        repeat: true
        onTriggered: {
            root.upNextRemaining = Math.max(0, root.upNextRemaining - 1);
            if (root.upNextRemaining === 0)
                root.playNextNow();
        }
    }

    // The hide rule without the pinning, which ControlsAutoHide adds itself.
    ControlsAutoHide {
        id: autoHide
        videoShown: Player.autoHideAllowedUnpinned(root.playbackStarted, root.controllerPaused, root.statusShown)
        pinned: root.controlsPinned
    }

    Rectangle {
        id: videoRect
        objectName: "videoArea"
        anchors.fill: parent
        anchors.margins: root.windowIsFullscreen ? 0 : (root.compactWindow ? 18 : 26)
        color: Theme.video
        radius: root.windowIsFullscreen ? 0 : 30
        border.width: root.windowIsFullscreen ? 0 : 1
        border.color: "#1cffffff"
        clip: true

        Loader {
            id: surfaceLoader
            objectName: "surfaceLoader"
            anchors.fill: parent
            active: root.surfaceActive && root.videoSurfaceComponent !== null
            // The native window covers whatever Qt Quick draws beneath it: kept
            // hidden (its handle stays with the controller) while the poster shows.
            visible: !root.posterShown
            sourceComponent: root.videoSurfaceComponent
            onLoaded: {
                item.controller = root.controller;
                item.slotIndex = 0;
                item.syncSurfaceBinding();
            }
        }

        MouseArea {
            objectName: "videoPointerArea"
            // Shows the controls on pointer activity; not a control itself.
            readonly property bool backdrop: true
            Accessible.ignored: true
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            onEntered: root.showControls()
            onPositionChanged: root.showControls()
            // The lists live in the overlay window, which never sees this press.
            onPressed: {
                root.closeTrackLists();
                root.showControls();
            }
            onDoubleClicked: {
                root.toggleWindowFullscreenRequested();
                root.showControls();
            }
        }

        Image {
            id: poster
            objectName: "poster"
            anchors.fill: parent
            source: root.posterSource
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: true
            sourceSize.width: Math.max(1, Math.round(videoRect.width))
            sourceSize.height: Math.max(1, Math.round(videoRect.height))
            visible: root.posterShown
        }

        // Without an overlay window the chrome is drawn here, above the video.
        Loader {
            id: sceneChromeLoader
            objectName: "sceneChromeLoader"
            anchors.fill: parent
            active: !root.useOverlayWindow
            sourceComponent: MoviePlayerControls {
                objectName: "sceneChrome"
                controller: root.controller
                contentKind: root.contentKind
                fullscreen: root.windowIsFullscreen
                compact: root.compactWindow
                chromeShown: root.chromeShown
                textPrimary: root.textPrimary
                textMuted: root.textMuted
                statusCardShown: root.statusCardShown
                pausedLook: root.pausedLook
                timelineHeld: root.timelineHeld
                seekPreviewSeconds: root.seekPreviewSeconds
                volumePercent: root.volumePercent
                isEpisode: root.isEpisode
                hasPreviousEpisode: root.hasPreviousEpisode
                hasNextEpisode: root.hasNextEpisode
                hasSubtitles: root.hasSubtitles
                subtitleEntries: root.subtitleEntries
                subtitleListOpen: root.subtitleListOpen
                offersAudioChoice: root.offersAudioChoice
                audioEntries: root.audioEntries
                audioListOpen: root.audioListOpen
                pictureListOpen: root.pictureListOpen
                pictureMode: root.pictureMode
                pictureNoticeShown: root.pictureNoticeShown
                resumeNoticeShown: root.resumeNoticeShown
                resumeNoticeSeconds: root.resumeNoticeSeconds
                upNextShown: root.upNextShown
                upNextTitle: root.upNextTitle
                upNextRemaining: root.upNextRemaining
                onActivity: root.showControls()
                onCloseRequested: root.closeRequested()
                onFullscreenToggleRequested: root.toggleWindowFullscreenRequested()
                onPlaybackToggleRequested: root.togglePlayback()
                onPreviousEpisodeRequested: root.playPreviousEpisode()
                onNextEpisodeRequested: root.playNextEpisode()
                onTimelineGrabbed: root.grabTimeline()
                onTimelineDragged: (seconds) => root.seekPreviewSeconds = seconds
                onTimelineReleased: root.releaseTimeline()
                onVolumeHeld: (held) => root.volumeSliderHeld = held
                onSubtitleListOpenRequested: (open) => root.subtitleListOpen = open
                onAudioListOpenRequested: (open) => root.audioListOpen = open
                onPictureListOpenRequested: (open) => root.pictureListOpen = open
                onSubtitleChosen: (trackId) => root.chooseSubtitle(trackId)
                onAudioChosen: (trackId) => root.chooseAudio(trackId)
                onPictureModeChosen: (mode) => root.choosePictureMode(mode)
                onRestartRequested: root.startFromBeginning()
                onPlayNextNowRequested: root.playNextNow()
                onUpNextCancelRequested: root.cancelUpNext()
            }
        }
    }

    Loader {
        id: overlayLoader
        active: root.useOverlayWindow
        sourceComponent: PlayerOverlayWindow {
            id: overlay
            objectName: "movieOverlayWindow"
            videoArea: videoRect
            overlayActive: root.overlayActive
            maskItems: chromeItem.visibleParts
            // A list left open in a hidden window would pin the controls unseen.
            onShownChanged: {
                if (!shown)
                    root.closeTrackLists();
            }

            // The chrome, for the keys the shell forwards to it.
            property alias chrome: chromeItem

            MoviePlayerControls {
                id: chromeItem
                objectName: "movieOverlayChrome"
                anchors.fill: parent
                    controller: root.controller
                    contentKind: root.contentKind
                    fullscreen: root.windowIsFullscreen
                    compact: root.compactWindow
                    chromeShown: root.chromeShown
                    textPrimary: root.textPrimary
                    textMuted: root.textMuted
                    statusCardShown: root.statusCardShown
                    pausedLook: root.pausedLook
                    timelineHeld: root.timelineHeld
                    seekPreviewSeconds: root.seekPreviewSeconds
                    volumePercent: root.volumePercent
                    isEpisode: root.isEpisode
                    hasPreviousEpisode: root.hasPreviousEpisode
                    hasNextEpisode: root.hasNextEpisode
                    hasSubtitles: root.hasSubtitles
                    subtitleEntries: root.subtitleEntries
                    subtitleListOpen: root.subtitleListOpen
                    offersAudioChoice: root.offersAudioChoice
                    audioEntries: root.audioEntries
                    audioListOpen: root.audioListOpen
                    pictureListOpen: root.pictureListOpen
                    pictureMode: root.pictureMode
                    pictureNoticeShown: root.pictureNoticeShown
                    resumeNoticeShown: root.resumeNoticeShown
                    resumeNoticeSeconds: root.resumeNoticeSeconds
                    upNextShown: root.upNextShown
                    upNextTitle: root.upNextTitle
                    upNextRemaining: root.upNextRemaining
                    onActivity: root.showControls()
                    onCloseRequested: root.closeRequested()
                    onFullscreenToggleRequested: root.toggleWindowFullscreenRequested()
                    onPlaybackToggleRequested: root.togglePlayback()
                    onPreviousEpisodeRequested: root.playPreviousEpisode()
                    onNextEpisodeRequested: root.playNextEpisode()
                    onTimelineGrabbed: root.grabTimeline()
                    onTimelineDragged: (seconds) => root.seekPreviewSeconds = seconds
                    onTimelineReleased: root.releaseTimeline()
                    onVolumeHeld: (held) => root.volumeSliderHeld = held
                    onSubtitleListOpenRequested: (open) => root.subtitleListOpen = open
                    onAudioListOpenRequested: (open) => root.audioListOpen = open
                    onPictureListOpenRequested: (open) => root.pictureListOpen = open
                    onSubtitleChosen: (trackId) => root.chooseSubtitle(trackId)
                    onAudioChosen: (trackId) => root.chooseAudio(trackId)
                    onPictureModeChosen: (mode) => root.choosePictureMode(mode)
                    onRestartRequested: root.startFromBeginning()
                    onPlayNextNowRequested: root.playNextNow()
                    onUpNextCancelRequested: root.cancelUpNext()
                onShapeChanged: overlay.scheduleMaskUpdate()
            }
        }
    }
}
