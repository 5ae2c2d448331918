// What the page tests share: a view that keeps the last page it was given,
// the page with default preferences, the dispatcher's work objects, and a
// made-up parallel Bible built from the built-in text.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/VerseStore.h"
#include "refs/References.h"
#include "render/Page.h"
#include "render/VerseRenderer.h"
#include "search/SearchQuery.h"
#include "settings/ParallelBible.h"
#include "settings/Preferences.h"

namespace quillmere::test {

class RecordingView : public PageView {
public:
    void SetPage(const std::string& html) override {
        lastPage = html;
        ++pagesShown;
    }

    std::string lastPage;
    int pagesShown = 0;
};

// Book n (1-based) of the made-up parallel Bible is called "Book<n>".
inline std::string NumberedBookName(int book) {
    return "Book" + std::to_string(book + 1);
}

class RenderFixture : public ::testing::Test {
protected:

    // The page body built so far, taken out of the page.
    std::string TakePage() {
        std::string body = std::move(page.PageHtml);
        page.PageHtml.clear();
        return body;
    }

    std::string ReferencePage(std::string_view reference) {
        RenderReferenceList(page, reference, range, query, parts);
        return TakePage();
    }

    // Every verse of the built-in text under the book names given, the way a
    // parallel Bible file holds it, loaded and shown.
    void LoadParallelBible(const std::function<std::string(int)>& bookName = NumberedBookName) {
        parallelVerses.assign(VerseCount, std::string());
        parallelBookNames.clear();
        for (int book = 0; book < BookCount; ++book) {
            const std::string name = bookName(book);
            parallelBookNames.push_back(name);
            for (VerseIndex i = BookFirstVerseTable[book]; i < BookFirstVerseTable[book + 1]; ++i) {
                const std::string_view verse = VerseTable[i];
                const std::string_view builtInName = SplitVerseString(verse).book;
                parallelVerses[i] = name + std::string(verse.substr(builtInName.size()));
            }
        }
        UseParallelLines();
    }
    // The parallel Bible made again from parallelVerses and
    // parallelBookNames, after a test has changed them.
    void UseParallelLines() { parallelBible = ParallelBible("made.qmpar", parallelVerses, parallelBookNames); }

    Preferences preferences = DefaultPreferences();
    std::vector<std::string> parallelVerses;
    std::vector<std::string> parallelBookNames;
    ParallelBible parallelBible;
    RecordingView view;
    Page page{preferences, parallelBible, view};
    ReferenceRange range;
    SearchQuery query;
    VerseParts parts;
};

// Occurrences of what in text.
// A query of the given terms, as the keyword parser leaves them.
struct Term {
    std::string text;
    bool phrase = false;
};

inline SearchQuery QueryOf(const std::vector<Term>& terms) {
    SearchQuery q;
    for (const Term& t : terms) {
        q.terms[q.termCount] = t.text;
        q.termIsPhrase[q.termCount] = t.phrase;
        ++q.termCount;
    }
    return q;
}

inline int CountOf(std::string_view text, std::string_view what) {
    int count = 0;
    for (std::size_t p = text.find(what); p != std::string_view::npos; p = text.find(what, p + what.size()))
        ++count;
    return count;
}

inline bool StartsWith(std::string_view text, std::string_view start) { return text.starts_with(start); }
inline bool EndsWith(std::string_view text, std::string_view end) { return text.ends_with(end); }

}  // namespace quillmere::test
