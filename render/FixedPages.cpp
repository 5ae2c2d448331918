/*
 * Writes the welcome page and the help page into a Page. The help page comes from static example
 * tables and prose sections. Each section goes through AppendSection, which separates its
 * paragraphs with row breaks. AppendStudySection adds a closing "Keys:" line drawn from the
 * caller's HelpKey table for the section's HelpTopic. That same table feeds the study features,
 * general usage and the full key list at the end, so a key tagged with a topic appears both in its
 * section and in that list. Both pages hold a SingleColumnPart for their body and append cells and
 * row breaks in the order they are shown.
 */
#include "render/FixedPages.h"

#include <array>
#include <optional>

#include "render/HtmlText.h"

namespace quillmere {

namespace {

// Inserts target and text as given. Callers that show a query as link text escape it with
// EscapeHtmlText first, while fixed labels go in unchanged.
std::string Link(std::string_view target, std::string_view text) {
    return "<a href=\"" + std::string(target) + "\">" + std::string(text) + "</a>";
}

// One example of the help page: the link runs the query it shows.
struct HelpExample {
    // Used as the href, and also as the shown text when linkText is empty.
    std::string_view query;
    std::string_view linkText;  // empty: the query itself
    // HTML written under the link; empty only in the phrase example, whose description
    // AppendKeywordExamples builds.
    std::string_view description;
};

// Writes one list item: the link, a line break, then the description. The caller writes the
// surrounding ul tags, and the description is a separate argument so that a built one can replace
// example.description.
void AppendExample(Page& page, const HelpExample& example, std::string_view description) {
    page.AppendCell("<li>");
    page.AppendCell(Link(example.query, example.linkText.empty() ? example.query : example.linkText));
    page.AppendCell("<br>");
    page.AppendCell(description);
    page.AppendCell("</li>");
}

void AppendKeywordExamples(Page& page) {
    // Raw strings keep the double quotes inside the descriptions without escapes.
    static constexpr std::array<HelpExample, 7> examples{{
        {"believe saved", "", R"(Search for both "believe" and "saved")"},
        {"believe saved -devil", "",
         R"(Search for both "believe" and "saved", but exclude verses that contain "devil")"},
        {"'beloved building'", R"("beloved building")", ""},
        {"book:john eternal life", "", R"(Search for both "eternal" and "life" in the book of John)"},
        {"eternal life book:jn chapter:3", "",
         R"(Search for both "eternal" and "life" in chapter 3 in the book of John)"},
        {"scope:ot preach brokenhearted", "", R"(Search the Old Testament for both "preach" and "brokenhearted")"},
        {"scope:nt preach brokenhearted", "", R"(Search the New Testament for both "preach" and "brokenhearted")"},
    }};
    for (const HelpExample& example : examples) {
        // An empty description marks the phrase example, the only entry without one.
        if (!example.description.empty()) {
            AppendExample(page, example, example.description);
            continue;
        }
        // The phrase example also shows the same query written with
        // apostrophes.
        const std::string description =
            R"(Search for the exact phrase "beloved building". You can also use apostrophes in stead of quotation marks: <a href=")" +
            std::string(example.query) + R"(">'beloved building'</a>.)";
        AppendExample(page, example, description);
    }
}

void AppendReferenceExamples(Page& page) {
    static constexpr std::array<HelpExample, 6> examples{{
        {"John 3:16", "", "View John 3:16"},
        {"related:jn 3:16", "", "View all cross references to John 3:16"},
        {"is. 61:1;lk4:18", "", "View Isaiah 61:1 and Luke 4:18"},
        {"Luke6-7", "", "View chapters 6 and 7 of Luke"},
        {"Jn 3:15-17", "", "View verses 15 through 17 of chapter 3 of John"},
        {"about:welcome", "", "View the welcome page and the books of the Bible"},
    }};
    // Every reference example carries its own description, so no special case is needed here.
    for (const HelpExample& example : examples) AppendExample(page, example, example.description);
}

