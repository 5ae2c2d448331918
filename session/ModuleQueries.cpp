/*
 * Answers the module-library queries. RunModuleQuery trims the text, finds its prefix and either
 * draws the library page, hands a parsed library action to the host, or draws a commentary page. A
 * commentary page normalises the reference, expands it to sorted built-in verse indexes, reads the
 * chosen commentary for them and adds, for gaps, the nearest earlier entry in the same chapter.
 * The context's library message is shown once and then cleared.
 */
#include "session/ModuleQueries.h"

#include <vector>

#include <algorithm>

#include "data/VerseStore.h"
#include "refs/BookNames.h"
#include "modules/VerseNumbering.h"
#include "render/CommentaryPage.h"
#include "render/HtmlText.h"

namespace quillmere {

namespace {

// The built-in verses of a (normalised) reference list, ascending, each
// once.
std::vector<VerseIndex> ReferenceVerses(std::string_view reference, ReferenceRange& range,
                                        std::span<const std::string> parallelBookNames) {
    std::vector<VerseIndex> verses;
    // Items come back separated by ';'; each is parsed into the context's range, which keeps what
    // the last parse left in it and is later handed to RenderCommentaryPage.
    const std::string items = ExpandReferenceList(reference, !parallelBookNames.empty());
    std::size_t start = 0;
    while (start < items.size()) {
        std::size_t end = items.find(';', start);
        if (end == std::string::npos) end = items.size();
        const std::string_view item = std::string_view(items).substr(start, end - start);
        start = end + 1;
        if (item.empty() || !range.Parse(item, parallelBookNames)) continue;
        const VerseIndex first = FindStartVerse(range);
        if (first < 0) continue;
        const VerseIndex bookEnd = BookVerseRange(range.book).end;
        // Scans from the start verse to the end of its book, matching each verse together with the
        // next one's text (empty past the table's end); a single-verse or last-verse range stops
        // at its first match.
        for (VerseIndex i = first; i < bookEnd; ++i) {
            const std::string_view next = i + 1 < VerseCount ? std::string_view(VerseTable[i + 1]) : std::string_view();
            if (!range.Match(VerseTable[i], next)) continue;
            verses.push_back(i);
            if (range.position == SingleVerse || range.position == LastVerse) break;
        }
    }
    // Overlapping items such as "John 3:16; John 3:16-17" would list verse 16 twice, hence the
    // sort and unique.
    std::sort(verses.begin(), verses.end());
    verses.erase(std::unique(verses.begin(), verses.end()), verses.end());
    return verses;
}

// For each run of verses without an entry whose chapter shows no entry
// before it on the page: the nearest entry before the run in its chapter.
std::vector<CommentaryEntry> EntriesBeforeMissing(const std::string& name, const CommentaryText& text) {
    std::vector<CommentaryEntry> earlier;
    const auto shownBefore = [&text](VerseIndex v, const VerseNumber& n) {
        return std::any_of(text.entries.begin(), text.entries.end(), [&](const CommentaryEntry& e) {
            if (e.introduction != 0 || e.last >= v) return false;
            const VerseNumber m = BuiltInVerseNumber(e.last);
            return m.book == n.book && m.chapter == n.chapter;
        });
    };
    for (std::size_t i = 0; i < text.missing.size(); ++i) {
        const VerseIndex v = text.missing[i];
        // Only the first verse of each run of consecutive missing indexes is looked at: missing 4,
        // 5, 9 examines 4 and 9.
        if (i > 0 && text.missing[i - 1] == v - 1) continue;  // not the first of its run
        const VerseNumber n = BuiltInVerseNumber(v);
        // A verse 1 has nothing earlier in its chapter, and a chapter already showing an entry
        // that ends before v needs no extra one.
        if (n.verse <= 1 || shownBefore(v, n)) continue;
        std::vector<VerseIndex> chapterBefore;
        // Verses 1 to v-1 of the chapter: for verse 5 at index v, the indexes v-4 to v-1.
        for (VerseIndex w = v - (n.verse - 1); w < v; ++w) chapterBefore.push_back(w);
        CommentaryText before = ReadCommentary(name, chapterBefore);
        // The last non-introduction entry read is the nearest one before the gap.
        for (auto e = before.entries.rbegin(); e != before.entries.rend(); ++e) {
            if (e->introduction != 0) continue;
            earlier.push_back(std::move(*e));
            break;
        }
    }
    return earlier;
}

void ShowCommentary(std::string rest, QueryContext& c) {
    Page& page = c.page;
    const auto parallelBookNames = page.ParallelBookNames();
    NormaliseQuery(rest, parallelBookNames);
    const std::string title = std::string(CommentaryPrefix) + rest;
    page.AppendBlock(HeadingFragment(page.preferences(), "h1", EscapeHtmlText(title)));

    CommentaryPageData data;
    // Without a commentary shown in the preferences the name stays empty, nothing is read and the
    // page renders with empty data.
    if (page.preferences().ShowsCommentary()) data.name = page.preferences().commentary;
    if (!LooksLikeReference(rest, parallelBookNames)) {
        page.AppendCell("Write a reference after commentary:, for example <a href=\"commentary:John 3:16\">commentary:John 3:16</a>.");
        page.RowBreak();
        page.ShowPage();
        return;
    }
    const std::vector<VerseIndex> verses = ReferenceVerses(rest, c.range, parallelBookNames);
    if (!data.name.empty()) {
        if (const auto module = FindModule(data.name)) data.description = module->description;
        data.text = ReadCommentary(data.name, verses);
        data.earlier = EntriesBeforeMissing(data.name, data.text);
    }
    RenderCommentaryPage(page, data, c.range, c.query, c.parts);
    page.ShowPage();
}

void ShowLibrary(QueryContext& c) {
    LibraryPage(c.page, GatherLibrary(c.page, std::move(c.libraryMessage)));
    // The message was moved out; clearing gives it a defined empty value, so it is shown only
    // once.
    c.libraryMessage.clear();
    c.page.ShowPage();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

bool RunModuleQuery(const std::string& query, QueryContext& c) {
    const std::string q = Trimmed(query);
    const QueryPrefix* known = FindQueryPrefix(q);
    if (!known) return false;
    switch (known->kind) {
        case QueryKind::Library: ShowLibrary(c); return true;
        case QueryKind::LibraryAction: {
            std::string error;
            if (const auto action = ParseLibraryAction(q, error)) {
                c.host.RunLibraryAction(*action);
                return true;
            }
            // A malformed action is not run; its error becomes the library page's message.
            c.libraryMessage = error;
            ShowLibrary(c);
            return true;
        }
        case QueryKind::Commentary: ShowCommentary(q.substr(known->text.size()), c); return true;
        default: return false;
    }
}

LibraryPageData GatherLibrary(const Page& page, std::string message) {
    LibraryPageData data;
    data.available = ModulesAvailable();
    data.unavailable = ModulesUnavailableReason();
    data.message = std::move(message);
    // When modules are unavailable only the availability, the reason and the message are filled.
    if (!data.available) return data;
    data.installed = InstalledModules();
    const std::string& parallel = page.parallelBible().Path();
    // The parallel module is named only for a loaded Bible whose path carries the module prefix.
    if (page.parallelBible().IsLoaded() && parallel.starts_with(ParallelModulePrefix))
        data.parallelModule = parallel.substr(ParallelModulePrefix.size());
    data.commentary = page.preferences().commentary;
    data.folders = ModuleFolders();
    for (Repository& r : Repositories()) {
        std::vector<ModuleInfo> modules = RepositoryModules(r.name);
        data.repositories.push_back({std::move(r), std::move(modules)});
    }
    return data;
}

}  // namespace quillmere
