/*
 * Runs a TCP line server on its own asio thread while the test steers it from another. Received
 * bytes gather in pending until a CR LF, then Answer records the request, looks up its script and
 * queues the replies, which leave one write at a time. The socket, the buffers and the write queue
 * belong to the server thread, so test calls reach them through RunThere. The scripts and the
 * record of requests are shared under the mutex, and changed wakes the calls that wait on that
 * state.
 */
#include "support/ScriptedGameServer.h"

#include <algorithm>
#include <array>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/core/Log.h"

namespace testsupport {
namespace {

using Socket = asio::ip::tcp::socket;
using SocketPtr = std::shared_ptr<Socket>;

// How long a send or close waits for a client to be accepted: generous, as a loaded machine
// may take a while to run the accept.
constexpr double kClientWaitSeconds = 10;

// Keeps a wait between 0 and 60 seconds, so 90 becomes 60 and -1 becomes 0; the bound also keeps
// the cast to clock ticks from overflowing.
std::chrono::steady_clock::duration Seconds(double s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::clamp(s, 0.0, 60.0)));
}

// Empty fields are kept: "a\r\rb" gives "a", "" and "b", and a trailing CR adds a last empty
// field. There is at least one field even for an empty line, which Answer relies on when it reads
// request[0].
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        size_t cr = line.find('\r', start);
        fields.push_back(line.substr(start, cr == std::string::npos ? std::string::npos : cr - start));
        if (cr == std::string::npos) break;
        start = cr + 1;
    }
    return fields;
}

// Only a whole field of braces around one to three digits is replaced. For the request "a003", "5"
// the field "{1}" gives "5" and "{2}" gives an empty string, while "x{1}" goes out as written.
std::string Expand(const std::string& field, const std::vector<std::string>& request) {
    if (field.size() < 3 || field.front() != '{' || field.back() != '}') return field;
    std::string digits = field.substr(1, field.size() - 2);
    if (digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return field;
    size_t index = std::stoul(digits);
    return index < request.size() ? request[index] : "";
}

}  // namespace

struct ScriptedGameServer::Impl {
    asio::io_context io{1};
    // Keeps io.run() from returning while nothing is pending, for example after StopListening with
    // no client connected; without it the thread would end and later posts would go unanswered.
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
    asio::ip::tcp::acceptor acceptor{io};
    asio::steady_timer pause{io};
    std::thread thread;

    // Server thread only.
    SocketPtr client;
    // The tail of the input that has no CR LF yet, kept from one read to the next.
    std::string pending;
    std::array<char, 8192> readBuffer{};
    struct Chunk {
        std::string bytes;
        bool pauseBefore = false;
    };
    std::deque<Chunk> writes;
    bool writing = false;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    uint16_t port = 0;
    bool connected = false;
    std::map<std::string, std::vector<Fields>> scripts;
    std::set<std::string> silent;
    std::vector<Fields> received;

