// Where a search's verses stand: the query "where:" + a keyword search
// ("where:love joy") draws the verses the search finds over the 66 books as
// a bar chart (inline SVG in the page's colours, the Old and the New
// Testament told apart, each bar a link to that book's verses for the same
// search with the count as its tool tip), with the counts by book and by
// testament as tables beneath. A search restricted to one book
// ("where:love joy book:john") draws that book's chapters instead. The
// counts are the hits of the search itself, never counted another way.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/VerseStore.h"
#include "search/SearchQuery.h"

namespace quillmere {

class Page;

inline constexpr std::string_view WherePrefix = "where:";
inline constexpr std::string_view WhereLinkText = "Where these verses stand";

// The link to the where page of a search, on a line of its own; any page
// that lists the verses of a search puts it right under its heading.
std::string WhereLinkLine(std::string_view searchText);

// How many verses a search found in each book and, for the one book a
// search is restricted to, in each of its chapters. A verse the search
// delivers more than once (the built-in and the parallel text) counts once.
struct WhereCounts {
    int books[BookCount] = {};
    int oldTestament = 0;
    int newTestament = 0;
    int total = 0;
    int book = -1;             // 0-based: the book the search is restricted to, or -1
    std::vector<int> chapters; // that book's chapters (index 0 is chapter 1)
};
WhereCounts CountWhere(std::span<const VerseIndex> hits, int restrictedBook);

// The book a search is restricted to (0-based), or -1.
int RestrictedBook(const SearchQuery& query);

// The where page of searchText (the query after "where:"): the chart and
// the tables, appended to the page under its heading. query is the search
// as run, hits the verses it delivered.
void RenderWherePage(Page& page, std::string_view searchText, const SearchQuery& query,
                     std::span<const VerseIndex> hits);

}  // namespace quillmere
