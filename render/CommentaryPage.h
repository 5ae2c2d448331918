// The commentary page ("commentary:John 3:16"): the chosen commentary's
// entries for the verses, each under the verses it stands at, and what
// the commentary has nothing at.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "modules/Modules.h"
#include "refs/References.h"
#include "render/Page.h"
#include "search/SearchQuery.h"

namespace quillmere {

// What the page shows, read from the commentary before.
struct CommentaryPageData {
    std::string name;         // the module's name, "" when none is chosen
    std::string description;  // its one line
    CommentaryText text;
    // For verses without an entry whose chapter has one before them that
    // the page does not show: that entry (a commentary's entry often speaks
    // of the verses after it, as far as its next one).
    std::vector<CommentaryEntry> earlier;
};

// "Genesis 1:1", "John 3:1-8", "John 3:36-4:2": the verses first..last as a
// reference of the built-in text.
std::string VerseSpanText(VerseIndex first, VerseIndex last);

// The pieces of an entry as the page's HTML: text escaped, bold and
// italics balanced, references as links that run their passage.
std::string EntryHtml(const std::vector<EntryPiece>& pieces);

// The page's body after its heading: a line naming the commentary (with a
// link to the library page), then for each entry the verses it stands at
// and the entry, and for verses without an entry a line saying so, with the
// nearest entry before them in their chapter (the one above, or the one
// from earlier that follows the line). An
// error of the data is the page's one line.
void RenderCommentaryPage(Page& page, const CommentaryPageData& data, ReferenceRange& range, SearchQuery& query,
                          VerseParts& parts);

}  // namespace quillmere
