/*
 * Runs a library action on a worker thread while the calling thread drives a progress dialog. The
 * two threads share one TransferState: the worker writes the fraction, the message and the result
 * under its mutex and raises done last. The window loop polls that state every 50 ms and pulses or
 * advances the dialog. It turns the dialog's Cancel into the atomic cancel flag that the action
 * receives, and joins the worker only after done is seen.
 */
#include "app/LibraryTransfer.h"

#include <atomic>
#include <mutex>
#include <thread>

#include <wx/progdlg.h>
#include <wx/utils.h>

namespace quillmere {

namespace {

// What the worker last reported, read by the window's thread.
struct TransferState {
    std::mutex mutex;
    // A negative fraction means no amount is known yet, so the loop pulses the dialog instead of
    // setting a value.
    double fraction = -1;
    std::string message;
    std::atomic<bool> done{false};
    std::atomic<bool> cancel{false};
    std::string result;
};

wxString Title(const LibraryAction& action) {
    if (action.kind == LibraryAction::Kind::Refresh) return "Refreshing " + wxString::FromUTF8(action.repository);
    return "Installing " + wxString::FromUTF8(action.module);
}

}  // namespace

std::string RunLibraryTransfer(wxWindow* parent, const LibraryAction& action, Settings& settings) {
    TransferState state;
    // The transfer actions change no settings; the worker gets a copy of
    // nothing it could share with the window.
    Settings unused;
    (void)settings;
    std::thread worker([&state, &action, &unused] {
        const auto progress = [&state](double fraction, std::string_view message) {
            const std::lock_guard lock(state.mutex);
            state.fraction = fraction;
            if (!message.empty()) state.message = std::string(message);
        };
        std::string result = PerformLibraryAction(action, unused, progress, state.cancel);
        {
            const std::lock_guard lock(state.mutex);
            state.result = std::move(result);
        }
        // done is raised only after the result is stored, so the loop never ends before the result
        // is in place.
        state.done = true;
    });

    {
        // The maximum is 1000 and fractions are scaled by 999, so a fraction of 1.0 gives 999 and
        // stays below the maximum at which wxPD_AUTO_HIDE would hide the dialog.
        wxProgressDialog dialog(Title(action), "Connecting...", 1000, parent,
                                wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_AUTO_HIDE);
        while (!state.done) {
            double fraction;
            std::string message;
            {
                const std::lock_guard lock(state.mutex);
                fraction = state.fraction;
                message = state.message;
            }
            const wxString text = message.empty() ? wxString("Connecting...") : wxString::FromUTF8(message);
            const bool goOn = fraction >= 0 ? dialog.Update(static_cast<int>(fraction * 999), text) : dialog.Pulse(text);
            // Cancel only raises the flag; the loop keeps polling until the worker itself finishes
            // and sets done.
            if (!goOn) state.cancel = true;
            wxMilliSleep(50);
        }
    }
    // The join comes after the dialog's scope ends, so the dialog is gone before the wait on the
    // worker begins.
    worker.join();
    return state.result;
}

}  // namespace quillmere
