// A reader's data out to files and back: Markdown with the verse text (to
// read and print), CSV (for spreadsheets) and a JSON file of the program's
// own, which an import reads back to the same records.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "personal/Records.h"

namespace quillmere {

enum class ExchangeFormat { Markdown, Csv, Json };

// By the file name's extension (.md or .markdown, .csv, .json, any case);
// nothing for another.
std::optional<ExchangeFormat> ExchangeFormatOf(std::string_view fileName);

std::string ExportMarkdown(const PersonalData& data);
std::string ExportCsv(const PersonalData& data);
std::string ExportJson(const PersonalData& data);
std::string ExportText(const PersonalData& data, ExchangeFormat format);

// The records of a JSON export; on bad input nothing, with a one-line
// reason ("line 3: ...") in error.
std::optional<PersonalData> ImportJson(std::string_view json, std::string& error);

}  // namespace quillmere
