#include "render/CrossReferencePage.h"

#include "data/CrossReferences.h"
#include "data/VerseStore.h"
#include "refs/BookNames.h"
#include "render/TopicPages.h"
#include "render/VerseRenderer.h"

namespace quillmere {

namespace {

constexpr std::string_view RelatedPrefix = "related:";

std::string_view EntryAt(int i) {
    return i >= 0 && i < CrossReferenceCount ? CrossReferenceTable[i] : std::string_view{};
}

std::string_view VerseAt(VerseIndex i) {
    return i >= 0 && i < VerseCount ? VerseTable[i] : std::string_view{};
}

// A phrase of several words goes into the keyword query, and into the
// list line, between double quotes, so that it is taken as one phrase.
std::string QuotedPhrase(std::string_view phrase) {
    if (phrase.find(' ') == std::string_view::npos) return std::string(phrase);
    return "\"" + std::string(phrase) + "\"";
}

// The verse an entry belongs to; -1 when the entry names no verse of the
// text.
VerseIndex FindEntryVerse(ReferenceRange& local, std::string_view verseRef) {
    if (!local.Parse(verseRef)) return -1;
    const VerseIndex i = FindStartVerse(local);
    return i >= 0 && local.Match(VerseAt(i), VerseAt(i + 1)) ? i : -1;
}

// The list under an entry's sub-heading: the phrase with its references,
// the verse, and in a parallel page the parallel verse; one column always.
void AppendEntryList(Page& page, const std::string& quoted, std::string_view references, VerseIndex verse,
                     const ReferenceRange& local, const SearchQuery& search, VerseParts& parts) {
    const SingleColumnPart single(page);
    const VerseStyle style = page.preferences().verseStyle;
    page.NoteVerse(verse);
    const VerseLook look = VerseLookOf(page);

    page.AppendCell("<ul><li>");
    page.AppendCell(quoted + ": " + std::string(references));
    page.AppendCell("</li><li>");
    SplitVerse(VerseAt(verse), parts);
    page.AppendCell(RenderVerse(parts, style, local.position, local.displayRef, search, look));
    if (single.InParallelPage()) {
        // Its text may run right to left.
        page.AppendCell("</li><li dir=\"auto\">");
        SplitVerse(page.parallelBible().Verse(verse), parts, page.ParallelBookNames());
        page.AppendCell(RenderVerse(parts, style, local.position, local.displayRef, search, look, true));
    }
    page.AppendCell("</li></ul>");
    page.RowBreak();
    page.RowBreak();
}

void RenderEntry(Page& page, std::string_view entry, SearchQuery& search, VerseParts& parts) {
    const CrossReferenceParts split = SplitCrossReference(entry);
    page.AppendBlock(HeadingFragment(page.preferences(), "h2", split.phrase));
    const std::string quoted = QuotedPhrase(split.phrase);
    PrepareKeywordSearch(search, quoted, page.preferences(), page.parallelBible());

    ReferenceRange local;
    const VerseIndex verse = FindEntryVerse(local, split.reference);
    if (verse >= 0) AppendEntryList(page, quoted, split.references, verse, local, search, parts);
    RenderReferenceList(page, split.references, local, search, parts);
}

// The verses the reference names, ascending.
std::vector<VerseIndex> VersesOf(std::string_view ref, std::span<const std::string> parallelBookNames) {
    std::vector<VerseIndex> verses;
    ReferenceRange local;
    if (!local.Parse(ref, parallelBookNames)) return verses;
    const VerseIndex first = FindStartVerse(local);
    if (first < 0) return verses;
    for (VerseIndex i = first; i < VerseCount; ++i) {
        if (!local.Match(VerseAt(i), VerseAt(i + 1))) {
            if (!verses.empty()) break;
            continue;
        }
        verses.push_back(i);
        if (local.position == SingleVerse || local.position == LastVerse) break;
    }
    return verses;
}

}  // namespace

void RenderCrossReferencePage(Page& page, std::string_view query, ReferenceRange& range, SearchQuery& search,
                              VerseParts& parts) {
    if (query.size() <= RelatedPrefix.size() || !query.starts_with(RelatedPrefix)) return;
    const std::string_view ref = query.substr(RelatedPrefix.size());
    const auto parallelBookNames = page.ParallelBookNames();
    if (!LooksLikeReference(ref, parallelBookNames)) return;

    const bool parsed = range.Parse(ref, parallelBookNames);
    bool found = false;
    // The topics of Nave's Topical Bible that cite the verses.
    if (parsed) {
        const std::string topics = TopicsLine(VersesOf(ref, parallelBookNames));
        if (!topics.empty()) page.AppendBlock("<p>" + topics + "</p>");
    }
    if (parsed) {
        const EntryRun run = CrossReferenceBookRun(range.book);
        for (int i = run.first; i < run.end && !page.Full(); ++i) {
            if (!range.Match(EntryAt(i), EntryAt(i + 1))) continue;
            found = true;
            RenderEntry(page, EntryAt(i), search, parts);
        }
    }
    range.found = found;
    if (!found) {
        page.AppendCell("No cross references found for " + (parsed ? range.displayRef : std::string(ref)));
        page.RowBreak();
        page.RowBreak();
    }
}

}  // namespace quillmere
