// procsim: plays processors for discovery tests and for people trying the
// manager without hardware. It never sends anything but answers to probes.
//
//   procsim [--serial | --usb] [--bind ADDRESS] [--port PORT]
//           --device id=0A0B0C0D0E0F[,model=N][,ip=A.B.C.D][,name=TEXT]
//           [,location=TEXT][,group=N] [--device ...]
//
// Network mode (the default): answers every discovery probe that reaches its UDP
// port with one 73-byte answer per processor, sent back to the probe's sender
// only. Defaults: bind 0.0.0.0, port 8234; port 0 takes one the system chooses.
// Once the socket is bound it prints "procsim: listening on ADDRESS:PORT". A
// datagram is a probe only when it is exactly the 14 probe bytes.
//
// Serial mode: one pseudo-terminal per processor, printed as "procsim: serial
// /dev/pts/N"; the manager probes it when told of the port, e.g.
// VANTOR_EXTRA_SERIAL_PORTS=pts/N.
//
// USB mode: one simulated USB bridge per processor, served to the user's own
// processes on the socket libCH9326 looks for in the user's runtime folder and
// printed as "procsim: usb sock:N".
//
// SIGINT or SIGTERM end it with status 0; bad arguments give 2, a socket,
// terminal or bridge that cannot be set up 1.
#include "Sim_Processor.h"
#include "Sim_Serial.h"
#include "Sim_Usb_Server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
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
    std::vector<SimProcessor> Processors;
};

bool Usage(const std::string& problem) {
    std::fprintf(stderr,
                 "procsim: %s\nusage: procsim [--serial | --usb] [--bind ADDRESS] [--port PORT] "
                 "--device id=HEX12[,model=N][,ip=A.B.C.D][,name=T][,location=T][,group=N] ...\n",
                 problem.c_str());
    return false;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--serial" || flag == "--usb") {
            if (options.Mode != SimMode::Network) {
                return Usage("one of --serial and --usb at most");
            }
            options.Mode = flag == "--serial" ? SimMode::Serial : SimMode::Usb;
            continue;
        }
        if (i + 1 >= argc) {
            return Usage("missing value after " + std::string(flag));
        }
        const std::string_view value = argv[++i];
        if (flag == "--bind") {
            options.Bind = value;
        } else if (flag == "--port") {
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), options.Port);
            if (ec != std::errc() || end != value.data() + value.size()) {
                return Usage("bad port " + std::string(value));
            }
        } else if (flag == "--device") {
            std::string error;
            auto processor = ParseSimProcessor(value, error);
            if (!processor) {
                return Usage(error);
            }
            options.Processors.push_back(std::move(*processor));
        } else {
            return Usage("unknown option " + std::string(flag));
        }
    }
    return options.Processors.empty() ? Usage("no --device given") : true;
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

// Receives one datagram and answers it if it is a probe.
void ServeDatagram(int sock, const std::vector<SimProcessor>& processors) {
    static std::uint8_t datagram[65536]; // any UDP datagram fits whole
    sockaddr_in sender{};
    socklen_t senderLength = sizeof sender;
    const ssize_t n =
        recvfrom(sock, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&sender), &senderLength);
    if (n < 0) {
        return;
    }
    for (const SimProcessor& processor : processors) {
        if (const auto answer = AnswerProbe(processor, datagram, static_cast<std::size_t>(n))) {
            sendto(sock, &*answer, sizeof *answer, 0, reinterpret_cast<const sockaddr*>(&sender),
                   senderLength);
        }
    }
}

// Network mode: serves probes on the bound socket.
int RunNetwork(const Options& options) {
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
            ServeDatagram(sock, options.Processors);
        }
    }
    close(sock);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        return kExitUsage;
    }
    if (!InstallStopSignals()) {
        std::perror("procsim: signals");
        return kExitSocket;
    }
    switch (options.Mode) {
    case SimMode::Serial: return RunSerial(options.Processors, g_stopPipe[0]);
    case SimMode::Usb: return RunUsb(options.Processors, g_stopPipe[0]);
    case SimMode::Network: break;
    }
    return RunNetwork(options);
}
