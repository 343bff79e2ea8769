#include "startup/net/JFSocket.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/net/TcpConnection.h"
#include "engine/core/ProcessState.h"

// Shared by the client and its connection's callbacks, which hold it weakly: a callback
// still running when the client goes keeps it alive until it returns.
struct JFSocket::Shared {
    mutable std::mutex socketMutex;
    engine::TcpConnectionPtr clientSocket;
    mutable std::mutex listMutex;  // the lock of worldpackage
    std::vector<JFPackage::WorldPackage> worldpackage;
    std::atomic<size_t> maxPackages{0};

    engine::TcpConnectionPtr Socket() const {
        std::lock_guard lock(socketMutex);
        return clientSocket;
    }

    // False when the record list is full: the connection has been closed.
    bool Split(std::string_view bytes) {
        {
            std::lock_guard lock(listMutex);
            if (worldpackage.size() < maxPackages) {
                JFPackage::WorldPackage package(0, 0, 0, 0, 0, 0, 0, 0, 0);
                package.msg = engine::DecodeUtf8(bytes);
                worldpackage.push_back(std::move(package));
                return true;
            }
        }
        engine::Log::Warning("JFSocket: " + std::to_string(maxPackages.load()) +
                             " received packages kept; connection closed");
        Closed();
        return false;
    }

    // The receive loop, one chunk at a time: each read of the buffer's size is passed on
    // whole, the bytes it did not fill left as zeros.
    void ReceiveSorket(const char* data, size_t size) {
        for (size_t at = 0; at < size; at += kReceiveBufferBytes) {
            std::string buffer(kReceiveBufferBytes, '\0');
            std::copy_n(data + at, std::min(kReceiveBufferBytes, size - at), buffer.data());
            if (!Split(buffer)) return;
        }
    }

    void Closed() {
        engine::Log::Info("Closed");
        engine::TcpConnectionPtr socket;
        {
            std::lock_guard lock(socketMutex);
            socket = std::move(clientSocket);
            clientSocket.reset();
        }
        if (socket && socket->IsConnected()) socket->Close();
    }
};

JFSocket& JFSocket::GetInstance() {
    static engine::ProcessState::Slot slot("JFSocket", [] { instance.reset(); });
    if (!instance) {
        instance = std::make_unique<JFSocket>();
        slot.Arm();
    }
    return *instance;
}

JFSocket::JFSocket() : shared_(std::make_shared<Shared>()) { shared_->clientSocket = engine::TcpConnection::Create(); }

JFSocket::~JFSocket() {
    if (auto socket = shared_->Socket()) socket->Close();
}

bool JFSocket::Connect() {
    auto socket = shared_->Socket();
    if (!socket) {
        engine::Log::Info("fail");
        return false;
    }
    shared_->maxPackages = MaxPackages;
    auto outcome = std::make_shared<std::promise<bool>>();
    std::future<bool> done = outcome->get_future();
    std::weak_ptr<Shared> weak = shared_;
    auto onConnect = [weak, outcome](bool ok, std::string) {
        // Here, before the first read: records of an earlier connection go.
        if (auto shared = weak.lock(); shared && ok) {
            std::lock_guard lock(shared->listMutex);
            shared->worldpackage.clear();
        }
        outcome->set_value(ok);
    };
    auto onReceive = [weak](const char* data, size_t size) {
        if (auto shared = weak.lock()) shared->ReceiveSorket(data, size);
    };
    auto onClose = [weak](std::string) {
        if (auto shared = weak.lock()) shared->Closed();
    };
    bool started = socket->Connect(ServerHost, ServerPort, onConnect, onReceive, onClose, kConnectTimeoutSeconds);
    // The connect's own time-out ends it; the margin only covers a worker that never reports.
    bool ok = started && done.wait_for(std::chrono::duration<double>(kConnectTimeoutSeconds + 5)) ==
                             std::future_status::ready && done.get();
    if (!ok) {
        if (started) socket->Close();
        engine::Log::Info("fail");
        return false;
    }
    engine::Log::Info("success");
    return true;
}

void JFSocket::connectCallback(bool) {
    engine::Log::Info("connectSuccess");
    SendText(TestAccountLogin, "<redacted>");
}

void JFSocket::SendMessage(const std::string& str) { SendText(str, str); }

void JFSocket::SendText(const std::string& str, std::string_view logged) {
    engine::Log::Info("send msg:" + std::string(logged));
    auto socket = shared_->Socket();
    if (!socket || !socket->IsConnected()) {
        engine::Log::Info("disconnected");
        if (socket) socket->Close();
        return;
    }
    try {
        // Queued for the worker, which writes in call order; a queue the peer has stopped
        // draining refuses it, as a send that does not finish in time.
        if (socket->Send(str)) {
            sendCallback(true);
            engine::Log::Info("SendMessage success.");
        } else {
            socket->Close();
            engine::Log::Info("Failed to SendMessage server.");
        }
    } catch (const std::exception&) {
        engine::Log::Info("send message error");
    }
}

void JFSocket::SendPacket(const std::string& bytes) {
    auto socket = shared_->Socket();
    if (!socket || !socket->IsConnected()) {
        if (socket) socket->Close();
        return;
    }
    try {
        auto n = static_cast<uint32_t>(bytes.size());
        std::string packet;
        packet.reserve(4 + bytes.size());
        for (int shift = 0; shift < 32; shift += 8) packet += static_cast<char>((n >> shift) & 0xFF);
        packet += bytes;
        if (socket->Send(packet)) {
            sendCallback(true);
        } else {
            socket->Close();
            engine::Log::Info("Time Out !");
        }
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("send message error: ") + e.what());
    }
}

void JFSocket::sendCallback(bool completed) {
    engine::Log::Info(std::string("send:") + (completed ? "True" : "False"));
}

void JFSocket::SplitPackage(std::string_view bytes, int) { shared_->Split(bytes); }

void JFSocket::Closed() { shared_->Closed(); }

bool JFSocket::Connected() const {
    auto socket = shared_->Socket();
    return socket && socket->IsConnected();
}

std::vector<JFPackage::WorldPackage> JFSocket::Packages() const {
    std::lock_guard lock(shared_->listMutex);
    return shared_->worldpackage;
}
