pragma ComponentBehavior: Bound
import QtQuick

// Builds its item the first time `when` holds and keeps it from then on: screens
// and panels the user has not reached cost nothing at start-up, and one that
// was shown keeps its state (scroll position, fields) when it comes back.
// With `document` instead of a component, the document is also compiled only
// then: a component written inline is compiled with the document around it,
// every type it names included.
// With `ahead` the item is built before it is first shown, in small steps between frames
// (asynchronously), so that showing it later costs no build; shown before it is done, it is
// finished at once.
Loader {
    id: loader

    property bool when: false
    property bool ahead: false
    // In a ScreenStack: the name of the screen this loader shows.
    property string screen: ""
    property url document
    // Set on the document's item before its bindings first run.
    property var documentProperties: ({})

    // Set once, not bound: the item must survive `when` turning false again.
    active: false
    onWhenChanged: loader.keep()
    onAheadChanged: loader.keep()
    Component.onCompleted: loader.keep()

    function keep() {
        // Wanted now: a build under way in the background is completed here and now.
        if (loader.when)
            loader.asynchronous = false;
        if (!(loader.when || loader.ahead) || loader.active)
            return;
        loader.asynchronous = !loader.when;
        if (String(loader.document).length > 0)
            loader.setSource(loader.document, loader.documentProperties);
        loader.active = true;
    }
}
