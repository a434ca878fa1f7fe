// The serial ports of the computer, as serial discovery probes them: asked of
// the system in one of three ways. The device interfaces wherever the system
// offers them, whatever its version; otherwise a fixed list on the current
// system family and the registry on the older one.
//
// Extra ports: the environment variable VANTOR_EXTRA_SERIAL_PORTS may name ports
// the system does not list, separated by commas ("pts/3,pts/4" for the
// pseudo-terminals of procsim --serial). Only names of the form "pts/N" and
// "ttyNAME" (letters, digits, "_") are taken; names listed already are not
// repeated. They come after the system's ports.
#pragma once

#include "platform/SerialPortSources.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct SerialPortInfo {
    std::string DevicePath;  // where the system knows the port
    std::string PortName;    // as the fixed list and the registry name it; empty from device interfaces
    std::string DisplayName; // the name the port is opened by: SERIAL_PORT_PATH_PREFIX + DisplayName
    bool OnUsb = false;      // the port is provided through USB
    std::string Description;
};

// A failure of the listing; what() is one of the listing's error texts.
class SerialPortListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the listing asks: the system by default; tests override what they play.
class SerialPortSources {
public:
    virtual ~SerialPortSources() = default;
    virtual bool GetOsVersion(platform::OsVersion& version, unsigned long& error) const;
    virtual bool HasDeviceInterfaces() const;
    virtual std::unique_ptr<platform::SerialInterfaceSet> OpenInterfaceSet(unsigned long& error) const;
    virtual platform::RegistryReader& GetRegistry() const;
    // The extra port names, comma-separated (VANTOR_EXTRA_SERIAL_PORTS).
    virtual std::string GetExtraPortNames() const;
};

// Empties the list and fills it, one entry per port in the order the system
// reports them, then the extra ports. Throws SerialPortListError on a failure,
// leaving the entries found so far.
void ListSerialPorts(std::vector<SerialPortInfo>& list, const SerialPortSources& sources = SerialPortSources());

// Whether `name` names a file below the port path prefix: parts separated by
// "/", none of them empty, "." or "..".
bool IsSerialPortName(const std::string& name);
