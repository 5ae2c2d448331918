// The built-in reading plans against the verse table, plan files with good
// and bad lines, the dates plans go by, and a reader's progress across a
// switch of plans and across days, kept in the database.
#include <gtest/gtest.h>

#include <set>

#include "personal/Passages.h"
#include "personal/PlanProgress.h"
#include "personal/ReadingPlans.h"
#include "session/PersonalSession.h"
#include "tests/personal/StoreTestSupport.h"

namespace quillmere {
namespace {

using test::P;

int BookOf(VerseIndex v) {
    int book = 0;
    while (BookFirstVerseTable[book + 1] <= v) ++book;
    return book;
}

struct BuiltInCase {
    const char* name;
    std::size_t days;
    int firstBook;  // the books the plan reads, first to last (0: Genesis)
    int lastBook;
    int chapters;
};

// Counted here from the verse table alone: each plan reads every chapter of
// its books exactly once, whole, and no other verse.
TEST(BuiltInPlans, EachReadsEveryChapterOfItsBooksExactlyOnce) {
    const BuiltInCase cases[] = {
        {"bible-in-a-year", 365, 0, 65, 1189},
        {"ot-nt-in-a-year", 365, 0, 65, 1189},
        {"nt-in-90-days", 90, 39, 65, 260},
        {"psalms-proverbs-month", 31, 18, 19, 181},
    };
    ASSERT_EQ(BuiltInPlans().size(), std::size(cases));
    for (const BuiltInCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadingPlan* plan = BuiltInPlan(c.name);
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(plan->days.size(), c.days);
        const VerseIndex from = BookFirstVerseTable[c.firstBook], to = BookFirstVerseTable[c.lastBook + 1] - 1;
        std::vector<int> read(VerseCount, 0);
        std::set<std::pair<int, std::string>> chapters;
        for (const auto& day : plan->days) {
            ASSERT_FALSE(day.empty());
            for (const Passage& p : day) {
                // Whole chapters: from a verse 1 to the last verse of a chapter.
                EXPECT_EQ(SplitVerseString(VerseTable[p.first]).verse, "1") << PassageText(p);
                if (p.last + 1 < VerseCount) {
                    EXPECT_EQ(SplitVerseString(VerseTable[p.last + 1]).verse, "1") << PassageText(p);
                }
                for (VerseIndex v = p.first; v <= p.last; ++v) {
                    ++read[static_cast<std::size_t>(v)];
                    chapters.insert({BookOf(v), std::string(SplitVerseString(VerseTable[v]).chapter)});
                }
            }
        }
        for (VerseIndex v = 0; v < VerseCount; ++v)
            ASSERT_EQ(read[static_cast<std::size_t>(v)], v >= from && v <= to ? 1 : 0) << VerseText(v);
        EXPECT_EQ(static_cast<int>(chapters.size()), c.chapters);
    }
}

TEST(BuiltInPlans, KeepTheirShapeDayByDay) {
    // Side by side: every day the Old Testament, and the New Testament's
    // 260 chapters spread over the year, ending with it.
    const ReadingPlan& sideBySide = *BuiltInPlan("ot-nt-in-a-year");
    int newTestamentDays = 0;
    for (const auto& day : sideBySide.days) {
        EXPECT_LT(day.front().first, OldTestamentVerseCount);
        if (day.back().first >= OldTestamentVerseCount) ++newTestamentDays;
    }
    EXPECT_EQ(newTestamentDays, 260);
    EXPECT_GE(sideBySide.days.front().back().first, OldTestamentVerseCount);
    EXPECT_EQ(sideBySide.days.back().back().last, VerseCount - 1);
    // A month: Proverbs' chapter of the day's number every day.
    const ReadingPlan& month = *BuiltInPlan("psalms-proverbs-month");
    for (std::size_t d = 0; d < month.days.size(); ++d)
        EXPECT_EQ(PassageText(month.days[d].back()), "Proverbs " + std::to_string(d + 1));
    // In the order of the books: day one starts at Genesis 1, the last ends
    // with Revelation; the days stay near the mean of 85 verses.
    const ReadingPlan& year = *BuiltInPlan("bible-in-a-year");
    EXPECT_EQ(year.days.front().front().first, 0);
    EXPECT_EQ(year.days.back().back().last, VerseCount - 1);
    for (const auto& day : year.days) {
        VerseIndex verses = 0;
        for (const Passage& p : day) verses += p.last - p.first + 1;
        EXPECT_LE(verses, 250) << DayText(day);  // Psalm 119 alone is 176
    }
    EXPECT_EQ(BuiltInPlan("no-such-plan"), nullptr);
}

TEST(PlanFiles, ReadGoodLinesAndNameEveryBadOne) {
    struct Case {
        std::string text;
        std::size_t days;                 // 0: refused
        std::vector<std::string> errors;  // each a beginning of a message
    };
    const Case cases[] = {
        {"M'Cheyne, the first days\nGen 1; Matt 1; Ezra 1; Acts 1\n\n# a comment\nGen 2;Matt 2\r\n", 2, {}},
        {"  Title  \nPs 23\nJohn 3:16-21; Rom 8:28-39;\n", 2, {}},
        {"Title\nGen 1\nGen 51\nMatt 1; Hezekiah 3\nMatt 2\n", 0,
         {"line 3: \"Gen 51\" names no passage", "line 4: \"Hezekiah 3\" names no passage"}},
        {"Title only\n", 0, {"line 1: the plan has no days"}},
        {"", 0, {"line 1: the plan has no days"}},
        {"Title\n<script>alert(1)</script>\n", 0, {"line 2: \"<script>alert(1)</script>\" names no passage"}},
        {std::string("Title\nGen 1\nJohn 3\0 16\n", 23), 0, {"line 3: the line holds a zero byte"}},
        {"Title\n" + std::string(MaxPlanLine + 1, 'x') + "\nGen 1\n", 0, {"line 2: the line is longer than 4096 bytes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        std::vector<std::string> errors;
        const auto plan = ReadPlanText(c.text, "mine", errors);
        EXPECT_EQ(plan.has_value(), c.days > 0);
        if (plan) {
            EXPECT_EQ(plan->days.size(), c.days);
            EXPECT_EQ(plan->name, "mine");
        }
        ASSERT_EQ(errors.size(), c.errors.size());
        for (std::size_t i = 0; i < errors.size(); ++i) EXPECT_TRUE(errors[i].starts_with(c.errors[i])) << errors[i];
    }
    std::vector<std::string> errors;
    const auto plan = ReadPlanText("  Title  \nPs 23\nJohn 3:16-21; Rom 8:28-39;\n", "mine", errors);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->title, "Title");
    EXPECT_EQ(DayText(plan->days[1]), "John 3:16-21; Romans 8:28-39");
    // Too many days: refused at the first day past the limit.
    std::string many = "Long\n";
    for (std::size_t i = 0; i <= MaxPlanDays; ++i) many += "Ps 1\n";
    EXPECT_FALSE(ReadPlanText(many, "long", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "line " + std::to_string(MaxPlanDays + 2) + ": a plan has at most 3660 days");
}

TEST(PlanFiles, NameAPlanByTheFileNeverAsABuiltInOne) {
    EXPECT_EQ(PlanNameOfFile("/home/r/M'Cheyne Calendar.txt"), "mcheyne-calendar");
    EXPECT_EQ(PlanNameOfFile("C:\\plans\\nt-in-90-days.txt"), "file-nt-in-90-days");
    EXPECT_EQ(PlanNameOfFile("/tmp/--.txt"), "plan");
}

TEST(LocalDates, ReadAndWriteCalendarDaysOnly) {
    for (const char* good : {"2026-01-31", "2024-02-29", "1969-12-31", "0001-01-01"}) {
        const auto d = ParseIsoDate(good);
        ASSERT_TRUE(d) << good;
        EXPECT_EQ(IsoDate(*d), good);
    }
    for (const char* bad : {"2026-02-29", "2026-13-01", "2026-1-01", "26-01-01", "2026-01-01x", "", "0000-01-01"})
        EXPECT_FALSE(ParseIsoDate(bad)) << bad;
    EXPECT_EQ(DaysBetween(*ParseIsoDate("2026-12-31"), *ParseIsoDate("2027-01-01")), 1);
    // The reader's format writes the date's own year, never the clock's start.
    const std::string shown = DateForReader(*ParseIsoDate("2027-03-05"));
    EXPECT_NE(shown.find("27"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("70"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("69"), std::string::npos) << shown;
    // A local time's date: noon stays on its day in any zone.
    EXPECT_EQ(IsoDate(LocalDateOf(1798113600)), "2026-12-24");
}

// Progress is kept by each plan: a switch and back, a new day, another copy
// of the program opening the same file.
TEST(PlanProgress, SurvivesASwitchOfPlansAndAChangeOfDate) {
    const std::string path = test::StoreFolder("plans-progress") + "p.sqlite";
    const Date start = *ParseIsoDate("2026-12-20");
    PersonalSession s;
    ASSERT_TRUE(s.Open(path, PersonalStore::Mode::Write));
    s.SetToday(start);
    std::string error;
    ASSERT_TRUE(s.StartPlan("nt-in-90-days", start, error)) << error;
    ASSERT_TRUE(s.MarkDayRead(start, error)) << error;
    ASSERT_TRUE(s.MarkDayRead(start + std::chrono::days(1), error)) << error;  // a day ahead

    s.SetToday(start + std::chrono::days(2));
    ASSERT_TRUE(s.StartPlan("psalms-proverbs-month", std::nullopt, error)) << error;
    ASSERT_TRUE(s.MarkDayRead(std::nullopt, error)) << error;
    // Back to the first plan by name: its start date and readings kept.
    ASSERT_TRUE(s.StartPlan("nt-in-90-days", std::nullopt, error)) << error;
    s.Close();

    struct Expect {
        int daysLater;
        int today, read, behind, ahead;
        std::vector<int> catchUp;
    };
    const Expect table[] = {
        {0, 1, 2, 0, 1, {}},
        {1, 2, 2, 0, 0, {}},
        {4, 5, 2, 2, 0, {3, 4}},
        {-3, -2, 2, 0, 2, {}},
    };
    PersonalStore store;
    ASSERT_TRUE(store.Open(path, PersonalStore::Mode::Read));
    const std::vector<PlanRecord> records = store.Plans();
    ASSERT_EQ(records.size(), 2u);
    const PlanRecord* running = RunningPlan(records);
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->name, "nt-in-90-days");
    EXPECT_EQ(running->start, "2026-12-20");
    EXPECT_EQ(running->uid.size(), 32u);
    for (const Expect& e : table) {
        SCOPED_TRACE(e.daysLater);
        const PlanStatus st = StatusOf(*BuiltInPlan("nt-in-90-days"), *running, start + std::chrono::days(e.daysLater));
        EXPECT_EQ(st.today, e.today);
        EXPECT_EQ(st.daysRead, e.read);
        EXPECT_EQ(st.behind, e.behind);
        EXPECT_EQ(st.ahead, e.ahead);
        EXPECT_EQ(st.catchUp, e.catchUp);
    }
    const PlanRecord& other = records[0].name == "psalms-proverbs-month" ? records[0] : records[1];
    EXPECT_EQ(other.start, "2026-12-22");
    EXPECT_TRUE(DayRead(*BuiltInPlan("psalms-proverbs-month"), other, 1));
    EXPECT_NE(other.uid, running->uid);
}

TEST(PlanProgress, RefusesDaysOutsideThePlanAndUnknownPlans) {
    const std::string path = test::StoreFolder("plans-refused") + "p.sqlite";
    PersonalSession s;
    ASSERT_TRUE(s.Open(path, PersonalStore::Mode::Write));
    std::string error;
    EXPECT_FALSE(s.MarkDayRead(std::nullopt, error));
    EXPECT_NE(error.find("No reading plan is running"), std::string::npos);
    EXPECT_FALSE(s.StartPlan("/no/such/plan.txt", std::nullopt, error));
    EXPECT_NE(error.find("bible-in-a-year"), std::string::npos) << error;
    const Date start = *ParseIsoDate("2027-01-01");
    ASSERT_TRUE(s.StartPlan("psalms-proverbs-month", start, error));
    EXPECT_FALSE(s.MarkDayRead(start + std::chrono::days(31), error));
    EXPECT_NE(error.find("no reading on 2027-02-01"), std::string::npos) << error;
    EXPECT_FALSE(s.MarkDayRead(start - std::chrono::days(1), error));
}

}  // namespace
}  // namespace quillmere
