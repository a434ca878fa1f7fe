// The built program started twice, each copy in a network namespace of its own with
// its message boxes written to a file.
#include "platform/Processes.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs a command and answers its exit status, or -1.
int RunCommand(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = 60s) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        if (done()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return done();
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One copy of the program, started in its own folder and network namespace on the
// offscreen platform; killed if still running.
class Program {
public:
    Program(const fs::path& program, const fs::path& folder, const char* locale) : m_folder(folder) {
        fs::create_directories(folder);
        const std::string lang = std::string("LANG=") + locale;
        const std::string log = "VQ_TEST_MESSAGE_BOX_LOG=" + Log().string();
        std::vector<std::string> env{"QT_QPA_PLATFORM=offscreen", lang, log, "PATH=/usr/sbin:/usr/bin:/sbin:/bin"};
        // A sanitizer build's program runs with the test's sanitizer options (its
        // suppressions among them).
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"}) {
            if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
        }
        std::vector<std::string> args{"unshare", "-n", "--", program.string()};
        std::vector<char*> argv, envp;
        for (std::string& a : args) argv.push_back(a.data());
        for (std::string& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        if (posix_spawnp(&m_pid, "unshare", &actions, nullptr, argv.data(), envp.data()) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() {
        if (m_pid > 0 && !m_exited) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    fs::path Log() const { return m_folder.string() + ".boxes"; }
    // Its main window has initialised once the working folders exist.
    bool WindowOpened() const { return fs::exists(m_folder / "Preset"); }
    void Signal(int signal) { kill(m_pid, signal); }
    bool Running() {
        if (m_exited) return false;
        if (waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_exited = true;
        return !m_exited;
    }
    // The exit status once it ended by itself, or -1 (also when a signal ended it).
    int ExitStatus() {
        WaitUntil([this] { return !Running(); });
        return m_exited && WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
    }

private:
    fs::path m_folder;
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_exited = false;
};

bool AnotherVantorRuns() {
    std::vector<platform::ProcessEntry> processes;
    platform::SnapshotProcesses(processes);
    return std::any_of(processes.begin(), processes.end(),
                       [](const platform::ProcessEntry& p) { return p.exeFile == "Vantor"; });
}

// One test, as its copies of the program would see each other's across tests.
TEST(VantorProcess, SecondStartTellsTheUserAndEndsWhileTheFirstRunsOnButARenamedCopyDoesNotCount) {
    if (RunCommand({"unshare", "-n", "--", "true"}) != 0) GTEST_SKIP() << "needs network namespaces (root)";
    if (AnotherVantorRuns()) GTEST_SKIP() << "a Vantor runs on this machine already";
    const fs::path base = fs::temp_directory_path() / ("vantor-run-" + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    {
        Program first(VANTOR_PATH, base / "first", "C.UTF-8");
        ASSERT_TRUE(WaitUntil([&] { return first.WindowOpened(); }));
        for (const char* locale : {"C.UTF-8", "zh_CN.UTF-8"}) {
            Program second(VANTOR_PATH, base / (std::string("second-") + locale), locale);
            EXPECT_EQ(second.ExitStatus(), 0) << locale;
            EXPECT_EQ(ReadFile(second.Log()), "程序正在运行\n") << locale;
            EXPECT_FALSE(second.WindowOpened()) << locale;
        }
        EXPECT_TRUE(first.Running());
        EXPECT_EQ(ReadFile(first.Log()), "");
    }
    {
        const fs::path copy = base / "VantorCopy";
        fs::copy_file(VANTOR_PATH, copy);
        Program renamed(copy, base / "renamed", "C.UTF-8");
        ASSERT_TRUE(WaitUntil([&] { return renamed.WindowOpened(); }));
        Program real(VANTOR_PATH, base / "real", "C.UTF-8");
        EXPECT_TRUE(WaitUntil([&] { return real.WindowOpened(); }));
        EXPECT_TRUE(real.Running());
        EXPECT_EQ(ReadFile(real.Log()), "");
        EXPECT_EQ(ReadFile(renamed.Log()), "");
    }
    fs::remove_all(base);
}

// SIGTERM and SIGINT close the window as its close button does: the program stops
// its workers, closes its devices and returns from main, rather than die of the signal.
TEST(VantorProcess, TerminateAndInterruptCloseTheWindowInOrder) {
    if (RunCommand({"unshare", "-n", "--", "true"}) != 0) GTEST_SKIP() << "needs network namespaces (root)";
    if (AnotherVantorRuns()) GTEST_SKIP() << "a Vantor runs on this machine already";
    const fs::path base = fs::temp_directory_path() / ("vantor-signal-" + std::to_string(getpid()));
    fs::remove_all(base);
    for (const int signal : {SIGTERM, SIGINT}) {
        Program program(VANTOR_PATH, base / std::to_string(signal), "C.UTF-8");
        ASSERT_TRUE(WaitUntil([&] { return program.WindowOpened(); })) << signal;
        program.Signal(signal);
        EXPECT_EQ(program.ExitStatus(), 0) << signal;
        EXPECT_EQ(ReadFile(program.Log()), "") << signal;
    }
    fs::remove_all(base);
}

}  // namespace
