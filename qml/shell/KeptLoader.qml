import QtQuick

// Builds its item the first time `when` holds and keeps it from then on: screens
// and panels the user has not reached cost nothing at start-up, and one that
// was shown keeps its state (scroll position, fields) when it comes back.
Loader {
    property bool when: false
    property bool built: false

    active: built || when
    onActiveChanged: {
        if (active)
            built = true;
    }
}
