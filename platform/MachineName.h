// The name the system gives this machine, shown to the reader on the other
// machines that share a sync folder ("from laptop: 3 notes").
#pragma once

#include <string>

namespace quillmere {

// The machine's name (UTF-8); "" when the system does not say.
std::string MachineName();

}  // namespace quillmere
