/*
 * Tests how bookmarks, notes and highlights are moved in and out through JSON, Markdown and CSV,
 * and how written references become passages and verse keys. Sample builds records full of quotes,
 * markup, control bytes, line breaks and a passage that crosses books, so each format's quoting is
 * exercised. JSON must give back equal records, and hand-written JSON with loose references must
 * be read. Bad JSON must be refused with an error naming its cause, and the line for syntax
 * faults. Markdown and CSV are checked by finding expected fragments in the output, and the
 * Passages test checks that parsed references print in a normal form that parses back to the same
 * passage.
 */
#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "personal/Exchange.h"
#include "personal/Passages.h"

namespace quillmere {
namespace {

using test::P;

// Shared records for the exchange tests. The bookmark fields run id, passage, label, folder,
// created, and the note fields run id, passage, text, created, modified, as the CSV columns below
// show.
PersonalData Sample() {
    PersonalData d;
    // The third bookmark spans two books. Its label is built with an explicit length of 11 so that
    // every listed byte, non-printing and high ones included, is kept, and its folder holds a
    // backslash.
    d.bookmarks = {{0, P("John 3:16"), "God \"so\" loved, <b>", "Gospels", 1700000000},
                   {0, P("Ps 23"), "", "", 5},
                   {0, Passage{P("Gen 50:26").first, P("Ex 1:1").first}, std::string("bytes \x01\x7f\xff\xc3\xa9", 11), "a\\b", 0}};
    // Note text mixes LF, CRLF, a tab, quotes and Markdown symbols, so each exporter's quoting is
    // put to the test.
    d.notes = {{0, P("Rom 8:28-30"), "line one\nline two, \"quoted\"\r\n\ttab # * _ [x]", 10, 20},
               {0, P("Rev 22:21"), "", 0, 0}};
    // Verse index 0 is Genesis 1:1 and 31101 is Revelation 22:21, as the Markdown and CSV checks
    // below show, so both ends of the verse range are covered.
    d.highlights = {{0, "yellow"}, {31101, "pink"}};
    return d;
}

TEST(Exchange, JsonRoundTripGivesTheSameRecords) {
    const PersonalData d = Sample();
    std::string error;
    // Records must come back equal field by field, bytes and ids included.
    const auto back = ImportJson(ExportJson(d), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->bookmarks, d.bookmarks);
    EXPECT_EQ(back->notes, d.notes);
    EXPECT_EQ(back->highlights, d.highlights);
    // A default PersonalData must still export to a document that imports without error.
    const auto empty = ImportJson(ExportJson({}), error);
    ASSERT_TRUE(empty) << error;
    EXPECT_TRUE(empty->Empty());
}

TEST(Exchange, JsonWrittenByHandIsReadByReferences) {
    std::string error;
    const auto d = ImportJson(R"({"format": "quillmere-personal-data", "version": 1,
        "bookmarks": [{"passage": "jn 3:16-18", "label": "caf\u00e9 \ud83d\ude00"}],
        "highlights": [{"verse": "Ps 23:1-2", "colour": "green"}]})",
                              error);
    ASSERT_TRUE(d) << error;
    ASSERT_EQ(d->bookmarks.size(), 1u);
    EXPECT_EQ(d->bookmarks[0].passage, P("John 3:16-18"));
    EXPECT_EQ(d->bookmarks[0].label, "caf\xc3\xa9 \xf0\x9f\x98\x80");
    // The one highlight entry covers Ps 23:1-2, so it expands to one highlight per verse, which
    // gives two.
    EXPECT_EQ(d->highlights.size(), 2u);
}

TEST(Exchange, BadJsonIsRefusedWithItsLine) {
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {"", "line 1: the data ends too early"},
        {"{\n\"format\": \"quillmere-personal-data\",\n\"version\": 1,\n\"notes\": [1 2]}", "line 4: a ',' or ']'"},
        {"{\"format\": \"other\"}", "not a file of bookmarks"},
        {"{\"format\": \"quillmere-personal-data\", \"version\": 2}", "newer version"},
        {"{\"format\": \"quillmere-personal-data\", \"version\": 1, \"notes\": [{\"passage\": \"Hezekiah 1:1\"}]}",
         "note 1 names no verse"},
        {"{\"format\": \"quillmere-personal-data\", \"version\": 1, \"highlights\": [{\"verse\": \"Jn 1:1\"}]}",
         "highlight 1"},
        {"{\"format\": \"quillmere-personal-data\", \"version\": 1, \"bookmarks\": 5}", "not a list"},
        {"{\"a\": \"\\x\"}", "unknown escape"},
        {"{\"a\": \"open", "closing quote"},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]", "nested too deeply"},
        {"{} x", "text after the end"},
    };
    // Each case must be refused, and its error must contain the expected fragment, not match it
    // exactly.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ImportJson(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }
}

