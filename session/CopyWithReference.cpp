#include "session/CopyWithReference.h"

#include <algorithm>
#include <string>

#include "data/AsciiText.h"

namespace quillmere {

namespace {

// The words of a text: runs of ASCII letters, in lower case.
void AppendWords(std::string_view text, std::vector<std::string>& words) {
    std::string word;
    for (const char c : text) {
        if (IsAsciiLetter(c)) {
            word += AsciiLowerChar(c);
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
}

// How many words in a row must agree where the selection begins, so that
// words many verses share ("o give thanks unto") do not place it: as many as
// can, down to two.
constexpr std::size_t AnchorLengths[] = {8, 4, 2};

}  // namespace

std::vector<VerseIndex> SelectedVerses(std::string_view selection, std::span<const int> pageVerses) {
    std::vector<VerseIndex> verses;
    std::vector<std::string> selected;
    AppendWords(selection, selected);
    if (selected.empty()) {
        for (const int v : pageVerses) {
            if (v >= 0 && v < VerseCount) verses.push_back(v);
        }
        return verses;
    }
    // The words of the page's verses, each with the verse it belongs to.
    std::vector<std::string> words;
    std::vector<int> owner;
    for (std::size_t i = 0; i < pageVerses.size(); ++i) {
        const int v = pageVerses[i];
        if (v < 0 || v >= VerseCount) continue;
        AppendWords(VerseTextOf(VerseTable[v]), words);
        owner.resize(words.size(), static_cast<int>(i));
    }
    // Where the selection begins: the first of its first words (the first
    // may be cut) that starts a run of agreeing words in the page.
    std::size_t s = 0;
    std::size_t w = words.size();
    for (const std::size_t length : AnchorLengths) {
        for (std::size_t first = 0; first < std::min<std::size_t>(selected.size(), 3) && w == words.size(); ++first) {
            if (selected.size() - first < length) break;
            for (std::size_t j = 0; j + length <= words.size(); ++j) {
                if (std::equal(selected.begin() + first, selected.begin() + first + length, words.begin() + j)) {
                    s = first;
                    w = j;
                    break;
                }
            }
        }
        if (w != words.size()) break;
    }
    // A selection within one word: the word's verse when the page has it.
    if (w == words.size() && selected.size() <= 2) {
        for (std::size_t j = 0; j < words.size(); ++j) {
            if (words[j].find(selected.front()) != std::string::npos) {
                s = 0;
                w = j;
                break;
            }
        }
    }
    if (w == words.size()) return verses;
    // Onward through the page's words; a selected word that is not the next
    // one there (a heading, a reference, a cut last word) is passed over.
    std::vector<bool> taken(pageVerses.size(), false);
    taken[owner[w]] = true;
    for (++s, ++w; s < selected.size() && w < words.size(); ++s) {
        if (selected[s] == words[w] || (s + 1 == selected.size() && words[w].starts_with(selected[s]))) {
            taken[owner[w]] = true;
            ++w;
        }
    }
    for (std::size_t i = 0; i < pageVerses.size(); ++i) {
        if (taken[i]) verses.push_back(pageVerses[i]);
    }
    return verses;
}

Citation CitationForCopy(std::string_view selection, std::span<const int> pageVerses, const CitationChoices& choices) {
    const std::vector<VerseIndex> verses = SelectedVerses(selection, pageVerses);
    return CiteVerses(verses, choices);
}

}  // namespace quillmere
