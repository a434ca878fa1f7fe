// procsim in serial mode: processors on pseudo-terminals, probed directly and
// found by serial discovery through the extra port names.
#include "Main_Window.h"
#include "ExtraPortsOnly.h"
#include "ProcsimProcess.h"
#include "SerachPort.h"
#include "Sim_Processor.h"
#include "platform/App.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Bytes = std::vector<std::uint8_t>;

const char* const kHall = "id=0A0B0C0D0E0F,model=3,name=Hall";
const char* const kStage = "id=0A0B0C0D0E10,model=18,name=Stage 2";
const Bytes kProbe(DISCOVERY_PROBE.Bytes, DISCOVERY_PROBE.Bytes + sizeof DISCOVERY_PROBE.Bytes);

// The terminal paths procsim printed, one per processor; empty if it did not.
std::vector<std::string> TerminalPaths(CProcsim& procsim, std::size_t count) {
    std::vector<std::string> paths;
    const std::string prefix = "procsim: serial ";
    for (std::size_t i = 0; i < count; ++i) {
        const std::string line = procsim.ReadLine();
        if (line.rfind(prefix + "/dev/pts/", 0) != 0) return {};
        paths.push_back(line.substr(prefix.size()));
    }
    return paths;
}

// The other end of a terminal, raw, as the manager opens it.
class CTerminalUser {
public:
    explicit CTerminalUser(const std::string& path) : m_fd(open(path.c_str(), O_RDWR | O_NOCTTY)) {
        termios tio{};
        if (m_fd >= 0 && tcgetattr(m_fd, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(m_fd, TCSANOW, &tio);
        }
    }
    ~CTerminalUser() {
        if (m_fd >= 0) close(m_fd);
    }
    CTerminalUser(const CTerminalUser&) = delete;
    CTerminalUser& operator=(const CTerminalUser&) = delete;

    bool Write(const Bytes& bytes) const {
        return write(m_fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    // What arrives until `timeoutMs` pass without a byte.
    Bytes Read(int timeoutMs) const {
        Bytes bytes;
        pollfd fd{m_fd, POLLIN, 0};
        std::uint8_t buffer[256];
        while (poll(&fd, 1, timeoutMs) == 1) {
            const ssize_t n = read(m_fd, buffer, sizeof buffer);
            if (n <= 0) break;
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        return bytes;
    }

private:
    int m_fd;
};

std::string NameIn(const Bytes& answer) {
    DiscoveryAnswer parsed{};
    return ReadDiscoveryAnswer(answer.data(), answer.size(), parsed) ? parsed.Info.GetNameText() : "";
}

TEST(ProcsimSerial, EachTerminalAnswersTheProbeWhereverItStandsInTheStream) {
    CProcsim procsim({"--serial", "--device", kHall, "--device", kStage});
    const auto paths = TerminalPaths(procsim, 2);
    ASSERT_EQ(paths.size(), 2u);

    CTerminalUser hall(paths[0]);
    Bytes almost = kProbe;
    almost[5] ^= 0x01;
    ASSERT_TRUE(hall.Write(almost));
    EXPECT_TRUE(hall.Read(200).empty()) << "only the probe is answered";

    // After noise, and split across two writes. No pause between them: a frame
    // whose line falls silent for 100 ms is dropped, and a loaded machine may
    // stretch any pause past that.
    ASSERT_TRUE(hall.Write({0x00, 0xFF, 0x55}));
    ASSERT_TRUE(hall.Write(Bytes(kProbe.begin(), kProbe.begin() + 6)));
    ASSERT_TRUE(hall.Write(Bytes(kProbe.begin() + 6, kProbe.end())));
    const Bytes answer = hall.Read(500);
    EXPECT_EQ(answer.size(), sizeof(DiscoveryAnswer));
    EXPECT_EQ(NameIn(answer), "Hall");

    CTerminalUser stage(paths[1]);
    ASSERT_TRUE(stage.Write(kProbe));
    EXPECT_EQ(NameIn(stage.Read(500)), "Stage 2");
    EXPECT_TRUE(hall.Read(100).empty()) << "each terminal answers for its own processor";

    EXPECT_EQ(procsim.Stop(SIGTERM), 0);
}


// Keeps "path name" of each record of the last serial list handed over.
class CSerialSink : public CWnd {
public:
    CSerialSink() { Create("VQSink", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }

    SerachPort* Search = nullptr;
    std::vector<std::string> Found;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_SEARCH_RESULT || wParam != TransportSerial) {
            return CWnd::WindowProc(message, wParam, lParam);
        }
        const SearchList list = Search->TakeSearchResult();
        Found.clear();
        for (std::size_t i = 0; i < list.GetCount(); ++i) {
            Found.push_back(list.GetAt(i)->GetSerialPort() + " " + list.GetAt(i)->Info.GetNameText());
        }
        return 1;
    }
};

TEST(ProcsimSerial, SerialDiscoveryFindsItsProcessorsThroughTheExtraPortNames) {
    platform::InitApplication();
    CProcsim procsim({"--serial", "--device", kHall, "--device", kStage});
    const auto paths = TerminalPaths(procsim, 2);
    ASSERT_EQ(paths.size(), 2u);
    const std::string names = paths[0].substr(5) + "," + paths[1].substr(5);
    setenv("VANTOR_EXTRA_SERIAL_PORTS", names.c_str(), 1);

    CSerialSink sink;
    SerachPort search(&sink, [](std::vector<SerialPortInfo>& list) { ListSerialPorts(list, CExtraPortsOnly()); });
    sink.Search = &search;
    ASSERT_TRUE(search.StartSearch());
    // procsim is a process of its own on the real clock: on a loaded machine one
    // of its answers may miss a pass's 100 ms, so the passes go on until one has both.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sink.Found.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        platform::ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    search.StopSearch();
    unsetenv("VANTOR_EXTRA_SERIAL_PORTS");
    EXPECT_EQ(sink.Found, (std::vector<std::string>{paths[0] + " Hall", paths[1] + " Stage 2"}));
}

}  // namespace
