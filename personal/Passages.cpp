#include "personal/Passages.h"

#include <algorithm>

#include "refs/BookNames.h"
#include "refs/References.h"

namespace quillmere {

namespace {

struct VerseNumbers {
    int book = 0;
    int chapter = 0;
    int verse = 0;
};

int ToNumber(std::string_view digits) {
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string_view VerseAt(VerseIndex i) {
    return i >= 0 && i < VerseCount ? VerseTable[i] : std::string_view{};
}

int BookOfVerse(VerseIndex verse) {
    const auto* end = BookFirstVerseTable + BookCount + 1;
    return static_cast<int>(std::upper_bound(BookFirstVerseTable, end, verse) - BookFirstVerseTable);
}

VerseNumbers NumbersOf(VerseIndex verse) {
    const VerseAddress a = SplitVerseString(VerseTable[verse]);
    return {BookOfVerse(verse), ToNumber(a.chapter), ToNumber(a.verse)};
}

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
    return std::int64_t{n.book} * 1000000 + std::int64_t{n.chapter} * 1000 + n.verse;
}

std::optional<VerseIndex> VerseOfKey(std::int64_t key) {
    const std::int64_t book = key / 1000000;
    if (book < 1 || book > BookCount) return std::nullopt;
    VerseIndex lo = BookFirstVerseTable[book - 1];
    VerseIndex hi = BookFirstVerseTable[book];
    const std::int64_t wanted = key % 1000000;
    while (lo < hi) {
        const VerseIndex mid = lo + (hi - lo) / 2;
        const VerseNumbers n = NumbersOf(mid);
        const std::int64_t at = std::int64_t{n.chapter} * 1000 + n.verse;
        if (at == wanted) return mid;
        if (at < wanted)
            lo = mid + 1;
        else
            hi = mid;
    }
    return std::nullopt;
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

std::string PassageText(const Passage& p) {
    if (p.first < 0 || p.last >= VerseCount || p.last < p.first) return {};
    if (p.first == p.last) return VerseText(p.first);
    const VerseAddress a = SplitVerseString(VerseTable[p.first]);
    const VerseAddress b = SplitVerseString(VerseTable[p.last]);
    if (BookOfVerse(p.first) != BookOfVerse(p.last)) return VerseText(p.first) + "-" + VerseText(p.last);
    std::string text(a.book);
    text += ' ';
    const bool wholeChapters = a.verse == "1" && EndsChapter(p.last);
    if (wholeChapters) {
        text += a.chapter;
        if (a.chapter != b.chapter) {
            text += '-';
            text += b.chapter;
        }
        return text;
    }
    text += a.chapter;
    text += ':';
    text += a.verse;
    text += '-';
    if (a.chapter != b.chapter) {
        text += b.chapter;
        text += ':';
    }
    text += b.verse;
    return text;
}

std::optional<Passage> PassageOfReference(std::string_view reference) {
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
        if (item.empty()) continue;
        ReferenceRange range;
        if (!range.Parse(item)) return std::nullopt;
        const VerseIndex first = FindStartVerse(range);
        if (first < 0) return std::nullopt;
        VerseIndex last = -1;
        const VerseIndex bookEnd = BookVerseRange(range.book).end;
        for (VerseIndex i = first; i < bookEnd; ++i) {
            if (!range.Match(VerseAt(i), VerseAt(i + 1))) continue;
            last = i;
            if (range.position == SingleVerse || range.position == LastVerse) break;
        }
        if (last < 0) return std::nullopt;
        if (!passage) {
            passage = Passage{first, last};
        } else {
            passage->first = std::min(passage->first, first);
            passage->last = std::max(passage->last, last);
        }
    }
    return passage;
}

}  // namespace quillmere
