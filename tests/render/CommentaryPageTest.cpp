// The commentary page, the library page and the commentary link of verse
// headings, made from plain data.
#include "render/CommentaryPage.h"

#include "RenderFixture.h"
#include "render/LibraryPage.h"

namespace quillmere::test {
namespace {

// Adds nothing to RenderFixture, which supplies page, preferences, range, query, parts and the
// page helpers.
class CommentaryPageTest : public RenderFixture {};

// Returns the first verse whose table string starts with the text, or -1. Callers end the text
// with a space so "John 3:1" cannot also match "John 3:10".
VerseIndex IndexOf(std::string_view start) {
    for (VerseIndex i = 0; i < VerseCount; ++i)
        if (std::string_view(VerseTable[i]).starts_with(start)) return i;
    return -1;
}

// The cases below reach other verses by offset from this one. For example, +7 is John 3:8 and +15
// is John 3:16; by the cases' own note, +36 is John 4:1, so +35 is the last verse of John 3.
const VerseIndex John3_1 = IndexOf("John 3:1 ");

// Text carries its string; Mark carries only its kind. Both leave the third member empty, which
// only a Reference piece fills.
EntryPiece Text(std::string t) { return {EntryPiece::Kind::Text, std::move(t), {}}; }
EntryPiece Mark(EntryPiece::Kind k) { return {k, {}, {}}; }

TEST_F(CommentaryPageTest, VerseSpansReadAsReferences) {
    // A single verse gives "John 3:1". +7 stays in the chapter ("3:1-8"). +35 to +37 crosses into
    // John 4, so the end names its chapter.
    EXPECT_EQ(VerseSpanText(John3_1, John3_1), "John 3:1");
    EXPECT_EQ(VerseSpanText(John3_1, John3_1 + 7), "John 3:1-8");
    EXPECT_EQ(VerseSpanText(John3_1 + 35, John3_1 + 37), "John 3:36-4:2");
}

TEST_F(CommentaryPageTest, EntryMarkupBecomesBalancedEscapedHtml) {
    using K = EntryPiece::Kind;
    struct Case {
        const char* name;
        std::vector<EntryPiece> pieces;
        const char* html;
    };
    // A Paragraph becomes two breaks. Marks left open are closed innermost first, and a close with
    // nothing open is dropped. In a Reference, both the shown text and the link target are
    // escaped, so a quote in the target cannot end the href.
    const std::vector<Case> cases = {
        {"text is escaped", {Text("a < b & \"c\"")}, "a &lt; b &amp; &quot;c&quot;"},
        {"marks", {Mark(K::BoldOpen), Text("V"), Mark(K::BoldClose), Mark(K::Break), Mark(K::ItalicOpen), Text("i"),
                   Mark(K::ItalicClose), Mark(K::Paragraph)},
         "<b>V</b><br><i>i</i><br><br>"},
        {"unclosed marks are closed, stray closes dropped",
         {Mark(K::BoldClose), Mark(K::BoldOpen), Mark(K::ItalicOpen), Text("x")}, "<b><i>x</i></b>"},
        {"a reference runs its passage",
         {{K::Reference, "Ge 1:1 <x>", "Genesis 1:1\"><script>"}},
         R"(<a href="Genesis 1:1&quot;&gt;&lt;script&gt;">Ge 1:1 &lt;x&gt;</a>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EntryHtml(c.pieces), c.html);
    }
}

TEST_F(CommentaryPageTest, EntriesStandUnderTheirVersesIntroductionsFirstAndGapsAreNamed) {
    // A commentary must be chosen for the verse headings to carry commentary links, which the last
    // check of this test relies on.
    preferences.commentary = "MHCC";
    CommentaryPageData data;
    data.name = "MHCC";
    data.description = "Concise & short";
    // Given out of order: the page sorts them.
    data.text.entries.push_back({John3_1, John3_1 + 1, 0, {Text("On verses one and two")}});
    data.text.entries.push_back({John3_1, John3_1, 1, {Text("Chapter three opens")}});
    // Offsets 2, 3 and 5 are John 3:3, 3:4 and 3:6. The two adjacent verses share one heading and
    // one "no entry" line; 3:6 gets its own.
    data.text.missing = {John3_1 + 2, John3_1 + 3, John3_1 + 5};
    RenderCommentaryPage(page, data, range, query, parts);
    const std::string html = TakePage();

    const std::vector<std::string> inOrder = {
        "<i>Concise &amp; short</i> (MHCC)",
        "<h2>Introduction to John 3</h2>",
        "Chapter three opens",
        "<h2>John 3:1-2</h2>",
        "There was a man of the Pharisees",
        "On verses one and two",
        "<h2>John 3:3-4</h2>",
        "Jesus answered and said unto him, Verily",
        "<i>MHCC has no entry for John 3:3-4; the entry at John 3:1-2 above may speak of these verses too.</i>",
        "<h2>John 3:6</h2>",
        "<i>MHCC has no entry for John 3:6; the entry at John 3:1-2 above may speak of these verses too.</i>",
    };
    // Each piece is searched for from just past the previous match, so the pieces must appear in
    // this order and none may be skipped.
    std::size_t at = 0;
    for (const std::string& piece : inOrder) {
        const std::size_t found = html.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece;
        at = found + piece.size();
    }
    // The verses above the entries link to the commentary again.
    EXPECT_NE(html.find(R"(<a href="commentary:John 3:1-2">Commentary</a>)"), std::string::npos);
}

TEST_F(CommentaryPageTest, AVerseWithoutAnEntryShowsTheEntryBeforeItInItsChapter) {
    preferences.commentary = "MHCC";
    // earlier holds entries that come before the missing verse. The page must pick the nearest
    // earlier entry of the same chapter, skipping the introduction (third field 1) and any entry
    // of an earlier chapter.
    struct Case {
        const char* name;
        VerseIndex missing;
        std::vector<CommentaryEntry> earlier;
        const char* line;
        const char* entryShown;  // "" for none
    };
    // In the first case, the 3:1-8 entry is the nearest non-introduction entry in John 3, so its
    // text follows the line. In the second, the only earlier entry ends in John 3 while the gap is
    // John 4:1, so the line ends with a full stop and shows no entry.
    const std::vector<Case> cases = {
        {"the nearest earlier entry of the chapter follows the line",
         John3_1 + 15,
         {{John3_1, John3_1, 1, {Text("Chapter intro")}},
          {John3_1, John3_1 + 7, 0, {Text("Nicodemus came by night")}},
          {John3_1 - 3, John3_1 - 1, 0, {Text("Last of John 2")}}},
         "<i>MHCC has no entry for John 3:16; the entry before it in the chapter, at John 3:1-8, may speak of these "
         "verses too:</i>",
         "Nicodemus came by night"},
        {"an entry of the chapter before does not count",
         John3_1 + 36,  // John 4:1
         {{John3_1 + 21, John3_1 + 35, 0, {Text("On the end of John 3")}}},
         "<i>MHCC has no entry for John 4:1.</i>",
         ""},
        {"none earlier", John3_1 + 15, {}, "<i>MHCC has no entry for John 3:16.</i>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommentaryPageData data;
        data.name = "MHCC";
        data.text.missing = {c.missing};
        data.earlier = c.earlier;
        RenderCommentaryPage(page, data, range, query, parts);
        const std::string html = TakePage();
        const std::size_t line = html.find(c.line);
        ASSERT_NE(line, std::string::npos) << html;
        // An empty entryShown means no entry is expected. Otherwise the entry's text must come
        // after the line.
        if (*c.entryShown) {
            EXPECT_NE(html.find(c.entryShown, line), std::string::npos);
        }
        // None of the other earlier entries may show in any case: not the introduction, not the
        // entry of John 2, not the end of John 3.
        EXPECT_EQ(html.find("Chapter intro"), std::string::npos);
        EXPECT_EQ(html.find("Last of John 2"), std::string::npos);
        EXPECT_EQ(html.find("On the end of John 3"), std::string::npos);
    }
}

TEST_F(CommentaryPageTest, NoCommentaryOrAnErrorIsOneLineWithTheLibrary) {
    // Data with no name gives only the pointer to the library page. An error is escaped and starts
    // the page instead.
    CommentaryPageData none;
    RenderCommentaryPage(page, none, range, query, parts);
    EXPECT_EQ(TakePage(), "No commentary is chosen. Commentaries are installed and chosen on the "
                          R"(<a href="about:library">library page</a>.<br><br>)");
    CommentaryPageData broken;
    broken.name = "X";
    broken.text.error = "No commentary named \"X\" is installed.";
    RenderCommentaryPage(page, broken, range, query, parts);
    EXPECT_TRUE(StartsWith(TakePage(), "No commentary named &quot;X&quot; is installed."));
}

// Headings link to the commentary only while one is chosen: pages stay as
// they were without one.
TEST_F(CommentaryPageTest, HeadingsLinkToTheCommentaryWhileOneIsChosen) {
    // The baseline is rendered with the fixture's default preferences, and it carries no
    // commentary link. Choosing NoCommentary explicitly must render the same bytes.
    const std::string before = ReferencePage("John 3:16;Jn 3:15-17");
    EXPECT_EQ(before.find("commentary:"), std::string::npos);
    preferences.commentary = std::string(NoCommentary);
    EXPECT_EQ(ReferencePage("John 3:16;Jn 3:15-17"), before);

    preferences.commentary = "MHCC";
    // With a commentary chosen, each heading gains a link right after its related: link. The
    // passage heading links the whole passage, "John 3:15-17".
    const std::string with = ReferencePage("John 3:16;Jn 3:15-17");
    EXPECT_NE(with.find(R"(<a href="related:John 3:16">3:16</a> <a href="commentary:John 3:16">Commentary</a>)"),
              std::string::npos);
    EXPECT_NE(with.find(R"( 3:15-17</a> <a href="commentary:John 3:15-17">Commentary</a>)"), std::string::npos);
    // Taking the links out gives the page without them.
    std::string stripped = with;
    // Erasing every copy of both links must give back the baseline exactly, so the links are the
    // only change to the page.
    for (const char* link : {R"( <a href="commentary:John 3:16">Commentary</a>)",
                             R"( <a href="commentary:John 3:15-17">Commentary</a>)"}) {
        for (std::size_t p; (p = stripped.find(link)) != std::string::npos;) stripped.erase(p, std::string(link).size());
    }
    EXPECT_EQ(stripped, before);
    // The parallel Bible's verses have no commentary of their own.
    LoadParallelBible();
    const std::string parallel = ReferencePage("John 3:16");
    EXPECT_EQ(CountOf(parallel, "commentary:"), 1);
}

TEST_F(CommentaryPageTest, LibraryPageOffersWhatEachModuleIsFor) {
    LibraryPageData data;
    // The final flag is true only for Mine, the one module whose row may offer "remove". An empty
    // version shows as "?" and an empty licence as "not stated". The description's angle brackets
    // are escaped.
    data.installed = {
        {"RV", "Reina <Valera>", ModuleKind::Bible, "es", "2.6", "Public Domain", "KJV", "/sys/", false},
        {"Mine", "My Bible", ModuleKind::Bible, "de", "", "", "KJV", "/home/.sword/", true},
        {"MHCC", "Henry", ModuleKind::Commentary, "en", "2.0", "Public Domain", "KJV", "/sys/", false},
        {"Scofield", "Notes", ModuleKind::Commentary, "en", "2.1", "Public Domain", "KJV", "/sys/", false},
    };
    // RV, being the parallel Bible, gets "shown in parallel" with a stop link, while Mine offers
    // "use as parallel Bible". MHCC, the chosen commentary, is "the default commentary", while
    // Scofield offers "make default".
    data.parallelModule = "RV";
    data.commentary = "MHCC";
    data.folders = {"/sys/", "/home/.sword/"};
    // A repository that has a module list gets "refresh the list", with RV marked installed and an
    // install link for KJV. One with an empty list gets "fetch the list" instead.
    data.repositories.push_back({{"Local", "http://127.0.0.1/repo", true},
                                 {{"RV", "", ModuleKind::Bible, "es", "", "", "", "", false},
                                  {"KJV", "King James", ModuleKind::Bible, "en", "", "", "", "", false}}});
    data.repositories.push_back({{"CrossWire", "https://www.crosswire.org/x", false}, {}});
    data.message = "RV is shown in parallel now.";
    LibraryPage(page, data);
    const std::string html = TakePage();
    const std::vector<std::string> inOrder = {
        "<h1>Library</h1>",
        "<b>RV is shown in parallel now.</b>",
        "<h2>Bibles</h2>",
        "<b>RV</b></td><td>Reina &lt;Valera&gt;</td><td>es</td><td>2.6</td><td>Public Domain</td><td>shown in parallel "
        R"((<a href="library:parallel -">stop</a>))",
        R"(<b>Mine</b></td><td>My Bible</td><td>de</td><td>?</td><td>not stated</td><td><a href="library:parallel Mine">use as parallel Bible</a> &middot; <a href="library:remove Mine">remove</a>)",
        "<h2>Commentaries</h2>",
        "the default commentary",
        R"(<a href="library:commentary Scofield">make default</a>)",
        "<h2>Dictionaries</h2></span>No dictionaries are installed.",
        "Module folders read: /sys/, /home/.sword/",
        "reaches the network only when you click",
        R"(<h3>Local</h3>http://127.0.0.1/repo &middot; <a href="library:refresh Local">refresh the list</a>)",
        "<b>RV</b>",
        "<td>installed</td>",
        R"(<a href="library:install Local KJV">install</a>)",
        R"(<h3>CrossWire</h3>https://www.crosswire.org/x &middot; <a href="library:refresh CrossWire">fetch the list</a>)",
        "library:add NAME ADDRESS",
    };
    std::size_t at = 0;
    for (const std::string& piece : inOrder) {
        const std::size_t found = html.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece;
        at = found + piece.size();
    }
    EXPECT_EQ(CountOf(html, "library:remove"), 1) << "only the user's own modules can be removed";

    LibraryPageData unavailable;
    // When modules are unavailable, the page says so instead of listing anything.
    unavailable.available = false;
    LibraryPage(page, unavailable);
    EXPECT_NE(TakePage().find("Modules are not available in this build of Quillmere."), std::string::npos);
}

}  // namespace
}  // namespace quillmere::test
