pragma ComponentBehavior: Bound
pragma Singleton
import QtQml

// How long the window waits for things, in milliseconds: the product's values, declared once.
// The tests shorten them (so that none waits out a product timer); nothing else writes them.
QtObject {
    // The account (and so the package) read again while signed in.
    property int accountRefresh: 15000
    // A newer version asked for while signed in.
    property int updatePoll: 900000
    // A toast stays this long.
    property int toast: 3200
    // A link no handler took stays on screen this long, with its copy button.
    property int linkNotice: 12000
    // The staged reveal of a newly issued code runs at this pace: 1 is its own speed; a test's 0.05
    // runs the same steps twenty times faster.
    property real codeRevealPace: 1
    // The resume notice over a film that started where it was left.
    property int resumeNotice: 8000
    // One second of the up-next countdown.
    property int upNextTick: 1000
    // The player controls hide this long after the last activity while the picture runs.
    property int controlsHide: 3000
    // The full-screen title bar hides this long after the pointer leaves it.
    property int titleBarHide: 1500
    // A held or repeated key in the live list plays the channel once it rests this long.
    property int liveSettle: 120
    // While a zap key is held, repeats that stop coming (a busy machine) wait this long for the
    // next one or the release before the channel plays.
    property int liveHeldKey: 1000
    // The live page is built this long after the signed-in screens show, while the window is idle,
    // so that opening it later costs no build.
    property int livePageAhead: 1500
    // The live channel banner stays this long after a zap.
    property int liveBanner: 4000
    // Digits typed to tune by number wait this long for the next one.
    property int liveNumberEntry: 1500
}
