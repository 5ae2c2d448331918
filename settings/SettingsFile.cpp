#include "settings/SettingsFile.h"

#include <array>
#include <climits>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/FileNames.h"

namespace quillmere {

namespace {

// ---- reading one value -------------------------------------------------

bool IsCBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// As atoi: leading white space, an optional sign, the digits up to the first
// other character; 0 when there are none. Out-of-range numbers stop at the
// nearest int.
int ToInt(std::string_view value) {
    std::size_t pos = 0;
    while (pos < value.size() && IsCBlank(value[pos])) ++pos;
    bool negative = false;
    if (pos < value.size() && (value[pos] == '+' || value[pos] == '-')) {
        negative = value[pos] == '-';
        ++pos;
    }
    long long n = 0;
    constexpr long long limit = static_cast<long long>(INT_MAX) + 1;
    for (; pos < value.size() && value[pos] >= '0' && value[pos] <= '9'; ++pos) {
        n = n * 10 + (value[pos] - '0');
        if (n > limit) n = limit;
    }
    if (negative) n = -n;
    if (n > INT_MAX) return INT_MAX;
    return static_cast<int>(n);
}

// Only "false" is false.
bool ToBool(std::string_view value) { return value != "false"; }

// ---- the keys ----------------------------------------------------------

// A stored file that is gone from its path is looked for, by its bare
// file name, beside the program. "" when it is in neither place.
std::string FindStoredFile(const FileLocations& files, std::string_view stored) {
    std::string path(stored);
    if (FileExists(path)) return path;
    path = files.programDir + FileNamePart(stored);
    if (FileExists(path)) return path;
    return {};
}

void ApplyParallelBible(Settings& s, std::string_view value) {
    if (value.starts_with(ParallelModulePrefix)) {
        ChooseParallelBible(s, std::string(value));
        return;
    }
    const std::string path = FindStoredFile(s.files, value);
    if (path.empty()) {
        DropParallelBible(s);
        return;
    }
    ChooseParallelBible(s, path);
}

void ApplyBackgroundImage(Settings& s, std::string_view value) {
    Preferences& p = s.preferences;
    const std::string path = FindStoredFile(s.files, value);
    if (path.empty()) {
        // The headings stay as plain as an image in use had made them.
        if (p.HasBackgroundImage()) p.headingsInTextColour = true;
        p.backgroundImage.clear();
        return;
    }
    UseBackgroundImage(p, path);
}

void ApplyColour(Colour& colour, std::string_view value) {
    if (const auto c = Colour::FromText(value)) colour = *c;
}

// Whatever the value, even the platform's colour or no colour at all, the
// line takes the orange off the headings.
void ApplyTextColour(Settings& s, std::string_view value) {
    ApplyColour(s.preferences.textColour, value);
    s.preferences.headingsInTextColour = true;
}

// A word of the file for a choice; an unknown word leaves the choice as it is.
void ApplyCitationReference(Settings& s, std::string_view v) {
    if (v == "after") s.preferences.citation.reference = CitationReference::After;
    if (v == "before") s.preferences.citation.reference = CitationReference::Before;
}

void ApplyCitationSupplied(Settings& s, std::string_view v) {
    if (v == "italics") s.preferences.citation.supplied = CitationSupplied::Italics;
    if (v == "brackets") s.preferences.citation.supplied = CitationSupplied::Brackets;
    if (v == "plain") s.preferences.citation.supplied = CitationSupplied::Plain;
}

std::string_view CitationSuppliedWord(CitationSupplied supplied) {
    switch (supplied) {
        case CitationSupplied::Brackets: return "brackets";
        case CitationSupplied::Plain: return "plain";
        case CitationSupplied::Italics: break;
    }
    return "italics";
}

using KeyHandler = void (*)(Settings&, std::string_view);

struct SettingsKey {
    std::string_view key;
    KeyHandler apply;
};

constexpr std::array<SettingsKey, 26> SettingsKeys{{
    {"formattype=", [](Settings& s, std::string_view v) { s.preferences.verseStyle = static_cast<VerseStyle>(ToInt(v)); }},
    {"welcometext=", [](Settings& s, std::string_view v) { s.preferences.welcomeText = ToBool(v); }},
    {"highlighting=", [](Settings& s, std::string_view v) { s.preferences.highlighting = ToBool(v); }},
    {"extensivesearch=", [](Settings& s, std::string_view v) { s.preferences.extensiveSearch = ToBool(v); }},
    {"brackets=", [](Settings& s, std::string_view v) { s.preferences.brackets = ToBool(v); }},
    {"autopaste=", [](Settings& s, std::string_view v) { s.preferences.autoPaste = ToBool(v); }},
    {"parallelbible=", ApplyParallelBible},
    {"x=", [](Settings& s, std::string_view v) { s.preferences.window.x = ToInt(v); }},
    {"y=", [](Settings& s, std::string_view v) { s.preferences.window.y = ToInt(v); }},
    {"width=", [](Settings& s, std::string_view v) { s.preferences.window.width = ToInt(v); }},
    {"height=", [](Settings& s, std::string_view v) { s.preferences.window.height = ToInt(v); }},
    {"fontsize=", [](Settings& s, std::string_view v) { s.preferences.fontSize = ToInt(v); }},
    {"fontname=", [](Settings& s, std::string_view v) { s.preferences.fontName = std::string(v); }},
    {"htmlbackgroundimage=", ApplyBackgroundImage},
    {"bgcolor=", [](Settings& s, std::string_view v) { ApplyColour(s.preferences.backgroundColour, v); }},
    {"fontcolor=", ApplyTextColour},
    {"citationreference=", ApplyCitationReference},
    {"citationversion=", [](Settings& s, std::string_view v) { s.preferences.citation.versionName = ToBool(v); }},
    {"citationversenumbers=", [](Settings& s, std::string_view v) { s.preferences.citation.verseNumbers = ToBool(v); }},
    {"citationsupplied=", ApplyCitationSupplied},
    {"shownumbers=", [](Settings& s, std::string_view v) { s.preferences.showNumbers = ToBool(v); }},
    {"redletters=", [](Settings& s, std::string_view v) { s.preferences.wordsOfJesusInRed = ToBool(v); }},
    {"commentary=", [](Settings& s, std::string_view v) { s.preferences.commentary = std::string(v); }},
    {"syncfolder=", [](Settings& s, std::string_view v) { s.preferences.syncFolder = std::string(v); }},
    {"readheadings=", [](Settings& s, std::string_view v) { s.preferences.readHeadings = ToBool(v); }},
    {"readversenumbers=", [](Settings& s, std::string_view v) { s.preferences.readVerseNumbers = ToBool(v); }},
}};

// ---- writing -----------------------------------------------------------

constexpr std::string_view LineEnd = "\r\n";

constexpr std::array<std::string_view, 4> HeaderLines{
    ";This is a machine generated settings file.",
    ";Please do not edit.",
    ";If this file is corrupted, you can just delete it.",
    ";Quillmere will create a new one.",
};

void AddLine(std::string& text, std::string_view key, std::string_view value) {
    // A value with a line break in it would come back as two lines, the
    // second possibly read as another key: such a value is not stored.
    if (value.find('\n') != std::string_view::npos) return;
    text += key;
    text += value;
    text += LineEnd;
}

void AddBool(std::string& text, std::string_view key, bool value) {
    AddLine(text, key, value ? std::string_view("true") : std::string_view("false"));
}

void AddInt(std::string& text, std::string_view key, int value) { AddLine(text, key, std::to_string(value)); }

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(NativePath(path), ec);
}

}  // namespace

