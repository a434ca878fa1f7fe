// How serial ports are shared with other programs on Linux, where opening a
// port is not exclusive: a port is left alone while another process has it
// open or holds its lock file, and a port in use carries a lock file of ours.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace platform::detail {

// Whether a process other than this one has the character device open, under
// whatever name: every /proc/PID/fd entry is compared by device number. Processes
// whose descriptors this user may not see are not counted.
bool IsDeviceOpenElsewhere(dev_t device);

// IsDeviceOpenElsewhere for a port checked again and again (a discovery worker's
// every pass): one scan of /proc answers until inotify reports an open or close
// of the port's device node beyond our own use of it, so an idle pass costs no
// scan. Every node of the device is not watched, only the port's own (links to
// it included): a full scan every REFRESH_MS catches a copy of the node opened
// elsewhere. Without inotify every check scans.
class PortUseWatch {
public:
    static constexpr long REFRESH_MS = 10000;

    PortUseWatch() = default;
    ~PortUseWatch();
    PortUseWatch(const PortUseWatch&) = delete;
    PortUseWatch& operator=(const PortUseWatch&) = delete;

    bool IsOpenElsewhere(const std::string& path, dev_t device);
    // Called once we have let the port go: the one open and one close of our own
    // use are not another's; anything beyond them is.
    void OwnUseEnded(const std::string& path);

private:
    struct Port {
        int watch = -1;
        dev_t device = 0;
        bool busy = false;
        bool stale = true;
        long scannedAt = 0;  // ms of the monotonic clock
        int opens = 0;       // reported since the last check
        int closes = 0;
    };
    void ReadEvents();
    Port* Watch(const std::string& path);

    int m_fd = -1;
    bool m_bTried = false;
    std::map<std::string, Port> m_ports;
};

// The name part of a port's lock file: the path below the device folder, "/"
// written as "_" ("/dev/ttyUSB0" -> "ttyUSB0", "/dev/pts/3" -> "pts_3").
std::string LockFileName(const std::string& portPath);

// A port's lock file as the usual serial programs keep it: "LCK..NAME" in one of
// the lock folders, holding the owner's process id as ten characters and a line
// feed. A lock whose process has ended is stale and counts as none.
class SerialPortLock {
public:
    explicit SerialPortLock(std::vector<std::string> folders) : m_folders(std::move(folders)) {}
    ~SerialPortLock() { Release(); }
    SerialPortLock(const SerialPortLock&) = delete;
    SerialPortLock& operator=(const SerialPortLock&) = delete;

    // False when a living process (this one included) holds a lock file of the
    // port. Otherwise removes stale ones and makes ours in the first folder that
    // takes it; where no folder is writable the port goes without one.
    bool Take(const std::string& name);
    // Removes our lock file, if we made one.
    void Release();

private:
    bool Create(const std::string& folder, const std::string& file);

    const std::vector<std::string> m_folders;
    std::string m_strFile; // the path of our lock file; empty when we hold none
};

}  // namespace platform::detail
