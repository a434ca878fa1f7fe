// USB bridge discovery. Its worker (find the bridges, probe each, sleep) is not
// written yet: StartSearch and StopSearch do nothing so far, and no USB processor
// is found.
#pragma once

class SearchUsb {
public:
    // Starts the worker; false, as no worker exists yet.
    bool StartSearch();
    // Ends the worker; nothing to end yet.
    void StopSearch();
};
