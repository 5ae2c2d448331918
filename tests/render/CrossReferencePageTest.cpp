// The cross-reference page: one block per entry of the verse, each followed
// by the verses it refers to.
#include "render/CrossReferencePage.h"

#include "RenderFixture.h"
#include "data/CrossReferences.h"

namespace quillmere::test {
namespace {

// The line of the topics citing John 3:16 that the page begins with.
const std::string John3_16Topics =
    "<p>Topics: <a href=\"topic:CONDESCENSION OF GOD\">CONDESCENSION OF GOD</a>, <a href=\"topic:FAITH\">FAITH</a>, "
    "<a href=\"topic:GIFTS FROM GOD\">GIFTS FROM GOD</a>, <a href=\"topic:GOD\">GOD</a>, "
    "<a href=\"topic:IMMORTALITY\">IMMORTALITY</a>, <a href=\"topic:JESUS, THE CHRIST\">JESUS, THE CHRIST</a>, "
    "<a href=\"topic:LIFE\">LIFE</a>, <a href=\"topic:RIGHTEOUS\">RIGHTEOUS</a>, <a href=\"topic:SALVATION\">SALVATION</a>, "
    "<a href=\"topic:WICKED (PEOPLE)\">WICKED (PEOPLE)</a></p>";


// The book name links to the verse's chapter and the verse number links to the verse's own
// related: page.
const std::string John3_16Heading = R"(<a href="John 3">John</a> <a href="related:John 3:16">3:16</a>)";

class CrossReferencePageTest : public RenderFixture {
protected:
    // ReferenceFirst puts this heading before the verse text in each entry, which the expected
    // strings below assume.
    CrossReferencePageTest() { preferences.verseStyle = VerseStyle::ReferenceFirst; }

    std::string CrossReferencePage(std::string_view q) {
        RenderCrossReferencePage(page, q, range, query, parts);
        return TakePage();
    }

