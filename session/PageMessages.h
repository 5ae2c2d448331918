// The messages the page script posts to the window: a kind, a line break,
// and what goes with it ("link\nJohn 3:16", "key\ncs\nF", "scroll\n0,340",
// "shown\n7"). Any text at all gives one of the kinds below; a message of
// no known kind is Unknown, and the window does nothing with it.
#pragma once

#include <string>
#include <string_view>

#include "session/History.h"

namespace quillmere {

struct PageMessage {
    enum Kind {
        Unknown,
        Link,       // text: the link's target as written in the page
        LeftUp,     // text: the selection
        RightUp,    // text: the selection
        SelectAll,  // text: the selection (the whole page)
        Zoom,       // zoom: 1 (wheel up) or -1
        Key,        // text: the DOM key name; ctrl, alt, shift
        Scroll,     // scroll: the page's place; a part that is no number stays 0
        Shown,      // serial, when serialValid
        Complete,   // serial, when serialValid
        // The word under the pointer ("word\nserial\nx,y\nprevious\nnext\nbefore"):
        // serial, scroll (the pointer in the window), the verse links before
        // and after the word (previousLink, nextLink), text: the verse's text
        // up to the end of the word. Study: the same, clicked with a
        // modifier or chosen by key, for the word-study page.
        Word,
        Study,
        PopupTime,  // text: milliseconds from the pointer's move to the popup shown
    };
    Kind kind = Unknown;
    std::string text;
    int zoom = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    ScrollPoint scroll;
    unsigned long serial = 0;
    bool serialValid = false;
    std::string previousLink;
    std::string nextLink;
};

PageMessage ParsePageMessage(std::string_view message);

}  // namespace quillmere
