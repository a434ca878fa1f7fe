// vantorctl: scripts processors from the command line with the editor's own
// settings and link code.
//
//   vantorctl discover [--timeout S] [--address A.B.C.D]... [--json]
//   vantorctl new MODEL
//   vantorctl get TARGET PATH
//   vantorctl set TARGET PATH VALUE
//   vantorctl dump TARGET
//   vantorctl load TARGET FILE
//   vantorctl response TARGET CHANNEL [--from inK] [--csv]
//   vantorctl import TARGET CHANNEL FILE [--raw-float le|be]
//   vantorctl export TARGET CHANNEL --peq-format rew|apo
//
// TARGET: udp:A.B.C.D, serial:NAME (below /dev) or usb:PATH, each optionally
// with #DEVICEID (12 hexadecimal digits), or a settings file ending in .json.
// PATH: a parameter path of docs/settings-file-format.md ("in1.peq3.freq").
// Exit status: 0 done, 1 a processor could not be reached or refused (or a file
// could not be read or written), 2 a usage error. Errors are one line on
// standard error.
#include "Ctl_Discover.h"
#include "Ctl_Response.h"
#include "Ctl_Target.h"
#include "Fir_Data.h"
#include "Peq_Text.h"
#include "Settings_Chain.h"
#include "Settings_Json.h"
#include "Tool_Version.h"
#include "UDP_Prot.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// These three statuses are the ones the usage text promises: Fail and main pass them straight out
// as the process exit status.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Ends a command: the error line, and the status.
struct Failure {
    int Status;
    std::string Message;
};

// Throws instead of returning, so any helper, however deep, can end the command; main catches the
// Failure, prints its message as the one error line and exits with its status. Being noreturn also
// lets ModelNamed end without a return statement.
[[noreturn]] void Fail(int status, const std::string& message) { throw Failure{status, message}; }

// Settings as a command works on them: a processor's over its link, or a file's.
class CSettingsTarget {
public:
    // A target text that does not parse is a usage error (2); a link that cannot be opened is a
    // reach failure (1), reported with the target text in front. File targets return before any
    // link is opened, so m_link stays null for them and every method tests IsFile before touching
    // it.
    explicit CSettingsTarget(const std::string& text) {
        std::string error;
        const auto target = ParseTarget(text, error);
        if (!target) Fail(kExitUsage, error);
        m_target = *target;
        if (m_target.Kind == TargetKind::File) return;
        m_link = OpenTarget(m_target, error);
        if (!m_link) Fail(kExitFailed, text + ": " + error);
    }

    bool IsFile() const { return m_target.Kind == TargetKind::File; }

    // All settings: the file's, or everything the processor keeps.
    ProcessorSettings ReadAll() {
        // A file is read whole from disk; a processor is asked for everything it keeps over the
        // link. Any read error ends the command with status 1.
        ProcessorSettings settings;
        std::string error;
        const bool read = IsFile() ? ReadSettingsFile(m_target.Where, settings, error) : m_link->ReadSettings(settings, error);
        if (!read) Fail(kExitFailed, error);
        return settings;
    }

    // The model and the bytes of one parameter, read from a processor; the whole file.
    ProcessorSettings ReadFor(const std::string& path, const Setting*& setting) {
        // Reads as little as the one parameter needs. A processor first gives only its info, which
        // includes the model, then the path is checked against that model. A setting in the Image
        // space then costs one more read of just its Offset and Size bytes. A file target is read
        // whole, because its bytes are local anyway.
        ProcessorSettings settings;
        std::string error;
        if (IsFile()) {
            settings = ReadAll();
        } else if (!m_link->ReadInfo(settings, error)) {
            Fail(kExitFailed, error);
        }
        setting = FindSetting(path);
        // An unknown path and a path the model lacks are both usage errors (2), named with the
        // model's English name.
        if (!setting || !HasSetting(*setting, *settings.Model)) {
            Fail(kExitUsage, "no parameter " + path + " on the " + settings.Model->English);
        }
        if (!IsFile() && setting->Row->Space == SettingSpace::Image &&
            !m_link->ReadImage(settings, setting->Offset, setting->Size, error)) {
            Fail(kExitFailed, error);
        }
        return settings;
    }

    // Writes `to` over `from`: what changed goes to the processor, or the whole file.
    void Write(const ProcessorSettings& from, const ProcessorSettings& to) {
        std::string error;
        // For a processor, `from` is the baseline, so only what differs from it is sent. A file is
        // rewritten whole from `to`, and `from` is not used.
        const bool written = IsFile() ? WriteSettingsFile(m_target.Where, to, error) : m_link->WriteChanges(&from, to, error);
        if (!written) Fail(kExitFailed, error);
    }

private:
    // Parsed once in the constructor; Kind decides file versus link in every method.
    CtlTarget m_target;
    // Owned here and null for file targets.
    std::unique_ptr<CProcessor_Link> m_link;
};

