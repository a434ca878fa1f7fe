// Serial port discovery. Its worker (list the ports, probe each, sleep) is not
// written yet: StartSearch and StopSearch do nothing so far, and no serial
// processor is found.
#pragma once

class SerachPort {
public:
    // Starts the worker; false, as no worker exists yet.
    bool StartSearch();
    // Ends the worker and waits for it; nothing to end yet.
    void StopSearch();
};
