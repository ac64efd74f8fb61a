import QtQuick
import QtTest
import qml
import "qrc:/qml/logic/LiveTv.js" as LiveTv

// LiveTvPage alone: inputs set by the test, intents watched with SignalSpy.
Item {
    id: root
    width: 1400
    height: 800

    QtObject {
        id: fakeClient
        property var liveChannels: []
    }
    CatalogListModel {
        id: testModel
        client: fakeClient
        listProperty: "liveChannels"
    }
    function channels(count) {
        var list = [];
        for (var i = 1; i <= count; ++i)
            list.push({ id: "ch" + i, title: "Kanal " + i, groupTitle: i % 2 ? "TR: Spor" : "", logoUrl: "",
                        playbackAllowed: i !== 3 });
        return list;
    }

    // What the page and its player read of a live controller.
    QtObject {
        id: fakeController
        property string activeChannelId: ""
        property string state: "playing"
        property string lastError: ""
        property int reconnectAttempt: 0
        property int reconnectSecondsLeft: 0
        property bool muted: false
        property real volume: 1
        property var audioTracks: []
    }

    Component {
        id: pageComponent
        LiveTvPage {
            width: root.width
            height: root.height
            channelModel: testModel
        }
    }

    SignalSpy { id: filterSpy; signalName: "filterChosen" }
    SignalSpy { id: editSpy; signalName: "searchEdited" }
    SignalSpy { id: submitSpy; signalName: "searchSubmitted" }
    SignalSpy { id: activateSpy; signalName: "channelActivated" }
    SignalSpy { id: highlightSpy; signalName: "channelHighlighted" }
    SignalSpy { id: moreSpy; signalName: "loadMoreRequested" }
    SignalSpy { id: fullscreenSpy; signalName: "fullscreenToggleRequested" }
    SignalSpy { id: favouritesSpy; signalName: "favouritesChosen" }
    SignalSpy { id: starSpy; signalName: "favouriteToggled" }
    SignalSpy { id: pinSpy; signalName: "pinEntered" }

    TestCase {
        name: "LiveTvPage"
        when: windowShown

        property var page: null

        function init() {
            fakeClient.liveChannels = root.channels(8);
            page = createTemporaryObject(pageComponent, root, {
                countryChips: [{ type: "code", key: "TR", count: 5, filter: "country:TR", label: "Türkiye" }],
                groupChips: [{ title: "VIP Sports", count: 2, kind: "live" }],
                subgroupChips: [{ title: "TR: Spor", count: 4, kind: "live" }],
                selectedGroup: "country:TR",
                selectedCountryKey: "TR"
            });
            verify(page);
            var spies = [filterSpy, editSpy, submitSpy, activateSpy, highlightSpy, moreSpy, fullscreenSpy,
                         favouritesSpy, starSpy, pinSpy];
            for (var i = 0; i < spies.length; ++i) {
                spies[i].target = page;
                spies[i].clear();
            }
            page.selectedChannel = testModel.get(0);
            waitForRendering(page);
        }

        function item(name) {
            var found = findChild(page, name);
            verify(found, "no item " + name);
            return found;
        }
        function row(index) {
            var list = page.channelList;
            list.positionViewAtIndex(index, ListView.Contain);
            var r = list.itemAtIndex(index);
            verify(r, "no row " + index);
            return r;
        }

        function test_chipsReportTheFilterTheyStandFor_data() {
            return [
                { tag: "all channels", chip: "liveChip_all", group: "__all__" },
                { tag: "country", chip: "liveCountryChip_TR", group: "country:TR" },
                { tag: "other group", chip: "liveGroupChip_VIP Sports", group: "VIP Sports" },
                { tag: "sub-group", chip: "liveSubgroupChip_TR: Spor", group: "TR: Spor" }
            ];
        }
        function test_chipsReportTheFilterTheyStandFor(data) {
            mouseClick(item(data.chip));
            compare(filterSpy.count, 1);
            compare(filterSpy.signalArguments[0][0], data.group);
        }

        function test_activeChipsFollowTheInputs() {
            verify(item("liveCountryChip_TR").active);
            verify(!item("liveChip_all").active);
            page.selectedGroup = "";
            page.selectedCountryKey = "";
            verify(item("liveChip_all").active);
            verify(!item("liveCountryChip_TR").active);
            page.selectedGroup = "VIP Sports";
            verify(item("liveGroupChip_VIP Sports").active);
        }

        function test_searchEditsAndSubmits() {
            var field = item("liveSearchField");
            verify(!item("liveClearButton").visible);
            field.forceActiveFocus();
            keyClick(Qt.Key_S);
            keyClick(Qt.Key_P);
            compare(editSpy.count, 2);
            compare(editSpy.signalArguments[1][0], "sp");
            compare(submitSpy.count, 0);
            keyClick(Qt.Key_Return);
            compare(submitSpy.count, 1);
            compare(submitSpy.signalArguments[0][0], "sp");
            mouseClick(item("liveSearchButton"));
            compare(submitSpy.signalArguments[1][0], "sp");
            verify(item("liveClearButton").visible);
            mouseClick(item("liveClearButton"));
            compare(submitSpy.signalArguments[2][0], "");
        }

        function test_searchTextInputIsShownAndReported() {
            page.searchText = "Haber";
            compare(item("liveSearchField").text, "Haber");
            // A change from the window is reported like a typed one (the window restarts its debounce).
            compare(editSpy.count, 1);
            compare(editSpy.signalArguments[0][0], "Haber");
        }

        function test_rowsShowTheModelAndTheSelection() {
            compare(item("liveCountText").text, "8 kanal");
            verify(row(0).selected);
            verify(!row(1).selected);
            page.selectedChannel = testModel.get(1);
            verify(!row(0).selected);
            verify(row(1).selected);
            compare(row(1).title, "Kanal 2");
            compare(row(2).group, "TR: Spor");
        }

        // The client keeps no numeric id: such channels reach the page with empty ids, and
        // none of them may light up with an empty selection. Padded ids still match.
        function test_selectionComparesIdsAsTrimmedText() {
            var list = root.channels(4);
            list[0].id = "";
            list[1].id = "";
            list[2].id = " ch3 ";
            fakeClient.liveChannels = list;
            page.selectedChannel = testModel.get(0);
            for (var i = 0; i < 4; ++i)
                verify(!row(i).selected, "row " + i + " selected");
            page.selectedChannel = { id: "ch3", title: "Kanal 3" };
            verify(row(2).selected);
            verify(!row(0).selected && !row(1).selected && !row(3).selected);
        }

        // A title from the backend that looks like markup is shown as it is, tags and all.
        function test_titlesAreShownAsPlainText() {
            var list = root.channels(2);
            list[0].title = "Kanal";
            list[1].title = "<b>Kanal</b>";
            fakeClient.liveChannels = list;
            var plain = findChild(row(0), "channelTitle");
            var markup = findChild(row(1), "channelTitle");
            verify(plain && markup);
            compare(markup.text, "<b>Kanal</b>");
            verify(markup.implicitWidth > plain.implicitWidth + 20,
                   "drawn as markup: " + markup.implicitWidth + " vs " + plain.implicitWidth);
        }

        function test_clickOnARowActivatesItsChannel() {
            mouseClick(row(4));
            compare(activateSpy.count, 1);
            compare(activateSpy.signalArguments[0][0].id, "ch5");
        }

        function test_keysZapThroughTheList() {
            mouseClick(row(0));
            activateSpy.clear();
            keyClick(Qt.Key_Down);
            compare(activateSpy.count, 1);
            compare(activateSpy.signalArguments[0][0].id, "ch2");
            page.selectedChannel = activateSpy.signalArguments[0][0];
            keyClick(Qt.Key_Up);
            compare(activateSpy.signalArguments[1][0].id, "ch1");
            page.selectedChannel = activateSpy.signalArguments[1][0];
            // At the top nothing moves.
            keyClick(Qt.Key_Up);
            compare(activateSpy.count, 2);
        }

        function test_heldKeysHighlightThenActivateWhereTheyRest() {
            // A key held with no release to come: the settle alone decides.
            page.heldKeyPatience = 0;
            page.zap(1, true);
            page.zap(1, true);
            // The highlight moves with every repeat; the window hears of both once.
            compare(page.highlightedId, "ch3");
            verify(row(2).selected);
            tryCompare(highlightSpy, "count", 1);
            compare(highlightSpy.signalArguments[0][0].id, "ch3");
            compare(activateSpy.count, 0);
            activateSpy.wait(1000);
            compare(activateSpy.count, 1);
            compare(activateSpy.signalArguments[0][0].id, "ch3");
            compare(page.heldId, "");
        }

        function test_heldKeyPlaysWhereItRestsOnRelease() {
            mouseClick(row(0));
            activateSpy.clear();
            page.zap(1, true);
            // Repeats held up longer than the settle by a busy machine: still no channel while the key is down.
            wait(300);
            compare(activateSpy.count, 0);
            page.zap(1, true);
            keyRelease(Qt.Key_Down);
            // At once, not after the settle.
            compare(activateSpy.count, 1);
            compare(activateSpy.signalArguments[0][0].id, "ch3");
            wait(300);
            compare(activateSpy.count, 1);
        }

        function test_pagingAsksForMoreOnlyWhenMoreCanCome() {
            page.channelList.positionViewAtEnd();
            compare(moreSpy.count, 0, "nothing more to come");
            page.channelList.positionViewAtBeginning();
            page.hasMore = true;
            page.loadingMore = true;
            page.channelList.positionViewAtEnd();
            compare(moreSpy.count, 0, "a page is already on its way");
            verify(findChild(page, "livePagingPill").visible);
            page.channelList.positionViewAtBeginning();
            page.loadingMore = false;
            page.channelList.positionViewAtEnd();
            verify(moreSpy.count > 0, "the end of the list asks for the next page");
        }

        function test_starsMarkAndToggleFavourites() {
            page.favouriteIds = { ch2: true };
            verify(!row(0).favourite);
            verify(row(1).favourite);
            mouseClick(findChild(row(0), "channelStar"));
            compare(starSpy.count, 1);
            compare(starSpy.signalArguments[0][0].id, "ch1");
            compare(activateSpy.count, 0, "the star does not play the channel");

            // The player's star follows the selected channel and reports it.
            verify(!page.playerShell.favourite);
            page.selectedChannel = testModel.get(1);
            verify(page.playerShell.favourite);
            page.playerShell.favouriteToggleRequested();
            compare(starSpy.count, 2);
            compare(starSpy.signalArguments[1][0].id, "ch2");
        }

        function test_favouritesChipAndView() {
            verify(!item("liveChip_favourites").visible);
            page.favouritesChipShown = true;
            verify(item("liveChip_favourites").visible);
            waitForRendering(page);
            mouseClick(item("liveChip_favourites"));
            compare(favouritesSpy.count, 1);

            page.selectedGroup = "";
            page.favouriteRows = [
                { id: "ch2", title: "İki", groupTitle: "TR: Spor", logoUrl: "", state: "available",
                  channel: testModel.get(1) },
                { id: "old", title: "Eski Kanal", groupTitle: "DE", logoUrl: "", state: "unavailable", channel: null }
            ];
            page.favouritesActive = true;
            verify(item("liveChip_favourites").active);
            verify(!item("liveChip_all").active, "only one chip is lit");
            verify(!page.channelList.visible);
            compare(item("liveListTitle").text, "Favoriler");
            compare(item("liveCountText").text, "2 kanal");
            var list = page.favouriteList;
            verify(list.visible);
            tryCompare(list, "count", 2);
            waitForRendering(list);
            tryVerify(function () { return list.itemAtIndex(1) !== null; });
            var gone = list.itemAtIndex(1);
            verify(gone.unavailable);
            compare(findChild(gone, "channelSubtitle").text, "Bu kanal artık yayında değil");
            compare(findChild(gone, "channelTitle").text, "Eski Kanal");
            mouseClick(gone);
            compare(activateSpy.count, 0, "an unavailable favourite does not play");
            mouseClick(list.itemAtIndex(0));
            compare(activateSpy.count, 1);
            compare(activateSpy.signalArguments[0][0].id, "ch2");
            compare(activateSpy.signalArguments[0][0].playbackAllowed, true, "the listed record plays, not the stored one");
            mouseClick(findChild(gone, "channelStar"));
            compare(starSpy.signalArguments[0][0].id, "old", "an unavailable favourite can still be removed");
        }

        // Rows 3 and 4 are adult channels: hidden while locked, taking no room, and skipped by the keys.
        function test_lockHidesAdultRowsAndChips() {
            var list = root.channels(6);
            list[2].groupTitle = "Adults +18";
            list[3].groupTitle = "XXX:Adults";
            fakeClient.liveChannels = list;
            page.countryChips = [{ type: "code", key: "TR", count: 5, filter: "country:TR", label: "Türkiye" },
                                 { type: "family", key: "ADULTS", count: 2, filter: "family:ADULTS", label: "Adults" }];
            page.parentalLocked = true;
            waitForRendering(page);
            verify(!findChild(page, "liveCountryChip_ADULTS"));
            compare(item("liveCountText").text, "4 kanal");
            var more = root.channels(8);
            more[6].groupTitle = "Adults +18";
            fakeClient.liveChannels = list.concat(more.slice(6));
            compare(item("liveCountText").text, "5 kanal", "a further page counts only what shows");
            fakeClient.liveChannels = list;
            verify(!row(2).visible && row(2).height === 0);
            compare(row(4).y, row(1).y + row(1).height, "hidden rows leave no gap");
            mouseClick(row(1));
            page.selectedChannel = activateSpy.signalArguments[0][0];
            keyClick(Qt.Key_Down);
            compare(activateSpy.signalArguments[1][0].id, "ch5");
            page.selectedChannel = activateSpy.signalArguments[1][0];
            keyClick(Qt.Key_Up);
            compare(activateSpy.signalArguments[2][0].id, "ch2");

            page.parentalLocked = false;
            compare(item("liveCountText").text, "6 kanal");
            verify(item("liveCountryChip_ADULTS").visible);
            verify(row(2).visible && row(2).height > 0);
        }

        function test_lockChipOpensThePinEntry() {
            verify(!item("liveChip_parental").visible);
            page.parentalLocked = true;
            mouseClick(item("liveChip_parental"));
            verify(item("livePinPanel").visible);
            tryVerify(function () { return item("livePinField").activeFocus; });
            keyClick(Qt.Key_1);
            keyClick(Qt.Key_2);
            keyClick(Qt.Key_Return);
            compare(pinSpy.count, 0, "a PIN is four digits");
            keyClick(Qt.Key_1);
            keyClick(Qt.Key_2);
            keyClick(Qt.Key_3);
            keyClick(Qt.Key_4);
            keyClick(Qt.Key_5);
            mouseClick(item("livePinSubmit"));
            compare(pinSpy.count, 1);
            compare(pinSpy.signalArguments[0][0], "1234");
            compare(item("livePinField").text, "", "the PIN does not stay in the field");
            page.pinMessage = "PIN yanlış.";
            compare(item("livePinMessage").text, "PIN yanlış.");
            page.parentalLocked = false;
            verify(!item("livePinPanel").visible, "an unlocked page closes the entry");
            verify(!item("liveChip_parental").visible);
        }

        function test_fullScreenShowsOnlyThePlayer() {
            page.fullscreen = true;
            verify(!item("liveChannelCard").visible);
            verify(!item("liveChipRow").visible);
            tryCompare(page.playerShell, "width", page.width);
        }

        // Nothing sticks out of the page from the window's minimum size up.
        function test_keysZapAsSoonAsThePageOpens() {
            // No click first: the page took the keys when it opened.
            keyClick(Qt.Key_Down);
            compare(activateSpy.count, 1);
            compare(activateSpy.signalArguments[0][0].id, "ch2");
        }

        function test_keysZapInFullScreen() {
            page.fullscreen = true;
            tryVerify(function () { return page.activeFocus; });
            keyClick(Qt.Key_PageDown);
            compare(activateSpy.count, 1);
            compare(activateSpy.signalArguments[0][0].id, "ch2");
        }

        function test_digitsTuneByNumber_data() {
            return [
                { tag: "Enter applies", keys: [Qt.Key_5, Qt.Key_Return], wait: false, expected: "ch5" },
                { tag: "a pause applies", keys: [Qt.Key_7], wait: true, expected: "ch7" },
                { tag: "leading zero dropped", keys: [Qt.Key_0, Qt.Key_6, Qt.Key_Enter], wait: false, expected: "ch6" },
                { tag: "backspace corrects", keys: [Qt.Key_4, Qt.Key_Backspace, Qt.Key_8, Qt.Key_Return], wait: false, expected: "ch8" },
                { tag: "a number the list lacks", keys: [Qt.Key_9, Qt.Key_Return], wait: false, expected: "" },
                { tag: "two digits", keys: [Qt.Key_1, Qt.Key_2, Qt.Key_Return], wait: false, expected: "" }
            ];
        }
        function test_digitsTuneByNumber(data) {
            page.numberEntryDelay = 150;
            for (var i = 0; i < data.keys.length; ++i)
                keyClick(data.keys[i]);
            if (data.wait)
                tryVerify(function () { return page.typedNumber === ""; }, 2000);
            compare(page.typedNumber, "");
            compare(activateSpy.count, data.expected === "" ? 0 : 1);
            if (data.expected !== "")
                compare(activateSpy.signalArguments[0][0].id, data.expected);
        }

        function test_typedDigitsShowInTheBanner() {
            page.playerActive = true;
            keyClick(Qt.Key_3);
            compare(page.playerShell.typedNumber, "3");
            verify(page.playerShell.bannerShown);
            var typed = findChild(page.playerShell.overlayWindow, "bannerTypedNumber");
            verify(typed);
            verify(typed.visible);
            compare(typed.text, "3_");
        }

        function test_previousChannelKeyReturns() {
            page.controller = fakeController;
            fakeController.activeChannelId = "ch1";
            page.selectedChannel = testModel.get(3);
            fakeController.activeChannelId = "ch4";
            keyClick(Qt.Key_Backspace);
            compare(activateSpy.count, 1);
            compare(activateSpy.signalArguments[0][0].id, "ch1");
            page.selectedChannel = testModel.get(0);
            fakeController.activeChannelId = "ch1";
            // And back again: the two last channels take turns.
            keyClick(Qt.Key_Backspace);
            compare(activateSpy.signalArguments[1][0].id, "ch4");
            fakeController.activeChannelId = "";
        }

        function test_bannerShowsTheSelectedChannel() {
            page.playerActive = true;
            page.selectedChannel = testModel.get(4);
            var shell = page.playerShell;
            compare(shell.channelNumber, 5);
            var overlay = shell.overlayWindow;
            compare(findChild(overlay, "bannerTitle").text, "5 \u00B7 Kanal 5");
            compare(findChild(overlay, "bannerGroup").text, "TR: Spor");
            page.selectedChannel = testModel.get(1);
            compare(findChild(overlay, "bannerTitle").text, "2 \u00B7 Kanal 2");
            compare(findChild(overlay, "bannerGroup").text, "Canlı TV");
        }

        function test_bannerShowsAfterAZapThenGoes() {
            page.playerActive = true;
            var shell = page.playerShell;
            shell.bannerDuration = 150;
            shell.controlsVisible = false;
            tryVerify(function () { return !shell.bannerShown; }, 2000);
            page.selectedChannel = testModel.get(5);
            verify(shell.bannerShown, "a zap shows the banner");
            tryVerify(function () { return !shell.bannerShown; }, 2000);
            // With the controls it shows too.
            shell.showControls();
            verify(shell.bannerShown);
        }

        function test_reconnectNoticeStandsInForTheLadder() {
            page.controller = fakeController;
            page.playerActive = true;
            fakeController.state = "error";
            fakeController.lastError = "Canli yayin sona erdi.";
            fakeController.reconnectAttempt = 2;
            fakeController.reconnectSecondsLeft = 4;
            var status = item("sceneStatus");
            compare(status.message, LiveTv.reconnectText(2) + "\n" + "Yeni deneme 4 sn sonra");
            compare(status.message.indexOf("sona erdi"), -1);
            verify(!status.strip.isError, "not drawn as a failure");
            fakeController.reconnectSecondsLeft = 0;
            compare(status.message, LiveTv.reconnectText(2) + "\n" + "Bağlanıyor\u2026");
            fakeController.reconnectAttempt = 0;
            compare(status.message, "Canli yayin sona erdi.");
            verify(status.strip.isError);
            fakeController.state = "playing";
            fakeController.lastError = "";
        }

        function test_everythingFitsTheWidth_data() {
            return [
                { tag: "minimum window", width: 980, compact: true },
                { tag: "1280x720", width: 1280, compact: false },
                { tag: "1366x768", width: 1366, compact: false },
                { tag: "1600x900", width: 1600, compact: false }
            ];
        }
        function test_everythingFitsTheWidth(data) {
            page.width = data.width;
            page.compact = data.compact;
            page.searchText = "uzun bir arama";
            waitForRendering(page);
            var names = ["liveChannelCard", "liveSearchField", "liveSearchButton", "liveClearButton", "livePlayerCard"];
            for (var i = 0; i < names.length; ++i) {
                var it = item(names[i]);
                var p = it.mapToItem(page, 0, 0);
                verify(p.x >= 0 && p.x + it.width <= page.width + 0.5,
                       names[i] + " spans " + p.x + ".." + (p.x + it.width) + " of " + page.width);
                verify(it.width > 0, names[i] + " has no width");
            }
            verify(item("liveSearchField").width >= 80);
            verify(page.playerShell.width >= 500, "the player keeps room: " + page.playerShell.width);
        }
    }
}
