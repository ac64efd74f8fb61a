import QtQuick

// The signed-in screens, one shown at a time: each child fills the stack and only
// the one at currentIndex is visible. (A StackLayout would do the same but brings
// the Layouts plugin into the window's start-up.)
Item {
    id: stack

    property int currentIndex: 0

    function arrange() {
        for (var i = 0; i < stack.children.length; ++i) {
            var child = stack.children[i];
            child.anchors.fill = stack;
            child.visible = i === stack.currentIndex;
        }
    }

    onCurrentIndexChanged: stack.arrange()
    onChildrenChanged: stack.arrange()
    Component.onCompleted: stack.arrange()
}
