/*
 * Reads a web server's folder listing page into entries. ParseDirectoryListing walks the page link
 * by link, keeps links whose target starts with a letter or digit, and asks SizeAfter for the size
 * shown in the table cells that follow each one. The page is only searched for text, never parsed
 * as HTML, so malformed pages still give whatever entries can be found.
 */
#include "modules/DirectoryListing.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace quillmere {

namespace {

constexpr std::string_view LinkStart = "<a href=\"";

// The size in the second table cell after `from`; 0 when there is none.
// A number the cell does not start with counts as 0, as the library has it.
std::uint64_t SizeAfter(std::string_view page, std::size_t from) {
    std::size_t cell = page.find("<td", from);
    if (cell == std::string_view::npos) return 0;
    // Searching again from cell + 2 skips the "<td" just found, so this finds the second cell
    // after the link.
    cell = page.find("<td", cell + 2);
    if (cell == std::string_view::npos) return 0;
    const std::size_t close = page.find('>', cell + 2);
    if (close == std::string_view::npos) return 0;
    // At most 32 bytes are copied, which gives strtod a terminated string of bounded length.
    const std::string text(page.substr(close + 1, 32));
    char* end = nullptr;
    // When the cell does not start with a number, strtod gives 0 and leaves end at the start of
    // the text.
    double size = std::strtod(text.c_str(), &end);
    if (size < 0) size = 0;
    // For example, "1.5K" gives 1.5 * 1024 = 1536, and "3M" gives 3 * 1048576 = 3145728. Any other
    // suffix leaves the number as written.
    if (*end == 'K') size *= 1024;
    else if (*end == 'M') size *= 1048576;
    return static_cast<std::uint64_t>(size);
}

}  // namespace

std::vector<ListingEntry> ParseDirectoryListing(std::string_view page) {
    std::vector<ListingEntry> entries;
    for (std::size_t link = page.find(LinkStart); link != std::string_view::npos;
         link = page.find(LinkStart, link + 1)) {
        const std::size_t start = link + LinkStart.size();
        const std::size_t end = page.find('"', start);
        if (end == std::string_view::npos) break;
        const std::string_view name = page.substr(start, end - start);
        // Links such as "../" or "/" start with no letter or digit and are skipped.
        if (name.empty() || !std::isalnum(static_cast<unsigned char>(name.front()))) continue;
        ListingEntry entry;
        entry.isFolder = name.back() == '/';
        entry.name = std::string(entry.isFolder ? name.substr(0, name.size() - 1) : name);
        // The size is searched from the link's closing quote on. If this row has no cells, the
        // cells of a later row are read.
        entry.size = SizeAfter(page, end);
        entries.push_back(std::move(entry));
        // The next search starts after this href's closing quote, not inside the name just read.
        link = end;
    }
    return entries;
}

}  // namespace quillmere
