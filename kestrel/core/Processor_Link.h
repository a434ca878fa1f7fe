// A processor's settings over a link: read them all, write what changed, write
// FIR taps, use the preset slots. Built on CLink_Client, which numbers, waits and
// tries again; every acknowledgement's data is checked before it is used.
#pragma once

#include "Link_Client.h"
#include "Settings_Values.h"

#include <memory>
#include <string>

class CProcessor_Link {
public:
    CProcessor_Link(std::unique_ptr<CLink_Port> port, const DeviceId& target, const LinkTiming& timing = {});

    // With no DeviceId given, finds the one processor the port reaches; false when
    // none answers or several do (they are named in the error).
    bool Identify(std::string& error);

    // The info block, the layout (which must be this program's) and the image.
    bool ReadSettings(ProcessorSettings& settings, std::string& error);

    // Writes every parameter whose value differs between `from` and `to`; all of
    // them when `from` is null. Image parameters go in runs of whole parameters
    // (or whole taps) of at most 240 bytes.
    bool WriteChanges(const ProcessorSettings* from, const ProcessorSettings& to, std::string& error);

    // The taps of one output (0-based) in the processor's 2048-byte form.
    bool WriteFirTaps(int output, std::span<const std::uint8_t, kFirTapBytes> taps, std::string& error);
    bool StorePreset(int slot, std::string& error);
    bool RecallPreset(int slot, std::string& error);

    CLink_Client& Client() { return m_client; }

private:
    bool Send(Command command, std::span<const std::uint8_t> payload, std::string& error);
    bool WriteInfoChanges(const ProcessorSettings* from, const ProcessorSettings& to, std::string& error);
    bool ReadImage(ProcessorSettings& settings, std::string& error);

    CLink_Client m_client;
};
