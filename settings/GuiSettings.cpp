/*
 * Resets a settings record to the platform's colours and window area, and rebuilds the body tag
 * from the font colour. BuildBodyTag has to run again after every change to fontcolor;
 * ResetSettings calls it as its last step.
 */
#include "settings/GuiSettings.h"

#include <cstdio>

namespace quillmere {

std::string Colour::ToHtml() const {
    char buf[8];
    // Eight bytes hold '#', six hex digits and the terminator. For example, {255,153,0} gives
    // "#FF9900".
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", red, green, blue);
    return buf;
}

void ResetSettings(GuiSettings& s, const PlatformDefaults& platform) {
    s = GuiSettings{};
    s.platform = platform;
    s.x = platform.clientArea.x;
    s.y = platform.clientArea.y;
    s.width = platform.clientArea.width;
    s.height = platform.clientArea.height;
    s.bgcolor = platform.windowColour;
    s.DefaultTextColour = platform.windowTextColour;
    s.fontcolor = platform.windowTextColour;
    BuildBodyTag(s);
}

void BuildBodyTag(GuiSettings& s) {
    const std::string c = s.fontcolor.ToHtml();
    s.BodyTag = "<body text=" + c + " link=" + c + ">";
}

void LoadBackgroundImage(GuiSettings& s, std::string_view path) {
    s.htmlbackgroundimage = std::string(path);
    s.HasBackgroundImage = true;
    s.HeadingStyle.clear();
}

}  // namespace quillmere
