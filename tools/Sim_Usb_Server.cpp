#include "Sim_Usb_Server.h"

#include "CH9326SimSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kMaxClients = 16;
constexpr std::uint16_t kVendorId = 0x1A86;
constexpr std::uint16_t kProductId = 0xE010;
constexpr int kBacklog = 8;

using Devices = std::vector<std::unique_ptr<CSim_Device>>;

struct Client {
    int Fd = -1;
    CSim_Device* Bridge = nullptr; // the processor behind the bridge the connection opened
    std::chrono::steady_clock::time_point LastWrite;
};

// A partial frame older than this is noise: the next request starts afresh.
constexpr auto kSilence = std::chrono::milliseconds(100);

sockaddr_un SocketAddress(const char* path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path, std::strlen(path) + 1);
    return address;
}

bool SameUser(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == geteuid();
}

// A socket file left by a simulator that ended without cleaning up is removed;
// one that answers belongs to a simulator still running.
bool ClaimSocketPath(const char* path) {
    struct stat status {};
    if (lstat(path, &status) != 0) {
        return errno == ENOENT;
    }
    if (!S_ISSOCK(status.st_mode)) {
        return false;
    }
    const int probe = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    const sockaddr_un address = SocketAddress(path);
    const bool bLive = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return !bLive && unlink(path) == 0;
}

// The listening socket, readable and writable by the user only; -1 after saying why not.
int Listen(const char* path) {
    if (!ClaimSocketPath(path)) {
        std::fprintf(stderr, "procsim: %s is in use\n", path);
        return -1;
    }
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const sockaddr_un address = SocketAddress(path);
    const mode_t mask = umask(077);
    const bool bBound = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    umask(mask);
    if (!bBound || chmod(path, 0600) != 0 || listen(fd, kBacklog) != 0) {
        std::fprintf(stderr, "procsim: cannot listen on %s: %s\n", path, std::strerror(errno));
        if (fd >= 0) {
            close(fd);
        }
        return -1;
    }
    return fd;
}

void Send(int fd, const std::vector<std::uint8_t>& message) {
    send(fd, message.data(), message.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

std::vector<std::uint8_t> OpenReply(bool bOpened) {
    if (!bOpened) {
        return {CH9326_SIM_OPEN_REPLY, 0, 0, 0, 0, 0, 0, 0};
    }
    return {CH9326_SIM_OPEN_REPLY, 1, kVendorId & 0xFF, kVendorId >> 8, kProductId & 0xFF, kProductId >> 8, 0, 0};
}

// One message; messages of an unknown type or a wrong length are dropped.
void Handle(Client& client, const Devices& devices, const std::uint8_t* message, std::size_t length) {
    switch (message[0]) {
    case CH9326_SIM_LIST:
        if (length == 1) {
            Send(client.Fd, {CH9326_SIM_LIST_REPLY, static_cast<std::uint8_t>(devices.size())});
        }
        break;
    case CH9326_SIM_OPEN:
        if (length == 2) {
            client.Bridge = message[1] < devices.size() ? devices[message[1]].get() : nullptr;
            Send(client.Fd, OpenReply(client.Bridge != nullptr));
        }
        break;
    case CH9326_SIM_WRITE:
        if (client.Bridge != nullptr) {
            const auto now = std::chrono::steady_clock::now();
            if (now - client.LastWrite > kSilence) {
                client.Bridge->ResetStream();
            }
            client.LastWrite = now;
            const std::vector<std::uint8_t> reply = client.Bridge->OnStream({message + 1, length - 1});
            for (std::size_t at = 0; at < reply.size(); at += CH9326_SIM_MAX_DATA) {
                std::vector<std::uint8_t> input{CH9326_SIM_INPUT};
                const std::size_t n = std::min<std::size_t>(CH9326_SIM_MAX_DATA, reply.size() - at);
                input.insert(input.end(), reply.begin() + static_cast<std::ptrdiff_t>(at),
                             reply.begin() + static_cast<std::ptrdiff_t>(at + n));
                Send(client.Fd, input);
            }
        }
        break;
    default: // serial settings need no answer
        break;
    }
}

// False when the connection has ended.
bool Serve(Client& client, const Devices& devices) {
    std::uint8_t message[CH9326_SIM_MAX_MESSAGE];
    const ssize_t n = recv(client.Fd, message, sizeof message, MSG_DONTWAIT | MSG_TRUNC);
    if (n < 0) {
        return errno == EAGAIN || errno == EINTR;
    }
    if (n > 0 && static_cast<std::size_t>(n) <= sizeof message) {
        Handle(client, devices, message, static_cast<std::size_t>(n));
    }
    return n > 0;
}

// A connection of another user, or one more than the simulator serves, is closed at once.
void Accept(int listener, std::vector<Client>& clients) {
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
        return;
    }
    if (!SameUser(fd) || clients.size() >= kMaxClients) {
        close(fd);
        return;
    }
    clients.push_back({fd, nullptr});
}

void ServeUntilStopped(int listener, int stopFd, const Devices& devices) {
    std::vector<Client> clients;
    for (;;) {
        std::vector<pollfd> fds{{stopFd, POLLIN, 0}, {listener, POLLIN, 0}};
        for (const Client& client : clients) {
            fds.push_back({client.Fd, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (fds[0].revents != 0) {
            break;
        }
        for (std::size_t i = clients.size(); i-- > 0;) {
            if (fds[i + 2].revents != 0 && !Serve(clients[i], devices)) {
                close(clients[i].Fd);
                clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if (fds[1].revents != 0) {
            Accept(listener, clients);
        }
    }
    for (const Client& client : clients) {
        close(client.Fd);
    }
}

} // namespace

int RunUsb(const Devices& devices, int stopFd) {
    if (devices.size() > CH9326_SIM_MAX_BRIDGES) {
        std::fprintf(stderr, "procsim: at most %d USB bridges\n", CH9326_SIM_MAX_BRIDGES);
        return 1;
    }
    char path[sizeof(sockaddr_un::sun_path)];
    if (!CH9326SimSocketPath(path, sizeof path, 1)) {
        std::fprintf(stderr, "procsim: no private runtime folder for the USB socket "
                             "($XDG_RUNTIME_DIR or /tmp/vantor-UID, mode 0700)\n");
        return 1;
    }
    const int listener = Listen(path);
    if (listener < 0) {
        return 1;
    }
    for (std::size_t i = 0; i < devices.size(); ++i) {
        std::printf("procsim: usb sock:%zu\n", i);
    }
    std::fflush(stdout);
    ServeUntilStopped(listener, stopFd, devices);
    close(listener);
    unlink(path);
    return 0;
}
