/*
 * Tests the named scopes that cover groups of books. Each code maps to a verse range through
 * ScopeVerseRange and to a comma-wrapped book list through ScopeBookList. The two must agree with
 * the book boundaries from BookVerseRange. CanonicalScope and IsScopeName turn typed names,
 * abbreviations and aliases into these codes.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/Scopes.h"
#include "refs/BookNames.h"

namespace quillmere {
namespace {

TEST(Scopes, VerseRangesFollowFromBookLists) {
    const struct {
        const char* code;
        VerseRange range;
        int verses;
    } rows[] = {
        {"OT", {0, 23145}, 23145},          {"LAW", {0, 5852}, 5852},
        {"HISTORY", {5852, 12870}, 7018},   {"WISDOM", {12870, 17655}, 4785},
        {"PROPHETS", {17655, 23145}, 5490}, {"MAJORPROPHET", {17655, 22095}, 4440},
        {"MINORPROPHET", {22095, 23145}, 1050}, {"NT", {23145, 31102}, 7957},
        {"GOSPELS", {23145, 26924}, 3779},  {"EPISTLES", {27931, 30698}, 2767},
        {"PAUL", {27931, 29964}, 2033},     {"GENERALEPISTLES", {29964, 30698}, 734},
    };
    for (const auto& r : rows) {
        const auto range = ScopeVerseRange(r.code);
        ASSERT_TRUE(range) << r.code;
        EXPECT_EQ(*range, r.range) << r.code;
        EXPECT_EQ(range->end - range->first, r.verses) << r.code;

        // The range runs from the first book of the list to the end of its last.
        const std::string_view list = ScopeBookList(r.code);
        // Leading and trailing commas let ",Name," match whole book names only, so ",John," never
        // hits "1 John".
        ASSERT_TRUE(list.starts_with(",") && list.ends_with(","));
        const std::string_view inner = list.substr(1, list.size() - 2);
        const std::string first(inner.substr(0, inner.find(',')));
        const std::string last(inner.substr(inner.rfind(',') + 1));
        EXPECT_EQ(range->first, BookVerseRange(first).first) << r.code;
        EXPECT_EQ(range->end, BookVerseRange(last).end) << r.code;
        // A run of consecutive books: every book in the range is listed.
        for (int b = BookNumber(first) - 1; b < BookNumber(last); ++b) {
            // BookNumber counts from 1 while BookNameTable counts from 0. The loop therefore runs
            // over the table indexes from the first listed book through the last, proving the list
            // has no holes.
            EXPECT_NE(list.find("," + std::string(BookNameTable[b]) + ","), std::string_view::npos) << r.code;
        }
    }
    // Codes are matched exactly here. Lower-case or abbreviated forms are handled by
    // CanonicalScope, not ScopeVerseRange.
    EXPECT_FALSE(ScopeVerseRange("ot"));
    EXPECT_FALSE(ScopeVerseRange("foo"));
    EXPECT_EQ(ScopeBookList("foo"), "");
    EXPECT_EQ(ScopeBookList(""), "");
}

TEST(Scopes, HebrewsIsAGeneralEpistleNotPauls) {
    EXPECT_NE(ScopeBookList("GENERALEPISTLES").find(",Hebrews,"), std::string_view::npos);
    EXPECT_NE(ScopeBookList("EPISTLES").find(",Hebrews,"), std::string_view::npos);
    EXPECT_EQ(ScopeBookList("PAUL").find(",Hebrews,"), std::string_view::npos);
    // Only NT lists Acts and Revelation. EPISTLES starts at Romans (27931), which is where Acts
    // ends.
    for (const auto& s : ScopeTable) {
        if (std::string_view(s.code) != "NT") {
            EXPECT_EQ(s.bookList.find(",Acts,"), std::string_view::npos) << s.code;
            EXPECT_EQ(s.bookList.find(",Revelation,"), std::string_view::npos) << s.code;
        }
    }
}

TEST(Scopes, Names) {
    const struct {
        const char* name;
        const char* canonical;
        bool isScope;
    } rows[] = {
        {"O.T.", "OT", true},
        {"o.t", "OT", true},
        {"Minor", "MINORPROPHET", true},
        {"MAJORPROPHET", "MAJORPROPHET", true},
        {"major prophets", "MAJORPROPHET", true},
        {"major  prophets", "major  prophets", false},
        {"GOSPELS", "GOSPELS", true},
        {"Gospels", "GOSPELS", true},
        {"nt", "NT", true},
        {"NT", "NT", true},
        {"old testament", "OT", true},
        {"pentateuch", "LAW", true},
        {"general", "GENERALEPISTLES", true},
        {"pauls epistles", "PAUL", true},
        {"foo.", "foo", false},
        {"Foo..", "Foo.", false},
        {"", "", false},
        {".", "", false},
    };
    // A single trailing dot is dropped ("Foo.." keeps one). A name that is no scope comes back
    // otherwise as typed, and "major  prophets" with two blanks is not an alias.
    for (const auto& r : rows) {
        EXPECT_EQ(CanonicalScope(r.name), r.canonical) << r.name;
        EXPECT_EQ(IsScopeName(r.name), r.isScope) << r.name;
    }
    EXPECT_EQ(ScopeAliasCount, 36);
}

}  // namespace
}  // namespace quillmere
