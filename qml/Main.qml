import QtQuick
import QtQuick.Window
import qml
import "logic/Account.js" as Account
import "logic/AuthCode.js" as AuthCode
import "logic/Home.js" as Home
import "logic/Items.js" as Items
import "logic/LiveFilters.js" as LiveFilters
import "logic/Links.js" as Links
import "logic/Metrics.js" as Metrics
import "logic/Packages.js" as Packages
import "logic/Parental.js" as Parental
import "logic/Personal.js" as Personal
import "logic/Shell.js" as Shell
import "logic/Vod.js" as Vod

// The main window: window-level state, named functions and the wiring of the
// layers and pages. Pages are plain views: they receive state as properties and
// report intents by signals, bound here one block per page. Rules longer than a
// few lines live in logic/; colours and fonts in the Theme singleton.
Window {
    id: window

    // ---- platform and geometry -------------------------------------------------
    readonly property bool isWindows: Qt.platform.os === "windows"
    readonly property bool isMacOS: Qt.platform.os === "osx" || Qt.platform.os === "macos"
    readonly property int startupDesktopWidth: typeof desktopWindowWidth !== "undefined" ? Number(desktopWindowWidth) || 0 : 0
    readonly property int startupDesktopHeight: typeof desktopWindowHeight !== "undefined" ? Number(desktopWindowHeight) || 0 : 0
    readonly property int baseWidth: isWindows ? Math.max(1024, startupDesktopWidth > 0 ? startupDesktopWidth : 1600) : 1600
    readonly property int baseHeight: isWindows ? Math.max(576, startupDesktopHeight > 0 ? startupDesktopHeight : 900) : 600
    readonly property int unboundedSize: 16777215
    readonly property bool windowIsFullscreen: visibility === Window.FullScreen

    title: "Corvale Pro"
    color: Theme.windowColor
    visible: true
    width: baseWidth
    height: isWindows ? baseHeight : 600
    minimumWidth: isWindows ? baseWidth : 980
    minimumHeight: isWindows ? baseHeight : 600
    maximumWidth: isWindows ? baseWidth : unboundedSize
    maximumHeight: isWindows ? baseHeight : unboundedSize

    // ---- core objects (the playback controllers may be missing) ---------------
    readonly property var liveController: typeof livePlaybackController !== "undefined" ? livePlaybackController : null
    readonly property var movieController: typeof moviePlaybackController !== "undefined" ? moviePlaybackController : null
    readonly property var seriesController: typeof seriesPlaybackController !== "undefined" ? seriesPlaybackController : null

    // ---- palette (forwarded from Theme for the bindings of pages and tests) --------
    readonly property color panel: Theme.panel
    readonly property color panelSoft: Theme.panelSoft
    readonly property color panelStrong: Theme.panelStrong
    readonly property color textPrimary: Theme.textPrimary
    readonly property color textMuted: Theme.textMuted
    readonly property color accent: Theme.accent
    readonly property color accentStrong: Theme.accentStrong
    readonly property color borderSoft: Theme.borderSoft
    readonly property color success: Theme.success
    readonly property color danger: Theme.danger
    readonly property color info: Theme.info
    readonly property string displayFontFamily: Theme.displayFont

    // ---- responsive metrics -------------------------------------------------------
    readonly property bool compactWindow: width < 1180
    readonly property bool mediumWindow: width < 1440
    readonly property bool shortWindow: height < 820
    readonly property int shellPadding: compactWindow ? 18 : 24
    readonly property int sectionSpacing: compactWindow ? 16 : 20
    readonly property real fontScale: Metrics.fontScaleForWidth(width)
    readonly property real authPanelWidth: Metrics.authPanelWidth(width, compactWindow, currentScreen)
    readonly property real restorePanelWidth: Metrics.restorePanelWidth(width, compactWindow)
    readonly property real blockedPanelWidth: Metrics.blockedPanelWidth(width, compactWindow)
    readonly property real modalPanelWidth: Metrics.modalPanelWidth(width, compactWindow)
    readonly property real premiumPanelWidth: Metrics.premiumPanelWidth(width, compactWindow)
    readonly property int cardGap: compactWindow ? 16 : 18
    readonly property int posterCardWidth: Metrics.posterCardWidth(compactWindow, mediumWindow)

    // ---- window-level state ---------------------------------------------------------
    property string currentScreen: "login"
    property bool playerVisible: false
    property string inlinePlaybackMode: "none"
    property string selectedMovieId: ""
    property string selectedSeriesId: ""
    property alias selectedLiveId: liveFlow.selectedLiveId
    property string selectedMovieGroup: ""
    property string selectedSeriesGroup: ""
    property alias selectedLiveGroup: liveFlow.selectedLiveGroup
    property string moviesSearchText: ""
    property string seriesSearchText: ""
    // A property of its own, not an alias: C++ connects to its change signal, which an alias
    // does not emit to a connection made outside QML.
    readonly property string liveSearchText: liveFlow.liveSearchText
    readonly property bool videoFullscreen: playerFullscreen.video.active
    readonly property bool movieFullscreen: playerFullscreen.movie.active
    readonly property bool seriesFullscreen: playerFullscreen.series.active
    readonly property bool videoFullscreenOwnsWindow: playerFullscreen.video.ownsWindow
    readonly property bool movieFullscreenOwnsWindow: playerFullscreen.movie.ownsWindow
    readonly property bool seriesFullscreenOwnsWindow: playerFullscreen.series.ownsWindow
    property string toastMessage: ""
    property color toastColor: info
    property alias homeMoviePreviewCache: homePreviews.movieCards
    property alias homeSeriesPreviewCache: homePreviews.seriesCards
    property alias homeLivePreviewCache: homePreviews.liveCards
    property alias pendingPackage: packagesFlow.pendingPackage
    property alias selectedPaymentMethodId: packagesFlow.selectedPaymentMethodId
    property alias selectedCryptoAssetId: packagesFlow.selectedCryptoAssetId
    property alias dismissedUpdateVersion: updateFlow.dismissedUpdateVersion
    property alias lastKnownHasActiveSubscription: packagesFlow.lastKnownHasActiveSubscription
    property bool exitConfirmOpen: false
    // The list of the window's keys (F1).
    property bool shortcutListOpen: false
    // The live page, once the signed-in layer has built it. Untyped: naming the page's type
    // here would compile it, with everything it uses, at start-up.
    readonly property var livePage: signedInLayerItem ? signedInLayerItem.livePage : null
    readonly property var signedInLayerItem: signedInLayer.item
    // A link no handler took: { message, link, copyable }, shown until its timer ends; null when none.
    property var linkNotice: null

    // ---- sign-in state ------------------------------------------------------------------
    // Until the start has chosen its first screen, the signed-out panel builds nothing.
    property bool entryScreenChosen: false
    property string authCode: ""
    property bool showAuthCode: false
    property string authDeviceName: "Corvale Native Qt"
    property string registerDeviceName: "Corvale Native Qt"
    property string issuedCode: ""
    property int revealedCount: 0
    property int scrambleSeed: 0
    property int revealWarmupTicks: 0
    // The reveal's current step in the product's milliseconds (the timer runs it at Timings' pace).
    property int revealInterval: AuthCode.initialRevealInterval
    property bool registerAcknowledged: false

    // ---- derived ----------------------------------------------------------------------------
    readonly property string accountCodeLabel: Shell.accountCodeLabel(userData())
    readonly property bool anyPlayerFullscreen: playerFullscreen.anyActive
    readonly property bool liveInlinePlayerVisible: currentScreen === "live" && playerVisible && inlinePlaybackMode === "live"
                                                    && LiveFilters.isPlayable(selectedLiveItem())
    readonly property bool movieInlinePlayerVisible: currentScreen === "movies" && playerVisible
                                                     && inlinePlaybackMode === "movie" && selectedMovieListed()
    readonly property bool episodeInlinePlayerVisible: currentScreen === "series-detail" && playerVisible
                                                       && inlinePlaybackMode === "episode"

    // ---- accessors: one line each, called by the page wiring and tests ------------------------------
    function fieldText(item: var, key: var): var { return Items.fieldText(item, key); }

    // The window's named functions: the rules of the logic libraries bound to the window's state, under
    // the names other parts and tests call them by.
    function pageWidth(containerWidth: var): var { return Metrics.pageWidth(containerWidth, shellPadding); }
    function gridColumns(availableWidth: var, minCardWidth: var, maxColumns: var): var {
        return Metrics.gridColumns(availableWidth, minCardWidth, maxColumns, cardGap);
    }
    function gridCardWidth(availableWidth: var, minCardWidth: var, maxColumns: var): var {
        return Metrics.gridCardWidth(availableWidth, minCardWidth, maxColumns, cardGap);
    }
    function turkishUpper(text: var): var { return UiHelpers.toUpper(text); }
    function turkishLower(text: var): var { return UiHelpers.toLower(text); }
    function safeText(value: var): var { return Items.safeText(value); }
    function normalizeText(value: var): var { return Items.normalizeText(value, turkishLower); }
    function normalizeAsciiText(value: var): var { return Items.normalizeAsciiText(value); }
    function fieldValue(item: var, key: var, fallback: var): var { return Items.fieldValue(item, key, fallback); }
    function fieldList(item: var, key: var): var { return Items.fieldList(item, key); }
    function artworkMonogram(value: var): var { return Items.artworkMonogram(value, "CV", turkishUpper); }
    function resolveArtworkUrl(value: var): var { return Items.resolveArtworkUrl(value, apiClient.apiBaseUrl); }
    function normalizeArtworkUrl(value: var): var { return Items.normalizeArtworkUrl(value, apiClient.apiBaseUrl); }
    function artworkSource(value: var): var { return normalizeArtworkUrl(value); }
    function formatCode(value: var): var { return AuthCode.formatCode(value); }
    function formatEditableCode(value: var): var { return AuthCode.formatEditableCode(value); }
    function currentSelectedLiveCountryFilter(): var { return LiveFilters.currentSelectedLiveCountryFilter(selectedLiveGroup); }
    function normalizeLiveCountryCode(value: var): var { return LiveFilters.normalizeLiveCountryCode(value); }
    function buildLiveCountryFilter(code: var): var { return LiveFilters.buildLiveCountryFilter(code); }
    function parseLiveCountryCodeFromFilter(group: var): var { return LiveFilters.parseLiveCountryCodeFromFilter(group); }
    function parseLiveCountryCodeFromExplicitGroupTitle(title: var): var {
        return LiveFilters.parseLiveCountryCodeFromExplicitGroupTitle(title);
    }
    function parseLiveCountryCodeFromGroupPrefix(title: var): var { return LiveFilters.parseLiveCountryCodeFromGroupPrefix(title); }
    function parseLiveCountryFamilyFromFilter(group: var): var { return LiveFilters.parseLiveCountryFamilyFromFilter(group); }
    function parseLiveCountryFamilyFromGroupTitle(title: var): var {
        return LiveFilters.parseLiveCountryFamilyFromGroupTitle(title);
    }
    function shuffledItems(items: var): var { return Home.shuffledItems(items, homeRandom); }
    function isTurkishLivePreviewItem(item: var): var { return Home.isTurkishLivePreviewItem(item); }
    function filterItems(items: var, search: var, group: var): var { return Vod.filterItems(items, search, group, turkishLower); }
    function filteredMovies(): var { return filterItems(apiClient.movies, moviesSearchText, selectedMovieGroup); }
    function filteredSeries(): var { return filterItems(apiClient.series, seriesSearchText, selectedSeriesGroup); }
    function uniqueGroups(items: var): var { return Vod.uniqueGroups(items); }
    function subscriptionLabel(): var { return Account.subscriptionLabel(userData()); }
    function parseVersionParts(version: var): var { return Account.parseVersionParts(version); }
    function isUpdateNewerThanCurrent(latestVersion: var): bool { return updateFlow.isUpdateNewerThanCurrent(latestVersion); }
    function appUpdateBannerVisible(): bool { return updateFlow.appUpdateBannerVisible(); }
    function updateProgressPercent(): int { return updateFlow.updateProgressPercent(); }
    function updatePrimaryActionLabel(): string { return updateFlow.updatePrimaryActionLabel(); }
    function updateBannerProgressText(): string { return updateFlow.updateBannerProgressText(); }
    function updateBannerIdleText(): string { return updateFlow.updateBannerIdleText(); }
    function packageDurationMonths(p: var): var { return Packages.durationMonths(p); }
    function packageDisplayTitle(p: var): var { return Packages.displayTitle(p); }
    function packageDisplayPrice(p: var): var { return Packages.displayPrice(p); }
    function packageFeatureList(p: var): var { return Packages.featureList(p); }
    function packageRecommended(p: var): var { return Packages.isRecommended(p); }
    function paymentAmountLabel(p: var): var { return Packages.amountLabel(p); }
    function paymentAccountCode(): var { return Packages.accountCode(userData()); }
    function paymentCryptoAssetAccent(id: var): var { return Packages.assetAccent(id); }
    function paymentCryptoAssetBg(id: var): var { return Packages.assetFill(id); }
    function paymentCryptoAssetSymbol(asset: var): var { return Packages.assetSymbol(asset); }
    function paymentCryptoAssetLogo(asset: var): var { return Packages.assetLogo(asset); }

    function userData(): var { return Shell.userRecord(apiClient.me); }
    function shouldShowBlocked(): var { return Shell.isBlocked(apiClient.authenticated, userData()); }
    function contactData(): var { return Shell.contactData(apiClient.me, apiClient.publicSettings); }

    function sanitizeCode(value: var): var { return AuthCode.sanitizeCode(value); }
    function registerRevealComplete(): var { return AuthCode.registerRevealComplete(issuedCode, revealedCount); }

    function controllerKind(controller: var): var {
        return controller ? String(controller.activeContentKind || "") : "";
    }
    function selectedLiveItem(): var { return livePersonal.selectedChannel(selectedLiveId); }
    function selectedMovieListed(): var {
        if (selectedMovieId === "")
            return false;
        var item = apiClient.movieById(selectedMovieId);
        return !!item && fieldText(item, "id").length > 0;
    }
    // The live page's player shell, once the page has been opened.
    function livePlayerShell(): var { return livePage ? livePage.playerShell : null; }

    function liveCountryChips(): var {
        return LiveFilters.liveCountryChips(apiClient.liveGroups, selectedLiveGroup, LiveUiHelpers.compareText);
    }
    function liveSubgroupChips(): var {
        return LiveFilters.liveSubgroupChips(apiClient.liveGroups, selectedLiveGroup, LiveUiHelpers.compareText);
    }
    function liveGroupChips(): var {
        return LiveFilters.liveGroupChips(apiClient.liveGroups, selectedLiveGroup, LiveUiHelpers.compareText);
    }
    function currentSelectedLiveCountryKey(): var { return LiveFilters.currentSelectedLiveCountryKey(selectedLiveGroup); }

    // ---- links ------------------------------------------------------------------------------------------
    // Links from the backend open in the system's handler only when they are web addresses. One
    // that no handler takes is shown instead (a web address with a copy button), so a click never
    // does nothing.
    function openExternalLink(url: var): var {
        var link = Shell.trimmed(url);
        if (UiHelpers.openWebLink(link))
            return true;
        linkNotice = Links.unopenedLinkNotice(link, UiHelpers.isWebLink(link));
        linkNoticeTimer.restart();
        return false;
    }
    // Copies text to the clipboard and says in a toast whether it worked.
    function copyAndTell(text: var, copiedText: string, failedText: string): void {
        if (apiClient.copyText(text))
            showToast(copiedText, success);
        else
            showToast(failedText, danger);
    }
    function copyNoticeLink(): void {
        var link = linkNotice ? Shell.trimmed(linkNotice.link) : "";
        if (link.length > 0)
            copyAndTell(link, "Bağlantı kopyalandı.", "Bağlantı kopyalanamadı.");
    }
    // The account's code, from the profile, settings or blocked panel.
    function copyAccountCode(code: var): void {
        var text = Shell.trimmed(code);
        if (text.length > 0)
            copyAndTell(text, "Kod kopyalandı.", "Kod kopyalanamadı.");
    }
    function openSupportLink(service: string): var {
        var fallback = service === "telegram" ? UiHelpers.defaultTelegramUrl : UiHelpers.defaultWhatsappUrl;
        return openExternalLink(Shell.supportLink(contactData(), service, fallback));
    }

    // ---- sign-in and registration ----------------------------------------------------------------------------
    function revealStep(): void {
        var next = AuthCode.revealTick({
            code: issuedCode, revealedCount: revealedCount, scrambleSeed: scrambleSeed,
            revealWarmupTicks: revealWarmupTicks, interval: revealInterval
        });
        scrambleSeed = next.scrambleSeed;
        revealWarmupTicks = next.revealWarmupTicks;
        revealedCount = next.revealedCount;
        if (next.stop) {
            revealTimer.stop();
            return;
        }
        revealInterval = next.interval;
    }

    function startRegistration(): void {
        revealTimer.stop();
        issuedCode = "";
        revealedCount = 0;
        scrambleSeed = 0;
        revealWarmupTicks = 0;
        registerAcknowledged = false;
        authCode = "";
        showAuthCode = false;
        currentScreen = "register";
    }
    function goToLogin(): void {
        authCode = "";
        showAuthCode = false;
        currentScreen = "login";
    }
    // From the code just issued to sign-in: the code is in the field, masked, and Enter signs in.
    function continueWithIssuedCode(): void {
        authCode = sanitizeCode(issuedCode);
        showAuthCode = false;
        currentScreen = "login";
    }
    function copyIssuedCode(): void {
        if (registerRevealComplete())
            copyAndTell(issuedCode, "Kod kopyalandı.", "Kod kopyalanamadı.");
    }
    function saveIssuedCode(): void {
        if (!registerRevealComplete())
            return;
        var path = apiClient.saveTextFile("corvale-kod", AuthCode.issuedCodeFileText(issuedCode));
        if (path && String(path).length > 0)
            showToast("Kod dosyası kaydedildi: " + path, success);
        else
            showToast("Kod dosyası kaydedilemedi.", danger);
    }

    // ---- screens and navigation ----------------------------------------------------------------------------
    function signedOutEntryScreen(preferRegister: bool): var {
        if (apiClient.authenticated)
            return "home";
        if (preferRegister && apiClient.consumeInitialRegisterPrompt())
            return "register";
        return "login";
    }

    function movieInvolved(): var {
        return inlinePlaybackMode === "movie" || controllerKind(movieController) === "movie" || selectedMovieId !== "";
    }
    function episodePlaying(): var {
        return inlinePlaybackMode === "episode" || controllerKind(seriesController) === "episode";
    }

    function openScreen(screenName: string): void {
        if (screenName !== "movies" && movieInvolved())
            closeMoviePlayer();
        if (screenName !== "series-detail" && (episodePlaying() || selectedSeriesId !== ""))
            closeVodPlayer();
        if (videoFullscreen && screenName !== "live")
            exitVideoFullscreen();
        if (movieFullscreen && screenName !== "movies")
            exitMovieFullscreen();
        if (seriesFullscreen && screenName !== "series-detail")
            exitSeriesFullscreen();
        if (playerVisible && screenName !== currentScreen)
            closeActivePlayer();
        currentScreen = screenName;

        if (screenName === "home") {
            if (Shell.homeFiltersNeedReset(window)) {
                moviesSearchText = "";
                selectedMovieGroup = "";
                seriesSearchText = "";
                selectedSeriesGroup = "";
                liveFlow.liveSearchText = "";
                selectedLiveGroup = LiveFilters.defaultLiveGroup;
            }
            if (apiClient.authenticated)
                apiClient.fetchAllCatalogs();
        } else if (screenName === "live") {
            liveFlow.enterScreen();
        } else if (screenName === "packages") {
            apiClient.fetchPackages();
            apiClient.fetchPaymentMethods();
        } else if (screenName === "payments") {
            apiClient.fetchPaymentRequests();
        } else if (screenName === "contact") {
            apiClient.fetchMe();
        }
    }

    // Guards for every change of the screen, also by direct assignment.
    onCurrentScreenChanged: {
        if (currentScreen === "home" && apiClient.authenticated)
            refreshHomePreviewContent();
        if (currentScreen !== "movies" && movieInvolved())
            closeMoviePlayer();
        if (currentScreen !== "series-detail" && episodePlaying())
            closeVodPlayer();
    }

    // ---- players ---------------------------------------------------------------------------------------------
    function stopController(controller: var): void {
        if (controller && typeof controller.stop === "function")
            controller.stop();
    }
    function closeActivePlayer(): void {
        if (inlinePlaybackMode === "live" || controllerKind(liveController) === "live") {
            closeLivePlayer();
        } else if (inlinePlaybackMode === "movie" || controllerKind(movieController) === "movie") {
            closeMoviePlayer();
        } else if (inlinePlaybackMode === "episode" || controllerKind(seriesController) === "episode") {
            closeVodPlayer();
        } else {
            playerVisible = false;
            inlinePlaybackMode = "none";
        }
    }
    function closeLivePlayer(): void {
        var wasLive = inlinePlaybackMode === "live";
        // Stopped before the player hides: hiding destroys the native window
        // the controller renders into.
        if (wasLive || controllerKind(liveController) === "live")
            stopController(liveController);
        if (wasLive) {
            playerVisible = false;
            inlinePlaybackMode = "none";
        }
        if (videoFullscreen)
            exitVideoFullscreen();
    }
    // As for live: stopped before the player hides, which destroys the native window libVLC may
    // still be setting up its video output in.
    function closeMoviePlayer(): void {
        var wasMovie = inlinePlaybackMode === "movie";
        if (wasMovie || controllerKind(movieController) === "movie")
            stopController(movieController);
        if (movieFullscreen)
            exitMovieFullscreen();
        if (wasMovie) {
            playerVisible = false;
            inlinePlaybackMode = "none";
        }
        selectedMovieId = "";
    }
    function closeVodPlayer(): void {
        var wasEpisode = inlinePlaybackMode === "episode";
        if (wasEpisode || controllerKind(seriesController) === "episode")
            stopController(seriesController);
        if (seriesFullscreen)
            exitSeriesFullscreen();
        if (wasEpisode) {
            playerVisible = false;
            inlinePlaybackMode = "none";
        }
    }

    // ---- home (the page is HomePage; the rules are in Home.js) --------------------------------------------
    // The carousels (home/HomePreviews).
    HomePreviews {
        id: homePreviews
        movieModel: movieModel
        seriesModel: seriesModel
        liveModel: liveChannelModel
    }
    readonly property alias homePreviews: homePreviews
    // The random source of the previews (tests put a fixed one here).
    property alias homeRandom: homePreviews.random
    // How many rows each list had when its carousel was last built.
    property alias homeRowsAtBuild: homePreviews.rowsAtBuild

    function buildRandomMoviePreview(limit: var): var { return homePreviews.buildMoviePreview(limit); }
    function buildRandomSeriesPreview(limit: var): var { return homePreviews.buildSeriesPreview(limit); }
    function buildRandomLivePreview(limit: var): var { return homePreviews.buildLivePreview(limit); }
    // All three carousels drawn anew: on entering home and on signing in.
    function refreshHomePreviewContent(): void { homePreviews.refresh(); }
    function topUpHomePreview(kind: string): void {
        homePreviews.topUp(kind, apiClient.authenticated && currentScreen === "home");
    }

    // ---- movies and series (pages MoviesPage, SeriesCatalogPage, SeriesDetailPage; rules in Vod.js) ----------
    function movieGroupOptions(): var { return Vod.movieGroupOptions(apiClient.movieGroups); }
    function seriesLeadEpisode(series: var): var { return Vod.leadEpisode(series); }
    function selectedMovie(): var {
        var movie = selectedMovieId === "" ? null : apiClient.movieById(selectedMovieId);
        return movie && fieldText(movie, "id").length > 0 ? movie : null;
    }
    function selectedSeries(): var {
        var list = apiClient.series;   // read first: bindings follow a new listing
        var locked = livePersonal.locked;
        var series = selectedSeriesId === "" ? null : apiClient.seriesById(selectedSeriesId);
        if (series && fieldText(series, "id").length > 0 && !Parental.hides(series, locked, null))
            return series;
        return Parental.firstShown(list, locked);
    }
    // The parental lock's answer for a title about to be shown or played; a refusal is said.
    function refusedByLock(hidden: var): var {
        if (hidden)
            showToast(Parental.refusedText, danger);
        return hidden;
    }
    function catalogueMovie(movie: var): var {
        var listed = apiClient.movieById(fieldText(movie, "id"));
        return fieldText(listed, "id").length > 0 ? listed : movie;
    }
    function catalogueSeries(seriesId: var, fallback: var): var {
        var listed = apiClient.seriesById(Shell.trimmed(seriesId));
        return fieldText(listed, "id").length > 0 ? listed : fallback;
    }

    function applyMovieFilters(search: var, group: var): void {
        movieSearchDebounceTimer.stop();
        moviesSearchText = Shell.trimmed(search);
        selectedMovieGroup = Shell.trimmed(group);
        apiClient.fetchMovieCatalog(1, Vod.moviePageSize, moviesSearchText, selectedMovieGroup);
    }
    // The search field's text changed: the grid filters at once, the service
    // is asked 280 ms after the last change.
    function editMovieSearch(text: var): void {
        moviesSearchText = text;
        movieSearchDebounceTimer.restart();
    }

    function playMovie(movie: var): void {
        var id = fieldText(movie, "id");
        if (id.length === 0 || refusedByLock(Parental.hides(catalogueMovie(movie), livePersonal.locked, null)))
            return;
        if (playerVisible && !(inlinePlaybackMode === "movie" && currentScreen === "movies"))
            closeActivePlayer();
        if (currentScreen !== "movies")
            currentScreen = "movies";
        selectedMovieId = id;
        // The source is asked for first: its resolution runs while the cover and the player are built.
        if (movieController)
            movieController.playVod("movie", id, fieldText(movie, "title"));
        playerVisible = true;
        inlinePlaybackMode = "movie";
    }
    function openSeriesDetail(seriesId: var): void {
        var id = Shell.trimmed(seriesId);
        if (refusedByLock(Parental.hides(catalogueSeries(id, null), livePersonal.locked, null)))
            return;
        if (currentScreen === "series-detail" && playerVisible && selectedSeriesId !== id)
            closeVodPlayer();
        selectedSeriesId = id;
        currentScreen = "series-detail";
    }
    // A series card, on home or in the catalogue: a record without an id opens nothing.
    function openSeriesCard(series: var): void {
        var id = fieldText(series, "id");
        if (id.length > 0)
            openSeriesDetail(id);
    }
    function playEpisode(episode: var, series: var): void {
        var id = fieldText(episode, "id");
        var seriesRecord = catalogueSeries(fieldText(series, "id") || fieldText(episode, "seriesId"), series);
        if (id.length === 0 || refusedByLock(Parental.hidesEpisode(episode, seriesRecord, livePersonal.locked)))
            return;
        if (playerVisible && !(inlinePlaybackMode === "episode" && currentScreen === "series-detail"))
            closeActivePlayer();
        var seriesId = fieldText(series, "id");
        if (seriesId.length > 0)
            selectedSeriesId = seriesId;
        if (currentScreen !== "series-detail")
            currentScreen = "series-detail";
        // As for a film: the resolution first, the cover and the player while it runs.
        if (seriesController)
            seriesController.playVod("episode", id, Vod.episodePlayTitle(episode, series));
        playerVisible = true;
        inlinePlaybackMode = "episode";
    }
    function exitSeriesDetail(): void {
        closeVodPlayer();
        currentScreen = "series";
    }

    // The movies and series as list models that grow by rows as pages come in,
    // filtered locally by the search text and group.
    CatalogListModel {
        id: movieModel
        client: apiClient
        listProperty: "movies"
    }
    CatalogFilterModel {
        id: movieFilterModel
        sourceModel: movieModel
        searchText: window.moviesSearchText
        group: window.selectedMovieGroup
        hiddenGroups: Parental.hiddenGroups(movieModel.groups, livePersonal.locked)
    }
    CatalogListModel {
        id: seriesModel
        client: apiClient
        listProperty: "series"
    }
    CatalogFilterModel {
        id: seriesFilterModel
        sourceModel: seriesModel
        searchText: window.seriesSearchText
        group: window.selectedSeriesGroup
        hiddenGroups: Parental.hiddenGroups(seriesModel.groups, livePersonal.locked)
    }
    readonly property alias movieFilterModel: movieFilterModel
    readonly property alias seriesFilterModel: seriesFilterModel
    readonly property alias seriesModel: seriesModel

    // ---- account screens and the update banner (rules in Account.js) ---------------------------------------
    // The update offer (account/UpdateFlow).
    UpdateFlow {
        id: updateFlow
        client: apiClient
        isMacOS: window.isMacOS
    }
    readonly property alias updateFlow: updateFlow
    function appUpdatePayload(): var { return updateFlow.appUpdatePayload(); }
    function appUpdateVisible(): bool { return updateFlow.appUpdateVisible(); }
    // A blocked account hides the shell; nothing may go on playing behind the panel.
    readonly property bool accountBlocked: shouldShowBlocked()
    onAccountBlockedChanged: {
        if (accountBlocked)
            closeActivePlayer();
    }
    function dismissUpdate(version: string): void { updateFlow.dismissUpdate(version); }

    // ---- packages and payments (account/PackagesFlow; pages PackagesPage, PaymentsPage, PaymentModal, PremiumPopup) --
    PackagesFlow {
        id: packagesFlow
        client: apiClient
        user: window.userData()
        contact: window.contactData()
        currentScreen: window.currentScreen
        blocked: window.shouldShowBlocked()
        isMacOS: window.isMacOS
        onToastRequested: function (message, color) { window.showToast(message, color); }
        onLinkRequested: function (url) { window.openExternalLink(url); }
        onScreenRequested: function (screen) { window.openScreen(screen); }
        onSubscriptionActivated: {
            window.applyLiveFilters(window.liveSearchText, window.selectedLiveGroup);
            apiClient.fetchMovieCatalog(1, Vod.moviePageSize, window.moviesSearchText, window.selectedMovieGroup);
            apiClient.fetchSeriesCatalog(1, Vod.seriesPageSize, window.seriesSearchText);
        }
        // A native video window would show through the popup.
        onPremiumPopupShownChanged: {
            if (packagesFlow.premiumPopupShown && window.playerVisible)
                window.closeActivePlayer();
        }
    }
    readonly property alias packagesFlow: packagesFlow
    readonly property alias paymentModalOpen: packagesFlow.paymentModalOpen
    readonly property alias premiumPopupShown: packagesFlow.premiumPopupShown
    property alias subscriptionSeenMissing: packagesFlow.subscriptionSeenMissing
    // The subscription as the last account record had it (Packages.subscriptionSnapshot).
    property alias subscriptionSnapshot: packagesFlow.subscriptionSnapshot

    function orderedPackages(): var { return packagesFlow.orderedPackages(); }
    function paymentMethods(): var { return packagesFlow.paymentMethods(); }
    function selectedPaymentMethod(): var { return packagesFlow.selectedPaymentMethod(); }
    function paymentCryptoAssets(): var { return packagesFlow.paymentCryptoAssets(); }
    function selectedCryptoAsset(): var { return packagesFlow.selectedCryptoAsset(); }
    function paymentInstructionRows(): var { return packagesFlow.paymentInstructionRows(); }
    function canReportPayment(): bool { return packagesFlow.canReportPayment(); }
    function shouldShowPremiumPopup(): bool { return packagesFlow.shouldShowPremiumPopup(); }
    function platformTrialRequestNote(): string { return packagesFlow.platformTrialRequestNote(); }
    function choosePackage(p: var): void { packagesFlow.choosePackage(p); }
    function closePaymentModal(): void { packagesFlow.closePaymentModal(); }
    function selectPaymentMethod(methodId: string): void { packagesFlow.selectPaymentMethod(methodId); }
    function selectCryptoAsset(assetId: string): void { packagesFlow.selectCryptoAsset(assetId); }
    function copyPaymentValue(label: string, value: string): void { packagesFlow.copyPaymentValue(label, value); }
    function reportPayment(): void { packagesFlow.reportPayment(); }
    function requestTrialAccess(): void { packagesFlow.requestTrialAccess(); }
    function followSubscription(): void { packagesFlow.followSubscription(); }
    function noteSubscriptionState(): void { packagesFlow.noteSubscriptionState(); }

    // ---- personal data (the account's local store; the rules are in Personal.js) ------------------------
    readonly property var store: typeof personalStore !== "undefined" ? personalStore : null
    function resumePositionFor(kind: string, id: var): var { return store ? store.resumePositionFor(kind, id) : 0; }
    function titleMarkFor(kind: string, id: var): var { return store ? store.titleMark(kind, id) : null; }
    function rememberTrackChoice(kind: string, track: var): void {
        var call = Personal.trackChoiceCall(kind, track);
        if (store && call.length > 0)
            store[call](track);
    }
    function continueWatchingCards(): var {
        return Personal.continueCards(Parental.shownTitles(store ? store.continueWatching : [], livePersonal.locked,
                                                           apiClient));
    }
    function playContinueCard(card: var): void {
        if (!card || refusedByLock(Parental.hides(card.entry || card, livePersonal.locked, apiClient)))
            return;
        var intent = Personal.playIntent(card);
        if (intent.action === "movie")
            playMovie(intent.movie);
        else if (intent.action === "episode")
            playEpisode(intent.episode, intent.series);
    }
    function removeContinueCard(card: var): void {
        if (store && card)
            store.removeFromContinueWatching(card.kind, card.id);
    }
    function clearWatchHistory(): void {
        if (!store)
            return;
        store.clearHistory();
        showToast("İzleme geçmişi temizlendi.", success);
    }
    Connections {
        target: window.store
        ignoreUnknownSignals: true
        function onStoreReset(message) { window.showToast(message, window.info); }
        function onWriteFailed(message) { window.showToast(message, window.danger); }
        function onParentalPinResult(action, ok, message) {
            if (action === "unlock" && livePersonal.takeUnlockResult(ok, message))
                return;
            window.showToast(Personal.pinResultText(action, ok, message), ok ? window.success : window.danger);
        }
    }

    // ---- live TV (the page is LiveTvPage; the rules are in LiveFilters.js) ----------------------------------
    LivePlayFlow {
        id: liveFlow
        client: apiClient
        controller: window.liveController
        channelModel: liveChannelModel
        personal: livePersonal
        currentScreen: window.currentScreen
        playerVisible: window.playerVisible
        inlinePlaybackMode: window.inlinePlaybackMode
        onOtherPlayerCloseRequested: window.closeActivePlayer()
        onLiveScreenRequested: window.currentScreen = "live"
        onLockRefused: window.refusedByLock(true)
        onPlayerSlotRequested: function (shown) {
            window.playerVisible = shown;
            window.inlinePlaybackMode = shown ? "live" : "none";
        }
    }
    readonly property alias liveFlow: liveFlow
    function applyLiveFilters(search: var, group: var): void { liveFlow.applyFilters(search, group); }
    function showLiveFavourites(): void { liveFlow.showFavourites(); }
    function chooseLiveFilters(search: var, group: var, afterPause: bool): void { liveFlow.chooseFilters(search, group, afterPause); }
    function applyLiveSearchNow(text: var): void { liveFlow.applySearchNow(text); }
    function syncSelectedLiveSelection(): void { liveFlow.syncSelection(); }
    function playLive(channel: var, forceRestart: var): void { liveFlow.play(channel, forceRestart); }
    function ensureLiveAutoplay(forceRestart: var): void { liveFlow.ensureAutoplay(forceRestart); }

    // Media keys and the desktop's media controls: the next or previous channel of the live
    // list, the next episode of the series being watched.
    Connections {
        target: typeof mediaSession !== "undefined" ? mediaSession : null
        function onChannelStepRequested(step) {
            if (window.liveInlinePlayerVisible)
                liveFlow.zap(step);
        }
        function onNextEpisodeRequested(episode) {
            if (window.inlinePlaybackMode === "episode")
                window.playEpisode(episode, apiClient.seriesById(window.fieldText(episode, "seriesId")));
        }
        function onPreviousEpisodeRequested(episode) {
            if (window.inlinePlaybackMode === "episode")
                window.playEpisode(episode, apiClient.seriesById(window.fieldText(episode, "seriesId")));
        }
    }

    // The live channels as a list model that grows by rows as pages come in.
    CatalogListModel {
        id: liveChannelModel
        client: apiClient
        listProperty: "liveChannels"
    }
    readonly property alias liveChannelModel: liveChannelModel
    // Favourites, the last channel and the parental lock as the live page and home show them.
    LivePersonalState {
        id: livePersonal
        store: window.store
        catalogue: apiClient
        channelModel: liveChannelModel
    }
    readonly property alias livePersonal: livePersonal
    // The lock coming back takes away a chosen adult group with its chip, and stops what it hides
    // that is playing or open.
    Connections {
        target: livePersonal
        function onLockedChanged() {
            if (Parental.hidesGroup(window.selectedMovieGroup, livePersonal.locked))
                window.applyMovieFilters(window.moviesSearchText, "");
            if (Parental.hidesGroup(window.selectedSeriesGroup, livePersonal.locked))
                window.selectedSeriesGroup = "";
            if (livePersonal.locked)
                window.closeWhatTheLockHides();
        }
    }
    function closeWhatTheLockHides(): void {
        var locked = livePersonal.locked;
        if (selectedMovieId !== "" && Parental.hides(catalogueMovie({ id: selectedMovieId }), locked, null))
            closeMoviePlayer();
        var openSeries = catalogueSeries(selectedSeriesId, null);
        if (Parental.hides(openSeries, locked, null)) {
            closeVodPlayer();
            if (currentScreen === "series-detail")
                currentScreen = "series";
        }
        var liveId = controllerKind(liveController) === "live" ? String(liveController.activeChannelId) : selectedLiveId;
        if (liveId.length > 0 && Parental.hidesRecord(liveChannelModel.recordById(liveId), locked)) {
            closeLivePlayer();
            selectedLiveId = "";
            syncSelectedLiveSelection();
            if (currentScreen === "live")
                liveFlow.autoplay.restart();
        }
    }

    // ---- window and player full screen -------------------------------------------------------------------------
    function lockWindowSizeForDesktop(): void {
        if (!isWindows)
            return;
        minimumWidth = baseWidth;
        minimumHeight = baseHeight;
        maximumWidth = baseWidth;
        maximumHeight = baseHeight;
        width = baseWidth;
        height = baseHeight;
    }
    function unlockWindowSizeForFullscreen(): void {
        if (!isWindows)
            return;
        minimumWidth = baseWidth;
        minimumHeight = baseHeight;
        maximumWidth = unboundedSize;
        maximumHeight = unboundedSize;
    }
    function toggleWindowFullscreen(): void {
        if (windowIsFullscreen) {
            window.showNormal();
            lockWindowSizeForDesktop();
        } else {
            unlockWindowSizeForFullscreen();
            window.showFullScreen();
        }
    }

    function refreshPlayerLayout(kind: string): void {
        if (kind === "video") {
            liveFullscreenRepairTimer.restart();
        } else {
            var controller = kind === "movie" ? movieController : seriesController;
            if (controller && typeof controller.refreshVideoLayout === "function")
                controller.refreshVideoLayout();
        }
    }
    // Player full-screen modes (player/PlayerFullscreen): kind is "video" (live), "movie" or "series".
    PlayerFullscreen {
        id: playerFullscreen
        windowIsFullscreen: window.windowIsFullscreen
        onWindowFullScreenRequested: {
            window.unlockWindowSizeForFullscreen();
            window.showFullScreen();
        }
        onWindowNormalRequested: {
            window.showNormal();
            window.lockWindowSizeForDesktop();
        }
        onLayoutRefreshRequested: function (kind) { window.refreshPlayerLayout(kind); }
    }
    function enterPlayerFullscreen(kind: string): void { playerFullscreen.enter(kind); }
    function leavePlayerFullscreen(kind: string): void { playerFullscreen.leave(kind); }
    function toggleVideoFullscreen(): void { playerFullscreen.toggle("video"); }
    function exitVideoFullscreen(): void { playerFullscreen.leave("video"); }
    function toggleMovieFullscreen(): void { playerFullscreen.toggle("movie"); }
    function exitMovieFullscreen(): void { playerFullscreen.leave("movie"); }
    function toggleSeriesFullscreen(): void { playerFullscreen.toggle("series"); }
    function exitSeriesFullscreen(): void { playerFullscreen.leave("series"); }

    // The automatic picture mode fills in full screen and fits in a window; the user's own choice
    // (the player's picture menu) is kept by the controllers and is not overwritten here.
    onVideoFullscreenChanged: {
        if (liveController)
            liveController.liveFullscreenActive = videoFullscreen;
    }
    onMovieFullscreenChanged: {
        if (movieController)
            movieController.liveFullscreenActive = movieFullscreen;
    }
    onSeriesFullscreenChanged: {
        if (seriesController)
            seriesController.liveFullscreenActive = seriesFullscreen;
    }

    // ---- toasts, quitting, shortcuts ------------------------------------------------------------------------------
    function showToast(message: var, color: var): void {
        var text = Shell.toastText(message);
        if (text.length === 0)
            return;
        toastMessage = text;
        toastColor = color === undefined || color === null ? info : color;
        placeToast();
        toastTimer.restart();
    }
    // Where the toast goes: the first of these places that no control lies under.
    property point toastSpot: Qt.point(0, 0)
    readonly property bool nativeVideoShown: liveInlinePlayerVisible || movieInlinePlayerVisible || episodeInlinePlayerVisible
    onLinkNoticeChanged: if (toastMessage.length > 0) placeToast()
    function placeToast(): void {
        var box = toastLoader.item as Item;
        var w = box ? box.width : 0;
        var h = box ? box.height : Theme.size62;
        var top = apiClient.authenticated && !anyPlayerFullscreen ? (compactWindow ? 92 : 104) + 16 : 24;
        // Above a notice about a link, when one shows at the bottom.
        var notice = linkNotice !== null && linkNoticeSlot.item ? (linkNoticeSlot.item as Item).height + 12 : 0;
        var bottom = height - 24 - notice - h;
        var spots = [Qt.point((width - w) / 2, bottom), Qt.point((width - w) / 2, top),
                     Qt.point(24, bottom), Qt.point(width - 24 - w, bottom),
                     Qt.point(width - 24 - w, top), Qt.point(24, top)];
        var rects = spots.map(function (p) { return Qt.rect(p.x, p.y, w, h); });
        var index = A11y.freeSpot(window.contentItem, rects, toastLoader);
        toastSpot = Qt.point(Math.round(spots[index].x), Math.round(spots[index].y));
    }
    onWidthChanged: if (toastMessage.length > 0) placeToast()
    onHeightChanged: if (toastMessage.length > 0) placeToast()
    function toastFill(color: var): var {
        if (Qt.colorEqual(color, success))
            return Theme.successFill;
        if (Qt.colorEqual(color, danger))
            return Theme.dangerFill;
        return Theme.infoFill;
    }

    function requestAppQuit(): void {
        if (isMacOS)
            quitApp();
        else
            exitConfirmOpen = true;
    }
    // The user said yes (or asked on macOS): the window's close request no longer asks.
    property bool quitConfirmed: false
    function quitApp(): void {
        quitConfirmed = true;
        Qt.quit();
    }
    // The title bar's close button (and the system's close of the window) asks first, like
    // Escape on home; a quit already under way (confirmed, a signal, the installer) goes on.
    onClosing: function (close) {
        if (quitConfirmed || isMacOS || A11y.quitting)
            return;
        close.accepted = false;
        requestAppQuit();
    }

    function handleEscape(): void {
        var action = Shell.escapeAction({
            videoFullscreen: videoFullscreen, movieFullscreen: movieFullscreen,
            seriesFullscreen: seriesFullscreen, windowFullscreen: windowIsFullscreen,
            exitConfirmOpen: exitConfirmOpen, isMacOS: isMacOS, currentScreen: currentScreen
        });
        if (action === "exit-video-fullscreen")
            exitVideoFullscreen();
        else if (action === "exit-movie-fullscreen")
            exitMovieFullscreen();
        else if (action === "exit-series-fullscreen")
            exitSeriesFullscreen();
        else if (action === "show-normal")
            window.showNormal();   // the size stays unlocked until the next toggle
        else if (action === "close-exit-confirm")
            exitConfirmOpen = false;
        else if (action === "confirm-exit")
            exitConfirmOpen = true;
        else if (action === "open-home")
            openScreen("home");
    }
    function handleFullscreenKey(): void {
        var target = Shell.fullscreenToggleTarget({
            liveVisible: liveInlinePlayerVisible, movieVisible: movieInlinePlayerVisible,
            episodeVisible: episodeInlinePlayerVisible
        });
        if (target === "video")
            toggleVideoFullscreen();
        else if (target === "movie")
            toggleMovieFullscreen();
        else if (target === "series")
            toggleSeriesFullscreen();
        else
            toggleWindowFullscreen();
    }

    WindowShortcuts {
        isMacOS: window.isMacOS
        cataloguesEnabled: apiClient.authenticated && !window.accountBlocked && !window.exitConfirmOpen
                           && !window.shortcutListOpen
        onCatalogueRequested: function (screen) { window.openScreen(screen); }
        onShortcutListRequested: window.shortcutListOpen = !window.shortcutListOpen
        onEscapePressed: window.handleEscape()
        onFullscreenKeyPressed: window.handleFullscreenKey()
        onQuitRequested: window.requestAppQuit()
        onClosePlayerRequested: {
            if (window.playerVisible)
                window.closeActivePlayer();
        }
    }

    // ---- timers -----------------------------------------------------------------------------------------------------
    Timer {
        id: revealTimer
        objectName: "revealTimer"
        interval: Math.max(1, Math.round(window.revealInterval * Timings.codeRevealPace))
        repeat: true
        onTriggered: window.revealStep()
    }
    Timer {
        id: movieSearchDebounceTimer
        interval: 280
        onTriggered: window.applyMovieFilters(window.moviesSearchText, window.selectedMovieGroup)
    }
    Timer {
        id: toastTimer
        objectName: "toastTimer"
        interval: Timings.toast
        onTriggered: window.toastMessage = ""
    }
    Timer {
        id: linkNoticeTimer
        interval: Timings.linkNotice
        onTriggered: window.linkNotice = null
    }
    Timer {
        id: liveFullscreenRepairTimer
        interval: 220
        onTriggered: {
            if (window.liveInlinePlayerVisible)
                liveFlow.repairSurface();
        }
    }
    Timer {
        id: updatePollTimer
        interval: Timings.updatePoll
        repeat: true
        running: apiClient.authenticated
        onTriggered: {
            if (!apiClient.updateInProgress)
                apiClient.checkAppUpdate();
        }
    }
    Timer {
        id: subscriptionRefreshTimer
        interval: Timings.accountRefresh
        repeat: true
        running: apiClient.authenticated
        onTriggered: {
            if (apiClient.authenticated && !apiClient.restoringSession)
                apiClient.fetchMe();
        }
    }

    // ---- reactions to the client ----------------------------------------------------------------------------------
    Connections {
        target: apiClient

        function onAuthenticatedChanged() {
            if (apiClient.authenticated) {
                window.refreshHomePreviewContent();
                if (Shell.isSignedOutScreen(window.currentScreen))
                    window.currentScreen = "home";
                return;
            }
            window.lastKnownHasActiveSubscription = false;
            if (!apiClient.restoringSession)
                window.currentScreen = window.signedOutEntryScreen(false);
        }
        function onLoginSucceeded() {
            window.currentScreen = "home";
            window.lastKnownHasActiveSubscription = false;
            window.showAuthCode = false;
            window.authCode = "";
        }
        function onMoviesChanged() {
            window.topUpHomePreview("movie");
        }
        function onSeriesChanged() {
            window.topUpHomePreview("series");
            var list = apiClient.series;
            var first = Parental.firstShown(list, livePersonal.locked);
            if (window.selectedSeriesId === "" && first)
                window.selectedSeriesId = window.fieldText(first, "id");
        }
        function onLiveChannelsChanged() {
            window.topUpHomePreview("live");
            liveFlow.listingArrived();
        }
        function onAnonCodeIssued(code) {
            window.issuedCode = window.sanitizeCode(code);
            window.revealedCount = 0;
            window.scrambleSeed = 0;
            window.revealWarmupTicks = AuthCode.warmupTickCount;
            window.registerAcknowledged = false;
            window.authCode = "";
            window.showAuthCode = false;
            window.currentScreen = "register";
            window.revealInterval = AuthCode.initialRevealInterval;
            revealTimer.restart();
        }
        function onLogoutCompleted() {
            window.currentScreen = "login";
            window.authCode = "";
            window.issuedCode = "";
            window.showAuthCode = false;
            window.closeActivePlayer();
            window.pendingPackage = null;
            window.selectedPaymentMethodId = "";
            window.selectedCryptoAssetId = "";
            window.lastKnownHasActiveSubscription = false;
        }
        function onNoticeChanged() {
            if (Shell.toastText(apiClient.notice).length > 0)
                window.showToast(apiClient.notice, window.success);
        }
        function onRequestFailed(context, message) {
            window.showToast(message, window.danger);
        }
    }

    Component.onCompleted: {
        currentScreen = signedOutEntryScreen(true);
        entryScreenChosen = true;
        if (liveController)
            liveController.liveFullscreenActive = videoFullscreen;
        refreshHomePreviewContent();
        apiClient.bootstrap();
    }

    // ---- layers, bottom to top ------------------------------------------------------------------------------------
    BackgroundLayer {
        anchors.fill: parent
    }

    SignInPanel {
        objectName: "signedOutPanel"
        anchors.fill: parent
        visible: !apiClient.authenticated && !apiClient.restoringSession
        screen: window.entryScreenChosen ? window.currentScreen : ""
        panelWidth: window.authPanelWidth
        compact: window.compactWindow
        busy: apiClient.busy
        errorText: apiClient.lastError
        code: window.authCode
        showCode: window.showAuthCode
        issuedCode: window.issuedCode
        revealedCount: window.revealedCount
        scrambleSeed: window.scrambleSeed
        acknowledged: window.registerAcknowledged
        onCodeEdited: function (code) { window.authCode = code; }
        onShowCodeToggled: window.showAuthCode = !window.showAuthCode
        onSignInRequested: function (code) { apiClient.loginByCode(code, window.authDeviceName); }
        onRegisterRequested: window.startRegistration()
        onIssueCodeRequested: apiClient.issueAnonCode(window.registerDeviceName)
        onLoginRequested: window.goToLogin()
        onContinueRequested: window.continueWithIssuedCode()
        onSupportLinkActivated: function (service) { window.openSupportLink(service); }
        onCopyCodeRequested: window.copyIssuedCode()
        onSaveCodeRequested: window.saveIssuedCode()
        onAcknowledgeToggled: window.registerAcknowledged = !window.registerAcknowledged
    }

    // Built the first time a saved session is restored.
    KeptLoader {
        anchors.fill: parent
        when: apiClient.restoringSession
        visible: apiClient.restoringSession
        sourceComponent: RestorePanel {
            objectName: "restorePanel"
            running: apiClient.restoringSession
            panelWidth: window.restorePanelWidth
            shortWindow: window.shortWindow
        }
    }

    // The signed-in layer (header, banner, pages and the panels over them),
    // compiled and built on the first sign-in: a signed-out start pays for none of it.
    KeptLoader {
        id: signedInLayer
        objectName: "signedInLayer"
        anchors.fill: parent
        when: apiClient.authenticated
        document: Qt.resolvedUrl("shell/SignedInLayer.qml")
        // The flows as they are; the window's state as bindings.
        documentProperties: ({
            packages: packagesFlow, update: updateFlow, home: homePreviews, live: liveFlow,
            fullscreen: playerFullscreen, catalogues: catalogues,
            currentScreen: Qt.binding(() => window.currentScreen),
            blocked: Qt.binding(() => window.shouldShowBlocked()),
            isMacOS: window.isMacOS,
            user: Qt.binding(() => window.userData()),
            continueItems: Qt.binding(() => window.continueWatchingCards()),
            liveController: window.liveController,
            movieController: window.movieController,
            seriesController: window.seriesController,
            liveInlinePlayerVisible: Qt.binding(() => window.liveInlinePlayerVisible),
            movieInlinePlayerVisible: Qt.binding(() => window.movieInlinePlayerVisible),
            episodeInlinePlayerVisible: Qt.binding(() => window.episodeInlinePlayerVisible),
            liveCountryChips: Qt.binding(() => window.liveCountryChips()),
            liveSubgroupChips: Qt.binding(() => window.liveSubgroupChips()),
            liveGroupChips: Qt.binding(() => window.liveGroupChips()),
            liveCountryKey: Qt.binding(() => window.currentSelectedLiveCountryKey()),
            selectedLiveChannel: Qt.binding(() => window.selectedLiveItem()),
            movieGroups: Qt.binding(() => window.movieGroupOptions()),
            selectedMovieId: Qt.binding(() => window.selectedMovieId),
            currentMovie: Qt.binding(() => window.selectedMovieId !== "" ? window.selectedMovie() : null),
            selectedMovieGroup: Qt.binding(() => window.selectedMovieGroup),
            moviesSearchText: Qt.binding(() => window.moviesSearchText),
            selectedSeriesId: Qt.binding(() => window.selectedSeriesId),
            selectedSeries: Qt.binding(() => window.selectedSeries()),
            selectedSeriesGroup: Qt.binding(() => window.selectedSeriesGroup),
            seriesSearchText: Qt.binding(() => window.seriesSearchText),
            resumeLookup: window.resumePositionFor,
            trackMemory: window.rememberTrackChoice,
            titleMark: window.titleMarkFor,
            compact: Qt.binding(() => window.compactWindow),
            shortWindow: Qt.binding(() => window.shortWindow),
            fontScale: Qt.binding(() => window.fontScale),
            shellPadding: Qt.binding(() => window.shellPadding),
            sectionSpacing: Qt.binding(() => window.sectionSpacing),
            cardGap: Qt.binding(() => window.cardGap),
            posterCardWidth: Qt.binding(() => window.posterCardWidth),
            blockedPanelWidth: Qt.binding(() => window.blockedPanelWidth),
            premiumPanelWidth: Qt.binding(() => window.premiumPanelWidth),
            modalPanelWidth: Qt.binding(() => window.modalPanelWidth)
        })
    }
    // What the signed-in layer asks of the window.
    Connections {
        target: window.signedInLayerItem
        ignoreUnknownSignals: true
        function onScreenRequested(screen) { window.openScreen(screen); }
        function onSupportLinkRequested(service) { window.openSupportLink(service); }
        function onMoviePlayRequested(movie) { window.playMovie(movie); }
        function onSeriesCardChosen(series) { window.openSeriesCard(series); }
        function onContinuePlayRequested(card) { window.playContinueCard(card); }
        function onContinueRemoveRequested(card) { window.removeContinueCard(card); }
        function onMovieSearchEdited(text) { window.editMovieSearch(text); }
        function onMovieFiltersRequested(search, group) { window.applyMovieFilters(search, group); }
        function onMoviePlayerCloseRequested() { window.closeMoviePlayer(); }
        function onSeriesSearchEdited(text) { window.seriesSearchText = text; }
        function onSeriesGroupChosen(group) { window.selectedSeriesGroup = group; }
        function onSeriesFiltersCleared() {
            window.seriesSearchText = "";
            window.selectedSeriesGroup = "";
        }
        function onEpisodePlayRequested(episode, series) { window.playEpisode(episode, series); }
        function onSeriesDetailExitRequested() { window.exitSeriesDetail(); }
        function onEpisodePlayerCloseRequested() { window.closeVodPlayer(); }
        function onClearHistoryRequested() { window.clearWatchHistory(); }
        function onAccountCodeCopyRequested(code) { window.copyAccountCode(code); }
    }
    Catalogues {
        id: catalogues
        movieModel: movieModel
        movieFilterModel: movieFilterModel
        seriesModel: seriesModel
        seriesFilterModel: seriesFilterModel
        liveChannelModel: liveChannelModel
        livePersonal: livePersonal
        store: window.store
    }

    // Built with the first message. Placed where no control lies under it (bottom centre
    // unless that covers one), and drawn again over the video while a player shows.
    KeptLoader {
        id: toastLoader
        z: 40
        x: window.toastSpot.x
        y: window.toastSpot.y
        when: window.toastMessage.length > 0
        sourceComponent: ToastBox {
            objectName: "toast"
            message: window.toastMessage
            accentColor: window.toastColor
            fillColor: window.toastFill(window.toastColor)
        }
    }
    KeptLoader {
        when: window.toastMessage.length > 0 && window.nativeVideoShown
        sourceComponent: ToastOverlayWindow {
            toast: toastLoader.item
            active: window.nativeVideoShown && !A11y.videoCovered
            message: window.toastMessage
            accentColor: window.toastColor
            fillColor: window.toastFill(window.toastColor)
        }
    }

    // A link no handler took, with the link to copy; built the first time one is shown.
    KeptLoader {
        id: linkNoticeSlot
        z: 41
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.space24
        when: window.linkNotice !== null
        visible: window.linkNotice !== null
        sourceComponent: LinkNotice {
            objectName: "linkNotice"
            maximumWidth: window.width - 32
            message: window.linkNotice ? window.linkNotice.message : ""
            link: window.linkNotice ? window.linkNotice.link : ""
            copyable: window.linkNotice ? window.linkNotice.copyable : false
            onCopyRequested: window.copyNoticeLink()
            onCloseRequested: window.linkNotice = null
        }
    }

    // Built the first time the window goes full screen (a normal window has the system's title bar).
    KeptLoader {
        z: 100
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        when: window.windowIsFullscreen && !window.isMacOS
        sourceComponent: HoverTitleBar {
            objectName: "hoverTitleBar"
            title: window.title
            fontScale: window.fontScale
            enabledForWindow: window.windowIsFullscreen
            windowFullscreen: window.windowIsFullscreen
            onMinimizeRequested: window.showMinimized()
            onFullscreenToggleRequested: window.toggleWindowFullscreen()
            onCloseRequested: window.requestAppQuit()
        }
    }

    // Built the first time the keys are asked for.
    KeptLoader {
        z: 150
        anchors.fill: parent
        when: window.shortcutListOpen
        sourceComponent: ShortcutsPanel {
            objectName: "shortcutList"
            open: window.shortcutListOpen
            isMacOS: window.isMacOS
            onCloseRequested: window.shortcutListOpen = false
        }
    }

    // Built the first time the question is asked.
    KeptLoader {
        z: 200
        anchors.fill: parent
        when: window.exitConfirmOpen
        sourceComponent: ExitConfirmation {
            objectName: "exitConfirm"
            open: window.exitConfirmOpen
            fontScale: window.fontScale
            onCancelRequested: window.exitConfirmOpen = false
            onQuitRequested: window.quitApp()
        }
    }
}
