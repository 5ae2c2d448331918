/*
 * Hands the clipboard's text to a receiver. Where GTK's calls are found at run time it asks GTK
 * and waits for the answer; otherwise it reads through wxWidgets at once. The receiver and two
 * flags live in a State shared by the ClipboardText and each unanswered GTK request, so an answer
 * that arrives after the ClipboardText is gone finds alive false and is dropped.
 */
#include "app/ClipboardText.h"

#include <wx/clipbrd.h>

#include "app/RuntimeCall.h"

namespace quillmere {

// waiting is true from a GTK request until its answer arrives, and Request refuses a second
// request meanwhile.
struct ClipboardText::State {
    Receiver receive;
    bool alive = true;
    bool waiting = false;
};

namespace {

using State = ClipboardText::State;

#ifdef __WXGTK__
// The toolkit's answer to one request; owns its hold on the state.
void OnText(void* /*clipboard*/, const char* text, void* data) {
    // Takes back the heap-allocated shared_ptr given as the request's data and frees it on return,
    // ending this request's hold on the State.
    const std::unique_ptr<std::shared_ptr<State>> hold(static_cast<std::shared_ptr<State>*>(data));
    State& state = **hold;
    // Cleared even when the owner is gone, so the flag always ends its wait.
    state.waiting = false;
    if (!state.alive) return;
    // A null answer, meaning no text on the clipboard, becomes an empty string.
    state.receive(text ? wxString::FromUTF8(text) : wxString());
}

// Asks GTK for the CLIPBOARD selection's text; false where GTK is not there.
bool RequestFromGtk(const std::shared_ptr<State>& state) {
    using Intern = void* (*)(const char*, int);
    using GetClipboard = void* (*)(void*);
    using TextReceived = void (*)(void*, const char*, void*);
    using RequestText = void (*)(void*, TextReceived, void*);
    static const auto intern = RuntimeCall<Intern>("gdk_atom_intern");
    static const auto get = RuntimeCall<GetClipboard>("gtk_clipboard_get");
    static const auto request = RuntimeCall<RequestText>("gtk_clipboard_request_text");
    if (!intern || !get || !request) return false;
    void* clipboard = get(intern("CLIPBOARD", 0));
    if (!clipboard) return false;
    // Set before the call, so an answer given during the call still leaves it false.
    state->waiting = true;
    request(clipboard, &OnText, new std::shared_ptr<State>(state));
    return true;
}
#endif

// Elsewhere the toolkit's own call, which answers at once there.
wxString ReadWithToolkit() {
    wxString text;
    // An already open clipboard, or one that fails to open, gives empty text.
    if (wxTheClipboard->IsOpened() || !wxTheClipboard->Open()) return text;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) text = data.GetText();
    }
    wxTheClipboard->Close();
    return text;
}

}  // namespace

ClipboardText::ClipboardText(Receiver receive) : state_(std::make_shared<State>()) {
    state_->receive = std::move(receive);
}

// Only marks the State; it lives on while a pending request still holds it.
ClipboardText::~ClipboardText() { state_->alive = false; }

bool ClipboardText::Request() {
    if (state_->waiting) return false;
#ifdef __WXGTK__
    if (RequestFromGtk(state_)) return true;
#endif
    // Reached when GTK's calls are missing or give no clipboard; the receiver is then called
    // before Request returns.
    state_->receive(ReadWithToolkit());
    return true;
}

bool ClipboardText::Waiting() const { return state_->waiting; }

}  // namespace quillmere
