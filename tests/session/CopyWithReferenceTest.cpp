// The verses a selection in the page covers, found from its text.
#include "session/CopyWithReference.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/DispatchSupport.h"

namespace quillmere::test {
namespace {

// The page as the reader sees it: tags out, entities read.
std::string VisibleText(const std::string& html) {
    std::string text;
    bool inTag = false;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<') {
            inTag = true;
        } else if (c == '>') {
            inTag = false;
            if (html.compare(i - 3, 4, "<br>") == 0) text += '\n';
        } else if (!inTag) {
            text += c;
        }
    }
    return text;
}

std::string RefsOf(const std::vector<VerseIndex>& verses) {
    std::string refs;
    for (const VerseIndex v : verses) {
        const VerseAddress a = SplitVerseString(VerseTable[v]);
        if (!refs.empty()) refs += ';';
        refs += std::string(a.book) + " " + std::string(a.chapter) + ":" + std::string(a.verse);
    }
    return refs;
}

class CopyWithReferenceTest : public ::testing::Test {
protected:
    // The page of the query in the verse style, and the part of its text
    // from the first occurrence of `from` to the end of `to` after it.
    std::string Selection(const std::string& query, VerseStyle style, std::string_view from, std::string_view to) {
        preferences.verseStyle = style;
        DispatchQuery(query, context);
        const std::string text = VisibleText(view.page);
        const std::size_t start = text.find(from);
        const std::size_t end = text.find(to, start);
        EXPECT_NE(start, std::string::npos) << from;
        EXPECT_NE(end, std::string::npos) << to;
        if (start == std::string::npos || end == std::string::npos) return {};
        return text.substr(start, end + to.size() - start);
    }

    Preferences preferences = DefaultPreferences();
    ParallelBible none;
    LastPageView view;
    YesHost host;
    Page page{preferences, none, view};
    QueryContext context{page, host};
};

TEST_F(CopyWithReferenceTest, TheSelectionsVersesInEveryVerseStyle) {
    using enum VerseStyle;
    struct Case {
        const char* query;
        VerseStyle style;
        const char* from;  // the selection, as the reader drags it
        const char* to;
        const char* verses;
    } cases[] = {
        // Within one verse, cut words at both ends.
        {"John 3", NumberedQuotation, "d so loved the wor", "ld, that he ga", "John 3:16"},
        {"John 3", ReferenceFirst, "so loved", "everlasting li", "John 3:16"},
        // Across verses, with their numbers and references in the selection.
        {"John 3", NumberedQuotation, "loved the world", "might be saved", "John 3:16;John 3:17"},
        {"John 3", Quotation, "loved the world", "that the world through him", "John 3:16;John 3:17"},
        {"John 3:15-17", Quotation, "should not perish, but have eternal", "condemn the world", "John 3:15;John 3:16;John 3:17"},
        // A search page: the verses between other verses and their references.
        {"love joy", NumberedQuotation, "Rejoice not, O Israel", "in his love", "Hosea 9:1;Zephaniah 3:17"},
        {"love joy", ReferenceFirst, "Rejoice ye with Jerusalem", "Rejoice not", "Isaiah 66:10;Hosea 9:1"},
        // The same words in every verse: the words around them place them.
        {"Ps 136", NumberedQuotation, "O give thanks unto the God of gods", "O give thanks to the Lord of lords",
         "Psalms 136:2;Psalms 136:3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.query) + " / " + c.from);
        const std::string selection = Selection(c.query, c.style, c.from, c.to);
        EXPECT_EQ(RefsOf(SelectedVerses(selection, page.LastPageVerses())), c.verses);
    }
}

TEST_F(CopyWithReferenceTest, NothingSelectedTakesThePageAndForeignTextNothing) {
    DispatchQuery("Jn 3:15-17", context);
    EXPECT_EQ(RefsOf(SelectedVerses("", page.LastPageVerses())), "John 3:15;John 3:16;John 3:17");
    EXPECT_EQ(RefsOf(SelectedVerses(" \n 16 ", page.LastPageVerses())), "John 3:15;John 3:16;John 3:17");
    EXPECT_EQ(RefsOf(SelectedVerses("the quick brown fox jumps", page.LastPageVerses())), "");
    // The heading alone names no verse of the text.
    EXPECT_EQ(RefsOf(SelectedVerses("Jn 3:15-17", page.LastPageVerses())), "");
    const std::vector<int> noPage;
    EXPECT_TRUE(SelectedVerses("For God so loved", noPage).empty());
    EXPECT_TRUE(CitationForCopy("", noPage, {}).text.empty());
}

TEST_F(CopyWithReferenceTest, TheCitationOfASelection) {
    const std::string selection = Selection("John 3", VerseStyle::NumberedQuotation, "For God so", "everlasting life.");
    EXPECT_EQ(CitationForCopy(selection, page.LastPageVerses(), {}).text,
              "\"For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him "
              "should not perish, but have everlasting life.\" John 3:16 KJV");
}

}  // namespace
}  // namespace quillmere::test
