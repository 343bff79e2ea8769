#pragma once
// HTTP GET, HEAD and POST over http and https, and reads of local files ("file:///abs/path"
// or a plain absolute path: 200 with the bytes, 404 when missing), as an installed app reads
// its streaming-assets folder through the same client.
//
// The transfers run on one worker thread. Results reach the main thread only through
// Poll(), which the engine calls once per frame: it fills in each finished operation and
// finishes it there, so completion callbacks run on the main thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get, Head, Post };

// Decides whether a server's certificate (its DER bytes: the one the server presents for
// itself) is accepted. It runs on the worker thread, so it may only read what it holds.
using HttpCertificateCheck = std::function<bool(std::string_view derCertificate)>;

struct HttpRequest {
    std::string url;
    HttpMethod method = HttpMethod::Get;
    HttpHeaders headers;
    double timeoutSeconds = 0;  // whole request; 0 or less: no limit
    // When set, the body goes to this file instead of `body`. It is written beside it
    // first and moved into place only on a 2xx answer, so a failed download never
    // replaces what was there.
    std::string bodyFile;
    // Bound of a body kept in memory (`body`, not `bodyFile`), local files included: a
    // larger one fails the request with an error and no body.
    static constexpr size_t kDefaultMaxBodyBytes = 64 * 1024 * 1024;
    size_t maxBodyBytes = kDefaultMaxBodyBytes;
    // POST: the bytes sent as the body, as they are. Without a "Content-Type" header they
    // go as "application/octet-stream".
    std::string requestBody = {};
    // https only (a plain http request with one fails): when set, it alone decides whether
    // the server's certificate is accepted, in place of the chain and host name checks, as
    // pinning a key needs. Its connection serves this request only and resumes no earlier
    // session, so no other request rides on what it accepted, and it on nothing unchecked.
    HttpCertificateCheck certificateCheck = {};
    // Fails the request as timed out when no byte arrives for this long (whole seconds,
    // rounded up); 0 or less: no limit. Unlike the time-out, a slow but moving transfer lives.
    double stallSeconds = 0;
};

// Counters the worker updates while the transfer runs.
struct HttpTransferProgress {
    std::atomic<uint64_t> received{0};
    std::atomic<uint64_t> expected{0};  // 0 while unknown
};

class HttpRequestOperation : public AsyncOperation {
public:
    HttpRequestOperation() : progress_(std::make_shared<HttpTransferProgress>()) {}

    // Set on the main thread when the operation finishes.
    int status = 0;               // HTTP status; 200 or 404 for local files; 0 without an answer
    bool isNetworkError = false;  // no answer: refused, name lookup, reset, TLS, …
    bool isTimeout = false;       // the time-out ran out (not counted as a network error)
    std::string error;            // empty when the transfer itself succeeded
    std::string body;             // empty for HEAD and when written to a file
    HttpHeaders headers;          // response headers in order received

    // First response header of that name, compared without case; empty when absent.
    std::string Header(const std::string& name) const;
    // Body bytes received so far; readable at any time from any thread.
    uint64_t BytesReceived() const { return progress_->received; }

private:
    friend class HttpClient;
    std::shared_ptr<HttpTransferProgress> progress_;
};

using HttpRequestPtr = std::shared_ptr<HttpRequestOperation>;

class HttpClient {
public:
    HttpClient();
    // Tells the worker to abort outstanding transfers and returns without waiting for it:
    // the worker ends on its own. Their operations never finish.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpRequestPtr Send(HttpRequest request);
    HttpRequestPtr Get(const std::string& url, double timeoutSeconds = 0, HttpHeaders headers = {});
    HttpRequestPtr Head(const std::string& url, double timeoutSeconds = 0, HttpHeaders headers = {});
    HttpRequestPtr Post(const std::string& url, std::string body, double timeoutSeconds = 0,
                        HttpHeaders headers = {});

    // Main thread: finishes the operations whose results have arrived and updates the
    // progress of the others. A completion callback that throws is logged; the other
    // operations still finish.
    void Poll();

    // Operations sent and not yet finished by Poll().
    size_t Pending() const { return pending_.size(); }
    // Results that have arrived for the next Poll() to finish.
    size_t Arrived() const;
    // Blocks the calling thread until a result has arrived for the next Poll(), or the
    // seconds are up (false). For code that owns a client on a thread it may block; never
    // the main thread, whose frames would stop.
    bool WaitForArrival(double seconds) const;

private:
    struct Worker;
    std::shared_ptr<Worker> worker_;  // shared with the worker thread, which ends on its own
    std::unordered_map<uint64_t, HttpRequestPtr> pending_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
