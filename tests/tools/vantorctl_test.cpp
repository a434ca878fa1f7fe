// vantorctl run as a process against procsim on every transport, and on
// settings files offline.
#include "NetnsPair.h"
#include "ProcsimProcess.h"
#include "Settings_Json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <cmath>
#include <complex>

namespace {

namespace fs = std::filesystem;

// Model 19 on loopback. The messages checked below call a file made for this model the 2X4FIR.
const char* const kHall = "id=0A0B0C0D0E0F,model=19,ip=127.0.0.1,name=Hall";

struct Outcome {
    // Stays -1 when the command could not be started or did not exit normally.
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs a command to its end with its standard output and error on pipes.
Outcome Run(std::vector<std::string> args) {
    // The child's standard output and error are duplicated onto the write ends of two pipes, and
    // the read ends are closed in the child. posix_spawnp looks argv[0] up on PATH. args is taken
    // by value so its strings stay writable and alive for argv until the spawn is done.
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // Closing the parent's write ends lets read return 0 once the child closes its own, so the
    // loops below end.
    close(out[1]);
    close(err[1]);
    Outcome outcome;
    for (const auto& [fd, text] : {std::pair{out[0], &outcome.Out}, std::pair{err[0], &outcome.Err}}) {
        char buffer[4096];
        // Standard output is read to its end first, then standard error.
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text->append(buffer, static_cast<std::size_t>(n));
        close(fd);
    }
    int status = 0;
    // Status is set only for a normal exit. A child killed by a signal leaves -1.
    if (started && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) outcome.Status = WEXITSTATUS(status);
    return outcome;
}

Outcome Ctl(std::vector<std::string> args) {
    // Every run of the tool under test goes through its configured path.
    args.insert(args.begin(), VANTORCTL_PATH);
    return Run(std::move(args));
}

class VantorctlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process id under the temporary directory. It is cleared first in case an
        // earlier run left it behind. "state" is the folder passed to procsim's --state.
        m_folder = fs::temp_directory_path() / ("vantorctl-" + std::to_string(getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "state");
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string File(const char* name) const { return (m_folder / name).string(); }
    std::string State() const { return (m_folder / "state").string(); }

    fs::path m_folder;
};

TEST_F(VantorctlTest, EditsASettingsFileOfflineAndExitsWithTheRightStatus) {
    // "new" prints a fresh settings file for the model on standard output, which is saved as
    // hall.json.
    const Outcome fresh = Ctl({"new", "19"});
    ASSERT_EQ(fresh.Status, 0) << fresh.Err;
    std::ofstream(File("hall.json")) << fresh.Out;
    // A file that declares version 2, which vantorctl must refuse as newer than it reads.
    std::ofstream(File("newer.json")) << R"({"format": "kestrel-settings", "version": 2, "model": 19})";
    std::ofstream(File("other.json")) << Ctl({"new", "8X8"}).Out;
    const std::string hall = File("hall.json");
    const struct {
        std::vector<std::string> Args;
        int Status;
        const char* Says;  // start of standard output, or a part of the error line
    } cases[] = {
        {{"get", hall, "in1.gain"}, 0, "0"},
        {{"set", hall, "in1.gain", "-3.5"}, 0, ""},
        {{"get", hall, "in1.gain"}, 0, "-3.5"},
        {{"set", hall, "out2.lpf.type", "LR_24"}, 0, ""},
        {{"get", hall, "out2.lpf.type"}, 0, "LR_24"},
        {{"set", hall, "name", "大厅"}, 0, ""},
        {{"get", hall, "name"}, 0, "大厅"},
        {{"get", hall, "out4.fir.order"}, 0, "512"},
        {{"set", hall, "in1.gain", "13"}, 2, "in1.gain: 13 is outside -60 to 12 dB"},
        {{"set", hall, "in1.mute", "yes"}, 2, "in1.mute"},
        {{"get", hall, "in3.gain"}, 2, "no parameter in3.gain on the 2X4FIR"},
        {{"get", hall, "in1.gian"}, 2, "no parameter in1.gian"},
        {{"get", File("missing.json"), "in1.gain"}, 1, "cannot read"},
        {{"get", File("newer.json"), "in1.gain"}, 1, "newer than this program reads"},
        {{"load", hall, File("other.json")}, 1, "for the 8X8, not the 2X4FIR"},
        {{"get", "tcp:10.0.0.1", "in1.gain"}, 2, "not a target"},
        {{"get", "udp:10.0.0.256", "in1.gain"}, 2, "not a target"},
        {{"get", "udp:255.255.255.255", "in1.gain"}, 2, "not a target"},
        {{"get", "serial:../etc/passwd", "in1.gain"}, 2, "not a target"},
        {{"get", "udp:10.0.0.1#0A0B", "in1.gain"}, 2, "12 hexadecimal digits"},
        {{"new", "99"}, 2, "no model 99"},
        {{"get", hall}, 2, "PATH"},
        {{"frobnicate"}, 2, ""},
        {{}, 2, ""},
        {{"--version"}, 0, "vantorctl 1.0"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Ctl(c.Args);
        const std::string what = testing::PrintToString(c.Args);
        EXPECT_EQ(outcome.Status, c.Status) << what << ": " << outcome.Err;
        // On success Says must begin standard output. On failure it must appear in standard error,
        // which must be exactly one line.
        if (c.Status == 0) {
            EXPECT_EQ(outcome.Out.rfind(c.Says, 0), 0u) << what << ": " << outcome.Out;
        } else {
            EXPECT_NE(outcome.Err.find(c.Says), std::string::npos) << what << ": " << outcome.Err;
            EXPECT_EQ(std::count(outcome.Err.begin(), outcome.Err.end(), '\n'), 1) << what << ": one line";
        }
    }
    ProcessorSettings read;
    std::string error;
    // The file is read directly, to confirm the last accepted set is what it holds.
    ASSERT_TRUE(ReadSettingsFile(hall, read, error)) << error;
    EXPECT_EQ(ValueText(*FindSetting("in1.gain"), read.Image), "-3.5");
}

// The lines of a response CSV by frequency: level and phase.
std::map<double, std::pair<double, double>> CsvLines(const std::string& csv) {
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "freq_hz,mag_db,phase_deg");
    std::map<double, std::pair<double, double>> lines;
    double freq, db, phase;
    char comma;
    while (in >> freq >> comma >> db >> comma >> phase) lines[freq] = {db, phase};
    return lines;
}

TEST_F(VantorctlTest, ResponseOfAChannelAndThroughTheMatrixAgreesWithAnIndependentDesign) {
    const std::string file = File("response.json");
    std::ofstream(file) << Ctl({"new", "8X8"}).Out;
    // Only in1's chain and the in1-to-out1 crosspoint are changed; every other channel stays at
    // the defaults of "new 8X8".
    for (const auto& [path, value] : std::vector<std::pair<const char*, const char*>>{
             {"in1.gain", "-3"}, {"in1.phase", "1"},
             {"in1.peq1.type", "peak"}, {"in1.peq1.freq", "1000"}, {"in1.peq1.gain", "6"}, {"in1.peq1.q", "2"},
             {"in1.peq1.bypass", "0"}, {"in1.peq2.type", "lowshelf"}, {"in1.peq2.freq", "200"},
             {"in1.peq2.gain", "-4"}, {"in1.peq2.q", "0.7"}, {"in1.peq2.bypass", "0"},
             {"in1.hpf.type", "LR_24"}, {"in1.hpf.freq", "80"}, {"in1.hpf.bypass", "0"},
             {"in1.lpf.type", "BW_12"}, {"in1.lpf.freq", "12000"}, {"in1.lpf.bypass", "0"},
             {"out1.mix.in1.on", "1"}, {"out1.mix.in1.gain", "-6"}}) {
        ASSERT_EQ(Ctl({"set", file, path, value}).Status, 0) << path;
    }
    // scipy: the cookbook's peak and low shelf, butter(2, 80, 'highpass') twice and
    // butter(2, 12000) at 48 kHz, sosfreqz, times -3 dB, times -1.
    const struct {
        double Freq, Db, Phase;
    } reference[] = {{20.1, -55.0244, 140.676}, {80.3, -12.8285, 9.129}, {198, -5.1993, -89.944},
                     {1000, 2.9897, -168.432},  {5040, -2.9961, 150.492}, {12000, -6.0033, 89.769}};
    const Outcome in1 = Ctl({"response", file, "in1", "--csv"});
    ASSERT_EQ(in1.Status, 0) << in1.Err;
    const auto lines = CsvLines(in1.Out);
    // The CSV must hold 420 distinct frequencies.
    EXPECT_EQ(lines.size(), 420u);
    for (const auto& r : reference) {
        ASSERT_EQ(lines.count(r.Freq), 1u) << r.Freq;
        EXPECT_NEAR(lines.at(r.Freq).first, r.Db, 0.001) << r.Freq;
        EXPECT_NEAR(lines.at(r.Freq).second, r.Phase, 0.01) << r.Freq;
    }
    // A level of exactly -200 is required here, not a near value.
    EXPECT_EQ(lines.at(24000).first, -200) << "the low pass's exact zero prints at the floor";

    // Through the crosspoint at -6 dB into an output whose own chain is flat.
    const auto total = CsvLines(Ctl({"response", file, "out1", "--from", "in1", "--csv"}).Out);
    for (const auto& r : reference) {
        EXPECT_NEAR(total.at(r.Freq).first, r.Db - 6, 0.001) << r.Freq;
        EXPECT_NEAR(total.at(r.Freq).second, r.Phase, 0.01) << r.Freq;
    }
    // Without --csv a table is printed. out2's untouched chain must show 0 dB and 0° at 1000 Hz.
    const Outcome table = Ctl({"response", file, "out2"});
    EXPECT_EQ(table.Status, 0);
    EXPECT_NE(table.Out.find("1000.00        0.000         0.00"), std::string::npos) << table.Out;

    // Each must be a usage error: an input not on the model, an output as the --from source,
    // --from on an input, a misspelt channel, and no channel at all.
    for (const std::vector<std::string>& usage : {std::vector<std::string>{"response", file, "in9"},
                                                  {"response", file, "out1", "--from", "out2"},
                                                  {"response", file, "in1", "--from", "in2"},
                                                  {"response", file, "input1"},
                                                  {"response", file}}) {
        EXPECT_EQ(Ctl(usage).Status, 2) << testing::PrintToString(usage);
    }
}

TEST_F(VantorctlTest, AProcessorThatDoesNotAnswerIsAFailure) {
    // No procsim is running, so the one-line message and status 1 are checked exactly.
    const Outcome outcome = Ctl({"get", "udp:127.0.0.1", "in1.gain"});
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_EQ(outcome.Err, "vantorctl: udp:127.0.0.1: no processor answers\n");
}

// The CSV lines of a response, by frequency: level in dB.
std::map<double, double> Levels(const std::string& csv) {
    std::map<double, double> levels;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    // Only the first two fields of each row are read. Reading stops at the first line that does
    // not give both.
    for (double freq, db; std::getline(in, line) && std::sscanf(line.c_str(), "%lf,%lf", &freq, &db) == 2;) {
        levels[freq] = db;
    }
    return levels;
}

TEST_F(VantorctlTest, ImportsFilterTextAndTapsAndExportsBothForms) {
    std::ofstream(File("hall.json")) << Ctl({"new", "19"}).Out;
    const std::string hall = File("hall.json");
    // The PK band can be imported. The NO band cannot, which must produce a warning and not a
    // failure.
    std::ofstream(File("measured.txt")) << "Filter Settings file\n\n"
                                           "Filter  1: ON  PK       Fc   1000 Hz  Gain  -6.0 dB  Q  2.00\n"
                                           "Filter  2: ON  NO       Fc   50.0 Hz\n";
    // CRLF line endings and exponent notation, which the tap import must accept.
    std::ofstream(File("fir-b.txt")) << "1.00000000000000e+000\r\n5.00000000000000e-001\r\n";
    std::ofstream(File("taps.raw"), std::ios::binary).write("\x3f\x00\x00\x00", 4);  // 0.5, big-endian
    std::string many;
    // 513 lines, one more than the 512 taps the import pads to, so this file must be refused.
    for (int i = 0; i < 513; ++i) many += "0.1\n";
    std::ofstream(File("many.txt")) << many;

    // The response before any import is the flat baseline compared against below.
    const Outcome before = Ctl({"response", hall, "out1", "--csv"});
    const Outcome peq = Ctl({"import", hall, "out1", File("measured.txt")});
    ASSERT_EQ(peq.Status, 0) << peq.Err;
    EXPECT_EQ(peq.Out, "1 EQ bands\n");
    EXPECT_NE(peq.Err.find("a NO filter cannot be represented"), std::string::npos) << peq.Err;
    const Outcome taps = Ctl({"import", hall, "out1", File("fir-b.txt")});
    ASSERT_EQ(taps.Status, 0) << taps.Err;
    EXPECT_EQ(taps.Out, "2 FIR taps, padded with zeros to 512\n");
    EXPECT_EQ(Ctl({"get", hall, "out1.fir.taps"}).Out.rfind("1,0.5,0,0,", 0), 0u);
    EXPECT_EQ(Ctl({"get", hall, "out1.fir.order"}).Out, "256\n");

    // The response has the EQ band and the taps 1 + 0.5 z^-1 (+3.5 dB towards DC).
    const auto flat = Levels(before.Out), shaped = Levels(Ctl({"response", hall, "out1", "--csv"}).Out);
    // The taps' response at 1 kHz is 1 + 0.5·e^(-jω), with ω = 2π·1000/48000 ≈ 0.131. Its size is
    // √(1.25 + cos ω) ≈ 1.497, about +3.5 dB. With the -6 dB band, the level expected at 1000 Hz
    // is about -2.5 dB.
    const auto taps1k = 1.0 + 0.5 * std::polar(1.0, -2 * M_PI * 1000 / 48000);
    EXPECT_NEAR(flat.at(1000), 0.0, 1e-6);
    EXPECT_NEAR(shaped.at(10), 20 * std::log10(1.5), 0.01);
    EXPECT_NEAR(shaped.at(1000), -6.0 + 20 * std::log10(std::abs(taps1k)), 0.01);

    const Outcome apo = Ctl({"export", hall, "out1", "--peq-format", "apo"});
    ASSERT_EQ(apo.Status, 0) << apo.Err;
    // The apo form is single-spaced and the rew form column-aligned. Each is found by substring.
    EXPECT_NE(apo.Out.find("Filter 1: ON PK Fc 1000 Hz Gain -6.0 dB Q 2.00\n"), std::string::npos) << apo.Out;
    const Outcome rew = Ctl({"export", hall, "out1", "--peq-format", "rew"});
    EXPECT_NE(rew.Out.find("Filter  1: ON  PK       Fc    1000 Hz  Gain  -6.0 dB  Q  2.00\n"), std::string::npos) << rew.Out;

    const struct {
        std::vector<std::string> Args;
        int Status;
        const char* Says;
    } refusals[] = {
        {{"import", hall, "in1", File("fir-b.txt")}, 2, "in1 of the 2X4FIR has no FIR filter"},
        {{"import", hall, "out5", File("measured.txt")}, 2, "no channel out5 on the 2X4FIR"},
        {{"import", hall, "out1", File("many.txt")}, 1, "holds 513 taps"},
        {{"import", hall, "out1", File("missing.txt")}, 1, "cannot read"},
        {{"import", hall, "out1", File("taps.raw"), "--raw-float", "middle"}, 2, "--raw-float"},
        {{"export", hall, "out1", "--peq-format", "csv"}, 2, "--peq-format"},
        {{"export", hall, "out1"}, 2, "--peq-format"},
    };
    // Each refusal is checked for its status and message. Afterwards out1's taps must still begin
    // 1,0.5, so no refused import wrote anything.
    for (const auto& c : refusals) {
        const Outcome outcome = Ctl(c.Args);
        EXPECT_EQ(outcome.Status, c.Status) << testing::PrintToString(c.Args) << outcome.Err;
        EXPECT_NE(outcome.Err.find(c.Says), std::string::npos) << outcome.Err;
    }
    EXPECT_EQ(Ctl({"get", hall, "out1.fir.taps"}).Out.rfind("1,0.5,0,0,", 0), 0u);  // nothing refused was written

    // With --raw-float be the four bytes are read as one tap, and the rest are zeros.
    ASSERT_EQ(Ctl({"import", hall, "out2", File("taps.raw"), "--raw-float", "be"}).Status, 0);
    EXPECT_EQ(Ctl({"get", hall, "out2.fir.taps"}).Out.rfind("0.5,0,0,", 0), 0u);
}

TEST_F(VantorctlTest, ImportedTapsReachTheProcessor) {
    std::string taps, list;
    for (int i = 0; i < 300; ++i) {
        // Values run from -0.25 to 0.5 in steps of 0.125; i = 3 gives "0.125000". The file
        // alternates space and comma separators, while list joins the same texts with commas only.
        const std::string tap = std::to_string((i % 7) * 0.125 - 0.25);
        taps += tap + (i % 2 ? "," : " ");
        list += (i ? "," : "") + tap;
    }
    std::ofstream(File("taps.txt")) << taps;
    {
        // procsim lives only in this block, so it has stopped before its state file is read.
        CProcsim procsim({"--bind", "127.0.0.1", "--state", State(), "--device", kHall});
        ASSERT_EQ(procsim.ReadLine(), "procsim: listening on 127.0.0.1:8234");
        const Outcome import = Ctl({"import", "udp:127.0.0.1", "out3", File("taps.txt")});
        ASSERT_EQ(import.Status, 0) << import.Err;
        EXPECT_EQ(import.Out, "300 FIR taps, padded with zeros to 512\n");
        EXPECT_EQ(procsim.Stop(SIGTERM), 0);
    }
    // What the processor keeps: the 2048 bytes of 512 big-endian singles, as its state file lists them.
    ProcessorSettings kept;
    std::string error;
    // The state file is named after the device's id.
    ASSERT_TRUE(ReadSettingsFile(State() + "/0A0B0C0D0E0F.json", kept, error)) << error;
    // The expected image is model 19's defaults with only out3's taps set. Only the taps' 2048
    // bytes at their offset are compared.
    ProcessorSettings expected = DefaultSettings(*FindMachineModel(19));
    ASSERT_TRUE(ValueFromText(*FindSetting("out3.fir.taps"), list, expected.Image, error)) << error;
    const Setting& tapSetting = *FindSetting("out3.fir.taps");
    ASSERT_EQ(tapSetting.Size, 2048);
    EXPECT_TRUE(std::equal(kept.Image.begin() + tapSetting.Offset, kept.Image.begin() + tapSetting.Offset + 2048,
                           expected.Image.begin() + tapSetting.Offset));
}

// The transports: how procsim is started and how its ready line names the target.
struct Transport {
    const char* Name;
    std::vector<std::string> Mode;
    // Turns procsim's first output line into the target text for vantorctl.
    std::string (*TargetOf)(const std::string& readyLine);
};

// udp uses a fixed target. serial and usb take the rest of the ready line; for example, "procsim:
// serial /dev/pts/3" gives "serial:pts/3".
const Transport kTransports[] = {
    {"udp", {"--bind", "127.0.0.1"}, [](const std::string&) { return std::string("udp:127.0.0.1"); }},
    {"serial", {"--serial"},
     [](const std::string& line) { return "serial:" + line.substr(std::string("procsim: serial /dev/").size()); }},
    {"usb", {"--usb"}, [](const std::string& line) { return "usb:" + line.substr(std::string("procsim: usb ").size()); }},
};

// Lets gtest print the parameter by its name in failure messages.
void PrintTo(const Transport& transport, std::ostream* os) { *os << transport.Name; }

class VantorctlTransport : public VantorctlTest, public ::testing::WithParamInterface<Transport> {
protected:
    // procsim with the state folder; the target that reaches it.
    std::string Start(std::optional<CProcsim>& procsim) {
        // After the mode options come the state folder and kHall. The returned target is pinned to
        // that processor by "#" and its id.
        std::vector<std::string> args = GetParam().Mode;
        args.insert(args.end(), {"--state", State(), "--device", kHall});
        procsim.emplace(args);
        const std::string line = procsim->ReadLine();
        EXPECT_EQ(line.rfind("procsim: ", 0), 0u) << line;
        return GetParam().TargetOf(line) + "#0A0B0C0D0E0F";
    }
};

TEST_P(VantorctlTransport, SetReadBackRestartWithStateAndReadAgain) {
    std::optional<CProcsim> procsim;
    std::string target = Start(procsim);
    for (const auto& [path, value] : {std::pair{"in1.gain", "-3.5"}, {"name", "Foyer"}, {"out3.peq2.q", "2.5"},
                                      {"out1.mix.in2.on", "1"}, {"card.level", "-6"}}) {
        // Each set must succeed and its get must echo the value followed by a newline.
        const Outcome set = Ctl({"set", target, path, value});
        ASSERT_EQ(set.Status, 0) << path << ": " << set.Err;
        EXPECT_EQ(Ctl({"get", target, path}).Out, std::string(value) + "\n") << path;
    }
    // in1.gain 99 is refused with status 2.
    const Outcome refused = Ctl({"set", target, "in1.gain", "99"});
    EXPECT_EQ(refused.Status, 2);

    EXPECT_EQ(procsim->Stop(SIGTERM), 0);
    // After a restart with the same state folder, the ready line is read again, since the serial
    // or usb target may differ. The earlier values must still be there.
    target = Start(procsim);
    EXPECT_EQ(Ctl({"get", target, "in1.gain"}).Out, "-3.5\n");
    EXPECT_EQ(Ctl({"get", target, "out3.peq2.q"}).Out, "2.5\n");
    const Outcome dump = Ctl({"dump", target});
    ASSERT_EQ(dump.Status, 0) << dump.Err;
    // The dump is JSON, with each dotted path nested one level per part.
    const SettingsJson settings = SettingsJson::parse(dump.Out);
    EXPECT_EQ(settings["name"], "Foyer");
    EXPECT_EQ(settings["card"]["level"], -6);
    EXPECT_EQ(settings["out1"]["mix"]["in2"]["on"], 1);
}

// Each transport's Name becomes the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Transports, VantorctlTransport, ::testing::ValuesIn(kTransports),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(VantorctlTest, EveryWriteLandsWhenTheProcessorLosesAThirdOfWhatItReceives) {
    // A file that changes something in every channel and module.
    ProcessorSettings wanted = DefaultSettings(*FindMachineModel(19));
    for (const Setting& s : AllSettings()) {
        // Every numeric setting the model has with a real range is set to its maximum, so every
        // channel and module differs from the defaults.
        if (s.Row->Form == SettingForm::Number && HasSetting(s, *wanted.Model) && s.Row->Max > s.Row->Min) {
            WriteRaw(s, wanted.Space(s.Row->Space), s.Row->Max);
        }
    }
    std::string error;
    ASSERT_TRUE(WriteSettingsFile(File("wanted.json"), wanted, error)) << error;