// A section of "General usage": its heading, then its paragraphs with a
// line break between two of them.
void AppendSection(Page& page, std::string_view title, std::initializer_list<std::string> paragraphs) {
    // Paragraphs are HTML cells, and a row break goes only between two of them: two paragraphs
    // give cell, break, cell. The caller decides what follows the last.
    page.AppendCell(HeadingFragment(page.preferences(), "h2", title));
    bool first = true;
    for (const std::string& paragraph : paragraphs) {
        if (!first) page.RowBreak();
        page.AppendCell(paragraph);
        first = false;
    }
}

// Example links in a run of text: each query links to itself.
std::string Examples(std::initializer_list<std::string_view> queries) {
    // {"G26", "H430"} gives "Examples: " then the two links joined by ", " and a final "."; only
    // the shown text is escaped, not the target.
    std::string text = "Examples: ";
    bool first = true;
    for (std::string_view query : queries) {
        if (!first) text += ", ";
        text += Link(query, EscapeHtmlText(query));
        first = false;
    }
    return text + ".";
}

// The keys of one topic, from the list the page was given: "Keys: " and
// each key in bold with what it does; nothing for a topic without keys.
std::string TopicKeys(std::span<const HelpKey> keys, HelpTopic topic) {
    // Keeps the table's order. Two keys of the topic give "Keys: <b>k1</b> w1; <b>k2</b> w2." with
    // both fields escaped.
    std::string text;
    for (const HelpKey& key : keys) {
        if (key.topic != topic) continue;
        text += text.empty() ? "Keys: " : "; ";
        text += "<b>" + EscapeHtmlText(key.keys) + "</b> " + EscapeHtmlText(key.what);
    }
    // The period is added only when something was written, so an empty result stays empty for the
    // caller's check.
    return text.empty() ? text : text + ".";
}

// A section of the study features: as a section of general usage, with
// the topic's keys as its last paragraph when it has any.
void AppendStudySection(Page& page, std::string_view title, std::initializer_list<std::string> paragraphs,
                        std::span<const HelpKey> keys = {}, std::optional<HelpTopic> topic = std::nullopt) {
    // A section passed no topic never gets a keys line. With a topic but no matching key, no break
    // is added either, and the section ends like a plain one.
    AppendSection(page, title, paragraphs);
    if (!topic) return;
    if (const std::string line = TopicKeys(keys, *topic); !line.empty()) {
        page.RowBreak();
        page.AppendCell(line);
    }
}

