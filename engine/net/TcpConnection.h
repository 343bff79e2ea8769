#pragma once
// One outgoing TCP connection with its own network worker thread. Bytes arrive as raw
// chunks, exactly as read from the socket; cutting them into lines is the caller's job.
//
// Threads: the connect, receive and close callbacks run on the worker thread. Send and
// IsConnected are called from the main thread; Close from any thread, also from inside
// a callback. Nothing here ever joins or waits on the worker: Close marks the connection
// closed and wakes the worker, which releases the socket and ends on its own.
//
// What Close guarantees: once Close() has returned, the worker starts no further
// callback. A callback that the worker was already delivering at that moment may still
// be running (Close does not wait for it, so a caller holding a lock that the callback
// takes cannot deadlock); callbacks should therefore only touch state they share by
// ownership (for example a shared, locked queue), never a raw pointer to the caller.
// Close() from inside a callback: nothing follows that callback. The close callback
// reports only a loss that Close() did not cause, at most once.
//
// The handlers are released on whichever thread drops the connection last, usually
// the worker. Dropping the last handle closes the connection. At process exit the
// connections still open are closed and their workers get a short, bounded time to end.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class TcpConnection : public std::enable_shared_from_this<TcpConnection> {
public:
    using ConnectHandler = std::function<void(bool ok, std::string error)>;
    using ReceiveHandler = std::function<void(const char* data, size_t size)>;
    using CloseHandler = std::function<void(std::string reason)>;

    static std::shared_ptr<TcpConnection> Create();
    struct Token;  // Create() is the only way to make one
    explicit TcpConnection(const Token&);
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Starts resolving and connecting; onConnect reports the outcome, a failure or
    // timeout included. A connection is used once: false (logged, no callback) when it
    // was already started or closed, or when host or port are invalid.
    // timeoutSeconds <= 0 means no time limit for the connect.
    bool Connect(const std::string& host, int port, ConnectHandler onConnect,
                 ReceiveHandler onReceive, CloseHandler onClose, double timeoutSeconds);

    // Queues the bytes; writes go out in call order. False (logged) when not connected, or
    // when the bytes would take the queue of unwritten bytes past its bound (a peer that
    // stops reading); the caller then decides whether to close.
    bool Send(std::string_view bytes);

    static constexpr size_t kDefaultMaxQueuedBytes = 16 * 1024 * 1024;
    // Bound of the bytes sent and not yet written to the socket.
    void SetMaxQueuedBytes(size_t bytes);

    void Close();
    bool IsConnected() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

using TcpConnectionPtr = std::shared_ptr<TcpConnection>;

}  // namespace engine
