// Small text helpers shared by the page builders.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// Writes '&', '<', '>' and '"' as &amp; &lt; &gt; &quot;, so that text from
// outside the program (the book names of a parallel Bible) can stand in a
// page or an attribute value without opening a tag or ending the value.
std::string EscapeHtmlText(std::string_view text);

// True when EscapeHtmlText would change the text.
bool NeedsHtmlEscaping(std::string_view text);

// An occurrence at p lies outside every tag when no '<' stands at or
// before it, or the last '<' comes before the last '>'.
bool OutsideTag(const std::string& page, std::size_t p);

}  // namespace quillmere
