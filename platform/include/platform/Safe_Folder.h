// A folder and the plain files in it, reached without ever following a symbolic
// link. The folder is opened once, refusing a link at its own name, and every
// file in it is opened relative to that folder, refusing a link at the file's
// name; so a link placed at either name, before or while the program works,
// never leads a read or a write anywhere else.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CSafe_Folder {
public:
    enum class OpenMode { Existing, Create };

    // Opens the folder at `path` (relative to the current directory, or absolute);
    // with OpenMode::Create it is made first when nothing has that name. The
    // folder stays closed when the name holds a link or anything but a folder.
    CSafe_Folder(const std::string& path, OpenMode mode);
    ~CSafe_Folder();
    CSafe_Folder(const CSafe_Folder&) = delete;
    CSafe_Folder& operator=(const CSafe_Folder&) = delete;

    bool IsOpen() const { return m_nFd >= 0; }

    // The names of the plain files in the folder, in no order. Links, folders and
    // hidden names (a leading dot, as the temporary files below have) are left out.
    std::vector<std::string> ListFiles() const;
    // Whether anything, a link included, has the name in the folder.
    bool Exists(const std::string& name) const;
    // The content of the plain file of that name, when there is one and it holds
    // at most `maxBytes` bytes.
    std::optional<std::string> ReadFile(const std::string& name, std::size_t maxBytes) const;
    // Writes the content to a new temporary file of the folder, takes it to the
    // disk and renames it over the file of that name, which stays whole until
    // then: a failure at any step leaves the old file as it was and no trace of
    // the new one. Refused when the name holds anything but a plain file.
    bool ReplaceFile(const std::string& name, std::string_view content) const;
    // Gives a plain file a new name; refused when anything has that name already.
    bool RenameFile(const std::string& from, const std::string& to) const;
    // Removes a plain file; a link or folder at the name is left alone.
    bool RemoveFile(const std::string& name) const;

private:
    bool IsPlainFile(const std::string& name) const;

    int m_nFd = -1;
};

}  // namespace platform
