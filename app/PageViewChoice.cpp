// The page view the program is built with: the web view on the desktops
// that have one, the toolkit's HTML window where there is none (Windows).
#include <wx/utils.h>

#include "app/PageViewWindow.h"
#ifdef QUILLMERE_HTML_PAGE_VIEW
#include "app/HtmlPageView.h"
#else
#include "app/WebEngine.h"
#include "app/WebPageView.h"
#endif

namespace quillmere {

#ifdef QUILLMERE_HTML_PAGE_VIEW

std::unique_ptr<PageViewWindow> MakePageView(wxWindow* parent, const Preferences& preferences,
                                             PageViewListener& listener) {
    return std::make_unique<HtmlPageView>(parent, preferences, listener);
}

void PreparePageViewProcess() {}

void OpenInBrowser(const wxString& address) { wxLaunchDefaultBrowser(address); }

#else

std::unique_ptr<PageViewWindow> MakePageView(wxWindow* parent, const Preferences& preferences,
                                             PageViewListener& listener) {
    return std::make_unique<WebPageView>(parent, preferences, listener);
}

void PreparePageViewProcess() { engine::PrepareProcess(); }

// Without the settings the process made for the engine, where the toolkit
// has the calls for it.
void OpenInBrowser(const wxString& address) {
    if (!engine::OpenInBrowser(address.utf8_string())) wxLaunchDefaultBrowser(address);
}

#endif

}  // namespace quillmere
