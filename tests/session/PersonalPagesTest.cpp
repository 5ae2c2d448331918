// The reader's marks in the pages (highlights, note marks) and the pages of
// the reader's data, run through the dispatcher over a database of the
// test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "tests/DispatchSupport.h"
#include "personal/Passages.h"
#include "render/HighlightColours.h"
#include "session/Dispatcher.h"
#include "session/PersonalSession.h"

namespace quillmere {
namespace {

// PassageOfReference gives an optional, and value() throws on an empty one. A reference that does
// not parse therefore fails the test at once rather than passing a wrong passage on.
Passage P(const char* reference) { return PassageOfReference(reference).value(); }

std::size_t CountOf(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // Each search starts after the end of the last match, so occurrences are counted without
    // overlap: "aaaa" searched for "aa" counts 2, not 3.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::string Folder(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(QUILLMERE_TEST_TMP) / "session-personal" / name;
    // Whatever an earlier run left in the folder is removed first, so each test starts on an empty
    // folder. The trailing slash lets callers append a file name directly.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

// A host that answers the bookmark page's questions with a given text.
class AnsweringHost : public test::YesHost {
public:
    // The three questions are ignored and the set answer is returned. An unset answer gives the
    // page no text, which the rename test uses to check that nothing changes.
    std::optional<std::string> AskText(std::string_view, std::string_view, std::string_view) override { return answer; }
    // Messages are gathered rather than printed, so a test can assert that none arrived.
    void ReportError(std::string_view message) override { errors += std::string(message); }
    std::optional<std::string> answer;
    std::string errors;
};

class PersonalPages : public ::testing::Test {
protected:
    void OpenDatabase(const std::string& name, PersonalStore::Mode mode = PersonalStore::Mode::Write) {
        path = Folder(name) + "p.sqlite";
        // ASSERT_TRUE inside a helper returns only from the helper. The message carries the
        // store's own error text.
        ASSERT_TRUE(session.Open(path, mode)) << session.Store().Error();
        context.personal = &session;
    }
    std::string Run(const std::string& q, bool withPersonal = true) {
        // Without personal data, both the context's session and the page's verse marks are
        // detached, giving the page as it looks with no personal data. The next Run with the
        // default sets context.personal again.
        context.personal = withPersonal ? &session : nullptr;
        if (!withPersonal) page.SetVerseMarks(nullptr);
        DispatchQuery(q, context);
        // The result is the last page the recording view was handed by the dispatch.
        return view.page;
    }
    // Every page in the parallel layout beside a Bible of the same verses
    // in capitals.
    void ShowParallelBible() {
        // The verses are upper-cased and each book name gets an "X" in front, so text from the
        // parallel Bible can be told apart from the built-in text in the page.
        std::vector<std::string> verses(VerseCount);
        std::vector<std::string> names(BookNameTable, BookNameTable + BookCount);
        for (VerseIndex i = 0; i < VerseCount; ++i) {
            verses[static_cast<std::size_t>(i)] = std::string(VerseTable[i]);
            for (char& c : verses[static_cast<std::size_t>(i)]) c = static_cast<char>(std::toupper(c));
        }
        for (std::string& n : names) n = "X" + n;
        // The parallel member stays set, so every later Run in the same test shows the parallel
        // layout.
        parallel = ParallelBible("caps.qmpar", verses, names);
    }

    std::string path;
    PersonalSession session;
    Preferences preferences = DefaultPreferences();
    ParallelBible parallel;
    test::LastPageView view;
    // The page is built from preferences, parallel and view, and the context from page and host.
    // Members are constructed in declaration order, so these declarations must stay below the ones
    // they take.
    Page page{preferences, parallel, view};
    AnsweringHost host;
    QueryContext context{page, host};
};

// The queries span a chapter, a verse range, a word search, a related page, about pages, an
// unknown query and a search within a book.
constexpr const char* PageQueries[] = {"John 3", "Jn 3:15-17", "loved world", "related:jn 3:16", "about:welcome",
                                       "about:help", "xyzzy", "book:john eternal life"};

TEST_F(PersonalPages, WithoutPersonalDataEveryPageIsAsBefore) {
    // Opening for reading on a folder with no database must not create the file, as the last check
    // shows.
    OpenDatabase("none", PersonalStore::Mode::Read);
    // The second pass leaves the parallel Bible shown, so each query is compared in both layouts.
    for (bool parallelShown : {false, true}) {
        if (parallelShown) ShowParallelBible();
        for (const char* q : PageQueries) {
            EXPECT_EQ(Run(q), Run(q, false)) << q;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The marks wrap the verse and add the note's link, and nothing else of the
// page changes: taken out again, the page is the page without them.
TEST_F(PersonalPages, HighlightsAndNoteMarksStandInEveryPageOfTheVerse) {
    OpenDatabase("marks");
    ASSERT_TRUE(session.SetHighlight(P("John 3:16"), "yellow"));
    ASSERT_TRUE(session.SaveNote(0, P("John 3:16"), "a note"));
    // The span opening is the yellow highlight on the default light background. The mark is the
    // note's link followed by a space.
    const std::string span = "<span style=\"background-color:#FFF176\">";
    const std::string mark = "<a href=\"note:John 3:16\" title=\"Note\" style=\"text-decoration:none\">\u270E</a> ";
    for (bool parallelShown : {false, true}) {
        if (parallelShown) ShowParallelBible();
        for (const char* q : {"John 3", "Jn 3:15-17", "John 3:16", "loved world", "related:jn 3:16"}) {
            SCOPED_TRACE(std::string(q) + (parallelShown ? " beside a parallel Bible" : ""));
            const std::string marked = Run(q);
            // Beside a parallel Bible both verses are highlighted, the mark
            // stands by the built-in one; a related page shows the verse under
            // each entry.
            EXPECT_GE(CountOf(marked, mark), 1u);
            // Beside a parallel Bible, each marked verse is highlighted twice (built-in and
            // parallel) but carries only one note mark. That gives twice as many spans as marks.
            EXPECT_EQ(CountOf(marked, span), CountOf(marked, mark) * (parallelShown ? 2 : 1));
            std::string plain = marked;
            // Every span opening and note mark is erased from the marked page.
            for (const std::string& piece : {span, mark}) {
                for (std::size_t at; (at = plain.find(piece)) != std::string::npos;) plain.erase(at, piece.size());
            }
            // Closing spans are stripped from both pages because the marked page has one more per
            // highlight, while the page's own closing spans are otherwise the same.
            plain = std::regex_replace(plain, std::regex("</span>"), "");
            EXPECT_EQ(plain, std::regex_replace(Run(q, false), std::regex("</span>"), ""));
        }
    }
}

TEST_F(PersonalPages, HighlightedTextStaysReadableOnEveryPage) {
    // The text colours include ones close to the highlight fills, such as yellow and grey. The two
    // backgrounds are one light and one dark.
    const Colour texts[] = {{0, 0, 0}, {255, 255, 255}, {0x33, 0x66, 0x99}, {255, 255, 0}, {128, 128, 128}, {0, 0, 255}};
    const Colour backgrounds[] = {{255, 255, 255}, {0x12, 0x12, 0x12}};
    for (const HighlightColour& colour : HighlightColours()) {
        for (Colour text : texts) {
            for (Colour background : backgrounds) {
                const std::string style = HighlightStyle(colour, text, background);
                std::smatch m;
                ASSERT_TRUE(std::regex_search(style, m, std::regex("background-color:#([0-9A-F]{6})")));
                const auto fill = Colour::FromText("#" + m[1].str()).value();
                // A dark background selects the colour's dark fill, and any other background
                // selects the light fill.
                EXPECT_EQ(fill, IsDarkColour(background) ? colour.dark : colour.light);
                // A style with no color part leaves the text in its own colour.
                Colour shown = text;
                if (std::regex_search(style, m, std::regex(";color:#([0-9A-F]{6})")))
                    shown = Colour::FromText("#" + m[1].str()).value();
                // 4.5 to 1 is the WCAG AA contrast minimum for normal text.
                EXPECT_GE(ContrastRatio(fill, shown), 4.5) << colour.name << " " << style;
                // The text colour is replaced only when it would fail the contrast check on the
                // fill.
                if (ContrastRatio(fill, text) >= 4.5) {
                    EXPECT_EQ(shown, text) << "a readable text colour is kept";
                }
            }
        }
    }
}

TEST_F(PersonalPages, BookmarksPageListsByFolderAndActsOnItsLinks) {
    OpenDatabase("bookmarks");
    EXPECT_NE(Run("about:bookmarks").find("No bookmarks yet"), std::string::npos);
    // A label with markup, an ampersand and quotes checks that the page escapes it. The second
    // bookmark has no label and no folder.
    ASSERT_TRUE(session.AddBookmark(P("Ps 23"), "<script>x</script> & \"me\"", "Psalms"));
    ASSERT_TRUE(session.AddBookmark(P("John 3:16-18"), "", ""));
    // The page name is written in a different case here and still finds the bookmarks page.
    std::string shown = Run("about:Bookmarks");
    EXPECT_NE(shown.find("<li><a href=\"John 3:16-18\">John 3:16-18</a> <small>"), std::string::npos) << shown;
    EXPECT_NE(shown.find("<h2>Psalms</h2></span><ul><li><a href=\"Psalms 23\">Psalms 23</a>: &lt;script&gt;x&lt;/script&gt; "
                         "&amp; &quot;me&quot;"),
              std::string::npos)
        << shown;
    // Bookmarks with no folder come before any folder's heading.
    EXPECT_LT(shown.find("John 3:16-18"), shown.find("Psalms 23")) << "the top level first";

    host.answer = "Shepherd";
    // The number in the link is the Psalms bookmark's, as the label check after it shows.
    shown = Run("bookmark:rename:1");
    EXPECT_NE(shown.find("Psalms 23</a>: Shepherd"), std::string::npos);
    host.answer = "Favourites";
    shown = Run("bookmark:move:2");
    EXPECT_NE(shown.find("<h2>Favourites</h2></span><ul><li><a href=\"John 3:16-18\">"), std::string::npos) << shown;
    host.answer.reset();
    // With no answer from the host, the rename leaves the label "Shepherd" set before.
    Run("bookmark:rename:1");  // no answer: nothing changes
    EXPECT_EQ(session.Store().Bookmarks()[1].label, "Shepherd");
    // Deleting bookmark 2 removes the John bookmark, leaving only the Psalms one.
    shown = Run("bookmark:delete:2");
    EXPECT_EQ(shown.find("John 3:16"), std::string::npos);
    EXPECT_EQ(session.Store().Bookmarks().size(), 1u);
    EXPECT_TRUE(host.errors.empty()) << host.errors;
}

TEST_F(PersonalPages, NotesAreListedFoundByWordsAndShownWithTheirLinks) {
    OpenDatabase("notes");
    // The note holds angle brackets, a line break and two references. The page escapes the
    // brackets, turns the break into <br> and links each reference.
    ASSERT_TRUE(session.SaveNote(0, P("Rom 8:28"), "All things <work>\ntogether; compare Gen 50:20 and 1 Cor 13"));
    ASSERT_TRUE(session.SaveNote(0, P("Ps 23:1-2"), "The shepherd"));
    const std::string all = Run("about:notes");
    // Romans was saved first, yet Psalms is listed first.
    EXPECT_LT(all.find("Psalms 23:1-2"), all.find("Romans 8:28")) << "in verse order";
    EXPECT_NE(all.find("All things &lt;work&gt;<br>together; compare <a href=\"Gen 50:20\">Gen 50:20</a> and "
                       "<a href=\"1 Cor 13\">1 Cor 13</a>"),
              std::string::npos)
        << all;
    // The listing also shows the note's verses, with escaped title markers and a superscript verse
    // number.
    EXPECT_NE(all.find("<sup>1</sup> &lt;&lt;A Psalm of David.&gt;&gt; The LORD [is] my shepherd"), std::string::npos);
    // The word search ignores case: "SHEPHERD" finds "The shepherd".
    const std::string found = Run("notes: SHEPHERD");
    EXPECT_NE(found.find("Psalms 23:1-2"), std::string::npos);
    EXPECT_EQ(found.find("Romans"), std::string::npos);
    EXPECT_NE(Run("notes:absent words").find("No note holds these words."), std::string::npos);
    // A single verse inside the note's range 23:1-2 is enough to list that note.
    const std::string on = Run("note:Ps 23:2");  // no editor here: the notes on the verse
    EXPECT_NE(on.find("Notes on Psalms 23:2"), std::string::npos);
    EXPECT_NE(on.find("The shepherd"), std::string::npos);
    // Note 2 is the Psalms note saved second. Afterwards only the Romans note remains.
    Run("note:delete:2");
    EXPECT_EQ(session.Store().Notes().size(), 1u);
    // John 3:16 has neither note nor highlight left, so its page equals the page without personal
    // data.
    EXPECT_EQ(Run("John 3:16"), Run("John 3:16", false));
}

TEST_F(PersonalPages, MarksFollowChangesMadeByAnotherCopyOfTheProgram) {
    OpenDatabase("elsewhere");
    const std::string before = Run("John 3:16");
    // A second store writes to the same file. The session sees its changes on the next query
    // without any call to refresh.
    PersonalStore other;
    ASSERT_TRUE(other.Open(path, PersonalStore::Mode::Write));
    ASSERT_TRUE(other.SetHighlight(P("John 3:16"), "blue"));
    EXPECT_NE(Run("John 3:16").find("background-color:#B3E5FC"), std::string::npos);
    // An empty colour removes the highlight, and the page returns exactly to its first form.
    ASSERT_TRUE(other.SetHighlight(P("John 3:16"), ""));
    EXPECT_EQ(Run("John 3:16"), before);
}

}  // namespace
}  // namespace quillmere

namespace quillmere {
namespace {

// A note changed on two machines at once: the notes page carries the sync
// line and the other version with its links, and taking it makes it the
// note's text.
TEST_F(PersonalPages, ANoteChangedOnTwoMachinesShowsItsOtherVersionToTake) {
    OpenDatabase("conflict");
    // Each machine has its own database, and both synchronise through one shared folder under
    // different names.
    const std::string shared = Folder("conflict-shared");
    PersonalSession other;
    ASSERT_TRUE(other.Open(Folder("conflict-other") + "p.sqlite", PersonalStore::Mode::Write));
    ASSERT_TRUE(session.SaveNote(0, P("Jn 1:1"), "first"));
    const SyncOptions here{shared, "desk", {}, {}, 32}, there{shared, "laptop", {}, {}, 32};
    // The first round carries the desk's note to the laptop, so both start from the same version.
    ASSERT_TRUE(session.Synchronise(here).ok);
    ASSERT_TRUE(other.Synchronise(there).ok);
    EXPECT_NE(Run("about:notes").find("synchronised just now"), std::string::npos);
    // Both machines change the same note after that round. The laptop then synchronises first, so
    // the desk meets the second version.
    ASSERT_TRUE(session.SaveNote(session.Store().Notes().at(0).id, P("Jn 1:1"), "desk <text>"));
    const Note theirs = other.Store().Notes().at(0);
    ASSERT_TRUE(other.SaveNote(theirs.id, theirs.passage, "laptop text"));
    ASSERT_TRUE(other.Synchronise(there).ok);
    ASSERT_TRUE(session.Synchronise(here).ok);
    const auto conflicts = session.Store().NoteConflicts();
    ASSERT_EQ(conflicts.size(), 1u);
    const std::string page = Run("about:notes");
    EXPECT_NE(page.find("<p><small>synchronised just now; from laptop: 1 note; 1 conflict version</small></p>"),
              std::string::npos)
        << page;
    // The take link names the note's id and the index of the conflict version, here the first.
    const std::string take = "note:conflict:take:" + std::to_string(conflicts[0].noteId) + ":0";
    EXPECT_NE(page.find("<a href=\"" + take + "\">take it</a>"), std::string::npos) << page;
    EXPECT_NE(Run("about:sync").find("Notes with two versions"), std::string::npos);
    Run(take);
    EXPECT_TRUE(host.errors.empty()) << host.errors;
    EXPECT_TRUE(session.Store().NoteConflicts().empty());
    // The test does not fix which text is kept as the conflict version, so the losing text is
    // derived from it either way.
    const std::string lost = conflicts[0].text == "laptop text" ? "desk <text>" : "laptop text";
    EXPECT_EQ(session.Store().Notes().at(0).text, conflicts[0].text);
    EXPECT_NE(lost, conflicts[0].text);
}

}  // namespace
}  // namespace quillmere

namespace quillmere {
namespace {

// A study note changed on two machines at once: its page shows the other
// version (its Markdown as HTML, raw HTML as text) with the links that take
// or drop it; either leaves one text and no conflict, on both machines.
TEST_F(PersonalPages, AStudyNoteChangedOnTwoMachinesShowsItsOtherVersionToTakeOrDrop) {
    // Each branch opens its own database and folders by name, so take and drop never share state.
    for (const bool take : {true, false}) {
        SCOPED_TRACE(take ? "take" : "drop");
        const std::string name = take ? "study-take" : "study-drop";
        OpenDatabase(name);
        const std::string shared = Folder(name + "-shared");
        PersonalSession other;
        ASSERT_TRUE(other.Open(Folder(name + "-other") + "p.sqlite", PersonalStore::Mode::Write));
        ASSERT_TRUE(session.Store().AddStudyNote({0, "", "Grace", "first", 0, 0}));
        const SyncOptions here{shared, "desk", {}, {}, 32}, there{shared, "laptop", {}, {}, 32};
        ASSERT_TRUE(session.Synchronise(here).ok);
        ASSERT_TRUE(other.Synchronise(there).ok);
        const std::int64_t id = session.Store().StudyNotes().at(0).id;
        ASSERT_TRUE(session.Store().UpdateStudyNote(id, "Grace", "desk *text*"));
        ASSERT_TRUE(other.Store().UpdateStudyNote(other.Store().StudyNotes().at(0).id, "Grace",
                                                  "laptop <script>alert(1)</script>"));
        ASSERT_TRUE(other.Synchronise(there).ok);
        ASSERT_TRUE(session.Synchronise(here).ok);
        const auto conflicts = session.Store().StudyNoteConflicts();
        ASSERT_EQ(conflicts.size(), 1u);
        const std::string page = Run("study:" + std::to_string(id));
        const std::string link = std::string(take ? "study:conflict:take:" : "study:conflict:drop:") +
                                 std::to_string(id) + ":0";
        EXPECT_NE(page.find("<a href=\"" + link + "\">" + (take ? "take it" : "drop it") + "</a>"), std::string::npos)
            << page;
        EXPECT_EQ(page.find("<script>"), std::string::npos) << page;
        EXPECT_NE(Run("about:sync").find("Study notes with two versions"), std::string::npos);
        // The text before resolving is what dropping must keep.
        const std::string shown = session.Store().StudyNotes().at(0).text;
        Run(link);
        EXPECT_TRUE(host.errors.empty()) << host.errors;
        EXPECT_TRUE(session.Store().StudyNoteConflicts().empty());
        EXPECT_EQ(session.Store().StudyNotes().at(0).text, take ? conflicts[0].text : shown);
        // Another round of both machines carries the resolution to the laptop, which must end with
        // the same text and no conflict.
        ASSERT_TRUE(session.Synchronise(here).ok);
        ASSERT_TRUE(other.Synchronise(there).ok);
        EXPECT_TRUE(other.Store().StudyNoteConflicts().empty());
        EXPECT_EQ(other.Store().StudyNotes().at(0).text, session.Store().StudyNotes().at(0).text);
    }
}

}  // namespace
}  // namespace quillmere
