#include "refs/References.h"

#include <algorithm>
#include <cstdint>

#include "data/AsciiText.h"
#include "data/VerseStore.h"
#include "refs/BookNames.h"
#include "refs/UnicodeText.h"

namespace quillmere {

namespace {

constexpr auto npos = std::string_view::npos;

bool IsAsciiLetterOrBeyond(char c) { return IsAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80; }

// ---- Query clean-up -------------------------------------------------------

// The six classes of punctuation and control bytes trimmed from either end
// of a query, in the order in which they are trimmed.
struct ByteClass {
    unsigned char low;
    unsigned char high;
};
constexpr ByteClass TrimClasses[] = {
    {0x00, 0x21}, {0x23, 0x26}, {0x28, 0x2F}, {0x3A, 0x40}, {0x5B, 0x60}, {0x7B, 0x7F},
};

bool InClass(char c, ByteClass cls) {
    const auto b = static_cast<unsigned char>(c);
    return b >= cls.low && b <= cls.high;
}

void HighBytesToSpaces(std::string& text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) c = ' ';
    }
}

// One pass per class, each once: a byte of an earlier class that a later
// pass uncovers stays.
void TrimFront(std::string& text) {
    std::size_t start = 0;
    for (const ByteClass cls : TrimClasses) {
        while (start < text.size() && InClass(text[start], cls)) ++start;
    }
    text.erase(0, start);
}

void TrimBack(std::string& text) {
    std::size_t end = text.size();
    for (const ByteClass cls : TrimClasses) {
        while (end > 0 && InClass(text[end - 1], cls)) --end;
    }
    text.erase(end);
}

// Deletes every space directly before sep (whole runs of them).
void RemoveSpacesBefore(std::string& text, char sep) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == sep) {
            while (!out.empty() && out.back() == ' ') out.pop_back();
        }
        out += c;
    }
    text.swap(out);
}

// Deletes every space directly after sep (whole runs of them).
void RemoveSpacesAfter(std::string& text, char sep) {
    std::string out;
    out.reserve(text.size());
    bool afterSep = false;
    for (char c : text) {
        if (afterSep && c == ' ') continue;
        afterSep = c == sep;
        out += c;
    }
    text.swap(out);
}

void TightenSeparators(std::string& text) {
    for (const char sep : {':', ';', ','}) {
        RemoveSpacesBefore(text, sep);
        RemoveSpacesAfter(text, sep);
    }
}

void ApostrophesToQuotes(std::string& text) {
    if (text.find('"') != std::string::npos) return;
    std::replace(text.begin(), text.end(), '\'', '"');
}

void CollapseSpaces(std::string& text) {
    auto end = std::unique(text.begin(), text.end(),
                           [](char a, char b) { return a == ' ' && b == ' '; });
    text.erase(end, text.end());
}

// "Luke6-7" -> "Luke 6-7", "is.61:1" -> "is. 61:1"; with lettersBeyondAscii
// also after a letter beyond ASCII ("Génesis1:1" does it by its 's' already,
// a name in another script by its last letter).
void SpaceBeforeDigits(std::string& text, bool lettersBeyondAscii) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && IsAsciiDigit(text[i]) &&
            (IsAsciiLetter(text[i - 1]) || text[i - 1] == '.' ||
             (lettersBeyondAscii && EndsWithLetterBeyondAscii(text, i)))) {
            out += ' ';
        }
        out += text[i];
    }
    text.swap(out);
}

bool IsReferenceQuery(std::string_view text, std::span<const std::string> parallelBookNames) {
    constexpr std::string_view related = "related:";
    return LooksLikeReference(text, parallelBookNames) || (text.size() > related.size() && text.starts_with(related));
}

bool KeptInReference(char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == ',' || c == '-' || c == '.' || c == ':' ||
           c == ';' || c == ' ' || c == '"';
}

bool KeptInKeywords(char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == ' ' || c == ':' || c == '-' || c == '"';
}

