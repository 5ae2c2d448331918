// The one settings record of the program: what the user can change about
// the look and behaviour, plus the values derived from it that pages use.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// A colour of our own; the GUI converts it to the toolkit's colour.
struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;

    // "#RRGGBB", upper-case hexadecimal.
    std::string ToHtml() const;
    // The "#RRGGBB" form (also "#RGB", "rgb(r, g, b)" and the common colour
    // names); nothing when the text names no colour.
    static std::optional<Colour> FromText(std::string_view text);
};

struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 1280;
    int height = 720;
};

// What only the platform knows, handed in by the GUI at start-up; the
// defaults serve a program without a GUI.
struct PlatformDefaults {
    Colour windowColour{255, 255, 255};
    Colour windowTextColour{0, 0, 0};
    ScreenArea clientArea;
};

inline constexpr std::string_view OrangeHeadingStyle = "style='color:#FF9900;'";

struct GuiSettings {
    bool highlighting = true;
    bool welcometext = true;
    int formattype = 2;
    std::string SettingsFilePath;
    std::string ProgramDir;  // ends with the path separator
    bool SettingsBesideProgram = false;
    bool extensivesearch = true;
    std::string parallelbible;
    // The loaded parallel Bible: VerseCount lines and 66 book names while
    // ParallelMode is true.
    std::vector<std::string> ParallelVerses;
    std::vector<std::string> ParallelBookNames;
    bool ParallelMode = false;
    int x = 0;
    int y = 0;
    int width = 1280;
    int height = 720;
    bool brackets = true;
    bool autopaste = true;
    int fontsize = -1;
    std::string fontname = "Georgia";
    Colour bgcolor{255, 255, 255};
    Colour fontcolor{0, 0, 0};
    Colour DefaultTextColour{0, 0, 0};
    std::string HeadingStyle{OrangeHeadingStyle};
    std::string BodyTag = "<body text=#000000 link=#000000>";
    bool HasBackgroundImage = false;
    std::string htmlbackgroundimage;
    std::string KeywordMarkOpen = "<b>";
    std::string KeywordMarkClose = "</b>";
    // The platform's values this record was reset with.
    PlatformDefaults platform;
};

// Every field to its default, from the platform's values. The place of the
// program and of the settings file (ProgramDir, SettingsFilePath,
// SettingsBesideProgram) are not settings and stay as they are; a loaded
// parallel Bible is released.
void ResetSettings(GuiSettings& settings, const PlatformDefaults& platform = {});
// BodyTag from fontcolor: "<body text=#RRGGBB link=#RRGGBB>".
void BuildBodyTag(GuiSettings& settings);
// Makes a JPEG file the page background: path kept, flag set, heading
// style cleared. The bitmap itself is the GUI's to load.
void LoadBackgroundImage(GuiSettings& settings, std::string_view path);

// The parallel book names while a parallel Bible is shown, else empty.
inline std::span<const std::string> ShownParallelBookNames(const GuiSettings& s) {
    if (!s.ParallelMode) return {};
    return s.ParallelBookNames;
}

}  // namespace quillmere
