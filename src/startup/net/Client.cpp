/*
 * Runs one connection at a time and turns its events into lines for the handler. BeginConnect
 * makes a new Link holding the connection, a LineCutter and copies of the handlers; received bytes
 * pass through Feed and DecodeUtf8 to Link::Deliver, while connect results and failures enter
 * Deliver as pseudo lines. The connection's callbacks hold the Link weakly, so one that comes
 * after the Link is gone does nothing. Handlers must be set before BeginConnect, since a Link
 * keeps those it was made with.
 */
#include "startup/net/Client.h"

#include <atomic>
#include <cstring>

#include "engine/core/Log.h"

namespace TestStub::Common {
namespace {

void LogSocket(const std::string& text) { engine::Log::Info("Socket----:" + text); }

// Received text is read as UTF-8; a broken sequence becomes U+FFFD, as a decoder would.
std::string DecodeUtf8(const char* p, size_t n) {
    std::string out;
    out.reserve(n);
    size_t i = 0;
    // Tests the bounds as well, so a sequence cut off at the end of the text counts as broken.
    auto cont = [&](size_t k) { return i + k < n && (static_cast<unsigned char>(p[i + k]) & 0xC0) == 0x80; };
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(p[i]);
        size_t len = 0;
        if (c < 0x80)
            len = 1;
        else if (c >= 0xC2 && c <= 0xDF && cont(1))
            len = 2;
        else if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2)) {
            unsigned char c1 = static_cast<unsigned char>(p[i + 1]);
            // After E0 a second byte below A0 would be an overlong form, and after ED one above 9F
            // would encode a surrogate; UTF-8 allows neither.
            if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F)) len = 0;
            else len = 3;
        } else if (c >= 0xF0 && c <= 0xF4 && cont(1) && cont(2) && cont(3)) {
            unsigned char c1 = static_cast<unsigned char>(p[i + 1]);
            // F0 followed by less than 90 is overlong, and F4 followed by more than 8F lies beyond
            // U+10FFFF.
            if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F)) len = 0;
            else len = 4;
        }
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so decoding resumes at the next: E2 82 41 gives two U+FFFD
            // and then "A".
            ++i;
        } else {
            out.append(p + i, len);
            i += len;
        }
    }
    return out;
}

}  // namespace

bool LineCutter::Feed(const char* data, size_t size, const Deliver& deliver) {
    if (overflowed_) return false;
    size_t scanFrom = offset_ > 0 ? offset_ - 1 : 0;  // a CR may wait for its LF
    while (size > 0) {
        size_t room = buffer_.size() - offset_;
        size_t n = std::min(room, size);
        std::memcpy(buffer_.data() + offset_, data, n);
        data += n;
        size -= n;
        size_t end = offset_ + n;
        // Keeps more than 128 bytes free after each copy. With no room left, n would be 0 and the
        // loop would never end. The first doubling comes at 16256 bytes of the initial 16384.
        if (end >= buffer_.size() - 128) buffer_.resize(buffer_.size() * 2);

        size_t lineStart = 0;
        for (size_t i = scanFrom; i + 1 < end; ++i) {
            if (buffer_[i] != '\r' || buffer_[i + 1] != '\n') continue;
            // The limit holds for a line up to its CR whatever the chunks it came in, so the
            // same bytes are refused at the same line however they were cut.
            if (i + 1 - lineStart > maxPending_) {
                overflowed_ = true;
                // Makes Pending() report the length of the refused line, which the caller logs.
                offset_ = i + 1 - lineStart;
                return false;
            }
            // A bare CR LF delivers nothing. For "a", CR, "b", CR, CR LF, i is 4 and len is 3, so
            // "a", CR, "b" is delivered.
            if (i > lineStart) {
                size_t len = i - lineStart - 1;  // the separator before CR LF goes too
                deliver(DecodeUtf8(buffer_.data() + lineStart, len));
            }
            lineStart = i + 2;
            ++i;
        }
        size_t rest = end - lineStart;
        // The unfinished line moves to the front, so the next pass can take its start as 0;
        // memmove is needed because the ranges may overlap.
        if (lineStart > 0 && rest > 0) std::memmove(buffer_.data(), buffer_.data() + lineStart, rest);
        offset_ = rest;
        // Looks at the last kept byte again, in case it is a CR whose LF comes with the next
        // piece.
        scanFrom = rest > 0 ? rest - 1 : 0;
        if (offset_ > maxPending_) {
            overflowed_ = true;
            return false;
        }
    }
    return true;
}

struct Client::Link {
    std::mutex mutex;  // guards cutter and handler against a reconnect from the main thread
    Handler handler;
    TaggedHandler tagged;
    uint64_t id = 0;
    std::atomic<bool> refused{false};
    std::atomic<bool> answered{false};  // the connect's result has come
    LineCutter cutter;
    engine::TcpConnectionPtr connection;
    explicit Link(size_t maxPending) : cutter(maxPending) {}