// The bytes of 0x80 and above left by then are letters (lettersBeyondAscii).
bool IsBeyondAscii(char c) { return static_cast<unsigned char>(c) >= 0x80; }

void FilterReference(std::string& text, bool lettersBeyondAscii) {
    std::erase_if(text, [=](char c) { return !KeptInReference(c) && !(lettersBeyondAscii && IsBeyondAscii(c)); });
}

void FilterKeywords(std::string& text, bool lettersBeyondAscii) {
    for (char& c : text) {
        if (!KeptInKeywords(c) && !(lettersBeyondAscii && IsBeyondAscii(c))) c = ' ';
    }
}

// ---- Reference lists ------------------------------------------------------

void DropSpacesAfterSeparators(std::string& text) {
    RemoveSpacesAfter(text, ';');
    RemoveSpacesAfter(text, ',');
}

void FrameWithSemicolons(std::string& text) {
    if (!text.starts_with(';')) text.insert(text.begin(), ';');
    if (!text.ends_with(';')) text += ';';
}

// An item without letters ("18" in "John 3:16;18") continues the item
// before it: its ';' becomes ','. The first item keeps its ';'.
void JoinLetterlessItems(std::string& text, bool lettersBeyondAscii) {
    std::size_t sep = 0;  // the framed text begins with ';'
    while (sep + 1 < text.size()) {
        const std::size_t next = text.find(';', sep + 1);
        if (next == std::string::npos) break;
        const std::string_view item = std::string_view(text).substr(sep + 1, next - sep - 1);
        const bool letters = lettersBeyondAscii ? std::any_of(item.begin(), item.end(), IsAsciiLetterOrBeyond)
                                                : HasAsciiLetter(item);
        if (!letters) text[sep] = ',';
        sep = next;
    }
    text[0] = ';';
}

// The beginning that the next reference of an item borrows from the one
// before it: up to and including its last ':' ("John 3:"), or, without one,
// its last space ("Luke "); empty when it has neither.
std::string_view BorrowedHead(std::string_view reference) {
    std::size_t m = reference.rfind(':');
    if (m == npos) m = reference.rfind(' ');
    return m == npos ? std::string_view{} : reference.substr(0, m + 1);
}

// The reference that follows `previous` in an item, written as `part`. When
// the rest of the item names a chapter again (holds a ':'), only the book is
// borrowed ("John 3:16,4:2" -> "John 4:2"); otherwise the whole head
// ("John 3:16,18" -> "John 3:18", "Luke 6,8" -> "Luke 8").
std::string NextReference(std::string_view previous, std::string_view part, bool restHasColon) {
    const std::string_view head = BorrowedHead(previous);
    std::string next;
    if (restHasColon) {
        const std::size_t bookEnd = head.rfind(' ');
        if (bookEnd != npos) next = head.substr(0, bookEnd);
        next += ' ';
    } else {
        next = head;
    }
    next += part;
    return next;
}

// Appends the references of one item ("John 3:16,18,4:2"), each followed by
// ';': the first as written, every later one completed from the one before.
// False when the result would grow past MaxExpandedListLength.
bool AppendItemReferences(std::string_view item, std::string& out) {
    const std::size_t lastColon = item.rfind(':');
    std::size_t comma = item.find(',');
    std::string reference(item.substr(0, comma));
    while (true) {
        if (out.size() + reference.size() + 1 > MaxExpandedListLength) return false;
        out += reference;
        out += ';';
        if (comma == npos) return true;
        const std::size_t next = item.find(',', comma + 1);
        const std::string_view part = item.substr(comma + 1, next == npos ? npos : next - comma - 1);
        const bool restHasColon = lastColon != npos && lastColon > comma;
        reference = NextReference(reference, part, restHasColon);
        comma = next;
    }
}

