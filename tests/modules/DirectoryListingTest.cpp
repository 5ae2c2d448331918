// The folder listings of web servers, read as the module library reads them
// when it copies a module's folder from a repository served over HTTP.
#include <gtest/gtest.h>

#include <ostream>

#include "modules/DirectoryListing.h"

namespace quillmere {

void PrintTo(const ListingEntry& e, std::ostream* out) {
    *out << '"' << e.name << "\" " << e.size << (e.isFolder ? " folder" : "");
}

namespace {

struct ListingCase {
    const char* what;
    const char* page;
    std::vector<ListingEntry> entries;
};

class DirectoryListingTest : public ::testing::TestWithParam<ListingCase> {};

TEST_P(DirectoryListingTest, Entries) { EXPECT_EQ(ParseDirectoryListing(GetParam().page), GetParam().entries); }

INSTANTIATE_TEST_SUITE_P(
    Servers, DirectoryListingTest,
    ::testing::Values(
        // Python's http.server (the tests' repository server): links only,
        // no sizes.
        ListingCase{"python",
                    "<ul>\n<li><a href=\"nt.bzs\">nt.bzs</a></li>\n<li><a href=\"nt.bzv\">nt.bzv</a></li>\n"
                    "<li><a href=\"sub/\">sub/</a></li>\n</ul>",
                    {{"nt.bzs", 0, false}, {"nt.bzv", 0, false}, {"sub", 0, true}}},
        // Apache's table: the sort links and the parent folder are no
        // entries; the size is the second cell after the link.
        ListingCase{"apache",
                    "<tr><th><a href=\"?C=N;O=D\">Name</a></th></tr>"
                    "<tr><td><a href=\"/pub/\">Parent Directory</a></td><td>&nbsp;</td><td align=\"right\"> - </td></tr>"
                    "<tr><td><a href=\"ot.czs\">ot.czs</a></td><td align=\"right\">2019-05-01 10:00 </td>"
                    "<td align=\"right\">1.5K</td></tr>"
                    "<tr><td><a href=\"ot.czz\">ot.czz</a></td><td align=\"right\">2019-05-01 10:00 </td>"
                    "<td align=\"right\">2M</td></tr>"
                    "<tr><td><a href=\"nt.czv\">nt.czv</a></td><td align=\"right\">2019-05-01 10:00 </td>"
                    "<td align=\"right\">120</td></tr>",
                    {{"ot.czs", 1536, false}, {"ot.czz", 2097152, false}, {"nt.czv", 120, false}}},
        // A page that is no listing, and one whose last link never ends.
        ListingCase{"no links", "<html><body>Forbidden</body></html>", {}},
        ListingCase{"cut off", "<a href=\"mods.d.tar.gz\">x</a> <a href=\"half", {{"mods.d.tar.gz", 0, false}}}),
    [](const ::testing::TestParamInfo<ListingCase>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
}  // namespace quillmere
