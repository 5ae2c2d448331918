// The word-study page of a Strong's number typed alone ("G25", "h430"):
// the dictionary entry, the English words the King James text renders it
// with and how often, how its verses spread over the books (a bar chart,
// each bar a link to that book's verses), the related numbers, then the
// verse list of the search for the number (the dispatcher runs that). The
// popup of a word under the pointer is made here too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/Strongs.h"
#include "render/Page.h"

namespace quillmere {

// One English rendering of a number and the times the text has it.
struct Rendering {
    std::string words;  // lower-case, the words of one tag joined by spaces
    int count = 0;
};
// Every rendering of the number in the aligned text, most frequent first
// (then alphabetical).
std::vector<Rendering> RenderingsOf(StrongsCode code);

// The verses of the number in each book, in book order (66 counts).
std::vector<int> BookCountsOf(StrongsCode code);

// The numbers the entry names, in the order it names them, each once, and
// the entries that name it ("from G25").
std::vector<StrongsCode> NumbersNamedBy(StrongsCode code);
std::vector<StrongsCode> NumbersNaming(StrongsCode code);

// Appends the study part of the page (everything above the verse list),
// in one column, below the page's heading.
void AppendWordStudy(Page& page, StrongsCode code);

// The popup's content for a word carrying the numbers: for each, the
// original word, its transliteration and pronunciation, the first lines of
// the definition, and the number. Empty for no numbers.
// With a word, a last line links to its dictionary page ("dictionary:love").
std::string WordPopupHtml(const std::vector<StrongsCode>& codes, std::string_view word = {});

}  // namespace quillmere
