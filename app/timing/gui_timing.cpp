// Whole-program timings of the window under X: start to the welcome page,
// Enter to a page laid out, for our page view and for a bare web view given
// the same page text, and read aloud from its command to the first words
// handed to the speech service.
// Run: xvfb-run -a build/bench/gui_timing [--start-only | --ours-only | --read-aloud]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#ifndef QUILLMERE_HTML_PAGE_VIEW
#include <wx/webview.h>

#include "app/WebPageView.h"
#endif

#ifdef QUILLMERE_HTML_PAGE_VIEW
#include "app/HtmlPageView.h"
#include "app/PageHtmlWindow.h"
#endif
#include "app/MainWindow.h"
#include "app/QuillmereApp.h"
#include "app/ReadAloudPart.h"
#include "render/PageStyle.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace quillmere;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

int ReadingMs = 1000;

// The longest the event loop went without handling our timer while waiting:
// how long input would have waited.
double LongestGap = 0;

bool WaitFor(const std::function<bool()>& done, int milliseconds = 30000) {
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    auto last = Clock::now();
    LongestGap = 0;
    wxGUIEventLoop loop;
    wxTimer poll;
    bool result = false;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        LongestGap = std::max(LongestGap, Ms(last));
        last = Clock::now();
        if (done()) {
            result = true;
        } else if (Clock::now() <= end) {
            return;
        }
        poll.Stop();
        loop.ScheduleExit();
    });
    poll.Start(1);
    loop.Run();
    return result;
}

#ifndef QUILLMERE_HTML_PAGE_VIEW
// Lays out every block that the view skipped while off screen.
const char* LayOutAll =
    "(function(){var b=document.getElementsByClassName('qm-block');for(var i=0;i<b.length;++i)"
    "b[i].style.contentVisibility='visible';return document.body.offsetHeight;})()";

// Runs a script in the view and waits for its result (the toolkit's
// synchronous call can hang on a page of megabytes).
wxString ScriptResult(wxWebView* web, const wxString& script) {
    wxString result;
    bool done = false;
    auto onResult = [&](wxWebViewEvent& e) {
        result = e.GetString();
        done = true;
    };
    web->Bind(wxEVT_WEBVIEW_SCRIPT_RESULT, onResult);
    web->RunScriptAsync(script);
    WaitFor([&] { return done; }, 60000);
    web->Unbind(wxEVT_WEBVIEW_SCRIPT_RESULT, onResult);
    return result;
}
#endif

