// The check of verses against one query, set up once for a whole search.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/VerseStore.h"
#include "search/SearchQuery.h"

namespace quillmere {

// Checks verses against one query. It prepares the terms once and reuses
// its buffers, so that checking a verse allocates nothing, and keeps its own
// copy of the query.
//
// A verse is compared in its normal form t: letters lower-cased, every other
// character a space, runs of spaces collapsed, one space padded at each end.
// Most terms need less: for a needle made of letters only, "t contains
// ' ' + needle + ' '" holds exactly when the needle is a whole word of the
// verse, and that can be seen in the mapped text (letters lower-cased,
// everything else a space, padded) without collapsing it. Only needles with
// spaces in them (phrases, "god s") need t itself, and t is built only when
// the letters of every such needle occur in the verse at all. Since a verse
// must hold every term, the terms are checked rarest first and each
// distinct one once.
class VerseMatcher {
public:
    // foldBeyondAscii: the verses may be in another language (a parallel
    // Bible): a verse with bytes of 0x80 and above is compared in its folded
    // form (letters without case and accents, everything else a space).
    VerseMatcher(const SearchQuery& query, bool extensive, bool foldBeyondAscii = false);

    // text is VerseTextOf(verse); verse serves the scope, book and chapter
    // tests; index is the verse's place in the built-in text, -1 for a verse
    // of another text (which carries no Strong's numbers).
    bool Matches(std::string_view text, std::string_view verse, VerseIndex index = -1);

private:
    struct Needle {
        std::string text;     // the term, its stem, or the exclusion
        bool forms = false;   // the stem plus one of FormEndings, as a whole word
        bool mapped = false;  // letters only: decided on the mapped text
        std::string letters;  // its longest run of letters: must occur in the verse
        std::string spaced;   // " " + text + " ", for a word beyond ASCII
        int verses = 0;       // about how many verses hold it, to check rare ones first
    };
    static Needle MakeNeedle(std::string text, bool forms);
    static bool Holds(std::string_view t, const Needle& needle);

    // A term or exclusion as the verses are compared: folded with them.
    std::string Compared(const std::string& term) const;
    bool PassesRestrictions(std::string_view verse);
    bool BookPasses(std::string_view book) const;
    void MapText(std::string_view text);
    void CollapseMapped();
    bool LettersOccur(const Needle& needle) const;

    std::string scope_;
    std::string book_;
    std::string chapter_;
    std::vector<Needle> terms_;
    std::vector<Needle> exclusions_;
    SearchQuery numbers_;  // the query's numbers only
    bool hasNumbers_ = false;
    bool foldBeyondAscii_ = false;

    std::string lastBook_;  // the book of the verse before, and its verdict
    bool lastBookKnown_ = false;
    bool lastBookPasses_ = false;

    std::string mapped_;     // " " + mapped text + " "
    std::string collapsed_;  // t
};

}  // namespace quillmere
