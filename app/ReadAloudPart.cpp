/*
 * Ties the core ReadAloud to the page view and its shortcut keys. The system voice is opened
 * lazily the first time reading starts, and one ReadAloud is built on it and kept until the voice
 * is replaced. The voice reports from its own thread, so its callbacks are posted to the window's
 * loop with CallAfter. There they run only while the shared alive_ flag is still true, and the
 * destructor clears that flag first. PageShown keeps the mark in step with the page, or stops the
 * reading when the page no longer holds the verse.
 */
#include "app/ReadAloudPart.h"

#include <algorithm>

#include <wx/app.h>

#include "app/PageViewWindow.h"

namespace quillmere {

ReadAloudPart::ReadAloudPart(PageViewWindow& view, Page& page, std::function<void(const std::string&)> tell)
    : view_(view), page_(page), tell_(std::move(tell)) {}

// The flag is cleared before anything is destroyed, so calls already queued are dropped. The
// reading is destroyed before the voice because it was built on a reference to *voice_.
ReadAloudPart::~ReadAloudPart() {
    *alive_ = false;
    reading_.reset();
    voice_.reset();
}

void ReadAloudPart::SetVoice(std::unique_ptr<SpeechVoice> voice) {
    // The old reading refers to the old voice, so it is dropped. OpenVoice builds a new one on the
    // next start.
    reading_.reset();
    voice_ = std::move(voice);
}

// Each call without a voice tries the system voice again, but told_ limits the message to the
// first failure.
bool ReadAloudPart::OpenVoice() {
    if (!voice_) {
        std::string why;
        voice_ = OpenSystemVoice(why);
        if (!voice_) {
            if (!told_) {
                told_ = true;
                const std::string message = "Read aloud needs a speech service, and none was found: " + why + ".";
                view_.Announce(message);
                tell_(message);
            }
            return false;
        }
    }
    if (!reading_) {
        reading_ = std::make_unique<ReadAloud>(*voice_);
        // A weak pointer lets a queued call find out, once the part is destroyed, that the flag is
        // gone.
        std::weak_ptr<bool> alive = alive_;
        // The voice reports from a thread of its own; the reading goes on
        // on the window's.
        reading_->toOwnThread = [alive](std::function<void()> call) {
            wxTheApp->CallAfter([alive, call = std::move(call)] {
                // The reading's own call runs on the window's thread, and only while the part is
                // alive.
                if (const auto a = alive.lock(); a && *a) call();
            });
        };
        // Said after the key or report that led to it has been handled,
        // as the reading itself has ended by then.
        reading_->onRefused = [this, alive] {
            wxTheApp->CallAfter([this, alive] {
                if (const auto a = alive.lock(); !a || !*a) return;
                const std::string message = "Read aloud stopped: the speech service did not take the text.";
                view_.Announce(message);
                tell_(message);
            });
        };
        // Marks the verse being read; no verse gives an empty link, which clears the mark.
        reading_->onVerse = [this](std::optional<VerseIndex> verse) {
            view_.MarkReading(verse ? VerseLinkOf(*verse) : std::string());
        };
    }
    return true;
}

void ReadAloudPart::Start() {
    // The timing starts before the voice is opened, so a first start includes opening it. It is
    // recorded only when a reading actually starts.
    const auto began = std::chrono::steady_clock::now();
    if (!OpenVoice()) return;
    const std::vector<int>& pageVerses = page_.LastPageVerses();
    if (pageVerses.empty()) {
        view_.Announce("This page has no verses to read aloud.");
        return;
    }
    const std::string selection = view_.CurrentSelection().utf8_string();
    // The page's verses are narrowed by the current selection and by the verse link at the reading
    // position.
    const std::vector<int> verses = VersesToRead(pageVerses, selection, view_.VerseLinkAtReadingPosition());
    reading_->Start(ReadingSequence(verses, page_.preferences()));
    lastStartMilliseconds_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
}

bool ReadAloudPart::Perform(ShortcutAction action) {
    using enum ShortcutAction;
    if (action == ReadAloud) {
        Start();
        return true;
    }
    // Any action outside the read-aloud set returns false so other handlers can take it.
    if (action != ReadPause && action != ReadStop && action != ReadNext && action != ReadPrevious &&
        action != ReadFaster && action != ReadSlower)
        return false;
    // With no reading yet these keys are still consumed, and they do nothing.
    if (!reading_) return true;
    switch (action) {
        case ReadPause: reading_->TogglePause(); break;
        case ReadStop: reading_->Stop(); break;
        case ReadNext: reading_->Next(); break;
        case ReadPrevious: reading_->Previous(); break;
        case ReadFaster: reading_->Faster(); break;
        case ReadSlower: reading_->Slower(); break;
        default: break;
    }
    return true;
}

void ReadAloudPart::PageShown() {
    if (!reading_) return;
    const auto verse = reading_->CurrentVerse();
    if (!verse) return;
    const std::vector<int>& verses = page_.LastPageVerses();
    // A verse not on the new page stops the reading instead of marking a link that is not there.
    if (std::find(verses.begin(), verses.end(), *verse) == verses.end()) {
        reading_->Stop();
        return;
    }
    view_.MarkReading(VerseLinkOf(*verse));
}

}  // namespace quillmere
