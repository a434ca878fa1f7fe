// Serial port sharing by the conventions of Linux serial programs. No library
// keeps these (the old lock-file library left the distributions), so the lock
// files and the /proc scan are written here.
#include "SerialPortLock.h"

#include "platform/SerialPortSources.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

namespace platform::detail {
namespace {

constexpr std::string_view kLockPrefix = "LCK..";
constexpr std::size_t kLockTextMax = 64;
constexpr long kPidLimit = 4L * 1024 * 1024; // PID_MAX_LIMIT of 64-bit kernels

bool IsNumber(const char* text) {
    return *text != '\0' && std::all_of(text, text + std::strlen(text), [](char c) { return c >= '0' && c <= '9'; });
}

// The entry's file, looked up without waiting on a network or FUSE server: only
// its type and device number are needed, which no server changes.
bool IsDevice(int folder, const char* entry, dev_t device) {
    struct statx found{};
    return statx(folder, entry, AT_STATX_DONT_SYNC, STATX_TYPE, &found) == 0 && S_ISCHR(found.stx_mode) &&
           makedev(found.stx_rdev_major, found.stx_rdev_minor) == device;
}

bool HasDeviceOpen(int procFolder, const char* pid, dev_t device) {
    const int fds = openat(procFolder, (std::string(pid) + "/fd").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fds < 0) return false; // ended meanwhile, or not ours to see
    DIR* list = fdopendir(fds);
    if (!list) {
        close(fds);
        return false;
    }
    bool found = false;
    while (const dirent* entry = readdir(list)) {
        if (IsNumber(entry->d_name) && IsDevice(fds, entry->d_name, device)) {
            found = true;
            break;
        }
    }
    closedir(list);
    return found;
}

enum class LockState { None, Stale, Held };

// The owner's process id: ten characters of text as a rule, four binary bytes in
// old files. 0 when the content says neither: no process id passes the kernel's
// limit, which also tells four letters of text from a binary number.
pid_t ParseOwner(const char* text, std::size_t length) {
    const auto owner = [](long pid) { return pid > 0 && pid <= kPidLimit ? static_cast<pid_t>(pid) : 0; };
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    const char* rest = end;
    if (end != text && std::all_of(rest, text + length, [](char c) { return c == '\n' || c == ' '; }))
        return owner(pid);
    std::int32_t binary = 0;
    if (length == sizeof binary) std::memcpy(&binary, text, sizeof binary);
    return owner(binary);
}

// A lock file that cannot be read or understood is taken to be held: another
// program may be writing it just now.
LockState ReadLock(const std::string& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? LockState::None : LockState::Held;
    char text[kLockTextMax + 1] = {};
    const ssize_t length = read(fd, text, kLockTextMax);
    close(fd);
    const pid_t owner = length > 0 ? ParseOwner(text, static_cast<std::size_t>(length)) : 0;
    if (owner > 0 && kill(owner, 0) != 0 && errno == ESRCH) return LockState::Stale;
    return LockState::Held;
}

}  // namespace

bool IsDeviceOpenElsewhere(dev_t device) {
    DIR* proc = opendir("/proc");
    if (!proc) return false;
    const std::string self = std::to_string(getpid());
    bool found = false;
    while (const dirent* entry = readdir(proc)) {
        if (IsNumber(entry->d_name) && self != entry->d_name && HasDeviceOpen(dirfd(proc), entry->d_name, device)) {
            found = true;
            break;
        }
    }
    closedir(proc);
    return found;
}

namespace {

long MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

PortUseWatch::~PortUseWatch() {
    if (m_fd >= 0) close(m_fd);
}

// The instance is made at the first check: ports that are never checked again
// (a card's link) cost no inotify instance, of which a user has few.
PortUseWatch::Port* PortUseWatch::Watch(const std::string& path) {
    if (!m_bTried) {
        m_bTried = true;
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    }
    if (m_fd < 0) return nullptr;
    if (const auto known = m_ports.find(path); known != m_ports.end()) return &known->second;
    const int watch = inotify_add_watch(m_fd, path.c_str(), IN_OPEN | IN_CLOSE);
    if (watch < 0) return nullptr;
    Port& port = m_ports[path];
    port.watch = watch;
    return &port;
}

// A node that goes (a pseudo-terminal's, once its master closes) ends its watch;
// lost events make every answer stale.
void PortUseWatch::ReadEvents() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = read(m_fd, buffer, sizeof buffer);
        if (length <= 0) return;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            for (auto it = m_ports.begin(); it != m_ports.end();) {
                Port& port = it->second;
                if (event->mask & IN_Q_OVERFLOW) port.stale = true;
                if (port.watch != event->wd) {
                    ++it;
                    continue;
                }
                port.opens += (event->mask & IN_OPEN) ? 1 : 0;
                port.closes += (event->mask & IN_CLOSE) ? 1 : 0;
                it = (event->mask & IN_IGNORED) ? m_ports.erase(it) : std::next(it);
            }
        }
    }
}

bool PortUseWatch::IsOpenElsewhere(const std::string& path, dev_t device) {
    if (m_fd >= 0) ReadEvents();
    Port* port = Watch(path);
    if (!port) return IsDeviceOpenElsewhere(device);
    const long now = MonotonicMs();
    if (port->stale || port->opens > 0 || port->closes > 0 || port->device != device ||
        now - port->scannedAt >= REFRESH_MS) {
        port->busy = IsDeviceOpenElsewhere(device);
        port->device = device;
        port->scannedAt = now;
        port->stale = false;
    }
    port->opens = port->closes = 0;
    return port->busy;
}

void PortUseWatch::OwnUseEnded(const std::string& path) {
    if (m_fd < 0) return;
    ReadEvents();
    const auto known = m_ports.find(path);
    if (known == m_ports.end()) return;
    Port& port = known->second;
    if (port.opens > 1 || port.closes > 1) port.stale = true;
    port.opens = port.closes = 0;
}

std::string LockFileName(const std::string& portPath) {
    const std::string_view prefix = SERIAL_PORT_PATH_PREFIX;
    std::string name = portPath.compare(0, prefix.size(), prefix) == 0 ? portPath.substr(prefix.size()) : portPath;
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

bool SerialPortLock::Take(const std::string& name) {
    Release();
    const std::string file = std::string(kLockPrefix) + name;
    for (const std::string& folder : m_folders) {
        const std::string path = folder + "/" + file;
        switch (ReadLock(path)) {
        case LockState::None: break;
        case LockState::Stale: unlink(path.c_str()); break;
        case LockState::Held: return false;
        }
    }
    for (const std::string& folder : m_folders) {
        if (Create(folder, file)) return true;
        if (errno == EEXIST) return false; // another program came first
    }
    return true;
}

void SerialPortLock::Release() {
    if (!m_strFile.empty()) unlink(m_strFile.c_str());
    m_strFile.clear();
}

// Written whole under a temporary name, then linked to its own: a reader never
// sees a half-written lock, and the link fails when the name exists already.
bool SerialPortLock::Create(const std::string& folder, const std::string& file) {
    std::string temporary = folder + "/LTMP.XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(getpid()));
    const bool written = fchmod(fd, 0644) == 0 && write(fd, text, static_cast<std::size_t>(length)) == length;
    close(fd);
    const std::string path = folder + "/" + file;
    const bool linked = written && link(temporary.c_str(), path.c_str()) == 0;
    const int error = errno;
    unlink(temporary.c_str());
    errno = error;
    if (linked) m_strFile = path;
    return linked;
}

}  // namespace platform::detail
