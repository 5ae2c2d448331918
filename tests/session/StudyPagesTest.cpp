// The pages of reading plans and the journal through the dispatcher, over a
// database of the test's own: today's reading with its "done" links, the
// plans page's progress, the welcome page's line, study notes found by
// words and by the verses they cite.
#include <gtest/gtest.h>

#include <filesystem>

#include "personal/Passages.h"
#include "render/Markdown.h"
#include "session/Dispatcher.h"
#include "session/PersonalSession.h"
#include "tests/DispatchSupport.h"

namespace quillmere {
namespace {

class StudyPages : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of each test's own: ctest runs the tests side by side.
        const std::filesystem::path dir = std::filesystem::path(QUILLMERE_TEST_TMP) / "session-study" /
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(session.Open((dir / "p.sqlite").string(), PersonalStore::Mode::Write));
        session.SetToday(start);
        context.personal = &session;
    }
    std::string Run(const std::string& q, bool withPersonal = true) {
        view.page.clear();
        context.personal = withPersonal ? &session : nullptr;
        if (!withPersonal) page.SetVerseMarks(nullptr);
        DispatchQuery(q, context);
        return view.page;
    }
    void Start(const char* plan) {
        std::string error;
        ASSERT_TRUE(session.StartPlan(plan, start, error)) << error;
    }

    const Date start = *ParseIsoDate("2027-01-04");
    Preferences preferences = DefaultPreferences();
    ParallelBible parallel;
    test::LastPageView view;
    Page page{preferences, parallel, view};
    test::YesHost host;
    QueryContext context{page, host};
    PersonalSession session;
};

TEST_F(StudyPages, WithoutPlansOrStudyNotesThePagesAreAsBefore) {
    for (const char* q : {"about:welcome", "John 3:16", "Ps 23", "love joy"})
        EXPECT_EQ(Run(q), Run(q, false)) << q;
    EXPECT_NE(Run("plan:").find("No reading plan is running"), std::string::npos);
    EXPECT_NE(Run("about:journal").find("No study notes yet"), std::string::npos);
}

TEST_F(StudyPages, TodaysReadingIsCheckedOffPassageByPassage) {
    Start("ot-nt-in-a-year");
    std::string shown = Run("plan:");
    EXPECT_NE(shown.find("Today's reading: day 1 of 365"), std::string::npos);
    EXPECT_NE(shown.find("<a href=\"Genesis 1-2\">Genesis 1-2</a> <small>[<a href=\"plan:done:1:0\">done</a>]"),
              std::string::npos)
        << shown.substr(0, 3000);
    EXPECT_NE(shown.find("<a href=\"plan:done:1:1\">done</a>"), std::string::npos);
    EXPECT_NE(shown.find("In the beginning God created"), std::string::npos);
    EXPECT_NE(shown.find("The book of the generation of Jesus Christ"), std::string::npos);

    shown = Run("plan:done:1:0");
    EXPECT_NE(shown.find("read, <a href=\"plan:undone:1:0\">not read</a>"), std::string::npos);
    EXPECT_NE(shown.find("plan:done:1:1"), std::string::npos);
    EXPECT_NE(Run("about:welcome").find("day 1 of 365"), std::string::npos);
    Run("plan:done:1:1");
    EXPECT_NE(Run("about:welcome").find("(read)"), std::string::npos);

    // Three days later: two days behind, a catch-up reading of days 2 and 3.
    session.SetToday(start + std::chrono::days(3));
    const std::string plans = Run("about:plans");
    EXPECT_NE(plans.find("1 of 365 days read"), std::string::npos) << plans;
    EXPECT_NE(plans.find("2 days behind"), std::string::npos);
    EXPECT_NE(plans.find("<a href=\"plan:catch-up\">catch up</a>"), std::string::npos);
    EXPECT_NE(plans.find("[<a href=\"plan:start:nt-in-90-days\">start today</a>]"), std::string::npos);
    const std::string catchUp = Run("plan:catch-up");
    EXPECT_NE(catchUp.find("Day 2, "), std::string::npos);
    EXPECT_NE(catchUp.find("Day 3, "), std::string::npos);
    EXPECT_EQ(catchUp.find("Day 4, "), std::string::npos);
    Run("plan:done:2");
    EXPECT_NE(Run("about:plans").find("1 day behind"), std::string::npos);
    // Links that name no day of the plan change nothing.
    for (const char* q : {"plan:done:0", "plan:done:366", "plan:done:1:9", "plan:done:x", "plan:undone:2"}) Run(q);
    EXPECT_NE(Run("about:plans").find("2 of 365 days read"), std::string::npos);
}

