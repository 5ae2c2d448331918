// A library the program loads while it runs (the Unicode library), and the
// functions it looks up in it: dlopen on Linux, LoadLibrary on Windows.
#pragma once

#include <string>

namespace quillmere {

class SharedLibrary {
public:
    // Loads the library by its file name, or from the full path given (the
    // module plugin); IsLoaded() tells whether it was found. On Windows a
    // bare name, and every library the loaded one needs, is looked for in
    // the system folder only, so a file of that name beside the program or
    // in the working folder is never taken.
    explicit SharedLibrary(const std::string& fileName);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool IsLoaded() const { return handle_ != nullptr; }
    // Why the library could not be loaded, as the system says it ("" when
    // it was).
    const std::string& Error() const { return error_; }
    // The address of an exported function; null when there is none (or no
    // library).
    void* Symbol(const char* name) const;

    // Keeps the library loaded after this object is gone: functions looked
    // up from it stay valid for the life of the process.
    void KeepLoaded() { handle_ = nullptr; }

private:
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace quillmere
