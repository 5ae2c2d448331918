#include "app/Images.h"

#include <string>

#include <wx/mstream.h>

#include "app/EmbeddedFiles.h"
#include "session/WindowRules.h"

namespace quillmere {

namespace {

// The 1x size expected for the name: the two banners have their own, any other name the icon size.
wxSize ImageSize(const std::string& name) {
    if (name == "banner-wide") return {399, 25};
    if (name == "banner-narrow") return {106, 25};
    return {IconWidth, IconHeight};
}

wxImage Decode(std::span<const unsigned char> bytes) {
    // Empty bytes or a failed PNG decode give an image that is not OK, which callers test with
    // IsOk.
    if (bytes.empty()) return {};
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxImage image;
    if (!image.LoadFile(in, wxBITMAP_TYPE_PNG)) return {};
    return image;
}

}  // namespace

wxImage LoadImage(const char* name, int scale) {
    const std::string base(name);
    // Only scale 2 has a file of its own; any other scale reads the 1x file.
    const std::string file = base + (scale == 2 ? "@2x.png" : ".png");
    wxImage image = Decode(EmbeddedFileBytes(file));
    if (image.IsOk()) return image;
    // A missing picture leaves a transparent space of the right size.
    const wxSize size = ImageSize(base) * scale;
    image.Create(size, true);
    image.InitAlpha();
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) image.SetAlpha(x, y, 0);
    }
    return image;
}

wxImage TintImage(wxImage image, Colour colour) {
    if (!image.IsOk()) return image;
    // TintPixels gets the RGB buffer and its pixel count, width times height, computed as size_t.
    TintPixels(image.GetData(), static_cast<std::size_t>(image.GetWidth()) * image.GetHeight(), colour);
    return image;
}

wxBitmapBundle IconBundle(const char* name, Colour tint) {
    wxVector<wxBitmap> bitmaps;
    bitmaps.push_back(wxBitmap(TintImage(LoadImage(name, 1), tint)));
    bitmaps.push_back(wxBitmap(TintImage(LoadImage(name, 2), tint)));
    return wxBitmapBundle::FromBitmaps(bitmaps);
}

wxBitmapBundle BannerBundle(bool wide) {
    const char* name = wide ? "banner-wide" : "banner-narrow";
    wxVector<wxBitmap> bitmaps;
    bitmaps.push_back(wxBitmap(LoadImage(name, 1)));
    bitmaps.push_back(wxBitmap(LoadImage(name, 2)));
    return wxBitmapBundle::FromBitmaps(bitmaps);
}

wxIconBundle ProgramIcons() {
    wxIconBundle icons;
    // Sizes whose file is missing or does not decode are skipped, so the bundle may hold fewer
    // icons, or none.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const wxImage image = Decode(EmbeddedFileBytes("app-icon-" + std::to_string(size) + ".png"));
        if (!image.IsOk()) continue;
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(image));
        icons.AddIcon(icon);
    }
    return icons;
}

}  // namespace quillmere
