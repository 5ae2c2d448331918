// The system's voice on Linux: speech-dispatcher, which speaks with the
// reader's own voice and settings. Its client library is loaded here, the
// first time a page is read aloud; only its header's types are used at build
// time (Debian's libspeechd-dev), so the program starts without it and a
// system without it has no voice.
#ifndef _WIN32

#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <type_traits>

#include "platform/SharedLibrary.h"
#include "platform/SpeechVoice.h"

#if __has_include(<speech-dispatcher/libspeechd.h>)
#include <speech-dispatcher/libspeechd.h>
#define QUILLMERE_HAS_SPEECHD 1
#endif

namespace quillmere {

#ifdef QUILLMERE_HAS_SPEECHD

namespace {

struct SpeechdCalls {
    decltype(&spd_open2) open2 = nullptr;
    decltype(&spd_close) close = nullptr;
    decltype(&spd_say) say = nullptr;
    decltype(&spd_pause) pause = nullptr;
    decltype(&spd_resume) resume = nullptr;
    decltype(&spd_cancel) cancel = nullptr;
    decltype(&spd_set_voice_rate) setRate = nullptr;
    decltype(&spd_set_notification_on) notifyOn = nullptr;
};

// The messages given and not yet spoken through, by the service's message
// id; the service calls back on a thread of its own. That thread also reads
// the service's answers, so no lock is held while a call waits for one: a
// message may end before its id is known here, and is then noted as ended.
std::mutex pendingMutex;
std::map<std::size_t, std::function<void()>> pending;
std::set<std::size_t> endedUnknown;

void OnEnd(std::size_t messageId, std::size_t, SPDNotificationType) {
    std::function<void()> spoken;
    {
        std::lock_guard lock(pendingMutex);
        const auto it = pending.find(messageId);
        if (it == pending.end()) {
            endedUnknown.insert(messageId);
            return;
        }
        spoken = std::move(it->second);
        pending.erase(it);
    }
    if (spoken) spoken();
}

void OnCancel(std::size_t messageId, std::size_t, SPDNotificationType) {
    std::lock_guard lock(pendingMutex);
    pending.erase(messageId);
}

class SpeechdVoice : public SpeechVoice {
public:
    SpeechdVoice(SpeechdCalls calls, SPDConnection* connection) : calls_(calls), connection_(connection) {
        connection_->callback_end = OnEnd;
        connection_->callback_cancel = OnCancel;
        calls_.notifyOn(connection_, SPD_END);
        calls_.notifyOn(connection_, SPD_CANCEL);
    }
    ~SpeechdVoice() override {
        {
            std::lock_guard lock(pendingMutex);
            pending.clear();
        }
        calls_.cancel(connection_);
        calls_.close(connection_);
    }

    bool Speak(const std::string& text, std::function<void()> spoken) override {
        const int id = calls_.say(connection_, SPD_TEXT, text.c_str());
        if (id < 0) return false;
        {
            std::lock_guard lock(pendingMutex);
            if (endedUnknown.erase(static_cast<std::size_t>(id)) == 0) {
                pending[static_cast<std::size_t>(id)] = std::move(spoken);
                return true;
            }
        }
        if (spoken) spoken();  // spoken through already
        return true;
    }
    void Pause() override { calls_.pause(connection_); }
    void Resume() override { calls_.resume(connection_); }
    void Cancel() override {
        {
            std::lock_guard lock(pendingMutex);
            pending.clear();
        }
        calls_.cancel(connection_);
    }
    void SetRate(int rate) override { calls_.setRate(connection_, rate); }

private:
    SpeechdCalls calls_;
    SPDConnection* connection_;
};

}  // namespace

std::unique_ptr<SpeechVoice> OpenSystemVoice(std::string& why) {
    // Loaded once and kept: the service's thread calls into it.
    static SharedLibrary* library = new SharedLibrary("libspeechd.so.2");
    if (!library->IsLoaded()) {
        why = "speech-dispatcher is not installed (" + library->Error() + ")";
        return nullptr;
    }
    SpeechdCalls calls;
    const auto find = [](auto& call, const char* name) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library->Symbol(name));
        return call != nullptr;
    };
    if (!(find(calls.open2, "spd_open2") && find(calls.close, "spd_close") && find(calls.say, "spd_say") &&
          find(calls.pause, "spd_pause") && find(calls.resume, "spd_resume") && find(calls.cancel, "spd_cancel") &&
          find(calls.setRate, "spd_set_voice_rate") && find(calls.notifyOn, "spd_set_notification_on"))) {
        why = "the speech-dispatcher library lacks a function the program uses";
        return nullptr;
    }
    char* error = nullptr;
    SPDConnection* connection = calls.open2("quillmere", "read-aloud", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    if (!connection) {
        why = "speech-dispatcher does not answer";
        if (error) {
            why += std::string(" (") + error + ")";
            std::free(error);
        }
        return nullptr;
    }
    return std::make_unique<SpeechdVoice>(calls, connection);
}

#else

std::unique_ptr<SpeechVoice> OpenSystemVoice(std::string& why) {
    why = "this program was built without speech-dispatcher";
    return nullptr;
}

#endif

}  // namespace quillmere

#endif
