#include "render/Highlighting.h"

#include <algorithm>
#include <array>
#include <vector>

#include "refs/BookNames.h"
#include "render/Page.h"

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

// An occurrence at p lies outside every tag when no '<' stands at or
// before it, or the last '<' comes before the last '>'.
bool OutsideTag(const std::string& page, std::size_t p) {
    const std::size_t lt = page.rfind('<', p);
    if (lt == npos) return true;
    const std::size_t gt = page.rfind('>', p);
    return lt < (gt == npos ? 0 : gt);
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

// Deletes every occurrence, in one pass over the text; tells whether there
// was one.
bool EraseAll(std::string& text, std::string_view what) {
    std::size_t p = text.find(what);
    if (p == npos) return false;
    std::string kept;
    kept.reserve(text.size());
    std::size_t from = 0;
    for (; p != npos; p = text.find(what, from)) {
        kept.append(text, from, p - from);
        from = p + what.size();
    }
    kept.append(text, from, npos);
    text = std::move(kept);
    return true;
}

bool CanMarkWord(std::string_view word) {
    return word.size() >= 2 && word.find_first_of("<>/") == std::string_view::npos;
}

}  // namespace

std::string MarkSearchTerms(const SearchQuery& query, std::string_view text, const GuiSettings& settings) {
    std::string out(text);
    if (query.termCount <= 0 || !settings.highlighting) return out;
    const Markers markers{settings.KeywordMarkOpen, settings.KeywordMarkClose,
                          ComparisonForm(settings.KeywordMarkOpen).substr(1, settings.KeywordMarkOpen.size()),
                          ComparisonForm(settings.KeywordMarkClose).substr(1, settings.KeywordMarkClose.size())};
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

bool MarkWordInPage(std::string& lastPageHtml, std::string_view searchFieldText) {
    const std::string word = AsciiLower(searchFieldText);
    const bool hadMarks = EraseAll(lastPageHtml, PageWordMarkOpen);
    EraseAll(lastPageHtml, PageWordMarkClose);
    if (!CanMarkWord(word)) return hadMarks;

    // The occurrences outside tags, found from the end of the page towards
    // its start; each one is judged by the page before it, which the marks
    // of later occurrences do not touch. Occurrences that overlap one
    // already taken are passed over.
    const std::string lowerPage = AsciiLower(lastPageHtml);
    std::vector<std::size_t> marks;
    std::size_t p = lowerPage.rfind(word);
    while (p != npos) {
        if (OutsideTag(lastPageHtml, p)) marks.push_back(p);
        if (p < word.size()) break;
        p = lowerPage.rfind(word, p - word.size());
    }
    if (marks.empty()) return hadMarks;

    std::string marked;
    marked.reserve(lastPageHtml.size() + marks.size() * (PageWordMarkOpen.size() + PageWordMarkClose.size()));
    std::size_t from = 0;
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
        marked.append(lastPageHtml, from, *it - from);
        marked += PageWordMarkOpen;
        marked.append(lastPageHtml, *it, word.size());
        marked += PageWordMarkClose;
        from = *it + word.size();
    }
    marked.append(lastPageHtml, from, npos);
    lastPageHtml = std::move(marked);
    return true;
}

std::string PageBodyForRedisplay(const std::string& lastPageHtml) {
    const std::size_t start = lastPageHtml.find("<span ");
    if (start == npos) return lastPageHtml;
    return lastPageHtml.substr(start);
}

bool MarkWordAndShowAgain(Page& page, std::string_view searchFieldText) {
    if (!MarkWordInPage(page.LastPageHtml, searchFieldText)) return false;
    page.PageHtml = PageBodyForRedisplay(page.LastPageHtml);
    page.ShowPage();
    return true;
}

}  // namespace quillmere
