#pragma once
// The older socket client: one TCP connection to a fixed endpoint, texts and raw structures
// sent, and every received read kept as a text record. Nothing in the game uses it yet.
//
// Threads: received bytes arrive on the connection's network worker, which appends to the
// record list under its lock. Connect blocks its caller until the connect ends (at most
// kConnectTimeoutSeconds); sends only queue the bytes for the worker and never wait for it.
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "startup/net/JFPackage.h"

class JFSocket {
public:
    // Settings: the endpoint, and the login text of the developer test account that
    // connectCallback sends (a placeholder of the request form; never logged).
    static inline std::string ServerHost = "127.0.0.1";
    static inline int ServerPort = 9100;
    static inline std::string TestAccountLogin = "7000\rdev_test_account\r\n";
    // Bound of the kept records: past it the connection is closed.
    static inline size_t MaxPackages = 4096;

    static constexpr size_t kReceiveBufferBytes = 4096;
    static constexpr double kConnectTimeoutSeconds = 5;

    static JFSocket& GetInstance();

    JFSocket();  // creates the socket
    ~JFSocket();
    JFSocket(const JFSocket&) = delete;
    JFSocket& operator=(const JFSocket&) = delete;

    bool Connect();
    void connectCallback(bool result);
    void SendMessage(const std::string& str);
    // The raw send of a structure: its size as 4 bytes, little-endian, then its bytes.
    template <class T>
        requires(std::is_trivially_copyable_v<T> && !std::is_array_v<T> && !std::is_pointer_v<T>)
    void SendMessage(const T& obj) {
        SendPacket(StructToBytes(obj));
    }
    void sendCallback(bool completed);
    // One read of the receive buffer's size: the whole buffer becomes a record's text.
    void SplitPackage(std::string_view bytes, int index);
    void Closed();

    bool Connected() const;
    // A copy of the records, under their lock.
    std::vector<JFPackage::WorldPackage> Packages() const;

    template <class T>
        requires std::is_trivially_copyable_v<T>
    static std::string StructToBytes(const T& obj) {
        std::string bytes(sizeof(T), '\0');
        std::memcpy(bytes.data(), &obj, sizeof(T));
        return bytes;
    }
    // Nothing when there are fewer bytes than the structure holds; extra bytes are ignored.
    template <class T>
        requires(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>)
    static std::optional<T> BytesToStruct(std::string_view bytes) {
        if (bytes.size() < sizeof(T)) return std::nullopt;
        T obj;
        std::memcpy(&obj, bytes.data(), sizeof(T));
        return obj;
    }

    struct Shared;

private:
    void SendText(const std::string& str, std::string_view logged);
    void SendPacket(const std::string& bytes);

    std::shared_ptr<Shared> shared_;
    static inline std::unique_ptr<JFSocket> instance;
};
