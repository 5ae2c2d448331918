// quillmere-query: runs one query through the program's dispatcher and
// prints the page.

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "session/Dispatcher.h"
#include "cli/PageText.h"
#include "modules/Modules.h"
#include "session/LibraryActions.h"
#include "cli/PersonalActions.h"
#include "personal/LocalDates.h"
#include "platform/Console.h"
#include "platform/KnownFolders.h"
#include "render/Page.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "Version.h"

namespace {

using namespace quillmere;

// Printed whole by --help. The options, exit statuses and examples it lists are the ones
// ParseArguments and main handle, so a changed option needs its lines here changed too.
constexpr std::string_view Usage =
    "usage: quillmere-query [options] QUERY...\n"
    "       quillmere-query [options] -\n"
    "\n"
    "Runs QUERY (the arguments joined by spaces) as if typed into the search\n"
    "field and prints the page. With - the query is read from standard input,\n"
    "all of it (a final line break dropped), so that reference lists longer\n"
    "than a command line can be piped in.\n"
    "\n"
    "  --format html   the page exactly as the window's page view receives it (default)\n"
    "  --format refs   one line \"Book c:v\" for every verse of the page, in page order\n"
    "  --format text   the page as readable text\n"
    "  --settings FILE read a settings file (QuillmereGUI.ini) first\n"
    "  --set KEY=VALUE set one setting by its settings-file key, after the file;\n"
    "                  repeatable: formattype=0|1|2, extensivesearch=true|false,\n"
    "                  highlighting=, brackets=, fontcolor=#RRGGBB, bgcolor=,\n"
    "                  parallelbible=PATH (a .qmpar file), parallelbible=module:NAME\n"
    "                  (an installed Bible module), commentary=NAME, ...\n"
    "  --list-modules  list the installed modules, one a line: kind, name,\n"
    "                  language, version, licence, description (tab-separated)\n"
    "  --data FILE     the database of bookmarks, notes and highlights (default:\n"
    "                  the one the window uses, in its settings folder)\n"
    "  --add-bookmark REF  bookmark a verse, range or chapter; with\n"
    "                  --label TEXT and --folder TEXT before it\n"
    "  --add-note REF TEXT  a note on a verse or range\n"
    "  --highlight REF COLOUR  yellow, green, blue, pink, orange, or none\n"
    "  --export FILE   all bookmarks, notes and highlights to FILE: Markdown\n"
    "                  (.md), CSV (.csv) or the program's JSON (.json)\n"
    "  --import FILE.json  adds the records of a JSON export\n"
    "  --start-plan NAME  start a reading plan today (or --on YYYY-MM-DD after\n"
    "                  it): bible-in-a-year, ot-nt-in-a-year, nt-in-90-days,\n"
    "                  psalms-proverbs-month, or a plan file's path (a title\n"
    "                  line, then one line of references a day); a plan started\n"
    "                  before keeps its readings and becomes the running one\n"
    "  --plan-done [YYYY-MM-DD]  check off the running plan's reading of today\n"
    "                  or of that date\n"
    "  --add-journal FILE.md  a study note from a Markdown file, titled by its\n"
    "                  front matter's title or its first heading\n"
    "  --export-journal FOLDER  every study note as a Markdown file with front\n"
    "                  matter (read back by --add-journal)\n"
    "  --sync          synchronises the database once through the sync folder\n"
    "                  (--sync-folder, else the settings' syncfolder=) and says\n"
    "                  what came in and what went out\n"
    "  --sync-folder DIR  the folder the reader's machines share (a folder that\n"
    "                  Syncthing, Nextcloud, Dropbox, OneDrive or a share keeps)\n"
    "  --help          this text\n"
    "  --version       the program's name and version\n"
    "\n"
    "Without --settings the program's defaults are used. A search for a very\n"
    "common word is run without asking; \"view:\" and \"about:settings\" only\n"
    "print a note on standard error. The default commentary (whose entries\n"
    "commentary:REFERENCE shows, and to which verse headings link) is the\n"
    "settings' commentary=, else Matthew Henry's when installed. The library\n"
    "page's actions run at once, with their progress on standard error:\n"
    "library:refresh REPOSITORY, library:install REPOSITORY MODULE,\n"
    "library:remove MODULE, library:add NAME ADDRESS. The data options act in\n"
    "the order given, each saved at once; a query is then optional\n"
    "(about:bookmarks, about:notes, notes: WORDS, plan:, about:plans,\n"
    "about:journal and journal: WORDS show the data). Without\n"
    "data options the database is only read: where there is none, none is made.\n"
    "\n"
    "Exit status: 0 when the query ran, 1 when the settings file, standard\n"
    "input, the database or a file to import or export cannot be read or\n"
    "written (a damaged database is left untouched and its newest backup\n"
    "named), 2 for a wrong option, a reference that names no verse, an\n"
    "unknown colour, no query, or more than 16 MiB of query on standard input.\n"
    "\n"
    "Examples:\n"
    "  quillmere-query 'John 3:16'\n"
    "  quillmere-query --format refs --set extensivesearch=false love joy\n"
    "  quillmere-query --format text related:jn 3:16\n"
    "  quillmere-query --format text commentary:gen 1:1-5\n"
    "  quillmere-query --format refs topic:faith\n"
    "  quillmere-query --format text dictionary:grace\n"
    "  quillmere-query --set parallelbible=module:spaRV1909eb John 3:16\n"
    "  printf 'Gen 1:1;Ex 20:1-17;Jn 1:1-14' | quillmere-query --format refs -\n"
    "  quillmere-query --label 'Gospel' --add-bookmark 'Jn 3:16' about:bookmarks\n"
    "  quillmere-query --export notes.md\n"
    "  quillmere-query --start-plan nt-in-90-days --on 2027-01-01 plan:\n"
    "  quillmere-query --plan-done --format text about:plans\n"
    "  quillmere-query --add-journal sermon.md 'journal:grace'\n";

// A query read from standard input may be this long; the longest reference
// lists anyone writes are far below it, endless input (a device, a stuck
// pipe) stops here instead of filling the memory.
constexpr std::size_t MaxQueryInput = 16u << 20;

// The three outputs --format chooses between; Html is the default.
enum class Format { Html, Refs, Text };

// Filled by ParseArguments. main reads the members in turn: listModules, queryFromInput, the
// settings file and sets, the sync folder, the data file and actions, then query and format.
struct Options {
    Format format = Format::Html;
    std::string settingsFile;
    std::vector<std::string> sets;
    // The query words joined by single spaces. It stays empty when the query comes from standard
    // input, until main reads it, and when noQuery is set.
    std::string query;
    bool queryFromInput = false;  // the query is "-"
    bool listModules = false;
    std::string dataFile;
    std::string syncFolder;
    std::vector<PersonalAction> actions;
    bool noQuery = false;  // only data options were given
};

// Holds a copy of the last page the dispatcher set. main prints from this copy after the query,
// whatever the format.
class BufferView : public PageView {
public:
    void SetPage(const std::string& html) override {
        ReserveText(html_, html.size());
        html_.assign(html);
    }
    const std::string& html() const { return html_; }

private:
    std::string html_;
};

// Answers the dispatcher without a window: long searches are always confirmed, window-only
// requests are reported on standard error, and library actions run to completion before returning.
class ToolHost : public QueryHost {
public:
    explicit ToolHost(Settings& settings) : settings_(settings) {}
    // Must be called before any library action, because RunLibraryAction dereferences context_.
    // main calls it right after building the context.
    void SetContext(QueryContext& context) { context_ = &context; }
    bool ConfirmLongSearch(std::string_view, std::string_view) override { return true; }
    void OpenSettings() override {
        WriteError({"quillmere-query: about:settings opens the settings dialog of the desktop program\n"});
    }
    void ApplyWindowSize(std::string_view name) override {
        WriteError({"quillmere-query: view:", name, " sets the window size of the desktop program\n"});
    }
    void YieldToEvents() override {}
    // Done at once, the progress on standard error; the library page shows
    // the outcome.
    void RunLibraryAction(const LibraryAction& action) override {
        // Nothing ever sets this flag, so each library action runs to its end.
        const std::atomic<bool> cancel{false};
        const auto progress = [](double fraction, std::string_view message) {
            // A negative fraction prints no percentage. A non-negative one is truncated by the int
            // cast: 0.456 gives " 45%".
            const std::string percent =
                fraction >= 0 ? " " + std::to_string(static_cast<int>(fraction * 100)) + "%" : std::string();
            WriteError({"quillmere-query: ", message, percent, "\n"});
        };
        // The outcome is stored in the context for the library page shown next, and it is also
        // printed on standard error.
        context_->libraryMessage = PerformLibraryAction(action, settings_, progress, cancel);
        WriteError({"quillmere-query: ", context_->libraryMessage, "\n"});
        // Dispatching "about:library" replaces the view's page, so the page printed afterwards is
        // the library page showing the outcome.
        DispatchQuery("about:library", *context_);
    }
    void ReportError(std::string_view message) override { WriteError({"quillmere-query: ", message, "\n"}); }

private:
    Settings& settings_;
    QueryContext* context_ = nullptr;
};

// ModuleKind::Other, and any value outside the enum, falls through to "Other".
std::string_view KindName(ModuleKind kind) {
    switch (kind) {
        case ModuleKind::Bible: return "Bible";
        case ModuleKind::Commentary: return "Commentary";
        case ModuleKind::Dictionary: return "Dictionary";
        case ModuleKind::Other: break;
    }
    return "Other";
}

// Returns 1, with the reason on standard error, when modules are unavailable, and also when
// standard output failed. Each module is one line of tab-separated columns.
int ListModules() {
    if (!ModulesAvailable()) {
        WriteError({"quillmere-query: ", ModulesUnavailableReason(), "\n"});
        return 1;
    }
    for (const ModuleInfo& m : InstalledModules()) {
        WriteOut({KindName(m.kind), "\t", m.name, "\t", m.language, "\t", m.version, "\t", m.licence, "\t",
                  m.description, "\n"});
    }
    return StandardOutputGood() ? 0 : 1;
}

// Exits with status 2 at once, so parsing needs no error return. Being noreturn lets the value
// lambda follow it without returning a string.
[[noreturn]] void UsageError(const std::string& message) {
    WriteError({"quillmere-query: ", message, "\n(see quillmere-query --help)\n"});
    std::exit(2);
}

// argv[0] is skipped. Each value-taking option consumes the next argument whatever it looks like,
// so "--label --folder" sets the label to "--folder".
Options ParseArguments(const std::vector<std::string>& argv) {
    const int argc = static_cast<int>(argv.size());
    Options o;
    std::vector<std::string> words;
    std::string label;
    std::string folder;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Advances i past the value it returns, and fails with a usage error when the option is
        // the last argument.
        auto value = [&](std::string_view name) -> std::string {
            if (i + 1 >= argc) UsageError(std::string(name) + " needs a value");
            return argv[++i];
        };
        // Words not starting with "--", such as "-" or "-x", and every word after "--", become
        // query words.
        if (optionsEnded || !arg.starts_with("--")) {
            words.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help") {
            WriteOut({Usage});
            std::exit(0);
        } else if (arg == "--version") {
            WriteOut({"quillmere-query ", QuillmereVersion, "\n"});
            std::exit(StandardOutputGood() ? 0 : 1);
        } else if (arg == "--format") {
            const std::string f = value(arg);
            if (f == "html") o.format = Format::Html;
            else if (f == "refs") o.format = Format::Refs;
            else if (f == "text") o.format = Format::Text;
            else UsageError("unknown format \"" + f + "\" (html, refs or text)");
        } else if (arg == "--list-modules") {
            o.listModules = true;
        } else if (arg == "--settings") {
            o.settingsFile = value(arg);
        } else if (arg == "--data") {
            o.dataFile = value(arg);
        } else if (arg == "--label") {
            label = value(arg);
        } else if (arg == "--folder") {
            folder = value(arg);
        } else if (arg == "--add-bookmark") {
            // --label and --folder belong to the bookmark after them.
            o.actions.push_back({PersonalAction::Bookmark, value(arg), {}, std::move(label), std::move(folder)});
            // The moved-from strings are cleared, so the next bookmark does not inherit this one's
            // label or folder.
            label.clear();
            folder.clear();
        } else if (arg == "--add-note") {
            // Takes two arguments in turn: the reference, then the note's text.
            std::string reference = value(arg);
            o.actions.push_back({PersonalAction::Note, std::move(reference), value(arg), {}, {}});
        } else if (arg == "--highlight") {
            std::string reference = value(arg);
            o.actions.push_back({PersonalAction::Highlight, std::move(reference), value(arg), {}, {}});
        } else if (arg == "--export") {
            o.actions.push_back({PersonalAction::Export, {}, value(arg), {}, {}});
        } else if (arg == "--import") {
            o.actions.push_back({PersonalAction::Import, {}, value(arg), {}, {}});
        } else if (arg == "--start-plan") {
            o.actions.push_back({PersonalAction::StartPlan, {}, value(arg), {}, {}});
        } else if (arg == "--on") {
            // --on only sets the date of a StartPlan given immediately before it; anywhere else it
            // is a usage error.
            if (o.actions.empty() || o.actions.back().kind != PersonalAction::StartPlan)
                UsageError("--on DATE belongs after --start-plan NAME");
            o.actions.back().reference = value(arg);
        } else if (arg == "--plan-done") {
            std::string date;
            // The date is optional: a word that is one follows.
            if (i + 1 < argc && ParseIsoDate(argv[i + 1])) date = argv[++i];
            o.actions.push_back({PersonalAction::PlanDone, std::move(date), {}, {}, {}});
        } else if (arg == "--add-journal") {
            o.actions.push_back({PersonalAction::AddJournal, {}, value(arg), {}, {}});
        } else if (arg == "--export-journal") {
            o.actions.push_back({PersonalAction::ExportJournal, {}, value(arg), {}, {}});
        } else if (arg == "--sync") {
            o.actions.push_back({PersonalAction::Sync, {}, {}, {}, {}});
        } else if (arg == "--sync-folder") {
            o.syncFolder = value(arg);
        } else if (arg == "--set") {
            std::string kv = value(arg);
            // Needs an '=' that is not the first character: "formattype=1" and "formattype=" pass,
            // while "=1" and "formattype" fail. Whether the key exists is checked later by
            // ApplySettingsLine.
            if (kv.find('=') == std::string::npos || kv.front() == '=') UsageError("--set takes KEY=VALUE, got \"" + kv + "\"");
            o.sets.push_back(std::move(kv));
        } else {
            UsageError("unknown option " + std::string(arg));
        }
    }
    // --list-modules alone needs no query. When words are given as well, they are joined, but main
    // lists the modules and returns before using them.
    if (words.empty() && o.listModules) return o;
    // Data options without query words set noQuery, so main stops after running the actions.
    if (words.empty() && !o.actions.empty()) {
        o.noQuery = true;
        return o;
    }
    if (words.empty()) UsageError("no query given");
    // A lone "-" means the query comes from standard input; "-" among other words is refused
    // below.
    if (words.size() == 1 && words.front() == "-") {
        o.queryFromInput = true;
        return o;
    }
    if (std::find(words.begin(), words.end(), "-") != words.end()) {
        UsageError("- (the query from standard input) stands alone, without other query words");
    }
    // Words "love" and "joy" become the query "love joy".
    for (const auto& w : words) {
        if (!o.query.empty()) o.query += ' ';
        o.query += w;
    }
    return o;
}

