/*
 * Runs one outgoing connection on a detached worker thread, with a State shared by the handle and
 * that worker. Connect stores the handlers, enters the worker in the registry and starts it; the
 * worker then goes through Start, Connected and a chain of reads until its context stops. Send
 * posts a copy of the bytes to the worker, which writes them one string at a time. Stop, called
 * from other threads too, only sets flags and stops the context, so the worker's steps look at
 * closed before they call a handler.
 */
#include "engine/net/TcpConnection.h"

#include <array>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/net/WorkerRegistry.h"

namespace engine {
namespace {

std::string Address(const std::string& host, int port) { return host + ":" + std::to_string(port); }

}  // namespace

struct TcpConnection::Token {};

// The asio objects. Only the worker runs them, and the worker destroys them when it
// ends, so that no other thread ever waits for the resolver's lookup thread.
struct TcpIo {
    asio::io_context context{1};
    asio::ip::tcp::resolver resolver{context};
    asio::steady_timer timer{context};
    asio::ip::tcp::socket socket{context};
};

struct TcpConnection::State : WorkerRegistry<TcpConnection::State> {
    std::mutex ioMutex;  // guards the pointer, never held across a callback
    std::unique_ptr<TcpIo> io = std::make_unique<TcpIo>();

    std::atomic<bool> started{false};
    std::atomic<bool> connected{false};
    std::atomic<bool> closed{false};
    // Bytes accepted by Send and not yet written: Send (main thread) adds, the worker takes off.
    std::atomic<size_t> queuedBytes{0};
    std::atomic<size_t> maxQueuedBytes{kDefaultMaxQueuedBytes};

    std::string address;
    ConnectHandler onConnect;
    ReceiveHandler onReceive;
    CloseHandler onClose;

    // Worker only.
    bool connectDone = false;
    bool writing = false;
    std::deque<std::string> writes;
    std::array<char, 16384> readBuffer{};

    // Can be repeated, and leaves a worker that has already given up io alone. If it comes before
    // the worker reaches run(), the stopped context makes run() return without calling a handler.
    // Process exit calls it with the registry's mutex held, so it must not take that mutex.
    void Stop() {
        closed = true;
        connected = false;
        std::lock_guard lock(ioMutex);
        if (io) io->context.stop();
    }

    void Run(const std::string& host, int port, double timeoutSeconds) {
        Start(host, port, timeoutSeconds);
        try {
            io->context.run();
        } catch (const std::exception& e) {
            Log::Error("TcpConnection " + address + ": callback failed: " + e.what());
        } catch (...) {
            Log::Error("TcpConnection " + address + ": callback failed");
        }
        closed = true;
        connected = false;
        std::unique_ptr<TcpIo> done;
        {
            // Send and Stop find io null from here on. The objects are destroyed when done goes
            // out of scope, after the lock is released, so neither of them waits for that.
            std::lock_guard lock(ioMutex);
            done = std::move(io);
        }
        asio::error_code ignored;
        done->socket.close(ignored);
    }

    void Start(const std::string& host, int port, double timeoutSeconds) {
        auto& net = *io;
        if (timeoutSeconds > 0 && std::isfinite(timeoutSeconds)) {
            // The cap of one day keeps the cast to the clock's ticks from overflowing. Zero,
            // negative, NaN and infinite values set no timer at all.
            auto limit = std::chrono::duration<double>(std::min(timeoutSeconds, 86400.0));
            net.timer.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit));
            net.timer.async_wait([this](const asio::error_code& ec) {
                if (!ec) ConnectFailed("connect timed out");
            });
        }
        net.resolver.async_resolve(
            host, std::to_string(port),
            [this](const asio::error_code& ec, const asio::ip::tcp::resolver::results_type& results) {
                if (connectDone) return;
                if (ec) {
                    ConnectFailed("cannot resolve: " + ec.message());
                    return;
                }
                asio::async_connect(io->socket, results,
                                    [this](const asio::error_code& ec2, const asio::ip::tcp::endpoint&) {
                                        Connected(ec2);
                                    });
            });
    }

    void Connected(const asio::error_code& ec) {
        if (connectDone) return;
        if (ec) {
            ConnectFailed(ec.message());
            return;
        }
        connectDone = true;
        io->timer.cancel();
        asio::error_code ignored;
        io->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        // Stop on another thread may have cleared connected just before this store sets it again.
        // The test of closed afterwards, here and in IsConnected, covers that case.
        connected = true;
        if (closed) return;
        // Reading starts after this returns, so no receive callback comes before the connect
        // result.
        onConnect(true, "");
        if (!closed) Read();
    }

    void ConnectFailed(const std::string& reason) {
        // The first outcome stands. A timer that expires just before Connected cancels it can
        // already be queued with no error, and without this test it would close a working
        // connection.
        if (connectDone) return;
        connectDone = true;
        if (!closed.exchange(true)) {
            Log::Warning("TcpConnection " + address + ": connect failed: " + reason);
            onConnect(false, reason);
        }
        io->context.stop();
    }

    // A loss that Close() did not cause: reported once, then the worker ends.
    void Lost(const std::string& reason) {
        connected = false;
        if (closed.exchange(true)) return;
        Log::Info("TcpConnection " + address + ": connection lost: " + reason);
        if (onClose) onClose(reason);
        io->context.stop();
    }

    void Read() {
        io->socket.async_read_some(asio::buffer(readBuffer), [this](const asio::error_code& ec, size_t n) {
            if (closed) return;
            if (ec) {
                Lost(ec == asio::error::eof ? "closed by peer" : ec.message());
                return;
            }
            // The data pointer holds good only during the call: the next Read fills the same
            // buffer.
            if (onReceive) onReceive(readBuffer.data(), n);
            if (!closed) Read();
        });
    }

    void Queue(std::string bytes) {
        if (closed) return;
        writes.push_back(std::move(bytes));
        if (!writing) WriteNext();
    }

    void WriteNext() {
        // One write at a time: async_write may take several socket writes, and a second one
        // started meanwhile could mix its bytes into the first. The string stays at the front
        // until its write is done, since asio keeps only a view of it; Queue adding at the back of
        // the deque does not move it.
        writing = true;
        asio::async_write(io->socket, asio::buffer(writes.front()), [this](const asio::error_code& ec, size_t) {
            if (closed) return;
            if (ec) {
                Lost("write failed: " + ec.message());
                return;
            }
            queuedBytes -= writes.front().size();
            writes.pop_front();
            if (writes.empty())
                writing = false;
            else
                WriteNext();
        });
    }
};