// Matches the exact decimal text of a model code or the exact English name, and the first model in
// MachineModels order wins. For example, "2" matches code 2, but "02" matches nothing, because
// to_string(2) gives "2".
const MachineModel& ModelNamed(const std::string& text) {
    for (const MachineModel& model : MachineModels()) {
        if (text == std::to_string(model.Code) || text == model.English) return model;
    }
    Fail(kExitUsage, "no model " + text + " (a model code such as 2, or a name such as 8X8)");
}

// Reads only what ReadFor fetches and prints the parameter's text form, taken from the space the
// setting lives in.
int Get(const std::string& targetText, const std::string& path) {
    CSettingsTarget target(targetText);
    const Setting* setting = nullptr;
    const ProcessorSettings settings = target.ReadFor(path, setting);
    std::printf("%s\n", ValueText(*setting, settings.Space(setting->Row->Space)).c_str());
    return kExitDone;
}

// The value is applied to a copy, so `from` stays the baseline for the change list. Value text the
// setting rejects is a usage error, and in that case nothing is written.
int Set(const std::string& targetText, const std::string& path, const std::string& value) {
    CSettingsTarget target(targetText);
    const Setting* setting = nullptr;
    const ProcessorSettings from = target.ReadFor(path, setting);
    ProcessorSettings to = from;
    std::string error;
    if (!ValueFromText(*setting, value, to.Space(setting->Row->Space), error)) Fail(kExitUsage, error);
    target.Write(from, to);
    return kExitDone;
}

// Prints the settings as JSON indented by two spaces, whether they came from a processor or from a
// file.
int Dump(const std::string& targetText) {
    CSettingsTarget target(targetText);
    std::printf("%s\n", SettingsToJson(target.ReadAll()).dump(2).c_str());
    return kExitDone;
}

// The file is read and parsed before the target is opened, so a missing or malformed file fails
// without ever contacting the processor. Parsing with exceptions off yields a discarded value, not
// a throw.
int Load(const std::string& targetText, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(kExitFailed, "cannot read " + file);
    const SettingsJson json = SettingsJson::parse(in, nullptr, false);
    if (json.is_discarded()) Fail(kExitFailed, file + " is no JSON file");
    CSettingsTarget target(targetText);
    const ProcessorSettings from = target.ReadAll();
    ProcessorSettings to = from;
    std::string error;
    // Any key ApplySettingsJson refuses stops the whole load before Write, so the target is left
    // unchanged.
    if (!ApplySettingsJson(json, to, error)) Fail(kExitFailed, file + ": " + error);
    target.Write(from, to);
    return kExitDone;
}

// Unknown channel or --from text is reported by ResponseOf and treated as a usage error.
int ShowResponse(const std::string& targetText, const std::string& channel, const std::string& from, bool csv) {
    CSettingsTarget target(targetText);
    std::string error;
    const auto lines = ResponseOf(target.ReadAll(), channel, from, error);
    if (!lines) Fail(kExitUsage, error);
    std::fputs((csv ? ResponseCsv(*lines) : ResponseTable(*lines)).c_str(), stdout);
    return kExitDone;
}

// The channel of the target's model that a command names.
Channel_Name ChannelOf(const MachineModel& model, const std::string& text) {
    // Parses the channel text, then requires the model to have that direction and index; either
    // failure is a usage error naming the model.
    const auto channel = ParseChannel(text);
    if (!channel || !Has_Channel(model, channel->Direction, channel->Index)) {
        Fail(kExitUsage, "no channel " + text + " on the " + model.English);
    }
    return *channel;
}

// Only prints, one line per problem prefixed with the given name; it never ends the command.
void Warn(const std::string& file, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) std::fprintf(stderr, "vantorctl: %s: %s\n", file.c_str(), problem.c_str());
}

// Binary mode keeps the bytes unchanged, which raw float taps need. An unreadable file ends with
// status 1.
std::string ReadWhole(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) Fail(kExitFailed, "cannot read " + file);
    return text.str();
}

// Filter text onto the channel's EQ; what it cannot take is listed on standard error.
void ImportPeq(const std::string& file, const std::string& text, ProcessorSettings& settings, Channel_Name channel) {
    Peq_Import import;
    std::string error;
    if (!Parse_Peq_Text(text, import, error)) Fail(kExitFailed, file + ": " + error);
    Apply_Peq_Import(import, settings, channel.Direction, channel.Index);
    Warn(file, import.Problems);
    std::printf("%zu EQ bands%s%s%s\n", import.Bands.size(), import.High_Pass ? ", a high-pass" : "",
                import.Low_Pass ? ", a low-pass" : "", import.Preamp ? ", the gain" : "");
}

