// The system's voice on Linux: speech-dispatcher, which speaks with the
// reader's own voice and settings. Its client library is loaded here, the
// first time a page is read aloud; only its header's types are used at build
// time (Debian's libspeechd-dev), so the program starts without it and a
// system without it has no voice.
#ifndef _WIN32

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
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
// Never destroyed: the service's thread may still call in while the program ends.
std::mutex& pendingMutex = *new std::mutex;
std::map<std::size_t, std::function<void()>>& pending = *new std::map<std::size_t, std::function<void()>>;
std::set<std::size_t>& endedUnknown = *new std::set<std::size_t>;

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

// Every call into the service is made on a thread of the voice's own: the
// service answers each call, and one that has stopped answering (its audio
// output stuck, as with no sound device) must not hold the window. Calls
// queue in order; a cancel drops the texts queued and not yet handed over.
// The thread shares the queue and the connection with the voice, so that a
// voice closed while its thread waits for the service leaves that thread
// what it uses.
class SpeechdVoice : public SpeechVoice {
public:
    struct State;
    SpeechdVoice(std::shared_ptr<State> state, std::thread worker) : state_(std::move(state)), worker_(std::move(worker)) {}
    ~SpeechdVoice() override {
        {
            std::lock_guard lock(pendingMutex);
            pending.clear();
        }
        State& state = *state_;
        {
            std::lock_guard lock(state.mutex);
            state.queue.clear();
            state.queue.push_back({Call::Cancel});
            state.closing = true;
        }
        state.changed.notify_all();
        // A service that does not answer keeps its thread: the window closes
        // without waiting for it, and the connection is left to the process's end.
        std::unique_lock lock(state.mutex);
        if (state.changed.wait_for(lock, std::chrono::seconds(1), [&state] { return state.finished; })) {
            lock.unlock();
            worker_.join();
        } else {
            lock.unlock();
            worker_.detach();
        }
    }

    bool Speak(const std::string& text, std::function<void()> spoken) override {
        if (state_->broken) return false;
        Queue({Call::Say, text, std::move(spoken)});
        return true;
    }
    void Pause() override { Queue({Call::Pause}); }
    void Resume() override { Queue({Call::Resume}); }
    void Cancel() override {
        {
            std::lock_guard lock(pendingMutex);
            pending.clear();
        }
        {
            std::lock_guard lock(state_->mutex);
            std::erase_if(state_->queue, [](const Task& task) { return task.call == Call::Say; });
        }
        Queue({Call::Cancel});
    }
    void SetRate(int rate) override { Queue({Call::Rate, {}, {}, rate}); }

    enum class Call { Say, Pause, Resume, Cancel, Rate };
    struct Task {
        Call call = Call::Cancel;
        std::string text = {};
        std::function<void()> spoken = {};
        int rate = 0;
    };
    struct State {
        SpeechdCalls calls;
        SPDConnection* connection = nullptr;
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<Task> queue;
        bool opened = false;  // the connection made, or refused (connection null)
        std::string openError;
        bool closing = false;
        bool finished = false;
        std::atomic<bool> broken = false;
    };

    // The voice's thread: connects, then makes the calls queued, in order,
    // and closes the connection when the voice is closed.
    static void Run(State& state) {
        char* error = nullptr;
        SPDConnection* connection =
            state.calls.open2("quillmere", "read-aloud", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
        if (connection) {
            connection->callback_end = OnEnd;
            connection->callback_cancel = OnCancel;
            state.calls.notifyOn(connection, SPD_END);
            state.calls.notifyOn(connection, SPD_CANCEL);
        }
        {
            std::lock_guard lock(state.mutex);
            state.connection = connection;
            state.opened = true;
            if (error) state.openError = error;
        }
        if (error) std::free(error);
        state.changed.notify_all();
        if (connection) {
            Work(state);
            state.calls.close(connection);
        }
        {
            std::lock_guard lock(state.mutex);
            state.finished = true;
        }
        state.changed.notify_all();
    }

private:

    void Queue(Task task) {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->closing) return;
            state_->queue.push_back(std::move(task));
        }
        state_->changed.notify_all();
    }

    static void Work(State& state) {
        for (;;) {
            Task task;
            {
                std::unique_lock lock(state.mutex);
                state.changed.wait(lock, [&state] { return !state.queue.empty() || state.closing; });
                if (state.queue.empty()) return;
                task = std::move(state.queue.front());
                state.queue.pop_front();
            }
            Run(state, task);
        }
    }

    static void Run(State& state, Task& task) {
        const SpeechdCalls& calls = state.calls;
        SPDConnection* connection = state.connection;
        switch (task.call) {
            case Call::Say: {
                const int id = calls.say(connection, SPD_TEXT, task.text.c_str());
                if (id < 0) {
                    // The service refused it: the reading goes on to the next
                    // text, which is then refused at once and ends it.
                    state.broken = true;
                    if (task.spoken) task.spoken();
                    return;
                }
                {
                    std::lock_guard lock(pendingMutex);
                    if (endedUnknown.erase(static_cast<std::size_t>(id)) == 0) {
                        pending[static_cast<std::size_t>(id)] = std::move(task.spoken);
                        return;
                    }
                }
                if (task.spoken) task.spoken();  // spoken through already
                return;
            }
            case Call::Pause: calls.pause(connection); return;
            case Call::Resume: calls.resume(connection); return;
            case Call::Cancel: calls.cancel(connection); return;
            case Call::Rate: calls.setRate(connection, task.rate); return;
        }
    }

    std::shared_ptr<State> state_;
    std::thread worker_;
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
    // The service is started on demand the first time, which takes a
    // moment; one that does not answer within a few seconds is reported as
    // such, and its thread left to give up on its own.
    auto state = std::make_shared<SpeechdVoice::State>();
    state->calls = calls;
    std::thread worker([state] { SpeechdVoice::Run(*state); });
    std::unique_lock lock(state->mutex);
    if (!state->changed.wait_for(lock, std::chrono::seconds(5), [&state] { return state->opened; })) {
        state->closing = true;
        lock.unlock();
        worker.detach();
        why = "speech-dispatcher does not answer";
        return nullptr;
    }
    if (!state->connection) {
        why = "speech-dispatcher does not answer";
        if (!state->openError.empty()) why += " (" + state->openError + ")";
        lock.unlock();
        worker.join();
        return nullptr;
    }
    lock.unlock();
    return std::make_unique<SpeechdVoice>(std::move(state), std::move(worker));
}

#else

std::unique_ptr<SpeechVoice> OpenSystemVoice(std::string& why) {
    why = "this program was built without speech-dispatcher";
    return nullptr;
}

#endif

}  // namespace quillmere

#endif
