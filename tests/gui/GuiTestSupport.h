// Driving the real window under X: a toolkit started without its own main
// loop, waits on what the window shows, and real input through the X test
// extension (wxUIActionSimulator, xdotool for the wheel).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/uiaction.h>
#ifdef QUILLMERE_HTML_PAGE_VIEW
#include <wx/html/htmlcell.h>

#include "app/HtmlPageView.h"
#include "app/PageHtmlWindow.h"
#else
#include <wx/webview.h>

#include "app/WebPageView.h"
#endif

#include "app/MainWindow.h"
#include "app/QuillmereApp.h"
#include "settings/Settings.h"

namespace quillmere::guitest {

// Runs the toolkit's event loop until the condition holds or the time is
// up. A loop of its own, not a yield, so that modal dialogs, timers and
// nested waits all work as in the running program.
inline bool WaitFor(const std::function<bool()>& done, int milliseconds = 10000) {
    if (done()) return true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    wxGUIEventLoop loop;
    wxTimer poll;
    bool result = false;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (done()) {
            result = true;
        } else if (std::chrono::steady_clock::now() <= end) {
            return;
        }
        poll.Stop();
        loop.ScheduleExit();
    });
    poll.Start(5);
    loop.Run();
    return result;
}

// Lets events through for a short while (after real input, so the X server
// and the web view have delivered it).
inline void Settle(int milliseconds = 150) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    WaitFor([end] { return std::chrono::steady_clock::now() >= end; }, milliseconds + 1000);
}

