// Matching a reference against a book's strings must not allocate: the
// scan runs once per reference over up to a whole book. This test program
// counts every allocation made through operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "data/CrossReferences.h"
#include "data/VerseStore.h"
#include "refs/BookNames.h"
#include "refs/References.h"

namespace {
// Atomic because the replaced operator new below can run on any thread. Tests read this counter
// before and after a stretch of code and take the difference.
std::atomic<long> allocationCount{0};
}  // namespace

// Replaces the global allocation function for the whole program, so every new expression bumps the
// counter, including the ones std::string makes inside. A zero-byte request asks malloc for one
// byte so that a usable pointer comes back. A failed malloc throws std::bad_alloc, as operator new
// must.
void* operator new(std::size_t size) {
    ++allocationCount;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the replaced operator new came from malloc, so both deletes, sized and unsized,
// return it with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace quillmere {
namespace {

// Only the loop is measured, not the BookVerseRange lookup before it. Each verse is matched
// together with the next verse of the table, or an empty view after the last verse. The hits check
// makes a zero result count: a scan that matched nothing could also allocate nothing.
long AllocationsWhileScanningVerses(ReferenceRange& range) {
    const VerseRange book = BookVerseRange(range.book);
    int hits = 0;
    const long before = allocationCount;
    for (VerseIndex i = book.first; i < book.end; ++i) {
        const std::string_view next = i + 1 < VerseCount ? VerseTable[i + 1] : std::string_view{};
        if (range.Match(VerseTable[i], next)) ++hits;
    }
    const long allocations = allocationCount - before;
    EXPECT_GT(hits, 0) << range.sourceText;
    return allocations;
}

TEST(ReferenceScan, DoesNotAllocatePerVerse) {
    const long probe = allocationCount;
    // A probe of the counting itself. A copy of the first verse needs the heap, so if the counter
    // does not move, operator new is not the replaced one and every zero below would prove
    // nothing.
    const std::string copy(VerseTable[0]);  // too long for the small-string buffer
    ASSERT_GT(allocationCount, probe) << "allocations are not being counted";
    EXPECT_FALSE(copy.empty());

    for (const char* item : {"Psalms 1-150", "Jn 3:15-17", "Genesis 1", "John 3:16", "Ps 23:6-10",
                             "Revelation 22"}) {
        ReferenceRange range;
        range.Parse(item);
        EXPECT_EQ(AllocationsWhileScanningVerses(range), 0) << item;
    }
}

TEST(ReferenceScan, CrossReferenceScanDoesNotAllocate) {
    ReferenceRange range;
    range.Parse("Psalms 1-150");
    // Only the book's run of cross-reference entries is scanned. Since "Psalms 1-150" covers the
    // whole book, every entry in the run must match, so hits must equal the run's length.
    const EntryRun run = CrossReferenceBookRun(range.book);
    int hits = 0;
    const long before = allocationCount;
    for (int i = run.first; i < run.end; ++i) {
        const std::string_view next =
            i + 1 < CrossReferenceCount ? CrossReferenceTable[i + 1] : std::string_view{};
        if (range.Match(CrossReferenceTable[i], next)) ++hits;
    }
    EXPECT_EQ(allocationCount - before, 0);
    EXPECT_EQ(hits, run.end - run.first);
}

}  // namespace
}  // namespace quillmere
