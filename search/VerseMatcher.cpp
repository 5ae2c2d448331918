#include "search/VerseMatcher.h"

#include <algorithm>
#include <cstring>

#include "data/AsciiText.h"
#include "data/Scopes.h"
#include "data/VerseStore.h"
#include "data/WordIndex.h"
#include "refs/UnicodeText.h"
#include "search/NumberTerms.h"
#include "search/WordForms.h"

namespace quillmere {

namespace {

// Terms and exclusions hold letters a-z, the folded letters beyond ASCII of
// a query made while a parallel Bible is shown, and spaces.
bool IsLetterByte(char c) { return IsAsciiLowerLetter(c) || static_cast<unsigned char>(c) >= 0x80; }

constexpr std::size_t MaxEndingLength = 4;  // "ness"

bool AllLetters(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), IsLetterByte);
}

std::string_view LongestLetterRun(std::string_view s) {
    std::string_view best;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && IsLetterByte(s[i])) continue;
        if (i - start > best.size()) best = s.substr(start, i - start);
        start = i + 1;
    }
    return best;
}

// t holds " " + word + " " (word may hold spaces of its own).
bool HasWord(std::string_view t, std::string_view word) {
    for (std::size_t p = t.find(word, 1); p != std::string_view::npos; p = t.find(word, p + 1)) {
        if (t[p - 1] == ' ' && p + word.size() < t.size() && t[p + word.size()] == ' ') return true;
    }
    return false;
}

// t holds " " + stem + e + " " for some e of FormEndings. The endings hold
// no space, so that is: after some " " + stem, the text up to the next
// space is one of the endings.
bool HasForm(std::string_view t, std::string_view stem) {
    for (std::size_t p = t.find(stem, 1); p != std::string_view::npos; p = t.find(stem, p + 1)) {
        if (t[p - 1] != ' ') continue;
        const std::string_view rest = t.substr(p + stem.size());
        const std::size_t space = rest.find(' ');
        if (space == std::string_view::npos || space > MaxEndingLength) continue;
        const std::string_view ending = rest.substr(0, space);
        if (std::find(FormEndings.begin(), FormEndings.end(), ending) != FormEndings.end()) return true;
    }
    return false;
}

int Clamped(int count) { return std::clamp(count, 0, MaxQueryTokens); }

// About how many verses hold the word: its index count, more than any index
// word for the words the index leaves out (they are listed most frequent
// first), none for a word the Bible does not have.
int EstimatedVerses(std::string_view word) {
    if (const auto entry = FindWordEntry(word)) return GroupCount(EntryVerseList(*entry));
    const auto stop = std::find(IndexStopWords.begin(), IndexStopWords.end(), word);
    if (stop != IndexStopWords.end()) return VerseCount - static_cast<int>(stop - IndexStopWords.begin());
    return 0;
}

}  // namespace

VerseMatcher::Needle VerseMatcher::MakeNeedle(std::string text, bool forms) {
    Needle n;
    n.forms = forms;
    n.mapped = AllLetters(text);
    n.letters = std::string(LongestLetterRun(text));
    // In a text beyond ASCII the first byte of a letter is much the same
    // for the whole script: the word is looked for with its spaces.
    if (!forms && HasByteBeyondAscii(text)) n.spaced = " " + text + " ";
    n.text = std::move(text);
    return n;
}

bool VerseMatcher::Holds(std::string_view t, const Needle& needle) {
    if (needle.forms) return HasForm(t, needle.text);
    if (!needle.spaced.empty()) {
#ifdef _WIN32
        return t.find(needle.spaced) != std::string_view::npos;
#else
        return memmem(t.data(), t.size(), needle.spaced.data(), needle.spaced.size()) != nullptr;
#endif
    }
    return HasWord(t, needle.text);
}

VerseMatcher::VerseMatcher(const SearchQuery& query, bool extensive, bool foldBeyondAscii)
    : scope_(query.scope), book_(query.book), chapter_(query.chapter), foldBeyondAscii_(foldBeyondAscii) {
    for (int i = 0; i < Clamped(query.termCount); ++i) {
        const bool forms = extensive && !query.termIsPhrase[i];
        const std::string term = Compared(query.terms[i]);
        Needle n = MakeNeedle(forms ? StemWord(term) : term, forms);
        n.verses = EstimatedVerses(forms || n.mapped ? std::string_view(term) : std::string_view(n.letters));
        const bool repeated = std::any_of(terms_.begin(), terms_.end(), [&](const Needle& other) {
            return other.text == n.text && other.forms == n.forms;
        });
        if (!repeated) terms_.push_back(std::move(n));
    }
    // A verse fails at its first missing term: the rarest words go first.
    std::stable_sort(terms_.begin(), terms_.end(),
                     [](const Needle& a, const Needle& b) { return a.verses < b.verses; });
    for (int i = 0; i < Clamped(query.exclusionCount); ++i) {
        exclusions_.push_back(MakeNeedle(Compared(query.exclusions[i]), false));
    }
    numbers_.numbers = query.numbers;
    numbers_.excludedNumbers = query.excludedNumbers;
    numbers_.numberCount = Clamped(query.numberCount);
    numbers_.excludedNumberCount = Clamped(query.excludedNumberCount);
    hasNumbers_ = numbers_.numberCount > 0 || numbers_.excludedNumberCount > 0;
}

