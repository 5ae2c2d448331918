// The settings file QuillmereGUI.ini: key=value lines with CR LF ends under
// four comment lines, read tolerantly at start-up and written back whole.
#pragma once

#include <string>
#include <string_view>

#include "settings/GuiSettings.h"
#include "settings/Paths.h"

namespace quillmere {

inline constexpr std::string_view SettingsFileName = "QuillmereGUI.ini";
// Used as the page background when there is no settings file yet.
inline constexpr std::string_view DefaultBackgroundImageName = "quillmere_default1080p.jpg";

// Sets SettingsBesideProgram and SettingsFilePath from ProgramDir: beside
// the program, unless the program is installed in a system program folder;
// then in the user's settings folder (see Paths.h).
void LocateSettingsFile(GuiSettings& settings, const SettingsEnvironment& env);
void LocateSettingsFile(GuiSettings& settings);

// Start-up: ProgramDir from the executable's path, the defaults, the file's
// place, then the file. Without a settings file the default background
// image beside the program is used when it is there. Cannot fail.
void LoadSettings(GuiSettings& settings, std::string_view executablePath, const PlatformDefaults& platform,
                  const SettingsEnvironment& env);
void LoadSettings(GuiSettings& settings, std::string_view executablePath, const PlatformDefaults& platform = {});

// Applies the lines of a settings file over the record as it stands (used
// by LoadSettings, and by tools that name their own settings file). False,
// with nothing changed, when the file cannot be opened.
bool ReadSettingsFile(GuiSettings& settings, const std::string& path);

// Applies one "key=value" line (without its line end) exactly as the file
// reader does. True when the line carries one of the keys; other lines
// (comments, unknown keys, blanks around the key) change nothing.
bool ApplySettingsLine(GuiSettings& settings, std::string_view line);

// The whole file text for the record; "now" gives the platform's window
// colour at the moment of saving (bgcolor equal to it is left out).
std::string SettingsFileText(const GuiSettings& settings, const PlatformDefaults& now);

// Writes the file (finding its place first when SettingsFilePath is empty,
// creating the user's settings folder when needed). The old file is
// replaced only by a completely written new one; false when the file could
// not be written, the old one then being left as it was.
bool SaveSettings(GuiSettings& settings, const PlatformDefaults& now = {});

}  // namespace quillmere
