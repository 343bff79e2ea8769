/*
 * Runs HTTP transfers and local file reads on a worker thread built around a libcurl multi handle,
 * and hands the outcomes back to the thread that owns the client. Send stores an operation in
 * pending_ under a fresh id and queues a job; the worker turns that job into a curl transfer, a
 * file read or a failure, and its result goes through Deliver into the done list. Poll empties
 * that list, matches ids to pending operations, fills them in and finishes them. One mutex guards
 * both queues, while the progress counters and the cancel flag are atomics used without it. The
 * thread holds its own reference to the Worker, so destroying the client only raises the flag and
 * wakes the loop.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/net/WorkerRegistry.h"

namespace engine {
namespace {

// Query strings may carry ids or tokens: the log shows the address without them.
std::string WithoutQuery(const std::string& url) {
    size_t q = url.find_first_of("?#");
    return q == std::string::npos ? url : url.substr(0, q) + "?<redacted>";
}

}  // namespace

namespace {

// An easy handle must leave its multi handle before this cleanup runs; Run and Collect both remove
// it first.
struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
// Frees the whole chain from the node it is given, so a ListPtr has to hold the head of the list.
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;
using MultiPtr = std::unique_ptr<CURLM, MultiDeleter>;
using ListPtr = std::unique_ptr<curl_slist, ListDeleter>;

// substr clamps its length, so a text shorter than the prefix just compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Strips blanks on both sides but line ends only at the back, which suits a raw header line: "
// text/html\r\n" gives "text/html".
std::string Trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r' || text[e - 1] == '\n')) --e;
    return std::string(text.substr(b, e - b));
}

// The explicit length of 3 keeps the NUL in the searched set; without it the literal would end
// before that character.
bool HasLineBreakOrNul(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The local path of "file:///abs" (also "file://localhost/abs") or of a plain absolute
// path; empty when the text names no absolute local path.
std::string LocalPath(const std::string& url) {
    // A view into url, so each prefix below is dropped without copying.
    std::string_view rest = url;
    bool isFileUrl = StartsWith(AsciiLower(url.substr(0, 7)), "file://");
    if (isFileUrl) {
        rest.remove_prefix(7);
        // Drops 9 of the 10 matched characters so that the slash stays: "localhost/abs" becomes
        // "/abs". With another host name the rest does not start with a slash and is turned down
        // below.
        if (StartsWith(AsciiLower(std::string(rest.substr(0, 10))), "localhost/")) rest.remove_prefix(9);
    }
    if (rest.empty() || rest[0] != '/') return "";
    // A plain path is taken literally; a '%' in it is part of the file name and is not decoded.
    if (!isFileUrl) return std::string(rest);
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // An escape needs two more characters: in "/%4" the '%' is at index 1 and 1 + 2 reaches
        // the size of 3, so the address is rejected.
        if (i + 2 >= rest.size()) return "";
        int hi = HexValue(rest[i + 1]), lo = HexValue(rest[i + 2]);
        if (hi < 0 || lo < 0) return "";
        // For "%2F" this is 2 * 16 + 15 = 47, the slash.
        path += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    // "%00" decodes to a NUL, at which a system call would end the path and open a different file
    // than the one named.
    if (path.find('\0') != std::string::npos) return "";
    return path;
}

bool IsLocal(const std::string& url) { return StartsWith(AsciiLower(url.substr(0, 7)), "file://") || StartsWith(url, "/"); }

bool IsHttp(const std::string& url) {
    auto scheme = AsciiLower(url.substr(0, 8));
    return StartsWith(scheme, "http://") || StartsWith(scheme, "https://");
}

std::string TooLarge(size_t limit) { return "body larger than " + std::to_string(limit) + " bytes"; }

// Tells failures of the connection from the rest. Time-outs have their own flag, write errors and
// aborts come from this client's own callbacks, and the others listed are local or caller
// mistakes. Codes not listed count as network errors, a refused certificate among them.
bool IsTransportError(CURLcode code) {
    switch (code) {
        case CURLE_OK:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_WRITE_ERROR:
        case CURLE_ABORTED_BY_CALLBACK:
        case CURLE_OUT_OF_MEMORY:
        case CURLE_BAD_FUNCTION_ARGUMENT:
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return false;
        default:
            return true;
    }
}

}  // namespace

// What the worker hands to Poll, matched to its operation by id. A status of 0 means that no
// answer came.
struct HttpClientResult {
    uint64_t id = 0;
    int status = 0;
    bool isNetworkError = false;
    bool isTimeout = false;
    std::string error;
    std::string body;
    HttpHeaders headers;
};

// The progress counters are shared with the operation, so the worker can go on updating them even
// after the caller has let go of it.
struct HttpClientJob {
    uint64_t id = 0;
    HttpRequest request;
    std::shared_ptr<HttpTransferProgress> progress;
};

// One transfer in the multi handle; lives on the worker thread only.
struct HttpTransfer {
    HttpClientJob job;
    EasyPtr easy;
    // curl keeps a pointer to this list rather than a copy, so it must live as long as the
    // transfer.
    ListPtr requestHeaders;
    HttpClientResult result;
    std::ofstream file;
    // Empty unless a part file was opened, which DropPartFile takes to mean that there is nothing
    // to remove.
    std::string partPath;
    // This flag and bodyTooLarge record why OnBody stopped the transfer, since curl reports the
    // same write error for both.
    bool fileFailed = false;
    bool bodyTooLarge = false;
    // Points at the worker's own flag, which outlives every transfer held in its map.
    const std::atomic<bool>* cancel = nullptr;
    bool certificateRefused = false;
    // curl writes its message here during the transfer. It starts zeroed, so a zero first byte
    // means no message was left.
    std::array<char, CURL_ERROR_SIZE> errorBuffer{};

    // Hands the handshake's certificate decision to the request's check.
    static CURLcode OnSslContext(CURL*, void* sslContext, void* user) {
        // The callback takes the place of OpenSSL's whole verification step, so no chain is built
        // or checked beside it.
        SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(sslContext), &VerifyPeer, user);
        return CURLE_OK;
    }

    // Encodes the server's own certificate as DER and lets the request's check judge it. A missing
    // certificate, a failed encoding or a check that throws leaves accepted at false. Exceptions
    // are caught here because they must not unwind through the C code of the TLS library.
    static int VerifyPeer(X509_STORE_CTX* store, void* user) {
        auto& t = *static_cast<HttpTransfer*>(user);
        bool accepted = false;
        X509* cert = X509_STORE_CTX_get0_cert(store);
        int size = cert ? i2d_X509(cert, nullptr) : -1;
        if (size > 0) {
            std::string der(static_cast<size_t>(size), '\0');
            // i2d_X509 advances the pointer it is given, so it gets this separate one. The call
            // above with nullptr only measured the size.
            auto* out = reinterpret_cast<unsigned char*>(der.data());
            if (i2d_X509(cert, &out) == size) {
                try {
                    accepted = t.job.request.certificateCheck(der);
                } catch (const std::exception& e) {
                    Log::Error(std::string("HttpClient: the certificate check failed: ") + e.what());
                } catch (...) {
                    Log::Error("HttpClient: the certificate check failed");
                }
            }
        }
        if (!accepted) {
            // Lets Complete name this cause instead of curl's general handshake message.
            t.certificateRefused = true;
            X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
            return 0;
        }
        // The verify result can still be read after the handshake, so it has to agree with the
        // return value.
        X509_STORE_CTX_set_error(store, X509_V_OK);
        return 1;
    }

    // Returning fewer bytes than were offered makes curl end the transfer with CURLE_WRITE_ERROR.
    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto& t = *static_cast<HttpTransfer*>(user);
        size_t n = size * count;
        if (t.file.is_open()) {
            t.file.write(data, static_cast<std::streamsize>(n));
            if (!t.file) {
                t.fileFailed = true;
                return 0;
            }
        } else {
            // Compares with the room left rather than adding, so nothing can overflow; the body
            // never exceeds the limit because each append passes here first. With a limit of 100
            // and 90 bytes held, 10 more fit and 11 are refused.
            if (n > t.job.request.maxBodyBytes - t.result.body.size()) {
                t.bodyTooLarge = true;
                return 0;
            }
            t.result.body.append(data, n);
        }
        t.job.progress->received += n;
        return n;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto& t = *static_cast<HttpTransfer*>(user);
        size_t n = size * count;
        std::string_view line(data, n);
        if (StartsWith(line, "HTTP/")) {
            t.result.headers.clear();  // a new response (after 100 Continue or a redirect)
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            t.result.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        return n;
    }

    // A non-zero return aborts the transfer, which is how a raised cancel flag reaches one that is
    // under way. An unknown total arrives as 0 and is not stored, so expected keeps meaning
    // "unknown".
    static int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t, curl_off_t, curl_off_t) {
        auto& t = *static_cast<HttpTransfer*>(user);
        if (t.cancel->load()) return 1;
        if (downloadTotal > 0) t.job.progress->expected = static_cast<uint64_t>(downloadTotal);
        return 0;
    }
};

// The mutex guards incoming and done. Once the thread runs, the client touches multi only through
// curl_multi_wakeup, which curl allows from other threads. The running flag is set before the
// thread exists and the thread never writes it, so the client reads it without a lock.
struct HttpClient::Worker : WorkerRegistry<HttpClient::Worker> {
    std::mutex mutex;
    std::deque<HttpClientJob> incoming;
    std::vector<HttpClientResult> done;
    std::atomic<bool> cancel{false};
    MultiPtr multi;
    bool running = false;

    // The flag is raised before the wake-up so that the woken loop sees it; without the wake-up
    // the loop could sleep on for up to a second.
    void Stop() {
        cancel = true;
        curl_multi_wakeup(multi.get());
    }

    // Worker thread only.
    std::map<CURL*, std::unique_ptr<HttpTransfer>> transfers;

    std::condition_variable arrived;

    // Notifies after the lock is released, so a woken waiter does not at once block on the mutex.
    void Deliver(HttpClientResult result) {
        {
            std::lock_guard lock(mutex);
            done.push_back(std::move(result));
        }
        arrived.notify_all();
    }

    // Reports a failure as an ordinary result with status 0 and neither error flag set. Send also
    // calls it from the client's thread when there is no worker.
    void Fail(uint64_t id, std::string error) {
        HttpClientResult r;
        r.id = id;
        r.error = std::move(error);
        Log::Warning("HttpClient: " + r.error);
        Deliver(std::move(r));
    }

    static void Start(std::shared_ptr<Worker> worker) {
        auto workers = Workers();
        {
            std::lock_guard lock(workers->mutex);
            // Registered and counted before the thread starts, so it cannot sign off before it was
            // signed on.
            workers->running.insert(worker.get());
            ++workers->live;
        }
        worker->running = true;
        try {
            std::thread([worker, workers]() mutable {
                worker->Run();
                {
                    // The raw pointer leaves the set before the reference below is dropped, so the
                    // set never holds a destroyed worker.
                    std::lock_guard lock(workers->mutex);
                    workers->running.erase(worker.get());
                }
                worker.reset();  // the transfer set is cleaned up here, when the client has gone too
                // The count falls only after the reset, so a thread woken through idle finds this
                // worker's share of the curl cleanup already done.
                std::lock_guard lock(workers->mutex);
                --workers->live;
                workers->idle.notify_all();
            }).detach();
        } catch (const std::system_error& e) {
            Log::Error(std::string("HttpClient: cannot start the worker: ") + e.what());
            // No thread could be created: the registration is undone, and with running false Send
            // fails each request instead of queueing it for nobody.
            worker->running = false;
            std::lock_guard lock(workers->mutex);
            workers->running.erase(worker.get());
            --workers->live;
        }
    }

    // Each round takes the queued jobs, starts them, lets curl move data and collects what has
    // ended. On cancel the jobs just taken and the open transfers are dropped without a result.
    void Run() {
        while (true) {
            std::deque<HttpClientJob> jobs;
            {
                std::lock_guard lock(mutex);
                // Swapping keeps the lock short, so Send is not held up while Begin reads a local
                // file.
                jobs.swap(incoming);
            }
            if (cancel) break;
            for (auto& job : jobs) Begin(std::move(job));
            int active = 0;
            curl_multi_perform(multi.get(), &active);
            Collect();
            if (cancel) break;
            // Sleeps until a socket is ready, a wake-up comes or a second has passed. curl
            // remembers a wake-up sent before this call, so a job queued since the swap does not
            // have to wait.
            curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
        }
        for (auto& [easy, transfer] : transfers) {
            curl_multi_remove_handle(multi.get(), easy);
            DropPartFile(*transfer);
        }
        transfers.clear();
    }

    // Rejects what cannot be sent, serves local addresses directly and sets up a curl transfer for
    // the rest. Every early return must have delivered a result, or the operation would stay
    // pending.
    void Begin(HttpClientJob job) {
        const auto& url = job.request.url;
        if (job.request.method == HttpMethod::Post && !IsHttp(url)) {
            Fail(job.id, "a POST needs an http or https address: " + WithoutQuery(url));
            return;
        }
        // Stands before the local branch, so a local address with a certificate check fails too
        // instead of skipping the check.
        if (job.request.certificateCheck && !StartsWith(AsciiLower(url.substr(0, 8)), "https://")) {
            Fail(job.id, "a certificate check needs an https address: " + WithoutQuery(url));
            return;
        }
        if (IsLocal(url)) {
            ReadLocal(job);
            return;
        }
        if (!IsHttp(url)) {
            Fail(job.id, "unsupported url: " + WithoutQuery(url));
            return;
        }
        // curl sends these lines as given: a line break would start another header, and a NUL
        // would cut the line short at c_str().
        for (auto& [name, value] : job.request.headers) {
            if (name.empty() || name.find(':') != std::string::npos || HasLineBreakOrNul(name) ||
                HasLineBreakOrNul(value)) {
                Fail(job.id, "invalid request header for " + WithoutQuery(url));
                return;
            }
        }
        auto transfer = std::make_unique<HttpTransfer>();
        auto& t = *transfer;
        // url refers into job and must not be used from here on; the code below reads
        // t.job.request instead.
        t.job = std::move(job);
        t.result.id = t.job.id;
        t.cancel = &cancel;
        t.easy.reset(curl_easy_init());
        if (!t.easy) {
            Fail(t.job.id, "cannot create a transfer for " + WithoutQuery(t.job.request.url));
            return;
        }
        const auto& request = t.job.request;
        // Only a GET writes to bodyFile; the answer to a POST stays in memory even when bodyFile
        // is set.
        if (request.method == HttpMethod::Get && !request.bodyFile.empty()) {
            t.partPath = request.bodyFile + ".part";
            t.file.open(t.partPath, std::ios::binary | std::ios::trunc);
            if (!t.file) {
                Fail(t.job.id, "cannot write " + request.bodyFile);
                return;
            }
        }
        for (auto& [name, value] : request.headers) {
            // curl sends an empty header only when written with a semicolon, as in "X-Flag;";
            // "X-Flag:" would mean removing that header.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            auto* grown = curl_slist_append(t.requestHeaders.get(), line.c_str());
            if (!grown) {
                DropPartFile(t);
                Fail(t.job.id, "out of memory for request headers");
                return;
            }
            // The returned head is the same list, or a new one on the first append. Releasing
            // before the reset keeps the old nodes from being freed while grown still leads to
            // them.
            t.requestHeaders.release();
            t.requestHeaders.reset(grown);
        }
        CURL* e = t.easy.get();
        curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps curl from using signals for time-outs, which do not mix with a process of several
        // threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer.data());
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
        // The address stays valid because the transfer lives on the heap and only its owning
        // pointer moves.
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        if (request.method == HttpMethod::Head) curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        if (request.method == HttpMethod::Post && !BeginPost(t)) return;
        if (request.certificateCheck && !BeginCertificateCheck(t)) return;
        if (t.requestHeaders) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.requestHeaders.get());
        if (request.timeoutSeconds > 0 && std::isfinite(request.timeoutSeconds)) {
            // Rounds up to at least 1 ms because 0 means no limit to curl: 0.0004 s is 0.4 ms and
            // becomes 1. The cap of one day gives 86,400,000, which fits a 32-bit long.
            double ms = std::ceil(std::min(request.timeoutSeconds, 86400.0) * 1000.0);
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(ms, 1.0)));
        }
        if (request.stallSeconds > 0 && std::isfinite(request.stallSeconds)) {
            // Below 1 byte per second for the given span, curl ends the transfer with its time-out
            // code, so a stall shows up as isTimeout. A value of 2.3 seconds becomes 3.
            curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME,
                             static_cast<long>(std::max(1.0, std::ceil(std::min(request.stallSeconds, 86400.0)))));
        }
        if (curl_multi_add_handle(multi.get(), e) != CURLM_OK) {
            DropPartFile(t);
            Fail(t.job.id, "cannot start the transfer for " + WithoutQuery(request.url));
            return;
        }
        // Keyed by the curl handle, which is what Collect gets back when the transfer ends.
        transfers.emplace(e, std::move(transfer));
    }

    // The body goes as it is: no content type of forms, and no wait for "100 Continue".
    bool BeginPost(HttpTransfer& t) {
        const auto& request = t.job.request;
        bool hasType = false, hasExpect = false;
        for (auto& [name, value] : request.headers) {
            // Compared without case, so a caller's "content-type" also keeps the default from
            // being added.
            hasType = hasType || AsciiLower(name) == "content-type";
            hasExpect = hasExpect || AsciiLower(name) == "expect";
        }
        std::vector<std::string> extra;
        if (!hasType) extra.push_back("Content-Type: application/octet-stream");
        // A name with nothing after the colon tells curl to leave out the header it would add
        // itself.
        if (!hasExpect) extra.push_back("Expect:");
        for (auto& line : extra) {
            auto* grown = curl_slist_append(t.requestHeaders.get(), line.c_str());
            if (!grown) {
                Fail(t.job.id, "out of memory for request headers");
                return false;
            }
            t.requestHeaders.release();
            t.requestHeaders.reset(grown);
        }
        CURL* e = t.easy.get();
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.requestHeaders.get());
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // With an explicit size curl does not look for a terminating NUL, so binary bodies go out
        // whole.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.requestBody.size()));
        // curl keeps this pointer without copying; the bytes stay in the transfer's own request
        // until it ends.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.requestBody.data());
        return true;
    }

    bool BeginCertificateCheck(HttpTransfer& t) {
        const auto& url = t.job.request.url;
        CURL* e = t.easy.get();
        // Fails when curl's TLS backend has no such hook. The request then ends here rather than
        // running without the check it asked for.
        if (curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &HttpTransfer::OnSslContext) != CURLE_OK) {
            DropPartFile(t);
            Fail(t.job.id, "the TLS library cannot run a certificate check for " + WithoutQuery(url));
            return false;
        }
        curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &t);
        // The peer check stays on, so a refusal ends the handshake; the check replaces what
        // it would have verified, the host name included.
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0L);
        // A reused connection or a resumed session would not present the certificate again, so
        // VerifyPeer would not run for it.
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_SESSIONID_CACHE, 0L);
        return true;
    }

    void Collect() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // Copied out first, because removing the handle below invalidates msg.
            CURLcode code = msg->data.result;
            auto it = transfers.find(easy);
            if (it == transfers.end()) continue;
            curl_multi_remove_handle(multi.get(), easy);
            // The local pointer owns the transfer through Complete and frees it at the end of the
            // round, when its handle has already left the multi handle.
            auto transfer = std::move(it->second);
            transfers.erase(it);
            Complete(*transfer, code);
        }
    }

    // Turns curl's code and the flags set by the callbacks into the final result, settles the part
    // file and delivers.
    void Complete(HttpTransfer& t, CURLcode code) {
        auto& r = t.result;
        long status = 0;
        curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &status);
        r.status = static_cast<int>(status);
        r.isTimeout = code == CURLE_OPERATION_TIMEDOUT;
        r.isNetworkError = IsTransportError(code);
        const auto& request = t.job.request;
        if (code != CURLE_OK && !t.bodyTooLarge) {
            // The causes noted by the callbacks come first, as they say more than curl's text,
            // which follows them from the buffer or, failing that, as the general text for the
            // code.
            r.error = t.fileFailed           ? "cannot write " + request.bodyFile
                      : t.certificateRefused ? std::string("the server's certificate was refused")
                      : t.errorBuffer[0]     ? std::string(t.errorBuffer.data())
                                             : curl_easy_strerror(code);
            Log::Warning("HttpClient: " + WithoutQuery(request.url) + ": " + r.error);
        }
        if (t.bodyTooLarge) {
            r.error = TooLarge(request.maxBodyBytes);
            // Drops the part received so far, so a cut-off body cannot pass for a complete one.
            // The status stays, and since a write error is no transport error, isNetworkError
            // remains false.
            r.body.clear();
            Log::Warning("HttpClient: " + WithoutQuery(request.url) + ": " + r.error);
        }
        if (t.file.is_open()) {
            t.file.close();
            if (code == CURLE_OK && status >= 200 && status < 300 && t.file) {
                std::error_code ec;
                std::filesystem::rename(t.partPath, request.bodyFile, ec);
                if (ec) {
                    r.error = "cannot write " + request.bodyFile + ": " + ec.message();
                    Log::Warning("HttpClient: " + r.error);
                    DropPartFile(t);
                }
            } else {
                DropPartFile(t);
            }
        }
        Deliver(std::move(r));
    }

    static void DropPartFile(HttpTransfer& t) {
        if (t.partPath.empty()) return;
        if (t.file.is_open()) t.file.close();
        std::error_code ec;
        std::filesystem::remove(t.partPath, ec);
    }

    // Serves a local file in the shape of an HTTP answer. It runs to its end on the worker thread,
    // so other transfers wait meanwhile.
    void ReadLocal(const HttpClientJob& job) {
        HttpClientResult r;
        r.id = job.id;
        std::string path = LocalPath(job.request.url);
        if (path.empty()) {
            Fail(job.id, "not an absolute local path: " + job.request.url);
            return;
        }
        std::error_code ec;
        bool isFile = std::filesystem::is_regular_file(path, ec);
        std::ifstream in;
        if (isFile) in.open(path, std::ios::binary);
        // A directory or a file that cannot be opened is answered like a missing one: status 404
        // with no error text.
        if (!isFile || !in) {
            r.status = 404;
            Deliver(std::move(r));
            return;
        }
        auto size = std::filesystem::file_size(path, ec);
        if (!ec) {
            job.progress->expected = size;
            r.headers.emplace_back("Content-Length", std::to_string(size));
        }
        r.status = 200;
        // HEAD stops here with the status and length, before any target file is touched.
        if (job.request.method == HttpMethod::Head) {
            Deliver(std::move(r));
            return;
        }
        const auto& target = job.request.bodyFile;
        const size_t limit = job.request.maxBodyBytes;
        // Refuses by size before reading anything; when the size is unknown, the check inside the
        // loop still holds the limit.
        if (target.empty() && !ec && size > limit) {
            Fail(job.id, path + ": " + TooLarge(limit));
            return;
        }
        std::ofstream out;
        std::string partPath = target + ".part";
        if (!target.empty()) {
            out.open(partPath, std::ios::binary | std::ios::trunc);
            if (!out) {
                Fail(job.id, "cannot write " + target);
                return;
            }
        }
        std::array<char, 65536> chunk;
        while (in && !cancel) {
            // The last read sets the end-of-file state but gcount still tells what came: 70,000
            // bytes arrive as 65,536 and then 4,464, after which the loop condition ends it.
            in.read(chunk.data(), chunk.size());
            auto n = static_cast<size_t>(in.gcount());
            if (n == 0) break;
            if (out.is_open()) {
                out.write(chunk.data(), static_cast<std::streamsize>(n));
            } else if (n > limit - r.body.size()) {  // the file grew while it was read
                Fail(job.id, path + ": " + TooLarge(limit));
                return;
            } else {
                r.body.append(chunk.data(), n);
            }
            job.progress->received += n;
        }
        if (in.bad()) {
            if (out.is_open()) {
                out.close();
                std::filesystem::remove(partPath, ec);
            }
            Fail(job.id, "cannot read " + path);
            return;
        }
        if (out.is_open()) {
            out.close();
            if (out && !cancel) std::filesystem::rename(partPath, target, ec);
            // A failed write or flush leaves out in a failed state, so this one check after
            // closing covers them all, together with a cancel and a failed rename.
            if (!out || cancel || ec) {
                std::filesystem::remove(partPath, ec);
                Fail(job.id, "cannot write " + target);
                return;
            }
        }
        Deliver(std::move(r));
    }
};

// An absent header and one with an empty value both give an empty string; callers who need the
// difference must search headers.
std::string HttpRequestOperation::Header(const std::string& name) const {
    auto wanted = AsciiLower(name);
    for (auto& [key, value] : headers)
        if (AsciiLower(key) == wanted) return value;
    return "";
}

HttpClient::HttpClient() : worker_(std::make_shared<Worker>()) {
    static std::once_flag once;
    static CURLcode initResult = CURLE_OK;
    // curl's global setup runs once per process, and its stored result makes later clients fail in
    // the same way as the first.
    std::call_once(once, [] { initResult = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (initResult != CURLE_OK) {
        Log::Error(std::string("HttpClient: cannot initialise curl: ") + curl_easy_strerror(initResult));
        return;
    }
    // Has to exist before Start, since the thread uses it at once. On either early return running
    // stays false, and Send then fails its requests.
    worker_->multi.reset(curl_multi_init());
    if (!worker_->multi) {
        Log::Error("HttpClient: cannot create the transfer set");
        return;
    }
    Worker::Start(worker_);
}

HttpClient::~HttpClient() {
    // The running flag implies that the multi handle was created, which the wake-up in Stop needs.
    if (worker_->running) worker_->Stop();
}

size_t HttpClient::Arrived() const {
    std::lock_guard lock(worker_->mutex);
    return worker_->done.size();
}

bool HttpClient::WaitForArrival(double seconds) const {
    std::unique_lock lock(worker_->mutex);
    // Negative values become 0, values above a day become a day, and so do NaN and infinity.
    auto limit = std::chrono::duration<double>(std::isfinite(seconds) ? std::clamp(seconds, 0.0, 86400.0) : 86400.0);
    return worker_->arrived.wait_for(lock, limit, [&] { return !worker_->done.empty(); });
}

HttpRequestPtr HttpClient::Send(HttpRequest request) {
    auto op = std::make_shared<HttpRequestOperation>();
    uint64_t id = nextId_++;
    // pending_ has no lock, so Send and Poll must be called on the same thread.
    pending_.emplace(id, op);
    if (!worker_->running) {
        // The failure goes through the done list, so the operation finishes in the next Poll and
        // not while the caller is still inside Send.
        worker_->Fail(id, "no worker for " + request.url);
        return op;
    }
    {
        std::lock_guard lock(worker_->mutex);
        worker_->incoming.push_back({id, std::move(request), op->progress_});
    }
    curl_multi_wakeup(worker_->multi.get());
    return op;
}

HttpRequestPtr HttpClient::Get(const std::string& url, double timeoutSeconds, HttpHeaders headers) {
    // The values fill HttpRequest's fields by position, the last being an empty bodyFile;
    // reordering those fields would break this call and the two like it.
    return Send({url, HttpMethod::Get, std::move(headers), timeoutSeconds, ""});
}

HttpRequestPtr HttpClient::Head(const std::string& url, double timeoutSeconds, HttpHeaders headers) {
    return Send({url, HttpMethod::Head, std::move(headers), timeoutSeconds, ""});
}

HttpRequestPtr HttpClient::Post(const std::string& url, std::string body, double timeoutSeconds, HttpHeaders headers) {
    HttpRequest request{url, HttpMethod::Post, std::move(headers), timeoutSeconds, ""};
    request.requestBody = std::move(body);
    return Send(std::move(request));
}

void HttpClient::Poll() {
    std::vector<HttpClientResult> results;
    {
        std::lock_guard lock(worker_->mutex);
        // The lock is released before any callback runs, so a callback may call Send, which takes
        // the same mutex.
        results.swap(worker_->done);
    }
    // Every result is filled in before any callback runs, and each finish is guarded, so a
    // callback that throws costs no other operation its result.
    std::vector<HttpRequestPtr> finished;
    for (auto& r : results) {
        auto it = pending_.find(r.id);
        if (it == pending_.end()) continue;
        auto op = std::move(it->second);
        // Removed before the callbacks, so Pending() no longer counts these operations when a
        // callback asks.
        pending_.erase(it);
        op->status = r.status;
        op->isNetworkError = r.isNetworkError;
        op->isTimeout = r.isTimeout;
        op->error = std::move(r.error);
        op->body = std::move(r.body);
        op->headers = std::move(r.headers);
        finished.push_back(std::move(op));
    }
    for (auto& op : finished) {
        try {
            op->Finish();
        } catch (const std::exception& e) {
            Log::Error(std::string("HttpClient: a completion callback failed: ") + e.what());
        } catch (...) {
            Log::Error("HttpClient: a completion callback failed");
        }
    }
    for (auto& [id, op] : pending_) {
        uint64_t expected = op->progress_->expected;
        // An expected size of 0 is unknown and would divide by zero, so such operations keep their
        // progress. Otherwise 512 of 2,048 bytes gives 0.25, and the cap at 1 covers a local file
        // that grew while being read.
        if (expected > 0)
            op->SetProgress(static_cast<float>(std::min(1.0, static_cast<double>(op->progress_->received) /
                                                                 static_cast<double>(expected))));
    }
}

}  // namespace engine
