import QtQuick
import qml
import "../logic/Account.js" as Account
import "../logic/LiveFilters.js" as LiveFilters
import "../logic/Packages.js" as Packages
import "../logic/Parental.js" as Parental
import "../logic/Shell.js" as Shell
import "../logic/Vod.js" as Vod

// The window's signed-in layer: the header, the update banner and the pages,
// with the panels over them (blocked account, premium popup, payment modal).
// It binds the feature flows it is given and the window's state as inputs and
// reports the rest as intents; it is a document of its own so that it, and
// every page type it names, is compiled on the first sign-in and not at start-up.
Item {
    id: signedInLayer

    // ---- the flows and the catalogues ------------------------------------------------
    required property PackagesFlow packages
    required property UpdateFlow update
    required property HomePreviews home
    required property LivePlayFlow live
    required property PlayerFullscreen fullscreen
    required property Catalogues catalogues

    // ---- the window's state ------------------------------------------------------------
    property string currentScreen: "home"
    property bool blocked: false
    property bool isMacOS: false
    property var user: ({})
    property var continueItems: []
    // The playback controllers (context properties, each may be missing).
    property var liveController: null
    property var movieController: null
    property var seriesController: null
    property bool liveInlinePlayerVisible: false
    property bool movieInlinePlayerVisible: false
    property bool episodeInlinePlayerVisible: false
    property var liveCountryChips: []
    property var liveSubgroupChips: []
    property var liveGroupChips: []
    property string liveCountryKey: ""
    property var selectedLiveChannel: null
    property var movieGroups: []
    property string selectedMovieId: ""
    property var currentMovie: null
    property string selectedMovieGroup: ""
    property string moviesSearchText: ""
    property string selectedSeriesId: ""
    property var selectedSeries: null
    property string selectedSeriesGroup: ""
    property string seriesSearchText: ""
    // (kind, id) => seconds and (kind, track) => void, from the personal store.
    property var resumeLookup: null
    property var trackMemory: null
    // (kind, id) => the title's watched mark, from the personal store.
    property var titleMark: null

    // ---- metrics -----------------------------------------------------------------------
    property bool compact: false
    property bool shortWindow: false
    property real fontScale: 1
    property int shellPadding: 24
    property int sectionSpacing: 20
    property int cardGap: 18
    property int posterCardWidth: 200
    property real blockedPanelWidth: 560
    property real premiumPanelWidth: 560
    property real modalPanelWidth: 560

    // ---- intents -----------------------------------------------------------------------
    signal screenRequested(string screen)
    signal supportLinkRequested(string service)
    signal moviePlayRequested(var movie)
    signal seriesCardChosen(var series)
    signal continuePlayRequested(var card)
    signal continueRemoveRequested(var card)
    signal movieSearchEdited(string text)
    signal movieFiltersRequested(string search, string group)
    signal moviePlayerCloseRequested()
    signal seriesSearchEdited(string text)
    signal seriesGroupChosen(string group)
    signal seriesFiltersCleared()
    signal episodePlayRequested(var episode, var series)
    signal seriesDetailExitRequested()
    signal episodePlayerCloseRequested()
    signal clearHistoryRequested()
    signal accountCodeCopyRequested(string code)

    // The live page once built (the window shows it to tests and the media keys' zap follows it).
    readonly property LiveTvPage livePage: livePageLoader.item as LiveTvPage

    // A zap from the media keys scrolls the list to the channel; a full-screen change hands the
    // live surface over again.
    Connections {
        target: signedInLayer.live
        function onZapped(row) {
            if (signedInLayer.livePage)
                signedInLayer.livePage.channelList.positionViewAtIndex(row, ListView.Contain);
        }
        function onSurfaceRepairRequested() {
            var controller = signedInLayer.liveController;
            if (signedInLayer.livePage)
                signedInLayer.livePage.playerShell.refreshSurfaceBinding();
            else if (controller && typeof controller.refreshVideoLayout === "function")
                controller.refreshVideoLayout();
        }
    }

    // The header's account code shown in clear (masked otherwise), and the sign-out question;
    // both end with the session.
    property bool accountCodeShown: false
    property bool signOutAsked: false
    Connections {
        target: apiClient
        function onAuthenticatedChanged() {
            signedInLayer.accountCodeShown = false;
            signedInLayer.signOutAsked = false;
        }
    }

    // The live page, the heaviest screen, is built while the window has nothing else to do, a
    // while after the signed-in screens show: opening it then only shows it.
    Timer {
        id: livePageAhead
        property bool done: false
        interval: Timings.livePageAhead
        running: signedInShell.visible && !done
        onTriggered: done = true
    }

    // Surface hosts of the player shells: the live one and the movie/episode one.
    property Component liveVideoSurfaceComponent: Component { LiveVideoSurfaceHost {} }
    property Component vodVideoSurfaceComponent: Component { VodVideoSurfaceHost {} }

    Item {
        id: signedInShell
        objectName: "signedInShell"
        anchors.fill: parent
        visible: apiClient.authenticated && !signedInLayer.blocked

        AppHeader {
            id: header
            objectName: "header"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: signedInLayer.fullscreen.anyActive ? 0 : (signedInLayer.compact ? 92 : 104)
            visible: height > 0
            currentScreen: signedInLayer.currentScreen
            compact: signedInLayer.compact
            accountLabel: Shell.accountCodeLabel(signedInLayer.user, signedInLayer.accountCodeShown)
            accountHasCode: Shell.hasAccountCode(signedInLayer.user)
            accountCodeShown: signedInLayer.accountCodeShown
            fontScale: signedInLayer.fontScale
            onNavigationRequested: function (screen) { signedInLayer.screenRequested(screen); }
            onAccountCodeRevealToggled: signedInLayer.accountCodeShown = !signedInLayer.accountCodeShown
            onLogoutRequested: signedInLayer.signOutAsked = true
        }

        // Height 0 while there is nothing to announce.
        UpdateBanner {
            id: updateBannerSlot
            objectName: "updateBanner"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: header.bottom
            payload: signedInLayer.update.appUpdatePayload()
            offered: signedInLayer.update.appUpdateVisible()
            inProgress: apiClient.updateInProgress
            progress: apiClient.updateProgress
            errorText: Shell.trimmed(apiClient.updateError)
            isMacOS: signedInLayer.isMacOS
            onInstallRequested: signedInLayer.update.install()
            onDismissRequested: function (version) { signedInLayer.update.dismissUpdate(version); }
        }

        // One loader per screen, each with its screen's name: a page is built when it
        // is first shown and kept from then on.
        ScreenStack {
            id: pageStack
            objectName: "pageStack"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: updateBannerSlot.bottom
            anchors.bottom: parent.bottom
            currentScreen: signedInLayer.currentScreen

            KeptLoader {
                objectName: "homePageLoader"
                screen: "home"
                sourceComponent: HomePage {
                    objectName: "homePage"
                    movieItems: Parental.shownRecords(signedInLayer.home.movieCards, signedInLayer.catalogues.livePersonal.locked)
                    seriesItems: Parental.shownRecords(signedInLayer.home.seriesCards, signedInLayer.catalogues.livePersonal.locked)
                    liveItems: Parental.shownRecords(signedInLayer.home.liveCards, signedInLayer.catalogues.livePersonal.locked)
                    continueItems: signedInLayer.continueItems
                    compactWindow: signedInLayer.compact
                    shellPadding: signedInLayer.shellPadding
                    sectionSpacing: signedInLayer.sectionSpacing
                    cardGap: signedInLayer.cardGap
                    artworkBaseUrl: apiClient.apiBaseUrl
                    onMovieSelected: function (movie) { signedInLayer.moviePlayRequested(movie); }
                    onSeriesSelected: function (series) { signedInLayer.seriesCardChosen(series); }
                    onLiveSelected: function (live) { signedInLayer.live.play(live, false); }
                    onContinueSelected: function (card) { signedInLayer.continuePlayRequested(card); }
                    onContinueRemoved: function (card) { signedInLayer.continueRemoveRequested(card); }
                    onOpenMoviesRequested: signedInLayer.screenRequested("movies")
                    onOpenSeriesRequested: signedInLayer.screenRequested("series")
                    onOpenLiveRequested: signedInLayer.screenRequested("live")
                }
            }

            KeptLoader {
                id: livePageLoader
                objectName: "livePageLoader"
                screen: "live"
                ahead: livePageAhead.done
                // Built ahead, the rest of what the first opening would set up is readied too:
                // libVLC (on a worker thread) and the player's overlay window.
                onLoaded: {
                    var controller = signedInLayer.liveController;
                    if (controller && typeof controller.prepare === "function")
                        controller.prepare();
                    if (!livePageLoader.visible && signedInLayer.livePage)
                        signedInLayer.livePage.playerShell.warmUpOverlay();
                }
                sourceComponent: LivePageWiring {
                    objectName: "livePage"
                    personal: signedInLayer.catalogues.livePersonal
                    channelModel: signedInLayer.catalogues.liveChannelModel
                    countryChips: signedInLayer.liveCountryChips
                    subgroupChips: signedInLayer.liveSubgroupChips
                    groupChips: signedInLayer.liveGroupChips
                    selectedGroup: signedInLayer.live.selectedLiveGroup
                    selectedCountryKey: signedInLayer.liveCountryKey
                    searchText: signedInLayer.live.liveSearchText
                    selectedChannel: signedInLayer.selectedLiveChannel
                    controller: signedInLayer.liveController
                    videoSurfaceComponent: signedInLayer.liveVideoSurfaceComponent
                    playerActive: signedInLayer.liveInlinePlayerVisible
                    fullscreen: signedInLayer.fullscreen.video.active
                    compact: signedInLayer.compact
                    hasMore: apiClient.liveHasMore
                    loadingMore: apiClient.liveLoadingMore
                    sectionSpacing: signedInLayer.sectionSpacing
                    artworkBaseUrl: apiClient.apiBaseUrl
                    onFilterChosen: function (group) { signedInLayer.live.chooseFilters(signedInLayer.live.liveSearchText, group, false); }
                    onSearchEdited: function (text) {
                        // The field echoing the window's own text is no edit.
                        if (text !== signedInLayer.live.liveSearchText)
                            signedInLayer.live.chooseFilters(text, signedInLayer.live.selectedLiveGroup, true);
                    }
                    onSearchSubmitted: function (text) { signedInLayer.live.applySearchNow(text); }
                    onFavouritesChosen: signedInLayer.live.showFavourites()
                    onChannelActivated: function (channel) {
                        if (signedInLayer.currentScreen === "live")
                            signedInLayer.live.play(channel, false);
                    }
                    onChannelHighlighted: function (channel) { signedInLayer.live.selectedLiveId = LiveFilters.channelId(channel); }
                    onLoadMoreRequested: apiClient.loadMoreLive()
                    onFullscreenToggleRequested: signedInLayer.fullscreen.toggle("video")
                }
            }

            KeptLoader {
                objectName: "moviesPageLoader"
                screen: "movies"
                sourceComponent: MoviesPage {
                    objectName: "moviesPage"
                    items: signedInLayer.catalogues.movieFilterModel
                    groups: Parental.shownGroups(signedInLayer.movieGroups, signedInLayer.catalogues.livePersonal.locked)
                    currentMovie: signedInLayer.currentMovie
                    controller: signedInLayer.movieController
                    videoSurfaceComponent: signedInLayer.vodVideoSurfaceComponent
                    selectedId: signedInLayer.selectedMovieId
                    selectedGroup: signedInLayer.selectedMovieGroup
                    searchText: signedInLayer.moviesSearchText
                    playerVisible: signedInLayer.movieInlinePlayerVisible
                    windowFullscreen: signedInLayer.fullscreen.movie.active
                    resumeLookup: signedInLayer.resumeLookup
                    trackMemory: signedInLayer.trackMemory
                    loadingMore: apiClient.movieLoadingMore
                    hasMore: apiClient.movieHasMore
                    compact: signedInLayer.compact
                    shellPadding: signedInLayer.shellPadding
                    sectionSpacing: signedInLayer.sectionSpacing
                    cardGap: signedInLayer.cardGap
                    posterCardWidth: signedInLayer.posterCardWidth
                    artworkBaseUrl: apiClient.apiBaseUrl
                    onSearchEdited: function (text) { signedInLayer.movieSearchEdited(text); }
                    onRefreshRequested: apiClient.fetchMovieCatalog(1, Vod.moviePageSize, signedInLayer.moviesSearchText, signedInLayer.selectedMovieGroup)
                    onClearFiltersRequested: signedInLayer.movieFiltersRequested("", "")
                    onGroupSelected: function (group) { signedInLayer.movieFiltersRequested(signedInLayer.moviesSearchText, group); }
                    onMovieSelected: function (movie) { signedInLayer.moviePlayRequested(movie); }
                    onLoadMoreRequested: apiClient.loadMoreMovies()
                    onClosePlayerRequested: signedInLayer.moviePlayerCloseRequested()
                    onToggleWindowFullscreenRequested: signedInLayer.fullscreen.toggle("movie")
                }
            }

            KeptLoader {
                objectName: "seriesPageLoader"
                screen: "series"
                sourceComponent: SeriesCatalogPage {
                    objectName: "seriesPage"
                    items: signedInLayer.catalogues.seriesFilterModel
                    groups: Parental.shownGroups([""].concat(signedInLayer.catalogues.seriesModel.groups), signedInLayer.catalogues.livePersonal.locked)
                    selectedId: signedInLayer.selectedSeriesId
                    selectedGroup: signedInLayer.selectedSeriesGroup
                    searchText: signedInLayer.seriesSearchText
                    compact: signedInLayer.compact
                    shellPadding: signedInLayer.shellPadding
                    sectionSpacing: signedInLayer.sectionSpacing
                    cardGap: signedInLayer.cardGap
                    posterCardWidth: signedInLayer.posterCardWidth
                    artworkBaseUrl: apiClient.apiBaseUrl
                    onSearchEdited: function (text) { signedInLayer.seriesSearchEdited(text); }
                    onRefreshRequested: apiClient.fetchSeriesCatalog(1, Vod.seriesPageSize, signedInLayer.seriesSearchText)
                    onClearFiltersRequested: signedInLayer.seriesFiltersCleared()
                    onGroupSelected: function (group) { signedInLayer.seriesGroupChosen(group); }
                    onSeriesSelected: function (series) { signedInLayer.seriesCardChosen(series); }
                }
            }

            KeptLoader {
                objectName: "seriesDetailPageLoader"
                screen: "series-detail"
                sourceComponent: SeriesDetailPage {
                    objectName: "seriesDetailPage"
                    series: signedInLayer.selectedSeries
                    episode: Vod.leadEpisode(signedInLayer.selectedSeries)
                    controller: signedInLayer.seriesController
                    videoSurfaceComponent: signedInLayer.vodVideoSurfaceComponent
                    playerVisible: signedInLayer.episodeInlinePlayerVisible
                    windowFullscreen: signedInLayer.fullscreen.series.active
                    resumeLookup: signedInLayer.resumeLookup
                    trackMemory: signedInLayer.trackMemory
                    titleMark: signedInLayer.titleMark
                    titleMarksRevision: signedInLayer.catalogues.store ? signedInLayer.catalogues.store.titleMarksRevision : 0
                    continueWatching: signedInLayer.catalogues.store ? signedInLayer.catalogues.store.continueWatching : []
                    compact: signedInLayer.compact
                    shellPadding: signedInLayer.shellPadding
                    sectionSpacing: signedInLayer.sectionSpacing
                    artworkBaseUrl: apiClient.apiBaseUrl
                    onPlayEpisodeRequested: function (episode, series) { signedInLayer.episodePlayRequested(episode, series); }
                    onExitDetailRequested: signedInLayer.seriesDetailExitRequested()
                    onClosePlayerRequested: signedInLayer.episodePlayerCloseRequested()
                    onToggleWindowFullscreenRequested: signedInLayer.fullscreen.toggle("series")
                    onRetryPlaybackRequested: {
                        if (signedInLayer.seriesController)
                            signedInLayer.seriesController.retryCurrent();
                    }
                }
            }
            KeptLoader {
                objectName: "profilePageLoader"
                screen: "profile"
                sourceComponent: ProfilePage {
                    objectName: "profilePage"
                    user: signedInLayer.user
                    onCopyCodeRequested: function (code) { signedInLayer.accountCodeCopyRequested(code); }
                    compact: signedInLayer.compact
                    shellPadding: signedInLayer.shellPadding
                    sectionSpacing: signedInLayer.sectionSpacing
                    cardGap: signedInLayer.cardGap
                    onScreenRequested: function (screen) { signedInLayer.screenRequested(screen); }
                }
            }
            KeptLoader {
                objectName: "packagesPageLoader"
                screen: "packages"
                sourceComponent: PackagesPage {
                    objectName: "packagesPage"
                    packages: signedInLayer.packages.orderedPackages()
                    compact: signedInLayer.compact
                    shellPadding: signedInLayer.shellPadding
                    onBackRequested: signedInLayer.screenRequested("profile")
                    onPackageChosen: function (pkg) { signedInLayer.packages.choosePackage(pkg); }
                }
            }
            KeptLoader {
                objectName: "paymentsPageLoader"
                screen: "payments"
                sourceComponent: PaymentsPage {
                    objectName: "paymentsPage"
                    requests: apiClient.paymentRequests
                    compact: signedInLayer.compact
                    shellPadding: signedInLayer.shellPadding
                    sectionSpacing: signedInLayer.sectionSpacing
                    onBackRequested: signedInLayer.screenRequested("profile")
                }
            }
            KeptLoader {
                objectName: "settingsPageLoader"
                screen: "settings"
                sourceComponent: SettingsPageWiring {
                    objectName: "settingsPage"
                    onCopyCodeRequested: function (code) { signedInLayer.accountCodeCopyRequested(code); }
                    store: signedInLayer.catalogues.store
                    user: signedInLayer.user
                    compact: signedInLayer.compact
                    shellPadding: signedInLayer.shellPadding
                    sectionSpacing: signedInLayer.sectionSpacing
                    cardGap: signedInLayer.cardGap
                    onScreenRequested: function (screen) { signedInLayer.screenRequested(screen); }
                    onClearHistoryRequested: signedInLayer.clearHistoryRequested()
                }
            }
            KeptLoader {
                objectName: "contactPageLoader"
                screen: "contact"
                sourceComponent: ContactPage {
                    objectName: "contactPage"
                    compact: signedInLayer.compact
                    shellPadding: signedInLayer.shellPadding
                    sectionSpacing: signedInLayer.sectionSpacing
                    onScreenRequested: function (screen) { signedInLayer.screenRequested(screen); }
                    onSupportLinkRequested: function (service) { signedInLayer.supportLinkRequested(service); }
                }
            }
        }
    }

    // Blocked account panel (level 5); the premium popup (25) and payment modal (30) follow it.
    KeptLoader {
        id: blockedPanelSlot
        objectName: "blockedPanelSlot"
        z: 5
        anchors.fill: parent
        when: signedInLayer.blocked
        visible: signedInLayer.blocked
        sourceComponent: BlockedPanel {
            objectName: "blockedPanel"
            code: Account.accountCode(signedInLayer.user)
            onCopyCodeRequested: function (code) { signedInLayer.accountCodeCopyRequested(code); }
            panelWidth: signedInLayer.blockedPanelWidth
            shortWindow: signedInLayer.shortWindow
            onSupportLinkRequested: function (service) { signedInLayer.supportLinkRequested(service); }
            onLogoutRequested: apiClient.logout()
        }
    }

    // Premium popup (level 25) and payment modal (level 30), built the first
    // time they are needed.
    KeptLoader {
        z: 25
        anchors.fill: parent
        when: signedInLayer.packages.premiumPopupShown
        sourceComponent: PremiumPopup {
            objectName: "premiumPopup"
            open: signedInLayer.packages.premiumPopupShown
            panelWidth: signedInLayer.premiumPanelWidth
            onTrialRequested: signedInLayer.packages.requestTrialAccess()
            onContactRequested: signedInLayer.screenRequested("contact")
            onPackagesRequested: signedInLayer.screenRequested("packages")
        }
    }
    KeptLoader {
        z: 30
        anchors.fill: parent
        when: signedInLayer.packages.paymentModalOpen
        sourceComponent: PaymentModal {
            objectName: "paymentModal"
            open: signedInLayer.packages.paymentModalOpen
            panelWidth: signedInLayer.modalPanelWidth
            title: Packages.modalTitle(signedInLayer.packages.pendingPackage)
            methods: signedInLayer.packages.paymentMethods()
            selectedMethodId: Packages.methodId(signedInLayer.packages.selectedPaymentMethod())
            assets: signedInLayer.packages.paymentCryptoAssets()
            selectedAssetId: Packages.assetId(signedInLayer.packages.selectedCryptoAsset())
            rows: signedInLayer.packages.paymentInstructionRows()
            canReport: signedInLayer.packages.canReportPayment()
            onCloseRequested: signedInLayer.packages.closePaymentModal()
            onMethodChosen: function (methodId) { signedInLayer.packages.selectPaymentMethod(methodId); }
            onAssetChosen: function (assetId) { signedInLayer.packages.selectCryptoAsset(assetId); }
            onCopyRequested: function (label, value) { signedInLayer.packages.copyPaymentValue(label, value); }
            onReportRequested: signedInLayer.packages.reportPayment()
        }
    }

    // Asked once before the header signs out (level 50, over the pages and panels).
    KeptLoader {
        z: 50
        anchors.fill: parent
        when: signedInLayer.signOutAsked
        sourceComponent: SignOutConfirmation {
            objectName: "signOutConfirm"
            open: signedInLayer.signOutAsked
            fontScale: signedInLayer.fontScale
            onCancelRequested: signedInLayer.signOutAsked = false
            onSignOutRequested: {
                signedInLayer.signOutAsked = false;
                apiClient.logout();
            }
        }
    }
}
