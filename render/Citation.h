// Verses copied with their reference: the citation of a list of verses in
// plain text and in HTML, as the reader's choices have it (the reference
// after or before the text, the version's name, verse numbers, the
// translators' supplied words in italics, in brackets or plain). Verses that
// follow one another make one quotation under one reference; a gap or
// another book starts the next quotation on a line of its own.
#pragma once

#include <span>
#include <string>

#include "data/VerseStore.h"
#include "settings/Preferences.h"

namespace quillmere {

inline constexpr std::string_view CitationVersionName = "KJV";

struct Citation {
    std::string text;  // plain text, quotations separated by line breaks
    std::string html;  // one paragraph for each quotation
};

// The citation of the verses in the order given (repeats and verse numbers
// outside the text are left out); empty for no verses.
Citation CiteVerses(std::span<const VerseIndex> verses, const CitationChoices& choices);

// The reference of a run of verses that follow one another:
// "John 3:16", "John 3:16-18", "John 3:36-4:2", "Obadiah 1:1-21".
std::string RunReference(VerseIndex first, VerseIndex last);

}  // namespace quillmere
