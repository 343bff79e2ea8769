/*
 * Answers GET requests on a loopback port from a folder, with per-path rules that a test can
 * change while the server runs. The constructor binds the port and starts a listening thread; the
 * request handler logs each request, applies the rules for its path and reads the file only if
 * none of them settled the answer. Rules and log are shared between the test's thread and the
 * server's threads under one mutex, and a condition variable wakes stalled requests when a path is
 * cleared or the server goes.
 */
#include "support/HttpAssetServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"

namespace testsupport {
namespace {

constexpr time_t kIoTimeoutSeconds = 60;

std::string Lower(std::string text) {
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // cast.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Only plain paths below the folder are served.
bool SafePath(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
        return false;
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');)
        if (part == "..") return false;
    return true;
}

}  // namespace

// Names are kept as the client sent them, so both sides are lowered here. An absent header and an
// empty one both give "".
std::string HttpAssetServer::Request::Header(const std::string& name) const {
    auto wanted = Lower(name);
    for (auto& [key, value] : headers)
        if (Lower(key) == wanted) return value;
    return "";
}

struct HttpAssetServer::Impl {
    std::filesystem::path folder;
    httplib::Server server;
    std::thread thread;

    // Guards the members below it. The folder needs no lock: it is set before the thread starts
    // and only read afterwards.
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::set<std::string> notFound;
    std::map<std::string, double> stalls;
    std::map<std::string, std::string> overrides;
    std::map<std::string, int> statuses;
    std::vector<Request> requests;

    // The first rule that matches wins: not found, then a fixed status, then override bytes, then
    // the file. A stall only delays that choice.
    void Serve(const httplib::Request& req, httplib::Response& res) {
        Request seen{req.method, req.path, {}};
        for (auto& [key, value] : req.headers) seen.headers.emplace(key, value);
        std::optional<std::string> bytes;
        {
            std::unique_lock lock(mutex);
            // Logged before any stall, so a test can see a request that is still being held.
            requests.push_back(std::move(seen));
            if (auto it = stalls.find(req.path); it != stalls.end()) {
                auto wait = std::chrono::duration<double>(std::clamp(it->second, 0.0, 10.0));
                // Waiting releases the mutex, so other requests and rule changes go on meanwhile.
                // The length was computed beforehand, clamped to 10 s (a stall of 30 waits 10),
                // because Clear may erase the entry. The checks below then use the rules in force
                // after the wait.
                stopped.wait_for(lock, wait, [&] { return stopping || !stalls.count(req.path); });
                if (stopping) {
                    res.status = 503;
                    return;
                }
            }
            if (notFound.count(req.path)) {
                res.status = 404;
                return;
            }
            if (auto it = statuses.find(req.path); it != statuses.end()) {
                res.status = it->second;
                return;
            }
            if (auto it = overrides.find(req.path); it != overrides.end()) bytes = it->second;
        }
        // An empty override still counts as set and gives a 200 with no body. The file is read
        // after the mutex is released, so disk time holds up nobody else.
        if (!bytes) {
            if (!SafePath(req.path)) {
                engine::Log::Warning("HttpAssetServer: refused path " + req.path);
                res.status = 404;
                return;
            }
            auto file = folder / req.path.substr(1);
            std::error_code ec;
            // With the error code overload a file system error yields false, and so a 404, instead
            // of an exception.
            bool isFile = std::filesystem::is_regular_file(file, ec);
            std::ifstream in;
            if (isFile) in.open(file, std::ios::binary);
            if (!isFile || !in) {
                res.status = 404;
                return;
            }
            std::ostringstream content;
            content << in.rdbuf();
            bytes = content.str();
        }
        res.status = 200;
        res.set_content(std::move(*bytes), "application/octet-stream");
    }
};

HttpAssetServer::HttpAssetServer(std::filesystem::path folder) : impl_(std::make_unique<Impl>()) {
    impl_->folder = std::move(folder);
    impl_->server.set_keep_alive_timeout(1);
    // cpp-httplib gives up on a request it cannot read or answer within 5 s: a loaded machine
    // can be that slow, and the tests bound their own waits.
    impl_->server.set_read_timeout(kIoTimeoutSeconds);
    impl_->server.set_write_timeout(kIoTimeoutSeconds);
    impl_->server.Get(".*", [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) {
        impl->Serve(req, res);
    });
    // The system picks a free port, so servers running side by side do not collide. If binding
    // fails no thread is started, which is why the destructor checks joinable.
    port_ = impl_->server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        engine::Log::Error("HttpAssetServer: cannot listen on 127.0.0.1");
        return;
    }
    impl_->thread = std::thread([impl = impl_.get()] { impl->server.listen_after_bind(); });
    // stop() only reaches a server that has started running.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!impl_->server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Stalled handlers are woken before the join, which would otherwise last until their waits ran
// out. The flag is set under the mutex so that a handler about to wait cannot miss it.
HttpAssetServer::~HttpAssetServer() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->stopped.notify_all();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::string HttpAssetServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void HttpAssetServer::NotFound(const std::string& path) {
    std::lock_guard lock(impl_->mutex);
    impl_->notFound.insert(path);
}

void HttpAssetServer::Stall(const std::string& path, double seconds) {
    std::lock_guard lock(impl_->mutex);
    impl_->stalls[path] = seconds;
}

void HttpAssetServer::Override(const std::string& path, std::string bytes) {
    std::lock_guard lock(impl_->mutex);
    impl_->overrides[path] = std::move(bytes);
}

void HttpAssetServer::Status(const std::string& path, int status) {
    std::lock_guard lock(impl_->mutex);
    impl_->statuses[path] = status;
}

// Drops every rule for the path and releases requests stalled on it at once.
void HttpAssetServer::Clear(const std::string& path) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->notFound.erase(path);
        impl_->stalls.erase(path);
        impl_->overrides.erase(path);
        impl_->statuses.erase(path);
    }
    impl_->stopped.notify_all();
}

// Returns a copy, so the caller can walk it while further requests arrive.
std::vector<HttpAssetServer::Request> HttpAssetServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

}  // namespace testsupport
