// A download over HTTP or HTTPS through Windows' own stack (WinHTTP): the
// proxy and the certificates are the system's, and no TLS library comes
// with the program. The module plugin's transport uses it on Windows; on
// Linux the module library downloads with its own.
#pragma once

#ifdef _WIN32

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quillmere {

struct HttpDownload {
    enum class Outcome {
        Done,        // the whole body, with a success status
        Failed,      // an error status, a body cut short, a write that failed
        NoAnswer,    // no connection, or no answer in time
        Cancelled,   // the progress call asked to stop
    };
    Outcome outcome = Outcome::Failed;
    int status = 0;       // the HTTP status (0 when none came)
    std::string message;  // what went wrong, in words
};

// Fetches url (http:// or https://). Each piece of the body goes to write
// (false stops the download: Failed), but only once the server has said
// that it sends the thing asked for; progress is told the announced length
// (0 when there is none) and the bytes so far, and returns false to cancel.
// timeoutMillis bounds the connection and each wait for data.
// unverifiedPeerAllowed takes an HTTPS server whose certificate Windows
// does not trust.
HttpDownload HttpGet(std::string_view url, long timeoutMillis, bool unverifiedPeerAllowed,
                     const std::function<bool(const char* data, std::size_t size)>& write,
                     const std::function<bool(std::uint64_t total, std::uint64_t done)>& progress);

}  // namespace quillmere

#endif
