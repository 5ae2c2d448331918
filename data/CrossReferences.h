// The Treasury of Scripture Knowledge cross-references: entries
// "Book c:v |phrase|refs" in verse order, each book's entries one stretch.
#pragma once

#include <string_view>

#include "data/GeneratedCounts.h"
#include "data/VerseStore.h"

namespace quillmere {

extern const PackedStrings<CrossReferenceCount> CrossReferenceTable;

// Half-open run of entries [first, end).
struct EntryRun {
    int first = 0;
    int end = 0;
    friend bool operator==(const EntryRun&, const EntryRun&) = default;
};

// Entry run of each book, in BookNameTable order.
extern const EntryRun CrossReferenceBookRunTable[BookCount];

// Entry run of a canonical book name; the whole table for any other name.
EntryRun CrossReferenceBookRun(std::string_view canonicalBook);

struct CrossReferenceParts {
    std::string_view reference;  // "John 3:16" (before " |")
    std::string_view phrase;     // between the two bars
    std::string_view references; // after the second bar
};

// Splits an entry at its two bars. An entry without bars gives the whole
// string as reference and empty phrase and list.
CrossReferenceParts SplitCrossReference(std::string_view entry);

}  // namespace quillmere