TEST(Exchange, MarkdownAndCsvCarryTheVersesAndQuoteTheirText) {
    const PersonalData d = Sample();
    const std::string md = ExportMarkdown(d);
    // Bookmarks are grouped under a heading for their folder, and < and > in labels are
    // backslash-escaped so Markdown does not read them as HTML.
    EXPECT_NE(md.find("### Gospels\n\n- **John 3:16**: God \"so\" loved, \\<b\\>"), std::string::npos) << md;
    // A note's heading is its full passage, followed by the verse text quoted with verse numbers,
    // so the export needs the Bible text.
    EXPECT_NE(md.find("### Romans 8:28-30\n\n> 28 And we know that all things work together for good"),
              std::string::npos);
    // A newline inside a note becomes two trailing spaces and a newline, which Markdown renders as
    // a line break.
    EXPECT_NE(md.find("line one  \nline two"), std::string::npos);
    EXPECT_NE(md.find("- **Genesis 1:1** (yellow): In the beginning God created the heaven and the earth."),
              std::string::npos);
    const std::string csv = ExportCsv(d);
    // The header names all eight columns, and every row ends in CRLF.
    EXPECT_EQ(csv.substr(0, csv.find('\n') + 1), "kind,reference,folder,label,colour,text,created,modified\r\n");
    // Fields with a comma or quote are enclosed in quotes with inner quotes doubled. Unused
    // columns stay empty, and the references are written out in full.
    EXPECT_NE(csv.find("bookmark,John 3:16,Gospels,\"God \"\"so\"\" loved, <b>\",,,1700000000,\r\n"), std::string::npos)
        << csv;
    // Line breaks inside a quoted field are kept as they are, the CRLF included.
    EXPECT_NE(csv.find("note,Romans 8:28-30,,,,\"line one\nline two, \"\"quoted\"\"\r\n\ttab # * _ [x]\",10,20\r\n"),
              std::string::npos);
    EXPECT_NE(csv.find("highlight,Revelation 22:21,,,pink,,,\r\n"), std::string::npos);
    // The format is chosen by file extension with case ignored. An unknown extension gives no
    // format.
    EXPECT_EQ(ExchangeFormatOf("a.MD"), ExchangeFormat::Markdown);
    EXPECT_EQ(ExchangeFormatOf("b.csv"), ExchangeFormat::Csv);
    EXPECT_EQ(ExchangeFormatOf("c.Json"), ExchangeFormat::Json);
    EXPECT_FALSE(ExchangeFormatOf("d.txt"));
}

// Each reference must parse, print in normal form, and the printed form must parse back to the
// same passage.
TEST(Passages, ReferencesBecomePassagesAndBack) {
    const struct {
        const char* reference;
        const char* text;
    } cases[] = {
        {"jn 3:16", "John 3:16"},
        {"John 3:16-18", "John 3:16-18"},
        {"Jn 3:36;jn 4:1-2", "John 3:36;John 4:1-2"},
        {"ps 23", "Psalms 23"},
        {"Luke6-7", "Luke 6-7"},
        {"jn3:16,18", "John 3:16-18"},
        {"ob 1", "Obadiah 1"},
        {"Rev 22:21", "Revelation 22:21"},
        {"gen 50:26;ex 1:1", "Genesis 50:26;Exodus 1:1"},
        {"jn 3:36;jn 4;jn 5;jn 6:1", "John 3:36;John 4-5;John 6:1"},
    };
    // A passage holds one span from a first to a last verse. "jn3:16,18" therefore reads as 16-18,
    // and a span that crosses chapters prints piece by piece: John 3:36 to 6:1 prints as John
    // 3:36;John 4-5;John 6:1, with the whole chapters in between written as a chapter range.
    for (const auto& c : cases) {
        const auto p = PassageOfReference(c.reference);
        ASSERT_TRUE(p) << c.reference;
        EXPECT_EQ(PassageText(*p), c.text) << c.reference;
        EXPECT_EQ(PassageOfReference(PassageText(*p)), p) << c.reference;
    }
    // Refused: empty text, a plain word, a verse past the chapter's end, an unknown book, and a
    // reference with a prefix before it.
    for (const char* none : {"", "love", "Jn 99:1", "Hezekiah 1:1", "related:jn 3:16"}) {
        EXPECT_FALSE(PassageOfReference(none)) << none;
    }
    // Keys and verse indexes must convert both ways unchanged, the first and last index included.
    for (VerseIndex v : {0, 1, 23144, 23145, 31101}) EXPECT_EQ(VerseOfKey(VerseKeyOf(v)), v);
    // A key packs book, chapter and verse as decimal digits: John 3:16 gives 43, 003, 016.
    EXPECT_EQ(VerseKeyOf(P("John 3:16").first), 43003016);
    EXPECT_FALSE(VerseOfKey(43003099));
    EXPECT_FALSE(VerseOfKey(67001001));
}

}  // namespace
}  // namespace quillmere
