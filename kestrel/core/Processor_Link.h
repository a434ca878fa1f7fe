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
    // A request unanswered after its tries leaves the link lost. With
    // `reconnects`, the link is then taken up again that many times, resending
    // the request, before the loss is reported; a caller that reconnects on its
    // own schedule (the editor) gives 0.
    CProcessor_Link(std::unique_ptr<CLink_Port> port, const DeviceId& target, const LinkTiming& timing = {},
                    int reconnects = 0);

    // With no DeviceId given, finds the one processor the port reaches; false when
    // none answers or several do (they are named in the error).
    bool Identify(std::string& error);

    // The info block, the layout (which must be this program's) and the image.
    bool ReadSettings(ProcessorSettings& settings, std::string& error);
    // The info block and the layout: `settings` gets the model and the info
    // block, its image the model's defaults.
    bool ReadInfo(ProcessorSettings& settings, std::string& error);
    // The bytes of the image from offset on, into `settings`, whose model is the processor's.
    bool ReadImage(ProcessorSettings& settings, std::size_t offset, std::size_t length, std::string& error);

    // Writes every parameter whose value differs between `from` and `to`; all of
    // them when `from` is null. Image parameters go in runs of whole parameters
    // (or whole taps) of at most 240 bytes.
    bool WriteChanges(const ProcessorSettings* from, const ProcessorSettings& to, std::string& error);

    // The taps of one output (0-based) in the processor's 2048-byte form.
    bool WriteFirTaps(int output, std::span<const std::uint8_t, kFirTapBytes> taps, std::string& error);
    bool StorePreset(int slot, std::string& error);
    bool RecallPreset(int slot, std::string& error);

    CLink_Client& Client() { return m_client; }
    // The status of the latest write's acknowledgement: Done, or why the
    // processor refused it.
    FrameStatus LastStatus() const { return m_lastStatus; }

private:
    LinkReply Ask(Command command, std::span<const std::uint8_t> payload = {});
    bool Send(Command command, std::span<const std::uint8_t> payload, std::string& error);
    bool WriteInfoChanges(const ProcessorSettings* from, const ProcessorSettings& to, std::string& error);

    CLink_Client m_client;
    int m_nReconnects;
    FrameStatus m_lastStatus = FrameStatus::Done;
};
