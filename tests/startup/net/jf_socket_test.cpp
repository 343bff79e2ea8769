/*
 * Tests a raw socket client against RawPeer, a small server on the loopback address that runs its
 * own thread. Bytes from the peer become fixed-size records in Packages(), while bytes from the
 * client are gathered by the peer and compared. Connection state is judged by log texts as well as
 * return values. Host, port, record limit and test login are static fields of JFSocket, so a test
 * sets them before the call that uses them.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "startup/net/JFSocket.h"
#include "support/PollUntil.h"
#include "support/RefusingPort.h"

using testsupport::PollUntil;

namespace {

// A peer on 127.0.0.1 that takes one client, keeps every byte it sends and sends it bytes.
class RawPeer {
public:
    // Port 0 in the zeroed address lets the system choose a free port, which getsockname then
    // reads back. If any step fails, port_ stays 0 and no thread is started.
    RawPeer() {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(addr);
        if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&addr), size) != 0 || ::listen(listen_, 1) != 0 ||
            getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &size) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0) return;
            // Published before reading starts, so a test can send as soon as the client is
            // accepted.
            client_ = fd;
            char buffer[8192];
            // Ends when read returns 0 for a closed connection or -1 for an error.
            for (ssize_t n; (n = read(fd, buffer, sizeof(buffer))) > 0;) {
                std::lock_guard lock(mutex_);
                received_.append(buffer, static_cast<size_t>(n));
            }
        });
    }
    ~RawPeer() {
        // The shutdowns wake the thread from a blocking accept or read so that it can be joined.
        // The descriptors are closed after the join, since a closed number could be reused while
        // the thread still holds it.
        shutdown(listen_, SHUT_RDWR);
        if (client_ >= 0) shutdown(client_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        if (client_ >= 0) close(client_);
        close(listen_);
    }

    int Port() const { return port_; }
    bool WaitForClient() const {
        return PollUntil([&] { return client_ >= 0; }, 10);
    }
    void Send(const std::string& bytes) {
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(WaitForClient());
        ASSERT_EQ(write(client_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void CloseClient() {
        ASSERT_TRUE(WaitForClient());
        // Ends the connection but keeps the descriptor open, leaving the close to the destructor.
        shutdown(client_, SHUT_RDWR);
    }
    std::string Received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    bool WaitForBytes(size_t n) const {
        return PollUntil([&] { return Received().size() >= n; }, 10);
    }

private:
    int listen_ = -1;
    // Atomic because the accepting thread writes it while the test thread polls it.
    std::atomic<int> client_{-1};
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::string received_;
};

class JFSocketTest : public ::testing::Test {
protected:
    JFSocketTest() {
        JFSocket::ServerHost = "127.0.0.1";
        // The client member is already built when this runs, so the address has to be in place
        // before Connect, not before construction.
        JFSocket::ServerPort = peer.Port();
    }

    bool WaitForPackages(size_t n) {
        return PollUntil([&] { return client.Packages().size() >= n; }, 10);
    }
    // A log line that is exactly this text.
    bool Logged(const std::string& text) const {
        for (auto& e : log.Entries())
            if (e.text == text) return true;
        return false;
    }
    // Counts the bytes really received, leaving out the zero padding that fills a record.
    static size_t NonZeroBytes(const std::string& text) {
        size_t n = 0;
        for (char c : text) n += c != '\0';
        return n;
    }

    RawPeer peer;
    engine::LogCapture log;
    // Declared last and so destroyed first, while the log and the peer still exist.
    JFSocket client;
};

TEST_F(JFSocketTest, EachReadBecomesARecordOfTheWholeBufferZerosIncluded) {
    ASSERT_TRUE(client.Connect());
    EXPECT_TRUE(Logged("success"));
    EXPECT_TRUE(client.Connected());

    peer.Send("hello \xC3\xA9");
    ASSERT_TRUE(WaitForPackages(1));
    auto first = client.Packages()[0];
    std::string expected = "hello \xC3\xA9";
    // The text is 8 bytes, so the record carries 4088 zeros after it. A reader of msg must not
    // take its size for the length of the message.
    expected.resize(JFSocket::kReceiveBufferBytes, '\0');
    EXPECT_TRUE(first.msg == expected);
    EXPECT_EQ(first.msg.size(), 4096u);
    EXPECT_EQ(first.mEquipID + first.mAnimationID + first.mHP, 0);
    // The OR is zero only if each of the six values is zero.
    EXPECT_EQ(first.mPosx | first.mPosy | first.mPosz | first.mRosx | first.mRosy | first.mRosz, 0);

    // A broken sequence is decoded as U+FFFD; the zeros after it stay.
    peer.Send("\xFF");
    ASSERT_TRUE(WaitForPackages(2));
    auto second = client.Packages()[1];
    EXPECT_EQ(second.msg.substr(0, 3), "\xEF\xBF\xBD");
    // One bad byte turns into the three bytes of U+FFFD and the other 4095 stay zero, so the text
    // is longer than the buffer it came from.
    EXPECT_EQ(second.msg.size(), 3u + 4095u);
    EXPECT_EQ(NonZeroBytes(second.msg), 3u);

    client.Closed();
    EXPECT_TRUE(Logged("Closed"));
    EXPECT_FALSE(client.Connected());
}

TEST_F(JFSocketTest, AReadLargerThanTheBufferIsCutIntoBufferSizedRecords) {
    ASSERT_TRUE(client.Connect());
    peer.Send(std::string(10000, 'x'));
    // Waits on the byte total because the number of records is not fixed: TCP may deliver the data
    // in smaller reads.
    ASSERT_TRUE(PollUntil(
        [&] {
            size_t n = 0;
            for (auto& p : client.Packages()) n += NonZeroBytes(p.msg);
            return n == 10000;
        },
        10));
    auto packages = client.Packages();
    // 10000 bytes need at least 4096 + 4096 + 1808.
    EXPECT_GE(packages.size(), 3u);
    for (auto& p : packages) EXPECT_EQ(p.msg.size(), 4096u);
}

TEST_F(JFSocketTest, SendsTextsAndStructuresAndTheTestLoginUnlogged) {
    JFSocket::TestAccountLogin = "7000\rsecret_tester\r\n";
    ASSERT_TRUE(client.Connect());
    client.SendMessage(std::string("7022\rabc\r\n"));
    // "7022\rabc\r\n" is 10 bytes; the later offsets build on this count.
    ASSERT_TRUE(peer.WaitForBytes(10));
    EXPECT_EQ(peer.Received(), "7022\rabc\r\n");
    EXPECT_TRUE(Logged("send msg:7022\rabc\r\n"));
    EXPECT_TRUE(Logged("send:True"));
    EXPECT_TRUE(Logged("SendMessage success."));

    struct Pose {
        int32_t id;
        int16_t x, y;
    };
    Pose pose{0x01020304, -2, 300};
    client.SendMessage(pose);
    // A structure is sent behind its length as four bytes, lowest first. Pose takes 4 + 2 + 2 = 8
    // bytes, so the packet is 12.
    std::string packet = std::string("\x08\x00\x00\x00", 4) + JFSocket::StructToBytes(pose);
    ASSERT_TRUE(peer.WaitForBytes(10 + 12));
    EXPECT_EQ(peer.Received().substr(10), packet);
    auto back = JFSocket::BytesToStruct<Pose>(packet.substr(4));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->id, pose.id);
    EXPECT_EQ(back->x, -2);
    EXPECT_EQ(back->y, 300);
    // Dropping one byte too many leaves 7 of the 8 needed, and the conversion returns nothing
    // instead of a partly filled structure.
    EXPECT_FALSE(JFSocket::BytesToStruct<Pose>(packet.substr(5)).has_value());

    // Called directly to trigger the test login, which starts at byte 22, after the 10-byte text
    // and the 12-byte packet.
    client.connectCallback(true);
    ASSERT_TRUE(peer.WaitForBytes(22 + JFSocket::TestAccountLogin.size()));
    EXPECT_EQ(peer.Received().substr(22), JFSocket::TestAccountLogin);
    EXPECT_TRUE(Logged("connectSuccess"));
    EXPECT_TRUE(Logged("send msg:<redacted>"));
    // Contains looks for a part of any entry, so the account name may not appear inside a longer
    // text either.
    EXPECT_FALSE(log.Contains("secret_tester"));
}

TEST_F(JFSocketTest, APeerThatClosesEndsTheConnection) {
    ASSERT_TRUE(client.Connect());
    peer.CloseClient();
    // The client notices the close by itself; the test never calls Closed().
    ASSERT_TRUE(PollUntil([&] { return Logged("Closed"); }, 10));
    EXPECT_FALSE(client.Connected());
    client.SendMessage(std::string("late"));
    EXPECT_TRUE(Logged("disconnected"));
    // The socket is gone with the connection.
    EXPECT_FALSE(client.Connect());
    EXPECT_TRUE(Logged("fail"));
}

TEST_F(JFSocketTest, ARefusedConnectFails) {
    testsupport::RefusingPort refusing;
    JFSocket::ServerPort = refusing.Port();
    // The port was changed first, so this client connects to the refusing port and not to the
    // fixture's peer.
    JFSocket refused;
    EXPECT_FALSE(refused.Connect());
    EXPECT_TRUE(Logged("fail"));
    EXPECT_FALSE(Logged("success"));
    refused.SendMessage(std::string("x"));
    EXPECT_TRUE(Logged("disconnected"));
}

TEST_F(JFSocketTest, RecordsPastTheBoundCloseTheConnection) {
    JFSocket::MaxPackages = 2;
    ASSERT_TRUE(client.Connect());
    // 12289 bytes do not fit in three buffers of 4096. With a limit of 2, the third read already
    // goes past it and closes the connection, and the two kept records remain readable.
    peer.Send(std::string(3 * 4096 + 1, 'y'));  // at least four reads' worth
    ASSERT_TRUE(PollUntil([&] { return !client.Connected(); }, 10));
    EXPECT_EQ(client.Packages().size(), 2u);
    EXPECT_TRUE(log.Contains("2 received packages kept; connection closed"));
}

// Compares addresses, so two equal but separate objects would fail.
TEST(JFSocketInstance, IsOnePerProcess) { EXPECT_EQ(&JFSocket::GetInstance(), &JFSocket::GetInstance()); }

}  // namespace
