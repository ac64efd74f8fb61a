import QtQuick
import qml
import "../logic/Account.js" as Account
import "../logic/LiveFilters.js" as LiveFilters
import "../logic/Packages.js" as Packages
import "../logic/Parental.js" as Parental
import "../logic/Shell.js" as Shell

// The window's signed-in layer: the header, the update banner and the pages,
// with the panels over them (blocked account, premium popup, payment modal).
// It is the window's own wiring, reading and writing the window's state
// through `window`; it is a document of its own so that it, and every page
// type it names, is compiled on the first sign-in and not at start-up.
Item {
    id: signedInLayer

    required property Main window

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

    // Surface hosts of the player shells: the live one and the movie/episode one.
    property Component liveVideoSurfaceComponent: Component { LiveVideoSurfaceHost {} }
    property Component vodVideoSurfaceComponent: Component { VodVideoSurfaceHost {} }

    Item {
        id: signedInShell
        objectName: "signedInShell"
        anchors.fill: parent
        visible: apiClient.authenticated && !signedInLayer.window.shouldShowBlocked()

        AppHeader {
            id: header
            objectName: "header"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: signedInLayer.window.anyPlayerFullscreen ? 0 : (signedInLayer.window.compactWindow ? 92 : 104)
            visible: height > 0
            currentScreen: signedInLayer.window.currentScreen
            compact: signedInLayer.window.compactWindow
            accountLabel: Shell.accountCodeLabel(signedInLayer.window.userData(), signedInLayer.accountCodeShown)
            accountHasCode: Shell.hasAccountCode(signedInLayer.window.userData())
            accountCodeShown: signedInLayer.accountCodeShown
            fontScale: signedInLayer.window.fontScale
            onNavigationRequested: function (screen) { signedInLayer.window.openScreen(screen); }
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
            payload: signedInLayer.window.appUpdatePayload()
            offered: signedInLayer.window.appUpdateVisible()
            inProgress: apiClient.updateInProgress
            progress: apiClient.updateProgress
            errorText: Shell.trimmed(apiClient.updateError)
            isMacOS: signedInLayer.window.isMacOS
            onInstallRequested: apiClient.installAppUpdate()
            onDismissRequested: function (version) { signedInLayer.window.dismissUpdate(version); }
        }

        // One loader per screen, in stack order: a page is built when it is
        // first shown and kept from then on.
        ScreenStack {
            id: pageStack
            objectName: "pageStack"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: updateBannerSlot.bottom
            anchors.bottom: parent.bottom
            currentIndex: Shell.screenStackIndex(signedInLayer.window.currentScreen)

            KeptLoader {
                objectName: "homePageLoader"
                when: signedInLayer.window.currentScreen === "home"
                sourceComponent: HomePage {
                    objectName: "homePage"
                    movieItems: Parental.shownRecords(signedInLayer.window.homeMoviePreviewCache, signedInLayer.window.livePersonal.locked)
                    seriesItems: Parental.shownRecords(signedInLayer.window.homeSeriesPreviewCache, signedInLayer.window.livePersonal.locked)
                    liveItems: Parental.shownRecords(signedInLayer.window.homeLivePreviewCache, signedInLayer.window.livePersonal.locked)
                    continueItems: signedInLayer.window.continueWatchingCards()
                    compactWindow: signedInLayer.window.compactWindow
                    shellPadding: signedInLayer.window.shellPadding
                    sectionSpacing: signedInLayer.window.sectionSpacing
                    cardGap: signedInLayer.window.cardGap
                    artworkBaseUrl: apiClient.apiBaseUrl
                    onMovieSelected: function (movie) { signedInLayer.window.playMovie(movie); }
                    onSeriesSelected: function (series) { signedInLayer.window.openSeriesCard(series); }
                    onLiveSelected: function (live) { signedInLayer.window.playLive(live, false); }
                    onContinueSelected: function (card) { signedInLayer.window.playContinueCard(card); }
                    onContinueRemoved: function (card) { signedInLayer.window.removeContinueCard(card); }
                    onOpenMoviesRequested: signedInLayer.window.openScreen("movies")
                    onOpenSeriesRequested: signedInLayer.window.openScreen("series")
                    onOpenLiveRequested: signedInLayer.window.openScreen("live")
                }
            }

            KeptLoader {
                id: livePageLoader
                objectName: "livePageLoader"
                when: signedInLayer.window.currentScreen === "live"
                onLoaded: signedInLayer.window.livePage = livePageLoader.item as LiveTvPage
                sourceComponent: LivePageWiring {
                    objectName: "livePage"
                    personal: signedInLayer.window.livePersonal
                    channelModel: signedInLayer.window.liveChannelModel
                    countryChips: signedInLayer.window.liveCountryChips()
                    subgroupChips: signedInLayer.window.liveSubgroupChips()
                    groupChips: signedInLayer.window.liveGroupChips()
                    selectedGroup: signedInLayer.window.selectedLiveGroup
                    selectedCountryKey: signedInLayer.window.currentSelectedLiveCountryKey()
                    searchText: signedInLayer.window.liveSearchText
                    selectedChannel: signedInLayer.window.selectedLiveItem()
                    controller: signedInLayer.window.liveController
                    videoSurfaceComponent: signedInLayer.liveVideoSurfaceComponent
                    playerActive: signedInLayer.window.liveInlinePlayerVisible
                    fullscreen: signedInLayer.window.videoFullscreen
                    compact: signedInLayer.window.compactWindow
                    hasMore: apiClient.liveHasMore
                    loadingMore: apiClient.liveLoadingMore
                    sectionSpacing: signedInLayer.window.sectionSpacing
                    artworkBaseUrl: apiClient.apiBaseUrl
                    onFilterChosen: function (group) { signedInLayer.window.chooseLiveFilters(signedInLayer.window.liveSearchText, group, false); }
                    onSearchEdited: function (text) {
                        // The field echoing the window's own text is no edit.
                        if (text !== signedInLayer.window.liveSearchText)
                            signedInLayer.window.chooseLiveFilters(text, signedInLayer.window.selectedLiveGroup, true);
                    }
                    onSearchSubmitted: function (text) { signedInLayer.window.applyLiveSearchNow(text); }
                    onFavouritesChosen: signedInLayer.window.showLiveFavourites()
                    onChannelActivated: function (channel) {
                        if (signedInLayer.window.currentScreen === "live")
                            signedInLayer.window.playLive(channel, false);
                    }
                    onChannelHighlighted: function (channel) { signedInLayer.window.selectedLiveId = LiveFilters.channelId(channel); }
                    onLoadMoreRequested: apiClient.loadMoreLive()
                    onFullscreenToggleRequested: signedInLayer.window.toggleVideoFullscreen()
                }
            }

            KeptLoader {
                objectName: "moviesPageLoader"
                when: signedInLayer.window.currentScreen === "movies"
                sourceComponent: MoviesPage {
                    objectName: "moviesPage"
                    items: signedInLayer.window.movieFilterModel
                    groups: Parental.shownGroups(signedInLayer.window.movieGroupOptions(), signedInLayer.window.livePersonal.locked)
                    currentMovie: signedInLayer.window.selectedMovieId !== "" ? signedInLayer.window.selectedMovie() : null
                    controller: signedInLayer.window.movieController
                    videoSurfaceComponent: signedInLayer.vodVideoSurfaceComponent
                    selectedId: signedInLayer.window.selectedMovieId
                    selectedGroup: signedInLayer.window.selectedMovieGroup
                    searchText: signedInLayer.window.moviesSearchText
                    playerVisible: signedInLayer.window.movieInlinePlayerVisible
                    windowFullscreen: signedInLayer.window.movieFullscreen
                    resumeLookup: signedInLayer.window.resumePositionFor
                    trackMemory: signedInLayer.window.rememberTrackChoice
                    loadingMore: apiClient.movieLoadingMore
                    hasMore: apiClient.movieHasMore
                    compact: signedInLayer.window.compactWindow
                    shellPadding: signedInLayer.window.shellPadding
                    sectionSpacing: signedInLayer.window.sectionSpacing
                    cardGap: signedInLayer.window.cardGap
                    posterCardWidth: signedInLayer.window.posterCardWidth
                    artworkBaseUrl: apiClient.apiBaseUrl
                    onSearchEdited: function (text) { signedInLayer.window.editMovieSearch(text); }
                    onRefreshRequested: apiClient.fetchMovieCatalog(1, 120, signedInLayer.window.moviesSearchText, signedInLayer.window.selectedMovieGroup)
                    onClearFiltersRequested: signedInLayer.window.applyMovieFilters("", "")
                    onGroupSelected: function (group) { signedInLayer.window.applyMovieFilters(signedInLayer.window.moviesSearchText, group); }
                    onMovieSelected: function (movie) { signedInLayer.window.playMovie(movie); }
                    onLoadMoreRequested: apiClient.loadMoreMovies()
                    onClosePlayerRequested: signedInLayer.window.closeMoviePlayer()
                    onToggleWindowFullscreenRequested: signedInLayer.window.toggleMovieFullscreen()
                }
            }

            KeptLoader {
                objectName: "seriesPageLoader"
                when: signedInLayer.window.currentScreen === "series"
                sourceComponent: SeriesCatalogPage {
                    objectName: "seriesPage"
                    items: signedInLayer.window.seriesFilterModel
                    groups: Parental.shownGroups([""].concat(signedInLayer.window.seriesModel.groups), signedInLayer.window.livePersonal.locked)
                    selectedId: signedInLayer.window.selectedSeriesId
                    selectedGroup: signedInLayer.window.selectedSeriesGroup
                    searchText: signedInLayer.window.seriesSearchText
                    compact: signedInLayer.window.compactWindow
                    shellPadding: signedInLayer.window.shellPadding
                    sectionSpacing: signedInLayer.window.sectionSpacing
                    cardGap: signedInLayer.window.cardGap
                    posterCardWidth: signedInLayer.window.posterCardWidth
                    artworkBaseUrl: apiClient.apiBaseUrl
                    onSearchEdited: function (text) { signedInLayer.window.seriesSearchText = text; }
                    onRefreshRequested: apiClient.fetchSeriesCatalog(1, 200, signedInLayer.window.seriesSearchText)
                    onClearFiltersRequested: {
                        signedInLayer.window.seriesSearchText = "";
                        signedInLayer.window.selectedSeriesGroup = "";
                    }
                    onGroupSelected: function (group) { signedInLayer.window.selectedSeriesGroup = group; }
                    onSeriesSelected: function (series) { signedInLayer.window.openSeriesCard(series); }
                }
            }

            KeptLoader {
                objectName: "seriesDetailPageLoader"
                when: signedInLayer.window.currentScreen === "series-detail"
                sourceComponent: SeriesDetailPage {
                    objectName: "seriesDetailPage"
                    series: signedInLayer.window.selectedSeries()
                    episode: signedInLayer.window.seriesLeadEpisode(signedInLayer.window.selectedSeries())
                    controller: signedInLayer.window.seriesController
                    videoSurfaceComponent: signedInLayer.vodVideoSurfaceComponent
                    playerVisible: signedInLayer.window.episodeInlinePlayerVisible
                    windowFullscreen: signedInLayer.window.seriesFullscreen
                    resumeLookup: signedInLayer.window.resumePositionFor
                    trackMemory: signedInLayer.window.rememberTrackChoice
                    titleMark: signedInLayer.window.titleMarkFor
                    titleMarksRevision: signedInLayer.window.store ? signedInLayer.window.store.titleMarksRevision : 0
                    continueWatching: signedInLayer.window.store ? signedInLayer.window.store.continueWatching : []
                    compact: signedInLayer.window.compactWindow
                    shellPadding: signedInLayer.window.shellPadding
                    sectionSpacing: signedInLayer.window.sectionSpacing
                    artworkBaseUrl: apiClient.apiBaseUrl
                    onPlayEpisodeRequested: function (episode, series) { signedInLayer.window.playEpisode(episode, series); }
                    onExitDetailRequested: signedInLayer.window.exitSeriesDetail()
                    onClosePlayerRequested: signedInLayer.window.closeVodPlayer()
                    onToggleWindowFullscreenRequested: signedInLayer.window.toggleSeriesFullscreen()
                    onRetryPlaybackRequested: {
                        if (signedInLayer.window.seriesController)
                            signedInLayer.window.seriesController.retryCurrent();
                    }
                }
            }
            KeptLoader {
                objectName: "profilePageLoader"
                when: signedInLayer.window.currentScreen === "profile"
                sourceComponent: ProfilePage {
                    objectName: "profilePage"
                    user: signedInLayer.window.userData()
                    onCopyCodeRequested: function (code) { signedInLayer.window.copyAccountCode(code); }
                    compact: signedInLayer.window.compactWindow
                    shellPadding: signedInLayer.window.shellPadding
                    sectionSpacing: signedInLayer.window.sectionSpacing
                    cardGap: signedInLayer.window.cardGap
                    onScreenRequested: function (screen) { signedInLayer.window.openScreen(screen); }
                }
            }
            KeptLoader {
                objectName: "packagesPageLoader"
                when: signedInLayer.window.currentScreen === "packages"
                sourceComponent: PackagesPage {
                    objectName: "packagesPage"
                    packages: signedInLayer.window.orderedPackages()
                    compact: signedInLayer.window.compactWindow
                    shellPadding: signedInLayer.window.shellPadding
                    onBackRequested: signedInLayer.window.openScreen("profile")
                    onPackageChosen: function (pkg) { signedInLayer.window.choosePackage(pkg); }
                }
            }
            KeptLoader {
                objectName: "paymentsPageLoader"
                when: signedInLayer.window.currentScreen === "payments"
                sourceComponent: PaymentsPage {
                    objectName: "paymentsPage"
                    requests: apiClient.paymentRequests
                    compact: signedInLayer.window.compactWindow
                    shellPadding: signedInLayer.window.shellPadding
                    sectionSpacing: signedInLayer.window.sectionSpacing
                    onBackRequested: signedInLayer.window.openScreen("profile")
                }
            }
            KeptLoader {
                objectName: "settingsPageLoader"
                when: signedInLayer.window.currentScreen === "settings"
                sourceComponent: SettingsPageWiring {
                    objectName: "settingsPage"
                    onCopyCodeRequested: function (code) { signedInLayer.window.copyAccountCode(code); }
                    store: signedInLayer.window.store
                    user: signedInLayer.window.userData()
                    compact: signedInLayer.window.compactWindow
                    shellPadding: signedInLayer.window.shellPadding
                    sectionSpacing: signedInLayer.window.sectionSpacing
                    cardGap: signedInLayer.window.cardGap
                    onScreenRequested: function (screen) { signedInLayer.window.openScreen(screen); }
                    onClearHistoryRequested: signedInLayer.window.clearWatchHistory()
                }
            }
            KeptLoader {
                objectName: "contactPageLoader"
                when: signedInLayer.window.currentScreen === "contact"
                sourceComponent: ContactPage {
                    objectName: "contactPage"
                    compact: signedInLayer.window.compactWindow
                    shellPadding: signedInLayer.window.shellPadding
                    sectionSpacing: signedInLayer.window.sectionSpacing
                    onScreenRequested: function (screen) { signedInLayer.window.openScreen(screen); }
                    onSupportLinkRequested: function (service) { signedInLayer.window.openSupportLink(service); }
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
        when: signedInLayer.window.shouldShowBlocked()
        visible: signedInLayer.window.shouldShowBlocked()
        sourceComponent: BlockedPanel {
            objectName: "blockedPanel"
            code: Account.accountCode(signedInLayer.window.userData())
            onCopyCodeRequested: function (code) { signedInLayer.window.copyAccountCode(code); }
            panelWidth: signedInLayer.window.blockedPanelWidth
            shortWindow: signedInLayer.window.shortWindow
            onSupportLinkRequested: function (service) { signedInLayer.window.openSupportLink(service); }
            onLogoutRequested: apiClient.logout()
        }
    }

    // Premium popup (level 25) and payment modal (level 30), built the first
    // time they are needed.
    KeptLoader {
        z: 25
        anchors.fill: parent
        when: signedInLayer.window.premiumPopupShown
        sourceComponent: PremiumPopup {
            objectName: "premiumPopup"
            open: signedInLayer.window.premiumPopupShown
            panelWidth: signedInLayer.window.premiumPanelWidth
            onTrialRequested: signedInLayer.window.requestTrialAccess()
            onContactRequested: signedInLayer.window.openScreen("contact")
            onPackagesRequested: signedInLayer.window.openScreen("packages")
        }
    }
    KeptLoader {
        z: 30
        anchors.fill: parent
        when: signedInLayer.window.paymentModalOpen
        sourceComponent: PaymentModal {
            objectName: "paymentModal"
            open: signedInLayer.window.paymentModalOpen
            panelWidth: signedInLayer.window.modalPanelWidth
            title: Packages.modalTitle(signedInLayer.window.pendingPackage)
            methods: signedInLayer.window.paymentMethods()
            selectedMethodId: Packages.methodId(signedInLayer.window.selectedPaymentMethod())
            assets: signedInLayer.window.paymentCryptoAssets()
            selectedAssetId: Packages.assetId(signedInLayer.window.selectedCryptoAsset())
            rows: signedInLayer.window.paymentInstructionRows()
            canReport: signedInLayer.window.canReportPayment()
            onCloseRequested: signedInLayer.window.closePaymentModal()
            onMethodChosen: function (methodId) { signedInLayer.window.selectPaymentMethod(methodId); }
            onAssetChosen: function (assetId) { signedInLayer.window.selectCryptoAsset(assetId); }
            onCopyRequested: function (label, value) { signedInLayer.window.copyPaymentValue(label, value); }
            onReportRequested: signedInLayer.window.reportPayment()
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
            fontScale: signedInLayer.window.fontScale
            onCancelRequested: signedInLayer.signOutAsked = false
            onSignOutRequested: {
                signedInLayer.signOutAsked = false;
                apiClient.logout();
            }
        }
    }
}
