// A library action that reaches the network (refreshing a repository,
// installing a module), run on a worker thread while a progress window
// shows how far it has come and offers Cancel.
#pragma once

#include <string>

#include "session/LibraryActions.h"
#include "settings/Settings.h"

class wxWindow;

namespace quillmere {

// Runs the action and returns its message for the library page. The
// window stays responsive; the settings are not touched by the transfer.
std::string RunLibraryTransfer(wxWindow* parent, const LibraryAction& action, Settings& settings);

}  // namespace quillmere