// Expands every item of a framed list (";item;item;") into one item per
// reference, each followed by ';', in the order of the text; the framing ';'
// in front is not written. Each item is walked once.
std::string ExpandItems(std::string_view framed) {
    std::string out;
    out.reserve(std::min(framed.size(), MaxExpandedListLength));
    std::size_t sep = 0;
    for (std::size_t next; (next = framed.find(';', sep + 1)) != npos; sep = next) {
        if (!AppendItemReferences(framed.substr(sep + 1, next - sep - 1), out)) break;
    }
    return out;
}

// ---- Reference ranges -----------------------------------------------------

// The integer value of the leading decimal digits ("7" -> 7, "4:2" -> 4,
// "" -> 0); absurdly long numbers saturate instead of overflowing.
std::int64_t LeadingNumber(std::string_view digits) {
    constexpr std::int64_t cap = 1'000'000'000'000;
    std::int64_t n = 0;
    for (char c : digits) {
        if (!IsAsciiDigit(c)) break;
        if (n < cap) n = n * 10 + (c - '0');
    }
    return n;
}

std::string_view Between(std::string_view text, std::size_t from, std::size_t to) {
    if (from == npos || to == npos || to <= from + 1) return {};
    return text.substr(from + 1, to - from - 1);
}

std::string_view After(std::string_view text, std::size_t pos) {
    return pos == npos ? std::string_view{} : text.substr(pos + 1);
}

// True when the successor string no longer belongs to the range: another
// book, a later chapter than chapterEnd, or a later verse than verseEnd.
bool LiesBeyond(const ReferenceRange& r, std::string_view successor) {
    const VerseAddress next = SplitVerseString(successor);
    if (next.book != r.book) return true;
    if (LeadingNumber(r.chapterEnd) < LeadingNumber(next.chapter)) return true;
    return !r.verseEnd.empty() && LeadingNumber(r.verseEnd) < LeadingNumber(next.verse);
}

// A chapter or verse number as the verse strings write it (decimal, no
// leading zero, at most three digits), or -1.
int WrittenNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 3 || digits.front() == '0') return -1;
    int n = 0;
    for (char c : digits) {
        if (!IsAsciiDigit(c)) return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// ---- Verse parts ----------------------------------------------------------

std::string_view LinkBookName(std::string_view book, std::span<const std::string> parallelBookNames) {
    const std::size_t count = std::min<std::size_t>(parallelBookNames.size(), BookCount);
    for (std::size_t i = 0; i < count; ++i) {
        if (parallelBookNames[i] == book) return BookNameTable[i];
    }
    return book;
}

}  // namespace

void NormaliseQuery(std::string& query, std::span<const std::string> parallelBookNames) {
    const bool lettersBeyondAscii = !parallelBookNames.empty();
    if (lettersBeyondAscii)
        KeepLettersBeyondAscii(query);
    else
        HighBytesToSpaces(query);
    TrimFront(query);
    TrimBack(query);
    TightenSeparators(query);
    ApostrophesToQuotes(query);
    CollapseSpaces(query);
    SpaceBeforeDigits(query, lettersBeyondAscii);
    if (IsReferenceQuery(query, parallelBookNames)) {
        FilterReference(query, lettersBeyondAscii);
    } else {
        FilterKeywords(query, lettersBeyondAscii);
    }
    CollapseSpaces(query);
}

bool LooksLikeReference(std::string_view text, std::span<const std::string> parallelBookNames) {
    if (text.empty() || !IsAsciiDigit(text.back())) return false;
    std::size_t p = text.find(';');
    if (p == npos) p = text.find(',');
    if (p == npos) p = text.size();
    const std::size_t s = text.rfind(' ', p);
    if (s == npos) return false;
    return IsBookName(text.substr(0, s), parallelBookNames);
}

std::string ExpandReferenceList(std::string_view text, bool lettersBeyondAscii) {
    std::string list(text);
    DropSpacesAfterSeparators(list);
    FrameWithSemicolons(list);
    JoinLetterlessItems(list, lettersBeyondAscii);
    return ExpandItems(list);
}

