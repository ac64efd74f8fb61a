pragma ComponentBehavior: Bound
import qml

// The live page bound to the window's LivePersonalState: the favourites, the
// parental lock and the PIN entry as that object keeps them, and the page's
// favourite and PIN intents handed back to it. The rest of the page's inputs
// are window state and stay with the window.
LiveTvPage {
    id: page

    property LivePersonalState personal: null

    favouriteIds: personal ? personal.favouriteIds : ({})
    favouritesChipShown: personal ? personal.anyFavourite : false
    favouritesActive: personal ? personal.favouritesActive : false
    favouriteRows: personal ? personal.favouriteRows : []
    parentalLocked: personal ? personal.locked : false
    pinMessage: personal ? personal.pinMessage : ""
    pinBusy: !!personal && !!personal.store && personal.store.parentalBusy

    onFavouriteToggled: function (channel) {
        if (page.personal)
            page.personal.toggleFavourite(channel);
    }
    onPinEntered: function (pin) {
        if (page.personal)
            page.personal.unlock(pin);
    }
}
