// Strong's numbers as terms of a keyword query: "G25", "h0430" (any case,
// leading zeros allowed) find the verses whose words carry the number,
// "-G25" leaves them out; they combine with words, phrases, exclusions and
// the restrictions like any term.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/Strongs.h"
#include "search/SearchQuery.h"

namespace quillmere {

// Some token of the query (split at spaces) is a number term, with or
// without "-".
bool HasNumberTerm(std::string_view query);

// The clean-up of a query holding number terms, in place of the reference
// and keyword clean-up (which would cut "G25" in two): runs of white space
// become one space, the ends are trimmed, the number terms are written
// "G25" / "-H430".
std::string NormaliseNumberQuery(std::string_view query);

// The number when the query is one number term and nothing else.
std::optional<StrongsCode> LoneNumber(std::string_view query);

// Takes the token (lower-cased, as split) when it is a number term: adds
// it to the query's numbers or excluded numbers and, for a number to find,
// narrows the candidates to its verses. False for any other token.
bool ClassifyNumberToken(SearchQuery& query, std::string_view token);

// The verse carries every number of the query and none of the excluded.
bool VerseMatchesNumbers(const SearchQuery& query, VerseIndex v);

}  // namespace quillmere
