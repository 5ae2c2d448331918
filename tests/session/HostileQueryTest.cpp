// Queries of any bytes through the dispatcher: every one gives a page (or,
// for a command, what the command does) and never a crash.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "session/Dispatcher.h"
#include "settings/Settings.h"
#include "tests/DispatchSupport.h"

namespace quillmere {
namespace {

using test::LastPageView;
using test::YesHost;

class HostileQuery : public ::testing::Test {
protected:
    void SetUp() override { ResetSettings(settings); }
    // Runs the query; true when it showed a page (a search of many verses
    // shows the waiting page first).
    bool ShowsOnePage(const std::string& q) {
        const int before = view.shown;
        DispatchQuery(q, context);
        return view.shown > before;
    }
    Settings settings;
    LastPageView view;
    Page page{settings.preferences, settings.parallelBible, view};
    YesHost host;
    QueryContext context{page, host};
};

TEST_F(HostileQuery, EveryByteAloneAndInReferencesAndWords) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        ASSERT_TRUE(ShowsOnePage(byte)) << b;
        ASSERT_TRUE(ShowsOnePage("John 3:16" + byte)) << b;
        ASSERT_TRUE(ShowsOnePage(byte + "John 3:16")) << b;
        ASSERT_TRUE(ShowsOnePage("love" + byte + "joy")) << b;
        ASSERT_TRUE(ShowsOnePage("related:" + byte + "Jn 3:16")) << b;
    }
    EXPECT_EQ(host.commands, 0);
}

TEST_F(HostileQuery, AllBytesMixed) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_TRUE(ShowsOnePage(all));
    std::mt19937 random(3);
    for (int round = 0; round < 200; ++round) {
        std::string q = round % 2 ? "John 3:16" : "";
        const int n = static_cast<int>(random() % 200);
        for (int i = 0; i < n; ++i) q += static_cast<char>(random());
        q += round % 3 ? "" : ";Ps 23";
        DispatchQuery(q, context);  // a command shows no page: anything may come of random bytes
    }
    EXPECT_TRUE(ShowsOnePage("John 3:16"));
    EXPECT_NE(view.page.find("For God so loved the world"), std::string::npos);
}

TEST_F(HostileQuery, InvalidUtf8IsBlankToTheQuery) {
    const struct {
        std::string query;
        const char* onPage;
    } rows[] = {
        {"\xff\xfeJohn 3:16\xc3", "For God so loved the world"},
        {"John\xc3 3:16", "For God so loved the world"},
        {"\xe2\x80 love \xed\xa0\x80 joy \xf4\x90\x80\x80", "Psalms 5:11"},
        {"\xc0\xaf\xc0\xaf", "No matches"},
        {"related:\xf0\x9fJn 3:16", "<h2>God</h2>"},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(ShowsOnePage(row.query));
        EXPECT_NE(view.page.find(row.onPage), std::string::npos) << row.query << "\n" << view.page.substr(0, 400);
    }
}

}  // namespace
}  // namespace quillmere
