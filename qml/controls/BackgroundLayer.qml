pragma ComponentBehavior: Bound
import QtQuick

// The window's backdrop: a dark vertical wash, drawn as one opaque gradient. The stops are the
// wash as it was composed before, 95 % over #020307; the two faint colour glows under it showed
// through by one or two levels of 255 and cost a software renderer a blended pass each.
Rectangle {
    gradient: Gradient {
        GradientStop { position: 0.0; color: "#090c15" }
        GradientStop { position: 0.38; color: "#04050b" }
        GradientStop { position: 1.0; color: "#020307" }
    }
}
