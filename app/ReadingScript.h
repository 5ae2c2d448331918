// The page script's part for the keyboard, screen readers and read aloud:
// the page's heading given the focus, a live region for messages, the verse
// at the reading position, and the verse being read marked and kept in view.
// The page's HTML stays as it was built: the script adds the heading's
// tabindex, the live region and the marks while the page is shown.
#pragma once

#include <string>

namespace quillmere {

// Added to the page script.
const char* ReadingScript();

// The scripts the view runs for them.
extern const char* const FocusHeadingScript;
std::string AnnounceScript(const std::string& text);
extern const char* const ReadingPositionScript;  // answers the verse link
std::string MarkReadingScript(const std::string& verseLink);

}  // namespace quillmere
