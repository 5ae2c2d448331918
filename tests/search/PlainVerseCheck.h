// The verse check as plainly as it can be written, the reference for the
// check with shortcuts (VerseMatcher). Used by the tests and the fuzz target.
#pragma once

#include <string>
#include <string_view>

#include "data/AsciiText.h"
#include "search/SearchQuery.h"
#include "search/WordForms.h"
#include "tests/search/VerseChecks.h"

namespace quillmere::plaincheck {

inline bool Has(const std::string& t, const std::string& needle) { return t.find(needle) != std::string::npos; }

// The check as plainly as it can be written: normalise the whole verse,
// then look for each needle.
inline bool PlainVerseMatches(const SearchQuery& q, std::string_view text, std::string_view verse, bool extensive) {
    if (q.termCount == 0) return false;
    if (!q.scope.empty() && !InScope(q, verse)) return false;
    if (!q.book.empty()) {
        if (!InBook(q, verse)) return false;
        if (!q.chapter.empty() && !InChapter(q, verse)) return false;
    }
    const std::string t = NormaliseSearchText(AsciiLower(text), true, true);
    for (int i = 0; i < q.termCount; ++i) {
        if (q.termIsPhrase[i] || !extensive) {
            if (!Has(t, " " + q.terms[i] + " ")) return false;
            continue;
        }
        const std::string stem = StemWord(q.terms[i]);
        if (!Has(t, " " + stem)) return false;
        bool form = false;
        for (const std::string_view e : FormEndings) form = form || Has(t, " " + stem + std::string(e) + " ");
        if (!form) return false;
    }
    for (int i = 0; i < q.exclusionCount; ++i) {
        if (Has(t, " " + q.exclusions[i] + " ")) return false;
    }
    return true;
}

}  // namespace quillmere::plaincheck
