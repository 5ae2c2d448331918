#include "session/FieldRules.h"

#include "refs/References.h"
#include "session/Dispatcher.h"

namespace quillmere {

std::optional<std::string> AutoPasteQuery(std::string_view clipboardText, const GuiSettings& settings) {
    std::string q(clipboardText);
    if (!HasLetter(q, settings)) return std::nullopt;
    NormaliseQuery(q, ShownParallelBookNames(settings));
    if (!LooksLikeReference(q, ShownParallelBookNames(settings))) return std::nullopt;
    return q;
}

bool RunsAgainAfterSettings(std::string_view fieldQuery, const GuiSettings& settings) {
    std::string normal(fieldQuery);
    NormaliseQuery(normal, ShownParallelBookNames(settings));
    return HasLetter(fieldQuery, settings) && normal != "about:settings";
}

}  // namespace quillmere
