/*
 * Gives the machine's host name in UTF-8, or "" when the system call fails.
 */
#include "platform/MachineName.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "platform/FileNames.h"

namespace quillmere {

std::string MachineName() {
#ifdef _WIN32
    wchar_t name[256];
    DWORD size = 256;
    if (!GetComputerNameExW(ComputerNamePhysicalDnsHostname, name, &size)) return {};
    return Utf8Name(std::filesystem::path(std::wstring(name, size)));
#else
    char name[256] = {};
    // The zeroed buffer and the one byte held back keep a terminator even when the name fills the
    // rest.
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
#endif
}

}  // namespace quillmere
