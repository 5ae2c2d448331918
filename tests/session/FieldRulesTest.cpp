/*
 * Tests two rules for the query field: which clipboard texts AutoPasteQuery turns into a query,
 * and which field texts RunsAgainAfterSettings runs again after the settings dialog.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "session/FieldRules.h"
#include "settings/ParallelBible.h"

namespace quillmere {
namespace {

TEST(FieldRules, AutoPasteRunsOnlyReferences) {
    const ParallelBible none;
    struct Case {
        const char* clipboard;
        std::optional<std::string> query;
    } cases[] = {
        {"John 3:16", "John 3:16"},
        {"jn3:16", "jn 3:16"},
        {"is. 61:1;lk4:18", "is. 61:1;lk 4:18"},
        {"  Luke 6-7\n", "Luke 6-7"},
        {"love joy", std::nullopt},
        {"3:16", std::nullopt},
        {"", std::nullopt},
        {"12345", std::nullopt},
        {"related:jn 3:16", std::nullopt},
        {"about:settings", std::nullopt},
        {"https://example.org/John3:16", std::nullopt},
    };
    // Only a Bible reference is taken, trimmed, with a space put between the book name and its
    // chapter ("jn3:16" becomes "jn 3:16").
    for (const auto& c : cases) EXPECT_EQ(AutoPasteQuery(c.clipboard, none), c.query) << c.clipboard;
}

TEST(FieldRules, SettingsDialogRunsTheFieldAgainButNotItself) {
    const ParallelBible none;
    struct Case {
        const char* field;
        bool runs;
    } cases[] = {
        {"John 3:16", true}, {"love", true},           {"about:help", true},
        {"", false},         {"about:settings", false}, {"  about:settings  ", false},
        {"3:16", false},
    };
    for (const auto& c : cases) EXPECT_EQ(RunsAgainAfterSettings(c.field, none), c.runs) << c.field;
}

}  // namespace
}  // namespace quillmere
