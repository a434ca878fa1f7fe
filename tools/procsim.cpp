// procsim: plays processors for tests and for people trying the manager and
// vantorctl without hardware. Each processor holds the whole settings of its
// model and answers the discovery probe and the settings protocol
// (docs/processor-protocol.md); it never sends anything unasked.
//
//   procsim [--serial | --usb] [--bind ADDRESS] [--port PORT] [--state DIR]
//           [--loss PERCENT] [--verbose]
//           --device id=0A0B0C0D0E0F[,model=N][,ip=A.B.C.D][,name=TEXT]
//           [,location=TEXT][,group=N] [--device ...]
//
// Network mode (the default): answers what reaches its UDP port, sent back to
// the sender only. Defaults: bind 0.0.0.0, port 8234; port 0 takes one the
// system chooses. Once the socket is bound it prints "procsim: listening on
// ADDRESS:PORT". A datagram counts only when it is exactly one frame.
//
// Serial mode: one pseudo-terminal per processor, printed as "procsim: serial
// /dev/pts/N"; the manager probes it when told of the port, e.g.
// VANTOR_EXTRA_SERIAL_PORTS=pts/N.
//
// USB mode: one simulated USB bridge per processor, served to the user's own
// processes on the socket libCH9326 looks for in the user's runtime folder and
// printed as "procsim: usb sock:N".
//
// --state DIR keeps each processor's settings in DIR/<DeviceId>.json (and its
// preset slots in DIR/<DeviceId>.slotN.json), written whole after every change
// and read at start; --loss drops that share of the frames received; --verbose
// prints "procsim: <DeviceId> <path> <value>" for every change.
//
// SIGINT or SIGTERM end it with status 0; bad arguments give 2, a socket,
// terminal, bridge or state file that cannot be used 1.
#include "Sim_Device.h"
#include "Sim_Serial.h"
#include "Sim_Usb_Server.h"
#include "Tool_Version.h"

#include <CLI/CLI.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitSocket = 1;

enum class SimMode { Network, Serial, Usb };

struct Options {
    SimMode Mode = SimMode::Network;
    std::string Bind = "0.0.0.0";
    std::uint16_t Port = 8234;
    SimOptions Sim;
    std::vector<SimProcessor> Processors;
};

// Fills the options; the exit status when the program is to end here (a usage
// error, or --help and --version done).
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
    CLI::App app{"procsim: plays processors on the network, on pseudo-terminals or behind simulated USB bridges",
                 "procsim"};
    app.set_version_flag("--version", ToolVersion("procsim"));
    bool serial = false, usb = false;
    std::vector<std::string> devices;
    auto* serialFlag = app.add_flag("--serial", serial, "one pseudo-terminal per processor");
    app.add_flag("--usb", usb, "one simulated USB bridge per processor")->excludes(serialFlag);
    app.add_option("--bind", options.Bind, "address to listen on (network mode)");
    app.add_option("--port", options.Port, "UDP port (network mode); 0: one the system chooses");
    app.add_option("--state", options.Sim.StateDir, "folder that keeps each processor's settings")
        ->check(CLI::ExistingDirectory);
    app.add_option("--loss", options.Sim.LossPercent, "percentage of received frames to drop")->check(CLI::Range(0, 100));
    app.add_flag("--verbose", options.Sim.Verbose, "print each change of a setting");
    app.add_option("--device", devices,
                   "id=HEX12[,model=N][,ip=A.B.C.D][,name=TEXT][,location=TEXT][,group=N]; values cannot hold commas")
        ->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);
        std::fprintf(stderr, "procsim: %s\n", e.what());
        return kExitUsage;
    }
    for (const std::string& text : devices) {
        std::string error;
        auto processor = ParseSimProcessor(text, error);
        if (processor && !FindMachineModel(processor->MachineType)) {
            error = "unknown model " + std::to_string(processor->MachineType);
        }
        if (!error.empty()) {
            std::fprintf(stderr, "procsim: %s\n", error.c_str());
            return kExitUsage;
        }
        options.Processors.push_back(std::move(*processor));
    }
    options.Mode = serial ? SimMode::Serial : usb ? SimMode::Usb : SimMode::Network;
    return std::nullopt;
}

// SIGINT and SIGTERM reach the loop through a pipe, so poll wakes for them.
int g_stopPipe[2] = {-1, -1};

void OnStopSignal(int) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = write(g_stopPipe[1], &byte, 1);
}

bool InstallStopSignals() {
    if (pipe(g_stopPipe) != 0) {
        return false;
    }
    fcntl(g_stopPipe[1], F_SETFL, O_NONBLOCK);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGINT, &action, nullptr) == 0 && sigaction(SIGTERM, &action, nullptr) == 0;
}

// The bound socket, or -1 after printing why not.
int OpenSocket(const Options& options, sockaddr_in& bound) {
    bound = {};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(options.Port);
    if (inet_pton(AF_INET, options.Bind.c_str(), &bound.sin_addr) != 1) {
        std::fprintf(stderr, "procsim: bad bind address %s\n", options.Bind.c_str());
        return -1;
    }
    // Non-blocking: a wake-up without a datagram must not stall the loop.
    const int sock = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    socklen_t length = sizeof bound;
    if (sock < 0 || bind(sock, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 ||
        getsockname(sock, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        std::fprintf(stderr, "procsim: cannot bind %s:%u: %s\n", options.Bind.c_str(), options.Port,
                     std::strerror(errno));
        if (sock >= 0) {
            close(sock);
        }
        return -1;
    }
    return sock;
}

// Receives one datagram and lets every processor answer it.
void ServeDatagram(int sock, const std::vector<std::unique_ptr<CSim_Device>>& devices) {
    static std::uint8_t datagram[65536]; // any UDP datagram fits whole
    sockaddr_in sender{};
    socklen_t senderLength = sizeof sender;
    const ssize_t n =
        recvfrom(sock, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&sender), &senderLength);
    if (n < 0) {
        return;
    }
    for (const auto& device : devices) {
        const std::vector<std::uint8_t> reply = device->OnDatagram({datagram, static_cast<std::size_t>(n)});
        if (!reply.empty()) {
            sendto(sock, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&sender), senderLength);
        }
    }
}

// Network mode: serves the bound socket.
int RunNetwork(const Options& options, const std::vector<std::unique_ptr<CSim_Device>>& devices) {
    sockaddr_in bound{};
    const int sock = OpenSocket(options, bound);
    if (sock < 0) {
        return kExitSocket;
    }
    char address[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &bound.sin_addr, address, sizeof address);
    std::printf("procsim: listening on %s:%u\n", address, ntohs(bound.sin_port));
    std::fflush(stdout);

    pollfd fds[2] = {{sock, POLLIN, 0}, {g_stopPipe[0], POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (fds[1].revents != 0) {
            break;
        }
        if (fds[0].revents != 0) {
            ServeDatagram(sock, devices);
        }
    }
    close(sock);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (const auto status = ParseOptions(argc, argv, options)) {
        return *status;
    }
    std::string error;
    const auto devices = MakeSimDevices(options.Processors, options.Sim, error);
    if (devices.empty()) {
        std::fprintf(stderr, "procsim: %s\n", error.c_str());
        return kExitSocket;
    }
    if (!InstallStopSignals()) {
        std::perror("procsim: signals");
        return kExitSocket;
    }
    switch (options.Mode) {
    case SimMode::Serial: return RunSerial(devices, g_stopPipe[0]);
    case SimMode::Usb: return RunUsb(devices, g_stopPipe[0]);
    case SimMode::Network: break;
    }
    return RunNetwork(options, devices);
}
