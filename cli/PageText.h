// Plain-text forms of a page, for the command-line tool.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The page as readable text: tags removed, entities decoded, one verse or
// paragraph a line, the two columns of a parallel page separated by " | ".
std::string PageToText(std::string_view html);

// "Book c:v" of each verse index, one a line.
std::string VerseReferenceLines(const std::vector<int>& verses);

}  // namespace quillmere
