// The settings file QuillmereGUI.ini: key=value lines with CR LF ends under
// four comment lines, read tolerantly at start-up and written back whole.
// The file is the format, the record (Settings.h) is the code; the keys
// stand for these parts of it:
//   formattype=        Preferences::verseStyle (0, 1, 2; another number is kept)
//   welcometext=       Preferences::welcomeText
//   highlighting=      Preferences::highlighting
//   extensivesearch=   Preferences::extensiveSearch
//   parallelbible=     Preferences::parallelBible, loaded into the ParallelBible
//                      (a .qmpar file, or module:NAME for an installed Bible module)
//   x=, y=, width=, height=  Preferences::window
//   brackets=          Preferences::brackets
//   autopaste=         Preferences::autoPaste
//   fontsize=          Preferences::fontSize
//   fontname=          Preferences::fontName
//   htmlbackgroundimage=  Preferences::backgroundImage
//   bgcolor=           Preferences::backgroundColour
//   fontcolor=         Preferences::textColour (read: headingsInTextColour set)
//   citationreference= Preferences::citation.reference (after, before)
//   citationversion=   Preferences::citation.versionName
//   citationversenumbers=  Preferences::citation.verseNumbers
//   citationsupplied=  Preferences::citation.supplied (italics, brackets, plain)
// (the four citation keys are written only where they differ from the
// defaults)
//   shownumbers=       Preferences::showNumbers
//   redletters=        Preferences::wordsOfJesusInRed
//   commentary=        Preferences::commentary (a module's name)
#pragma once

#include <string>
#include <string_view>

#include "settings/Paths.h"
#include "settings/Settings.h"

namespace quillmere {

inline constexpr std::string_view SettingsFileName = "QuillmereGUI.ini";
// Used as the page background when there is no settings file yet.
inline constexpr std::string_view DefaultBackgroundImageName = "quillmere_default1080p.jpg";

// Sets settingsBesideProgram and settingsFile from programDir: beside the
// program, unless the program is installed in a system program folder;
// then in the user's settings folder (see Paths.h).
void LocateSettingsFile(FileLocations& files, const SettingsEnvironment& env);
void LocateSettingsFile(FileLocations& files);

// Start-up: programDir from the executable's path, the defaults, the file's
// place, then the file. Without a settings file the default background
// image beside the program is used when it is there. Cannot fail.
void LoadSettings(Settings& settings, std::string_view executablePath, const PlatformDefaults& platform,
                  const SettingsEnvironment& env);
void LoadSettings(Settings& settings, std::string_view executablePath, const PlatformDefaults& platform = {});

// Applies the lines of a settings file over the settings as they stand
// (used by LoadSettings, and by tools that name their own settings file).
// False, with nothing changed, when the file cannot be opened.
bool ReadSettingsFile(Settings& settings, const std::string& path);

// Applies one "key=value" line (without its line end) exactly as the file
// reader does. True when the line carries one of the keys; other lines
// (comments, unknown keys, blanks around the key) change nothing.
bool ApplySettingsLine(Settings& settings, std::string_view line);

// The whole file text for the settings; "now" gives the platform's window
// colour at the moment of saving (a background colour equal to it is left
// out). The text colour is left out while it is the platform's of
// settings.platform.
std::string SettingsFileText(const Settings& settings, const PlatformDefaults& now);

// Writes the file (finding its place first when files.settingsFile is
// empty, creating the user's settings folder when needed). The old file is
// replaced only by a completely written new one; false when the file could
// not be written, the old one then being left as it was.
bool SaveSettings(Settings& settings, const PlatformDefaults& now = {});

}  // namespace quillmere
