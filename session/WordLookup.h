// The word under the pointer in a page: the page script names the verse
// links around it and the verse's text up to the word (session/
// PageMessages.h); this finds the verse and the word's ordinal in it, so
// that the pages themselves need not carry the numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/VerseStore.h"

namespace quillmere {

struct WordInVerse {
    VerseIndex verse = 0;
    int word = 0;  // ordinal of the word among the verse's runs of letters
};

// The verse of a link "related:John 3:16" (one verse of the built-in text).
std::optional<VerseIndex> VerseOfLink(std::string_view link);

// The word whose verse text, up to the word, is `before`: the verse of the
// previous link or else of the next one whose words begin with the words
// of `before` (its last word may be cut short).
std::optional<WordInVerse> FindWordAt(std::string_view previousLink, std::string_view nextLink,
                                      std::string_view before);

// The popup's HTML for the word; empty when it carries no number.
std::string PopupForWord(const WordInVerse& word);

// The query of the word-study page of the word's first number ("G25"); empty
// when it carries none.
std::string StudyQueryForWord(const WordInVerse& word);

}  // namespace quillmere
