// A processor on a pseudo-terminal: the worker opens the slave by its name
// ("pts/N"), a thread here serves the master. It answers each probe as its mode
// says. It keeps a slave descriptor of its own open, so the terminal (and what
// was written to it) outlives the worker's close, as a real port does; that
// descriptor belongs to the test's own process, which the port's in-use check
// leaves out.
#pragma once

#include "Sim_Processor.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class CPtyProcessor {
public:
    enum class Mode {
        Answer, // the 73-byte answer at once
        Short,  // 72 bytes of it
        Long,   // the answer and one byte more
        Silent, // nothing
        Late,   // the answer once ReleaseLate is called
        Vanish, // the terminal closed on its far side, as a port unplugged mid-probe
    };

    CPtyProcessor(const SimProcessor& processor, Mode mode) : m_processor(processor), m_mode(mode) {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) return;
        const std::string slave = ptsname(m_master);
        m_name = slave.substr(std::strlen("/dev/"));
        m_slave = open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios tio{};
        if (m_slave >= 0 && tcgetattr(m_slave, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(m_slave, TCSANOW, &tio);
        }
        m_thread = std::thread(&CPtyProcessor::Serve, this);
    }

    ~CPtyProcessor() {
        Stop();
        if (m_slave >= 0) close(m_slave);
        if (m_master >= 0) close(m_master);
    }

    CPtyProcessor(const CPtyProcessor&) = delete;
    CPtyProcessor& operator=(const CPtyProcessor&) = delete;

    // Ends the serving thread; a peer's callback may call into this one, so every
    // peer of a test is stopped before any is destroyed.
    void Stop() {
        m_bStop = true;
        if (m_thread.joinable()) m_thread.join();
    }

    // Whether everything written to the port so far has been read and handled.
    // Reading the master's state also moves bytes still on their way through the
    // terminal to it, so a probe the worker has written cannot hide.
    bool Idle() {
        std::lock_guard serving(m_serveLock);
        pollfd fd{m_master, POLLIN, 0};
        return poll(&fd, 1, 0) == 0;
    }

    // The port's name below /dev.
    const std::string& Name() const { return m_name; }
    DeviceInfoBlock Info() const { return MakeInfoBlock(m_processor); }
    int Probes() const { return m_nProbes; }

    void SetMode(Mode mode) {
        std::lock_guard lock(m_lock);
        m_mode = mode;
    }

    // Called on the serving thread after each probe has been answered (or not).
    void OnProbe(std::function<void()> callback) {
        std::lock_guard lock(m_lock);
        m_onProbe = std::move(callback);
    }

    // Sends the answer held back in Late mode.
    void ReleaseLate() {
        std::lock_guard lock(m_lock);
        if (m_late) Send(*m_late);
        m_late.reset();
    }

private:
    void Serve() {
        std::vector<std::uint8_t> window; // the last bytes received, at most a probe's length
        while (!m_bStop) {
            pollfd fd{m_master, POLLIN, 0};
            std::uint8_t buffer[256];
            if (poll(&fd, 1, 10) != 1) continue;
            std::lock_guard serving(m_serveLock);
            const ssize_t n = read(m_master, buffer, sizeof buffer);
            for (ssize_t i = 0; i < n; ++i) {
                window.push_back(buffer[i]);
                if (window.size() > sizeof DISCOVERY_PROBE.Bytes) window.erase(window.begin());
                if (IsDiscoveryProbe(window.data(), window.size())) {
                    window.clear();
                    Answer();
                }
            }
        }
    }

    void Answer() {
        const DiscoveryAnswer answer = MakeDiscoveryAnswer(MakeInfoBlock(m_processor));
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&answer);
        std::vector<std::uint8_t> unit(bytes, bytes + sizeof answer);
        std::function<void()> callback;
        {
            std::lock_guard lock(m_lock);
            switch (m_mode) {
            case Mode::Answer: Send(unit); break;
            case Mode::Short: Send({unit.begin(), unit.end() - 1}); break;
            case Mode::Long: unit.push_back(0); Send(unit); break;
            case Mode::Silent: break;
            case Mode::Late: m_late = unit; break;
            case Mode::Vanish: Vanish(); break;
            }
            callback = m_onProbe;
        }
        ++m_nProbes;
        if (callback) callback();
    }

    // Runs on the serving thread, under both locks; the descriptors gone, the
    // terminal is gone with them.
    void Vanish() {
        close(m_master);
        close(m_slave);
        m_master = m_slave = -1;
    }

    void Send(const std::vector<std::uint8_t>& bytes) {
        [[maybe_unused]] const ssize_t n = write(m_master, bytes.data(), bytes.size());
    }

    const SimProcessor m_processor;
    std::mutex m_serveLock; // held while received bytes are read and answered
    std::mutex m_lock;
    Mode m_mode;
    std::optional<std::vector<std::uint8_t>> m_late;
    std::function<void()> m_onProbe;
    int m_master = -1;
    int m_slave = -1;
    std::string m_name;
    std::atomic<int> m_nProbes{0};
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
