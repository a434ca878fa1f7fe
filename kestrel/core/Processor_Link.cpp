/*
 * Implements CProcessor_Link on CLink_Client. Each request goes through Ask, which repeats it
 * while the client reports the link lost, and each write goes through Send, which also records the
 * acknowledgement status. Reading takes two steps: ReadInfo fixes the model from the info and
 * layout answers, then ReadImage fetches image bytes and checks them against that model. Writing
 * compares two settings: WriteInfoChanges sends info-block commands, then ChangedRuns groups
 * changed image elements into WriteSettings runs. Every operation of several requests stops at the
 * first failure, and earlier requests stay applied.
 */
#include "Processor_Link.h"

#include <algorithm>

namespace {

// Unchanged bytes a run may carry between two changed ones rather than end.
constexpr std::size_t kRunGap = 8;

// A byte range of the image that goes out as one WriteSettings payload.
struct Run {
    std::size_t Offset = 0;
    std::size_t Length = 0;
};

bool Differs(const ProcessorSettings* from, const ProcessorSettings& to, const Setting& s, std::size_t at,
             std::size_t size) {
    // Without `from`, every range counts as changed, so WriteChanges sends all info parameters and
    // every image parameter the model has.
    if (!from) return true;
    // Only [at, at + size) of the setting's own space is compared, so callers can compare one
    // element or, for the texts, a longer row.
    const auto a = from->Space(s.Row->Space).subspan(at, size);
    const auto b = to.Space(s.Row->Space).subspan(at, size);
    return !std::ranges::equal(a, b);
}

// The runs of changed image elements of the model's parameters. A run never
// spans a parameter the model lacks, which the processor would refuse.
std::vector<Run> ChangedRuns(const ProcessorSettings* from, const ProcessorSettings& to) {
    std::vector<Run> runs;
    // It starts true so the first changed element opens a run; it becomes false only after a push,
    // so `last` is non-null whenever it is false.
    bool broken = true;  // since the last run ended, a parameter the model lacks came
    for (const Setting& s : AllSettings()) {
        if (s.Row->Space != SettingSpace::Image) continue;
        if (!HasSetting(s, *to.Model)) {
            broken = true;
            continue;
        }
        // Elements rather than whole parameters are compared, so one changed tap of a large table
        // sends only that element, plus any bridged gap.
        const std::size_t element = ElementSize(s);
        for (std::size_t at = s.Offset; at < std::size_t{s.Offset} + s.Size; at += element) {
            if (!Differs(from, to, s, at, element)) continue;
            Run* last = runs.empty() ? nullptr : &runs.back();
            // Merge when the gap is at most 8 bytes and the run stays within kMaxRun: for a run at
            // 100 of length 4 (ending at 104) and an element at 110 of size 2, the gap is 6 and
            // the length becomes 12. Bridged bytes carry `to`'s unchanged values.
            if (!broken && at - (last->Offset + last->Length) <= kRunGap && at + element - last->Offset <= kMaxRun) {
                last->Length = at + element - last->Offset;
            } else {
                runs.push_back({at, element});
                broken = false;
            }
        }
    }
    return runs;
}

}  // namespace

CProcessor_Link::CProcessor_Link(std::unique_ptr<CLink_Port> port, const DeviceId& target, const LinkTiming& timing,
                                 int reconnects)
    : m_client(std::move(port), target, timing), m_nReconnects(reconnects) {}

LinkReply CProcessor_Link::Ask(Command command, std::span<const std::uint8_t> payload) {
    LinkReply reply = m_client.Request(command, payload);
    // At most 1 + m_nReconnects requests are made; any result other than Lost, a refusal included,
    // is returned at once.
    for (int round = 0; round < m_nReconnects && reply.Result == LinkResult::Lost; ++round) {
        reply = m_client.Request(command, payload);
    }
    return reply;
}

bool CProcessor_Link::Send(Command command, std::span<const std::uint8_t> payload, std::string& error) {
    const LinkReply reply = Ask(command, payload);
    // The status is stored even when the request fails, so LastStatus always describes the latest
    // Send.
    m_lastStatus = reply.Status;
    if (!reply.Ok()) error = DescribeReply(reply);
    return reply.Ok();
}

