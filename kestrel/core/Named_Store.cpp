/*
 * Keeps named text files in one folder, each stored under its name plus the store's extension.
 * Every operation first checks each name it is given with Is_Safe_File_Name. It then opens the
 * folder through CSafe_Folder for that call alone: Save with Create, the others with Existing.
 * Names lists only files whose stem passes the same check, sorted.
 */
#include "Named_Store.h"

#include "platform/Safe_Folder.h"

#include <algorithm>
#include <string_view>

using platform::CSafe_Folder;

namespace {

// Counted in bytes, so a name of multi-byte UTF-8 characters reaches the limit in fewer
// characters.
constexpr std::size_t kMaxNameBytes = 64;

}  // namespace

bool Is_Safe_File_Name(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    // A name may not start with a dot or a space, nor end with a space or a dot.
    if (name.front() == '.' || name.front() == ' ' || name.back() == ' ' || name.back() == '.') return false;
    constexpr std::string_view kForbidden = "/\\<>:\"|?*";
    return std::ranges::none_of(name, [&](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        // Control characters, DEL, path separators and the other reserved characters are refused.
        return c < 0x20 || c == 0x7F || kForbidden.find(ch) != std::string_view::npos;
    });
}

CNamed_Store::CNamed_Store(std::string folder, std::string extension)
    : m_strFolder(std::move(folder)), m_strExtension(std::move(extension)) {}

std::vector<std::string> CNamed_Store::Names() const {
    std::vector<std::string> names;
    for (const std::string& file : CSafe_Folder(m_strFolder, CSafe_Folder::OpenMode::Existing).ListFiles()) {
        // Skips files without the extension and a file that is the extension alone, which would
        // give an empty name.
        if (file.size() <= m_strExtension.size() || !file.ends_with(m_strExtension)) continue;
        std::string name = file.substr(0, file.size() - m_strExtension.size());
        if (Is_Safe_File_Name(name)) names.push_back(std::move(name));
    }
    // Sorted by plain byte comparison of std::string.
    std::ranges::sort(names);
    return names;
}

bool CNamed_Store::Exists(const std::string& name) const {
    return Is_Safe_File_Name(name) && CSafe_Folder(m_strFolder, CSafe_Folder::OpenMode::Existing).Exists(FileOf(name));
}

std::optional<std::string> CNamed_Store::Read(const std::string& name) const {
    if (!Is_Safe_File_Name(name)) return std::nullopt;
    // A file larger than kMaxFileBytes is left to CSafe_Folder::ReadFile's limit.
    return CSafe_Folder(m_strFolder, CSafe_Folder::OpenMode::Existing).ReadFile(FileOf(name), kMaxFileBytes);
}

bool CNamed_Store::Save(const std::string& name, const std::string& text) const {
    return Is_Safe_File_Name(name) &&
           CSafe_Folder(m_strFolder, CSafe_Folder::OpenMode::Create).ReplaceFile(FileOf(name), text);
}

bool CNamed_Store::Rename(const std::string& from, const std::string& to) const {
    return Is_Safe_File_Name(from) && Is_Safe_File_Name(to) &&
           CSafe_Folder(m_strFolder, CSafe_Folder::OpenMode::Existing).RenameFile(FileOf(from), FileOf(to));
}

bool CNamed_Store::Remove(const std::string& name) const {
    return Is_Safe_File_Name(name) &&
           CSafe_Folder(m_strFolder, CSafe_Folder::OpenMode::Existing).RemoveFile(FileOf(name));
}
