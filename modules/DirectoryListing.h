// A web server's page that lists a folder, read as the module library reads
// it for a repository served over HTTP: each link whose name starts with a
// letter or a digit is an entry (a name ending in '/' a folder, named
// without the '/'), and the second table cell after it, where there is
// one, its size ("1.2K", "3M").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

struct ListingEntry {
    std::string name;
    std::uint64_t size = 0;
    bool isFolder = false;

    bool operator==(const ListingEntry&) const = default;
};

std::vector<ListingEntry> ParseDirectoryListing(std::string_view page);

}  // namespace quillmere
