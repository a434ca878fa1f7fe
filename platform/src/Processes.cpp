// The process list from /proc.
#include "platform/Processes.h"

#include <dirent.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string_view>

namespace platform {
namespace {

std::string FileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The file name of the process's executable. A program whose file was replaced
// while it runs (a rebuild) still counts under its name, without the kernel's mark.
bool ExecutableName(const std::string& dir, std::string& name) {
    char target[4096];
    const ssize_t n = readlink((dir + "/exe").c_str(), target, sizeof target - 1);
    if (n <= 0) return false;
    std::string_view path(target, static_cast<std::size_t>(n));
    constexpr std::string_view kDeleted = " (deleted)";
    if (path.ends_with(kDeleted)) path.remove_suffix(kDeleted.size());
    name = FileNameOf(path);
    return !name.empty();
}

// The short name the kernel keeps: the only name readable for every process.
bool KernelName(const std::string& dir, std::string& name) {
    std::ifstream comm(dir + "/comm");
    return static_cast<bool>(std::getline(comm, name));
}

bool IsProcessId(const char* text) {
    if (!*text) return false;
    for (; *text; ++text) {
        if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    }
    return true;
}

}  // namespace

bool SnapshotProcesses(std::vector<ProcessEntry>& processes) {
    processes.clear();
    const std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
    if (!proc) return false;
    while (const dirent* entry = readdir(proc.get())) {
        if (!IsProcessId(entry->d_name)) continue;
        const std::string dir = std::string("/proc/") + entry->d_name;
        ProcessEntry process;
        process.processId = static_cast<DWORD>(std::strtoul(entry->d_name, nullptr, 10));
        // A process that ended meanwhile has neither name and is left out.
        if (ExecutableName(dir, process.exeFile) || KernelName(dir, process.exeFile)) {
            processes.push_back(std::move(process));
        }
    }
    return true;
}

DWORD CurrentProcessId() { return static_cast<DWORD>(getpid()); }

}  // namespace platform
