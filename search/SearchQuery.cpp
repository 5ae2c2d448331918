#include "search/SearchQuery.h"

#include "data/AsciiText.h"
#include "data/Scopes.h"
#include "refs/BookNames.h"
#include "refs/UnicodeText.h"
#include "search/Candidates.h"
#include "search/NumberTerms.h"
#include "settings/ParallelBible.h"
#include "settings/Preferences.h"

namespace quillmere {

namespace {

constexpr auto npos = std::string_view::npos;

// One token cut from the query: its text, where the next token starts,
// and whether the query ends with it.
struct CutToken {
    std::string text;
    std::size_t next = 0;
    bool last = false;
};

// The text between an opening quote and the quote that closes it (qsp);
// empty when the opening quote is itself followed by a space.
std::string_view Quoted(std::string_view q, std::size_t quote, std::size_t qsp) {
    if (qsp <= quote) return {};
    return q.substr(quote + 1, qsp - quote - 1);
}

// Cuts the token that starts at pos. A prefix such as "book:" followed
// directly by a quoted value, and a token that starts with a quote closed by
// a quote followed by a space, keep their spaces; everything else ends at the
// next space.
CutToken CutTokenAt(std::string_view q, std::size_t pos) {
    const std::size_t sp = q.find(' ', pos);
    const std::size_t colon = q.find(':', pos);
    const std::size_t quote = q.find('"', pos);
    const std::size_t qsp = q.find("\" ", pos);

    if (sp == npos && quote == npos) return {std::string(q.substr(pos)), q.size(), true};

    if (colon != npos && quote == colon + 1 && sp != npos && sp > colon) {
        std::string text(q.substr(pos, colon + 1 - pos));
        if (qsp == npos) {
            text += q.substr(quote + 1);
            return {std::move(text), q.size(), true};
        }
        text += Quoted(q, quote, qsp);
        return {std::move(text), qsp + 1, false};
    }
    if (pos == quote && qsp != npos) return {std::string(Quoted(q, quote, qsp)), qsp + 1, false};
    // '-' and a quoted phrase: the phrase excluded.
    if (q[pos] == '-' && quote == pos + 1 && qsp != npos && qsp > quote + 1)
        return {"-" + std::string(Quoted(q, quote, qsp)), qsp + 1, false};
    if (sp == npos) return {std::string(q.substr(pos)), q.size(), true};
    return {std::string(q.substr(pos, sp - pos)), sp, false};
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// "scope:" + name, where the name may take the next token as its second
// word ("scope:old testament"). Returns the index of the last token used.
int ClassifyScope(SearchQuery& query, int i) {
    constexpr std::string_view prefix = "scope:";
    const std::string& token = query.tokens[i];
    if (token.size() <= prefix.size()) return i;
    const std::string_view value = std::string_view(token).substr(prefix.size());
    if (i + 1 < query.tokenCount) {
        const std::string twoWords = std::string(value) + " " + query.tokens[i + 1];
        if (IsScopeName(twoWords)) {
            query.scope = CanonicalScope(twoWords);
            return i + 1;
        }
    }
    query.scope = CanonicalScope(value);
    return i;
}

// "book:" + name, where the name may run over the following tokens
// ("book:song of solomon"), or a book name of the parallel Bible shown.
// Returns the index of the last token used.
int ClassifyBook(SearchQuery& query, int i, std::span<const std::string> parallelBookNames) {
    constexpr std::string_view prefix = "book:";
    const std::string& token = query.tokens[i];
    if (token.size() <= prefix.size()) return i;
    const std::string_view value = std::string_view(token).substr(prefix.size());
    std::string run(value);
    for (int j = i + 1; j < query.tokenCount; ++j) {
        run += ' ';
        run += query.tokens[j];
        if (IsBookName(run, parallelBookNames)) {
            query.book = CanonicalBookName(run, parallelBookNames);
            return j;
        }
    }
    query.book = CanonicalBookName(value, parallelBookNames);
    return i;
}

void ClassifyChapter(SearchQuery& query, int i) {
    constexpr std::string_view prefix = "chapter:";
    const std::string& token = query.tokens[i];
    if (token.size() > prefix.size()) query.chapter = token.substr(prefix.size());
}

// The form in which a term or exclusion is kept. With a parallel Bible
// shown, letters beyond ASCII (valid UTF-8) are kept as typed, like a-z:
// such a word belongs to the parallel text, which folds case and accents
// when it compares (the built-in text has no such letters). Without, or for
// ASCII, NormaliseSearchText.
std::string SearchForm(std::string_view token, bool lettersBeyondAscii) {
    if (!lettersBeyondAscii || !HasByteBeyondAscii(token)) return NormaliseSearchText(token, true, false);
    std::string letters(token);
    KeepLettersBeyondAscii(letters);
    for (char& c : letters) {
        if (!IsAsciiLowerLetter(c) && static_cast<unsigned char>(c) < 0x80) c = ' ';
    }
    return NormaliseSearchText(letters, true, false, true);
}

void AddExclusion(SearchQuery& query, int i, bool lettersBeyondAscii) {
    const std::string& token = query.tokens[i];
    const int n = query.exclusionCount;
    query.exclusionIsPhrase[n] = token.find(' ') != std::string::npos;
    query.exclusions[n] = SearchForm(std::string_view(token).substr(1), lettersBeyondAscii);
    query.exclusionCount += 1;
}

// A word or phrase to find; the candidate step runs at once, with the
// first word of a phrase.
void AddTerm(SearchQuery& query, int i, bool extensive, bool lettersBeyondAscii) {
    const std::string& token = query.tokens[i];
    const int n = query.termCount;
    query.termIsPhrase[n] = token.find(' ') != std::string::npos;
    query.terms[n] = SearchForm(token, lettersBeyondAscii);
    std::string_view lookup = query.terms[n];
    if (query.termIsPhrase[n]) lookup = lookup.substr(0, lookup.find(' '));
    CollectCandidates(query, lookup, extensive);
    query.termCount += 1;
}

}  // namespace

void ResetSearchQuery(SearchQuery& query) {
    query.scope.clear();
    query.book.clear();
    query.chapter.clear();
    query.anyVerseMatched = false;
    query.candidates.clear();
    query.candidatesValid = false;
    query.candidateCount = 0;
    for (int i = 0; i < MaxQueryTokens; ++i) {
        query.terms[i].clear();
        query.termIsPhrase[i] = false;
        query.tokens[i].clear();
        query.exclusions[i].clear();
        query.exclusionIsPhrase[i] = false;
    }
    query.termCount = 0;
    query.tokenCount = 0;
    query.exclusionCount = 0;
    query.numberCount = 0;
    query.excludedNumberCount = 0;
}

std::string NormaliseSearchText(std::string_view text, bool collapse, bool pad, bool keepBeyondAscii) {
    std::string out;
    out.reserve(text.size() + 2);
    if (pad) out += ' ';
    bool previousSpace = false;
    for (const char c : text) {
        const bool letter = IsAsciiLowerLetter(c) || (keepBeyondAscii && static_cast<unsigned char>(c) >= 0x80);
        if (!letter && collapse && previousSpace) continue;
        out += letter ? c : ' ';
        previousSpace = !letter;
    }
    if (pad) out += ' ';
    return out;
}

void SplitQueryTokens(SearchQuery& query, std::string_view text) {
    if (text.empty()) return;
    std::string q = AsciiLower(text);
    // A closing quote at the very end is followed by a space like any other.
    if (q.back() == '"') q += ' ';
    std::size_t pos = 0;
    while (query.tokenCount < MaxQueryTokens) {
        CutToken token = CutTokenAt(q, pos);
        query.tokens[query.tokenCount] = std::move(token.text);
        query.tokenCount += 1;
        if (token.last) break;
        pos = token.next + 1;
        if (pos >= q.size()) break;
    }
}

void ClassifyQueryTokens(SearchQuery& query, const Preferences& preferences, const ParallelBible& parallelBible) {
    const auto parallelBookNames = parallelBible.BookNames();
    const bool lettersBeyondAscii = parallelBible.IsLoaded();
    for (int i = 0; i < query.tokenCount; ++i) {
        const std::string& token = query.tokens[i];
        if (StartsWith(token, "scope:")) {
            i = ClassifyScope(query, i);
        } else if (StartsWith(token, "book:")) {
            i = ClassifyBook(query, i, parallelBookNames);
        } else if (StartsWith(token, "chapter:")) {
            ClassifyChapter(query, i);
        } else if (ClassifyNumberToken(query, token)) {
            continue;
        } else if (StartsWith(token, "-")) {
            AddExclusion(query, i, lettersBeyondAscii);
        } else {
            AddTerm(query, i, preferences.extensiveSearch, lettersBeyondAscii);
        }
    }
}

void PrepareKeywordSearch(SearchQuery& query, std::string_view text, const Preferences& preferences,
                          const ParallelBible& parallelBible) {
    ResetSearchQuery(query);
    if (text.empty()) return;
    SplitQueryTokens(query, text);
    ClassifyQueryTokens(query, preferences, parallelBible);
}

}  // namespace quillmere
