import QtQuick
import QtTest
import "qrc:/qml/logic/Links.js" as Links

// What the window shows for a link that no handler opened.
TestCase {
    name: "Links"

    function test_unopenedLink_data() {
        return [
            { tag: "a web link: shown to copy", link: " https://wa.me/900000000001 ", web: true,
              shown: "https://wa.me/900000000001", copyable: true },
            { tag: "not a web link: neither shown nor copied", link: "file:///etc/passwd", web: false, shown: "",
              copyable: false },
            { tag: "no link", link: "", web: false, shown: "", copyable: false },
            { tag: "missing", link: undefined, web: false, shown: "", copyable: false }
        ];
    }
    function test_unopenedLink(data) {
        var notice = Links.unopenedLinkNotice(data.link, data.web);
        compare(notice.link, data.shown);
        compare(notice.copyable, data.copyable);
        verify(notice.message.length > 0);
    }
}