void AppendStudyFeatures(Page& page, std::span<const HelpKey> keys) {
    // Built once and reused by several sections below.
    const std::string settingsLink = Link("about:settings", "Settings");
    page.AppendCell(HeadingFragment(page.preferences(), "h1", "How to study the text"));
    // Sections given keys and a HelpTopic end with that topic's key line; the others show only
    // their paragraphs, the Examples line being one of them.
    AppendStudySection(
        page, "How to see the original words",
        {"Point at a word of the text to see the Hebrew or Greek word behind it. Ctrl+click or Alt+click on the "
         "word, or Ctrl+Enter while its popup is shown, opens its word study; a Strong's number alone opens the "
         "same study, and beside other words it finds the verses whose words carry it.",
         Examples({"G26", "H430", "G2889 loved"}),
         "In " + settingsLink +
             R"(, "Show numbers" follows every word of the text with its number, and "Words of Jesus in red" )"
             "shows the words of Jesus in red."});
    AppendStudySection(
        page, "How to see where the verses stand",
        {"Write where: before a search to see its verses as a chart over the 66 books, with the counts by book "
         "and by testament; with book: the chart shows the chapters of that book. Every search page links to "
         "its chart.",
         Examples({"where:love joy", "where:love joy book:john"})});
    AppendStudySection(
        page, "How to study a topic",
        {"Nave's Topical Bible is built in: topic: shows a topic with its sub-topics, each with its verses written "
         "out; topics: lists the topics whose names hold a word; the cross-references of a verse (related:) "
         "begin with a line of the topics that cite it.",
         Examples({"topic:faith", "topics:prayer", "related:John 3:16"})});
    AppendStudySection(
        page, "How to look up a word in the dictionaries",
        {"dictionary: looks a word up in every installed dictionary module, in Nave's topics and in Strong's "
         "dictionaries (the Hebrew and Greek words the text renders with it). Select a word in a page and look it "
         "up from the page's own menu or with its key; the popup of a word's original links to it too.",
         Examples({"dictionary:grace", "dictionary:G5485"})},
        keys, HelpTopic::Dictionary);
    AppendStudySection(
        page, "How to keep bookmarks, highlights and notes",
        {"Select verses, or show a passage, and bookmark them, highlight them in one of five colours or write a "
         "note on them; a verse with a note carries a pencil mark that opens it. about:bookmarks lists the "
         "bookmarks, about:notes the notes, notes: the notes that hold some words, note: the notes on a passage.",
         Examples({"about:bookmarks", "about:notes", "notes:grace", "note:John 3:16"})},
        keys, HelpTopic::Personal);
    AppendStudySection(
        page, "How to follow a reading plan",
        {"Start a plan on the plans page: the Bible in a year in the order of the books, the Old and New "
         "Testament side by side in a year, the New Testament in 90 days, or Psalms and Proverbs in a month; "
         "or a plan file of your own (a title line, then one line of references a day, such as "
         "<code>Gen 1-2; Matt 1</code>) with <code>quillmere-query --start-plan FILE</code>. plan: shows today's "
         "reading, each passage with its \"done\" link; about:plans shows every plan's progress, the days behind "
         "and a \"catch up\" reading. Switching plans keeps every plan's progress; the welcome page shows "
         "today's reading while a plan runs.",
         Examples({"plan:", "about:plans"})},
        keys, HelpTopic::Plans);
    AppendStudySection(
        page, "How to keep a journal of study notes",
        {"A study note has a title and any length of text, tied to no verse, written in Markdown: a line "
         "starting with a number sign for a heading, *emphasis*, **strong**, - for a list, &gt; for a quote, "
         "[text](address) for a link. "
         "References in it (\"see Rom 8:28-39\") become links, and the verses it cites carry the note mark; "
         "note: on such a verse lists the study notes citing it. The editor shows its preview in the page. "
         "about:journal lists the study notes by date and title, journal: finds those that hold some words.",
         Examples({"about:journal", "journal:grace"})},
        keys, HelpTopic::Journal);
    // No topic is passed here, so this section never shows keys.
    AppendStudySection(
        page, "How to have them on every machine",
        {"Choose a sync folder in " + settingsLink +
             ": a folder that Syncthing, Nextcloud, Dropbox, OneDrive or a network share already keeps the same on "
             "your machines. The bookmarks, highlights, notes, study notes, the reading plans started and the days "
             "read of each machine then reach the others; nothing is ever replaced whole, a day checked off on one "
             "machine and another day on the other both stay checked, and a note or study note changed on two "
             "machines at once keeps the other text beside it, to take or drop. about:sync shows the machines seen, "
             "when each last wrote, and the notes and study notes with two versions.",
         Examples({"about:sync"})});
    AppendStudySection(
        page, "How to copy verses with their reference",
        {"Select verses and copy them with their reference, as plain text and HTML at once; with nothing selected "
         "the verses of the page are copied. Where the reference stands and what it shows are chosen in " +
             settingsLink + ".",
         Examples({"Psalms 23:1-3"})},
        keys, HelpTopic::Copy);
    AppendStudySection(page, "How to open the page's own menu",
                       {"The page has a menu of its own for the keyboard: copy with reference, bookmark, highlight, "
                        "note, find, print and more, on the verses selected or the passage shown.",
                        Examples({"John 3"})},
                       keys, HelpTopic::PageMenu);
    AppendStudySection(
        page, "How to have the text read aloud",
        {"Quillmere reads the page aloud verse by verse, from the verse at the reading position (the caret, or the "
         "top of the page in view), or the verses selected; the verse being read is highlighted and kept in view. "
         "It speaks through the desktop's speech service (speech-dispatcher on Linux, with the reader's own voice "
         "and settings), which must be installed. Whether chapter headings and verse numbers are read is chosen "
         "in " + settingsLink + "; the supplied words are read as words.",
         Examples({"John 3", "Psalms 23"})},
        keys, HelpTopic::ReadAloud);
    AppendStudySection(
        page, "How to use Quillmere with the keyboard alone",
        {"F6 moves between the search field and the page; after a query the page's heading has the focus, and a "
         "screen reader reads the page from there. Tab moves from link to link and Enter follows one. With the "
         "caret on, the arrow keys move a caret in the page and Shift with them selects verses, for copying, "
         "bookmarks, highlights, notes or reading aloud. The popup of the original word opens for the word at the "
         "caret, and its word study from there.",
         Examples({"John 3:16"})},
        keys, HelpTopic::Keyboard);
    AppendStudySection(page, "How to read in the dark",
                       {"The window and its pages follow the desktop's light or dark theme while Quillmere runs; "
                        "colours chosen in " +
                        settingsLink + " stay as they are."});
}

