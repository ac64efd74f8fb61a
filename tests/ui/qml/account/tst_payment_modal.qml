import QtQuick
import QtTest
import qml

// PaymentModal alone over a page that counts the clicks reaching it: inputs
// set by the test as the window would, intents watched with SignalSpy.
Item {
    id: root
    width: 1400
    height: 900

    readonly property var bank: ({ id: "bank-transfer-eft", enabled: true, label: "Banka Havalesi / EFT" })
    readonly property var crypto: ({ id: "crypto", enabled: true, label: "Kripto Para", details: "" })
    readonly property var assets: [
        { id: "usdt-trc20", label: "Tether (TRC20)", symbol: "USDT", walletAddress: "TQ1w" },
        { id: "eth", label: "Ether", symbol: "ETH", walletAddress: "0xabc" }
    ]
    readonly property string longWallet: "T" + "9yD14Nj9j7xAB4dbGeiX9h8unkKHxuWwb".repeat(6)

    // Clicks that get through the scrim land here.
    MouseArea {
        id: below
        property int clicks: 0
        anchors.fill: parent
        onClicked: below.clicks += 1
    }

    Component {
        id: modalComponent
        PaymentModal {
            anchors.fill: parent
            open: true
            panelWidth: 740
            title: "Yıllık paketi için ödeme yöntemi seçin"
            methods: [root.bank, root.crypto]
        }
    }

    SignalSpy { id: closeSpy; signalName: "closeRequested" }
    SignalSpy { id: methodSpy; signalName: "methodChosen" }
    SignalSpy { id: assetSpy; signalName: "assetChosen" }
    SignalSpy { id: copySpy; signalName: "copyRequested" }
    SignalSpy { id: reportSpy; signalName: "reportRequested" }

    function namedItems(item, name) {
        var found = [];
        if (item.objectName === name)
            found.push(item);
        for (var i = 0; i < item.children.length; ++i)
            found = found.concat(namedItems(item.children[i], name));
        return found;
    }

    TestCase {
        name: "PaymentModal"
        when: windowShown

        property var modal: null

        function init() {
            below.clicks = 0;
            modal = createTemporaryObject(modalComponent, root);
            verify(modal);
            for (var spy of [closeSpy, methodSpy, assetSpy, copySpy, reportSpy]) {
                spy.clear();
                spy.target = modal;
            }
            waitForRendering(modal);
        }
        function cleanup() {
            root.height = 900;
        }
        function named(name) { return root.namedItems(modal, name); }
        function chooseCrypto(selectedAssetId) {
            modal.selectedMethodId = "crypto";
            modal.assets = root.assets;
            modal.selectedAssetId = selectedAssetId;
            modal.rows = [{ key: "usdt-trc20", label: "Tether (TRC20) Cüzdan Adresi", value: "TQ1w", copyable: true },
                          { key: "amount", label: "Ödenecek Tutar", value: "1499 TL", copyable: true },
                          { key: "user-code", label: "Kullanıcı Hesap Numarası", value: "-", copyable: false }];
            waitForRendering(modal);
        }

        function test_methodsAreOfferedUntilOneIsChosen() {
            var tiles = named("paymentMethodTile");
            compare(tiles.length, 2);
            compare(named("methodTitle").map(function (t) { return t.text; }), ["Banka Havalesi / EFT", "Kripto Para"]);
            compare(named("methodDetails")[1].text, "Ödeme onayı destek ekibi tarafından tamamlanır.");
            verify(!findChild(modal, "paymentDetails").visible);
            verify(!findChild(modal, "reportPaymentButton").enabled);
            mouseClick(tiles[1]);
            compare(methodSpy.count, 1);
            compare(methodSpy.signalArguments[0][0], "crypto");

            modal.selectedMethodId = "bank-transfer-eft";
            verify(tiles[0].selected);
            verify(!tiles[1].selected);
            verify(findChild(modal, "paymentDetails").visible);
            compare(findChild(modal, "paymentDetailsHeading").text, "Banka transfer bilgileri");
            verify(!findChild(modal, "cryptoAssets").visible);
        }

        // Methods and assets whose ids the backend left out (or sent as numbers) are never all
        // lit by an empty choice; numeric and padded ids match the chosen text.
        function test_tilesCompareIdsAsTrimmedText() {
            modal.methods = [{ enabled: true, label: "A" }, { enabled: true, label: "B" }, { id: 7, enabled: true, label: "C" }];
            waitForRendering(modal);
            var tiles = named("paymentMethodTile");
            compare(tiles.length, 3);
            verify(tiles.every(function (t) { return !t.selected; }), "a tile lit with nothing chosen");
            modal.selectedMethodId = " 7 ";
            compare(tiles.map(function (t) { return t.selected; }), [false, false, true]);

            modal.methods = [root.bank, root.crypto];
            chooseCrypto("");
            modal.assets = [{ label: "X", symbol: "X", walletAddress: "w1" }, { id: " eth ", label: "Ether", symbol: "ETH", walletAddress: "w2" }];
            waitForRendering(modal);
            var assetTiles = named("cryptoAssetTile");
            compare(assetTiles.map(function (t) { return t.selected; }), [false, false]);
            modal.selectedAssetId = "eth";
            compare(assetTiles.map(function (t) { return t.selected; }), [false, true]);
        }

        function test_cryptoTilesShowTheirBadgesAndTakeTheAssetColours() {
            chooseCrypto("usdt-trc20");
            compare(findChild(modal, "paymentDetailsHeading").text, "Kripto ödeme bilgileri");
            var tiles = named("cryptoAssetTile");
            compare(tiles.length, 2);
            // Our own drawing for a known asset; the symbol in text for any other.
            tryCompare(tiles[0], "logoShown", true);
            verify(!root.namedItems(tiles[0], "assetSymbolFallback")[0].visible);
            verify(!tiles[1].logoShown);
            var fallback = root.namedItems(tiles[1], "assetSymbolFallback")[0];
            verify(fallback.visible);
            compare(fallback.text, "ETH");
            compare(fallback.font.pixelSize, 12);

            verify(tiles[0].selected);
            verify(Qt.colorEqual(tiles[0].border.color, "#22c55e"));
            verify(Qt.colorEqual(tiles[0].color, "#10251a"));
            verify(Qt.colorEqual(tiles[1].border.color, "#212a36"));
            mouseClick(tiles[1]);
            compare(assetSpy.count, 1);
            compare(assetSpy.signalArguments[0][0], "eth");
        }

        function test_aLogoThatDoesNotLoadFallsBackToTheSymbol() {
            chooseCrypto("");
            var tile = named("cryptoAssetTile")[0];
            tryCompare(tile, "logoShown", true);
            tile.logo = "qrc:/icons/crypto/missing.svg";
            tryCompare(root.namedItems(tile, "assetLogo")[0], "status", Image.Error);
            verify(!tile.logoShown);
            var fallback = root.namedItems(tile, "assetSymbolFallback")[0];
            verify(fallback.visible);
            compare(fallback.font.pixelSize, 10); // four letters
        }

        function test_rowsCopyTheirValuesButNotPlaceholders() {
            chooseCrypto("usdt-trc20");
            var rows = named("instructionRow");
            compare(rows.length, 3);
            compare(root.namedItems(rows[0], "instructionLabel")[0].text, "Tether (TRC20) Cüzdan Adresi");
            var copy = root.namedItems(rows[0], "copyButton")[0];
            verify(!copy.contentItem.truncated);
            mouseClick(copy);
            compare(copySpy.count, 1);
            compare(copySpy.signalArguments[0][0], "Tether (TRC20) Cüzdan Adresi");
            compare(copySpy.signalArguments[0][1], "TQ1w");
            var placeholder = root.namedItems(rows[2], "copyButton")[0];
            verify(!placeholder.enabled);
            mouseClick(placeholder);
            compare(copySpy.count, 1);
        }

        function test_aLongAddressWrapsWholeAndCopiesWhole() {
            chooseCrypto("usdt-trc20");
            modal.rows = [{ key: "usdt-trc20", label: "<b>Cüzdan</b>", value: root.longWallet, copyable: true }];
            waitForRendering(modal);
            var row = named("instructionRow")[0];
            var value = root.namedItems(row, "instructionValue")[0];
            compare(value.text, root.longWallet);
            verify(value.lineCount > 1);
            verify(value.contentWidth <= value.width);
            verify(value.mapToItem(row, value.width, 0).x < row.width);
            verify(row.height > value.contentHeight);
            // The label is text, tags and all.
            var label = root.namedItems(row, "instructionLabel")[0];
            compare(label.text, "<b>Cüzdan</b>");
            verify(label.contentWidth > 60, "drawn as markup: " + label.contentWidth);
            mouseClick(root.namedItems(row, "copyButton")[0]);
            compare(copySpy.signalArguments[0][1], root.longWallet);
        }

        function test_reportOnlyWhenAllowed() {
            chooseCrypto("usdt-trc20");
            var report = findChild(modal, "reportPaymentButton");
            mouseClick(report);
            compare(reportSpy.count, 0);
            modal.canReport = true;
            mouseClick(report);
            compare(reportSpy.count, 1);
        }

        function test_closingByCrossAndEscape() {
            mouseClick(findChild(modal, "paymentModalClose"));
            compare(closeSpy.count, 1);
            verify(modal.activeFocus);
            keyClick(Qt.Key_Escape);
            compare(closeSpy.count, 2);
        }

        function test_nothingBelowTheScrimIsReached() {
            mouseClick(modal, 10, 10);
            mouseClick(findChild(modal, "paymentModalCard"), 5, 200);
            mouseWheel(modal, 10, 10, 0, -120);
            compare(below.clicks, 0);
            modal.open = false;
            mouseClick(root, 10, 10);
            compare(below.clicks, 1);
        }

        function test_aShortWindowScrollsTheCard() {
            chooseCrypto("usdt-trc20");
            root.height = 600;
            var card = findChild(modal, "paymentModalCard");
            var scroller = findChild(modal, "paymentModalScroller");
            tryCompare(card, "height", 600 - 32);
            verify(scroller.contentHeight > scroller.height);
        }
    }
}
