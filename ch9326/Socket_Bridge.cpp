// Simulated bridges another process of the same user serves over a local
// socket (CH9326SimSocket.h): the client side.
#include "Bridge_Port.h"
#include "CH9326SimSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>

namespace {

constexpr std::string_view kSocketPrefix = "sock:";
constexpr int kReplyTimeoutMs = 250;
constexpr std::size_t kOpenReplyLength = 8; // 'o', ok, vendor, product, version
constexpr int kMaxPacketsBeforeReply = 16;

// The runtime folder, when it is a folder of the user's that no one else may enter.
bool RuntimeFolder(std::string& folder, bool bCreate) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0') {
        folder = runtime;
    } else {
        folder = "/tmp/vantor-" + std::to_string(geteuid());
        if (bCreate) {
            mkdir(folder.c_str(), 0700);
        }
    }
    struct stat status {};
    return folder.front() == '/' && lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

// One connection to the server, closed with the object.
class CSimSocket {
public:
    CSimSocket() = default;
    ~CSimSocket() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    CSimSocket(const CSimSocket&) = delete;
    CSimSocket& operator=(const CSimSocket&) = delete;

    // Connects when the server runs as this user.
    bool Connect() {
        char path[sizeof(sockaddr_un::sun_path)];
        if (!CH9326SimSocketPath(path, sizeof path, 0)) {
            return false;
        }
        m_fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path, std::strlen(path) + 1);
        ucred peer{};
        socklen_t length = sizeof peer;
        return m_fd >= 0 && connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
               getsockopt(m_fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == geteuid();
    }

    bool Send(const std::vector<std::uint8_t>& message, int timeoutMs) {
        pollfd fd{m_fd, POLLOUT, 0};
        return poll(&fd, 1, timeoutMs) == 1 &&
               send(m_fd, message.data(), message.size(), MSG_DONTWAIT | MSG_NOSIGNAL) ==
                   static_cast<ssize_t>(message.size());
    }

    enum class Got { Packet, Nothing, Dropped, Ended };

    // One packet within the time-out. A packet too long for any message is dropped.
    Got Receive(std::vector<std::uint8_t>& message, int timeoutMs) {
        pollfd fd{m_fd, POLLIN, 0};
        const int ready = poll(&fd, 1, timeoutMs);
        if (ready <= 0) {
            return ready == 0 || errno == EINTR ? Got::Nothing : Got::Ended;
        }
        message.resize(CH9326_SIM_MAX_MESSAGE);
        const ssize_t n = recv(m_fd, message.data(), message.size(), MSG_DONTWAIT | MSG_TRUNC);
        if (n < 0) {
            return errno == EAGAIN || errno == EINTR ? Got::Nothing : Got::Ended;
        }
        if (n == 0) {
            return Got::Ended;
        }
        if (static_cast<std::size_t>(n) > message.size()) {
            return Got::Dropped;
        }
        message.resize(static_cast<std::size_t>(n));
        return Got::Packet;
    }

    // Sends the request and waits for the reply of its type and length; a few
    // other packets on the way are dropped.
    bool Ask(const std::vector<std::uint8_t>& request, std::uint8_t replyType, std::size_t replyLength,
             std::vector<std::uint8_t>& reply) {
        if (!Send(request, kReplyTimeoutMs)) {
            return false;
        }
        for (int packet = 0; packet < kMaxPacketsBeforeReply; ++packet) {
            const Got got = Receive(reply, kReplyTimeoutMs);
            if (got == Got::Nothing || got == Got::Ended) {
                return false;
            }
            if (got == Got::Packet && reply.size() == replyLength && reply[0] == replyType) {
                return true;
            }
        }
        return false;
    }

private:
    int m_fd = -1;
};

std::uint16_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// A bridge of the server, over a connection bound to it. Reports have the
// simulated bridges' default size.
class CSocketPort : public CBridgePort {
public:
    CSocketPort(std::unique_ptr<CSimSocket> socket, const BridgeAttributes& attributes)
        : CBridgePort(ReportLayout{}), m_socket(std::move(socket)), m_attributes(attributes) {}

    bool GetAttributes(BridgeAttributes& attributes) override {
        attributes = m_attributes;
        return true;
    }

