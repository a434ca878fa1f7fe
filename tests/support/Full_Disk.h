// A small disk that a test can fill up: a tmpfs mounted in a mount namespace of
// the calling thread's own, so nothing outside the test ever sees it. Mounting
// needs root, as the test programs run in CI; elsewhere Mounted() is false and
// the test skips. The thread stays in its namespace afterwards, which changes
// nothing it sees but the tmpfs.
//
// Use: chdir into Folder(), write the files whose old contents must survive,
// Fill(), make the program write again, compare with Contents(), Release().
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

class CFullDisk {
public:
    explicit CFullDisk(std::size_t kilobytes = 256) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vq-disk-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        m_folder = pattern;
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
        m_bMounted = mount("tmpfs", m_folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    ~CFullDisk() {
        if (m_bMounted) umount2(m_folder.c_str(), MNT_DETACH);
        std::error_code ignored;
        if (!m_folder.empty()) std::filesystem::remove(m_folder, ignored);
    }
    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;

    bool Mounted() const { return m_bMounted; }
    const std::filesystem::path& Folder() const { return m_folder; }

    // Takes every block left with a file of its own; true once a write met ENOSPC.
    bool Fill() {
        const int fd = open(Filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const std::vector<char> block(4096, 'F');
        ssize_t n = 0;
        while ((n = write(fd, block.data(), block.size())) > 0) {
        }
        const bool full = n < 0 && errno == ENOSPC;
        close(fd);
        return full;
    }
    void Release() { std::filesystem::remove(Filler()); }

    // Every file on the disk but the filler, by its path inside, with its bytes.
    std::map<std::string, std::string> Contents() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder)) {
            if (entry.is_directory() || entry.path() == Filler()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files[std::filesystem::relative(entry.path(), m_folder).string()] = bytes.str();
        }
        return files;
    }

private:
    std::filesystem::path Filler() const { return m_folder / ".filler"; }

    std::filesystem::path m_folder;
    bool m_bMounted = false;
};