std::shared_ptr<TcpConnection> TcpConnection::Create() { return std::make_shared<TcpConnection>(Token{}); }

TcpConnection::TcpConnection(const Token&) : state_(std::make_shared<State>()) {}

TcpConnection::~TcpConnection() { state_->Stop(); }

bool TcpConnection::Connect(const std::string& host, int port, ConnectHandler onConnect, ReceiveHandler onReceive,
                            CloseHandler onClose, double timeoutSeconds) {
    if (host.empty() || port <= 0 || port > 65535) {
        Log::Error("TcpConnection: invalid address " + Address(host, port));
        return false;
    }
    if (!onConnect) {
        Log::Error("TcpConnection: connect without a result handler");
        return false;
    }
    if (state_->closed) {
        Log::Error("TcpConnection: connect after close, " + Address(host, port));
        return false;
    }
    if (state_->started.exchange(true)) {
        Log::Error("TcpConnection: already connecting, " + Address(host, port));
        return false;
    }
    state_->address = Address(host, port);
    state_->onConnect = std::move(onConnect);
    state_->onReceive = std::move(onReceive);
    state_->onClose = std::move(onClose);

    auto workers = State::Workers();
    {
        // Entered before the thread exists, so process exit cannot miss a worker that is just
        // starting. The thread holds its own references to the state and the registry, so neither
        // depends on the handle staying alive.
        std::lock_guard lock(workers->mutex);
        workers->running.insert(state_.get());
        ++workers->live;
    }
    try {
        std::thread([state = state_, workers, host, port, timeoutSeconds]() mutable {
            state->Run(host, port, timeoutSeconds);
            {
                // The raw pointer leaves the set while the state still exists, since process exit
                // calls Stop through it.
                std::lock_guard lock(workers->mutex);
                workers->running.erase(state.get());
            }
            state.reset();  // the handlers go before the worker counts as gone
            std::lock_guard lock(workers->mutex);
            --workers->live;
            workers->idle.notify_all();
        }).detach();
    } catch (const std::system_error& e) {
        Log::Error("TcpConnection " + state_->address + ": cannot start worker: " + e.what());
        state_->closed = true;
        std::lock_guard lock(workers->mutex);
        workers->running.erase(state_.get());
        --workers->live;
        return false;
    }
    return true;
}

bool TcpConnection::Send(std::string_view bytes) {
    if (!IsConnected()) {
        Log::Warning("TcpConnection " + state_->address + ": send while not connected, " +
                     std::to_string(bytes.size()) + " bytes dropped");
        return false;
    }
    if (bytes.empty()) return true;
    size_t limit = state_->maxQueuedBytes, queued = state_->queuedBytes;
    // Written as a subtraction so that no sum can overflow. With a limit of 100 and 60 queued, 40
    // bytes go in (60 > 60 is false) and 41 are refused (60 > 59).
    if (bytes.size() > limit || queued > limit - bytes.size()) {
        Log::Warning("TcpConnection " + state_->address + ": write queue full (" + std::to_string(queued) +
                     " bytes unwritten), " + std::to_string(bytes.size()) + " bytes refused");
        return false;
    }
    // The lock keeps the worker from taking io away between the test and the post. post does not
    // run the handler inside this call, and the raw state pointer holds because Run destroys io,
    // pending handlers included, while the worker still owns the state.
    std::lock_guard lock(state_->ioMutex);
    if (!state_->io) return false;
    state_->queuedBytes += bytes.size();
    asio::post(state_->io->context,
               [state = state_.get(), data = std::string(bytes)]() mutable { state->Queue(std::move(data)); });
    return true;
}

void TcpConnection::SetMaxQueuedBytes(size_t bytes) { state_->maxQueuedBytes = bytes; }

void TcpConnection::Close() { state_->Stop(); }

bool TcpConnection::IsConnected() const { return state_->connected && !state_->closed; }

}  // namespace engine
