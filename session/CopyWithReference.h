// Copy with reference (Ctrl+Shift+C, the page's keyboard menu): which
// verses of the page the reader means, and their citation. The page tells
// only the selected text; the verses are found by laying the selection's
// words over the words of the page's verses, in page order, so that
// headings, references and verse numbers in the selection are passed over
// and a selection that starts or ends inside a verse takes that verse.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "render/Citation.h"

namespace quillmere {

// The page's verses (in page order) that the selected text covers; all of
// them when nothing is selected; none when the selection holds no words of
// a verse of the page.
std::vector<VerseIndex> SelectedVerses(std::string_view selection, std::span<const int> pageVerses);

// The citation of the selected verses (or of the page's verses) as the
// choices have it.
Citation CitationForCopy(std::string_view selection, std::span<const int> pageVerses, const CitationChoices& choices);

}  // namespace quillmere