// Milliseconds since this process was started (the kernel's start time, to
// its 10 ms tick), so toolkit start-up counts too.
double MsSinceProcessStart() {
#ifdef _WIN32
    FILETIME created;
    FILETIME exited;
    FILETIME kernel;
    FILETIME user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return -1;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    return (ticks(now) - ticks(created)) / 10000.0;
#else
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t afterName = text.rfind(')');
    if (afterName == std::string::npos) return -1;
    std::istringstream fields(text.substr(afterName + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    const double startTicks = std::stod(field);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    return nowMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
#endif
}

void TimeQuery(MainWindow& w, const std::string& query, bool layOutAll) {
    // A user reads a page before the next query; the window may use the
    // time (a second after a long page: the spare view gets ready).
    WaitFor([] { return false; }, ReadingMs);
    const unsigned long before = w.View().ShownSerial();
    w.Field()->ChangeValue(query);
    const auto start = Clock::now();
    w.Search();
    const double built = Ms(start);
    WaitFor([&] { return w.View().FirstShownSerial() > before; });
    const double first = Ms(start);
    WaitFor([&] { return w.View().ShownSerial() > before && w.View().IsPageShown(); });
    const double shown = Ms(start);
    const double gap = LongestGap;
    std::printf("%-7s built %6.1f ms, first screen %7.1f ms, whole page in the view %7.1f ms; "
                "input waited at most %.1f ms meanwhile",
                query.c_str(), built, first, shown, gap);
#ifndef QUILLMERE_HTML_PAGE_VIEW
    if (layOutAll) {
        const wxString height = ScriptResult(static_cast<WebPageView&>(w.View()).WebView(), LayOutAll);
        std::printf("; every block laid out %7.1f ms (%s px)", Ms(start), height.utf8_string().c_str());
    }
#else
    (void)layOutAll;
#endif
    std::printf("\n");
}

#ifndef QUILLMERE_HTML_PAGE_VIEW
void TimeBare(const std::string& pageText, const std::string& label) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bare", wxPoint(0, 0), wxSize(1280, 800));
    wxWebView* web = wxWebView::New(frame, wxID_ANY);
    frame->Show();
    bool loaded = false;
    web->Bind(wxEVT_WEBVIEW_LOADED, [&](wxWebViewEvent&) { loaded = true; });
    web->SetPage("<p>warm</p>", "");
    WaitFor([&] { return loaded; });
    loaded = false;
    const auto start = Clock::now();
    web->SetPage(wxString::FromUTF8(pageText), "");
    WaitFor([&] { return loaded; });
    const double shown = Ms(start);
    const double gap = LongestGap;
    const wxString height = ScriptResult(web, "String(document.body.offsetHeight)");
    std::printf("bare %-7s loaded %7.1f ms, whole page laid out %7.1f ms (%s px); input waited at most %.1f ms\n",
                label.c_str(), shown, Ms(start), height.utf8_string().c_str(), gap);
    frame->Destroy();
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const double atMain = MsSinceProcessStart();
    const std::string option = argc > 1 ? argv[1] : "";
    const bool startOnly = option == "--start-only";
    // As the program does before the toolkit starts.
    PreparePageViewProcess();
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv)) return 1;
    wxTheApp->CallOnInit();
    const double toolkitStarted = MsSinceProcessStart();

    Settings& settings = ProgramSettings();
    ResetSettings(settings, ToolkitPlatformDefaults());
    settings.files.programDir = "/nonexistent/";
    settings.files.settingsFile = "/nonexistent/QuillmereGUI.ini";
    settings.preferences.window.x = 0;
    settings.preferences.window.y = 0;
    settings.preferences.window.width = 1280;
    settings.preferences.window.height = 800;
    settings.preferences.autoPaste = false;
    settings.preferences.extensiveSearch = true;

    const auto start = Clock::now();
    MainWindow* w = OpenMainWindow(settings, "");
    WaitFor([&] { return w->View().IsPageShown(); });
    std::printf("start to the welcome page shown: %.1f ms (%.0f ms from the process start)\n", Ms(start),
                MsSinceProcessStart());
    std::printf("  of which: libraries loaded by %.0f ms, toolkit started by %.0f ms\n", atMain, toolkitStarted);
    if (startOnly) return 0;
    w->SetConfirmAnswerForTesting(wxID_YES);
    if (option == "--read-aloud") {
        // The command as its key gives it, on a chapter: the first time
        // opens the system's voice too.
        w->RunQuery("John 3");
        WaitFor([&] { return w->View().IsPageShown(); });
        for (int i = 0; i < 6; ++i) {
            WaitFor([] { return false; }, 300);
            const auto pressed = Clock::now();
            w->Perform(ShortcutAction::ReadAloud);
            const double total = Ms(pressed);
            std::printf("read aloud %d: %.1f ms to the first words handed to the voice, %.1f ms in all (%s)\n", i + 1,
                        w->Reader().LastStartMilliseconds(), total,
                        w->Reader().VoiceOpened() ? "speech-dispatcher" : "no voice");
            std::fflush(stdout);
            w->Perform(ShortcutAction::ReadStop);
        }
        w->Destroy();
        wxEntryCleanup();
        return 0;
    }

    // 'John 3' after 'the' as shown (blocks off screen skipped), and after
    // 'the' with every block laid out (as when the user has gone through it).
    const char* queries[] = {"John 3", "love", "the", "John 3", "love", "the", "John 3"};
    for (int i = 0; i < 7; ++i) TimeQuery(*w, queries[i], i >= 3);
#ifdef QUILLMERE_HTML_PAGE_VIEW
    // The longest pages: a psalm of 176 verses, a whole book, the commonest word.
    for (const char* q : {"Ps 119", "Gen 1-50", "the", "John 3"}) TimeQuery(*w, q, false);
    // Ctrl+End on the 'the' page: pressed at once on its first screen, and
    // again once its first megabyte is in; shown when the window's bottom
    // is at the page's and no stand-in is in sight.
    for (const bool atOnce : {true, false}) {
        WaitFor([] { return false; }, ReadingMs);
        const unsigned long before = w->View().ShownSerial();
        w->Field()->ChangeValue("the");
        w->Search();
        auto& view = static_cast<HtmlPageView&>(w->View());
        if (!atOnce) WaitFor([&] { return w->View().ShownSerial() > before && w->View().IsPageShown(); });
        PageHtmlWindow* html = view.Html();
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_END;
        key.SetControlDown(true);
        key.SetEventObject(html);
        const auto start = Clock::now();
        html->GetEventHandler()->ProcessEvent(key);
        WaitFor([&] {
            return view.SightFilled() && view.ScrollPosition().y + html->GetClientSize().y >= html->PageHeight() - 16;
        });
        const double shown = Ms(start);
        std::printf("the     Ctrl+End %s: end of the page shown %7.1f ms (page %d px, %zu of %zu pieces in)\n",
                    atOnce ? "on the first screen" : "after the first megabyte", shown, html->PageHeight(),
                    view.PiecesShown(), view.PieceCount());
    }
    w->Destroy();
    wxEntryCleanup();
    return 0;
#else
    if (option == "--ours-only") return 0;

    // The same page texts in a bare web view: what our own layer costs.
    for (const char* q : {"John 3", "love", "the"}) {
        w->RunQuery(q);
        WaitFor([&] { return w->View().IsPageShown(); });
        std::string text =
            BodyTag(settings.preferences) + "<table cellpadding=15><tr><td>" + w->CurrentPage().LastPageHtml;
        TimeBare(text, q);
    }
#endif
    w->Destroy();
    wxEntryCleanup();
    return 0;
}
