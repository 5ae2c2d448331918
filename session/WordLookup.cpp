/*
 * Maps a spot in shown verse text to a word of a built-in verse, and that word to its popup and
 * study query. VerseOfLink reads the verse from a "related:" link. FindWordAt takes the words
 * before the spot and matches them against the start of the verse of the previous link, then of
 * the next link, giving the verse and the word's ordinal. PopupForWord and StudyQueryForWord look
 * up that word's numbers through WordNumbers.
 */
#include "session/WordLookup.h"

#include <vector>

#include "data/AsciiText.h"
#include "data/Strongs.h"
#include "render/OriginalWords.h"
#include "render/WordStudyPage.h"

namespace quillmere {

namespace {

// Each run of letters found by LetterWordSpans, lowercased.
std::vector<std::string> LowerWords(std::string_view text) {
    std::vector<std::string> out;
    for (const WordSpan s : LetterWordSpans(text)) out.push_back(AsciiLower(text.substr(s.begin, s.end - s.begin)));
    return out;
}

// The ordinal of the last word of `before` in the verse, when the verse
// begins with those words.
std::optional<int> WordInVerseText(VerseIndex v, const std::vector<std::string>& before) {
    // Every word but the last must equal the verse word at the same place. The last may be only
    // the start of its word, since the spot can fall inside it: "in the beg" against "In the
    // beginning God" gives 2.
    if (before.empty()) return std::nullopt;
    const std::vector<std::string> verse = LowerWords(VerseTextOf(VerseTable[static_cast<std::size_t>(v)]));
    if (before.size() > verse.size()) return std::nullopt;
    for (std::size_t i = 0; i + 1 < before.size(); ++i) {
        if (before[i] != verse[i]) return std::nullopt;
    }
    const std::size_t last = before.size() - 1;
    if (!verse[last].starts_with(before[last])) return std::nullopt;
    return static_cast<int>(last);
}

}  // namespace

// The chapter lies between the last space before the first colon and that colon, and the book is
// everything before that space. "related:1 John 3:16" gives book "1 John", chapter 3 and verse 16.
// Chapter and verse need 1 to 3 digits and must be above 0.
std::optional<VerseIndex> VerseOfLink(std::string_view link) {
    constexpr std::string_view prefix = "related:";
    if (!link.starts_with(prefix)) return std::nullopt;
    link.remove_prefix(prefix.size());
    const std::size_t colon = link.find(':');
    const std::size_t space = colon == std::string_view::npos ? colon : link.rfind(' ', colon);
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view chapter = link.substr(space + 1, colon - space - 1);
    const std::string_view verse = link.substr(colon + 1);
    auto number = [](std::string_view digits) {
        int n = 0;
        if (digits.empty() || digits.size() > 3) return -1;
        for (const char c : digits) {
            if (!IsAsciiDigit(c)) return -1;
            n = n * 10 + (c - '0');
        }
        return n;
    };
    const int c = number(chapter);
    const int v = number(verse);
    if (c <= 0 || v <= 0) return std::nullopt;
    return FindBuiltInVerse(link.substr(0, space), c, v);
}

std::optional<WordInVerse> FindWordAt(std::string_view previousLink, std::string_view nextLink,
                                      std::string_view before) {
    const std::vector<std::string> words = LowerWords(before);
    // The previous link is tried first; a link that is not a verse link, or a verse that does not
    // start with these words, moves on to the next link.
    for (const std::string_view link : {previousLink, nextLink}) {
        const auto v = VerseOfLink(link);
        if (!v) continue;
        if (const auto word = WordInVerseText(*v, words)) return WordInVerse{*v, *word};
    }
    return std::nullopt;
}

std::string PopupForWord(const WordInVerse& word) {
    std::string_view text;
    // An out-of-range verse or word leaves the shown text empty, but the popup is still built from
    // the word's numbers.
    if (word.verse >= 0 && word.verse < VerseCount) text = VerseTextOf(VerseTable[static_cast<std::size_t>(word.verse)]);
    const std::vector<WordSpan> spans = LetterWordSpans(text);
    std::string_view shown;
    if (word.word >= 0 && static_cast<std::size_t>(word.word) < spans.size()) {
        const WordSpan& s = spans[static_cast<std::size_t>(word.word)];
        shown = text.substr(s.begin, s.end - s.begin);
    }
    return WordPopupHtml(WordNumbers(word.verse, word.word), shown);
}

std::string StudyQueryForWord(const WordInVerse& word) {
    // The label of the word's first number, or "" when the word has none.
    const auto codes = WordNumbers(word.verse, word.word);
    return codes.empty() ? std::string() : StrongsLabel(codes.front());
}

}  // namespace quillmere
