import QtQuick
import QtQuick.Layouts
import qml
import "../logic/Items.js" as Items
import "../logic/LiveFilters.js" as LiveFilters
import "../logic/LivePersonal.js" as LivePersonal
import "../logic/Parental.js" as Parental
import "../logic/Metrics.js" as Metrics
import "../logic/LiveTv.js" as LiveTv

// The "live" screen: the favourites, country, sub-group and group chips, the
// inline player and the channel list with search, paging and keyboard zapping,
// or the favourites from the account's store. While the parental lock is on,
// adult chips and rows are left out and a chip opens the PIN entry. Keys work
// as on a television wherever the focus is on the page, full screen included:
// Up/Down zap, digits tune by number (applied after a pause or Enter),
// Backspace returns to the previous channel. A plain view: the window hands
// it the state and acts on the intents it reports.
Item {
    id: page

    // ---- inputs ------------------------------------------------------------------
    property var channelModel: null
    property var countryChips: []
    property var subgroupChips: []
    property var groupChips: []
    property string selectedGroup: ""
    property string selectedCountryKey: ""
    property string searchText: ""
    // The selected channel's record (null when none is loaded).
    property var selectedChannel: null
    property var controller: null
    property Component videoSurfaceComponent: null
    property bool playerActive: false
    property bool fullscreen: false
    property bool compact: false
    property bool hasMore: false
    property bool loadingMore: false
    property int sectionSpacing: 20
    // Relative logo paths are resolved against this address.
    property string artworkBaseUrl: ""
    // Favourite channel ids ({ id: true }) for the stars.
    property var favouriteIds: ({})
    // The "Favoriler" chip shows (some favourite is stored and not hidden).
    property bool favouritesChipShown: false
    // The favourites are listed instead of the channel list.
    property bool favouritesActive: false
    // Rows of the favourites view (LivePersonal.favouriteRows).
    property var favouriteRows: []
    // The parental lock is on: adult rows hide, the lock chip shows.
    property bool parentalLocked: false
    property string pinMessage: ""
    property bool pinBusy: false
    // How long typed digits wait for the next one before they tune.
    property int numberEntryDelay: Timings.liveNumberEntry
    // How long a held zap key whose repeats stopped coming waits for the release.
    property int heldKeyPatience: Timings.liveHeldKey

    // ---- intents -----------------------------------------------------------------
    signal filterChosen(string group)
    signal searchEdited(string text)
    signal searchSubmitted(string text)
    signal channelActivated(var channel)
    // Held Up/Down keys move the selection without playing; the channel
    // activates once the keys rest.
    signal channelHighlighted(var channel)
    signal loadMoreRequested()
    signal fullscreenToggleRequested()
    signal favouritesChosen()
    signal favouriteToggled(var channel)
    signal pinEntered(string pin)

    readonly property int loadedCount: channelModel ? channelModel.count : 0
    // Loaded rows the parental lock hides, kept up as rows arrive (never by walking the list per page).
    property int hiddenCount: 0
    readonly property int shownCount: favouritesActive ? favouriteRows.length : Math.max(0, loadedCount - hiddenCount)
    readonly property string selectedChannelId: LiveFilters.channelId(selectedChannel)
    // The channel a held zap key has reached (null while no key is held). The list's highlight
    // follows it on every repeat; the window's selection, and with it the player's banner, once
    // per pass of the event loop, so that repeats queued behind a slow frame cost one update.
    property var heldChannel: null
    readonly property string heldId: LiveFilters.channelId(heldChannel)
    readonly property string highlightedId: heldId.length > 0 ? heldId : selectedChannelId
    // A zap key repeats (pressed, not yet released), and when it last did.
    property bool zapKeyHeld: false
    property double lastRepeatAt: 0
    readonly property alias playerShell: playerShell
    readonly property alias channelList: channelList
    readonly property alias searchField: searchField
    readonly property alias favouriteList: favouriteList
    property bool pinPanelOpen: false
    readonly property bool selectedIsFavourite: LivePersonal.isFavourite(favouriteIds, selectedChannelId)
    // The selected channel's number: its place in the list, as the rows show it.
    readonly property int selectedNumber: {
        if (!channelModel || selectedChannelId.length === 0)
            return 0;
        void channelModel.count;
        return channelModel.indexOfId(selectedChannelId) + 1;
    }
    // Digits typed so far for tuning by number.
    property string typedNumber: ""
    // The channel the player plays and the one it played before (for the previous-channel key).
    property var playedChannel: null
    property var previousChannel: null

    // Keys go to the list when it shows, else to the page (full screen), so that they work as
    // soon as the page opens.
    function takeKeys() {
        // Never from the search field while the user types there.
        if (!visible || (searchField.activeFocus && searchField.visible))
            return;
        if (channelList.visible)
            channelList.forceActiveFocus();
        else
            page.forceActiveFocus();
    }
    Component.onCompleted: takeKeys()
    // After the layout has followed (the list hides in full screen).
    onFullscreenChanged: takeKeysTimer.restart()
    onFavouritesActiveChanged: takeKeysTimer.restart()
    Timer {
        id: takeKeysTimer
        interval: 0
        onTriggered: page.takeKeys()
    }

    function notePlayedChannel(id) {
        if (id.length === 0 || (playedChannel && Items.sameId(playedChannel.id, id)))
            return;
        var record = null;
        if (selectedChannel && Items.sameId(selectedChannel.id, id))
            record = selectedChannel;
        else if (channelModel && channelModel.indexOfId(id) >= 0)
            record = channelModel.get(channelModel.indexOfId(id));
        if (playedChannel)
            previousChannel = playedChannel;
        playedChannel = record ? record : { id: id };
    }
    Connections {
        target: page.controller
        ignoreUnknownSignals: true
        function onActiveChannelIdChanged() {
            page.notePlayedChannel(Items.safeText(page.controller.activeChannelId));
        }
    }

    function enterDigit(digit) {
        typedNumber = LiveTv.typedNumber(typedNumber, digit);
        if (typedNumber.length > 0)
            numberEntryTimer.restart();
    }
    // Tunes to the typed number if the list has it; the digits go either way.
    function applyTypedNumber() {
        numberEntryTimer.stop();
        var row = channelModel ? LiveTv.rowForNumber(typedNumber, channelModel.count) : -1;
        typedNumber = "";
        if (row < 0 || (parentalLocked && !rowShown(row)))
            return;
        var channel = channelModel.get(row);
        zapSettleTimer.stop();
        heldChannel = null;
        channelActivated(channel);
        channelList.positionViewAtIndex(row, ListView.Contain);
    }
    function playPreviousChannel() {
        if (previousChannel && !Items.sameId(previousChannel.id, selectedChannelId))
            channelActivated(previousChannel);
    }

    Timer {
        id: numberEntryTimer
        objectName: "numberEntryTimer"
        interval: page.numberEntryDelay
        onTriggered: page.applyTypedNumber()
    }

    // A held zap key plays where it rests as soon as it is let go; the settle timer is for
    // keyboards that repeat without telling.
    Keys.onReleased: function (event) {
        var key = event.key;
        if (event.isAutoRepeat || !zapSettleTimer.running || searchField.activeFocus
                || (key !== Qt.Key_Up && key !== Qt.Key_Down && key !== Qt.Key_PageUp && key !== Qt.Key_PageDown))
            return;
        page.activateHeld();
        event.accepted = true;
    }

    // Keys that no item under the focus took.
    Keys.onPressed: function (event) {
        // Whatever the search field lets through (Up, Down) is no zap either.
        if (searchField.activeFocus)
            return;
        var key = event.key;
        if (key >= Qt.Key_0 && key <= Qt.Key_9) {
            enterDigit(key - Qt.Key_0);
        } else if ((key === Qt.Key_Return || key === Qt.Key_Enter) && typedNumber.length > 0) {
            applyTypedNumber();
        } else if (key === Qt.Key_Backspace) {
            if (typedNumber.length > 0)
                typedNumber = typedNumber.slice(0, -1);
            else
                playPreviousChannel();
        } else if (key === Qt.Key_Up || key === Qt.Key_PageUp) {
            zap(-1, event.isAutoRepeat);
        } else if (key === Qt.Key_Down || key === Qt.Key_PageDown) {
            zap(1, event.isAutoRepeat);
        } else {
            return;
        }
        event.accepted = true;
    }

    onParentalLockedChanged: {
        if (!parentalLocked)
            pinPanelOpen = false;
        recountHidden();
    }
    onChannelModelChanged: recountHidden()
    function countHidden(first, last) {
        var hidden = 0;
        for (var row = first; row <= last; ++row) {
            if (!rowShown(row))
                ++hidden;
        }
        return hidden;
    }
    function recountHidden() {
        hiddenCount = parentalLocked && channelModel ? countHidden(0, channelModel.count - 1) : 0;
    }

    Connections {
        target: page.channelModel
        ignoreUnknownSignals: true
        function onRowsInserted(parent, first, last) {
            if (page.parentalLocked)
                page.hiddenCount += page.countHidden(first, last);
        }
        function onRowsRemoved() { page.recountHidden(); }
        function onModelReset() { page.recountHidden(); }
    }
    function openPinPanel() {
        pinPanelOpen = true;
        pinPanel.field.text = "";
        pinPanel.field.forceActiveFocus();
    }
    function rowShown(row) {
        return !Parental.hidesRecord(channelModel.get(row), parentalLocked);
    }

    // At least the minimum, else wide enough for the label and the chip's own padding.
    function chipWidth(minimum, label) {
        return Math.max(minimum, Math.ceil(chipMetrics.advanceWidth(label)) + 28 + 12);
    }

    // Up/Down and Page Up/Page Down in the list zap to the previous or next
    // channel. Held keys move the highlight and play where they stop.
    function zap(step, autoRepeat) {
        if (!channelModel)
            return;
        var current = channelModel.indexOfId(highlightedId);
        if (current < 0 && channelModel.count > 0)
            current = 0;
        if (autoRepeat) {
            zapKeyHeld = true;
            lastRepeatAt = Date.now();
        }
        var row = LiveFilters.zapIndex(channelModel.count, current, step, parentalLocked ? rowShown : undefined);
        if (row < 0 || row === current)
            return;
        var channel = channelModel.get(row);
        if (autoRepeat) {
            heldChannel = channel;
            Qt.callLater(page.reportHighlight);
            zapSettleTimer.restart();
        } else {
            zapSettleTimer.stop();
            heldChannel = null;
            zapKeyHeld = false;
            channelActivated(channel);
        }
        // Scrolled after the channel is on its way: laying the list out again takes a while.
        channelList.positionViewAtIndex(row, ListView.Contain);
    }

    function reportHighlight() {
        if (heldChannel && heldId !== selectedChannelId)
            channelHighlighted(heldChannel);
    }
    // The held key is let go (or has rested): the channel it reached plays.
    function activateHeld() {
        zapSettleTimer.stop();
        var channel = heldChannel ? heldChannel : selectedChannel;
        heldChannel = null;
        zapKeyHeld = false;
        if (channel)
            channelActivated(channel);
    }

    onVisibleChanged: {
        if (!visible) {
            zapSettleTimer.stop();
            heldChannel = null;
            zapKeyHeld = false;
            numberEntryTimer.stop();
            typedNumber = "";
        } else {
            takeKeys();
        }
    }

    // Plays where the keys rest: after the settle, or, while a key is still held, once its repeats
    // have stopped for the patience (the release normally comes first). A channel started while the
    // key is down would only be stopped again by the release, on the busy machine that was slow.
    Timer {
        id: zapSettleTimer
        interval: Timings.liveSettle
        onTriggered: {
            if (page.zapKeyHeld && Date.now() - page.lastRepeatAt < page.heldKeyPatience) {
                restart();
                return;
            }
            page.activateHeld();
        }
    }

    FontMetrics {
        id: chipMetrics
        font.pixelSize: Theme.font13
        font.bold: true
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: page.fullscreen ? 0 : Theme.pageMargin
        spacing: page.fullscreen ? 0 : Theme.pageSpacing

        Text {
            textFormat: Text.PlainText
            objectName: "liveTitle"
            visible: !page.fullscreen
            Accessible.role: Accessible.Heading
            Accessible.name: text
            text: "Canlı TV"
            color: Theme.textPrimary
            font.family: Theme.displayFont
            font.pixelSize: Theme.font42
            font.bold: true
        }

        // All channels, the countries and the groups without a country.
        Flickable {
            id: chipRow
            objectName: "liveChipRow"
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.size52
            visible: !page.fullscreen
            contentWidth: chipRowContent.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: chipRowContent
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.space10

                ChipButton {
                    objectName: "liveChip_favourites"
                    visible: page.favouritesChipShown
                    text: "Favoriler"
                    width: page.chipWidth(104, text)
                    active: page.favouritesActive
                    onClicked: page.favouritesChosen()
                }
                ChipButton {
                    objectName: "liveChip_all"
                    text: "Tüm Kanallar"
                    width: page.chipWidth(112, text)
                    active: page.selectedGroup === "" && !page.favouritesActive
                    onClicked: page.filterChosen(LiveFilters.allChannelsArgument)
                }
                ChipButton {
                    objectName: "liveChip_parental"
                    visible: page.parentalLocked
                    text: "Kilitli içerik"
                    width: page.chipWidth(120, text)
                    active: page.pinPanelOpen
                    onClicked: {
                        if (page.pinPanelOpen)
                            page.pinPanelOpen = false;
                        else
                            page.openPinPanel();
                    }
                }
                Repeater {
                    model: Parental.shownChips(page.countryChips, page.parentalLocked)
                    delegate: ChipButton {
                        id: countryChip
                        required property var modelData
                        objectName: "liveCountryChip_" + countryChip.modelData.key
                        text: LiveFilters.liveChipLabel(countryChip.modelData)
                        width: page.chipWidth(96, countryChip.text)
                        active: page.selectedCountryKey === countryChip.modelData.key && !page.favouritesActive
                        onClicked: page.filterChosen(countryChip.modelData.filter)
                    }
                }
                Repeater {
                    model: Parental.shownChips(page.groupChips, page.parentalLocked)
                    delegate: ChipButton {
                        id: groupChip
                        required property var modelData
                        objectName: "liveGroupChip_" + groupChip.modelData.title
                        text: LiveFilters.liveChipLabel(groupChip.modelData)
                        width: page.chipWidth(104, groupChip.text)
                        active: page.selectedGroup === groupChip.modelData.title && !page.favouritesActive
                        onClicked: page.filterChosen(groupChip.modelData.title)
                    }
                }
            }
        }

        // The chosen country's sub-groups.
        Flickable {
            objectName: "liveSubgroupRow"
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? 52 : 0
            visible: !page.fullscreen && subgroupRepeater.count > 0 && !page.favouritesActive
            contentWidth: subgroupRowContent.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: subgroupRowContent
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.space10

                Repeater {
                    id: subgroupRepeater
                    model: Parental.shownChips(page.subgroupChips, page.parentalLocked)
                    delegate: ChipButton {
                        id: subgroupChip
                        required property var modelData
                        objectName: "liveSubgroupChip_" + subgroupChip.modelData.title
                        text: subgroupChip.modelData.title
                        width: page.chipWidth(120, subgroupChip.text)
                        active: page.selectedGroup === subgroupChip.modelData.title
                        onClicked: page.filterChosen(subgroupChip.modelData.title)
                    }
                }
            }
        }

        RowLayout {
            id: playerRow
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: page.fullscreen ? 0 : page.sectionSpacing

            GlassCard {
                objectName: "livePlayerCard"
                Layout.fillWidth: true
                Layout.fillHeight: true
                color: page.fullscreen ? Theme.video : Theme.playerCard
                radius: page.fullscreen ? 0 : 8
                border.width: page.fullscreen ? 0 : 1

                LiveTvPlayerShell {
                    id: playerShell
                    objectName: "livePlayerShell"
                    anchors.fill: parent
                    anchors.margins: page.fullscreen ? 0 : 1
                    channelData: page.selectedChannel
                    controller: page.controller
                    videoSurfaceComponent: page.videoSurfaceComponent
                    fullscreen: page.fullscreen
                    playerActive: page.playerActive
                    filteredCount: page.shownCount
                    favourite: page.selectedIsFavourite
                    channelNumber: page.favouritesActive ? 0 : page.selectedNumber
                    artworkBaseUrl: page.artworkBaseUrl
                    typedNumber: page.typedNumber
                    // The PIN entry holds the pointer: the player's controls take no press meanwhile.
                    inputHeld: pinPanel.visible
                    onToggleFullscreenRequested: page.fullscreenToggleRequested()
                    onFavouriteToggleRequested: {
                        if (page.selectedChannel)
                            page.favouriteToggled(page.selectedChannel);
                    }
                }
            }

            GlassCard {
                objectName: "liveChannelCard"
                visible: !page.fullscreen
                Layout.fillHeight: true
                Layout.preferredWidth: Metrics.liveChannelListWidth(playerRow.width, page.compact)
                color: Theme.listCard

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: Theme.space18
                    spacing: Theme.space14

                    LivePinPanel {
                        id: pinPanel
                        objectName: "livePinPanel"
                        Layout.fillWidth: true
                        visible: page.pinPanelOpen && page.parentalLocked
                        message: page.pinMessage
                        busy: page.pinBusy
                        onPinEntered: function (pin) { page.pinEntered(pin); }
                        onCancelled: page.pinPanelOpen = false
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.space10

                        AppField {
                            id: searchField
                            objectName: "liveSearchField"
                            Layout.fillWidth: true
                            Layout.minimumWidth: 80
                            placeholderText: "Kanal ara..."
                            Accessible.name: "Kanal ara"
                            Accessible.searchEdit: true
                            text: page.searchText
                            onTextChanged: page.searchEdited(text)
                            onAccepted: page.searchSubmitted(text)
                        }
                        AppButton {
                            objectName: "liveSearchButton"
                            secondary: true
                            text: "Ara"
                            accessibleName: "Kanallarda ara"
                            Layout.preferredWidth: Theme.size86
                            onClicked: page.searchSubmitted(searchField.text)
                        }
                        AppButton {
                            objectName: "liveClearButton"
                            secondary: true
                            text: "Temizle"
                            accessibleName: "Aramayı temizle"
                            Layout.preferredWidth: 108
                            visible: searchField.text.length > 0
                            onClicked: page.searchSubmitted("")
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.space10

                        Text {
                            textFormat: Text.PlainText
                            objectName: "liveListTitle"
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                            text: page.favouritesActive ? "Favoriler" : "Kanallar"
                            color: Theme.textPrimary
                            font.family: Theme.displayFont
                            font.pixelSize: Theme.font22
                            font.bold: true
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "liveCountText"
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignRight
                            text: LiveFilters.liveCountText(page.shownCount, page.loadingMore)
                            color: Theme.textMuted
                            font.pixelSize: Theme.font13
                            elide: Text.ElideLeft
                        }
                    }

                    ListView {
                        id: channelList
                        objectName: "liveChannelList"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        visible: !page.favouritesActive
                        model: page.channelModel
                        // Rows carry their own gap: hidden ones take no room.
                        spacing: 0
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        cacheBuffer: 960
                        reuseItems: true
                        keyNavigationEnabled: false
                        activeFocusOnTab: true
                        Accessible.role: Accessible.List
                        Accessible.name: "Kanallar"

                        function maybeLoadMore() {
                            if (LiveFilters.shouldLoadMoreLive({
                                    hasMore: page.hasMore, loadingMore: page.loadingMore,
                                    contentY: contentY - originY, height: height, contentHeight: contentHeight }))
                                page.loadMoreRequested();
                        }
                        onContentYChanged: maybeLoadMore()
                        onContentHeightChanged: maybeLoadMore()
                        onHeightChanged: maybeLoadMore()
                        Component.onCompleted: maybeLoadMore()

                        // The picture mode's key; the zap, digit and previous-channel keys are the page's.
                        Keys.onPressed: function (event) {
                            var plain = !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier));
                            // Enter or Space plays the selected channel (a typed number is the page's);
                            // F marks it as a favourite.
                            if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                                    && page.typedNumber.length === 0) {
                                event.accepted = true;
                                if (page.selectedChannel)
                                    page.channelActivated(page.selectedChannel);
                                return;
                            }
                            if (event.key === Qt.Key_F && plain) {
                                event.accepted = true;
                                if (page.selectedChannel)
                                    page.favouriteToggled(page.selectedChannel);
                                return;
                            }
                            if (event.key === Qt.Key_A && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier))) {
                                event.accepted = true;
                                playerShell.cyclePictureMode();
                            }
                        }

                        delegate: LiveChannelRow {
                            id: channelRow
                            width: ListView.view ? ListView.view.width : 0
                            selected: Items.sameId(channelRow.itemId, page.highlightedId)
                            artworkBaseUrl: page.artworkBaseUrl
                            favourite: LivePersonal.isFavourite(page.favouriteIds, channelRow.itemId)
                            hidden: Parental.hidesRecord(channelRow.record, page.parentalLocked)
                            onActivated: function (channel) {
                                channelList.forceActiveFocus();
                                page.channelActivated(channel);
                            }
                            onFavouriteToggled: function (channel) { page.favouriteToggled(channel); }
                        }

                        footer: LivePagingFooter {
                            width: ListView.view ? ListView.view.width : 0
                            more: page.hasMore || page.loadingMore
                            loading: page.loadingMore
                        }
                    }

                    // The stored favourites: a short list, drawn from the records kept for the account.
                    ListView {
                        id: favouriteList
                        objectName: "liveFavouriteList"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        visible: page.favouritesActive
                        model: page.favouritesActive ? page.favouriteRows : []
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        activeFocusOnTab: true
                        Accessible.role: Accessible.List
                        Accessible.name: "Favoriler"

                        delegate: LiveChannelRow {
                            id: favouriteRow
                            required property var modelData
                            objectName: "liveFavouriteRow_" + favouriteRow.modelData.id
                            width: ListView.view ? ListView.view.width : 0
                            record: favouriteRow.modelData.channel ? favouriteRow.modelData.channel : favouriteRow.modelData
                            itemId: favouriteRow.modelData.id
                            title: favouriteRow.modelData.title
                            group: favouriteRow.modelData.groupTitle
                            artwork: favouriteRow.modelData.logoUrl
                            selected: Items.sameId(favouriteRow.itemId, page.selectedChannelId)
                            artworkBaseUrl: page.artworkBaseUrl
                            favourite: true
                            unavailable: favouriteRow.modelData.state !== "available"
                            hint: LivePersonal.favouriteHint(favouriteRow.modelData.state)
                            onActivated: function (channel) { page.channelActivated(channel); }
                            onFavouriteToggled: function (channel) { page.favouriteToggled(channel); }
                        }
                    }
                }
            }
        }
    }
}
