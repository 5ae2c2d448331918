// The heading links of verses and references: the book's chapter and the
// cross-references of the verse (or of the whole reference).
#pragma once

#include <string>
#include <string_view>

#include "refs/References.h"

namespace quillmere {

// The label of the link to a verse's commentary page.
inline constexpr std::string_view CommentaryLinkLabel = "Commentary";

// The two heading links of a verse:
// <a href="{linkBook} {chapter}">{book}</a> <a href="related:{linkBook} {chapter}:{verse}">{chapter}:{verse}</a>
// and, with commentary, a third: <a href="commentary:{linkBook} {chapter}:{verse}">Commentary</a>
void AppendVerseHeadingLinks(std::string& out, std::string_view book, std::string_view linkBook,
                             std::string_view chapter, std::string_view verse, bool commentary = false);

// The two heading links of a parsed reference:
// <a href="{book} {chapters}">{book}</a> <a href="related:{displayRef}">{chapter and verses as typed}</a>
// where chapters is "c" or "c-c"; empty for an item that did not parse.
// With commentary a third: <a href="commentary:{displayRef}">Commentary</a>
std::string RangeHeadingLinks(const ReferenceRange& range, bool commentary = false);

}  // namespace quillmere
