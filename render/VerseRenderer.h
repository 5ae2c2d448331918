// Verses as HTML: one verse in one of the three verse styles, and the body
// of the page that answers a reference query.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "refs/References.h"
#include "render/Page.h"
#include "render/PageStyle.h"
#include "search/SearchQuery.h"
#include "settings/Preferences.h"

namespace quillmere {

// How the verses written into a page look, beyond their style.
struct VerseLook {
    // In the parallel layout every verse stands alone in the reference-first
    // style, whatever the style asked for.
    PageLayout layout = PageLayout::Single;
    bool brackets = true;  // the supplied words shown in brackets
    std::optional<KeywordMarks> marks = BoldKeywordMarks;  // none: search terms unmarked
    bool showNumbers = false;  // Strong's numbers after the words (render/OriginalWords.h)
    bool red = false;          // the words of Jesus in red
    // The reader's marks on the verse: the style of its highlight ("" for
    // none), and a mark that opens its note (not on a parallel Bible's text).
    std::string_view highlightStyle;
    bool noteMark = false;
    // The headings of built-in verses link to their commentary page (a
    // commentary is chosen).
    bool commentaryLinks = false;
};

// The look of the verses the page takes now: its layout there, its
// preferences and its marks, and the reader's marks on the verse noted last
// (Page::NoteVerse).
VerseLook VerseLookOf(const Page& page);

// The fragment of one verse. style: ReferenceFirst "John 3:16 For God...",
// Quotation "...life." (John 3:16)", NumberedQuotation "3:16...saved."
// (John 3:16-17)"; position: where the verse stands in its reference
// (RangePosition 0 single .. 3 last); rangeHeading: the heading links of the
// whole reference, shown with the first or last verse. Any other style
// (a number from the settings file) or position gives the empty fragment.
// parallelText: the verse is one of the parallel Bible, marked as
// MarkSearchTerms marks text that may be in another language.
std::string RenderVerse(const VerseParts& parts, VerseStyle style, int position, std::string_view rangeHeading,
                        const SearchQuery& query, const VerseLook& look, bool parallelText = false);

// RenderVerse appended to out (a page being built), without a fragment of
// its own. rangeHeading must not lie in out.
void AppendRenderedVerse(std::string& out, const VerseParts& parts, VerseStyle style, int position,
                         std::string_view rangeHeading, const SearchQuery& query, const VerseLook& look,
                         bool parallelText = false);

// page.AppendCell(RenderVerse(...)) with the page's look, the verse
// written straight into the page where the layout allows.
void AppendVerseCell(Page& page, const VerseParts& parts, VerseStyle style, int position,
                     std::string_view rangeHeading, const SearchQuery& query);

// AppendVerseCell for a verse of the parallel Bible (Page::AppendParallelCell).
void AppendParallelVerseCell(Page& page, const VerseParts& parts, VerseStyle style, int position,
                             std::string_view rangeHeading, const SearchQuery& query);

// The verses of a (normalised) reference text such as "is. 61:1;lk 4:18",
// appended to the page one reference after another, with the parallel verse
// beside each verse while a parallel Bible is shown, and a "No verses found
// for" line for a reference that finds nothing. range, query and parts are
// the caller's work objects; query is emptied so that nothing is marked.
void RenderReferenceList(Page& page, std::string_view reference, ReferenceRange& range, SearchQuery& query,
                         VerseParts& parts);

}  // namespace quillmere
