/*
 * Finds built-in verses by address and decorates their text for Strong's numbers and red letters
 * in two stages. DecorateVerseText walks the words once and inserts single control bytes, which
 * the later steps of a verse pass through untouched. ResolveOriginalWords then replaces those
 * bytes in the finished HTML with search marks, number links and red spans.
 */
#include "render/OriginalWords.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "data/AsciiText.h"
#include "data/Strongs.h"
#include "refs/BookNames.h"

namespace quillmere {

namespace {

// The control bytes; a verse text holds none of them (the generator
// allows letters, spaces and punctuation only).
constexpr char MarkOpen = '\x01';
constexpr char MarkClose = '\x02';
constexpr char RedOpen = '\x03';
constexpr char RedClose = '\x04';
constexpr char NumberOpen = '\x05';  // the code in digits follows, up to NumberClose
constexpr char NumberClose = '\x06';

constexpr std::string_view RedSpanOpen = "<span style='color:#CC0000;'>";
constexpr std::string_view RedSpanClose = "</span>";

// Non-digit or empty input leaves n at 0, so a bad chapter or verse becomes 0 and matches no
// verse.
int ToInt(std::string_view digits) {
    int n = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return n;
}

}  // namespace

// A lower-bound binary search over the slice [first, end) of the book. lo ends on the first verse
// not below (chapter, verse), which must then equal it exactly; lo at book.end means the address
// lies past the last verse of the book.
std::optional<VerseIndex> FindBuiltInVerse(std::string_view bookName, int chapter, int verse) {
    if (BookNumber(bookName) <= 0) return std::nullopt;
    const VerseRange book = BookVerseRange(bookName);
    // Verses stand in (chapter, verse) order within their book.
    auto key = [](VerseIndex i) {
        const VerseAddress a = SplitVerseString(VerseTable[static_cast<std::size_t>(i)]);
        return std::pair{ToInt(a.chapter), ToInt(a.verse)};
    };
    VerseIndex lo = book.first;
    VerseIndex hi = book.end;
    while (lo < hi) {
        const VerseIndex mid = lo + (hi - lo) / 2;
        if (key(mid) < std::pair{chapter, verse})
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo >= book.end || key(lo) != std::pair{chapter, verse}) return std::nullopt;
    return lo;
}

std::optional<VerseIndex> BuiltInVerseOf(const VerseParts& parts) {
    const auto v = FindBuiltInVerse(parts.linkBook, ToInt(parts.chapter), ToInt(parts.verse));
    // The text must match as well, so a verse of a parallel Bible with the same address is not
    // taken as built-in.
    if (!v || VerseTextOf(VerseTable[static_cast<std::size_t>(*v)]) != parts.text) return std::nullopt;
    return v;
}

bool NeedsOriginalWords(const SearchQuery& query, const OriginalWordsLook& look) {
    return look.showNumbers || look.red || (query.numberCount > 0 && look.marks);
}

std::string DecorateVerseText(std::string_view text, VerseIndex v, const SearchQuery& query,
                              const OriginalWordsLook& look) {
    const std::vector<WordTag> tags = VerseTags(v);
    const std::vector<WordRun> red = look.red ? RedWordRuns(v) : std::vector<WordRun>{};
    const auto wanted = [&](StrongsCode code) {
        for (int q = 0; q < query.numberCount; ++q) {
            if (query.numbers[static_cast<std::size_t>(q)] == code) return true;
        }
        return false;
    };
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    // One pass over the text, word by word; the tags and the red runs come
    // in word order.
    std::size_t i = 0;
    std::size_t t = 0;
    std::size_t r = 0;
    // k numbers the words from 0, the index the tags and red runs use. t and r only move forward
    // because both lists are in word order.
    int k = 0;
    while (i < text.size()) {
        std::size_t begin = i;
        while (begin < text.size() && !IsAsciiLetter(text[begin])) ++begin;
        out.append(text.substr(i, begin - i));
        if (begin == text.size()) break;
        std::size_t end = begin;
        while (end < text.size() && IsAsciiLetter(text[end])) ++end;
        while (t < tags.size() && tags[t].word < k) ++t;
        std::size_t tEnd = t;
        bool marked = false;
        // Every tag of word k is gathered into [t, tEnd), and the word is marked if any of them
        // carries a searched number.
        for (; tEnd < tags.size() && tags[tEnd].word == k; ++tEnd) marked |= look.marks && wanted(tags[tEnd].code);
        while (r < red.size() && red[r].end <= k) ++r;
        const bool redStart = r < red.size() && red[r].first == k;
        const bool redEnd = r < red.size() && red[r].end == k + 1;
        if (redStart) out += RedOpen;
        if (marked) out += MarkOpen;
        out.append(text.substr(begin, end - begin));
        if (marked) out += MarkClose;
        if (look.showNumbers) {
            for (std::size_t n = t; n < tEnd; ++n) {
                out += NumberOpen;
                out += std::to_string(tags[n].code);
                out += NumberClose;
            }
        }
        // Closing after the numbers keeps them inside the red span.
        if (redEnd) out += RedClose;
        i = end;
        ++k;
    }
    return out;
}

std::string NumberLabelHtml(int code) {
    const std::string label = StrongsLabel(code);
    return "<sup><small><a href=\"" + label + "\">" + label + "</a></small></sup>";
}

void ResolveOriginalWords(std::string& html, std::size_t from, const OriginalWordsLook& look) {
    std::string out;
    std::size_t copied = from;
    // A word marked as a search term already keeps those marks only.
    bool termMarked = false;
    for (std::size_t i = from; i < html.size(); ++i) {
        const char c = html[i];
        // Only bytes from MarkOpen to NumberClose are acted on. Any other byte, including those of
        // 0x80 and above whether char is signed or not, is left to the next bulk copy.
        if (c < MarkOpen || c > NumberClose) continue;
        out.append(html, copied, i - copied);
        copied = i + 1;
        switch (c) {
            case MarkOpen:
                // When the search marks already start right after MarkOpen, the word is a search
                // term. Its own marks are then skipped, through the matching MarkClose.
                termMarked = look.marks && std::string_view(html).substr(i + 1).starts_with(look.marks->open);
                if (look.marks && !termMarked) out += look.marks->open;
                break;
            case MarkClose:
                if (look.marks && !termMarked) out += look.marks->close;
                termMarked = false;
                break;
            case RedOpen: out += RedSpanOpen; break;
            case RedClose: out += RedSpanClose; break;
            case NumberOpen: {
                const std::size_t end = html.find(NumberClose, i);
                // A NumberOpen with no NumberClose after it is dropped, and the text after it is
                // copied as it stands.
                if (end == std::string::npos) break;
                out += NumberLabelHtml(ToInt(std::string_view(html).substr(i + 1, end - i - 1)));
                i = end;
                copied = end + 1;
                break;
            }
            default: break;
        }
    }
    // With no control byte found, the string is left untouched, avoiding the copy.
    if (copied == from) return;
    out.append(html, copied, std::string::npos);
    html.replace(from, std::string::npos, out);
}

}  // namespace quillmere
