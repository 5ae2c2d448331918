#include "render/Highlighting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "refs/UnicodeText.h"
#include "render/HtmlText.h"

namespace quillmere {

namespace {

constexpr auto npos = std::string::npos;

// The text lower-cased with every byte that is not a letter a-z made a
// space, and one space added at each end: a word at position k of the text
// stands at k + 1 here.
// (NormaliseSearchText of the lower-cased text, padded and not collapsed,
// in one pass: this runs once for every verse of a result page.)
std::string ComparisonForm(std::string_view text) {
    static constexpr auto Map = [] {
        std::array<char, 256> map{};
        for (int c = 0; c < 256; ++c) map[c] = ' ';
        for (char c = 'a'; c <= 'z'; ++c) {
            map[static_cast<unsigned char>(c)] = c;
            map[static_cast<unsigned char>(c - 'a' + 'A')] = c;
        }
        return map;
    }();
    std::string cmp(text.size() + 2, ' ');
    for (std::size_t i = 0; i < text.size(); ++i) cmp[i + 1] = Map[static_cast<unsigned char>(text[i])];
    return cmp;
}

// Position of " " + word + " " in cmp at or after from. The word itself is
// looked for, not its leading space, which stands everywhere in cmp.
std::size_t FindSpaced(std::string_view cmp, std::string_view word, std::size_t from) {
    std::size_t q = from + 1;
    while ((q = cmp.find(word, q)) != npos) {
        if (cmp[q - 1] == ' ' && q + word.size() < cmp.size() && cmp[q + word.size()] == ' ') return q - 1;
        ++q;
    }
    return npos;
}

std::string Spaced(std::string_view word) {
    std::string s;
    s.reserve(word.size() + 2);
    s += ' ';
    s += word;
    s += ' ';
    return s;
}

// The markers and their comparison form: a marker inserted into the text
// at k goes into the comparison form at k + 1, so that the comparison form
// never has to be computed afresh.
struct Markers {
    std::string_view open;
    std::string_view close;
    std::string openCmp;
    std::string closeCmp;
};

void InsertMarkers(std::string& text, std::string& cmp, const Markers& m, std::size_t start, std::size_t end) {
    text.insert(end, m.close);
    cmp.insert(end + 1, m.closeCmp);
    text.insert(start, m.open);
    cmp.insert(start + 1, m.openCmp);
}

// A phrase is marked from an occurrence of its first word to the last
// occurrence of its last word in the verse, when that stretch holds exactly
// the phrase (punctuation and extra spaces between the words aside).
// A phrase that begins or ends with punctuation (a whole verse taken as a
// cross-reference phrase) has a blank there and so an empty first or last
// word: the stretch then begins or ends at a run of separators.
void MarkPhrase(std::string& text, std::string& cmp, std::string_view phrase, const Markers& m) {
    const std::string_view first = phrase.substr(0, phrase.find(' '));
    const std::string_view last = phrase.substr(phrase.rfind(' ') + 1);
    const std::string lastKey = Spaced(last);
    const std::string wanted = Spaced(phrase);

    std::size_t s = FindSpaced(cmp, first, 0);
    while (s != npos) {
        const std::size_t e = cmp.rfind(lastKey);
        if (e == npos) return;
        const std::size_t spanEnd = e + 1 + last.size();
        if (spanEnd > s + 1 && OutsideTag(text, s) &&
            NormaliseSearchText(std::string_view(cmp).substr(s + 1, spanEnd - (s + 1)), true, true) == wanted) {
            InsertMarkers(text, cmp, m, s, e + last.size());
        }
        s = FindSpaced(cmp, first, s + m.open.size() + 1);
    }
}

// Every whole-word occurrence of the word.
void MarkWord(std::string& text, std::string& cmp, std::string_view word, const Markers& m) {
    std::size_t p = FindSpaced(cmp, word, 0);
    while (p != npos) {
        // The letters of a marker inserted before ("<b>") are no word of
        // the verse.
        if (!OutsideTag(text, p)) {
            p = FindSpaced(cmp, word, p + 1);
            continue;
        }
        InsertMarkers(text, cmp, m, p, p + word.size());
        p = FindSpaced(cmp, word, p + m.open.size() + word.size() + m.close.size());
    }
}

bool HasLetterAtoZ(std::string_view text) {
    for (char c : text) {
        if (c >= 'a' && c <= 'z') return true;
    }
    return false;
}

// Marking by inserting the markers into the text and its comparison form,
// term after term: phrases, then words.
std::string MarkedTermByTerm(const SearchQuery& query, std::string_view text, KeywordMarks marks) {
    std::string out(text);
    const Markers markers{marks.open, marks.close, ComparisonForm(marks.open).substr(1, marks.open.size()),
                          ComparisonForm(marks.close).substr(1, marks.close.size())};
    const int count = std::min(query.termCount, MaxQueryTokens);

    std::string cmp = ComparisonForm(out);
    for (int i = 0; i < count; ++i) {
        if (query.termIsPhrase[i] && HasLetterAtoZ(query.terms[i]))
            MarkPhrase(out, cmp, query.terms[i], markers);
    }
    for (int i = 0; i < count; ++i) {
        const std::string& term = query.terms[i];
        if (!query.termIsPhrase[i] && HasLetterAtoZ(term))
            MarkWord(out, cmp, term, markers);
    }
    return out;
}

// ---- Words marked in one pass ---------------------------------------------
//
// Usually the query holds single words only, the text holds no tag of its
// own and each marker is one tag ("<b>", "</b>"). Then a marker inserted
// never joins or splits a word of the text, the letters of a marker always
// stand inside its tag, so no later term finds them, and what the term by
// term marking gives comes down to this: every whole word of the text that
// equals a term is wrapped in the markers, once for each time the term
// stands in the query (nested). A verse of a result page is marked so in
// one pass over it, with no comparison form and nothing inserted.

constexpr auto IsLetterTable = [] {
    std::array<bool, 256> table{};
    for (int c = 'a'; c <= 'z'; ++c) {
        table[c] = true;
        table[c - 'a' + 'A'] = true;
    }
    return table;
}();

bool IsLetter(char c) {
    return IsLetterTable[static_cast<unsigned char>(c)];
}

// "<", then no "<" or ">", then ">".
bool IsOneTag(std::string_view marker) {
    if (marker.size() < 2 || marker.front() != '<' || marker.back() != '>') return false;
    return std::none_of(marker.begin() + 1, marker.end() - 1, [](char c) { return c == '<' || c == '>'; });
}

bool IsLowerWord(std::string_view term) {
    if (term.empty()) return false;
    for (char c : term) {
        if (c < 'a' || c > 'z') return false;
    }
    return true;
}

struct WordTerm {
    const std::string* word;
    int times;
};

// Filled up to count only: this is set up for every verse of a page.
struct WordTerms {
    std::array<WordTerm, MaxQueryTokens> terms;
    int count = 0;
};

// The words of the query, each once with the number of times it stands
// there. False when a term needs the term by term marking: a phrase with a
// letter in it, or a word holding anything but the letters a-z. Terms
// without a letter mark nothing either way.
bool CollectWordTerms(const SearchQuery& query, WordTerms& words) {
    const int count = std::min(query.termCount, MaxQueryTokens);
    for (int i = 0; i < count; ++i) {
        const std::string& term = query.terms[i];
        if (!HasLetterAtoZ(term)) continue;
        if (query.termIsPhrase[i] || !IsLowerWord(term)) return false;
        auto* end = words.terms.begin() + words.count;
        auto* same = std::find_if(words.terms.begin(), end, [&](const WordTerm& w) { return *w.word == term; });
        if (same == end) {
            *same = WordTerm{&term, 0};
            ++words.count;
        }
        ++same->times;
    }
    return true;
}

// Whether the word stands at position i of the text as a whole word, in
// any case. (A byte with bit 5 set equals a letter a-z only when it is that
// letter in either case.)
bool WholeWordAt(std::string_view text, std::size_t i, std::string_view word) {
    const std::size_t end = i + word.size();
    if (end > text.size()) return false;
    if (i > 0 && IsLetter(text[i - 1])) return false;
    if (end < text.size() && IsLetter(text[end])) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        if (static_cast<char>(text[i + k] | 0x20) != word[k]) return false;
    }
    return true;
}

// Eight bytes of the text at a time, as one little-endian number.
constexpr std::uint64_t EveryByte = 0x0101010101010101;
constexpr std::uint64_t HighBits = EveryByte * 0x80;

// The high bit of every byte that is zero (and of a byte 0x01 above one).
std::uint64_t ZeroBytes(std::uint64_t x) {
    return (x - EveryByte) & ~x & HighBits;
}

// The high bit of every byte that is no letter A-Z or a-z: with bit 5 set,
// the letters are the bytes 'a' to 'z'; the sums do not carry out of a
// byte, since its high bit is taken out first.
std::uint64_t NonLetterBytes(std::uint64_t block) {
    const std::uint64_t lowered = block | (EveryByte * 0x20);
    const std::uint64_t low = lowered & ~HighBits;
    const std::uint64_t fromA = low + EveryByte * (0x80 - 'a');
    const std::uint64_t pastZ = low + EveryByte * (0x80 - 'z' - 1);
    return (~fromA | pastZ | lowered) & HighBits;
}

std::uint64_t EightBytesAt(std::string_view text, std::size_t i) {
    std::uint64_t block;
    std::memcpy(&block, text.data() + i, sizeof block);
    return block;
}

// Calls found(i), in ascending order, for every position of the text where
// a whole word of the given size beginning with the letter (in either case)
// may stand, and for a few other positions: found checks them anyway.
// Eight positions are looked at in one step, each with the bytes before and
// after the word (testing byte by byte stumbles at every word end).
template <typename Found>
void ForEachPlaceOfWord(std::string_view text, char lower, std::size_t size, Found found) {
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        if (!text.empty() && static_cast<char>(text[0] | 0x20) == lower) found(0);
        i = 1;
        const std::uint64_t wanted = EveryByte * static_cast<unsigned char>(lower);
        for (; i + size + 8 <= text.size(); i += 8) {
            const std::uint64_t letters = EightBytesAt(text, i) | (EveryByte * 0x20);
            std::uint64_t places = ZeroBytes(letters ^ wanted) & NonLetterBytes(EightBytesAt(text, i - 1)) &
                                   NonLetterBytes(EightBytesAt(text, i + size));
            while (places != 0) {
                found(i + static_cast<std::size_t>(std::countr_zero(places)) / 8);
                places &= places - 1;
            }
        }
    }
    for (; i < text.size(); ++i) {
        if (static_cast<char>(text[i] | 0x20) == lower) found(i);
    }
}

