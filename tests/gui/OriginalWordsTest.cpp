// The original word under the pointer: the popup over a tagged word,
// nothing over an untagged one, and Ctrl + click or Ctrl + Enter opening the word-study
// page. The time from the pointer's move to the popup shown is recorded
// (bench/README.md).
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include <wx/uiaction.h>

#include "GuiTestSupport.h"
#ifdef QUILLMERE_HTML_PAGE_VIEW
#include "app/HtmlWordPopup.h"
#endif

namespace quillmere::guitest {
namespace {

using OriginalWordsTest = WindowFixture;

#ifdef QUILLMERE_HTML_PAGE_VIEW
// The screen point in the middle of the n-th occurrence (from 0) of the
// whole word among the page's words.
wxPoint ScreenPointOfWord(MainWindow& w, const std::string& word, int n = 0) {
    const wxHtmlContainerCell* root = static_cast<HtmlPageView&>(w.View()).Html()->GetInternalRepresentation();
    int k = 0;
    for (wxHtmlTerminalCellsInterator i(root->GetFirstTerminal(), root->GetLastTerminal()); i; ++i) {
        wxString letters;
        for (const wxUniChar c : const_cast<wxHtmlCell*>(*i)->ConvertToText(nullptr)) {
            if (wxIsalpha(c)) letters << c;
        }
        if (letters == wxString::FromUTF8(word) && k++ == n) return ScreenPointOfCell(w, *i);
    }
    return wxDefaultPosition;
}

HtmlWordPopup& Popup(MainWindow& w) { return static_cast<HtmlPageView&>(w.View()).Popup(); }
std::string PopupText(MainWindow& w) { return Popup(w).ShownText().utf8_string(); }
#else
// The screen point in the middle of the n-th occurrence (from 0) of the
// whole word in the page's text.
wxPoint ScreenPointOfWord(MainWindow& w, const std::string& word, int n = 0) {
    const std::string js =
        "(function(){var re=/\\b" + word + "\\b/g,k=0,t,m;"
        "var walk=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT);"
        "while((t=walk.nextNode())){re.lastIndex=0;while((m=re.exec(t.data))){if(k++==" + std::to_string(n) +
        "){var r=document.createRange();r.setStart(t,m.index);r.setEnd(t,m.index+m[0].length);"
        "var b=r.getBoundingClientRect();return Math.round(b.left+b.width/2)+','+Math.round(b.top+b.height/2);}}}"
        "return '';})()";
    const std::string at = PageScript(w, js);
    const auto comma = at.find(',');
    if (comma == std::string::npos) return wxDefaultPosition;
    return w.View().Window()->GetScreenPosition() +
           wxPoint(std::stoi(at.substr(0, comma)), std::stoi(at.substr(comma + 1)));
}

const WordPopup& Popup(MainWindow& w) { return WebPage(w).Popup(); }
#endif

// The screen as it is, for a look at the popup and the page
// (build/screenshots/<name>.png); the window keeps answering meanwhile.
void Screenshot(const std::string& name) {
    std::filesystem::create_directories(QUILLMERE_SCREENSHOTS);
    std::atomic<bool> done = false;
    std::thread grab([&] {
        Shell("import -window root '" + std::string(QUILLMERE_SCREENSHOTS) + "/" + name + ".png'");
        done = true;
    });
    WaitFor([&done] { return done.load(); }, 20000);
    grab.join();
}

#ifndef QUILLMERE_HTML_PAGE_VIEW
std::string PopupText(MainWindow& w) {
    return PageScript(w, "(function(){var b=document.getElementById('quillmere-popup');"
                         "return b&&b.style.display!=='none'?b.innerText:'';})()");
}
#endif

TEST_F(OriginalWordsTest, HoverShowsTheOriginalOfATaggedWordAndNothingForAnUntaggedOne) {
    Open("original-words");
    Search("Genesis 1:1");
    wxUIActionSimulator sim;

    const wxPoint beginning = ScreenPointOfWord(*window, "beginning");
    ASSERT_NE(beginning, wxDefaultPosition);
    const int shownBefore = Popup(*window).PopupsShown();
    sim.MouseMove(beginning);
    ASSERT_TRUE(WaitFor([this] { return PopupText(*window).find("H7225") != std::string::npos; })) << PopupText(*window);
    const std::string popup = PopupText(*window);
    EXPECT_NE(popup.find("\xd7\xa8\xd7\x90\xd7\xa9\xd7\x81\xd7\x99\xd7\xaa"), std::string::npos) << popup;  // the Hebrew word
    EXPECT_NE(popup.find("rê'shîyth"), std::string::npos) << popup;
    ASSERT_TRUE(WaitFor([&] { return Popup(*window).PopupsShown() > shownBefore; }));
    Screenshot("original-word-popup");
#ifndef QUILLMERE_HTML_PAGE_VIEW
    const double ms = WebPage(*window).Popup().LastPopupMilliseconds();
    RecordProperty("popup_ms", std::to_string(ms));
    std::printf("popup shown %.1f ms after the pointer's move (the window's answer in the page after %.1f ms)\n", ms,
                WebPage(*window).Popup().LastAnswerMilliseconds());
#endif

    // "the" carries no number: the popup goes.
    const wxPoint the = ScreenPointOfWord(*window, "the");
    ASSERT_NE(the, wxDefaultPosition);
    sim.MouseMove(the);
    EXPECT_TRUE(WaitFor([this] { return PopupText(*window).empty(); })) << PopupText(*window);

    // With the page focused, Ctrl + Enter over a tagged word opens its study.
    ClickAt(window->View().Window()->GetScreenPosition() + wxPoint(600, 500));
    sim.MouseMove(ScreenPointOfWord(*window, "beginning"));
    ASSERT_TRUE(WaitFor([this] { return PopupText(*window).find("H7225") != std::string::npos; }));
    const unsigned long beforeKey = window->View().ShownSerial();
    PressKey(WXK_RETURN, wxMOD_CONTROL);
    ASSERT_TRUE(WaitNewPage(*window, beforeKey));
    EXPECT_EQ(window->GetTitle(), "H7225 - Quillmere");

    // Back on a tagged word, in a search page this time.
    Search("G2889 loved");
    const wxPoint world = ScreenPointOfWord(*window, "world");
    ASSERT_NE(world, wxDefaultPosition);
    sim.MouseMove(world);
    EXPECT_TRUE(WaitFor([this] { return PopupText(*window).find("G2889") != std::string::npos; })) << PopupText(*window);
}

TEST_F(OriginalWordsTest, CtrlClickOnAWordOpensItsWordStudy) {
    Open("word-study");
    Search("John 3:16");
    const wxPoint loved = ScreenPointOfWord(*window, "loved");
    ASSERT_NE(loved, wxDefaultPosition);
    const unsigned long before = window->View().ShownSerial();
    wxUIActionSimulator sim;
    sim.MouseMove(loved);
    Settle(50);
    sim.KeyDown(WXK_CONTROL);
    sim.MouseClick();
    sim.KeyUp(WXK_CONTROL);
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_EQ(window->GetTitle(), "G25 - Quillmere");
    const std::string text = PageText(*window);
    EXPECT_NE(text.find("Translated in the KJV as"), std::string::npos);
    EXPECT_NE(text.find("John 3:16"), std::string::npos);
    Screenshot("word-study-page");
}

}  // namespace
}  // namespace quillmere::guitest
