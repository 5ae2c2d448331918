// Reads the text on the clipboard without waiting for the program that owns
// it. The toolkit's reading call waits in a loop of its own, and on X11 that
// wait can end early (when another program takes the clipboard meanwhile);
// the owner's late answer is then written into memory the call no longer
// has. So the text is asked for here and handed over when it arrives.
#pragma once

#include <functional>
#include <memory>

#include <wx/string.h>

namespace quillmere {

class ClipboardText {
public:
    // Called with the clipboard's text, empty when it holds none.
    using Receiver = std::function<void(const wxString& text)>;

    explicit ClipboardText(Receiver receive);
    // An answer that arrives afterwards is dropped.
    ~ClipboardText();
    ClipboardText(const ClipboardText&) = delete;
    ClipboardText& operator=(const ClipboardText&) = delete;

    // Asks for the text, unless an earlier request is still unanswered
    // (false then). The answer may come at once or later.
    bool Request();
    bool Waiting() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace quillmere
