// Our colour and the toolkit's, one into the other.
#pragma once

#include <cstdint>

#include <wx/colour.h>

#include "settings/Preferences.h"

namespace quillmere {

inline wxColour ToWx(Colour c) { return wxColour(c.red, c.green, c.blue); }

inline Colour FromWx(const wxColour& c) {
    return Colour{static_cast<std::uint8_t>(c.Red()), static_cast<std::uint8_t>(c.Green()),
                  static_cast<std::uint8_t>(c.Blue())};
}

}  // namespace quillmere
