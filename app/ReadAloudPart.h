// Read aloud in the window: the keys and the page's menu start it, pause
// and resume it, stop it, move to the next or previous verse and change the
// speed; the verse being read is marked in the page and kept in view. What
// is read comes from the core (session/ReadAloud.h); the system's voice is
// opened the first time a page is read, and when there is none the reader
// is told so once.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/SpeechVoice.h"
#include "render/Page.h"
#include "session/ReadAloud.h"
#include "session/Shortcuts.h"

namespace quillmere {

class PageViewWindow;

class ReadAloudPart {
public:
    // tell: shows the reader a message (no speech service).
    ReadAloudPart(PageViewWindow& view, Page& page, std::function<void(const std::string&)> tell);
    ~ReadAloudPart();

    // The read-aloud actions of the shortcut table; false for any other.
    bool Perform(ShortcutAction action);
    // A page was shown: a verse being read stays marked if the page holds it;
    // otherwise the reading stops.
    void PageShown();

    // Tests and the timing program: a voice of their own instead of the
    // system's, and what the reading does.
    void SetVoice(std::unique_ptr<SpeechVoice> voice);
    bool VoiceOpened() const { return voice_ != nullptr; }
    const ReadAloud* Reading() const { return reading_.get(); }
    // From the read-aloud command to the first words handed to the voice.
    double LastStartMilliseconds() const { return lastStartMilliseconds_; }

private:
    bool OpenVoice();
    void Start();

    PageViewWindow& view_;
    Page& page_;
    std::function<void(const std::string&)> tell_;
    std::unique_ptr<SpeechVoice> voice_;
    std::unique_ptr<ReadAloud> reading_;
    bool told_ = false;
    double lastStartMilliseconds_ = -1;
    // Reports of the voice that arrive after the part is gone are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quillmere