std::string VerseMatcher::Compared(const std::string& term) const {
    return foldBeyondAscii_ && HasByteBeyondAscii(term) ? FoldSearchText(term, true, false) : term;
}

bool VerseMatcher::BookPasses(std::string_view book) const {
    if (!scope_.empty() && ScopeBookList(scope_).find("," + std::string(book) + ",") == std::string_view::npos) {
        return false;
    }
    return book_.empty() || book == book_;
}

bool VerseMatcher::PassesRestrictions(std::string_view verse) {
    if (scope_.empty() && book_.empty()) return true;
    const VerseAddress address = SplitVerseString(verse);
    // Verses come book by book, so the verdict on a book is kept.
    if (!lastBookKnown_ || address.book != lastBook_) {
        lastBook_.assign(address.book);
        lastBookKnown_ = true;
        lastBookPasses_ = BookPasses(address.book);
    }
    if (!lastBookPasses_) return false;
    // A chapter counts only together with a book.
    return book_.empty() || chapter_.empty() || address.chapter == chapter_;
}

void VerseMatcher::MapText(std::string_view text) {
    if (foldBeyondAscii_ && HasByteBeyondAscii(text)) {
        // A parallel verse in another language: letters without case and
        // accents (for ASCII the same as below).
        mapped_.assign(1, ' ');
        AppendSearchLetters(mapped_, text);
        mapped_ += ' ';
        return;
    }
    mapped_.resize(text.size() + 2);
    char* out = mapped_.data();
    out[0] = ' ';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lower = static_cast<unsigned char>(static_cast<unsigned char>(text[i]) | 0x20);
        out[i + 1] = static_cast<unsigned char>(lower - 'a') < 26 ? static_cast<char>(lower) : ' ';
    }
    out[text.size() + 1] = ' ';
}

void VerseMatcher::CollapseMapped() {
    // mapped_ is " " + m + " "; t is " " + m with its runs of spaces
    // collapsed + " ".
    collapsed_.resize(mapped_.size());
    std::size_t w = 1;
    bool previousSpace = false;
    for (std::size_t i = 1; i + 1 < mapped_.size(); ++i) {
        const char c = mapped_[i];
        collapsed_[w] = c;
        const bool space = c == ' ';
        w += !(space && previousSpace);
        previousSpace = space;
    }
    collapsed_[0] = ' ';
    collapsed_[w] = ' ';
    collapsed_.resize(w + 1);
}

bool VerseMatcher::LettersOccur(const Needle& needle) const {
    return needle.letters.empty() || mapped_.find(needle.letters) != std::string::npos;
}

bool VerseMatcher::Matches(std::string_view text, std::string_view verse, VerseIndex index) {
    if (terms_.empty() && numbers_.numberCount == 0) return false;
    if (hasNumbers_ && (index < 0 || !VerseMatchesNumbers(numbers_, index))) return false;
    if (!PassesRestrictions(verse)) return false;
    MapText(text);

    // Whatever the mapped text decides comes first; t is built only when a
    // needle with spaces could still be found.
    bool collapse = false;
    for (const Needle& n : terms_) {
        if (n.mapped ? !Holds(mapped_, n) : !LettersOccur(n)) return false;
        collapse |= !n.mapped;
    }
    for (const Needle& n : exclusions_) {
        if (n.mapped && Holds(mapped_, n)) return false;
        collapse |= !n.mapped && LettersOccur(n);
    }
    if (!collapse) return true;

    CollapseMapped();
    for (const Needle& n : terms_) {
        if (!n.mapped && !Holds(collapsed_, n)) return false;
    }
    for (const Needle& n : exclusions_) {
        if (!n.mapped && LettersOccur(n) && Holds(collapsed_, n)) return false;
    }
    return true;
}

}  // namespace quillmere
