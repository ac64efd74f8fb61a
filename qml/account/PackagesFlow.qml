pragma ComponentBehavior: Bound
import QtQuick
import qml
import "../logic/Packages.js" as Packages
import "../logic/Shell.js" as Shell

// Packages and payments for the window: the package being paid, the method and
// crypto asset chosen for it, what the payment modal and the premium popup show,
// and when the account's subscription becomes active. Screens, links and toasts
// are the window's: asked for by signals. The rules are in Packages.js.
QtObject {
    id: flow

    // ---- inputs ------------------------------------------------------------------
    // The API client (a context property, so untyped).
    property var client: null
    // The signed-in account's record (Shell.userRecord) and its support contacts.
    property var user: ({})
    property var contact: ({})
    property string currentScreen: ""
    property bool blocked: false
    property bool isMacOS: false

    // ---- state -------------------------------------------------------------------
    property var pendingPackage: null
    property string selectedPaymentMethodId: ""
    property string selectedCryptoAssetId: ""
    // A loaded account was seen without a subscription since the last sign-in.
    property bool subscriptionSeenMissing: false
    property bool lastKnownHasActiveSubscription: false
    // The subscription as the last account record had it (Packages.subscriptionSnapshot).
    property var subscriptionSnapshot: null

    // The modal is open while a package is being paid; it never covers the
    // blocked panel or a signed-out window.
    readonly property bool paymentModalOpen: pendingPackage !== null && !!client && client.authenticated && !blocked
    readonly property bool premiumPopupShown: shouldShowPremiumPopup()

    // ---- intents for the window --------------------------------------------------
    signal toastRequested(string message, color color)
    signal linkRequested(string url)
    signal screenRequested(string screen)
    // A package or trial became active: the catalogues are to be asked for again.
    signal subscriptionActivated()

    function orderedPackages(): var { return Packages.orderedPackages(client.packages); }
    function paymentMethods(): var { return Packages.enabledMethods(client.paymentMethods); }
    function selectedPaymentMethod(): var { return Packages.findMethod(client.paymentMethods, selectedPaymentMethodId); }
    function paymentCryptoAssets(): var { return Packages.usableAssets(selectedPaymentMethod()); }
    function selectedCryptoAsset(): var { return Packages.selectedAsset(paymentCryptoAssets(), selectedCryptoAssetId); }
    function paymentInstructionRows(): var {
        return Packages.instructionRows(selectedPaymentMethod(), selectedCryptoAsset(), pendingPackage, user);
    }
    function canReportPayment(): bool {
        return Packages.canReportPayment(pendingPackage, selectedPaymentMethod(), selectedCryptoAsset(), client.busy);
    }
    function shouldShowPremiumPopup(): bool {
        return !!client && Packages.shouldShowPremiumPopup(client.authenticated, user, currentScreen);
    }
    function platformTrialRequestNote(): string { return Packages.trialRequestNote(isMacOS); }

    function choosePackage(p: var): void {
        pendingPackage = p;
        selectedPaymentMethodId = "";
        selectedCryptoAssetId = "";
        client.fetchPaymentMethods();
    }
    function closePaymentModal(): void {
        pendingPackage = null;
        selectedPaymentMethodId = "";
        selectedCryptoAssetId = "";
    }
    function selectPaymentMethod(methodId: string): void {
        var next = Packages.selectionForMethod(client.paymentMethods, methodId, selectedCryptoAssetId);
        selectedPaymentMethodId = next.methodId;
        selectedCryptoAssetId = next.assetId;
    }
    function selectCryptoAsset(assetId: string): void { selectedCryptoAssetId = Shell.trimmed(assetId); }
    function copyPaymentValue(label: string, value: string): void {
        if (client.copyText(value))
            toastRequested(label + " kopyalandı.", Theme.success);
        else
            toastRequested(label + " kopyalanamadı.", Theme.danger);
    }
    // Files the report, opens the support chat when there is one, and shows
    // the reports.
    function reportPayment(): void {
        if (!canReportPayment())
            return;
        var request = Packages.paymentRequestArguments(pendingPackage, selectedPaymentMethod(), selectedCryptoAsset());
        client.requestPayment(request.packageSlug, request.paymentMethodId, request.cryptoAssetId);
        var whatsapp = Shell.trimmed(contact.whatsapp);
        if (whatsapp.length > 0)
            linkRequested(whatsapp);
        closePaymentModal();
        screenRequested("payments");
    }
    function requestTrialAccess(): void { client.requestTrial(platformTrialRequestNote()); }

    // A changed subscription (a payment approved, a package run out) brings the payment list
    // again, so the reports read what the service decided, and a toast says what happened.
    function followSubscription(): void {
        var next = Packages.subscriptionSnapshot(Shell.userRecord(client.me));
        if (!next.loaded)
            return;
        var news = Packages.subscriptionNews(subscriptionSnapshot, next);
        subscriptionSnapshot = next;
        if (news.changed)
            client.fetchPaymentRequests();
        if (news.message.length > 0)
            toastRequested(news.message, news.kind === "success" ? Theme.success : Theme.info);
    }
    // The catalogues carry the playback flags of the account that fetched
    // them: once a package (or trial) becomes active they are asked for again,
    // with the filters the pages show.
    function noteSubscriptionState(): void {
        // Read from the client: the `user` binding may not have seen this change yet.
        var user = Shell.userRecord(client.me);
        if (!Packages.accountLoaded(user))
            return;
        followSubscription();
        var active = Packages.hasActiveSubscription(user);
        var activated = active && subscriptionSeenMissing;
        lastKnownHasActiveSubscription = active;
        subscriptionSeenMissing = !active;
        if (activated)
            subscriptionActivated();
    }

    // The choice belongs to the "packages" screen.
    onCurrentScreenChanged: {
        if (currentScreen !== "packages" && pendingPackage !== null)
            closePaymentModal();
    }

    readonly property Connections clientEvents: Connections {
        target: flow.client
        function onMeChanged() { flow.noteSubscriptionState(); }
        function onAuthenticatedChanged() {
            if (!flow.client.authenticated) {
                flow.subscriptionSeenMissing = false;
                flow.subscriptionSnapshot = null;
            }
        }
    }
}