struct WordMatch {
    std::size_t start;
    const WordTerm* term;
};

void AppendRepeated(std::string& out, std::string_view piece, int times) {
    for (int i = 0; i < times; ++i) out += piece;
}

void AppendWordsMarked(std::string& out, std::string_view text, const WordTerms& words,
                       std::string_view open, std::string_view close) {
    thread_local std::vector<WordMatch> matches;
    matches.clear();
    for (int t = 0; t < words.count; ++t) {
        const WordTerm& term = words.terms[t];
        const std::string_view word = *term.word;
        ForEachPlaceOfWord(text, word.front(), word.size(), [&](std::size_t i) {
            if (WholeWordAt(text, i, word)) matches.push_back({i, &term});
        });
    }
    if (words.count > 1) {
        std::sort(matches.begin(), matches.end(),
                  [](const WordMatch& a, const WordMatch& b) { return a.start < b.start; });
    }
    std::size_t copied = 0;
    for (const WordMatch& m : matches) {
        const std::size_t size = m.term->word->size();
        out.append(text.substr(copied, m.start - copied));
        AppendRepeated(out, open, m.term->times);
        out.append(text.substr(m.start, size));
        AppendRepeated(out, close, m.term->times);
        copied = m.start + size;
    }
    out.append(text.substr(copied));
}