bool CProcessor_Link::Identify(std::string& error) {
    // A named target needs no discovery.
    if (m_client.Target() != kAnyDevice) return true;
    std::vector<DeviceId> ids = m_client.WhoAnswers();
    // Only silence is retried; several answers end the search at once.
    for (int round = 0; round < m_nReconnects && ids.empty(); ++round) ids = m_client.WhoAnswers();
    if (ids.size() == 1) {
        m_client.SetTarget(ids.front());
        return true;
    }
    if (ids.empty()) {
        error = "no processor answers";
        return false;
    }
    error = "several processors answer (";
    // The ids are listed separated by ", ".
    for (const DeviceId& id : ids) error += (id == ids.front() ? "" : ", ") + DeviceIdText(id);
    error += "); name one with #DEVICEID";
    return false;
}

bool CProcessor_Link::ReadSettings(ProcessorSettings& settings, std::string& error) {
    // Reading into a local leaves `settings` unchanged when any step fails.
    ProcessorSettings read;
    if (!ReadInfo(read, error) || !ReadImage(read, 0, kSettingsImageSize, error)) return false;
    settings = std::move(read);
    return true;
}

bool CProcessor_Link::ReadInfo(ProcessorSettings& settings, std::string& error) {
    const LinkReply info = Ask(Command::ReadInfo);
    if (!info.Ok() || info.Data.size() != kInfoBlockSize) {
        error = info.Ok() ? "the processor sent a damaged info block" : DescribeReply(info);
        return false;
    }
    // A null model is rejected in the layout check below, with the layout message.
    const MachineModel* model = FindMachineModel(info.Data[kInfoModelOffset]);
    const LinkReply layout = Ask(Command::ReadLayout);
    // The layout answer is 5 bytes: a version word, the model code, and the image size word.
    if (!layout.Ok() || layout.Data.size() != 5) {
        error = layout.Ok() ? "the processor sent a damaged layout answer" : DescribeReply(layout);
        return false;
    }
    if (Word(layout.Data, 0) != kLayoutVersion || Word(layout.Data, 3) != kSettingsImageSize || !model ||
        layout.Data[2] != model->Code) {
        error = "the processor keeps its settings in layout " + std::to_string(Word(layout.Data, 0)) + " (model " +
                std::to_string(layout.Data[2]) + "); this program reads layout " + std::to_string(kLayoutVersion);
        return false;
    }
    // The image starts at the model's defaults; ReadSettings then overwrites all of it.
    ProcessorSettings read = DefaultSettings(*model);
    std::ranges::copy(info.Data, read.Info.begin());
    // Every info parameter is validated before the block is accepted.
    for (const Setting& s : AllSettings()) {
        if (s.Row->Space == SettingSpace::Info && !IsValidValue(s, read.Info)) {
            error = "the processor sent a value " + s.Path + " cannot take";
            return false;
        }
    }
    settings = std::move(read);
    return true;
}

bool CProcessor_Link::ReadImage(ProcessorSettings& settings, std::size_t offset, std::size_t length,
                                std::string& error) {
    // The end is clamped to the image, and bytes go in chunks of kMaxRun: offset 0 with length 600
    // asks for 240, 240 and 120 bytes.
    const std::size_t end = std::min(offset + length, kSettingsImageSize);
    for (std::size_t at = offset; at < end; at += kMaxRun) {
        const auto count = static_cast<std::uint16_t>(std::min(kMaxRun, end - at));
        std::vector<std::uint8_t> request;
        PutWord(request, static_cast<std::uint16_t>(at));
        PutWord(request, count);
        const LinkReply reply = Ask(Command::ReadSettings, request);
        if (!reply.Ok()) {
            error = DescribeReply(reply);
            return false;
        }
        // The reply must echo the offset and carry exactly `count` bytes after it.
        if (reply.Data.size() != 2u + count || Word(reply.Data, 0) != at) {
            error = "the processor sent settings for another place than asked";
            return false;
        }
        // Chunks are copied as they arrive, so if a later chunk fails, settings.Image already
        // holds the earlier ones.
        std::ranges::copy(std::span(reply.Data).subspan(2), settings.Image.begin() + static_cast<std::ptrdiff_t>(at));
    }
    for (const Setting& s : AllSettings()) {
        // Only parameters of the model that overlap [offset, end) are validated; one that lies
        // partly outside is checked whole against the current image.
        const bool read = s.Row->Space == SettingSpace::Image && s.Offset < end && s.Offset + s.Size > offset;
        if (read && HasSetting(s, *settings.Model) && !IsValidValue(s, settings.Image)) {
            error = "the processor sent a value " + s.Path + " cannot take";
            return false;
        }
    }
    return true;
}

