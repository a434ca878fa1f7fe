/*
 * Converts a processor's settings to and from JSON whose keys are the table's parameter paths
 * split at their dots. Writing visits every parameter the model has, info block first, and nests
 * each value under its path. Reading checks the format tag, version and model, then walks the
 * nested objects back into dotted paths and writes each leaf through the settings table into a
 * copy of the settings, which replaces the caller's settings only once every key has been applied.
 * Files are written to a temporary file beside the target and then renamed over it.
 */
#include "Settings_Json.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// "saved": when a preset file was written; settings files may carry it.
constexpr std::string_view kDeviceKeys[] = {"format", "version", "model", "saved"};

// The object at the path's parent, made on the way.
SettingsJson& Slot(SettingsJson& root, std::string_view path) {
    // Each dot opens one more level, made where it is missing: "in1.peq1.gain" walks to
    // file["in1"]["peq1"] and returns its "gain" entry.
    SettingsJson* node = &root;
    for (std::size_t dot; (dot = path.find('.')) != std::string_view::npos; path.remove_prefix(dot + 1)) {
        node = &(*node)[std::string(path.substr(0, dot))];
    }
    return (*node)[std::string(path)];
}

// Objects are walked and their keys joined into a dotted path; anything else, arrays included, is
// a leaf handed whole to ValueFromJson for the setting at that path.
bool ApplyNode(const SettingsJson& node, const std::string& path, ProcessorSettings& settings, std::string& error) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            // The walk stops at the first failure, so error names the first bad key met in the
            // object's iteration order.
            if (!ApplyNode(value, path.empty() ? key : path + "." + key, settings, error)) return false;
        }
        return true;
    }
    const Setting* setting = FindSetting(path);
    // A path that is not in the table, or that belongs to a channel, matrix point or FIR filter
    // the model lacks, is refused.
    if (!setting || !HasSetting(*setting, *settings.Model)) {
        error = path + ": no such setting on the " + settings.Model->English;
        return false;
    }
    // The value goes into the info block or the image, whichever space the setting's row lives in.
    return ValueFromJson(*setting, node, settings.Space(setting->Row->Space), error);
}

// Writes the text to a new file beside the path, then puts it in the path's place.
bool ReplaceFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
    // The temporary file sits in the same folder as the target, so the rename below never has to
    // move it between file systems.
    const std::filesystem::path temporary = path.string() + ".tmp";
    // Failures to remove the temporary file are not reported; the error that matters is set on
    // each path below.
    std::error_code ignored;
    // "x": created here or not at all, so a link left at the temporary name is never followed.
    std::FILE* file = std::fopen(temporary.c_str(), "wbx");
    // If the exclusive create fails, a leftover file at the temporary name is removed and the
    // create tried once more; if the removal fails too, writing gives up.
    if (!file && std::filesystem::remove(temporary, ignored)) file = std::fopen(temporary.c_str(), "wbx");
    if (!file) {
        error = "cannot write " + temporary.string();
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose is checked as well, because buffered data that fails to reach the file only shows up
    // there.
    if (std::fclose(file) != 0 || !written) {
        std::filesystem::remove(temporary, ignored);
        error = "cannot write " + temporary.string();
        return false;
    }
    std::error_code renamed;
    // The rename replaces an existing target in one step; when it fails the old file is left as it
    // was and the temporary file is removed.
    std::filesystem::rename(temporary, path, renamed);
    if (renamed) {
        std::filesystem::remove(temporary, ignored);
        error = "cannot replace " + path.string() + ": " + renamed.message();
        return false;
    }
    return true;
}

}  // namespace

SettingsJson SettingsToJson(const ProcessorSettings& settings) {
    // The header keys come first; then every setting of the info block and then of the image is
    // written, each only if the model has it.
    SettingsJson file = {{"format", kSettingsFormat}, {"version", kSettingsFormatVersion}, {"model", settings.Model->Code}};
    for (SettingSpace space : {SettingSpace::Info, SettingSpace::Image}) {
        for (const Setting& s : AllSettings()) {
            if (s.Row->Space == space && HasSetting(s, *settings.Model)) {
                Slot(file, s.Path) = ValueToJson(s, settings.Space(space));
            }
        }
    }
    return file;
}

