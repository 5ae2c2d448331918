// The original words in verses: the words carrying a searched Strong's
// number marked like search terms, each tagged word followed by its number
// (the "Show numbers" option), the words of Jesus in red (the "Words of
// Jesus in red" option). With none of them asked for, a verse is written as
// it always was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/VerseStore.h"
#include "refs/References.h"
#include "render/PageStyle.h"
#include "search/SearchQuery.h"

namespace quillmere {

struct OriginalWordsLook {
    bool showNumbers = false;
    bool red = false;
    std::optional<KeywordMarks> marks;  // for the words carrying a searched number
};

// The verse of the built-in text with that address (a canonical book name).
std::optional<VerseIndex> FindBuiltInVerse(std::string_view book, int chapter, int verse);

// The verse of the built-in text that the parts hold, or nothing (a verse of
// a parallel Bible, or none).
std::optional<VerseIndex> BuiltInVerseOf(const VerseParts& parts);

// Whether the verse text needs DecorateVerseText at all.
bool NeedsOriginalWords(const SearchQuery& query, const OriginalWordsLook& look);

// The verse text with control bytes around and after its words, which the
// later steps of a verse (entities, search marks, italics) pass through as
// they are and ResolveOriginalWords turns into HTML.
std::string DecorateVerseText(std::string_view text, VerseIndex v, const SearchQuery& query,
                              const OriginalWordsLook& look);

// Turns the control bytes in html from position `from` on into the marks,
// the number links and the red spans.
void ResolveOriginalWords(std::string& html, std::size_t from, const OriginalWordsLook& look);

// The number link shown after a word: <sup><a href="G25">G25</a></sup>.
std::string NumberLabelHtml(int code);

}  // namespace quillmere
