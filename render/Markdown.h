// A study note's Markdown as HTML, through the system's CommonMark library
// (cmark), loaded the first time a note is shown: headings, emphasis,
// lists, quotes, links, code. Raw HTML in the text is shown as the text it
// is, never as markup, links to scripts are dropped, and every reference
// in the text ("see Rom 8:28-39") becomes a link that runs it. Without the
// library the text is shown as plain text, escaped, its references links.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

std::string MarkdownHtml(std::string_view markdown);

// Why Markdown is shown as plain text ("" when the library is loaded);
// loads it when it was not tried yet.
const std::string& MarkdownUnavailableReason();

}  // namespace quillmere
