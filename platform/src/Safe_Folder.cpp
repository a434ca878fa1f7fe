// Folder and file access relative to a folder descriptor, with O_NOFOLLOW on every
// name, so that checking a name and using it are one step.
#include "platform/Safe_Folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>

namespace platform {
namespace {

constexpr int kTemporaryTries = 100;

// One name inside the folder: no separator, and not the folder or its parent.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Closes its descriptor when it goes.
struct CFile {
    explicit CFile(int n) : fd(n) {}
    ~CFile() {
        if (fd >= 0) close(fd);
    }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    const int fd;
};

bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A hidden name beside the file, unique enough to be created exclusively: the C
// library's mkstemp makes its files by path only, not relative to a folder
// descriptor, so the name is drawn here.
std::string TemporaryName(const std::string& name) {
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string temporary = "." + name + ".";
    for (int i = 0; i < 8; ++i) temporary += kLetters[random() % kLetters.size()];
    return temporary;
}

}  // namespace

CSafe_Folder::CSafe_Folder(const std::string& path, OpenMode mode) {
    if (mode == OpenMode::Create) mkdir(path.c_str(), 0777);  // an existing name stays as it is
    m_nFd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

CSafe_Folder::~CSafe_Folder() {
    if (m_nFd >= 0) close(m_nFd);
}

// The listing reads a duplicate of the descriptor, which shares its position: it
// starts from the top every time.
std::vector<std::string> CSafe_Folder::ListFiles() const {
    std::vector<std::string> names;
    if (!IsOpen()) return names;
    const int fd = fcntl(m_nFd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(fdopendir(fd), closedir);
    if (!dir) {
        close(fd);
        return names;
    }
    rewinddir(dir.get());
    while (const dirent* entry = readdir(dir.get())) {
        struct stat status {};
        if (entry->d_name[0] == '.' || fstatat(m_nFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(status.st_mode)) names.emplace_back(entry->d_name);
    }
    return names;
}

bool CSafe_Folder::Exists(const std::string& name) const {
    struct stat status {};
    return IsOpen() && IsPlainName(name) && fstatat(m_nFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// O_NONBLOCK keeps a pipe placed at the name from stalling the open.
std::optional<std::string> CSafe_Folder::ReadFile(const std::string& name, std::size_t maxBytes) const {
    if (!IsOpen() || !IsPlainName(name)) return std::nullopt;
    const CFile file(openat(m_nFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (file.fd < 0 || fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    std::string content;
    char chunk[4096];
    for (;;) {
        const ssize_t n = read(file.fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return content;
        content.append(chunk, static_cast<std::size_t>(n));
        if (content.size() > maxBytes) return std::nullopt;
    }
}

bool CSafe_Folder::ReplaceFile(const std::string& name, std::string_view content) const {
    if (!IsOpen() || !IsPlainName(name)) return false;
    struct stat status {};
    if (fstatat(m_nFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(status.st_mode)) return false;
    std::string temporary;
    int fd = -1;
    for (int i = 0; i < kTemporaryTries && fd < 0; ++i) {
        temporary = TemporaryName(name);
        fd = openat(m_nFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    const bool written = WriteAll(fd, content) && fsync(fd) == 0;
    if (close(fd) == 0 && written && renameat(m_nFd, temporary.c_str(), m_nFd, name.c_str()) == 0) {
        fsync(m_nFd);  // the rename itself reaches the disk
        return true;
    }
    unlinkat(m_nFd, temporary.c_str(), 0);
    return false;
}

bool CSafe_Folder::RenameFile(const std::string& from, const std::string& to) const {
    if (!IsPlainFile(from) || !IsPlainName(to)) return false;
    // RENAME_NOREPLACE: a file that appears at the new name meanwhile is never overwritten.
    if (renameat2(m_nFd, from.c_str(), m_nFd, to.c_str(), RENAME_NOREPLACE) != 0) return false;
    fsync(m_nFd);
    return true;
}

bool CSafe_Folder::RemoveFile(const std::string& name) const {
    if (!IsPlainFile(name) || unlinkat(m_nFd, name.c_str(), 0) != 0) return false;
    fsync(m_nFd);
    return true;
}

bool CSafe_Folder::IsPlainFile(const std::string& name) const {
    struct stat status {};
    return IsOpen() && IsPlainName(name) && fstatat(m_nFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(status.st_mode);
}

}  // namespace platform
