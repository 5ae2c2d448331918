// The HTML of a page's look, computed from the preferences whenever a page
// is built: the body tag, the headings' style and the marks around search
// terms.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/Preferences.h"

namespace quillmere {

inline constexpr std::string_view OrangeHeadingStyle = "style='color:#FF9900;'";

// The mark of a verse with a note: a pencil (U+270E), a link to the note.
inline constexpr std::string_view NotePencil = "\u270E";

// "<body text=#RRGGBB link=#RRGGBB>" in the text colour.
std::string BodyTag(const Preferences& preferences);

// The style attribute of the page headings: orange, unless a background
// image is in use or the headings are in the text colour
// (Preferences::headingsInTextColour); then "" (plain headings).
std::string_view HeadingStyle(const Preferences& preferences);

// What a search term in a verse is wrapped in.
struct KeywordMarks {
    std::string_view open;
    std::string_view close;
};
inline constexpr KeywordMarks BoldKeywordMarks{"<b>", "</b>"};

// The marks of search terms: marks while highlighting is on, none while it
// is off. The program's pages mark in bold.
std::optional<KeywordMarks> KeywordMarksFor(const Preferences& preferences, KeywordMarks marks = BoldKeywordMarks);

}  // namespace quillmere
