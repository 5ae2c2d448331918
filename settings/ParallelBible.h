// A second Bible beside the built-in text, read from a "*.qmpar" file: one
// verse per line in the built-in verse order; or an installed Bible module,
// named "module:NAME", read through the module library into the same lines
// (ModuleParallelBible.cpp) and kept as such a file in the user's cache. While one is loaded it is
// shown: pages take the parallel layout, references and searches take its
// book names and its text too.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/VerseStore.h"

namespace quillmere {

// A line of a file that is no Bible (one 50 MB line, binary data) keeps its
// first MaxParallelLineLength bytes; a real verse is far shorter.
inline constexpr std::size_t MaxParallelLineLength = 64u << 10;

// The path of a parallel Bible that is an installed module: this and its name.
inline constexpr std::string_view ParallelModulePrefix = "module:";

class ParallelBible {
public:
    // None loaded.
    ParallelBible() = default;
    // A Bible read already (tests and benchmarks make their own): loaded,
    // with the verses and book names as given.
    ParallelBible(std::string path, std::vector<std::string> verses, std::vector<std::string> bookNames);

    // Reads the file: VerseCount verses (those the file does not reach
    // empty; a CR before the LF stays part of the line) and 66 book names
    // read off the verse lines. False when the file cannot be opened: then
    // nothing is loaded and only the path is kept.
    bool Load(const std::string& path);
    // No parallel Bible: path, verses and book names emptied.
    void Unload();

    // Why the last Load of a module failed; "" after a Load that worked and
    // for a file that could not be opened.
    const std::string& LoadError() const { return loadError_; }

    bool IsLoaded() const { return loaded_; }
    // The file last loaded or tried; "" after Unload.
    const std::string& Path() const { return path_; }
    // VerseCount lines while loaded (a Bible made from lines may hold
    // fewer); none otherwise.
    const std::vector<std::string>& Verses() const { return verses_; }
    // Verse i of the built-in numbering; "" where there is none.
    std::string_view Verse(VerseIndex i) const {
        return i >= 0 && static_cast<std::size_t>(i) < verses_.size() ? std::string_view(verses_[i])
                                                                      : std::string_view();
    }
    // The book names, by the built-in book order, while loaded; none
    // otherwise.
    std::span<const std::string> BookNames() const {
        if (!loaded_) return {};
        return bookNames_;
    }

private:
    bool LoadModule(const std::string& path);
    // Loaded from lines read elsewhere, as Load reads a file's.
    void TakeLines(std::string path, std::vector<std::string> lines);

    std::string path_;
    std::string loadError_;
    std::vector<std::string> verses_;
    std::vector<std::string> bookNames_;
    bool loaded_ = false;
};

}  // namespace quillmere
