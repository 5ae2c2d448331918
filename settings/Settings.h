// The settings of a running program, as their owner (the window's
// application, the command-line tool) keeps them: the user's preferences,
// where the program and its settings file are, the parallel Bible the
// preferences name, and the platform's values the preferences were reset
// with. Each part goes on its own to what needs it: pages and searches
// take the preferences and the parallel Bible, the settings file all of it.
#pragma once

#include <string>

#include "settings/ParallelBible.h"
#include "settings/Preferences.h"

namespace quillmere {

// Where the program and its settings file are: found at start-up, not
// settings themselves.
struct FileLocations {
    std::string programDir;    // ends with the path separator
    std::string settingsFile;  // "" until LocateSettingsFile has found it
    bool settingsBesideProgram = false;
};

struct Settings {
    Preferences preferences;
    FileLocations files;
    ParallelBible parallelBible;
    PlatformDefaults platform;
};

// The preferences to their defaults from the platform's values, which are
// kept; a loaded parallel Bible is released. The file locations stay as
// they are.
void ResetSettings(Settings& settings, const PlatformDefaults& platform = {});

// The parallel Bible the user chose (the settings dialog, a parallelbible=
// line): its path becomes the preference and the file is loaded; false when
// it cannot be read (the path stays chosen, nothing is loaded).
bool ChooseParallelBible(Settings& settings, const std::string& path);
// No parallel Bible: none chosen, none loaded.
void DropParallelBible(Settings& settings);

// The desktop's window colours changed while the program runs (a switch
// between a light and a dark theme): the page's background and text
// colours that followed the old ones follow the new ones; a colour the
// reader chose stays. The new colours become the platform's. True when a
// colour of the page changed.
bool FollowPlatformColours(Settings& settings, Colour windowColour, Colour windowTextColour);

}  // namespace quillmere
