/*
 * Turns a target text into a kind, a place and an optional DeviceId, and opens a processor link
 * for it. A text ending in ".json" and longer than the suffix is a File target. Otherwise the part
 * before the first colon picks the link, and a part after the last '#' is the DeviceId. OpenTarget
 * opens the matching port, hands it to a CProcessor_Link with three reconnects and requires
 * Identify to succeed.
 */
#include "Ctl_Target.h"

#include "Link_Ports.h"
#include "SerialPortList.h"

#include <charconv>

namespace {

constexpr std::string_view kJson = ".json";
// A lost request takes the link up again this often before vantorctl gives up:
// a script's one command should survive a bad moment of the line.
constexpr int kReconnects = 3;

std::optional<DeviceId> ParseDeviceId(std::string_view text) {
    DeviceId id;
    // Two hexadecimal digits per byte, all of them required; a sign or a stray character fails
    // from_chars or the end check.
    if (text.size() != 2 * id.size()) return std::nullopt;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const char* first = text.data() + 2 * i;
        const auto [end, ec] = std::from_chars(first, first + 2, id[i], 16);
        if (ec != std::errc() || end != first + 2) return std::nullopt;
    }
    return id;
}

std::unique_ptr<CLink_Port> OpenPort(const CtlTarget& target) {
    switch (target.Kind) {
    case TargetKind::Udp: return CUdp_Port::Open(target.Where);
    case TargetKind::Serial: return CSerial_Port::Open(platform::SERIAL_PORT_PATH_PREFIX + target.Where);
    case TargetKind::Usb: return CUsb_Port::Open(target.Where);
    // A file has no port, so OpenTarget reports it as "cannot open".
    case TargetKind::File: break;
    }
    return nullptr;
}

}  // namespace

std::optional<CtlTarget> ParseTarget(const std::string& text, std::string& error) {
    CtlTarget target;
    // ".json" alone is not a file name. Kind keeps its File default here.
    if (text.size() > kJson.size() && text.ends_with(kJson)) {
        target.Where = text;
        return target;
    }
    const std::size_t colon = text.find(':');
    const std::string kind = text.substr(0, colon);
    // Without a colon the whole text is the kind and the place is empty, so every branch below
    // fails.
    std::string where = colon == std::string::npos ? "" : text.substr(colon + 1);
    // The last '#' is taken, so a '#' earlier in a USB path stays in the path.
    const std::size_t hash = where.rfind('#');
    if (hash != std::string::npos) {
        const auto id = ParseDeviceId(std::string_view(where).substr(hash + 1));
        if (!id) {
            error = "a DeviceId is 12 hexadecimal digits: " + where.substr(hash + 1);
            return std::nullopt;
        }
        target.Id = *id;
        where.resize(hash);
    }
    target.Where = where;
    if (kind == "udp" && CUdp_Port::ParseAddress(where)) {
        target.Kind = TargetKind::Udp;
    } else if (kind == "serial" && IsSerialPortName(where)) {
        target.Kind = TargetKind::Serial;
    } else if (kind == "usb" && !where.empty()) {
        target.Kind = TargetKind::Usb;
    } else {
        error = "not a target: " + text + " (udp:A.B.C.D, serial:NAME, usb:PATH, each with an optional #DEVICEID, or a .json file)";
        return std::nullopt;
    }
    return target;
}

std::unique_ptr<CProcessor_Link> OpenTarget(const CtlTarget& target, std::string& error) {
    std::unique_ptr<CLink_Port> port = OpenPort(target);
    if (!port) {
        error = "cannot open " + target.Where;
        return nullptr;
    }
    // The link takes ownership of the port. A failed Identify destroys both and leaves its reason
    // in error.
    auto link = std::make_unique<CProcessor_Link>(std::move(port), target.Id, LinkTiming{}, kReconnects);
    if (!link->Identify(error)) return nullptr;
    return link;
}