    // The tagged handler takes precedence. Once it returns false, refused blocks all later lines,
    // including those still to be cut from the current chunk and the pseudo line of the close.
    void Deliver(const std::string& line) {
        if (refused) return;
        if (!tagged) {
            if (handler) handler(line);
        } else if (!tagged(line, id)) {
            refused = true;
            if (connection) connection->Close();
        }
    }
};

Client::Client() = default;

Client::~Client() { Close(); }

// Fields "5" and "ab" become "5", CR, "ab", CR LF, with no separator after the last field, unlike
// the received lines.
std::string Client::BuildLine(const std::vector<std::string>& args) {
    std::string line;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) line += '\r';
        line += args[i];
    }
    line += "\r\n";
    return line;
}

void Client::BeginConnect(const std::string& host, int port) {
    Close();
    auto link = std::make_shared<Link>(maxPendingBytes);
    link->handler = MessageHandler;
    link->tagged = TaggedMessageHandler;
    // The id is raised before Connect, so a line delivered while connecting already matches
    // ConnectionId().
    link->id = ++connectionId_;
    link->connection = engine::TcpConnection::Create();
    link_ = link;
    // The Link owns the connection, which is given these callbacks; a shared pointer in them could
    // form a cycle that keeps both alive.
    std::weak_ptr<Link> weak = link;
    auto onConnect = [weak](bool ok, std::string error) {
        auto l = weak.lock();
        if (!l) return;
        engine::Log::Info(std::string("OnConnectCallback:") + (ok ? "True" : "False"));
        l->Deliver(ok ? "0\r1" : "0\r0");
        // Set after Deliver, so Connecting() is still true while the handler takes the result.
        l->answered = true;
        if (!ok) LogSocket("connect fail:" + error);
    };
    auto onReceive = [weak](const char* data, size_t size) {
        auto l = weak.lock();
        if (!l) return;
        // Held through Feed, so handlers for received lines run with this mutex locked. It is
        // declared after l and thus released before the Link can be destroyed.
        std::lock_guard lock(l->mutex);
        if (!l->cutter.Feed(data, size, [&](const std::string& line) { l->Deliver(line); })) {
            LogSocket("received line too long: " + std::to_string(l->cutter.Pending()) + " bytes without an end");
            if (l->connection) l->connection->Close();
            l->Deliver("error\rreceived line too long\rLineCutter.Feed");
        }
    };
    auto onClose = [weak](std::string reason) {
        auto l = weak.lock();
        if (!l) return;
        if (reason == "closed by peer") {
            LogSocket("connection closed.");
            l->Deliver("error\rserver disconnected!");
        } else {
            l->Deliver("error\r" + reason + "\rTcpConnection.Receive");
        }
    };
    // A connect that cannot even start is reported as a failed one, before BeginConnect returns.
    if (!link->connection->Connect(host, port, onConnect, onReceive, onClose, connectTimeout))
        link->Deliver("0\r0");
}

void Client::Send(const std::vector<std::string>& args) {
    // This copy keeps the Link alive after Close has emptied link_, so the failure can still be
    // delivered.
    auto link = link_;
    if (!link || !link->connection || !link->connection->IsConnected()) return;
    // Nothing escapes a field: a CR or LF inside one would forge fields or whole requests.
    for (const auto& a : args)
        if (a.find_first_of("\r\n") != std::string::npos) {
            LogSocket("request " + (args.empty() ? std::string() : args[0]) +
                      " not sent: a field holds a line break");
            return;
        }
    if (!link->connection->Send(BuildLine(args))) {
        LogSocket("connect fail:send failed");
        // Closes before delivering: a handler that reconnects on the error would otherwise have
        // its new connection closed here.
        Close();
        link->Deliver("error\rsend failed\rClient.Send");
    }
}

void Client::Close() {
    if (!link_) return;
    // The member is emptied before the connection closes, so a call that comes back into Close
    // finds nothing to do. The local pointer keeps the Link alive meanwhile, so callbacks made
    // during the close can still reach it.
    auto link = std::move(link_);
    link_.reset();
    if (link->connection) link->connection->Close();
}

bool Client::Connecting() const { return link_ && !link_->answered; }

bool Client::Connected() const { return link_ && link_->connection && link_->connection->IsConnected(); }

void Client::OnMessage(const std::string& msg) {
    if (TaggedMessageHandler)
        TaggedMessageHandler(std::string(msg), 0);  // from no connection
    else if (MessageHandler)
        MessageHandler(std::string(msg));
}

}  // namespace TestStub::Common
