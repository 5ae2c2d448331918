/*
 * Computes a page's look from the preferences on each call: the body tag, the heading style and
 * whether search terms are marked.
 */
#include "render/PageStyle.h"

namespace quillmere {

std::string BodyTag(const Preferences& preferences) {
    const std::string c = preferences.textColour.ToHtml();
    // Links take the text colour too.
    return "<body text=" + c + " link=" + c + ">";
}

std::string_view HeadingStyle(const Preferences& preferences) {
    if (preferences.HasBackgroundImage() || preferences.headingsInTextColour) return {};
    return OrangeHeadingStyle;
}

std::optional<KeywordMarks> KeywordMarksFor(const Preferences& preferences, KeywordMarks marks) {
    if (!preferences.highlighting) return std::nullopt;
    return marks;
}

}  // namespace quillmere