    bool ApplySerialSettings(const SerialSettings& s) override {
        return m_socket->Send({CH9326_SIM_RATE, s.Rate, s.Parity, s.StopBits, s.DataBits, s.Interval},
                              kReplyTimeoutMs);
    }

    // The data of one write goes as one burst, in packets of at most the largest data.
    bool WriteReports(const std::vector<std::vector<std::uint8_t>>& bodies, std::uint32_t timeoutMs) override {
        std::vector<std::uint8_t> data;
        for (const auto& body : bodies) {
            const auto bytes = ReportData(body);
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
        for (std::size_t at = 0; at < data.size(); at += CH9326_SIM_MAX_DATA) {
            const std::size_t n = std::min<std::size_t>(CH9326_SIM_MAX_DATA, data.size() - at);
            std::vector<std::uint8_t> message{CH9326_SIM_WRITE};
            message.insert(message.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                           data.begin() + static_cast<std::ptrdiff_t>(at + n));
            if (!m_socket->Send(message, static_cast<int>(timeoutMs))) {
                return false;
            }
        }
        return true;
    }

    int ReadReport(std::span<std::uint8_t> body, int timeoutMs) override {
        if (m_pending.empty()) {
            std::vector<std::uint8_t> message;
            const CSimSocket::Got got = m_socket->Receive(message, timeoutMs);
            if (got == CSimSocket::Got::Ended) {
                return -1;
            }
            if (got == CSimSocket::Got::Packet && message[0] == CH9326_SIM_INPUT) {
                for (auto& report : FrameReports({message.data() + 1, message.size() - 1}, Layout().InputLength)) {
                    m_pending.push_back(std::move(report));
                }
            }
            if (m_pending.empty()) {
                return 0;
            }
        }
        const std::vector<std::uint8_t> report = std::move(m_pending.front());
        m_pending.pop_front();
        const std::size_t length = std::min(report.size(), body.size());
        std::copy_n(report.begin(), length, body.begin());
        return static_cast<int>(length);
    }

private:
    std::unique_ptr<CSimSocket> m_socket;
    const BridgeAttributes m_attributes;
    std::deque<std::vector<std::uint8_t>> m_pending; // reception thread only
};

} // namespace

int CH9326SimSocketPath(char* path, uint32_t size, int create) {
    std::string folder;
    if (path == nullptr || !RuntimeFolder(folder, create != 0)) {
        return 0;
    }
    const std::string full = folder + "/" + CH9326_SIM_SOCKET_NAME;
    if (full.size() >= size || full.size() >= sizeof(sockaddr_un::sun_path)) {
        return 0;
    }
    std::memcpy(path, full.c_str(), full.size() + 1);
    return 1;
}

std::vector<std::string> ListSocketPaths() {
    CSimSocket socket;
    std::vector<std::uint8_t> reply;
    if (!socket.Connect() || !socket.Ask({CH9326_SIM_LIST}, CH9326_SIM_LIST_REPLY, 2, reply)) {
        return {};
    }
    std::vector<std::string> paths;
    for (unsigned i = 0; i < std::min<unsigned>(reply[1], CH9326_SIM_MAX_BRIDGES); ++i) {
        paths.push_back(std::string(kSocketPrefix) + std::to_string(i));
    }
    return paths;
}

// `path` is one ListSocketPaths gave.
std::unique_ptr<CBridgePort> OpenSocketPort(const std::string& path) {
    unsigned index = 0;
    const char* end = path.data() + path.size();
    const auto [ptr, ec] = std::from_chars(path.data() + kSocketPrefix.size(), end, index);
    auto socket = std::make_unique<CSimSocket>();
    std::vector<std::uint8_t> reply;
    if (ec != std::errc() || ptr != end || index >= CH9326_SIM_MAX_BRIDGES || !socket->Connect() ||
        !socket->Ask({CH9326_SIM_OPEN, static_cast<std::uint8_t>(index)}, CH9326_SIM_OPEN_REPLY, kOpenReplyLength,
                     reply) ||
        reply[1] != 1) {
        return nullptr;
    }
    return std::make_unique<CSocketPort>(std::move(socket), BridgeAttributes{Word(reply, 2), Word(reply, 4), Word(reply, 6)});
}
