#include "settings/Settings.h"

namespace quillmere {

void ResetSettings(Settings& s, const PlatformDefaults& platform) {
    s.preferences = DefaultPreferences(platform);
    s.parallelBible.Unload();
    s.platform = platform;
}

bool ChooseParallelBible(Settings& s, const std::string& path) {
    s.preferences.parallelBible = path;
    return s.parallelBible.Load(path);
}

void DropParallelBible(Settings& s) {
    s.preferences.parallelBible.clear();
    s.parallelBible.Unload();
}

}  // namespace quillmere