    // With --loss 30 procsim drops part of what it receives. load must still return 0, and the
    // dump must equal the file's JSON exactly.
    CProcsim procsim({"--bind", "127.0.0.1", "--loss", "30", "--device", kHall});
    ASSERT_EQ(procsim.ReadLine(), "procsim: listening on 127.0.0.1:8234");
    const Outcome load = Ctl({"load", "udp:127.0.0.1", File("wanted.json")});
    ASSERT_EQ(load.Status, 0) << load.Err;
    const Outcome dump = Ctl({"dump", "udp:127.0.0.1"});
    ASSERT_EQ(dump.Status, 0) << dump.Err;
    SettingsJson expected = SettingsToJson(wanted);
    SettingsJson got = SettingsJson::parse(dump.Out);
    // On a mismatch the JSON difference is printed instead of both documents.
    EXPECT_EQ(got, expected) << SettingsJson::diff(nlohmann::json(got), nlohmann::json(expected)).dump();
}

// A namespace joined to the test's own by a veth pair: the test's side is
// 10.201.1.1/24, where procsim listens, the other 10.201.1.2/24, where vantorctl
// runs. Made by the test and removed afterwards; needs root.
class CPeerNamespace {
public:
    // Names carry the process id so concurrent runs do not clash. The steps run in order; the
    // first failure stops them and leaves Ready false.
    CPeerNamespace() : m_name("vq-ctl-" + std::to_string(getpid())) {
        const std::string a = "vqc" + std::to_string(getpid()), b = "vqd" + std::to_string(getpid());
        const std::vector<std::vector<std::string>> steps{
            {"ip", "netns", "add", m_name},
            {"ip", "link", "add", a, "type", "veth", "peer", "name", b, "netns", m_name},
            {"ip", "addr", "add", "10.201.1.1/24", "dev", a},
            {"ip", "link", "set", a, "up"},
            {"ip", "-n", m_name, "addr", "add", "10.201.1.2/24", "dev", b},
            {"ip", "-n", m_name, "link", "set", b, "up"},
            {"ip", "-n", m_name, "link", "set", "lo", "up"},
        };
        for (const auto& step : steps) {
            if (netns::RunCommand(step) != 0) return;
        }
        m_bReady = true;
    }
    // Deletes the namespace whether or not every step ran.
    ~CPeerNamespace() { netns::RunCommand({"ip", "netns", "del", m_name}); }