// The program's own path, for the window's database beside it.
std::string ExecutablePath(const std::string& argv0) {
    // Falls back to argv[0] when the platform gives no path for the running program.
    std::string path = RunningProgramPath();
    return path.empty() ? argv0 : path;
}

// All of standard input, byte for byte, without one final line break
// ("\n" or "\r\n").
std::string ReadQueryFromInput() {
    std::string query;
    // Reads in 64 KiB chunks. The limit is checked before appending, so input of exactly
    // MaxQueryInput bytes is accepted and one byte more exits with 2.
    std::vector<char> buffer(65536);
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), stdin)) > 0) {
        if (query.size() + n > MaxQueryInput) {
            WriteError({"quillmere-query: the query on standard input is longer than ",
                        std::to_string(MaxQueryInput >> 20), " MiB\n"});
            std::exit(2);
        }
        query.append(buffer.data(), n);
    }
    // A read error exits with 1, unlike over-long input, which exits with 2.
    if (std::ferror(stdin)) {
        WriteError({"quillmere-query: cannot read the query from standard input\n"});
        std::exit(1);
    }
    // Only one final line break is dropped: "a\n\n" becomes "a\n", "a\r\n" becomes "a", and a lone
    // final "\r" stays.
    if (query.ends_with('\n')) {
        query.pop_back();
        if (query.ends_with('\r')) query.pop_back();
    }
    return query;
}

}  // namespace

