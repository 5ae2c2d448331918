// The popup of the original word under the pointer: the part of the page
// script that finds the word and shows the popup over the page (the page's
// HTML stays as it was built), and the window's side that asks the core
// about the word. Ctrl or Alt + click on a word, or Ctrl + Enter while its
// popup is shown, opens the word-study page of its number.
#pragma once

#include <functional>
#include <string>

#include "session/PageMessages.h"

namespace quillmere {

// The script's part, added to the page script.
const char* WordPopupScript();

class WordPopup {
public:
    // Answers a Word message: the popup's HTML for the word, or the script
    // that hides it.
    std::string ScriptFor(const PageMessage& message) const;
    // The word-study query of a Study message's word; empty when it has no
    // number.
    std::string StudyQueryFor(const PageMessage& message) const;
    // The last time from the pointer's move to the popup shown, as the page
    // measured it; -1 before the first.
    void NoteTime(const std::string& milliseconds);
    double LastPopupMilliseconds() const { return lastMilliseconds_; }
    // Of that, the time until the window's answer reached the page (the
    // rest is the wait for the next frame).
    double LastAnswerMilliseconds() const { return lastAnswerMilliseconds_; }
    int PopupsShown() const { return popupsShown_; }

private:
    double lastMilliseconds_ = -1;
    double lastAnswerMilliseconds_ = -1;
    int popupsShown_ = 0;
};

}  // namespace quillmere