    bool Ready() const { return m_bReady; }
    Outcome Ctl(std::vector<std::string> args) const {
        // vantorctl is run inside the peer namespace through ip netns exec.
        args.insert(args.begin(), {"ip", "netns", "exec", m_name, VANTORCTL_PATH});
        return Run(std::move(args));
    }

private:
    std::string m_name;
    bool m_bReady = false;
};

TEST_F(VantorctlTest, RoundTripBetweenNamespacesSurvivesARestartWithState) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root for network namespaces";
    CPeerNamespace peer;
    ASSERT_TRUE(peer.Ready());
    const std::vector<std::string> args{"--bind", "10.201.1.1", "--state", State(), "--device", kHall};
    // Built in place; emplace below restarts procsim with the same arguments and state folder.
    std::optional<CProcsim> procsim(std::in_place, args);
    ASSERT_EQ(procsim->ReadLine(), "procsim: listening on 10.201.1.1:8234");
    const Outcome set = peer.Ctl({"set", "udp:10.201.1.1", "out2.delay", "12.5"});
    ASSERT_EQ(set.Status, 0) << set.Err;
    EXPECT_EQ(peer.Ctl({"get", "udp:10.201.1.1", "out2.delay"}).Out, "12.5\n");
    EXPECT_EQ(procsim->Stop(SIGTERM), 0);
    procsim.emplace(args);
    ASSERT_EQ(procsim->ReadLine(), "procsim: listening on 10.201.1.1:8234");
    // After the restart, a target pinned to the device id must still read 12.5 from the kept
    // state.
    EXPECT_EQ(peer.Ctl({"get", "udp:10.201.1.1#0A0B0C0D0E0F", "out2.delay"}).Out, "12.5\n");
}

