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

    // ---- scales: the values several documents share, by kind and size ----------------
    // Corner radii.
    readonly property real radius1_5: 1.5
    readonly property int radius3: 3
    readonly property int radius4: 4
    readonly property int radius5: 5
    readonly property int radius6: 6
    readonly property int radius8: 8
    readonly property int radius9: 9
    readonly property int radius12: 12
    readonly property int radius14: 14
    readonly property int radius16: 16
    readonly property int radius17: 17
    readonly property int radius18: 18
    readonly property int radius20: 20
    readonly property int radius21: 21
    readonly property int radius22: 22
    readonly property int radius24: 24
    readonly property int radius26: 26
    readonly property int radius28: 28

    // Spacings, margins and paddings.
    readonly property int spaceMinus4: -4
    readonly property int space1: 1
    readonly property int space4: 4
    readonly property int space6: 6
    readonly property int space8: 8
    readonly property int space10: 10
    readonly property int space12: 12
    readonly property int space14: 14
    readonly property int space16: 16
    readonly property int space18: 18
    readonly property int space20: 20
    readonly property int space22: 22
    readonly property int space24: 24
    readonly property int space26: 26
    readonly property int space28: 28
    readonly property int space52: 52

    // Font pixel sizes.
    readonly property int font12: 12
    readonly property int font13: 13
    readonly property int font14: 14
    readonly property int font15: 15
    readonly property int font16: 16
    readonly property int font20: 20
    readonly property int font22: 22
    readonly property int font24: 24
    readonly property int font26: 26
    readonly property int font28: 28
    readonly property int font32: 32
    readonly property int font34: 34
    readonly property int font42: 42

    // Widths and heights.
    readonly property int size1: 1
    readonly property int size2: 2
    readonly property int size3: 3
    readonly property int size5: 5
    readonly property int size6: 6
    readonly property int size8: 8
    readonly property int size14: 14
    readonly property int size16: 16
    readonly property int size18: 18
    readonly property int size20: 20
    readonly property int size22: 22
    readonly property int size24: 24
    readonly property int size28: 28
    readonly property int size32: 32
    readonly property int size34: 34
    readonly property int size36: 36
    readonly property int size40: 40
    readonly property int size42: 42
    readonly property int size44: 44
    readonly property int size46: 46
    readonly property int size50: 50
    readonly property int size52: 52
    readonly property int size54: 54
    readonly property int size56: 56
    readonly property int size58: 58
    readonly property int size60: 60
    readonly property int size62: 62
    readonly property int size64: 64
    readonly property int size72: 72
    readonly property int size82: 82
    readonly property int size84: 84
    readonly property int size86: 86
    readonly property int size112: 112
    readonly property int size120: 120
    readonly property int size130: 130
    readonly property int size160: 160
    readonly property int size220: 220
    readonly property int size240: 240

    // Border widths.
    readonly property int stroke1: 1
    readonly property int stroke2: 2

    // Durations of animations, in milliseconds.
    readonly property int duration120: 120
    readonly property int duration140: 140
    readonly property int duration150: 150
    readonly property int duration180: 180
    readonly property int duration200: 200
}
