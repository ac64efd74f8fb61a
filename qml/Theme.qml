pragma ComponentBehavior: Bound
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
    // Shared by several documents.
    readonly property color hoverWash: "#12ffffff"
    readonly property color hairline: "#16ffffff"
    readonly property color lineRaised: "#1dffffff"
    readonly property color lineStrong: "#20ffffff"
    readonly property color cardBorder: "#26ffffff"
    readonly property color buttonBorder: "#2affffff"
    readonly property color buttonBorderHover: "#2bffffff"
    readonly property color panelBorder: "#2effffff"
    readonly property color borderBright: "#52ffffff"
    readonly property color textOnGlass: "#8dffffff"
    readonly property color dangerStrong: "#b91c1c"
    readonly property color dangerDeep: "#991b1b"
    readonly property color dangerText: "#ffd7da"
    readonly property color accentVeil: "#dce50914"
    readonly property color accentGlow: "#55e50914"
    readonly property color accentWash: "#2ce50914"
    readonly property color surfaceDeep: "#0b0f17"
    readonly property color chromeFill: "#e0121720"
    readonly property color chromeFillSoft: "#d0121720"
    readonly property color surfaceRaised: "#252f3f"
    readonly property color slate: "#1e293b"
    readonly property color windowClear: "#0005070b"
    readonly property color windowShade: "#ea05070b"
    readonly property color scrim: "#d9030508"
    readonly property color cardShadeStrong: "#a1101822"
    readonly property color cardShade: "#82101822"
    readonly property color cardShadeSoft: "#6b131c28"
    readonly property color surfaceLine: "#212a36"
    readonly property color infoBorder: "#307cb6ff"
    readonly property color surfaceInset: "#0c1119"
    readonly property color surfaceBorder: "#1a2230"
    readonly property color surfaceNight: "#090d15"
    readonly property color surfaceDusk: "#0d131d"
    readonly property color infoVeil: "#163364c7"
    readonly property color dialogFill: "#0d121c"
    readonly property color dialogScrim: "#cc000000"
    readonly property color codeToggleOn: "#272b35"
    readonly property color codeToggleOff: "#1a1d25"
    readonly property color codeToggleText: "#eef3fb"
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
