// What the window decides about a text before it runs it as a query: a
// clipboard text that AutoPaste shows, and the field's own query run again
// after the settings change.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/ParallelBible.h"

namespace quillmere {

// The query AutoPaste runs for a text copied in another program: the text
// made a query, when it has a letter and reads as a verse reference
// (with the parallel Bible's book names while it is shown); nothing for
// any other text.
std::optional<std::string> AutoPasteQuery(std::string_view clipboardText, const ParallelBible& parallelBible);

// Whether the field's query runs again once the settings dialog closes:
// when it has a letter and is not "about:settings" itself, which would open
// the dialog again at once.
bool RunsAgainAfterSettings(std::string_view fieldQuery, const ParallelBible& parallelBible);

}  // namespace quillmere
