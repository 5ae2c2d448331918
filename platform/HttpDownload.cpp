/*
 * Runs one HTTP or HTTPS GET on Windows through WinHTTP, streaming the body to a callback and
 * reporting progress, and sums up the end as an HttpDownload with an outcome, a message and the
 * status. HttpGet splits the URL, opens session, connection and request in turn, sends, checks the
 * status, then reads in 64 KiB blocks until the body ends. Every failure returns at once and the
 * Handle objects close what was opened.
 */
#include "platform/HttpDownload.h"

#ifdef _WIN32

#include <windows.h>
#include <winhttp.h>

#include <vector>

#include "platform/FileNames.h"

namespace quillmere {

namespace {

// Closes a WinHTTP handle when it goes.
struct Handle {
    // Destroyed in reverse order of declaration, HttpGet's handles close the request first, then
    // the connection, then the session.
    HINTERNET h = nullptr;
    explicit Handle(HINTERNET handle) : h(handle) {}
    ~Handle() {
        if (h) ::WinHttpCloseHandle(h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    explicit operator bool() const { return h != nullptr; }
};

HttpDownload Result(HttpDownload::Outcome outcome, std::string message, int status = 0) {
    HttpDownload d;
    d.outcome = outcome;
    d.status = status;
    d.message = std::move(message);
    return d;
}

// The last error of a WinHTTP call, as an outcome: a timeout, a name or a
// connection that fails, is no answer; anything else a failure.
HttpDownload LastError(std::string_view what) {
    const DWORD error = ::GetLastError();
    // These four errors mean no server answered; every other error counts as Failed.
    const bool noAnswer = error == ERROR_WINHTTP_TIMEOUT || error == ERROR_WINHTTP_CANNOT_CONNECT ||
                          error == ERROR_WINHTTP_NAME_NOT_RESOLVED || error == ERROR_WINHTTP_CONNECTION_ERROR;
    return Result(noAnswer ? HttpDownload::Outcome::NoAnswer : HttpDownload::Outcome::Failed,
                  std::string(what) + " (WinHTTP error " + std::to_string(error) + ")");
}

bool QueryNumber(HINTERNET request, DWORD which, std::uint64_t& number) {
    wchar_t text[32] = {};
    // The size is in bytes, not characters, as WinHttpQueryHeaders expects.
    DWORD size = sizeof text;
    if (!::WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, text, &size, WINHTTP_NO_HEADER_INDEX))
        return false;
    number = 0;
    // Only leading digits count: "1024" gives 1024, and a header with none gives 0 while still
    // returning true.
    for (const wchar_t* c = text; *c >= L'0' && *c <= L'9'; ++c) number = number * 10 + static_cast<unsigned>(*c - L'0');
    return true;
}

}  // namespace

HttpDownload HttpGet(std::string_view url, long timeoutMillis, bool unverifiedPeerAllowed,
                     const std::function<bool(const char*, std::size_t)>& write,
                     const std::function<bool(std::uint64_t, std::uint64_t)>& progress) {
    const std::wstring wideUrl = NativePath(url).wstring();
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // Lengths of -1 make WinHttpCrackUrl point each part into wideUrl rather than copy it; the
    // parts are copied into host and path straight away.
    parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength =
        static_cast<DWORD>(-1);
    if (wideUrl.empty() || !::WinHttpCrackUrl(wideUrl.c_str(), 0, 0, &parts))
        return Result(HttpDownload::Outcome::Failed, "not a web address: " + std::string(url));
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
        return Result(HttpDownload::Outcome::Failed, "not an HTTP address: " + std::string(url));
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    // The extra info is the query string, e.g. "?a=1", which must travel with the path.
    path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty()) path = L"/";

    const Handle session(::WinHttpOpen(L"Quillmere", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                       WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) return LastError("the web connection cannot be opened");
    const int timeout = timeoutMillis > 0 ? static_cast<int>(timeoutMillis) : 0;
    ::WinHttpSetTimeouts(session.h, timeout, timeout, timeout, timeout);
    const Handle connection(::WinHttpConnect(session.h, host.c_str(), parts.nPort, 0));
    if (!connection) return LastError("no connection to the server");
    const Handle request(::WinHttpOpenRequest(connection.h, L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                              WINHTTP_DEFAULT_ACCEPT_TYPES,
                                              parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
    if (!request) return LastError("the request cannot be made");
    if (unverifiedPeerAllowed && parts.nScheme == INTERNET_SCHEME_HTTPS) {
        DWORD flags = SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_CERT_DATE_INVALID |
                      SECURITY_FLAG_IGNORE_CERT_CN_INVALID | SECURITY_FLAG_IGNORE_CERT_WRONG_USAGE;
        ::WinHttpSetOption(request.h, WINHTTP_OPTION_SECURITY_FLAGS, &flags, sizeof flags);
    }
    if (!::WinHttpSendRequest(request.h, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !::WinHttpReceiveResponse(request.h, nullptr))
        return LastError("the server did not answer");

    std::uint64_t status = 0;
    // If the status cannot be read it stays 0 and the download fails as "the server answered 0".
    QueryNumber(request.h, WINHTTP_QUERY_STATUS_CODE, status);
    if (status < 200 || status >= 300)
        return Result(HttpDownload::Outcome::Failed, "the server answered " + std::to_string(status),
                      static_cast<int>(status));
    std::uint64_t total = 0;
    // Without a Content-Length, total is 0, which progress receives as an unknown size, and no
    // length check is made at the end.
    const bool announced = QueryNumber(request.h, WINHTTP_QUERY_CONTENT_LENGTH, total);
    if (!announced) total = 0;

    std::uint64_t done = 0;
    // Progress is asked once before any byte, so a caller can cancel before reading starts.
    if (progress && !progress(total, done))
        return Result(HttpDownload::Outcome::Cancelled, "cancelled", static_cast<int>(status));
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        DWORD got = 0;
        if (!::WinHttpReadData(request.h, buffer.data(), static_cast<DWORD>(buffer.size()), &got)) {
            HttpDownload error = LastError("the download broke off");
            error.status = static_cast<int>(status);
            return error;
        }
        // A read of zero bytes marks the end of the body.
        if (got == 0) break;
        if (write && !write(buffer.data(), got))
            return Result(HttpDownload::Outcome::Failed, "the download cannot be written", static_cast<int>(status));
        done += got;
        if (progress && !progress(total, done))
            return Result(HttpDownload::Outcome::Cancelled, "cancelled", static_cast<int>(status));
    }
    // Example: 500 of an announced 1000 bytes ends as Failed; the bytes already written stay with
    // the caller.
    if (announced && done < total)
        return Result(HttpDownload::Outcome::Failed,
                      "the download broke off after " + std::to_string(done) + " of " + std::to_string(total) + " bytes",
                      static_cast<int>(status));
    return Result(HttpDownload::Outcome::Done, {}, static_cast<int>(status));
}

}  // namespace quillmere

#endif
