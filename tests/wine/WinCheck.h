#pragma once

// The few lines of harness the Windows platform programs share (they are built with mingw-w64 and
// run under Wine by scripts/wine-tests.sh, and run as they are on Windows): every check prints one
// line, and the program's exit status is the number of failed checks.
// Under Wine some system services are thinner than Windows'; a check that only Windows can show
// says so with WIN_NOTE and asserts what Wine can.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>

namespace wincheck {

inline int &failed()
{
    static int n = 0;
    return n;
}

inline int &passed()
{
    static int n = 0;
    return n;
}

inline bool check(bool ok, const char *what, const char *file, int line)
{
    if (ok) {
        ++passed();
        std::printf("  ok    %s\n", what);
    } else {
        ++failed();
        std::printf("  FAIL  %s (%s:%d, last error %lu)\n", what, file, line, GetLastError());
    }
    std::fflush(stdout);
    return ok;
}

// The Wine version, or null on Windows itself.
inline const char *wineVersion()
{
    using Version = const char *(__cdecl *)();
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    const auto version = ntdll ? reinterpret_cast<Version>(reinterpret_cast<void *>(GetProcAddress(ntdll, "wine_get_version")))
                               : nullptr;
    return version ? version() : nullptr;
}

inline void section(const char *name)
{
    std::printf("%s\n", name);
    std::fflush(stdout);
}

inline int finish(const char *program)
{
    const char *wine = wineVersion();
    std::printf("%s (%s%s): %d passed, %d failed\n", program, wine ? "Wine " : "Windows", wine ? wine : "", passed(),
                failed());
    return failed();
}

// A fresh folder of our own under the temporary folder.
inline std::wstring freshFolder(const wchar_t *name)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-"
                          + std::to_wstring(GetTickCount64());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

inline std::string narrow(const std::wstring &wide)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), length, nullptr, nullptr);
    return out;
}

} // namespace wincheck

#define CHECK(cond) wincheck::check((cond), #cond, __FILE__, __LINE__)
#define CHECK_THAT(cond, what) wincheck::check((cond), what, __FILE__, __LINE__)
#define WIN_NOTE(text) (std::printf("  note  %s\n", text), std::fflush(stdout))
