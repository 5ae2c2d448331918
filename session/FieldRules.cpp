/*
 * Decides whether a text runs as a query: it needs a letter, and a clipboard text must also read
 * as a reference once normalised.
 */
#include "session/FieldRules.h"

#include "refs/References.h"
#include "session/Dispatcher.h"

namespace quillmere {

std::optional<std::string> AutoPasteQuery(std::string_view clipboardText, const ParallelBible& parallelBible) {
    std::string q(clipboardText);
    if (!HasLetter(q, parallelBible)) return std::nullopt;
    NormaliseQuery(q, parallelBible.BookNames());
    if (!LooksLikeReference(q, parallelBible.BookNames())) return std::nullopt;
    return q;
}

bool RunsAgainAfterSettings(std::string_view fieldQuery, const ParallelBible& parallelBible) {
    std::string normal(fieldQuery);
    NormaliseQuery(normal, parallelBible.BookNames());
    // The letter test reads the text as typed; only the settings test uses the normalised copy.
    return HasLetter(fieldQuery, parallelBible) && normal != "about:settings";
}

}  // namespace quillmere