// Parses the arguments, settles the settings, runs the data actions and then the query, and prints
// the view's page in the chosen format.
int main(int argc, char** argv) {
    // The pages go out byte for byte, on Windows too (no "\r" added).
    UseBinaryStandardStreams();
    const std::vector<std::string> arguments = Utf8Arguments(argc, argv);
    Options options = ParseArguments(arguments);
    // Listing modules returns before standard input, settings or the database are touched.
    if (options.listModules) return ListModules();
    if (options.queryFromInput) options.query = ReadQueryFromInput();

    Settings settings;
    // Defaults come first, then the installed commentary, then the settings file, then each --set
    // in the order given, so a --set overrides the file.
    ResetSettings(settings);
    UseInstalledCommentary(settings);
    if (!options.settingsFile.empty() && !ReadSettingsFile(settings, options.settingsFile)) {
        WriteError({"quillmere-query: cannot read settings file ", options.settingsFile, "\n"});
        return 1;
    }
    for (const auto& kv : options.sets) {
        if (!ApplySettingsLine(settings, kv)) UsageError("unknown setting in --set " + kv);
    }
    // A parallel Bible that failed to load is reported, but the query still runs.
    if (!settings.preferences.parallelBible.empty() && !settings.parallelBible.IsLoaded() &&
        !settings.parallelBible.LoadError().empty()) {
        WriteError({"quillmere-query: ", settings.parallelBible.LoadError(), "\n"});
    }

    // The sync folder is resolved only after the settings are read, so the settings' syncfolder=
    // counts; --sync-folder takes precedence over it.
    for (PersonalAction& a : options.actions) {
        if (a.kind != PersonalAction::Sync) continue;
        a.text = options.syncFolder.empty() ? settings.preferences.syncFolder : options.syncFolder;
        if (a.text.empty()) UsageError("--sync needs a folder: --sync-folder DIR, or syncfolder= in the settings");
    }

    PersonalSession personal;
    // --data wins; otherwise the window's database is found from the program's own path. The
    // empty-arguments guard avoids indexing an empty vector.
    const std::string dataFile = options.dataFile.empty() ? WindowDatabasePath(ExecutablePath(arguments.empty() ? std::string() : arguments[0])) : options.dataFile;
    // A failing action ends the run with its status before any query runs or any page is printed.
    if (const int status = RunPersonalActions(personal, dataFile, options.actions, options.query)) return status;
    if (options.noQuery) return 0;

    BufferView view;
    Page page(settings.preferences, settings.parallelBible, view);
    ToolHost host(settings);
    QueryContext context(page, host);
    host.SetContext(context);
    // Gives the dispatcher the database opened above, for the bookmark, note and plan pages.
    context.personal = &personal;
    DispatchQuery(options.query, context);
    // The page is printed from the view's copy.
    std::string().swap(page.LastPageHtml);

    // Html prints the page, with a line break, only when one was set. Refs prints one line per
    // verse index of the page. Text converts the view's HTML.
    switch (options.format) {
        case Format::Html:
            // "view:" and "about:settings" show no page.
            if (!view.html().empty()) WriteOut({view.html(), "\n"});
            break;
        case Format::Refs:
            WriteOut({VerseReferenceLines(page.LastPageVerses())});
            // The left-out note goes to standard error, so standard output stays a pure list of
            // references.
            if (page.LastPageCut()) WriteError({"quillmere-query: ", LeftOutLine, "\n"});
            break;
        case Format::Text:
            WriteOut({PageToText(view.html())});
            break;
    }
    // Every path that reaches here exits with 1 when standard output could not be written.
    return StandardOutputGood() ? 0 : 1;
}
