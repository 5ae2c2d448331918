#include "settings/SettingsFile.h"

#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "settings/ParallelBible.h"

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
std::string FindStoredFile(const GuiSettings& s, std::string_view stored) {
    std::string path(stored);
    if (FileExists(path)) return path;
    path = s.ProgramDir + FileNamePart(stored);
    if (FileExists(path)) return path;
    return {};
}

void ApplyParallelBible(GuiSettings& s, std::string_view value) {
    const std::string path = FindStoredFile(s, value);
    if (path.empty()) {
        UnloadParallelBible(s);
        return;
    }
    s.parallelbible = path;
    s.ParallelMode = LoadParallelBible(s, path);
}

void ApplyBackgroundImage(GuiSettings& s, std::string_view value) {
    const std::string path = FindStoredFile(s, value);
    if (path.empty()) {
        s.htmlbackgroundimage.clear();
        s.HasBackgroundImage = false;
        return;
    }
    LoadBackgroundImage(s, path);
}

void ApplyColour(Colour& colour, std::string_view value) {
    if (const auto c = Colour::FromText(value)) colour = *c;
}

void ApplyFontColour(GuiSettings& s, std::string_view value) {
    ApplyColour(s.fontcolor, value);
    BuildBodyTag(s);
    s.HeadingStyle.clear();
}

using KeyHandler = void (*)(GuiSettings&, std::string_view);

struct SettingsKey {
    std::string_view key;
    KeyHandler apply;
};

constexpr std::array<SettingsKey, 16> SettingsKeys{{
    {"formattype=", [](GuiSettings& s, std::string_view v) { s.formattype = ToInt(v); }},
    {"welcometext=", [](GuiSettings& s, std::string_view v) { s.welcometext = ToBool(v); }},
    {"highlighting=", [](GuiSettings& s, std::string_view v) { s.highlighting = ToBool(v); }},
    {"extensivesearch=", [](GuiSettings& s, std::string_view v) { s.extensivesearch = ToBool(v); }},
    {"brackets=", [](GuiSettings& s, std::string_view v) { s.brackets = ToBool(v); }},
    {"autopaste=", [](GuiSettings& s, std::string_view v) { s.autopaste = ToBool(v); }},
    {"parallelbible=", ApplyParallelBible},
    {"x=", [](GuiSettings& s, std::string_view v) { s.x = ToInt(v); }},
    {"y=", [](GuiSettings& s, std::string_view v) { s.y = ToInt(v); }},
    {"width=", [](GuiSettings& s, std::string_view v) { s.width = ToInt(v); }},
    {"height=", [](GuiSettings& s, std::string_view v) { s.height = ToInt(v); }},
    {"fontsize=", [](GuiSettings& s, std::string_view v) { s.fontsize = ToInt(v); }},
    {"fontname=", [](GuiSettings& s, std::string_view v) { s.fontname = std::string(v); }},
    {"htmlbackgroundimage=", ApplyBackgroundImage},
    {"bgcolor=", [](GuiSettings& s, std::string_view v) { ApplyColour(s.bgcolor, v); }},
    {"fontcolor=", ApplyFontColour},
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
    return std::filesystem::is_directory(std::filesystem::path(path), ec);
}

}  // namespace

bool ApplySettingsLine(GuiSettings& s, std::string_view line) {
    for (const SettingsKey& key : SettingsKeys) {
        if (line.starts_with(key.key)) {
            key.apply(s, line.substr(key.key.size()));
            return true;
        }
    }
    return false;
}

bool ReadSettingsFile(GuiSettings& s, const std::string& path) {
    if (path.empty() || IsFolder(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        // A line may end in CR LF (as written), LF alone (edited by hand)
        // or nothing at all (the last line).
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ApplySettingsLine(s, line);
    }
    return true;
}

void LocateSettingsFile(GuiSettings& s, const SettingsEnvironment& env) {
    std::string folder = s.ProgramDir;
    s.SettingsBesideProgram = !IsInsideSystemProgramFolder(s.ProgramDir, env);
    if (!s.SettingsBesideProgram) {
        folder = UserSettingsFolder(env);
        // Nowhere else to go: the settings stay beside the program.
        if (folder.empty()) {
            folder = s.ProgramDir;
            s.SettingsBesideProgram = true;
        }
    }
    s.SettingsFilePath = folder + std::string(SettingsFileName);
}

void LocateSettingsFile(GuiSettings& s) { LocateSettingsFile(s, ProcessSettingsEnvironment()); }

void LoadSettings(GuiSettings& s, std::string_view executablePath, const PlatformDefaults& platform,
                  const SettingsEnvironment& env) {
    s.ProgramDir = DirectoryPart(executablePath);
    ResetSettings(s, platform);
    LocateSettingsFile(s, env);
    if (ReadSettingsFile(s, s.SettingsFilePath)) return;

    const std::string image = s.ProgramDir + std::string(DefaultBackgroundImageName);
    if (FileExists(image)) LoadBackgroundImage(s, image);
}

void LoadSettings(GuiSettings& s, std::string_view executablePath, const PlatformDefaults& platform) {
    LoadSettings(s, executablePath, platform, ProcessSettingsEnvironment());
}

std::string SettingsFileText(const GuiSettings& s, const PlatformDefaults& now) {
    std::string text;
    for (std::string_view header : HeaderLines) AddLine(text, header, std::string_view());
    AddInt(text, "formattype=", s.formattype);
    AddBool(text, "welcometext=", s.welcometext);
    AddBool(text, "highlighting=", s.highlighting);
    AddBool(text, "extensivesearch=", s.extensivesearch);
    if (s.ParallelMode) AddLine(text, "parallelbible=", s.parallelbible);
    AddInt(text, "x=", s.x);
    AddInt(text, "y=", s.y);
    AddInt(text, "width=", s.width);
    AddInt(text, "height=", s.height);
    AddBool(text, "brackets=", s.brackets);
    AddBool(text, "autopaste=", s.autopaste);
    AddInt(text, "fontsize=", s.fontsize);
    if (!s.fontname.empty()) AddLine(text, "fontname=", s.fontname);
    if (s.HasBackgroundImage) AddLine(text, "htmlbackgroundimage=", s.htmlbackgroundimage);
    if (s.bgcolor != now.windowColour) AddLine(text, "bgcolor=", s.bgcolor.ToHtml());
    if (s.fontcolor != s.DefaultTextColour) AddLine(text, "fontcolor=", s.fontcolor.ToHtml());
    return text;
}

bool SaveSettings(GuiSettings& s, const PlatformDefaults& now) {
    if (s.SettingsFilePath.empty()) LocateSettingsFile(s);
    const std::string folder = DirectoryPart(s.SettingsFilePath);
    if (!folder.empty() && !CreateFolder(folder)) return false;
    return ReplaceFileContents(s.SettingsFilePath, SettingsFileText(s, now));
}

}  // namespace quillmere
