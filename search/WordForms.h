// The forms of a word that the extensive search finds: the stem of a term
// and the endings that make its forms.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quillmere {

// The endings added to a stem, the empty one first.
extern const std::array<std::string_view, 11> FormEndings;

// The term without the ending that makes it a form of its stem.
std::string StemWord(std::string_view term);

}  // namespace quillmere