bool ApplySettingsLine(Settings& s, std::string_view line) {
    for (const SettingsKey& key : SettingsKeys) {
        if (line.starts_with(key.key)) {
            key.apply(s, line.substr(key.key.size()));
            return true;
        }
    }
    return false;
}

bool ReadSettingsFile(Settings& s, const std::string& path) {
    if (path.empty() || IsFolder(path)) return false;
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) return false;
    std::string_view rest = *text;
    while (!rest.empty()) {
        // A line may end in CR LF (as written), LF alone (edited by hand)
        // or nothing at all (the last line).
        const std::size_t end = rest.find('\n');
        std::string line(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ApplySettingsLine(s, line);
    }
    return true;
}

void LocateSettingsFile(FileLocations& f, const SettingsEnvironment& env) {
    std::string folder = f.programDir;
    f.settingsBesideProgram = !IsInsideSystemProgramFolder(f.programDir, env);
    if (!f.settingsBesideProgram) {
        folder = UserSettingsFolder(env);
        // Nowhere else to go: the settings stay beside the program.
        if (folder.empty()) {
            folder = f.programDir;
            f.settingsBesideProgram = true;
        }
    }
    f.settingsFile = folder + std::string(SettingsFileName);
}

void LocateSettingsFile(FileLocations& f) { LocateSettingsFile(f, ProcessSettingsEnvironment()); }

