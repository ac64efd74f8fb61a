import QtQuick
import QtTest
import qml

// A screen's loader: built on first showing and kept; built ahead in the background, and then
// finished at once when it is shown before the background build is done.
TestCase {
    id: testCase
    name: "KeptLoader"
    when: windowShown

    Component {
        id: loaderComponent
        KeptLoader {
            sourceComponent: Item {
                // Enough items that a background build takes more than one step.
                Repeater {
                    model: 200
                    Rectangle { width: 4; height: 4; Text { text: "x" } }
                }
            }
        }
    }

    function test_builtOnFirstShowingAndKept() {
        var loader = createTemporaryObject(loaderComponent, testCase);
        compare(loader.item, null);
        loader.when = true;
        verify(loader.item !== null);
        var built = loader.item;
        loader.when = false;
        compare(loader.item, built);
    }

    function test_aheadBuildsWithoutShowing() {
        var loader = createTemporaryObject(loaderComponent, testCase);
        loader.ahead = true;
        tryVerify(function () { return loader.item !== null; }, 2000);
        compare(loader.status, Loader.Ready);
        // Shown later: the same item, no second build.
        var built = loader.item;
        loader.when = true;
        compare(loader.item, built);
    }

    function test_shownDuringAheadBuildFinishesAtOnce() {
        var loader = createTemporaryObject(loaderComponent, testCase);
        loader.ahead = true;
        // Under way in the background, not built in this call.
        compare(loader.status, Loader.Loading);
        compare(loader.item, null);
        loader.when = true;
        verify(loader.item !== null);
        compare(loader.status, Loader.Ready);
    }
}
