/*
 * Maps between verse indexes in VerseTable, stable numeric keys, and reference text. A key packs
 * the book, found by binary search of BookFirstVerseTable, with the chapter and verse split from
 * the verse's table string. The reverse lookup searches a sorted list of every key, built once.
 * PassageText walks a passage chapter by chapter to write references, and PassageOfReference reads
 * such text through the reference parser into a passage from the first to the last verse named.
 */
#include "personal/Passages.h"

#include <algorithm>
#include <vector>

#include "refs/BookNames.h"
#include "refs/References.h"

namespace quillmere {

namespace {

struct VerseNumbers {
    int book = 0;
    int chapter = 0;
    int verse = 0;
};

// Reads leading digits and stops at the first other character; "" gives 0.
int ToNumber(std::string_view digits) {
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Gives an empty view outside the table, so asking for the verse one past the last is harmless.
std::string_view VerseAt(VerseIndex i) {
    return i >= 0 && i < VerseCount ? VerseTable[i] : std::string_view{};
}

// Counts the book starts at or before the verse among BookCount + 1 entries, so book numbers start
// at 1 when the first book starts at index 0.
int BookOfVerse(VerseIndex verse) {
    const auto* end = BookFirstVerseTable + BookCount + 1;
    return static_cast<int>(std::upper_bound(BookFirstVerseTable, end, verse) - BookFirstVerseTable);
}

VerseNumbers NumbersOf(VerseIndex verse) {
    const VerseAddress a = SplitVerseString(VerseTable[verse]);
    return {BookOfVerse(verse), ToNumber(a.chapter), ToNumber(a.verse)};
}

// The table's last verse ends its chapter; otherwise a chapter ends where the next verse's book or
// chapter differs.
bool EndsChapter(VerseIndex verse) {
    if (verse + 1 >= VerseCount) return true;
    const VerseNumbers here = NumbersOf(verse);
    const VerseNumbers next = NumbersOf(verse + 1);
    return next.book != here.book || next.chapter != here.chapter;
}

}  // namespace

std::int64_t VerseKeyOf(VerseIndex verse) {
    if (verse < 0 || verse >= VerseCount) return 0;
    const VerseNumbers n = NumbersOf(verse);
    // For book 43, chapter 3, verse 16: 43 * 1,000,000 + 3 * 1,000 + 16 = 43003016.
    return std::int64_t{n.book} * 1000000 + std::int64_t{n.chapter} * 1000 + n.verse;
}

// The keys of all verses in canonical order (ascending), made once: a
// stored key is found by a binary search over plain numbers.
std::optional<VerseIndex> VerseOfKey(std::int64_t key) {
    static const std::vector<std::int64_t> keys = [] {
        std::vector<std::int64_t> all(VerseCount);
        for (VerseIndex v = 0; v < VerseCount; ++v) all[static_cast<std::size_t>(v)] = VerseKeyOf(v);
        return all;
    }();
    // lower_bound finds the first key not below the one asked; only an exact match names a verse,
    // and its position is the verse index.
    const auto at = std::lower_bound(keys.begin(), keys.end(), key);
    if (at == keys.end() || *at != key) return std::nullopt;
    return static_cast<VerseIndex>(at - keys.begin());
}

std::string VerseText(VerseIndex verse) {
    if (verse < 0 || verse >= VerseCount) return {};
    const VerseAddress a = SplitVerseString(VerseTable[verse]);
    std::string text(a.book);
    text += ' ';
    text += a.chapter;
    text += ':';
    text += a.verse;
    return text;
}

// One piece a chapter: "Book c" where the passage holds all of it (runs of
// whole chapters of a book as "Book c1-c2"), else "Book c:a-b"; the pieces
// joined by ";" as a reference list, which PassageOfReference reads back.
std::string PassageText(const Passage& p) {
    // An empty or out-of-range passage gives "".
    if (p.first < 0 || p.last >= VerseCount || p.last < p.first) return {};
    if (p.first == p.last) return VerseText(p.first);
    struct Piece {
        int book;
        std::string_view bookName, firstChapter, lastChapter, firstVerse, lastVerse;
        bool whole;
    };
    std::vector<Piece> pieces;
    VerseIndex v = p.first;
    while (v <= p.last) {
        // end stops at the passage's last verse or at the end of the current chapter, whichever
        // comes first, so each piece stays within one chapter.
        VerseIndex end = v;
        while (end < p.last && !EndsChapter(end)) ++end;
        const VerseAddress a = SplitVerseString(VerseTable[v]);
        const VerseAddress b = SplitVerseString(VerseTable[end]);
        const int book = BookOfVerse(v);
        // A piece is whole when it runs from verse "1" to the chapter's last verse.
        const bool whole = a.verse == "1" && EndsChapter(end);
        // A whole chapter after a whole chapter of the same book extends that piece, so John 3 and
        // John 4 become "John 3-4". A partial first chapter stays a piece of its own.
        if (whole && !pieces.empty() && pieces.back().whole && pieces.back().book == book) {
            pieces.back().lastChapter = a.chapter;
        } else {
            pieces.push_back({book, a.book, a.chapter, a.chapter, a.verse, b.verse, whole});
        }
        v = end + 1;
    }
    std::string text;
    for (const Piece& piece : pieces) {
        if (!text.empty()) text += ';';
        text += piece.bookName;
        text += ' ';
        text += piece.firstChapter;
        if (piece.whole) {
            if (piece.lastChapter != piece.firstChapter) {
                text += '-';
                text += piece.lastChapter;
            }
            continue;
        }
        text += ':';
        text += piece.firstVerse;
        if (piece.lastVerse != piece.firstVerse) {
            text += '-';
            text += piece.lastVerse;
        }
    }
    return text;
}

std::optional<Passage> PassageOfReference(std::string_view reference) {
    // Reads at most 4096 bytes of the reference.
    std::string q(reference.substr(0, 4096));
    NormaliseQuery(q);
    if (!LooksLikeReference(q)) return std::nullopt;
    const std::string items = ExpandReferenceList(q);
    std::optional<Passage> passage;
    std::size_t start = 0;
    while (start < items.size()) {
        std::size_t end = items.find(';', start);
        if (end == std::string::npos) end = items.size();
        const std::string_view item = std::string_view(items).substr(start, end - start);
        start = end + 1;
        // Skips empty items, such as the one between two adjacent ';'.
        if (item.empty()) continue;
        ReferenceRange range;
        if (!range.Parse(item)) return std::nullopt;
        const VerseIndex first = FindStartVerse(range);
        if (first < 0) return std::nullopt;
        VerseIndex last = -1;
        const VerseIndex bookEnd = BookVerseRange(range.book).end;
        // Scans from the first verse to the end of the range's book, keeping the last verse the
        // range matches. For a SingleVerse or LastVerse position, the first match ends the scan.
        for (VerseIndex i = first; i < bookEnd; ++i) {
            if (!range.Match(VerseAt(i), VerseAt(i + 1))) continue;
            last = i;
            if (range.position == SingleVerse || range.position == LastVerse) break;
        }
        // Any item that names no verse makes the whole reference name nothing.
        if (last < 0) return std::nullopt;
        if (!passage) {
            passage = Passage{first, last};
        } else {
            // The passage spans the earliest first verse to the latest last verse, so verses
            // between list items are included.
            passage->first = std::min(passage->first, first);
            passage->last = std::max(passage->last, last);
        }
    }
    // Gives nothing when the expanded list held no items.
    return passage;
}

}  // namespace quillmere