TEST_F(VantorctlTest, DiscoverFindsProcessorsOnEveryTransport) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to route the broadcast in the test's namespace";
    // The test runs in a namespace of its own where only loopback is up: the
    // broadcast goes to loopback, where procsim listens.
    ASSERT_EQ(netns::RunCommand({"ip", "route", "add", "default", "dev", "lo"}), 0);
    // Without --bind, procsim listens on 0.0.0.0.
    CProcsim network({"--device", "id=0A0B0C0D0E01,model=2,ip=127.0.0.1,name=Net"});
    ASSERT_EQ(network.ReadLine(), "procsim: listening on 0.0.0.0:8234");
    CProcsim serial({"--serial", "--device", "id=0A0B0C0D0E02,model=3,name=Line"});
    // The serial device name, taken from after "/dev/" in the ready line.
    const std::string pts = serial.ReadLine().substr(std::string("procsim: serial /dev/").size());
    CProcsim usb({"--usb", "--device", "id=0A0B0C0D0E03,model=18,name=Bridge"});
    ASSERT_EQ(usb.ReadLine(), "procsim: usb sock:0");
    // Adds the pseudo-terminal to the serial ports vantorctl probes. It is unset at the end of the
    // test.
    setenv("VANTOR_EXTRA_SERIAL_PORTS", pts.c_str(), 1);

    const Outcome found = Ctl({"discover", "--json", "--timeout", "0.5"});
    ASSERT_EQ(found.Status, 0) << found.Err;
    const SettingsJson list = SettingsJson::parse(found.Out);
    std::map<std::string, std::string> targets;
    // Maps name to target. Each target is then asked for its name, which must match.
    for (const SettingsJson& p : list) targets[p["name"]] = p["target"];
    EXPECT_EQ(targets["Net"], "udp:127.0.0.1#0A0B0C0D0E01");
    EXPECT_EQ(targets["Line"], "serial:" + pts + "#0A0B0C0D0E02");
    EXPECT_EQ(targets["Bridge"], "usb:sock:0#0A0B0C0D0E03");
    for (const auto& [name, target] : targets) {
        EXPECT_EQ(Ctl({"get", target, "name"}).Out, name + "\n") << target;
    }
    const Outcome lines = Ctl({"discover", "--timeout", "0.5"});
    // The plain form is one tab-separated line per processor: target, model, name, an empty field,
    // and 0.
    EXPECT_NE(lines.Out.find("udp:127.0.0.1#0A0B0C0D0E01\t8X8\tNet\t\t0\n"), std::string::npos) << lines.Out;
    unsetenv("VANTOR_EXTRA_SERIAL_PORTS");
}

