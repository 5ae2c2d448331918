// A voice for the read-aloud tests: it keeps what it is told, and speaks a
// text through when the test says so.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/SpeechVoice.h"

namespace quillmere {

class RecordingVoice : public SpeechVoice {
public:
    std::vector<std::string> spoken;   // texts handed over, in order
    std::vector<std::string> calls;    // "pause", "resume", "cancel", "rate -10"
    std::vector<std::function<void()>> pending;
    bool refuse = false;  // the service takes no text (as a stub voice)

    bool Speak(const std::string& text, std::function<void()> done) override {
        if (refuse) return false;
        spoken.push_back(text);
        pending.push_back(std::move(done));
        return true;
    }
    void Pause() override { calls.push_back("pause"); }
    void Resume() override { calls.push_back("resume"); }
    void Cancel() override {
        calls.push_back("cancel");
        pending.clear();
    }
    void SetRate(int rate) override { calls.push_back("rate " + std::to_string(rate)); }
    // The oldest text given is spoken through.
    void Finish() {
        ASSERT_FALSE(pending.empty());
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        done();
    }
};

}  // namespace quillmere
