// A keyword query parsed into terms, phrases, exclusions and restrictions,
// with the candidate verses collected from the word index.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quillmere {

class ParallelBible;
struct Preferences;

inline constexpr int MaxQueryTokens = 50;

struct SearchQuery {
    std::string scope;    // scope code, or the value as typed
    std::string book;     // canonical name, or the lookup key as typed
    std::string chapter;  // digits as typed
    bool anyVerseMatched = false;
    std::string candidates;  // VerseList: 5-digit groups
    bool candidatesValid = false;
    int candidateCount = 0;
    std::array<std::string, MaxQueryTokens> terms;
    std::array<bool, MaxQueryTokens> termIsPhrase{};
    std::array<std::string, MaxQueryTokens> tokens;
    std::array<std::string, MaxQueryTokens> exclusions;
    std::array<bool, MaxQueryTokens> exclusionIsPhrase{};
    int termCount = 0;
    int tokenCount = 0;
    int exclusionCount = 0;
    // Strong's numbers to find and to leave out (search/NumberTerms.h).
    std::array<int, MaxQueryTokens> numbers{};
    std::array<int, MaxQueryTokens> excludedNumbers{};
    int numberCount = 0;
    int excludedNumberCount = 0;

    // Something to find: a word, a phrase or a number.
    bool FindsAnything() const { return termCount > 0 || numberCount > 0; }
};

// Reset, then split and classify the query; collects the candidates
// (extensive or exact by preferences.extensiveSearch); while a parallel
// Bible is shown its book names and letters beyond ASCII count too.
void PrepareKeywordSearch(SearchQuery& query, std::string_view text, const Preferences& preferences,
                          const ParallelBible& parallelBible);
void ResetSearchQuery(SearchQuery& query);
void SplitQueryTokens(SearchQuery& query, std::string_view text);
void ClassifyQueryTokens(SearchQuery& query, const Preferences& preferences, const ParallelBible& parallelBible);

// Every byte that is not a-z becomes a space; collapse shrinks runs of
// spaces to one; pad adds one space at each end. keepBeyondAscii keeps the
// bytes of 0x80 and above as well.
std::string NormaliseSearchText(std::string_view text, bool collapse, bool pad, bool keepBeyondAscii = false);

}  // namespace quillmere