inline std::string TempFolder(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(QUILLMERE_TEST_TMP) / "gui" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

// The variables the window sets for its web engine when the user has not,
// named here on their own so the tests check them independently of the
// code that sets them.
inline constexpr const char* EngineVariableNames[] = {"WEBKIT_DISABLE_COMPOSITING_MODE", "Malloc", "GLIBC_TUNABLES",
                                                      "GDK_GL"};

// The desktop's default browser for the tests: a script that writes the
// address it was given and its environment to a file, then renames the file
// into place. Set up before the toolkit starts (it reads the folders once).
inline std::string FakeBrowserReport() { return std::string(QUILLMERE_TEST_TMP) + "/gui/xdg/browser-report"; }

inline void InstallFakeBrowser() {
    const std::filesystem::path root = std::filesystem::path(QUILLMERE_TEST_TMP) / "gui" / "xdg";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "data" / "applications");
    std::filesystem::create_directories(root / "config");
    const std::filesystem::path script = root / "browser.sh";
    {
        std::ofstream out(script);
        out << "#!/bin/sh\n{ echo \"address=$1\"; env; } > '" << FakeBrowserReport() << ".tmp' && mv '"
            << FakeBrowserReport() << ".tmp' '" << FakeBrowserReport() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::ofstream(root / "data" / "applications" / "quillmere-test-browser.desktop")
        << "[Desktop Entry]\nType=Application\nName=Test browser\nExec=" << script.string()
        << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
    std::ofstream(root / "config" / "mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/http=quillmere-test-browser.desktop\n"
           "x-scheme-handler/https=quillmere-test-browser.desktop\n";
    // The tests start as a user who has set none of them.
    for (const char* name : EngineVariableNames) unsetenv(name);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
}

// A settings record as a fresh start would have it, with the settings file
// in a folder of the test's own.
inline void FreshSettings(Settings& s, const std::string& folder) {
    ResetSettings(s, ToolkitPlatformDefaults());
    s.files.programDir = folder;
    s.files.settingsFile = folder + "QuillmereGUI.ini";
    s.preferences.window = {0, 0, 1200, 800};
    s.preferences.autoPaste = false;
}

// A test of what only the web view does (its page script, its engine) is
// skipped in a program built with the HTML page view, with the reason.
#ifdef QUILLMERE_HTML_PAGE_VIEW
#define SKIP_WITHOUT_WEB_VIEW(reason) GTEST_SKIP() << "HTML page view: " << reason
#else
#define SKIP_WITHOUT_WEB_VIEW(reason) static_cast<void>(0)

// The window's web view, for what only it offers.
inline WebPageView& WebPage(MainWindow& w) { return static_cast<WebPageView&>(w.View()); }
#endif

// Runs a script in the page and returns its result as text; the HTML page
// view runs no script and answers nothing.
inline std::string PageScript([[maybe_unused]] MainWindow& w, [[maybe_unused]] const std::string& script) {
#ifdef QUILLMERE_HTML_PAGE_VIEW
    return {};
#else
    wxString result;
    if (!WebPage(w).WebView()->RunScript(wxString::FromUTF8(script), &result)) return {};
    return result.utf8_string();
#endif
}

inline std::string PageText(MainWindow& w) { return w.View().VisibleText().utf8_string(); }

inline bool WaitShown(MainWindow& w) {
    return WaitFor([&w] { return w.View().IsPageShown(); });
}

// Waits for a page shown after the given serial.
inline bool WaitNewPage(MainWindow& w, unsigned long before) {
    return WaitFor([&w, before] { return w.View().ShownSerial() > before && w.View().IsPageShown(); });
}

#ifdef QUILLMERE_HTML_PAGE_VIEW
// The screen position of the middle of a cell of the page, scrolled into
// sight; wxDefaultPosition for none.
inline wxPoint ScreenPointOfCell(MainWindow& w, const wxHtmlCell* cell) {
    if (!cell) return wxDefaultPosition;
    PageHtmlWindow* html = static_cast<HtmlPageView&>(w.View()).Html();
    const wxPoint at = cell->GetAbsPos();
    int unitX = 1;
    int unitY = 1;
    html->GetScrollPixelsPerUnit(&unitX, &unitY);
    html->Scroll(-1, std::max(0, at.y - 200) / std::max(1, unitY));
    Settle(100);
    return html->ClientToScreen(html->CalcScrolledPosition(at + wxPoint(cell->GetWidth() / 2, cell->GetHeight() / 2)));
}

// The screen position of the middle of the first link (selector "a") whose
// text is the given text, or of the first word of that text (any other
// selector), scrolled into sight.
inline wxPoint ScreenPointOf(MainWindow& w, const std::string& selector, const std::string& text) {
    PageHtmlWindow* html = static_cast<HtmlPageView&>(w.View()).Html();
    const wxString wanted = wxString::FromUTF8(text);
    const wxHtmlContainerCell* root = html->GetInternalRepresentation();
    const wxHtmlCell* found = nullptr;
    const wxHtmlCell* groupStart = nullptr;
    wxString groupHref;
    wxString groupText;
    for (wxHtmlTerminalCellsInterator i(root->GetFirstTerminal(), root->GetLastTerminal()); i && !found; ++i) {
        const wxString cellText = const_cast<wxHtmlCell*>(*i)->ConvertToText(nullptr);
        const wxHtmlLinkInfo* link = i->GetLink();
        if (selector != "a") {
            if (wxString(cellText).Trim(true).Trim(false) == wanted) found = *i;
            continue;
        }
        // A link's text runs over the cells that share its target.
        if (link && groupStart && link->GetHref() == groupHref) {
            groupText += cellText;
        } else {
            groupStart = link ? *i : nullptr;
            groupHref = link ? link->GetHref() : wxString();
            groupText = cellText;
        }
        wxString whole = groupText;
        whole.Trim(true).Trim(false);
        if (groupStart && whole == wanted) found = groupStart;
    }
    return ScreenPointOfCell(w, found);
}
#else
// The screen position of the middle of the first element matching the
// selector whose text is the given text (a link, a word in a <b>).
inline wxPoint ScreenPointOf(MainWindow& w, const std::string& selector, const std::string& text) {
    const std::string js = "(function(){var es=document.querySelectorAll('" + selector +
                           "');for(var i=0;i<es.length;++i){if(es[i].textContent==='" + text +
                           "'){es[i].scrollIntoView({block:'center'});var r=es[i].getBoundingClientRect();"
                           "return Math.round(r.left+r.width/2)+','+Math.round(r.top+r.height/2);}}return '';})()";
    const std::string at = PageScript(w, js);
    const auto comma = at.find(',');
    if (comma == std::string::npos) return wxDefaultPosition;
    Settle(100);
    return w.View().Window()->GetScreenPosition() + wxPoint(std::stoi(at.substr(0, comma)), std::stoi(at.substr(comma + 1)));
}

#endif

inline void ClickAt(const wxPoint& at, int button = wxMOUSE_BTN_LEFT) {
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    Settle(50);
    sim.MouseClick(button);
    Settle(50);
}

inline void TypeIntoField(MainWindow& w, const std::string& text) {
    wxUIActionSimulator sim;
    sim.MouseMove(w.Field()->GetScreenPosition() + wxPoint(20, 10));
    Settle(50);
    w.Field()->SetFocus();
    w.Field()->SelectAll();
    Settle(50);
    sim.Text(text.c_str());
    Settle(50);
}

inline void PressKey(int key, int modifiers = wxMOD_NONE) {
    wxUIActionSimulator sim;
    sim.Char(key, modifiers);
    Settle(50);
}

inline int Shell(const std::string& command) { return std::system(command.c_str()); }

// What another program reads from the clipboard (as text, or in the format
// named: "text/html"). The window may be the clipboard's owner, so it keeps
// answering while the reader runs.
inline std::string ClipboardByXclip(const std::string& type = {}) {
    std::string text;
    std::atomic<bool> done = false;
    std::thread reader([&text, &done, &type] {
        const std::string command =
            "timeout 5 xclip -o -selection clipboard" + (type.empty() ? std::string() : " -t " + type) + " 2>/dev/null";
        if (FILE* p = popen(command.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
            pclose(p);
        }
        done = true;
    });
    WaitFor([&done] { return done.load(); }, 8000);
    reader.join();
    return text;
}

// One window per test, on settings of its own.
class WindowFixture : public ::testing::Test {
protected:
    void Open(const std::string& folderName, const std::string& first = {}) {
        folder = TempFolder(folderName);
        FreshSettings(settings, folder);
        Configure();
        window = OpenMainWindow(settings, first);
        window->Raise();
        ASSERT_TRUE(WaitShown(*window)) << "the first page was not shown";
    }
    virtual void Configure() {}
    void TearDown() override {
        if (window) {
            window->Close(true);
            // Gone from the screen before the next test looks at it.
            WaitFor([] { return wxTopLevelWindows.GetCount() == 0; });
            Settle(100);
        }
    }
    // Types a query into the field and presses Enter; waits for its page.
    void Search(const std::string& query) {
        const unsigned long before = window->View().ShownSerial();
        TypeIntoField(*window, query);
        PressKey(WXK_RETURN);
        ASSERT_TRUE(WaitNewPage(*window, before)) << query;
    }
    // The same for a command that shows no page: waits for its entry.
    void Command(const std::string& query) {
        const int entries = window->History().Count();
        TypeIntoField(*window, query);
        PressKey(WXK_RETURN);
        ASSERT_TRUE(WaitFor([this, entries] { return window->History().Count() > entries; })) << query;
    }
    // Ctrl+F, the text typed into the find bar, and the count it shows.
    void FindInPage(const std::string& text, const std::string& count) {
        PressKey('f', wxMOD_CONTROL);
        ASSERT_TRUE(WaitFor([this] { return window->FindBarPanel()->IsShown(); }));
        wxUIActionSimulator().Text(text.c_str());
        ASSERT_TRUE(WaitFor([this, &count] { return window->FindCountText() == count; })) << window->FindCountText();
    }
    std::vector<std::string> Entries() const { return window->History().Entries(); }

    Settings settings;
    std::string folder;
    MainWindow* window = nullptr;
};


}  // namespace quillmere::guitest
