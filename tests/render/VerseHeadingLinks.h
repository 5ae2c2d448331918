// The heading links a verse split by SplitVerse shows, its parts as they
// stand: what the pages write before or after a verse that stands alone;
// empty for a verse string without an address (no ':').
#pragma once

#include <string>

#include "refs/References.h"
#include "render/HeadingLinks.h"

namespace quillmere {

inline std::string VerseHeadingLinks(const VerseParts& parts) {
    std::string heading;
    if (parts.full.find(':') == std::string::npos) return heading;
    AppendVerseHeadingLinks(heading, parts.book, parts.linkBook, parts.chapter, parts.verse);
    return heading;
}

}  // namespace quillmere
