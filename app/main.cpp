#include "app/Startup.h"
#include "platform/HeapTrim.h"

#ifdef Q_OS_LINUX
#include <X11/Xlib.h>
#endif

int main(int argc, char **argv)
{
    // Before any thread exists: libVLC's threads would otherwise each keep a heap arena of freed memory.
    corvale::platform::limitArenas();
#ifdef Q_OS_LINUX
    // libVLC draws into our X11 windows from its own threads; Xlib must be told before any display opens.
    XInitThreads();
#endif
    return corvale::startup::run(argc, argv, QUrl(QStringLiteral("qrc:/qml/Main.qml")));
}
