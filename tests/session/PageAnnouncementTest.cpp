// What a screen reader is told of a page besides its heading: the page's
// message, taken from the pages the dispatcher really builds.
#include <gtest/gtest.h>

#include <string>

#include "session/PageAnnouncement.h"
#include "settings/Preferences.h"
#include "tests/DispatchSupport.h"

namespace quillmere {
namespace {

using namespace quillmere::test;

TEST(PageAnnouncement, APageWithAMessageHasItSaidAndAPageOfVersesHasNone) {
    Preferences preferences = DefaultPreferences();
    ParallelBible none;
    LastPageView view;
    YesHost host;
    Page page{preferences, none, view};
    QueryContext context{page, host};
    const struct {
        std::string query, said;
    } cases[] = {
        {"xyzzyq", "No matches"},
        {"scope:nt xyzzyq", "No matches"},
        {"John 3", ""},
        {"love", ""},
        {"about:help", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        DispatchQuery(c.query, context);
        EXPECT_EQ(PageAnnouncement(page.LastPageHtml), c.said);
    }
    // A message with an escaped reference comes back as text; a message's
    // words inside a verse's text are no message.
    EXPECT_EQ(PageAnnouncement("<td>No verses found for Tom &amp; Jerry 3<br>"), "No verses found for Tom & Jerry 3");
    EXPECT_EQ(PageAnnouncement("<td>and they said, No matches here</td>"), "");
}

}  // namespace
}  // namespace quillmere
