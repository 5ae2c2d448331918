// One reference parsed and matched over its book's verses and its book's
// cross-references; the verse found without a scan (FindStartVerse) must be
// the first one the scan finds, and a range's verses follow each other.
#include "FuzzSupport.h"
#include "data/CrossReferences.h"
#include "data/VerseStore.h"
#include "refs/BookNames.h"
#include "refs/References.h"

namespace {

using namespace quillmere;

std::string_view VerseAt(VerseIndex i) { return i < VerseCount ? VerseTable[i] : std::string_view{}; }
std::string_view EntryAt(int i) { return i < CrossReferenceCount ? CrossReferenceTable[i] : std::string_view{}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view item = fuzz::Text(data, size);
    ReferenceRange range;
    const bool parsed = range.Parse(item);
    const VerseIndex start = FindStartVerse(range);

    const VerseRange verses = BookVerseRange(range.book);
    VerseIndex first = -1;
    VerseIndex last = -1;
    for (VerseIndex i = verses.first; i < verses.end; ++i) {
        if (!range.Match(VerseAt(i), VerseAt(i + 1))) continue;
        if (first < 0) first = i;
        if (last >= 0 && i != last + 1) fuzz::Finding("a range with a gap", item);
        last = i;
        if (range.position == SingleVerse || range.position == LastVerse) break;
    }
    if (first != start) fuzz::Finding("FindStartVerse differs from the scan", item);
    if (!parsed && first >= 0) fuzz::Finding("an unparsed item matched", item);

    if (parsed) {
        ReferenceRange entries;
        entries.Parse(item);
        const EntryRun run = CrossReferenceBookRun(entries.book);
        for (int i = run.first; i < run.end; ++i) entries.Match(EntryAt(i), EntryAt(i + 1));
    }
    return 0;
}
