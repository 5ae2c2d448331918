// Read aloud: what is spoken for a page (its verses one by one, from the
// verse at the reading position or the selected ones, with the settings'
// choices of headings and verse numbers applied), and the reading itself,
// verse by verse through a voice (platform/SpeechVoice.h), with pause,
// resume, stop, the next and previous verse and the speed.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/VerseStore.h"
#include "platform/SpeechVoice.h"
#include "settings/Preferences.h"

namespace quillmere {

struct SpokenVerse {
    VerseIndex verse = 0;
    std::string text;  // as the voice is given it
    friend bool operator==(const SpokenVerse&, const SpokenVerse&) = default;
};

// A verse's text as words to speak: the supplied words without their
// brackets, a psalm's title without its marks and ended as a sentence.
std::string SpeakableVerseText(std::string_view verseText);

// The verses in page order, each as spoken: "John chapter 3." (or "Psalm
// 23.") before the first verse read and each verse of another chapter when
// the headings are read, "Verse 16." before each verse when the numbers are.
std::vector<SpokenVerse> ReadingSequence(std::span<const int> verses, const Preferences& preferences);

// The verse link of a verse in the pages: "related:John 3:16".
std::string VerseLinkOf(VerseIndex verse);

// Where reading starts in the page's verses: at the verse a verse link
// names ("related:John 3:17" or "John 3:17", the link at the reading
// position); the first verse when the link names none of them.
std::size_t ReadingStart(std::span<const int> pageVerses, std::string_view verseLink);

// The verses to read: the selected ones when the selection holds words of
// the page's verses, otherwise the page's verses from the one at the
// reading position on.
std::vector<int> VersesToRead(std::span<const int> pageVerses, std::string_view selection,
                              std::string_view verseLinkAtPosition);

class ReadAloud {
public:
    // Speed steps of the voice's rate (-100 .. 100).
    static constexpr int RateStep = 10;

    explicit ReadAloud(SpeechVoice& voice) : voice_(voice) {}

    // Called each time the verse being read changes: the verse, or none
    // once the reading has stopped or ended.
    std::function<void(std::optional<VerseIndex>)> onVerse;
    // Called when the voice does not take a verse's text: the reading has
    // ended there.
    std::function<void()> onRefused;
    // Carries the voice's report that a text was spoken through (which may
    // come from another thread) to the thread the reading runs on; by
    // default it calls at once.
    std::function<void(std::function<void()>)> toOwnThread = [](std::function<void()> call) { call(); };

    // Reads the verses from the first; what was being read stops.
    void Start(std::vector<SpokenVerse> verses);
    void Stop();
    void TogglePause();
    void Next() { MoveBy(1); }
    void Previous() { MoveBy(-1); }
    void Faster() { ChangeRate(RateStep); }
    void Slower() { ChangeRate(-RateStep); }

    bool Reading() const { return at_ < verses_.size(); }
    bool Paused() const { return paused_; }
    std::optional<VerseIndex> CurrentVerse() const;
    int Rate() const { return rate_; }

private:
    void SpeakCurrent();
    void Spoken(unsigned long utterance);
    void MoveBy(int step);
    void ChangeRate(int by);
    void Announce();

    SpeechVoice& voice_;
    std::vector<SpokenVerse> verses_;
    std::size_t at_ = 0;
    bool paused_ = false;
    // The current verse waits to be handed to the voice (moved to while
    // paused).
    bool unspoken_ = false;
    int rate_ = 0;
    // Counts the texts handed over: a report for an earlier one (spoken
    // through just as it was cancelled) is dropped.
    unsigned long utterance_ = 0;
};

}  // namespace quillmere
