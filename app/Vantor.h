// The processor manager program: makes sure only one copy runs, then runs the main
// window; the program ends when that window closes.
#pragma once

#include "platform/App.h"
#include "platform/GdiPlus.h"
#include "platform/Processes.h"

#include <functional>
#include <vector>

class CVantorApp : public CWinApp {
public:
    // Where the process list comes from: the system's, or a test's own.
    using ProcessSource = std::function<bool(std::vector<platform::ProcessEntry>&)>;

    explicit CVantorApp(ProcessSource processSource = platform::SnapshotProcesses);
    BOOL InitInstance() override;
    int ExitInstance() override;

    // True (after telling the user) when another process runs under the program's
    // file name.
    bool IsAlreadyRunning();

private:
    ProcessSource m_processSource;
    ULONG_PTR m_gdiplusToken = 0;
};