// Every key of the window, from the shortcut table the caller gives.
void AppendKeys(Page& page, std::span<const HelpKey> keys) {
    // With an empty table the whole part, heading included, is left out.
    if (keys.empty()) return;
    page.AppendCell(HeadingFragment(page.preferences(), "h1", "Keys"));
    page.AppendCell("Enter runs the query in the search field, and letters typed in the page go into it. " +
                    Link("about:help", "about:help") + " shows this page again.");
    page.RowBreak();
    page.AppendCell("<ul>");
    // Every key is listed here whatever its topic, so a key also shown in a study section appears
    // twice on the page.
    for (const HelpKey& key : keys)
        page.AppendCell("<li><b>" + EscapeHtmlText(key.keys) + "</b><br>" + EscapeHtmlText(key.what) + "</li>");
    page.AppendCell("</ul>");
}

void AppendGeneralUsage(Page& page, std::span<const HelpKey> keys) {
    const std::string settingsLink = Link("about:settings", "Settings");
    page.AppendCell(HeadingFragment(page.preferences(), "h1", "General usage"));
    AppendSection(page, "Using extensive search",
                  {R"(Extensive search is enabled by default. This means that if you search for "believe", Quillmere will also show verses that contain "believing", "believed", "believeth" etc. Using extensive search makes Quillmere slightly slower. If you want to search more specifically or quickly, you can disable Extensive search in )" +
                   settingsLink + "."});
    AppendSection(page, "How to copy the search results",
                  {"In order to copy (part of) the search results, just select the text you want to copy by dragging "
                   "the mouse while holding the left mouse button down. The selected text will automatically be "
                   "copied to the system's clipoard.",
                   "To select all text, press [Ctrl]+[a] and all text will be copied to the clipboard."});
    AppendSection(page, "How to search within the text of the search results",
                  {"If you want to search within the text of the search results, without entering an entirely new "
                   "query, just type the word you want in the search field, without hitting enter or clicking the "
                   "search button, and that word will be highlighted red in the text."});
    AppendSection(page, "How to look up a word from the search results",
                  {"If you want to look up a word from the search results, select it by dragging your mouse while "
                   "holding your left mouse button down, then release the left mouse button and click the right "
                   "mouse button."});
    // The only general-usage section given a topic, so it may end with the FontSize keys.
    AppendStudySection(page, "How to increase/decrease font size",
                       {"To increase or decrease the font size of the search results, either go to " + settingsLink +
                        " or turn the mouse wheel while holding the [Control] key down on your keyboard."},
                       keys, HelpTopic::FontSize);
    // The library link targets the LibraryQuery constant, as the welcome page's link does.
    AppendSection(page, "How to use a Bible in another language",
                  {"The " + Link(LibraryQuery, "library page") +
                       " lists the Bibles, commentaries and dictionaries installed on this computer. Click \"use as "
                       "parallel Bible\" beside a Bible to view it parallel with the King James Version, or choose it "
                       "in " + settingsLink + ". The library page also installs more from a module repository when you "
                       "ask it to.",
                   "A Bible in a .qmpar file is loaded in " + settingsLink +
                       R"(: click on the button "Choose parallel bible" and browse to the file.)",
                   "To unload the parallel Bible, go to " + settingsLink +
                       R"(, click on the button "Choose parallel bible" and click on "Cancel".)"});
    AppendSection(page, "How to read a commentary",
                  {"The heading of every verse links to the default commentary's entry on it (shown when a "
                   "commentary is installed), and typing for example " +
                   Link("commentary:John 3:16", "commentary:John 3:16") +
                   " shows it too. The default commentary is chosen on the " + Link(LibraryQuery, "library page") +
                   "."});
    // The two screencast links take their targets from the address constants.
    AppendSection(
        page, "How to select window resolution",
        {"If you want to make a video of a Bible study, you can record the screen and your voice with a "
         "screencast program and a microphone, for example " +
             Link(WindowsScreencastAddress, "OBS Studio") + " on Windows or " +
             Link(LinuxScreencastAddress, "SimpleScreenRecorder") +
             R"( on Linux. You can set the window size of Quillmere to a standard video resolution by typing for example <a href="view:720p">"view:720p"</a> in the search field. Available resolutions: 2160p, 1440p, 1080p, 720p, 480p, 360p, 240p, VGA and FULLSCREEN.)",
         "You can also select a background image in " + settingsLink +
             R"(. Choose "Cancel" in the Open file dialog in order to remove the background image again.)"});
}

