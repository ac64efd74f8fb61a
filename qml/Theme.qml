pragma Singleton
import QtQuick

// The window's palette, fonts and fixed metrics, declared once. Components take
// their defaults from here; the window forwards the named colours its pages bind.
QtObject {
    // ---- named colours ----------------------------------------------------------
    readonly property color windowColor: "#05070b"
    readonly property color panel: "#cc0d121c"
    readonly property color panelSoft: "#131923"
    readonly property color panelStrong: "#f0080b11"
    readonly property color textPrimary: "#f7f8fb"
    readonly property color textMuted: "#b1bac9"
    readonly property color textBright: "#ffffff"
    readonly property color textSoft: "#f4f6fb"
    readonly property color textFaint: "#94a3b8"
    readonly property color placeholder: "#8f98a8"
    readonly property color accent: "#e50914"
    readonly property color accentStrong: "#ff2432"
    readonly property color borderSoft: "#1affffff"
    readonly property color borderFocus: "#40ffffff"
    readonly property color success: "#30d19d"
    readonly property color danger: "#ff7d86"
    readonly property color info: "#7cb6ff"

    // Toast fills for the three toast colours.
    readonly property color successFill: "#2230d19d"
    readonly property color dangerFill: "#24ff7d86"
    readonly property color infoFill: "#227cb6ff"

    // ---- surfaces of the players and lists ----------------------------------------
    readonly property color playerCard: "#090c13"
    readonly property color listCard: "#0a0f18"
    readonly property color video: "#000000"
    readonly property color rowBorder: "#2a3140"
    readonly property color rowSelectedBorder: "#ff5d74"
    readonly property color rowSelectedText: "#ffe8eb"
    readonly property color rowNumber: "#9eabba"
    readonly property color tile: "#14ffffff"
    readonly property color pillFill: "#10ffffff"
    readonly property color pillBorder: "#18ffffff"
    readonly property color chromeBorder: "#24ffffff"
    // The star of a favourite channel.
    readonly property color favourite: "#ffc83d"

    // ---- keyboard focus -------------------------------------------------------------
    // The ring around the control that has the keys (drawn only while the keyboard is in use).
    readonly property color focusRing: "#f7f8fb"
    readonly property int focusRingWidth: 2
    readonly property int focusRingGap: 3

    // ---- fonts --------------------------------------------------------------------
    // No font file is shipped: where the family is missing the system substitutes one.
    readonly property string displayFont: "Space Grotesk"

    // ---- fixed metrics --------------------------------------------------------------
    readonly property int controlRadius: 8
    readonly property int cardRadius: 28
    readonly property int buttonHeight: 56
    readonly property int fieldHeight: 54
    readonly property int chipHeight: 42
    readonly property int pageMargin: 24
    readonly property int pageSpacing: 18
}