// ---- Text beyond ASCII ------------------------------------------------------
//
// A parallel verse in another language is compared in its folded form
// (letters without case and accents, everything else a space), which is not
// as long as the text. The words and phrases are found there by the same
// rules as above, and marked in the text at the characters they come from.

// A stretch of the text to be marked, and the order in which it was found.
struct MarkedStretch {
    std::size_t start;
    std::size_t end;
    std::size_t order;
};

// The stretch with its runs of spaces shrunk to one, padded with one space
// at each end.
std::string CollapsedPadded(std::string_view stretch) {
    std::string out(1, ' ');
    for (const char c : stretch) {
        if (c == ' ' && out.back() == ' ') continue;
        out += c;
    }
    if (out.back() != ' ') out += ' ';
    return out;
}

bool HasFoldedLetter(std::string_view term) { return term.find_first_not_of(' ') != std::string_view::npos; }

// The stretches of the text where the terms stand: phrases first, then
// words, each in query order.
std::vector<MarkedStretch> FoldedMatches(const SearchQuery& query, std::string_view text) {
    std::string cmp(1, ' ');
    std::vector<std::uint32_t> sources{0};
    AppendSearchLetters(cmp, text, &sources);
    cmp += ' ';
    sources.push_back(static_cast<std::uint32_t>(text.size()));

    std::vector<MarkedStretch> found;
    const auto take = [&](std::size_t p, std::size_t size) {
        found.push_back({sources[p], sources[p + size], found.size()});
    };
    const int count = std::min(query.termCount, MaxQueryTokens);
    std::vector<std::string> terms;
    for (int i = 0; i < count; ++i) terms.push_back(FoldSearchText(query.terms[i], true, false));
    for (int i = 0; i < count; ++i) {
        const std::string_view phrase = terms[i];
        if (!query.termIsPhrase[i] || !HasFoldedLetter(phrase)) continue;
        const std::string_view first = phrase.substr(0, phrase.find(' '));
        const std::string_view last = phrase.substr(phrase.rfind(' ') + 1);
        const std::string lastKey = Spaced(last);
        const std::string wanted = Spaced(phrase);
        for (std::size_t s = FindSpaced(cmp, first, 0); s != npos; s = FindSpaced(cmp, first, s + 1)) {
            const std::size_t e = cmp.rfind(lastKey);
            if (e == npos) break;
            const std::size_t spanEnd = e + 1 + last.size();
            if (spanEnd > s + 1 && CollapsedPadded(std::string_view(cmp).substr(s + 1, spanEnd - (s + 1))) == wanted)
                take(s + 1, spanEnd - (s + 1));
        }
    }
    for (int i = 0; i < count; ++i) {
        const std::string_view word = terms[i];
        if (query.termIsPhrase[i] || !HasFoldedLetter(word)) continue;
        for (std::size_t p = FindSpaced(cmp, word, 0); p != npos; p = FindSpaced(cmp, word, p + 1)) {
            take(p + 1, word.size());
        }
    }
    return found;
}

