// Files compiled into the program (the images of the window).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace quillmere {

struct EmbeddedFile {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

// The table, ended by an entry whose name is null.
const EmbeddedFile* EmbeddedFiles();

// The bytes of the named file; empty when there is none.
inline std::span<const unsigned char> EmbeddedFileBytes(std::string_view name) {
    for (const EmbeddedFile* f = EmbeddedFiles(); f->name; ++f) {
        if (name == f->name) return {f->data, f->size};
    }
    return {};
}

}  // namespace quillmere