bool CProcessor_Link::WriteInfoChanges(const ProcessorSettings* from, const ProcessorSettings& to, std::string& error) {
    const Setting& name = *FindSetting("name");
    const Setting& group = *FindSetting("group");
    // Name, location and group lie in a row of the info block and go together.
    const std::size_t texts = group.Offset + group.Size - name.Offset;
    if (Differs(from, to, name, name.Offset, texts) &&
        !Send(Command::WriteTexts, std::span(to.Info).subspan(name.Offset, texts), error)) {
        return false;
    }
    // Order is texts, then card.switch, then card.level, each its own command.
    for (const auto& [path, command] : {std::pair{"card.switch", Command::WriteCardSwitch},
                                        std::pair{"card.level", Command::WriteCardLevel}}) {
        const Setting& s = *FindSetting(path);
        if (Differs(from, to, s, s.Offset, s.Size) && !Send(command, std::span(to.Info).subspan(s.Offset, s.Size), error)) {
            return false;
        }
    }
    return true;
}

bool CProcessor_Link::WriteChanges(const ProcessorSettings* from, const ProcessorSettings& to, std::string& error) {
    if (!WriteInfoChanges(from, to, error)) return false;
    // The payload is an offset word followed by the bytes; no length is sent, so the length
    // follows from the payload size.
    for (const Run& run : ChangedRuns(from, to)) {
        std::vector<std::uint8_t> payload;
        PutWord(payload, static_cast<std::uint16_t>(run.Offset));
        payload.insert(payload.end(), to.Image.begin() + static_cast<std::ptrdiff_t>(run.Offset),
                       to.Image.begin() + static_cast<std::ptrdiff_t>(run.Offset + run.Length));
        if (!Send(Command::WriteSettings, payload, error)) return false;
    }
    return true;
}

bool CProcessor_Link::WriteFirTaps(int output, std::span<const std::uint8_t, kFirTapBytes> taps, std::string& error) {
    // Frames carry at most kMaxFirRunTaps (240 / 4 = 60) taps: an output byte, the first tap as a
    // word, then the tap bytes; the last frame carries the rest.
    for (std::size_t first = 0; first < static_cast<std::size_t>(kTapCount); first += kMaxFirRunTaps) {
        const std::size_t count = std::min(kMaxFirRunTaps, kTapCount - first);
        std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(output)};
        PutWord(payload, static_cast<std::uint16_t>(first));
        payload.insert(payload.end(), taps.begin() + static_cast<std::ptrdiff_t>(first * kTapBytes),
                       taps.begin() + static_cast<std::ptrdiff_t>((first + count) * kTapBytes));
        if (!Send(Command::WriteFirTaps, payload, error)) return false;
    }
    return true;
}

bool CProcessor_Link::StorePreset(int slot, std::string& error) {
    // The slot is sent as a single byte.
    const std::uint8_t payload[] = {static_cast<std::uint8_t>(slot)};
    return Send(Command::StorePreset, payload, error);
}

bool CProcessor_Link::RecallPreset(int slot, std::string& error) {
    const std::uint8_t payload[] = {static_cast<std::uint8_t>(slot)};
    return Send(Command::RecallPreset, payload, error);
}