// The welcome page's line of queries to try, one of each kind; the
// commentary's only while one is chosen.
std::string TryLine(const Preferences& preferences) {
    std::string line = "Try: ";
    bool first = true;
    // The lambda shares line and first by reference, so the comma logic spans the fixed queries
    // and the optional commentary query: six links normally, seven when ShowsCommentary is true.
    const auto add = [&line, &first](std::string_view query) {
        if (!first) line += ", ";
        line += Link(query, EscapeHtmlText(query));
        first = false;
    };
    for (std::string_view query : {"John 3:16", "love joy", "related:jn 3:16", "G26", "where:love joy", "about:notes"})
        add(query);
    if (preferences.ShowsCommentary()) add("commentary:John 3:16");
    return line;
}

}  // namespace

void WelcomePage(Page& page) {
    const Preferences& preferences = page.preferences();
    // With no term marks, open and close are empty strings and the closing line appears unmarked.
    const std::optional<KeywordMarks> marks = page.TermMarks();
    const std::string open(marks ? marks->open : std::string_view());
    const std::string close(marks ? marks->close : std::string_view());

    // This break still belongs to the layout of the page around it.
    page.RowBreak();
    // The object lives until the function returns, so every cell after it falls within its scope,
    // but not the break just above.
    const SingleColumnPart single(page);

    page.AppendCell(HeadingFragment(preferences, "h1", "Welcome to Quillmere"));
    page.RowBreak();
    page.AppendCell("Version: " + std::string(DataReleaseDate));
    page.RowBreak();
    page.AppendCell(std::string(UpdateNote) + ".");
    page.RowBreak();
    page.AppendCell("Bible: \t\t\t King James Bible (Pure Cambridge Edition) - " +
                    Link(LibraryQuery, "Bibles in other languages and commentaries"));
    page.RowBreak();
    page.AppendCell("Cross-references: \t 240 000 from the Treasury of Scripture Knowledge");
    page.RowBreak();
    page.AppendCell(TryLine(preferences));
    page.RowBreak();
    page.RowBreak();
    // Wrapped in the page's term marks when there are any.
    page.AppendCell(open + "Quillmere is not for sale, but is given freely to everyone!" + close);
    page.RowBreak();
}

// Writes the keyword examples, the scope names and the reference examples, then the study
// features, general usage and key list; the last three all read the same keys table.
void HelpPage(Page& page, std::span<const HelpKey> keys) {
    const Preferences& preferences = page.preferences();
    const SingleColumnPart single(page);

    page.AppendCell(HeadingFragment(preferences, "h1", "How to search for keywords"));
    page.RowBreak();
    // These ul tags hold the list items that AppendKeywordExamples writes; the reference examples
    // below are wrapped the same way.
    page.AppendCell("<ul>");
    AppendKeywordExamples(page);
    page.AppendCell("</ul>");
    page.AppendCell(HeadingFragment(preferences, "h2", "\"Scope:\" names"));
    page.AppendCell(
        "ot, old testament, law, pentateuch, history, wisdom, prophets, majorprophets, major, minorprophets, "
        "minor, nt, new testament, gospels, epistles, paul, paulsepistles, generalepistles, general");
    page.RowBreak();

    page.AppendCell(HeadingFragment(preferences, "h1", "How to view verses"));
    page.RowBreak();
    page.AppendCell("<ul>");
    AppendReferenceExamples(page);
    page.AppendCell("</ul>");

    AppendStudyFeatures(page, keys);
    AppendGeneralUsage(page, keys);
    AppendKeys(page, keys);
}

}  // namespace quillmere