    // Runs the work on the server thread and waits for it, bounded; false when the server
    // thread did not get to it in time.
    template <typename F>
    bool RunThere(F work) {
        // Shared with the posted work, because that work may still run and set the promise after
        // this call has timed out and returned.
        auto done = std::make_shared<std::promise<void>>();
        auto future = done->get_future();
        asio::post(io, [done, work = std::move(work)]() mutable {
            work();
            done->set_value();
        });
        if (future.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return true;
        engine::Log::Error("ScriptedGameServer: server thread did not answer");
        return false;
    }

    bool WaitConnected(double wallSeconds) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, Seconds(wallSeconds), [&] { return connected; });
    }

    // Queues the chunks for the current client, waiting (bounded) for one to be accepted: a
    // client whose connect has completed may not have been accepted here yet. Fails the
    // test when there is none, so no byte is ever dropped unnoticed.
    void SendToClient(std::vector<Chunk> chunks, const char* what) {
        // Counted up front, since the chunks are moved away before the last failure message needs
        // the number.
        size_t bytes = 0;
        for (auto& chunk : chunks) bytes += chunk.bytes.size();
        if (!WaitConnected(kClientWaitSeconds)) {
            ADD_FAILURE() << "ScriptedGameServer::" << what << ": no client was accepted within "
                          << kClientWaitSeconds << " s; " << bytes << " bytes not sent";
            return;
        }
        // Shared, as the work may still run after a wait that timed out.
        auto queued = std::make_shared<std::atomic<bool>>(false);
        bool answered = RunThere([this, queued, chunks = std::move(chunks)]() mutable {
            // The client may have left between the wait above and this point; queued then stays
            // false and the test fails below.
            if (!client) return;
            for (auto& chunk : chunks) Queue(std::move(chunk));
            *queued = true;
        });
        if (!answered || !*queued)
            ADD_FAILURE() << "ScriptedGameServer::" << what << ": the client left before " << bytes
                          << " bytes could be queued";
    }

    bool Listen(uint16_t wanted) {
        asio::error_code ec;
        asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), wanted);
        acceptor.open(endpoint.protocol(), ec);
        // Lets StartListening bind the old port again while closed connections of the earlier
        // listener still linger in the system.
        if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec) acceptor.bind(endpoint, ec);
        if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
        if (ec) {
            acceptor.close(ec);
            return false;
        }
        std::lock_guard lock(mutex);
        // With a wanted port of 0 the system has chosen one, so the real number is read from the
        // socket.
        port = acceptor.local_endpoint(ec).port();
        return true;
    }

    void Accept() {
        // No accept is started while a client is connected, which is what limits the server to
        // one. A further connect waits in the listen backlog until DropClient calls this again.
        if (client || !acceptor.is_open()) return;
        acceptor.async_accept([this](const asio::error_code& ec, Socket socket) {
            // A closed acceptor ends the chain of accepts, and StartListening begins a new one;
            // other errors simply try again.
            if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
            if (ec) {
                Accept();
                return;
            }
            asio::error_code ignored;
            socket.set_option(asio::ip::tcp::no_delay(true), ignored);
            client = std::make_shared<Socket>(std::move(socket));
            // Half a line left by the previous client must not become the start of this one's
            // first request.
            pending.clear();
            {
                std::lock_guard lock(mutex);
                connected = true;
            }
            changed.notify_all();
            Read(client);
        });
    }

    // Runs on the server thread. Resetting client makes handlers still due for the old socket see
    // a mismatch and return, so they cannot touch the next connection. The queue and the writing
    // flag are cleared too, or the next client would get old bytes or wait for a write that never
    // finishes.
    void DropClient() {
        if (!client) return;
        asio::error_code ignored;
        client->shutdown(Socket::shutdown_both, ignored);
        client->close(ignored);
        client.reset();
        writes.clear();
        writing = false;
        pause.cancel();
        {
            std::lock_guard lock(mutex);
            connected = false;
        }
        changed.notify_all();
        Accept();
    }

    void Read(const SocketPtr& socket) {
        // The handler holds its own reference to the socket, which keeps it alive until the read
        // ends and lets the handler tell whether it is still the current client.
        socket->async_read_some(asio::buffer(readBuffer), [this, socket](const asio::error_code& ec, size_t n) {
            if (socket != client) return;
            if (ec) {
                DropClient();
                return;
            }
            pending.append(readBuffer.data(), n);
            size_t start = 0;
            // Takes each finished line in turn: "a\r1\r\nb" answers the fields "a" and "1" and
            // leaves "b" for the next read. A CR LF split over two reads is found once its second
            // half arrives. Empty lines are skipped.
            for (size_t end; (end = pending.find("\r\n", start)) != std::string::npos; start = end + 2) {
                if (end > start) Answer(SplitFields(pending.substr(start, end - start)));
            }
            pending.erase(0, start);
            Read(socket);
        });
    }

    // The request is recorded before the silent check, so silent ids still count for
    // WaitForRequests. The replies are copied under the lock and queued after it is released, so a
    // later Reply call cannot change them midway.
    void Answer(const Fields& request) {
        std::vector<Fields> replies;
        {
            std::lock_guard lock(mutex);
            received.push_back(request);
            if (!silent.count(request[0])) {
                auto it = scripts.find(request[0]);
                if (it != scripts.end()) replies = it->second;
            }
        }
        changed.notify_all();
        for (auto& reply : replies) {
            Fields line;
            for (auto& field : reply) line.push_back(Expand(field, request));
            Queue({Line(line), false});
        }
    }

    void Queue(Chunk chunk) {
        if (!client) {
            engine::Log::Error("ScriptedGameServer: no client, " + std::to_string(chunk.bytes.size()) +
                               " bytes dropped");
            return;
        }
        writes.push_back(std::move(chunk));
        // Starts a write only when none is running, because asio does not allow two async_write
        // calls to overlap on one stream; otherwise the running one picks this chunk up when it
        // completes.
        if (!writing) WriteNext();
    }

    void WriteNext() {
        if (writes.empty()) {
            writing = false;
            return;
        }
        writing = true;
        auto socket = client;
        if (writes.front().pauseBefore) {
            // Cleared before the timer starts, so the second pass through this function writes the
            // same chunk instead of pausing again. The writing flag stays set meanwhile, which
            // keeps Queue from overtaking the paused chunk.
            writes.front().pauseBefore = false;
            pause.expires_after(std::chrono::milliseconds(30));
            pause.async_wait([this, socket](const asio::error_code& ec) {
                if (ec || socket != client) return;
                WriteNext();
            });
            return;
        }
        // The completion handler shares ownership of the bytes, as the buffer must outlive the
        // asynchronous write and the chunk leaves the queue at once.
        auto bytes = std::make_shared<std::string>(std::move(writes.front().bytes));
        writes.pop_front();
        asio::async_write(*socket, asio::buffer(*bytes), [this, socket, bytes](const asio::error_code& ec, size_t) {
            if (socket != client) return;
            if (ec) {
                DropClient();
                return;
            }
            WriteNext();
        });
    }
};