bool ReferenceRange::Parse(std::string_view typed, std::span<const std::string> parallelBookNames) {
    // Keep the item before the reset: it may be a view into one of our fields.
    std::string copy(typed);
    *this = ReferenceRange{};
    sourceText = std::move(copy);
    const std::string_view item = sourceText;
    const std::size_t s = item.rfind(' ');
    if (s == npos) {
        // No book part: the range matches nothing and is shown as typed.
        displayRef = sourceText;
        position = LastVerse;
        return false;
    }
    book = CanonicalBookName(item.substr(0, s), parallelBookNames);
    displayRef = book;
    displayRef += item.substr(s);

    const std::size_t i = item.find(':');
    const std::size_t j = item.find('-');
    if (i == npos && j == npos) {  // book and chapter
        chapterStart = chapterEnd = After(item, s);
        verseStart = "1";
    } else if (i == npos) {  // chapter range
        chapterStart = Between(item, s, j);
        chapterEnd = After(item, j);
        verseStart = "1";
    } else if (j == npos) {  // one verse
        chapterStart = chapterEnd = Between(item, s, i);
        verseStart = verseEnd = After(item, i);
        position = SingleVerse;
    } else {  // verse range within a chapter
        chapterStart = chapterEnd = Between(item, s, i);
        verseStart = Between(item, i, j);
        verseEnd = After(item, j);
    }
    startPrefix = book + ' ' + chapterStart + ':' + verseStart + ' ';
    return true;
}

bool ReferenceRange::Match(std::string_view current, std::string_view successor) {
    switch (position) {
    case NotStarted:
        if (!current.starts_with(startPrefix)) return false;
        // A range whose end does not reach past its start shows the start
        // verse alone.
        position = LiesBeyond(*this, successor) ? SingleVerse : FirstVerse;
        return true;
    case SingleVerse:
        return current.starts_with(startPrefix);
    case FirstVerse:
    case MiddleVerse:
        position = LiesBeyond(*this, successor) ? LastVerse : MiddleVerse;
        return true;
    default:
        return false;
    }
}

VerseIndex FindStartVerse(const ReferenceRange& range) {
    // Every verse string begins "Book c:v " with a canonical book name and
    // written numbers, so a start prefix of any other form begins none.
    if (BookNumber(range.book) < 1) return -1;
    const int chapter = WrittenNumber(range.chapterStart);
    const int verse = WrittenNumber(range.verseStart);
    if (chapter < 0 || verse < 0) return -1;
    // Within a book the verses come in chapter and verse order. The numbers
    // are read straight after the book's name, which begins every verse of
    // the book.
    const std::size_t numbersAt = range.book.size() + 1;
    const auto before = [chapter, verse, numbersAt](VerseIndex i) {
        const std::string_view v = VerseTable[i];
        const std::string_view numbers = v.substr(std::min(numbersAt, v.size()));
        const std::int64_t c = LeadingNumber(numbers);
        if (c != chapter) return c < chapter;
        const std::size_t colon = numbers.find_first_not_of("0123456789");
        return colon != std::string_view::npos && numbers[colon] == ':' &&
               LeadingNumber(numbers.substr(colon + 1)) < verse;
    };
    const VerseRange book = BookVerseRange(range.book);
    VerseIndex low = book.first;
    VerseIndex high = book.end;
    while (low < high) {
        const VerseIndex middle = low + (high - low) / 2;
        if (before(middle))
            low = middle + 1;
        else
            high = middle;
    }
    return low < book.end && VerseTable[low].starts_with(range.startPrefix) ? low : -1;
}

void SplitVerse(std::string_view verse, VerseParts& parts,
                std::span<const std::string> parallelBookNames) {
    const VerseAddress a = SplitVerseString(verse);
    parts.book = a.book;
    parts.chapter = a.chapter;
    parts.verse = a.verse;
    parts.text = a.text;
    parts.full = verse;
    if (verse.find(':') == npos) {  // no address to link to
        parts.linkBook.clear();
        return;
    }
    parts.linkBook = parallelBookNames.empty() ? a.book : LinkBookName(a.book, parallelBookNames);
}

}  // namespace quillmere
