// A serial port listing that sees none of the machine's own ports: no device
// interfaces, only the extra port names given in the environment.
#pragma once

#include "SerialPortList.h"

#include <memory>

class CExtraPortsOnly : public SerialPortSources {
public:
    bool HasDeviceInterfaces() const override { return true; }
    std::unique_ptr<platform::SerialInterfaceSet> OpenInterfaceSet(unsigned long&) const override {
        return std::make_unique<CNoInterfaces>();
    }

private:
    class CNoInterfaces : public platform::SerialInterfaceSet {
    public:
        Found EnumInterface(std::size_t, unsigned long&) override { return Found::NoMoreItems; }
        bool GetInterfacePath(std::size_t, std::string&, unsigned long&) override { return false; }
        bool GetProperty(std::size_t, Property, std::string&) override { return false; }
    };
};
