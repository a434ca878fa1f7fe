// procsim in USB mode: simulated bridges served on the user's private socket,
// reached through libCH9326 and found by USB discovery.
#include "CH9326Sim.h"
#include "CH9326SimSocket.h"
#include "Main_Window.h"
#include "ProcsimProcess.h"
#include "SearchUsb.h"
#include "Sim_Processor.h"
#include "platform/App.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

using Bytes = std::vector<std::uint8_t>;

// USB-mode specs carry no ip. The two differ in id, model and name.
const char* const kHall = "id=0A0B0C0D0E0F,model=3,name=Hall";
const char* const kStage = "id=0A0B0C0D0E10,model=18,name=Stage 2";
// The whole of DISCOVERY_PROBE.Bytes, sized by sizeof.
const Bytes kProbe(DISCOVERY_PROBE.Bytes, DISCOVERY_PROBE.Bytes + sizeof DISCOVERY_PROBE.Bytes);

// Asks the library for paths at index 0, 1, 2, and so on until it reports none. The tests rely on
// this enumeration order when they check the last entries.
std::vector<std::string> ListPaths() {
    std::vector<std::string> paths;
    char path[1024];
    for (std::uint32_t i = 0; CH9326GetDevicePath(i, path, sizeof path); ++i) paths.emplace_back(path);
    return paths;
}

