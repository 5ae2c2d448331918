/*
 * Finds a book's stretch of cross-reference entries by a linear scan of the book names, and splits
 * one entry at its bars into reference, phrase and reference list.
 */
#include "data/CrossReferences.h"

namespace quillmere {

EntryRun CrossReferenceBookRun(std::string_view canonicalBook) {
    for (int b = 0; b < BookCount; ++b) {
        if (BookNameTable[b] == canonicalBook) return CrossReferenceBookRunTable[b];
    }
    return {0, CrossReferenceCount};
}

CrossReferenceParts SplitCrossReference(std::string_view entry) {
    CrossReferenceParts p;
    const auto bar1 = entry.find('|');
    if (bar1 == std::string_view::npos) {
        p.reference = entry;
        return p;
    }
    const auto bar2 = entry.find('|', bar1 + 1);
    std::size_t refEnd = bar1;
    // One space before the first bar is trimmed, so "John 3:16 |x|y" gives the reference "John
    // 3:16"; with only one bar, the phrase runs to the end and the list stays empty.
    if (refEnd > 0 && entry[refEnd - 1] == ' ') --refEnd;
    p.reference = entry.substr(0, refEnd);
    if (bar2 == std::string_view::npos) {
        p.phrase = entry.substr(bar1 + 1);
        return p;
    }
    p.phrase = entry.substr(bar1 + 1, bar2 - bar1 - 1);
    p.references = entry.substr(bar2 + 1);
    return p;
}

}  // namespace quillmere
