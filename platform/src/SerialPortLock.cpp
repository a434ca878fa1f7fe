// Serial port sharing by the conventions of Linux serial programs. No library
// keeps these (the old lock-file library left the distributions), so the lock
// files and the /proc scan are written here.
#include "SerialPortLock.h"

#include "platform/SerialPortSources.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