void ImportTaps(const std::string& file, const std::string& bytes, Tap_Source source, ProcessorSettings& settings,
                Channel_Name channel, const std::string& channelText) {
    // FIR taps go only onto an output whose model has a FIR at that index; an input or a non-FIR
    // output is a usage error.
    if (channel.Direction != DirectionOutput || !Has_Fir(*settings.Model, channel.Index)) {
        Fail(kExitUsage, channelText + " of the " + settings.Model->English + " has no FIR filter");
    }
    std::vector<double> taps;
    std::string error;
    if (!Read_Taps({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, source, taps, error)) {
        Fail(kExitFailed, file + ": " + error);
    }
    Set_Fir_Taps(settings, channel.Index, taps);
    // The padding note is printed whenever fewer than kTapCount taps were read.
    std::printf("%zu FIR taps%s\n", taps.size(), taps.size() < kTapCount ? ", padded with zeros to 512" : "");
}

int Import(const std::string& targetText, const std::string& channelText, const std::string& file,
           const std::string& rawOrder) {
    // The file is read before the target is opened, so an unreadable file fails without contacting
    // the processor.
    const std::string content = ReadWhole(file);
    CSettingsTarget target(targetText);
    const ProcessorSettings from = target.ReadAll();
    ProcessorSettings to = from;
    const Channel_Name channel = ChannelOf(*from.Model, channelText);
    // Content is sniffed only when --raw-float is absent; with it given, the file is always read
    // as taps.
    if (rawOrder.empty() && Looks_Like_Peq_Text(content)) {
        ImportPeq(file, content, to, channel);
    } else {
        // The CLI check admits only "le" or "be", so any value other than "le" here means
        // big-endian.
        const Tap_Source source = rawOrder.empty() ? Tap_Source::By_Content
                                  : rawOrder == "le" ? Tap_Source::Raw_Little_Endian
                                                     : Tap_Source::Raw_Big_Endian;
        ImportTaps(file, content, source, to, channel, channelText);
    }
    target.Write(from, to);
    return kExitDone;
}

// The CLI check restricts `format` to "rew" or "apo". Problems are listed under the channel text
// and the filter text is still printed, so the command ends with status 0.
int Export(const std::string& targetText, const std::string& channelText, const std::string& format) {
    CSettingsTarget target(targetText);
    const ProcessorSettings settings = target.ReadAll();
    const Channel_Name channel = ChannelOf(*settings.Model, channelText);
    std::vector<std::string> problems;
    const std::string text = Peq_Text(settings, channel.Direction, channel.Index,
                                      format == "rew" ? Peq_Text_Format::Rew : Peq_Text_Format::Apo, problems);
    Warn(channelText, problems);
    std::fputs(text.c_str(), stdout);
    return kExitDone;
}

// Needs no target or link: it prints the model's default settings as JSON indented by two spaces.
int New(const std::string& modelText) {
    std::printf("%s\n", SettingsToJson(DefaultSettings(ModelNamed(modelText))).dump(2).c_str());
    return kExitDone;
}

// Why an address given to probe was refused; empty when it was not.
std::string AddressRefusal(const std::string& address) {
    // Every enumerator returns inside the switch. The return after it is reached only for a value
    // outside the enumeration.
    switch (UDP_Prot::CheckAddress(address)) {
    case UDP_Prot::AddressCheck::Accepted: return {};
    case UDP_Prot::AddressCheck::NotDotted: return "not a dotted IPv4 address";
    case UDP_Prot::AddressCheck::Unspecified: return "0.0.0.0 is no processor's address";
    case UDP_Prot::AddressCheck::Broadcast: return "a broadcast address is no processor's address";
    case UDP_Prot::AddressCheck::Multicast: return "a multicast address is no processor's address";
    }
    return {};
}

// NaN, infinity and values outside 0 to 60 are refused. The rest are truncated to whole
// milliseconds, e.g. 1.5 becomes 1500 and 0.0005 becomes 0. Every address is checked before any
// probe is sent, so one bad address stops discovery entirely.
int DiscoverAll(double timeoutSeconds, const std::vector<std::string>& addresses, bool json) {
    if (!std::isfinite(timeoutSeconds) || timeoutSeconds < 0 || timeoutSeconds > 60) {
        Fail(kExitUsage, "--timeout is 0 to 60 seconds");
    }
    for (const std::string& address : addresses) {
        const std::string refusal = AddressRefusal(address);
        if (!refusal.empty()) Fail(kExitUsage, "--address " + address + ": " + refusal);
    }
    std::fputs(DiscoveryText(Discover(static_cast<int>(timeoutSeconds * 1000), addresses), json).c_str(), stdout);
    return kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"vantorctl: reads and writes the settings of processors and settings files", "vantorctl"};
    app.set_version_flag("--version", ToolVersion("vantorctl"));
    // Exactly one subcommand must be given, which guarantees that a callback has set `run` before
    // it is called.
    app.require_subcommand(1);
    // The subcommands share these variables, since only one subcommand runs per invocation.
    std::string target, path, value, file, model, channel, from, rawOrder, peqFormat;
    double timeout = 1.0;
    bool json = false, csv = false;
    std::vector<std::string> addresses;
    // Callbacks only store the work here, so it runs after parsing. That keeps CLI parse errors
    // and command Failures in separate catch blocks.
    std::function<int()> run;

    CLI::App* discover = app.add_subcommand("discover", "processors on the network, serial ports and USB bridges");
    discover->add_option("--timeout", timeout, "seconds to wait for network answers (default 1)");
    discover->add_option("--address", addresses, "also probe this address by unicast (repeatable), for processors behind a router")
        ->type_name("A.B.C.D")
        ->allow_extra_args(false);
    discover->add_flag("--json", json, "a JSON list instead of lines");
    discover->callback([&] { run = [&] { return DiscoverAll(timeout, addresses, json); }; });

    CLI::App* fresh = app.add_subcommand("new", "default settings of a model, as JSON on standard output");
    fresh->add_option("MODEL", model, "model code or name")->required();
    fresh->callback([&] { run = [&] { return New(model); }; });

    CLI::App* get = app.add_subcommand("get", "prints the value of a parameter");
    get->add_option("TARGET", target)->required();
    get->add_option("PATH", path)->required();
    get->callback([&] { run = [&] { return Get(target, path); }; });

    CLI::App* set = app.add_subcommand("set", "sets a parameter");
    set->add_option("TARGET", target)->required();
    set->add_option("PATH", path)->required();
    set->add_option("VALUE", value)->required();
    set->callback([&] { run = [&] { return Set(target, path, value); }; });

    CLI::App* dump = app.add_subcommand("dump", "all settings as JSON on standard output");
    dump->add_option("TARGET", target)->required();
    dump->callback([&] { run = [&] { return Dump(target); }; });

    CLI::App* load = app.add_subcommand("load", "writes the settings of a JSON file");
    load->add_option("TARGET", target)->required();
    load->add_option("FILE", file)->required();
    load->callback([&] { run = [&] { return Load(target, file); }; });

    CLI::App* response = app.add_subcommand("response", "the frequency response of a channel at 420 frequencies");
    response->add_option("TARGET", target)->required();
    response->add_option("CHANNEL", channel, "in1..in8 or out1..out8")->required();
    response->add_option("--from", from, "on an output: the total response from this input through the matrix");
    response->add_flag("--csv", csv, "freq_hz,mag_db,phase_deg lines instead of a table");
    response->callback([&] { run = [&] { return ShowResponse(target, channel, from, csv); }; });

    CLI::App* import = app.add_subcommand("import", "filter text onto a channel's EQ, or FIR taps onto an output, by content");
    import->add_option("TARGET", target)->required();
    import->add_option("CHANNEL", channel, "in1..in8 or out1..out8 (FIR taps: an output of a FIR model)")->required();
    import->add_option("FILE", file)->required();
    import->add_option("--raw-float", rawOrder, "FILE is raw 32-bit floats in this byte order")
        ->check(CLI::IsMember({"le", "be"}));
    import->callback([&] { run = [&] { return Import(target, channel, file, rawOrder); }; });

    CLI::App* exporting = app.add_subcommand("export", "a channel's EQ as filter text on standard output");
    exporting->add_option("TARGET", target)->required();
    exporting->add_option("CHANNEL", channel, "in1..in8 or out1..out8")->required();
    exporting->add_option("--peq-format", peqFormat, "rew or apo")->required()->check(CLI::IsMember({"rew", "apo"}));
    exporting->callback([&] { run = [&] { return Export(target, channel, peqFormat); }; });

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version arrive as parse errors with exit code 0. app.exit prints them and
        // returns that code.
        if (e.get_exit_code() == 0) return app.exit(e);
        std::fprintf(stderr, "vantorctl: %s\n", e.what());
        return kExitUsage;
    }
    try {
        // Each command returns kExitDone on success; every failure leaves through a Failure.
        return run();
    } catch (const Failure& failure) {
        std::fprintf(stderr, "vantorctl: %s\n", failure.Message.c_str());
        return failure.Status;
    }
}
