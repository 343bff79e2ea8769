#pragma once
// A local HTTP server for tests: serves the files of a fixture folder on 127.0.0.1 at a
// free port (GET and HEAD), with per-path overrides to play a missing file, a slow
// server or a file whose bytes differ from the ones on disk.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class HttpAssetServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::multimap<std::string, std::string> headers;
        // First header of that name, compared without case; empty when absent.
        std::string Header(const std::string& name) const;
    };

    explicit HttpAssetServer(std::filesystem::path folder);
    ~HttpAssetServer();
    HttpAssetServer(const HttpAssetServer&) = delete;
    HttpAssetServer& operator=(const HttpAssetServer&) = delete;

    int Port() const { return port_; }
    std::string BaseUrl() const;  // "http://127.0.0.1:<port>", no trailing slash

    // Paths are request paths such as "/Android/a.bundle".
    void NotFound(const std::string& path);
    // Waits this long (at most 10 s) before answering that path; the destructor cuts the
    // wait short.
    void Stall(const std::string& path, double seconds);
    void Override(const std::string& path, std::string bytes);
    // Answers that path with the status and no body.
    void Status(const std::string& path, int status);
    // Serves that path from the folder again: drops its overrides and ends a stall in progress.
    void Clear(const std::string& path);

    std::vector<Request> Requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace testsupport
