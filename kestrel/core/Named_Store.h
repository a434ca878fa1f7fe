// The files a user keeps by name in one of the working folders ("Preset",
// "PEQSet", "FirData" of the current directory): one plain file per name, with
// the folder's extension. A name the user gives only ever becomes a file inside
// the folder: separators, "..", control characters and the like are refused.
// Every write is whole or not at all, and no link at the folder's or a file's
// name is followed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kPresetFolder = "Preset";
inline constexpr const char* kPeqSetFolder = "PEQSet";
inline constexpr const char* kFirDataFolder = "FirData";

// 1 to 64 bytes; no path separators, no control characters, none of <>:"|?*,
// no leading dot (so neither "." nor ".."), no leading or trailing space and no
// trailing dot.
bool Is_Safe_File_Name(const std::string& name);

class CNamed_Store {
public:
    // Files are refused above this size when read.
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

    // The folder is a path relative to the current directory (or absolute).
    CNamed_Store(std::string folder, std::string extension);

    // The names of the files in the folder, sorted.
    std::vector<std::string> Names() const;
    bool Exists(const std::string& name) const;
    // The file's text; nothing when the name is unsafe or no plain file has it.
    std::optional<std::string> Read(const std::string& name) const;
    // Makes the folder when missing; the old file of the name stays whole until
    // the new one is complete.
    bool Save(const std::string& name, const std::string& text) const;
    // Refused when a file has the new name already.
    bool Rename(const std::string& from, const std::string& to) const;
    bool Remove(const std::string& name) const;

private:
    std::string FileOf(const std::string& name) const { return name + m_strExtension; }

    std::string m_strFolder;
    std::string m_strExtension;
};
