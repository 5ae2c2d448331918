// The dictionary page ("dictionary:grace"): the word's entries in the
// installed dictionary modules, its topic in Nave's Topical Bible and the
// topics naming it, and the Strong's numbers the King James text renders
// with it (or, for "dictionary:G25", that number's entry).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/Strongs.h"
#include "modules/Modules.h"
#include "render/Page.h"

namespace quillmere {

// One dictionary module's entry for the word.
struct ModuleDictionaryEntry {
    std::string module;       // the module's name
    std::string description;  // its one line
    DictionaryEntry entry;
};

// What the page shows from the modules, read before.
struct DictionaryPageData {
    std::string word;
    std::vector<ModuleDictionaryEntry> entries;  // the modules with an entry of the word, by name
    int modulesSearched = 0;                     // the dictionary modules looked in
    std::string unavailable;                     // why modules could not be read ("" when they could)
};

// A Strong's number the text renders with the word, and how often.
struct NumberRendering {
    StrongsCode code = 0;
    int count = 0;
};
// The numbers of the words of the text equal to word (compared without
// case), most frequent first (then by number).
std::vector<NumberRendering> NumbersRenderedAs(std::string_view word);

// The page's body below its heading.
void RenderDictionaryPage(Page& page, const DictionaryPageData& data);

}  // namespace quillmere
