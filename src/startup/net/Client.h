#pragma once
// The line client of the game server connection: connects, writes request lines (fields
// joined by CR, ended by CR LF) and cuts the received bytes into lines on the network
// worker. Every line, and the pseudo lines of connect and failure, goes to MessageHandler
// (or TaggedMessageHandler), which may run on the worker thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/TcpConnection.h"

namespace TestStub::Common {

// Cuts received bytes into the server's lines: a line ends at CR LF, and the byte just
// before the CR LF (the last field's separator) is dropped with it. The same bytes cut in
// one chunk or in many yield the same lines.
class LineCutter {
public:
    using Deliver = std::function<void(const std::string&)>;
    static constexpr size_t kInitialBuffer = 16384;

    explicit LineCutter(size_t maxPending = kDefaultMaxPending) : maxPending_(maxPending) {
        buffer_.resize(kInitialBuffer);
    }
    // Feeds bytes; delivers each complete line. False when a line grows past the limit before
    // its CR LF (counting its CR): nothing more is accepted.
    bool Feed(const char* data, size_t size, const Deliver& deliver);
    size_t Pending() const { return offset_; }
    size_t BufferSize() const { return buffer_.size(); }
    bool Overflowed() const { return overflowed_; }

    static constexpr size_t kDefaultMaxPending = 16 * 1024 * 1024;

private:
    std::vector<char> buffer_;
    size_t offset_ = 0;
    size_t maxPending_;
    bool overflowed_ = false;
};

class Client {
public:
    using Handler = std::function<void(const std::string&)>;
    // Also gets the connection the line came from; false refuses that connection.
    using TaggedHandler = std::function<bool(const std::string& line, uint64_t connection)>;

    Client();
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Receives every line and pseudo line; set before BeginConnect.
    Handler MessageHandler;
    // Used instead of MessageHandler when set. A late callback of a closed connection can
    // still deliver, so each line comes with its connection, to be checked against
    // ConnectionId() when it is handled. Returning false closes that connection, and nothing
    // more of it is delivered.
    TaggedHandler TaggedMessageHandler;
    // Bound of the unterminated bytes a server may leave pending (a setting).
    size_t maxPendingBytes = LineCutter::kDefaultMaxPending;
    // Time limit of a connect, in seconds.
    double connectTimeout = 10;

    void BeginConnect(const std::string& host, int port);
    void StartRecieve() {}
    void Send(const std::vector<std::string>& args);
    void Close();
    bool Connected() const;
    // A connect has begun and its result has not come yet.
    bool Connecting() const;
    void OnMessage(const std::string& msg);
    // The connection begun last (0 before the first); it stays after Close, so the lines that
    // closing it produced still count as its own.
    uint64_t ConnectionId() const { return connectionId_; }

    // The request line of the fields (UTF-8 bytes).
    static std::string BuildLine(const std::vector<std::string>& args);

private:
    struct Link;
    std::shared_ptr<Link> link_;
    uint64_t connectionId_ = 0;
};

}  // namespace TestStub::Common