TEST_F(StudyPages, SwitchingPlansKeepsEachOnesProgress) {
    Start("nt-in-90-days");
    Run("plan:done:1");
    Start("psalms-proverbs-month");
    std::string plans = Run("about:plans");
    // The running plan comes with today's reading; the other can be switched to.
    const std::size_t month = plans.find("Psalms and Proverbs in a month");
    EXPECT_NE(plans.find("<b>running</b>", month), std::string::npos);
    const std::size_t switchLink = plans.find("plan:switch:");
    ASSERT_NE(switchLink, std::string::npos);
    const std::string target = plans.substr(switchLink, plans.find('"', switchLink) - switchLink);
    plans = Run(target);
    const std::size_t nt = plans.find("The New Testament in 90 days");
    EXPECT_NE(plans.find("1 of 90 days read", nt), std::string::npos) << plans;
    EXPECT_EQ(plans.find("<b>running</b>", month), std::string::npos);
}

TEST_F(StudyPages, StudyNotesAreFoundByWordsAndByTheVersesTheyCite) {
    const auto id = session.SaveStudyNote(0, "Grace in Romans", "# Grace\n\nsee Rom 8:28-39 and *John 3:16*");
    ASSERT_TRUE(id && *id > 0);
    ASSERT_TRUE(session.SaveStudyNote(0, "Faith", "Heb 11:1 <script>alert(1)</script>"));
    const std::string journal = Run("about:journal");
    EXPECT_NE(journal.find(">Grace in Romans</a>"), std::string::npos);
    EXPECT_NE(journal.find(">Faith</a>"), std::string::npos);
    const std::string found = Run("journal:grace ROMANS");
    EXPECT_NE(found.find(">Grace in Romans</a>"), std::string::npos);
    EXPECT_EQ(found.find(">Faith</a>"), std::string::npos);
    EXPECT_NE(Run("journal:nothing-like-this").find("No study note holds these words."), std::string::npos);

    const std::string note = Run("study:" + std::to_string(*id));
    EXPECT_NE(note.find("<a href=\"Rom 8:28-39\">Rom 8:28-39</a>"), std::string::npos) << note;
    // Emphasis where the Markdown library is there (the Windows build shows
    // the text as written).
    if (MarkdownUnavailableReason().empty()) {
        EXPECT_NE(note.find("<em><a href=\"John 3:16\">John 3:16</a></em>"), std::string::npos);
    }
    EXPECT_EQ(Run("study:" + std::to_string(*id + 1)).find("<script"), std::string::npos);

    // A verse the note cites: the notes page lists it, the verse has the mark.
    const std::string cited = Run("note:Rom 8:30");
    EXPECT_NE(cited.find("Study notes citing Romans 8:30"), std::string::npos) << cited;
    EXPECT_NE(cited.find(">Grace in Romans</a>"), std::string::npos);
    EXPECT_NE(Run("Rom 8:30"), Run("Rom 8:30", false));
    EXPECT_EQ(Run("Rom 8:27"), Run("Rom 8:27", false));

    // Changed to cite another verse: the old one loses the note.
    ASSERT_TRUE(session.SaveStudyNote(*id, "Grace", "now Eph 2:8"));
    EXPECT_EQ(Run("note:Rom 8:30").find("Study notes citing"), std::string::npos);
    EXPECT_NE(Run("note:Eph 2:8").find(">Grace</a>"), std::string::npos);
    Run("study:delete:" + std::to_string(*id));
    EXPECT_EQ(Run("note:Eph 2:8").find("Study notes citing"), std::string::npos);
    EXPECT_EQ(Run("about:journal").find(">Grace</a>"), std::string::npos);
}

}  // namespace
}  // namespace quillmere
