// The toolkit's and the web engine's own C calls that the program looks up at
// run time, so it builds without their headers and runs where one is missing.
#pragma once

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace quillmere {

// The function of that name in the libraries loaded; null where there is none
// (always on Windows, which has neither GTK nor WebKit).
template <typename Function>
Function RuntimeCall([[maybe_unused]] const char* name) {
#ifdef _WIN32
    return nullptr;
#else
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
#endif
}

}  // namespace quillmere
