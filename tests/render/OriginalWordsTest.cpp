// The original words in verses (numbers shown, the words of Jesus in red,
// the words of a searched number marked) and the word-study part of a page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/OriginalWords.h"
#include "render/WordStudyPage.h"
#include "search/SearchQuery.h"
#include "tests/render/RenderFixture.h"

namespace quillmere {
namespace {

using test::CountOf;

class OriginalWords : public test::RenderFixture {
protected:
    // Sets the two display options and renders the reference as a page.
    std::string PageWith(std::string_view reference, bool numbers, bool red) {
        preferences.showNumbers = numbers;
        preferences.wordsOfJesusInRed = red;
        return ReferencePage(reference);
    }
    // The verse as a hit of the keyword query.
    std::string Hit(std::string_view reference, std::string_view keywords) {
        // Renders the reference list to fill range, query and parts. TakePage then throws away the
        // HTML, since only the parts are needed.
        RenderReferenceList(page, reference, range, query, parts);
        TakePage();
        // Prepares the query from the keywords with the current preferences, so the highlighting
        // setting changes what is marked.
        PrepareKeywordSearch(query, keywords, preferences, parallelBible);
        // Renders the one verse with that query.
        return RenderVerse(parts, VerseStyle::Quotation, SingleVerse, {}, query, VerseLookOf(page));
    }
};

TEST_F(OriginalWords, OptionsOnAndOff) {
    struct Case {
        const char* reference;
        bool numbers;
        bool red;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    // Numbers follow each tagged word as a linked superscript. A tag over several words follows
    // the last of them ("In the beginning"), and "only" and "begotten" both carry G3439. Red wraps
    // the spoken words in a coloured span, with the opening quote outside it.
    const Case cases[] = {
        {"John 3:16", false, false, {"For God so loved the world"}, {"<sup>", "#CC0000"}},
        {"John 3:16", true, false,
         {"loved<sup><small><a href=\"G25\">G25</a></small></sup> the<sup>",
          "only<sup><small><a href=\"G3439\">G3439</a></small></sup> begotten<sup><small><a href=\"G3439\">"},
         {"#CC0000"}},
        {"John 3:16", false, true, {"\"<span style='color:#CC0000;'>For God so loved", "everlasting life</span>."},
         {"<sup>"}},
        // Untagged words stay bare; supplied words keep their italics.
        {"Genesis 1:1-2", true, true,
         {"In the beginning<sup><small><a href=\"H7225\">", "[<i>was</i>]"},
         {"#CC0000", "In<sup>"}},
        // Jesus speaks from the middle of the verse on.
        {"John 3:3", false, true, {"said unto him, <span style='color:#CC0000;'>Verily"}, {"<span style='color:#CC0000;'>Jesus"}},
    };
    for (const Case& c : cases) {
        const std::string html = PageWith(c.reference, c.numbers, c.red);
        for (const char* p : c.present) EXPECT_NE(html.find(p), std::string::npos) << c.reference << ": " << p << "\n" << html;
        for (const char* a : c.absent) EXPECT_EQ(html.find(a), std::string::npos) << c.reference << ": " << a;
        // None of the control bytes listed may reach the page.
        EXPECT_EQ(html.find_first_of("\x01\x02\x03\x04\x05\x06"), std::string::npos) << c.reference;
    }
}

TEST_F(OriginalWords, TheWordsOfASearchedNumberAreMarked) {
    // Searching G2889 marks both words tagged with it, "the" and "world".
    EXPECT_NE(Hit("John 3:16", "G2889").find("so loved <b>the</b> <b>world</b>, that"), std::string::npos);
    // Marked once when a word is also a search term.
    const std::string both = Hit("John 3:16", "world G2889");
    EXPECT_NE(both.find("<b>the</b> <b>world</b>,"), std::string::npos) << both;
    // No bold inside bold.
    EXPECT_EQ(CountOf(both, "<b><b>"), 0) << both;
    // Highlighting off: nothing marked.
    preferences.highlighting = false;
    EXPECT_EQ(Hit("John 3:16", "G2889").find("<b>"), std::string::npos);
}

TEST(WordStudy, RenderingsFromTheAlignment) {
    struct Case {
        const char* number;
        std::vector<Rendering> first;
    };
    const Case cases[] = {
        {"G26", {{"love", 81}, {"charity", 28}, {"the love", 4}}},
        {"H7225", {{"beginning", 18}, {"firstfruits", 10}, {"first", 9}, {"chief", 8}}},
        // Most verses tag "begotten" alone; John 3:16 tags "only begotten".
        {"G3439", {{"begotten", 4}, {"only", 2}}},
    };
    // Only the first renderings are checked, in order: the counts shown fall from first to last.
    for (const Case& c : cases) {
        const std::vector<Rendering> all = RenderingsOf(*ParseStrongsNumber(c.number));
        // Makes sure the indexes below stay in range.
        ASSERT_GE(all.size(), c.first.size()) << c.number;
        for (std::size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(all[i].words, c.first[i].words) << c.number;
            EXPECT_EQ(all[i].count, c.first[i].count) << c.number << " " << c.first[i].words;
        }
    }
}

TEST(WordStudy, BooksAndRelatedNumbers) {
    const StrongsCode g25 = *ParseStrongsNumber("G25");
    const std::vector<int> books = BookCountsOf(g25);
    int total = 0;
    for (const int n : books) total += n;
    // The per-book counts add up to the number of verses that have the number.
    EXPECT_EQ(total, static_cast<int>(VersesWithNumber(g25).size()));
    EXPECT_EQ(books[42], 27);  // John
    // Index 0 is the first book, which has no verse with G25.
    EXPECT_EQ(books[0], 0);
    const auto named = NumbersNamedBy(g25);
    // G5368 is among the numbers NumbersNamedBy gives for G25.
    EXPECT_NE(std::find(named.begin(), named.end(), *ParseStrongsNumber("G5368")), named.end());
    const auto naming = NumbersNaming(g25);
    // G26 and G27 are both among the numbers NumbersNaming gives for G25.
    EXPECT_NE(std::find(naming.begin(), naming.end(), *ParseStrongsNumber("G26")), naming.end());
    EXPECT_NE(std::find(naming.begin(), naming.end(), *ParseStrongsNumber("G27")), naming.end());
}

TEST(WordStudy, PopupOfAWord) {
    // No numbers give no popup.
    EXPECT_EQ(WordPopupHtml({}), "");
    const std::string popup = WordPopupHtml({*ParseStrongsNumber("H430")});
    EXPECT_NE(popup.find("el-o-heem'"), std::string::npos);
    EXPECT_NE(popup.find("<a href=\"H430\">H430</a>"), std::string::npos);
    // A long definition is cut at a space, never inside a letter.
    const std::string long_ = WordPopupHtml({*ParseStrongsNumber("G1722")});
    // The cut definition ends with " ..." before the closing div.
    EXPECT_NE(long_.find(" ...</div>"), std::string::npos) << long_;
}

}  // namespace
}  // namespace quillmere