// Listening and the first accept are set up before the thread starts, so nothing else can be using
// the acceptor yet.
ScriptedGameServer::ScriptedGameServer() : impl_(std::make_unique<Impl>()) {
    if (!impl_->Listen(0)) engine::Log::Error("ScriptedGameServer: cannot listen on 127.0.0.1");
    impl_->Accept();
    impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
}

// The join has to come before Impl is destroyed, as the thread and its handlers use it through raw
// pointers. Stopping io abandons replies that are still queued.
ScriptedGameServer::~ScriptedGameServer() {
    impl_->work.reset();
    impl_->io.stop();
    impl_->thread.join();
}

uint16_t ScriptedGameServer::Port() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->port;
}

void ScriptedGameServer::Reply(const std::string& id, std::vector<Fields> replies) {
    std::lock_guard lock(impl_->mutex);
    impl_->scripts[id] = std::move(replies);
}

void ScriptedGameServer::Silent(const std::string& id, bool silent) {
    std::lock_guard lock(impl_->mutex);
    if (silent)
        impl_->silent.insert(id);
    else
        impl_->silent.erase(id);
}

void ScriptedGameServer::Push(const Fields& fields) { SendRaw(Line(fields)); }

void ScriptedGameServer::SendRaw(std::string bytes) {
    std::vector<Impl::Chunk> chunks;
    chunks.push_back({std::move(bytes), false});
    impl_->SendToClient(std::move(chunks), "SendRaw");
}

void ScriptedGameServer::SendSplit(std::string bytes, std::vector<size_t> cutPoints) {
    // Sorted so that one pass can cut the bytes. Ten bytes with the cuts 7, 3, 3 and 12 become
    // pieces of 3, 4 and 3 bytes: the repeated 3 and the 12 past the end are skipped. Each piece
    // but the first has a pause before it.
    std::sort(cutPoints.begin(), cutPoints.end());
    std::vector<Impl::Chunk> chunks;
    size_t start = 0;
    for (size_t cut : cutPoints) {
        if (cut <= start || cut >= bytes.size()) continue;
        chunks.push_back({bytes.substr(start, cut - start), start > 0});
        start = cut;
    }
    chunks.push_back({bytes.substr(start), start > 0});
    impl_->SendToClient(std::move(chunks), "SendSplit");
}

void ScriptedGameServer::CloseClient() {
    if (!impl_->WaitConnected(kClientWaitSeconds)) {
        ADD_FAILURE() << "ScriptedGameServer::CloseClient: no client was accepted within " << kClientWaitSeconds
                      << " s";
        return;
    }
    impl_->RunThere([impl = impl_.get()] { impl->DropClient(); });
}

// Closing the acceptor aborts the pending accept; the client has a socket of its own and is not
// touched.
void ScriptedGameServer::StopListening() {
    impl_->RunThere([impl = impl_.get()] {
        asio::error_code ignored;
        impl->acceptor.close(ignored);
    });
}

uint16_t ScriptedGameServer::StartListening() {
    impl_->RunThere([impl = impl_.get()] {
        if (impl->acceptor.is_open()) return;
        // Read without the lock, as port changes only in Listen, which runs on this thread once
        // the server is up. Listen locks the mutex itself, so holding it here would deadlock.
        uint16_t old = impl->port;
        if (!impl->Listen(old) && !impl->Listen(0)) {
            engine::Log::Error("ScriptedGameServer: cannot listen again");
            return;
        }
        impl->Accept();
    });
    return Port();
}

std::vector<ScriptedGameServer::Fields> ScriptedGameServer::Received() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

// The count is a total since the server was made, over all clients, and not a number of new
// requests.
bool ScriptedGameServer::WaitForRequests(size_t count, double wallSeconds) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->changed.wait_for(lock, Seconds(wallSeconds), [&] { return impl_->received.size() >= count; });
}

bool ScriptedGameServer::ClientConnected() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->connected;
}

bool ScriptedGameServer::WaitForClient(double wallSeconds) const { return impl_->WaitConnected(wallSeconds); }

std::string ScriptedGameServer::Line(const Fields& fields) {
    std::string line;
    for (auto& field : fields) line += field + "\r";
    return line + "\r\n";
}

}  // namespace testsupport
