// The library's side of served bridges, against a server that mixes packets of
// unknown types and oversized ones into its replies.
#include "CH9326.h"
#include "CH9326Sim.h"
#include "CH9326SimSocket.h"
#include "FoundDevice.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

const DiscoveryAnswer kAnswer = [] {
    DeviceInfoBlock info{};
    info.SetNameText("Served");
    return MakeDiscoveryAnswer(info);
}();

// Serves two bridges, one connection after the other, each reply preceded by noise.
class CNoisyServer {
public:
    explicit CNoisyServer(const std::string& path) : m_listener(socket(AF_UNIX, SOCK_SEQPACKET, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        m_bListening = bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       listen(m_listener, 4) == 0;
        m_thread = std::thread([this] { Run(); });
    }
    ~CNoisyServer() {
        m_bStop = true;
        m_thread.join();
        close(m_listener);
    }
    CNoisyServer(const CNoisyServer&) = delete;
    CNoisyServer& operator=(const CNoisyServer&) = delete;

    bool Listening() const { return m_bListening; }

private:
    void Run() {
        while (!m_bStop) {
            pollfd fd{m_listener, POLLIN, 0};
            if (poll(&fd, 1, 20) != 1) continue;
            const int connection = accept(m_listener, nullptr, nullptr);
            if (connection >= 0) Serve(connection);
        }
    }

    void Serve(int connection) {
        std::uint8_t message[64];
        pollfd fd{connection, POLLIN, 0};
        while (!m_bStop) {
            if (poll(&fd, 1, 20) != 1) continue;
            const ssize_t n = recv(connection, message, sizeof message, 0);
            if (n <= 0) break;
            Send(connection, Bytes(3000, message[0] == 'W' ? 'i' : 'l')); // too long for any message
            Send(connection, {'x', 1, 2});
            switch (message[0]) {
            case 'L':
                Send(connection, {'l', 2, 0}); // the right type, one byte too many
                Send(connection, {'l', 2});
                break;
            case 'O': Send(connection, {'o', 1, 0x86, 0x1A, 0x10, 0xE0, 0x00, 0x01}); break;
            case 'W': {
                Bytes input(1 + sizeof kAnswer, 'i');
                std::memcpy(input.data() + 1, &kAnswer, sizeof kAnswer);
                Send(connection, input);
                break;
            }
            default: break;
            }
        }
        close(connection);
    }

    static void Send(int fd, const Bytes& message) { send(fd, message.data(), message.size(), MSG_NOSIGNAL); }

    int m_listener;
    bool m_bListening = false;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

TEST(SimSocketTest, NoiseFromTheServerIsDroppedAndTheBridgesWorkThroughIt) {
    std::string runtime = "/tmp/vq-sim-socket-XXXXXX";
    ASSERT_NE(mkdtemp(runtime.data()), nullptr);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    CH9326DllInt();
    CH9326SimRemoveAll();
    char path[256];
    ASSERT_TRUE(CH9326SimSocketPath(path, sizeof path, 0));
    EXPECT_EQ(std::string(path), runtime + "/" CH9326_SIM_SOCKET_NAME);
    {
        CNoisyServer server(path);
        ASSERT_TRUE(server.Listening());
        std::vector<std::string> paths;
        char listed[1024];
        for (std::uint32_t i = 0; CH9326GetDevicePath(i, listed, sizeof listed); ++i) paths.emplace_back(listed);
        ASSERT_GE(paths.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(paths.end() - 2, paths.end()), (std::vector<std::string>{"sock:0", "sock:1"}));

        const CH9326_HANDLE handle = CH9326OpenDevicePath("SOCK:1", CH9326_OPEN_READ_WRITE);
        ASSERT_NE(handle, CH9326_INVALID_HANDLE);
        std::uint16_t vendor = 0, product = 0, version = 0;
        ASSERT_TRUE(CH9326GetAttributes(handle, &vendor, &product, &version));
        EXPECT_EQ(vendor, 0x1A86);
        EXPECT_EQ(product, 0xE010);
        EXPECT_EQ(version, 0x0100);
        ASSERT_TRUE(CH9326InitThreadData(handle));
        ASSERT_TRUE(CH9326WriteData(handle, DISCOVERY_PROBE.Bytes, sizeof DISCOVERY_PROBE.Bytes, nullptr));
        Bytes received(256);
        std::uint32_t total = 0;
        for (int wait = 0; wait < 100 && total < sizeof kAnswer; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::uint32_t length = static_cast<std::uint32_t>(received.size()) - total;
            ASSERT_TRUE(CH9326ReadThreadData(handle, received.data() + total, &length));
            total += length;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::uint32_t more = static_cast<std::uint32_t>(received.size()) - total;
        ASSERT_TRUE(CH9326ReadThreadData(handle, received.data() + total, &more));
        ASSERT_EQ(total + more, sizeof kAnswer);
        DiscoveryAnswer answer{};
        ASSERT_TRUE(ReadDiscoveryAnswer(received.data(), sizeof kAnswer, answer));
        EXPECT_EQ(answer.Info.GetNameText(), "Served");
        CH9326CloseDevice(handle);
    }
    unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(runtime);
}

}  // namespace
