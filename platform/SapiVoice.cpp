// The system's voice on Windows: the system's speech (SAPI), behind the same
// small interface as speech-dispatcher on Linux. The voice tells of a text
// spoken through by a message to the thread that made it (the window's), so
// `spoken` is called on that thread.
#ifdef _WIN32

#include <map>

#include <windows.h>
#include <sapi.h>

#include "platform/SpeechVoice.h"

namespace quillmere {

namespace {

std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

class SapiVoice : public SpeechVoice {
public:
    SapiVoice(ISpVoice* voice, bool uninitialize) : voice_(voice), uninitialize_(uninitialize) {}
    // Asks to be told when a text has been spoken through; false when the
    // voice cannot tell (a voice whose calls are only stubs, as Wine's),
    // as read aloud could then never go on to the next verse.
    bool Listen() {
        const ULONGLONG interest = SPFEI(SPEI_END_INPUT_STREAM);
        return SUCCEEDED(voice_->SetInterest(interest, interest)) &&
               SUCCEEDED(voice_->SetNotifyCallbackFunction(&SapiVoice::Notified, 0, reinterpret_cast<LPARAM>(this)));
    }
    ~SapiVoice() override {
        voice_->SetNotifySink(nullptr);
        voice_->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
        voice_->Release();
        if (uninitialize_) ::CoUninitialize();
    }

    bool Speak(const std::string& text, std::function<void()> spoken) override {
        ULONG stream = 0;
        const std::wstring wide = Wide(text);
        if (FAILED(voice_->Speak(wide.c_str(), SPF_ASYNC | SPF_IS_NOT_XML, &stream))) return false;
        pending_[stream] = std::move(spoken);
        return true;
    }
    void Pause() override { voice_->Pause(); }
    void Resume() override { voice_->Resume(); }
    void Cancel() override {
        pending_.clear();
        voice_->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
    }
    // SAPI's rates run from -10 to 10.
    void SetRate(int rate) override { voice_->SetRate(rate / 10); }

private:
    static void __stdcall Notified(WPARAM, LPARAM self) { reinterpret_cast<SapiVoice*>(self)->TakeEvents(); }

    void TakeEvents() {
        SPEVENT event;
        ULONG fetched = 0;
        while (voice_->GetEvents(1, &event, &fetched) == S_OK && fetched == 1) {
            if (event.eEventId != SPEI_END_INPUT_STREAM) continue;
            const auto it = pending_.find(event.ulStreamNum);
            if (it == pending_.end()) continue;
            std::function<void()> spoken = std::move(it->second);
            pending_.erase(it);
            if (spoken) spoken();
        }
    }

    ISpVoice* voice_;
    bool uninitialize_;
    std::map<ULONG, std::function<void()>> pending_;
};

}  // namespace

std::unique_ptr<SpeechVoice> OpenSystemVoice(std::string& why) {
    const HRESULT init = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const bool uninitialize = SUCCEEDED(init);
    ISpVoice* voice = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice, reinterpret_cast<void**>(&voice))) ||
        !voice) {
        if (uninitialize) ::CoUninitialize();
        why = "the system's speech (SAPI) is not available";
        return nullptr;
    }
    auto sapi = std::make_unique<SapiVoice>(voice, uninitialize);
    if (!sapi->Listen()) {
        why = "the system's speech (SAPI) does not say when it has spoken a text";
        return nullptr;
    }
    return sapi;
}

}  // namespace quillmere

#endif
