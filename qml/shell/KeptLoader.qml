import QtQuick

// Builds its item the first time `when` holds and keeps it from then on: screens
// and panels the user has not reached cost nothing at start-up, and one that
// was shown keeps its state (scroll position, fields) when it comes back.
Loader {
    id: loader

    property bool when: false

    // Set once, not bound: the item must survive `when` turning false again.
    active: false
    onWhenChanged: {
        if (loader.when)
            loader.active = true;
    }
    Component.onCompleted: {
        if (loader.when)
            loader.active = true;
    }
}
