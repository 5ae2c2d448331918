// The system's voice, as read aloud uses it: one small interface with
// speech-dispatcher behind it on Linux (its client library loaded the first
// time a page is read aloud, so nothing of it is loaded at start-up) and the
// system's speech (SAPI) on Windows; the tests give read aloud a voice that
// records what it is told.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace quillmere {

class SpeechVoice {
public:
    virtual ~SpeechVoice() = default;
    // Hands the text to the speech service, after whatever it is speaking;
    // `spoken` is called once the text has been spoken through (not when it
    // was cancelled), from any thread. False when the service refused it.
    virtual bool Speak(const std::string& text, std::function<void()> spoken) = 0;
    // Pauses in the middle of the text when the service can; Resume goes on
    // from there.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Stops at once and drops everything given and not yet spoken.
    virtual void Cancel() = 0;
    // -100 (slowest) .. 100 (fastest); 0 is the reader's own speed.
    virtual void SetRate(int rate) = 0;
};

// The system's voice, opened now; null, with why in `why`, when there is no
// speech service (the library not installed, or its service not answering).
std::unique_ptr<SpeechVoice> OpenSystemVoice(std::string& why);

}  // namespace quillmere