// An address no processor can have is a usage error, found before anything is
// probed.
TEST_F(VantorctlTest, DiscoverRefusesAddressesNoProcessorHas) {
    const struct {
        const char* address;
        const char* reason;
    } cases[] = {
        {"10.0.5", "not a dotted IPv4 address"},
        {"10.0.0.256", "not a dotted IPv4 address"},
        {"host.example", "not a dotted IPv4 address"},
        {"0.0.0.0", "0.0.0.0 is no processor's address"},
        {"255.255.255.255", "a broadcast address is no processor's address"},
        {"224.0.0.251", "a multicast address is no processor's address"},
    };
    for (const auto& c : cases) {
        // A valid address comes first, so the refusal must name the bad one. Status 2, an exact
        // error line and empty standard output show nothing was probed.
        const Outcome refused = Ctl({"discover", "--address", "10.0.0.9", "--address", c.address});
        EXPECT_EQ(refused.Status, 2) << c.address;
        EXPECT_EQ(refused.Err, std::string("vantorctl: --address ") + c.address + ": " + c.reason + "\n");
        EXPECT_EQ(refused.Out, "") << c.address;
    }
}

// vantorctl in the manager's namespace of a venue: the broadcasts reach both
// processors' subnets, though the default route leads into one only; the
// processor behind the router answers only when its address is given.
TEST_F(VantorctlTest, DiscoverProbesEveryInterfaceAndTheAddressesGiven) {
    if (!netns::CanMakeNamespaces()) GTEST_SKIP() << "needs root and iproute2";
    netns::VenueNetwork venue;
    ASSERT_TRUE(venue.net.ready);
    netns::Simulator wired(venue.wired, {"id=0A0B0C0D0E01,model=3,ip=10.201.1.1,name=Wired"});
    netns::Simulator office(venue.office, {"id=0A0B0C0D0E02,model=3,ip=10.201.2.1,name=Office"});
    netns::Simulator annex(venue.annex, {"id=0A0B0C0D0E03,model=18,ip=10.201.4.2,name=Annex"});
    for (netns::Simulator* p : {&wired, &office, &annex}) {
        ASSERT_EQ(p->ReadyLine(), "procsim: listening on 0.0.0.0:8234");
    }
    // Runs discover in the manager's namespace and collects the targets found. On failure it gives
    // an empty set, so the comparisons below fail as well.
    const auto targets = [&](const std::vector<std::string>& options) {
        std::vector<std::string> args{"ip", "netns", "exec", venue.manager, VANTORCTL_PATH, "discover", "--json"};
        args.insert(args.end(), options.begin(), options.end());
        const Outcome found = ::Run(args);
        EXPECT_EQ(found.Status, 0) << found.Err;
        std::set<std::string> out;
        if (found.Status != 0) return out;
        for (const SettingsJson& p : SettingsJson::parse(found.Out)) out.insert(p["target"].get<std::string>());
        return out;
    };
    const std::set<std::string> broadcast{"udp:10.201.1.1#0A0B0C0D0E01", "udp:10.201.2.1#0A0B0C0D0E02"};
    // Broadcast alone reaches only the two processors on the manager's subnets.
    EXPECT_EQ(targets({}), broadcast);
    std::set<std::string> all = broadcast;
    all.insert("udp:10.201.4.2#0A0B0C0D0E03");
    // Giving the annex's address adds the processor behind the router.
    EXPECT_EQ(targets({"--address", "10.201.4.2"}), all);
}

}  // namespace
