/*
 * Loads a shared library while the program runs and looks up its exported functions, with
 * LoadLibraryExW on Windows and dlopen on Linux. The handle is freed on destruction unless
 * KeepLoaded has cleared it.
 */
#include "platform/SharedLibrary.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "platform/FileNames.h"

namespace quillmere {

#ifdef _WIN32

SharedLibrary::SharedLibrary(const std::string& fileName) {
    const std::wstring name = NativePath(fileName).wstring();
    if (name.empty()) return;
    handle_ = reinterpret_cast<void*>(::LoadLibraryExW(name.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (!handle_) error_ = fileName + ": cannot be loaded (error " + std::to_string(::GetLastError()) + ")";
}

SharedLibrary::~SharedLibrary() {
    if (handle_) ::FreeLibrary(reinterpret_cast<HMODULE>(handle_));
}

void* SharedLibrary::Symbol(const char* name) const {
    if (!handle_) return nullptr;
    return reinterpret_cast<void*>(::GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
}

#else

SharedLibrary::SharedLibrary(const std::string& fileName) {
    // RTLD_NOW resolves every symbol the library needs at load time, so a missing one fails here
    // rather than on a later call. RTLD_LOCAL keeps its symbols from libraries loaded after it.
    handle_ = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* error = ::dlerror();
        error_ = error ? error : fileName + ": cannot be loaded";
    }
}

SharedLibrary::~SharedLibrary() {
    if (handle_) ::dlclose(handle_);
}

void* SharedLibrary::Symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

#endif

}  // namespace quillmere