bool AnyTermBeyondAscii(const SearchQuery& query) {
    const int count = std::min(query.termCount, MaxQueryTokens);
    return std::any_of(query.terms.begin(), query.terms.begin() + count,
                       [](const std::string& term) { return HasByteBeyondAscii(term); });
}

// The markers go in from the start of the text to its end; where several
// meet, the markers that close come first (the inner before the outer),
// then those that open (the outer before the inner).
std::string MarkedBeyondAscii(const SearchQuery& query, std::string_view text, KeywordMarks marks) {
    const std::vector<MarkedStretch> stretches = FoldedMatches(query, text);
    struct Marker {
        std::size_t at;
        bool opens;
        const MarkedStretch* stretch;
    };
    std::vector<Marker> markers;
    for (const MarkedStretch& m : stretches) {
        markers.push_back({m.start, true, &m});
        markers.push_back({m.end, false, &m});
    }
    std::sort(markers.begin(), markers.end(), [](const Marker& a, const Marker& b) {
        if (a.at != b.at) return a.at < b.at;
        if (a.opens != b.opens) return !a.opens;
        const MarkedStretch& x = *a.stretch;
        const MarkedStretch& y = *b.stretch;
        if (a.opens) return x.end != y.end ? x.end > y.end : x.order < y.order;
        return x.start != y.start ? x.start > y.start : x.order > y.order;
    });
    std::string out;
    std::size_t copied = 0;
    for (const Marker& m : markers) {
        out.append(text.substr(copied, m.at - copied));
        out += m.opens ? marks.open : marks.close;
        copied = m.at;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace

void AppendMarkedSearchTerms(std::string& out, const SearchQuery& query, std::string_view text,
                             std::optional<KeywordMarks> marks, bool foldBeyondAscii) {
    if (query.termCount <= 0 || !marks) {
        out += text;
        return;
    }
    if (foldBeyondAscii && (HasByteBeyondAscii(text) || AnyTermBeyondAscii(query))) {
        out += MarkedBeyondAscii(query, text, *marks);
        return;
    }
    WordTerms words;
    if (text.find('<') == npos && IsOneTag(marks->open) && IsOneTag(marks->close) && CollectWordTerms(query, words)) {
        AppendWordsMarked(out, text, words, marks->open, marks->close);
        return;
    }
    out += MarkedTermByTerm(query, text, *marks);
}

std::string MarkSearchTerms(const SearchQuery& query, std::string_view text, std::optional<KeywordMarks> marks,
                            bool foldBeyondAscii) {
    std::string out;
    AppendMarkedSearchTerms(out, query, text, marks, foldBeyondAscii);
    return out;
}

}  // namespace quillmere
