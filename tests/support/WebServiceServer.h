#pragma once
// A local web service for tests: answers GET and POST on every path on 127.0.0.1 at a free
// port, over plain HTTP or over TLS with a given certificate, and records what it received.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class WebServiceServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::multimap<std::string, std::string> headers;
        std::string body;
        // First header of that name, compared without case; empty when absent.
        std::string Header(const std::string& name) const;
        bool HasHeader(const std::string& name) const;
    };

    // Plain HTTP.
    WebServiceServer();
    // TLS with the certificate and key of these PEM files.
    WebServiceServer(const std::string& certificateFile, const std::string& keyFile);
    ~WebServiceServer();
    WebServiceServer(const WebServiceServer&) = delete;
    WebServiceServer& operator=(const WebServiceServer&) = delete;

    bool Listening() const { return port_ > 0; }
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" or "https://…", no trailing slash.
    std::string BaseUrl() const;

    // The answer of that path (default: 200 with "ok").
    void Answer(const std::string& path, int status, std::string body);

    std::vector<Request> Requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    bool tls_ = false;
};

}  // namespace testsupport
