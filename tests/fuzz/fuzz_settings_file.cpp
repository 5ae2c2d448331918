// The settings file reader over any bytes, and the file written back from
// what it read.
#include "FuzzSupport.h"
#include "settings/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmere;
    Settings settings;
    ResetSettings(settings);
    if (!ReadSettingsFile(settings, fuzz::InputFile(fuzz::Text(data, size)))) fuzz::Finding("an input file unread", {});
    (void)SettingsFileText(settings, PlatformDefaults{});
    return 0;
}
