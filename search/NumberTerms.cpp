/*
 * Reads Strong's number terms from a query split at white space, where a leading '-' marks a
 * number to leave out. HasNumberTerm, NormaliseNumberQuery and LoneNumber work on the raw text.
 * ClassifyNumberToken files each term into the query while the tokens are classified, and
 * intersects the candidates with the verses of the number. VerseMatchesNumbers then checks each
 * verse against the stored numbers during matching.
 */
#include "search/NumberTerms.h"

#include <algorithm>
#include <vector>

#include "data/WordIndex.h"
#include "search/Candidates.h"

namespace quillmere {

namespace {

// The space-separated tokens of a text.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> out;
    // Runs of separators are skipped, so no token is empty: "a  G25\t-h7" gives three tokens.
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r') ++i;
        out.push_back(text.substr(start, i - start));
    }
    return out;
}

std::optional<StrongsCode> NumberOf(std::string_view token) {
    // Only one '-' is taken off, so "--G25" is parsed as "-G25".
    if (!token.empty() && token.front() == '-') token.remove_prefix(1);
    return ParseStrongsNumber(token);
}

std::string VerseListOf(StrongsCode code) {
    std::string list;
    for (const VerseIndex v : VersesWithNumber(code)) AppendFormatted(list, v);
    return list;
}

}  // namespace

bool HasNumberTerm(std::string_view query) {
    const auto tokens = Tokens(query);
    return std::any_of(tokens.begin(), tokens.end(), [](std::string_view t) { return NumberOf(t).has_value(); });
}

std::string NormaliseNumberQuery(std::string_view query) {
    std::string out;
    for (const std::string_view token : Tokens(query)) {
        if (!out.empty()) out += ' ';
        if (const auto code = NumberOf(token)) {
            if (token.front() == '-') out += '-';
            out += StrongsLabel(*code);
        } else {
            out += token;
        }
    }
    return out;
}

std::optional<StrongsCode> LoneNumber(std::string_view query) {
    const auto tokens = Tokens(query);
    // tokens[0] is never empty, so front() is valid here; an excluded number is not a lone number.
    if (tokens.size() != 1 || tokens[0].front() == '-') return std::nullopt;
    return ParseStrongsNumber(tokens[0]);
}

bool ClassifyNumberToken(SearchQuery& query, std::string_view token) {
    const auto code = NumberOf(token);
    if (!code) return false;
    if (token.front() == '-') {
        // Each split token adds at most one number, and at most MaxQueryTokens tokens are split,
        // so both counters stay within their arrays.
        query.excludedNumbers[static_cast<std::size_t>(query.excludedNumberCount++)] = *code;
        return true;
    }
    query.numbers[static_cast<std::size_t>(query.numberCount++)] = *code;
    const std::string list = VerseListOf(*code);
    // The first number's list becomes the candidates, and later terms narrow it; an empty result
    // leaves candidatesValid false.
    query.candidates = query.candidatesValid ? IntersectVerseLists(query.candidates, list) : list;
    query.candidateCount = GroupCount(query.candidates);
    query.candidatesValid = !query.candidates.empty();
    return true;
}

bool VerseMatchesNumbers(const SearchQuery& query, VerseIndex v) {
    // With no numbers of either kind, every verse passes.
    for (int i = 0; i < query.numberCount; ++i) {
        if (!VerseHasNumber(v, query.numbers[static_cast<std::size_t>(i)])) return false;
    }
    for (int i = 0; i < query.excludedNumberCount; ++i) {
        if (VerseHasNumber(v, query.excludedNumbers[static_cast<std::size_t>(i)])) return false;
    }
    return true;
}

}  // namespace quillmere
