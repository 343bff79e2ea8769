/*
 * Runs a cpp-httplib server on a background thread and lets the test script its answers and read
 * back what it received. Both constructors fill the same Impl, with a plain or a TLS server, and
 * share its Start. Requests arrive on the server's threads while the test calls Answer and
 * Requests, so one mutex covers the answers and the record. A failed start leaves the port at 0,
 * which Listening reports.
 */
#include "support/WebServiceServer.h"

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <mutex>
#include <thread>

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#error "the tests' TLS server needs cpp-httplib built with OpenSSL (CPPHTTPLIB_OPENSSL_SUPPORT)"
#endif

namespace testsupport {
namespace {

constexpr time_t kIoTimeoutSeconds = 60;

std::string Lower(std::string text) {
    // tolower is undefined for negative values, hence the step through unsigned char.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string WebServiceServer::Request::Header(const std::string& name) const {
    auto wanted = Lower(name);
    // The map's keys keep the case they were sent in, so its own find would miss "content-type"
    // for "Content-Type"; the scan compares lowered copies.
    for (auto& [key, value] : headers)
        if (Lower(key) == wanted) return value;
    return "";
}

bool WebServiceServer::Request::HasHeader(const std::string& name) const {
    auto wanted = Lower(name);
    for (auto& [key, value] : headers)
        if (Lower(key) == wanted) return true;
    return false;
}

struct WebServiceServer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    mutable std::mutex mutex;
    std::map<std::string, std::pair<int, std::string>> answers;
    std::vector<Request> requests;

    void Serve(const httplib::Request& req, httplib::Response& res) {
        Request seen{req.method, req.path, {}, req.body};
        for (auto& [key, value] : req.headers) seen.headers.emplace(key, value);
        std::lock_guard lock(mutex);
        // The request is recorded before its answer is chosen, so a client that has its reply can
        // count on finding the request in Requests.
        requests.push_back(std::move(seen));
        // The lookup is by path alone: GET and POST share an answer, and cpp-httplib keeps the
        // query string out of path.
        auto it = answers.find(req.path);
        if (it == answers.end()) {
            res.set_content("ok", "text/plain");
            return;
        }
        res.status = it->second.first;
        res.set_content(it->second.second, "text/plain");
    }

    // Returns the bound port, or 0 when the server cannot be used; no thread has been started in
    // that case.
    int Start() {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); };
        // A client's kept-alive connection would hold the server's stop this long.
        server->set_keep_alive_timeout(1);
        // cpp-httplib gives up on a request it cannot read or answer within 5 s: a loaded
        // machine (a TLS handshake under the sanitizers) can be that slow, and the tests bound
        // their own waits.
        server->set_read_timeout(kIoTimeoutSeconds);
        server->set_write_timeout(kIoTimeoutSeconds);
        server->Get(".*", handler);
        server->Post(".*", handler);
        // An SSLServer is invalid when its certificate or key could not be loaded.
        if (!server->is_valid()) return 0;
        // Binding here, before the thread starts, makes the port known to the caller at once.
        int port = server->bind_to_any_port("127.0.0.1");
        if (port <= 0) return 0;
        thread = std::thread([this] { server->listen_after_bind(); });
        // stop() only reaches a server that has started running.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server->is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return port;
    }
};

WebServiceServer::WebServiceServer() : impl_(std::make_unique<Impl>()) {
    impl_->server = std::make_unique<httplib::Server>();
    port_ = impl_->Start();
}

WebServiceServer::WebServiceServer(const std::string& certificateFile, const std::string& keyFile)
    : impl_(std::make_unique<Impl>()), tls_(true) {
    impl_->server = std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str());
    port_ = impl_->Start();
}

WebServiceServer::~WebServiceServer() {
    impl_->server->stop();
    // The thread is not joinable when Start gave up early.
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::string WebServiceServer::BaseUrl() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

void WebServiceServer::Answer(const std::string& path, int status, std::string body) {
    std::lock_guard lock(impl_->mutex);
    impl_->answers[path] = {status, std::move(body)};
}

std::vector<WebServiceServer::Request> WebServiceServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

}  // namespace testsupport
