// The toolkit's and the web engine's own C calls that the program looks up at
// run time, so it builds without their headers and runs where one is missing.
#pragma once

#include <dlfcn.h>

namespace quillmere {

// The function of that name in the libraries loaded; null where there is none.
template <typename Function>
Function RuntimeCall(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace quillmere
