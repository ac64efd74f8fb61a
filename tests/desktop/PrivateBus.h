#pragma once

// Desktop tests talk to D-Bus services of their own: a test binary re-runs itself under
// dbus-run-session, so it never reaches the developer's session bus and always has one in CI.
// With CORVALE_TEST_BUS=none it runs as it was started (for the checks made without any bus).

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace corvale::test {

inline void runOnPrivateBus(int argc, char **argv)
{
    const char *mode = std::getenv("CORVALE_TEST_BUS");
    if (mode && (std::strcmp(mode, "private") == 0 || std::strcmp(mode, "none") == 0))
        return;
    setenv("CORVALE_TEST_BUS", "private", 1);
    std::vector<char *> args;
    args.push_back(const_cast<char *>("dbus-run-session"));
    args.push_back(const_cast<char *>("--"));
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("dbus-run-session", args.data());
    std::perror("dbus-run-session");
    std::exit(127);
}

} // namespace corvale::test