void LoadSettings(Settings& s, std::string_view executablePath, const PlatformDefaults& platform,
                  const SettingsEnvironment& env) {
    s.files.programDir = DirectoryPart(executablePath);
    ResetSettings(s, platform);
    LocateSettingsFile(s.files, env);
    if (ReadSettingsFile(s, s.files.settingsFile)) return;

    const std::string image = s.files.programDir + std::string(DefaultBackgroundImageName);
    if (FileExists(image)) UseBackgroundImage(s.preferences, image);
}

void LoadSettings(Settings& s, std::string_view executablePath, const PlatformDefaults& platform) {
    LoadSettings(s, executablePath, platform, ProcessSettingsEnvironment());
}

std::string SettingsFileText(const Settings& s, const PlatformDefaults& now) {
    const Preferences& p = s.preferences;
    std::string text;
    for (std::string_view header : HeaderLines) AddLine(text, header, std::string_view());
    AddInt(text, "formattype=", static_cast<int>(p.verseStyle));
    AddBool(text, "welcometext=", p.welcomeText);
    AddBool(text, "highlighting=", p.highlighting);
    AddBool(text, "extensivesearch=", p.extensiveSearch);
    // A Bible that could not be read is not written again.
    if (s.parallelBible.IsLoaded()) AddLine(text, "parallelbible=", p.parallelBible);
    AddInt(text, "x=", p.window.x);
    AddInt(text, "y=", p.window.y);
    AddInt(text, "width=", p.window.width);
    AddInt(text, "height=", p.window.height);
    AddBool(text, "brackets=", p.brackets);
    AddBool(text, "autopaste=", p.autoPaste);
    AddInt(text, "fontsize=", p.fontSize);
    if (!p.fontName.empty()) AddLine(text, "fontname=", p.fontName);
    if (p.HasBackgroundImage()) AddLine(text, "htmlbackgroundimage=", p.backgroundImage);
    if (p.backgroundColour != now.windowColour) AddLine(text, "bgcolor=", p.backgroundColour.ToHtml());
    if (p.textColour != s.platform.windowTextColour) AddLine(text, "fontcolor=", p.textColour.ToHtml());
    // The citation's choices where they differ from the defaults, so that
    // a file written before they existed comes back as it was.
    const CitationChoices standard;
    if (p.citation.reference != standard.reference) {
        AddLine(text, "citationreference=", p.citation.reference == CitationReference::Before ? "before" : "after");
    }
    if (p.citation.versionName != standard.versionName) AddBool(text, "citationversion=", p.citation.versionName);
    if (p.citation.verseNumbers != standard.verseNumbers) {
        AddBool(text, "citationversenumbers=", p.citation.verseNumbers);
    }
    if (p.citation.supplied != standard.supplied) {
        AddLine(text, "citationsupplied=", CitationSuppliedWord(p.citation.supplied));
    }
    // The two options stand in the file only while they are on, so a file
    // written before them comes back as it was.
    if (p.showNumbers) AddBool(text, "shownumbers=", p.showNumbers);
    if (p.wordsOfJesusInRed) AddBool(text, "redletters=", p.wordsOfJesusInRed);
    if (!p.commentary.empty()) AddLine(text, "commentary=", p.commentary);
    if (!p.syncFolder.empty()) AddLine(text, "syncfolder=", p.syncFolder);
    // Read aloud's two choices stand in the file only while they are off.
    if (!p.readHeadings) AddBool(text, "readheadings=", p.readHeadings);
    if (!p.readVerseNumbers) AddBool(text, "readversenumbers=", p.readVerseNumbers);
    return text;
}

bool SaveSettings(Settings& s, const PlatformDefaults& now) {
    if (s.files.settingsFile.empty()) LocateSettingsFile(s.files);
    const std::string folder = DirectoryPart(s.files.settingsFile);
    if (!folder.empty() && !CreateFolder(folder)) return false;
    return ReplaceFileContents(s.files.settingsFile, SettingsFileText(s, now));
}

}  // namespace quillmere
