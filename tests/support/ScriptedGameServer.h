#pragma once
// A game server for tests, on 127.0.0.1 at a free port, with its own thread. It serves one
// client at a time and accepts the next after the current one closes.
//
// Wire format: a request is its fields joined by CR and ended by CR LF; a server line has
// each field followed by CR and then CR LF ("a003\r5\r\r\n").
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class ScriptedGameServer {
public:
    using Fields = std::vector<std::string>;

    ScriptedGameServer();
    ~ScriptedGameServer();
    ScriptedGameServer(const ScriptedGameServer&) = delete;
    ScriptedGameServer& operator=(const ScriptedGameServer&) = delete;

    uint16_t Port() const;

    // Each request whose first field is `id` is answered with these lines, in order. A
    // reply field "{N}" becomes the request's field N ("{0}" is the id; empty when the
    // request has fewer fields).
    void Reply(const std::string& id, std::vector<Fields> replies);
    // A silent id is recorded but never answered, whatever its script.
    void Silent(const std::string& id, bool silent);

    // Sent to the current client in call order, after any reply already queued. These wait
    // (bounded) for a client to be accepted and fail the test when none is; they return once
    // the bytes are queued.
    void Push(const Fields& fields);
    void SendRaw(std::string bytes);
    // The bytes as separate writes cut at these offsets, with a short pause between, so
    // that a client most likely reads them in separate chunks (a late reader may not: a test
    // that needs separate reads sends each piece once the one before has arrived).
    void SendSplit(std::string bytes, std::vector<size_t> cutPoints);

    // These take effect before they return. CloseClient waits for a client like the sends.
    void CloseClient();
    void StopListening();  // the connected client stays
    // Listens again, on the same port when it is still free; returns the port.
    uint16_t StartListening();

    // Every request line received from any client, split into fields, in order.
    std::vector<Fields> Received() const;
    bool WaitForRequests(size_t count, double wallSeconds) const;
    bool ClientConnected() const;
    bool WaitForClient(double wallSeconds) const;

    // The server form of a line: each field followed by CR, then CR LF.
    static std::string Line(const Fields& fields);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace testsupport
