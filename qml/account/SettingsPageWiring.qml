pragma ComponentBehavior: Bound
import qml

// The settings page bound to the account's store: the parental lock as the
// store reports it, and the PIN intents handed to it. The store checks each PIN
// and answers by signal, which the window turns into a toast.
SettingsPage {
    id: page

    // The account's local store; none before the first sign-in.
    property var store: null

    parentalPinSet: store ? store.parentalPinSet : false
    parentalUnlocked: store ? store.parentalUnlocked : false
    parentalBusy: store ? store.parentalBusy : false
    parentalPinLost: store ? !!store.parentalPinLost : false

    onPinSetRequested: function (newPin, repeatedPin, currentPin) {
        if (page.store)
            page.store.setParentalPin(newPin, repeatedPin, currentPin);
    }
    onPinRecoverRequested: function (accessCode, newPin, repeatedPin) {
        if (page.store)
            page.store.resetParentalPinWithCode(accessCode, newPin, repeatedPin);
    }
    onPinClearRequested: function (currentPin) {
        if (page.store)
            page.store.clearParentalPin(currentPin);
    }
    onPinUnlockRequested: function (pin) {
        if (page.store)
            page.store.unlockParental(pin);
    }
    onRelockRequested: {
        if (page.store)
            page.store.relockParental();
    }
}
