// A second Bible beside the built-in text, read from a "*.qmpar" file: one
// verse per line in the built-in verse order.
#pragma once

#include <string>

#include "settings/GuiSettings.h"

namespace quillmere {

// Reads the file into ParallelVerses (VerseCount lines, those the file
// does not reach empty; a CR before the LF stays part of the line) and
// ParallelBookNames (66 names read off the verse lines). False when the
// file cannot be opened: the verses are then empty and the old book names
// stay. The caller sets ParallelMode from the result.
bool LoadParallelBible(GuiSettings& settings, const std::string& path);

// A line of a file that is no Bible (one 50 MB line, binary data) keeps its
// first MaxParallelLineLength bytes; a real verse is far shorter.
inline constexpr std::size_t MaxParallelLineLength = 64u << 10;

// No parallel Bible: path, verses and book names emptied, ParallelMode off.
void UnloadParallelBible(GuiSettings& settings);

}  // namespace quillmere