    // The referenced verses as a reference page of their own shows them.
    std::string ReferencedVerses(std::string_view references) {
        // A second page, built from a copy of the preferences with its own view, range, query and
        // parts, so rendering the expected verses leaves the fixture's page and state untouched.
        const Preferences other = preferences;
        RecordingView otherView;
        Page otherPage(other, parallelBible, otherView);
        ReferenceRange r;
        SearchQuery q;
        VerseParts p;
        RenderReferenceList(otherPage, references, r, q, p);
        return otherPage.PageHtml;
    }
};

TEST_F(CrossReferencePageTest, EachEntryOfTheVerseWithItsReferencedVerses) {
    struct Entry {
        std::string phrase;
        std::string listLine;
        std::string markedText;
        std::string references;
    };
    const std::vector<Entry> entries = {
        {"God", "God: lu 2:14;ro 5:8;2co 5:19-21;tit 3:4;1jo 4:9-10,19",
         "For <b>God</b> so loved the world, that he gave his only begotten Son, that whosoever believeth in him "
         "should not perish, but have everlasting life.",
         "lu 2:14;ro 5:8;2co 5:19-21;tit 3:4;1jo 4:9-10,19"},
        {"gave", "gave: joh 1:14,18;ge 22:12;mr 12:6;ro 5:10;ro 8:32",
         "For God so loved the world, that he <b>gave</b> his only begotten Son, that whosoever believeth in him "
         "should not perish, but have everlasting life.",
         "joh 1:14,18;ge 22:12;mr 12:6;ro 5:10;ro 8:32"},
        // A phrase of several words is quoted in the list line only.
        {"that whosoever", "\"that whosoever\": joh 3:15;mt 9:13;1ti 1:15-16",
         "For God so loved the world, that he gave his only begotten Son, <b>that whosoever</b> believeth in him "
         "should not perish, but have everlasting life.",
         "joh 3:15;mt 9:13;1ti 1:15-16"},
    };
    // First the topics of Nave's Topical Bible that cite the verse.
    std::string expected = John3_16Topics;
    // Each entry becomes an orange <h2> with its phrase, then a list line and the verse with the
    // phrase in <b>, then its referenced verses rendered exactly as their own reference list. A
    // single-word phrase stands bare in the list line; a longer one is quoted.
    for (const Entry& e : entries) {
        expected += "<span style='color:#FF9900;'><h2>" + e.phrase + "</h2></span><ul><li>" + e.listLine +
                    "</li><li>" + John3_16Heading + " " + e.markedText + "</li></ul><br><br>" +
                    ReferencedVerses(e.references);
    }
    const std::string page = CrossReferencePage("related:John 3:16");
    // The whole page must equal the concatenation byte for byte, so any extra or reordered block
    // fails.
    EXPECT_EQ(page, expected);

    // The referenced verses carry no marks, and each reference ends with a
    // break, the list with one more.
    const std::string verses = ReferencedVerses(entries[0].references);
    // The referenced verses start with Luke 2:14 in the same heading form, carry no <b>, and the
    // list ends with a double break.
    EXPECT_TRUE(StartsWith(verses, R"(<a href="Luke 2">Luke</a> <a href="related:Luke 2:14">2:14</a> Glory to )"
                                   R"(God in the highest, and on earth peace, good will toward men.<br>)"));
    EXPECT_TRUE(EndsWith(verses, "<br><br>"));
    EXPECT_EQ(CountOf(verses, "<b>"), 0);
    EXPECT_EQ(CountOf(page, "<h2>"), 3);
}

TEST_F(CrossReferencePageTest, APassageShowsTheEntriesOfAllItsVersesInOrder) {
    const struct {
        const char* query;
        std::vector<std::string> verses;  // entry prefixes "Book c:v "
    } rows[] = {
        {"related:John 3:15-17", {"John 3:15 ", "John 3:16 ", "John 3:17 "}},
        // A whole chapter: the entries of all its verses.
        {"related:John 3", {"John 3:"}},
        // The only chapter of a book.
        {"related:Jude 1", {"Jude 1:"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.query);
        std::vector<std::string> phrases;
        // Expected phrases are collected in table order from every entry that starts with one of
        // the row's prefixes. The prefixes of a row never overlap, so each entry is taken at most
        // once.
        for (int i = 0; i < CrossReferenceCount; ++i) {
            const std::string_view entry = CrossReferenceTable[i];
            for (const std::string& verse : row.verses) {
                if (entry.starts_with(verse)) phrases.emplace_back(SplitCrossReference(entry).phrase);
            }
        }
        // Requires more than three entries, so each row really tests ordering across several
        // blocks.
        ASSERT_GT(phrases.size(), 3u);

        const std::string page = CrossReferencePage(row.query);
        EXPECT_EQ(CountOf(page, "<h2>"), static_cast<int>(phrases.size()));
        std::size_t at = 0;
        for (const std::string& phrase : phrases) {
            // Each search starts at the previous match, so the headings must appear in table
            // order.
            at = page.find("<h2>" + phrase + "</h2>", at);
            ASSERT_NE(at, std::string::npos) << phrase;
        }
    }
}

TEST_F(CrossReferencePageTest, QueriesWithoutAReferenceAddNothing) {
    // A bare prefix, an unknown book, a phrase, or a book without a chapter gives no output at
    // all, not even the "not found" line.
    for (std::string_view q : {"related:", "related:xyz", "related:love one another", "related:John"}) {
        SCOPED_TRACE(q);
        EXPECT_EQ(CrossReferencePage(q), "");
    }
}

TEST_F(CrossReferencePageTest, AVerseWithoutEntriesSaysSo) {
    // Genesis 1:13 has topics but no entries, so the topics line is followed by the "not found"
    // line. For "jn 3:40", past the end of John 3, there is no topics line, and the message uses
    // the full book name.
    EXPECT_EQ(CrossReferencePage("related:Genesis 1:13"),
              "<p>Topics: <a href=\"topic:CREATION\">CREATION</a>, <a href=\"topic:DAY\">DAY</a>, "
              "<a href=\"topic:GOD\">GOD</a>, <a href=\"topic:JESUS, THE CHRIST\">JESUS, THE CHRIST</a>, "
              "<a href=\"topic:MIRACLES\">MIRACLES</a></p>No cross references found for Genesis 1:13<br><br>");
    EXPECT_EQ(CrossReferencePage("related:jn 3:40"), "No cross references found for John 3:40<br><br>");
}

// Many phrases are their whole verse, punctuation and parentheses included:
// the whole verse is marked.
TEST_F(CrossReferencePageTest, AWholeVersePhraseMarksTheWholeVerse) {
    const struct {
        const char* query;
        std::string verse;
    } rows[] = {
        {"related:John 3:1", R"(<a href="John 3">John</a> <a href="related:John 3:1">3:1</a> )"
                             "<b>There was a man of the Pharisees, named Nicodemus, a ruler of the Jews:</b>"},
        {"related:Leviticus 18:27",
         R"(<a href="Leviticus 18">Leviticus</a> <a href="related:Leviticus 18:27">18:27</a> )"
         "<b>(For all these abominations have the men of the land done, which [<i>were</i>] before you, and the land "
         "is defiled;)</b>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.query);
        // The whole verse, parentheses and the supplied word's italics included, sits inside one
        // <b> pair.
        EXPECT_NE(CrossReferencePage(row.query).find("</li><li>" + row.verse + "</li></ul><br><br>"), std::string::npos);
    }
}

TEST_F(CrossReferencePageTest, TheVerseOfAnEntryFollowsTheVerseStyle) {
    // With NumberedQuotation, the entry's verse is quoted first and the heading follows in
    // parentheses.
    preferences.verseStyle = VerseStyle::NumberedQuotation;
    const std::string page = CrossReferencePage("related:John 3:16");
    EXPECT_NE(page.find("</li><li>\"For <b>God</b> so loved the world, that he gave his only begotten Son, that "
                        "whosoever believeth in him should not perish, but have everlasting life.\" (" +
                        John3_16Heading + ")</li></ul><br><br>"),
              std::string::npos);
}

}  // namespace
}  // namespace quillmere::test