// A file that is not an object, or whose tag is missing, not a string or another format, is "not a
// …". The version must be an integer of at least 1 and no more than `version`: with `version` 1, a
// file of version 2 is refused as newer.
bool CheckFileFormat(const SettingsJson& file, const char* format, int version, const std::string& what,
                     std::string& error) {
    // Every key is read as JSON and checked for its kind: a file may hold anything.
    const SettingsJson tag = file.is_object() ? file.value("format", SettingsJson()) : SettingsJson();
    if (!tag.is_string() || tag.get<std::string>() != format) {
        error = "not a " + what;
        return false;
    }
    const SettingsJson written = file.value("version", SettingsJson());
    if (!written.is_number_integer() || written.get<std::int64_t>() < 1) {
        error = "the " + what + " has no version";
        return false;
    }
    if (written.get<std::int64_t>() > version) {
        error = "the " + what + " is of version " + written.dump() + ", newer than this program reads (" +
                std::to_string(version) + ")";
        return false;
    }
    return true;
}

const MachineModel* SettingsFileModel(const SettingsJson& file, std::string& error) {
    if (!CheckFileFormat(file, kSettingsFormat, kSettingsFormatVersion, "settings file", error)) return nullptr;
    const SettingsJson model = file.value("model", SettingsJson());
    // The model must be a JSON unsigned integer; a negative number, a string or a missing key
    // finds no model.
    const MachineModel* found = model.is_number_unsigned() ? FindMachineModel(model.get<unsigned>()) : nullptr;
    if (!found) error = "the settings file names no known model";
    return found;
}

bool ApplySettingsJson(const SettingsJson& file, ProcessorSettings& settings, std::string& error) {
    const MachineModel* model = SettingsFileModel(file, error);
    if (!model) return false;
    // The file's model has to be the very model of the settings being overlaid, so a file for one
    // model is never applied to another.
    if (model != settings.Model) {
        error = std::string("the settings are for the ") + model->English + ", not the " + settings.Model->English;
        return false;
    }
    // Changes go into a copy; on any failure the function returns before the copy is committed, so
    // the caller's settings stay untouched.
    ProcessorSettings changed = settings;
    for (const auto& [key, value] : file.items()) {
        // The header keys are skipped; every other top-level key starts a path for ApplyNode.
        if (std::ranges::find(kDeviceKeys, key) == std::end(kDeviceKeys) && !ApplyNode(value, key, changed, error)) {
            return false;
        }
    }
    settings = std::move(changed);
    return true;
}

bool ReadSettingsFile(const std::string& path, ProcessorSettings& settings, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    // Parsed with no callback and without exceptions, so text that is not JSON gives a discarded
    // value instead of throwing.
    const SettingsJson file = SettingsJson::parse(in, nullptr, false);
    if (file.is_discarded()) {
        error = path + " is no JSON file";
        return false;
    }
    // The model is needed first to build its defaults; ApplySettingsJson then checks the file
    // again and overlays it, so parameters the file leaves out take the model's defaults rather
    // than the caller's previous values.
    const MachineModel* model = SettingsFileModel(file, error);
    if (!model) {
        error = path + ": " + error;
        return false;
    }
    ProcessorSettings read = DefaultSettings(*model);
    if (!ApplySettingsJson(file, read, error)) {
        error = path + ": " + error;
        return false;
    }
    // The caller's settings change only when the whole file was read and applied.
    settings = std::move(read);
    return true;
}

bool WriteSettingsFile(const std::string& path, const ProcessorSettings& settings, std::string& error) {
    // Two-space indentation with a final newline.
    return ReplaceFile(path, SettingsToJson(settings).dump(2) + "\n", error);
}
