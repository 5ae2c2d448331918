// The import of the reader's data over any bytes: what is read back is
// written out again (JSON, Markdown, CSV) and read once more to the same
// records; a note's text of any bytes becomes HTML without a tag of its own.
#include "FuzzSupport.h"
#include "personal/Exchange.h"
#include "render/PersonalPages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmere;
    const std::string_view input = fuzz::Text(data, size);
    std::string error;
    if (const auto read = ImportJson(input, error)) {
        const std::string json = ExportJson(*read);
        (void)ExportMarkdown(*read);
        (void)ExportCsv(*read);
        std::string again;
        const auto back = ImportJson(json, again);
        if (!back) fuzz::Finding("an export not read back", input);
        if (back->bookmarks != read->bookmarks || back->notes != read->notes || back->highlights != read->highlights ||
            back->studyNotes != read->studyNotes)
            fuzz::Finding("an export read back to other records", input);
    } else if (error.empty()) {
        fuzz::Finding("a refused import without a reason", input);
    }
    const std::string html = NoteTextHtml(input);
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        const std::string_view tag = std::string_view(html).substr(at);
        if (!tag.starts_with("<br>") && !tag.starts_with("<a href=\"") && !tag.starts_with("</a>"))
            fuzz::Finding("a tag in a note's text", input);
    }
    return 0;
}