// A connection to the served socket that speaks the protocol by hand.
class CRawClient {
public:
    // SOCK_SEQPACKET keeps message boundaries, so each send arrives as one packet. The path is cut
    // to fit sun_path with its terminating zero kept.
    explicit CRawClient(const std::string& path) : m_fd(socket(AF_UNIX, SOCK_SEQPACKET, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        m_bConnected = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~CRawClient() { close(m_fd); }
    CRawClient(const CRawClient&) = delete;
    CRawClient& operator=(const CRawClient&) = delete;

    bool Connected() const { return m_bConnected; }
    // MSG_NOSIGNAL turns a write to a closed connection into a failed send instead of a SIGPIPE
    // that would end the test run.
    bool Send(const Bytes& message) const {
        return send(m_fd, message.data(), message.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(message.size());
    }
    // The next packet within the time-out; empty for none.
    Bytes Receive(int timeoutMs) const {
        pollfd fd{m_fd, POLLIN, 0};
        Bytes message(4096);
        // A time-out, a poll error, a failed recv and a closed peer (recv returning 0) all give an
        // empty packet.
        const ssize_t n = poll(&fd, 1, timeoutMs) == 1 ? recv(m_fd, message.data(), message.size(), 0) : -1;
        message.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return message;
    }

private:
    int m_fd;
    bool m_bConnected = false;
};

class ProcsimUsb : public ::testing::Test {
protected:
    // mkdtemp creates the folder with mode 0700. Setting XDG_RUNTIME_DIR before the library starts
    // makes both the library and procsim use this folder for the served socket. CH9326SimRemoveAll
    // runs first so nothing an earlier test installed in this process carries over.
    void SetUp() override {
        ASSERT_NE(mkdtemp(runtime.data()), nullptr);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        CH9326DllInt();
        CH9326SimRemoveAll();
    }
    void TearDown() override {
        // procsim is destroyed before its runtime folder is deleted.
        procsim.reset();
        unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(runtime);
    }

    // Starts procsim --usb and waits for its bridges; false if it did not print them.
    bool Start(const std::vector<std::string>& devices) {
        std::vector<std::string> args{"--usb"};
        for (const std::string& device : devices) args.insert(args.end(), {"--device", device});
        procsim.emplace(args);
        for (std::size_t i = 0; i < devices.size(); ++i) {
            // procsim prints one line per device, "procsim: usb sock:<index>", in the order the
            // devices were given. Any other line or order makes Start return false.
            if (procsim->ReadLine() != "procsim: usb sock:" + std::to_string(i)) return false;
        }
        return true;
    }

    // The socket procsim serves, inside this test's runtime folder.
    std::string SocketPath() const { return runtime + "/" + CH9326_SIM_SOCKET_NAME; }

    // mkdtemp replaces the XXXXXX in place, which is why runtime.data() is passed; afterwards
    // runtime holds the real folder path.
    std::string runtime = "/tmp/vq-procsim-usb-XXXXXX";
    std::optional<CProcsim> procsim;
};

std::string NameIn(const Bytes& answer) {
    DiscoveryAnswer parsed{};
    // Empty when the bytes do not parse as a discovery answer.
    return ReadDiscoveryAnswer(answer.data(), answer.size(), parsed) ? parsed.Info.GetNameText() : "";
}

// Probes an open bridge as the manager does and returns what came back.
Bytes Probe(CH9326_HANDLE handle) {
    // The probe is written with a fresh event, which is then closed. The read thread is started
    // and polled every 20 ms, appending to received, until a whole DiscoveryAnswer has arrived or
    // 3 s have passed. length is in/out: room left going in, bytes read coming back. On time-out
    // the result is shorter.
    CH9326_EVENT event = CH9326CreateEvent(1);
    EXPECT_TRUE(CH9326WriteData(handle, kProbe.data(), static_cast<std::uint32_t>(kProbe.size()), event));
    CH9326CloseEvent(event);
    EXPECT_TRUE(CH9326InitThreadData(handle));
    Bytes received(256);
    std::uint32_t total = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (total < sizeof(DiscoveryAnswer) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::uint32_t length = static_cast<std::uint32_t>(received.size()) - total;
        EXPECT_TRUE(CH9326ReadThreadData(handle, received.data() + total, &length));
        total += length;
    }
    received.resize(total);
    return received;
}

TEST_F(ProcsimUsb, BridgesComeAfterTheLibrarysOwnAndAnswerTheProbe) {
    // A third processor is installed as an in-process bridge, so the library lists its own bridge
    // ahead of procsim's. The parse error is not looked at; the optional is dereferenced directly.
    const SimProcessor local = *[] {
        std::string error;
        return ParseSimProcessor("id=010203040506,name=Local", error);
    }();
    const CH9326SimBridge bridge = MakeSimBridge(local);
    CH9326SimInstall(&bridge);
    ASSERT_TRUE(Start({kHall, kStage}));
    const auto paths = ListPaths();
    // Other devices may come first. The last three must be the in-process bridge and then
    // procsim's two sockets, in device order.
    ASSERT_GE(paths.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(paths.end() - 3, paths.end()),
              (std::vector<std::string>{"sim:0", "sock:0", "sock:1"}));

    // Opened as "SOCK:1" though listed as "sock:1". The name read back below must be Stage 2, the
    // second device.
    const CH9326_HANDLE handle = CH9326OpenDevicePath("SOCK:1", CH9326_OPEN_READ_WRITE);
    ASSERT_NE(handle, CH9326_INVALID_HANDLE);
    std::uint16_t vendor = 0, product = 0, version = 0;
    ASSERT_TRUE(CH9326GetAttributes(handle, &vendor, &product, &version));
    // The same two values come back little-endian in the raw 'o' reply checked in
    // DropsWhatItDoesNotKnowAndServesOn.
    EXPECT_EQ(vendor, 0x1A86);
    EXPECT_EQ(product, 0xE010);
    EXPECT_TRUE(CH9326SetRate(handle, 13, 4, 1, 4, 48));
    const Bytes answer = Probe(handle);
    EXPECT_EQ(answer.size(), sizeof(DiscoveryAnswer));
    EXPECT_EQ(NameIn(answer), "Stage 2");
    CH9326CloseDevice(handle);

    // After SIGTERM, procsim must exit 0 and remove its socket, and the library must stop listing
    // sock: paths. That leaves sim:0 last again.
    EXPECT_EQ(procsim->Stop(SIGTERM), 0);
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));
    EXPECT_EQ(ListPaths().back(), "sim:0");
    // Removes the bridge installed at the start, so it is not listed in later tests.
    CH9326SimRemoveAll();
}

class CUsbSink : public CWnd {
public:
    // A hidden popup window that exists only to receive SearchUsb's result message.
    CUsbSink() { Create("VQSink", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }

    SearchUsb* Search = nullptr;
    std::vector<std::string> Found; // "path name" of the last list handed over

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Only WM_SEARCH_RESULT with wParam TransportUsb is handled here. Each one replaces Found,
        // so Found always holds the latest list. Search must be set before the first such message
        // arrives.
        if (message != WM_SEARCH_RESULT || wParam != TransportUsb) {
            return CWnd::WindowProc(message, wParam, lParam);
        }
        const SearchList& list = Search->GetSearchList();
        Found.clear();
        for (std::size_t i = 0; i < list.GetCount(); ++i) {
            Found.push_back(list.GetAt(i)->GetUsbPath() + " " + list.GetAt(i)->Info.GetNameText());
        }
        Search->SearchEnabled = true;
        return 1;
    }
};

TEST_F(ProcsimUsb, UsbDiscoveryFindsTheServedProcessors) {
    // Initialises the application layer before any window is created.
    platform::InitApplication();
    ASSERT_TRUE(Start({kHall, kStage}));
    CUsbSink sink;
    SearchUsb search(&sink, {});
    // Set before StartSearch so the first result message can read the list.
    sink.Search = &search;
    ASSERT_TRUE(search.StartSearch());
    // procsim is a process of its own on the real clock: on a loaded machine one
    // of its answers may miss a step's 150 ms, so the steps go on until one has both.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sink.Found.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        // Pumps events so the search's messages reach the sink. The loop ends once two entries are
        // in or 20 s have passed.
        platform::ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    search.StopSearch();
    // Exact order and exact text, with the paths as "SOCK:n" in upper case.
    EXPECT_EQ(sink.Found, (std::vector<std::string>{"SOCK:0 Hall", "SOCK:1 Stage 2"}));
}

TEST_F(ProcsimUsb, DropsWhatItDoesNotKnowAndServesOn) {
    ASSERT_TRUE(Start({kHall, kStage}));
    CRawClient client(SocketPath());
    ASSERT_TRUE(client.Connected());
    // Single letters and short or oversized messages. Each must be dropped with no reply and
    // without closing the connection, since the same connection is used for the requests below.
    const std::vector<Bytes> junk = {
        {'Z'}, {'L', 1}, {'O'}, {'R', 1}, Bytes(2000, 'W'), {'W', 0xFF, 0x55}, {'o', 1},
    };
    for (const Bytes& message : junk) ASSERT_TRUE(client.Send(message));
    // 'W' followed by the probe bytes is what is sent to reach a bridge. The test's own comment
    // gives why no answer is expected yet.
    Bytes probe{'W'};
    probe.insert(probe.end(), kProbe.begin(), kProbe.end());
    ASSERT_TRUE(client.Send(probe)); // before any bridge is open: no one to answer
    EXPECT_TRUE(client.Receive(200).empty());

    // With two devices served, index 2 is past the end: after 'o', every byte of the reply is
    // zero.
    ASSERT_TRUE(client.Send({'O', 2}));
    EXPECT_EQ(client.Receive(1000), (Bytes{'o', 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(client.Send({'L'}));
    // The reply carries 2, the number of devices procsim was started with.
    EXPECT_EQ(client.Receive(1000), (Bytes{'l', 2}));
    ASSERT_TRUE(client.Send({'O', 0}));
    // Opening index 0 succeeds, and the attribute values come back in the little-endian byte order
    // checked here.
    EXPECT_EQ(client.Receive(1000), (Bytes{'o', 1, 0x86, 0x1A, 0x10, 0xE0, 0, 0}));
    // Now that bridge 0 is open, the same probe is answered by one 'i' packet. It holds a whole
    // discovery answer whose name is Hall.
    ASSERT_TRUE(client.Send(probe));
    const Bytes input = client.Receive(1000);
    ASSERT_EQ(input.size(), 1 + sizeof(DiscoveryAnswer));
    EXPECT_EQ(input[0], 'i');
    EXPECT_EQ(NameIn(Bytes(input.begin() + 1, input.end())), "Hall");
}

TEST_F(ProcsimUsb, OneSimulatorPerUserAndAStaleSocketIsTakenOver) {
    ASSERT_TRUE(Start({kHall}));
    // A second procsim in the same runtime folder must exit 1 while the first keeps serving, so
    // the last path is still sock:0.
    CProcsim second({"--usb", "--device", kStage});
    EXPECT_EQ(second.Stop(), 1);
    EXPECT_EQ(ListPaths().back(), "sock:0");

    // SIGKILL gives procsim no chance to clean up, so Stop yields -1 and the socket file stays
    // behind. The next start must take it over: two devices then list up to sock:1.
    EXPECT_EQ(procsim->Stop(SIGKILL), -1);
    ASSERT_TRUE(std::filesystem::exists(SocketPath()));
    ASSERT_TRUE(Start({kStage, kHall}));
    EXPECT_EQ(ListPaths().back(), "sock:1");
}

TEST_F(ProcsimUsb, AFolderOthersMayEnterIsNotUsed) {
    // With 0755 others may enter the folder. procsim must refuse with status 1 and create no
    // socket.
    ASSERT_EQ(chmod(runtime.c_str(), 0755), 0);
    CProcsim refused({"--usb", "--device", kHall});
    EXPECT_EQ(refused.Stop(), 1);
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));

    ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);
    ASSERT_TRUE(Start({kHall}));
    ASSERT_EQ(ListPaths().back(), "sock:0");
    // After the folder opens up again while procsim runs, no listed path may start with "sock:",
    // and CH9326SimSocketPath must fail for index 0.
    ASSERT_EQ(chmod(runtime.c_str(), 0755), 0);
    for (const std::string& listed : ListPaths()) {
        EXPECT_NE(listed.rfind("sock:", 0), 0u) << "the library does not look there either";
    }
    char path[256];
    EXPECT_FALSE(CH9326SimSocketPath(path, sizeof path, 0));
}

// Another user gets no answer even where the file modes would let it in.
TEST_F(ProcsimUsb, ConnectionsOfAnotherUserAreClosedUnanswered) {
    // Only root can switch the child to another user with setgid and setuid.
    if (geteuid() != 0) GTEST_SKIP() << "needs to act as another user";
    ASSERT_TRUE(Start({kHall}));
    // 0711 on the folder and 0666 on the socket let the other user connect. Any refusal then has
    // to come from procsim's own check of the peer.
    ASSERT_EQ(chmod(runtime.c_str(), 0711), 0);
    ASSERT_EQ(chmod(SocketPath().c_str(), 0666), 0);
    // Only calls that are safe after fork in the child.
    const std::string path = SocketPath();
    // The address is built before fork, so the child only makes system calls.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(4);
        const char list = 'L';
        send(fd, &list, 1, MSG_NOSIGNAL);
        pollfd ready{fd, POLLIN, 0};
        char reply[16];
        // The child waits up to 1 s for a reply. Exit code 1 means bytes came back; a connection
        // closed unanswered (recv 0) or silence gives 0.
        _exit(poll(&ready, 1, 1000) == 1 && recv(fd, reply, sizeof reply, 0) > 0 ? 1 : 0);
    }
    int status = -1;
    // The child's exit code is read from waitpid, and WIFEXITED must hold before WEXITSTATUS is
    // trusted.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 3: could not change user, 4: could not connect";
}

}  // namespace
