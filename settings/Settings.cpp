/*
 * Keeps the preferences, the loaded parallel Bible and the recorded platform colours in step,
 * changing them together in each operation.
 */
#include "settings/Settings.h"

namespace quillmere {

void ResetSettings(Settings& s, const PlatformDefaults& platform) {
    s.preferences = DefaultPreferences(platform);
    s.parallelBible.Unload();
    s.platform = platform;
}

bool ChooseParallelBible(Settings& s, const std::string& path) {
    // The path is kept even when Load fails; SettingsFileText writes it only while the Bible is
    // loaded.
    s.preferences.parallelBible = path;
    return s.parallelBible.Load(path);
}

void DropParallelBible(Settings& s) {
    s.preferences.parallelBible.clear();
    s.parallelBible.Unload();
}

bool FollowPlatformColours(Settings& s, Colour windowColour, Colour windowTextColour) {
    Preferences& p = s.preferences;
    const Preferences before = p;
    // These comparisons need the old platform colours, so the platform is updated only afterwards:
    // a white background that equalled the old white window colour turns black under a black
    // theme, while a chosen cream stays.
    if (p.backgroundColour == s.platform.windowColour) p.backgroundColour = windowColour;
    if (p.textColour == s.platform.windowTextColour) p.textColour = windowTextColour;
    s.platform.windowColour = windowColour;
    s.platform.windowTextColour = windowTextColour;
    return p.backgroundColour != before.backgroundColour || p.textColour != before.textColour;
}

}  // namespace quillmere
