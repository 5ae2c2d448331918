#include "session/Dispatcher.h"

#include <algorithm>

#include "data/AsciiText.h"
#include "data/VerseStore.h"
#include "refs/UnicodeText.h"
#include "render/BooksPage.h"
#include "render/CrossReferencePage.h"
#include "render/FixedPages.h"
#include "render/JournalPages.h"
#include "render/PlanPages.h"
#include "render/VerseRenderer.h"
#include "render/WherePage.h"
#include "render/WordStudyPage.h"
#include "search/KeywordSearch.h"
#include "session/ModuleQueries.h"
#include "search/NumberTerms.h"
#include "session/PersonalSession.h"
#include "session/Shortcuts.h"
#include "session/TopicQueries.h"

namespace quillmere {

const std::array<std::string_view, 10> StopWords = {"the", "and", "of", "that", "to", "in", "he", "for", "unto", "a"};

namespace {

constexpr bool Whole = true;
constexpr bool Typed = true;

constexpr std::array<QueryPrefix, 34> KnownQueries{{
    {"about:library", QueryKind::Library, Whole, Typed},
    {LibraryActionPrefix, QueryKind::LibraryAction, !Whole, !Typed},
    {CommentaryPrefix, QueryKind::Commentary, !Whole, Typed},
    {"about:bookmarks", QueryKind::Bookmarks, Whole, Typed},
    {"about:notes", QueryKind::Notes, Whole, Typed},
    {"notes:", QueryKind::NotesSearch, !Whole, Typed},
    {"note:delete:", QueryKind::NoteAction, !Whole, !Typed},
    {"note:conflict:take:", QueryKind::NoteConflict, !Whole, !Typed},
    {"note:conflict:drop:", QueryKind::NoteConflict, !Whole, !Typed},
    {"about:sync", QueryKind::Sync, Whole, Typed},
    {"note:", QueryKind::Note, !Whole, Typed},
    {"bookmark:rename:", QueryKind::BookmarkAction, !Whole, !Typed},
    {"bookmark:move:", QueryKind::BookmarkAction, !Whole, !Typed},
    {"bookmark:delete:", QueryKind::BookmarkAction, !Whole, !Typed},
    {"about:plans", QueryKind::Plans, Whole, Typed},
    {PlanDonePrefix, QueryKind::PlanAction, !Whole, !Typed},
    {PlanUndonePrefix, QueryKind::PlanAction, !Whole, !Typed},
    {PlanStartPrefix, QueryKind::PlanAction, !Whole, !Typed},
    {PlanSwitchPrefix, QueryKind::PlanAction, !Whole, !Typed},
    {PlanDayPrefix, QueryKind::PlanDay, !Whole, !Typed},
    {PlanCatchUpQuery, QueryKind::PlanCatchUp, Whole, !Typed},
    {"plan:", QueryKind::Plan, Whole, Typed},
    {"about:journal", QueryKind::Journal, Whole, Typed},
    {"journal:", QueryKind::JournalSearch, !Whole, Typed},
    {StudyNotePrefix, QueryKind::StudyNote, !Whole, !Typed},
    {"about:welcome", QueryKind::Welcome, Whole, Typed},
    {"about:help", QueryKind::Help, Whole, Typed},
    {"about:settings", QueryKind::Settings, Whole, Typed},
    {"view:", QueryKind::WindowSize, !Whole, Typed},
    {WherePrefix, QueryKind::Where, !Whole, Typed},
    {"related:", QueryKind::Related, !Whole, Typed},
    {TopicPrefix, QueryKind::Topic, !Whole, Typed},
    {TopicListPrefix, QueryKind::TopicList, !Whole, Typed},
    {DictionaryPrefix, QueryKind::Dictionary, !Whole, Typed},
}};

// The part of the help page where an action's keys are told too.
HelpTopic TopicOf(ShortcutAction action) {
    switch (action) {
        case ShortcutAction::Larger:
        case ShortcutAction::Smaller:
        case ShortcutAction::StandardSize: return HelpTopic::FontSize;
        case ShortcutAction::CopyWithReference: return HelpTopic::Copy;
        case ShortcutAction::PageMenu: return HelpTopic::PageMenu;
        case ShortcutAction::Bookmark:
        case ShortcutAction::EditNote:
        case ShortcutAction::HighlightMenu:
        case ShortcutAction::Highlight1:
        case ShortcutAction::Highlight2:
        case ShortcutAction::Highlight3:
        case ShortcutAction::Highlight4:
        case ShortcutAction::Highlight5:
        case ShortcutAction::RemoveHighlight: return HelpTopic::Personal;
        case ShortcutAction::LookUpWord: return HelpTopic::Dictionary;
        case ShortcutAction::PlanDone: return HelpTopic::Plans;
        case ShortcutAction::NewStudyNote: return HelpTopic::Journal;
        case ShortcutAction::SwitchFocus:
        case ShortcutAction::CaretBrowsing:
        case ShortcutAction::WordAtCaret:
        case ShortcutAction::WordStudy: return HelpTopic::Keyboard;
        case ShortcutAction::ReadAloud:
        case ShortcutAction::ReadPause:
        case ShortcutAction::ReadStop:
        case ShortcutAction::ReadNext:
        case ShortcutAction::ReadPrevious:
        case ShortcutAction::ReadFaster:
        case ShortcutAction::ReadSlower: return HelpTopic::ReadAloud;
        default: return HelpTopic::General;
    }
}

constexpr std::string_view ConfirmMessage =
    "Searching for this keyword might take a long time. Are you sure you want to continue?";
constexpr std::string_view ConfirmCaption = "Question";
constexpr int WaitingPageThreshold = 1000;

bool IsStopWord(std::string_view q) {
    const std::string lower = AsciiLower(q);
    for (auto w : StopWords) {
        if (lower == w) return true;
    }
    return false;
}

// Shows the title and a waiting line while a large result is rendered, and
// lets the window repaint once; the title stays in the page being built.
void ShowWaitingPage(QueryContext& c) {
    Page& page = c.page;
    std::string saved = CopyPageHtml(page);
    page.AppendCell(HeadingFragment(page.preferences(), "h1", "More than 1000 results. Please wait..."));
    page.RowBreak();
    page.ShowPage();
    c.waiting = true;
    c.host.YieldToEvents();
    c.waiting = false;
    ReplacePageHtml(page, std::move(saved));
}

void AppendHit(QueryContext& c, VerseIndex v) {
    Page& page = c.page;
    if (page.Full()) return;
    const VerseStyle style = page.preferences().verseStyle;
    // A verse standing alone shows its own heading links, never a range's.
    SplitVerse(VerseTable[v], c.parts, page.ParallelBookNames());
    page.NoteVerse(v);
    AppendVerseCell(page, c.parts, style, SingleVerse, {}, c.query);
    if (page.Layout() == PageLayout::Parallel) {
        SplitVerse(page.parallelBible().Verse(v), c.parts, page.ParallelBookNames());
        AppendParallelVerseCell(page, c.parts, style, SingleVerse, {}, c.query);
    }
    page.RowBreak();
    c.query.anyVerseMatched = true;
}

// Room for the page of a search, so that a large one is written without
// growing again and again: a verse with its heading links takes about 250
// bytes ("the" gives 6.0 MB for 24,238 verses). A search without candidates
// checks every verse.
void ReservePageForHits(const QueryContext& c, Page& page) {
    constexpr std::size_t bytesPerHit = 256;
    const std::size_t verses = c.query.candidatesValid ? static_cast<std::size_t>(c.query.candidateCount) : VerseCount;
    const std::size_t columns = page.Layout() == PageLayout::Parallel ? 2 : 1;
    ReserveText(page.PageHtml, page.PageHtml.size() + std::min(verses * columns * bytesPerHit, MaxPageLength));
}

// A line right under the heading just appended: in the parallel layout it
// joins the heading's block across both columns.
void AppendUnderHeading(Page& page, std::string_view line) {
    std::string& html = page.PageHtml;
    if (page.Layout() == PageLayout::Parallel && html.ends_with(PageTableOpen)) {
        html.insert(html.size() - PageTableOpen.size(), line);
        return;
    }
    page.AppendBlock(line);
}

// The line to the where page stands right under the heading: a word study
// puts it there itself, above its entry.
enum class WhereLink { UnderHeading, AlreadyShown };

void RunKeywordQuery(const std::string& q, QueryContext& c, WhereLink whereLink = WhereLink::UnderHeading) {
    Page& page = c.page;
    PrepareKeywordSearch(c.query, q, page.preferences(), page.parallelBible());
    if (c.query.FindsAnything() && whereLink == WhereLink::UnderHeading) AppendUnderHeading(page, WhereLinkLine(q));
    if (NeedsWaitingPage(c.query.candidateCount)) ShowWaitingPage(c);
    ReservePageForHits(c, page);
    RunKeywordSearch(c.query, page.preferences(), page.parallelBible(), [&c](VerseIndex v) { AppendHit(c, v); });
    if (!c.query.anyVerseMatched) {
        page.AppendCell("No matches");
        page.RowBreak();
    }
    page.RowBreak();
    page.ShowPage();
}

// "where:" + a search: the search runs as on its own page, and its hits are
// drawn over the books (or the chapters of the one book it is kept to).
void RunWhereQuery(const std::string& q, QueryContext& c) {
    Page& page = c.page;
    const std::string search = q.substr(WherePrefix.size());
    PrepareKeywordSearch(c.query, search, page.preferences(), page.parallelBible());
    std::vector<VerseIndex> hits;
    if (c.query.FindsAnything()) {
        hits.reserve(c.query.candidatesValid ? static_cast<std::size_t>(c.query.candidateCount) : 1024);
        RunKeywordSearch(c.query, page.preferences(), page.parallelBible(),
                         [&hits](VerseIndex v) { hits.push_back(v); });
    }
    RenderWherePage(page, search, c.query, hits);
    page.ShowPage();
}

}  // namespace

std::span<const QueryPrefix> QueryPrefixes() { return KnownQueries; }

const QueryPrefix* FindQueryPrefix(std::string_view query) {
    for (const QueryPrefix& known : KnownQueries) {
        if (known.whole ? query == known.text : query.starts_with(known.text)) return &known;
    }
    return nullptr;
}

std::vector<HelpKey> HelpKeys() {
    std::vector<HelpKey> keys;
    for (const Shortcut& s : WindowShortcuts()) {
        bool listed = false;
        for (const Shortcut& earlier : WindowShortcuts()) {
            if (&earlier == &s) break;
            listed = listed || earlier.action == s.action;
        }
        if (!listed) keys.push_back({ShortcutKeysText(s.action), ShortcutDescription(s.action), TopicOf(s.action)});
    }
    return keys;
}

bool NeedsWaitingPage(int candidateCount) {
    return candidateCount > WaitingPageThreshold;
}

bool HasLetter(std::string_view text) { return HasAsciiLetter(text); }

bool HasLetter(std::string_view text, const ParallelBible& parallelBible) {
    return HasLetter(text) || (parallelBible.IsLoaded() && HasLetterBeyondAscii(text));
}

std::string CopyPageHtml(const Page& page) { return page.PageHtml; }

void ReplacePageHtml(Page& page, std::string html) { page.PageHtml = std::move(html); }

void DispatchQuery(std::string q, QueryContext& c) {
    // A query that arrives while the waiting page lets events through (a
    // timer, a click) is refused: the running search keeps its query and page.
    if (c.waiting) return;
    Page& page = c.page;
    // Module names and repository addresses keep their case and signs.
    if (RunModuleQuery(q, c)) return;
    // Topic names keep their commas and brackets ("ANGEL (A SPIRIT)").
    if (RunTopicQuery(q, c)) return;

    const auto parallelBookNames = page.ParallelBookNames();
    // Strong's numbers ("G25") would be cut in two by the clean-up of
    // references and keywords, in a search and in "where:" with a search.
    const std::size_t searchStart = q.starts_with(WherePrefix) ? WherePrefix.size() : 0;
    const bool numbers = HasNumberTerm(std::string_view(q).substr(searchStart));
    // A whole query ending in ':' ("plan:") would lose it in the clean-up.
    std::string bare = AsciiLower(q);
    while (!bare.empty() && (bare.back() == ' ' || bare.back() == '\t' || bare.back() == '\n' || bare.back() == '\r'))
        bare.pop_back();
    while (!bare.empty() && (bare.front() == ' ' || bare.front() == '\t')) bare.erase(bare.begin());
    const QueryPrefix* bareKnown = bare.ends_with(':') ? FindQueryPrefix(bare) : nullptr;
    if (bareKnown && bareKnown->whole)
        q = std::move(bare);
    else if (numbers)
        q = q.substr(0, searchStart) + NormaliseNumberQuery(std::string_view(q).substr(searchStart));
    else
        NormaliseQuery(q, parallelBookNames);
    if (IsStopWord(q) && !c.host.ConfirmLongSearch(ConfirmMessage, ConfirmCaption)) return;
    if (c.personal) {
        c.personal->PreparePage(page);
        if (c.personal->RunQuery(q, c)) return;
    }
    const QueryPrefix* known = FindQueryPrefix(q);
    const auto is = [known](QueryKind kind) { return known && known->kind == kind; };
    using enum QueryKind;
    if (is(Welcome)) {
        WelcomePage(page);
        if (c.personal) c.personal->AppendTodaysReading(page);
        BooksPage(page);
        page.ShowPage();
        return;
    }
    if (is(Help)) {
        HelpPage(page, HelpKeys());
        page.ShowPage();
        return;
    }
    if (is(Settings)) {
        c.host.OpenSettings();
        return;
    }
    if (is(WindowSize) && q.size() > known->text.size()) {
        c.host.ApplyWindowSize(std::string_view(q).substr(known->text.size()));
        return;
    }

    page.AppendBlock(HeadingFragment(page.preferences(), "h1", q));
    if (is(Where)) {
        RunWhereQuery(q, c);
        return;
    }
    if (!numbers && LooksLikeReference(q, parallelBookNames)) {
        RenderReferenceList(page, q, c.range, c.query, c.parts);
        page.ShowPage();
        return;
    }
    if (is(Related)) {
        RenderCrossReferencePage(page, q, c.range, c.query, c.parts);
        page.ShowPage();
        return;
    }
    if (const auto lone = LoneNumber(q)) {
        AppendUnderHeading(page, WhereLinkLine(q));
        AppendWordStudy(page, *lone);
        RunKeywordQuery(q, c, WhereLink::AlreadyShown);
        return;
    }
    RunKeywordQuery(q, c);
}

}  // namespace quillmere
