pragma ComponentBehavior: Bound
import QtQuick

// The signed-in screens, one shown at a time: each child is a KeptLoader with
// its screen's name (`screen`) and fills the stack; the one named by
// currentScreen is visible and builds its page (a name no child carries shows
// the first, built or not). (A StackLayout would do
// the same but brings the Layouts plugin into the window's start-up.)
Item {
    id: stack

    property string currentScreen: ""
    // The position of the child shown, for those who read the stack.
    readonly property int currentIndex: shownIndex
    property int shownIndex: 0

    function arrange() {
        var shown = 0;
        for (var i = 0; i < stack.children.length; ++i) {
            if (stack.children[i].screen === stack.currentScreen) {
                shown = i;
                break;
            }
        }
        for (var j = 0; j < stack.children.length; ++j) {
            var child = stack.children[j];
            child.anchors.fill = stack;
            child.visible = j === shown;
            if (child.screen === stack.currentScreen)
                child.when = true;
        }
        stack.shownIndex = shown;
    }

    onCurrentScreenChanged: stack.arrange()
    onChildrenChanged: stack.arrange()
    Component.onCompleted: stack.arrange()
}
