// Queries typed in the language of a parallel Bible, through the dispatcher
// as the window runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Dispatcher.h"
#include "tests/search/ParallelLanguageBibles.h"

namespace quillmere {
namespace {

using langtest::IndexOf;
using langtest::Language;

// Answers the window's questions without a person: ConfirmLongSearch always says yes, so no query
// stops to ask, and the other callbacks do nothing.
class Host : public QueryHost {
public:
    bool ConfirmLongSearch(std::string_view, std::string_view) override { return true; }
    void OpenSettings() override {}
    void ApplyWindowSize(std::string_view) override {}
    void YieldToEvents() override {}
};

// Keeps only the HTML of the latest SetPage call, which is what the tests search; colour changes
// are dropped.
class View : public PageView {
public:
    void SetPage(const std::string& html) override { last = html; }
    void SetBackgroundColour(Colour) override {}
    std::string last;
};

class ParallelLanguageDispatch : public ::testing::Test {
protected:
    // Each test starts from reset settings with extensivesearch off, before any parallel Bible is
    // loaded.
    void SetUp() override {
        ResetSettings(settings);
        settings.extensivesearch = false;
    }
    // Runs q as the window would and returns the verse indices that the page last showed.
    std::vector<int> Verses(const std::string& q) {
        DispatchQuery(q, context);
        return page.LastPageVerses();
    }

    // Members are built in declaration order. Page takes settings and view, and context takes page
    // and host, so these members must stay above the ones that use them.
    GuiSettings settings;
    View view;
    Page page{settings, view};
    Host host;
    QueryContext context{page, host};
};

TEST_F(ParallelLanguageDispatch, TypedInTheParallelLanguage) {
    langtest::LoadLanguageBible(settings, Language::Spanish);
    const int john316 = IndexOf("John 3:16");
    EXPECT_EQ(Verses("Juan 3:16"), (std::vector<int>{john316}));
    // Case, spaces at either end and a missing space between book and chapter do not change the
    // result.
    EXPECT_EQ(Verses("  juan3:16 "), (std::vector<int>{john316}));
    // A range adds the next verse index, and a semicolon starts a reference in another book.
    EXPECT_EQ(Verses("Juan 3:16-17;Hechos 2:1"), (std::vector<int>{john316, john316 + 1, IndexOf("Acts 2:1")}));
    // The page title shows the query as typed, accents and all.
    Verses("amó");
    EXPECT_NE(view.last.find("<h1>amó</h1>"), std::string::npos);
    EXPECT_NE(view.last.find("manera <b>amó</b> Dios"), std::string::npos);
    EXPECT_EQ(page.LastPageVerses(), (std::vector<int>{john316}));
    // "related:" with a parallel name.
    DispatchQuery("related:Juan 3:16", context);
    const std::string spanish = view.last;
    DispatchQuery("related:John 3:16", context);
    // Everything from the first closing heading on must match, so only the title may differ
    // between the Spanish and the English spelling.
    EXPECT_EQ(spanish.substr(spanish.find("</h1>")), view.last.substr(view.last.find("</h1>")));
}

TEST_F(ParallelLanguageDispatch, RightToLeftText) {
    langtest::LoadLanguageBible(settings, Language::Hebrew);
    EXPECT_EQ(Verses("יוחנן 3:16"), (std::vector<int>{IndexOf("John 3:16")}));
    Verses("אהב");
    EXPECT_NE(view.last.find(ParallelCellOpen(settings) + "<a href=\"John 3\">יוֹחָנָן</a>"), std::string::npos);
    EXPECT_NE(view.last.find("<b>אָהַב</b>"), std::string::npos);
}

// plain is what HasLetter says with no settings. parallel is what the settings overload says once
// a Hebrew Bible is loaded. Before loading, both overloads give plain.
TEST_F(ParallelLanguageDispatch, TheLetterGuardOfTypedQueries) {
    const struct {
        const char* text;
        bool plain;
        bool parallel;
    } rows[] = {
        {"love", true, true}, {"אהבה", false, true}, {"amó", true, true},
        {"é", false, true},   {"3:16 \xE2\x80\x9C", false, false}, {"\xFF\xC3", false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(HasLetter(r.text), r.plain);
        EXPECT_EQ(HasLetter(r.text, settings), r.plain);
    }
    langtest::LoadLanguageBible(settings, Language::Hebrew);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(HasLetter(r.text), r.plain);
        EXPECT_EQ(HasLetter(r.text, settings), r.parallel);
    }
}

}  // namespace
}  // namespace quillmere
