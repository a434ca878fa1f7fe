// The channel copy request, applied by the target device's editor.
#include "Channel_Params.h"
#include "KestrelFixture.h"

#include <cstddef>
#include <cstring>

namespace {

// Where each copyable setting lies in a channel, worked out here independently.
#define SPAN(type, member) Span{offsetof(type, member), sizeof(static_cast<type*>(nullptr)->member)}
// Byte range of one setting within its channel struct; SPAN takes sizeof on a member of a null
// pointer, which is unevaluated, so nothing is dereferenced.
struct Span {
    std::size_t offset;
    std::size_t size;
};
// Entry s is paired with flag s of the request's InParams: eight settings inside Core, then Gate,
// Feedback and DynamicEq.
const Span kInputSpans[11] = {SPAN(InputChannel, Core.Gain),    SPAN(InputChannel, Core.Phase),
                              SPAN(InputChannel, Core.Mute),    SPAN(InputChannel, Core.Eq),
                              SPAN(InputChannel, Core.Delay),   SPAN(InputChannel, Core.HighPass),
                              SPAN(InputChannel, Core.LowPass), SPAN(InputChannel, Core.Comp),
                              SPAN(InputChannel, Gate),         SPAN(InputChannel, Feedback),
                              SPAN(InputChannel, DynamicEq)};
#undef SPAN

// Fills a channel with bytes that differ from every default.
template <class Channel> void Scribble(Channel& channel, std::uint8_t seed) {
    // Byte i becomes seed + 7i modulo 256, so seed 0x11 writes 0x11, 0x18, 0x1F and so on.
    auto* bytes = reinterpret_cast<std::uint8_t*>(&channel);
    for (std::size_t i = 0; i < sizeof channel; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
}

// Raw bytes, so whole channels or blocks compare with a single EXPECT_EQ.
std::vector<std::uint8_t> Bytes(const void* at, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(at);
    return {p, p + size};
}

class ChannelCopyTest : public KestrelTest {
protected:
    void SetUp() override {
        KestrelTest::SetUp();
        // Both editors are bound to the fixture, target first.
        Bind(m_target);
        Bind(m_source);
        m_target.SetMachine_Type(1);  // 4X8: four inputs
        m_target.Shwo_Window(SW_SHOW);
        // Only source input 3 and output 5 are scribbled, so copies from them stand out against
        // the target's bytes.
        Scribble(Channels(*m_source.Data()).Inputs[3], 0x11);
        Scribble(Channels(*m_source.Data()).Outputs[5], 0x22);
        // Requests name the source and target blocks by each editor's ChannelParams address; the
        // last test shows any other address makes the target ignore the request.
        m_request.SourceBlock = m_source.Data()->ChannelParams;
        m_request.TargetBlock = m_target.Data()->ChannelParams;
    }

    // Snapshot of the target's whole channel block for before/after comparisons.
    std::vector<std::uint8_t> TargetBlock() { return Bytes(m_target.Data()->ChannelParams, sizeof(ChannelBlock)); }

    MyClass m_target;  // bound first: its panel is the one the fixture finds
    MyClass m_source;
    Public_CHannel_Copy_Data m_request{};
};

TEST_F(ChannelCopyTest, MovesExactlyTheFlaggedSettingsToTheFlaggedChannels) {
    m_request.Mode = 0;
    m_request.InSourceChannel = 3;
    const int targets[8] = {0, 1, 0, 1, 0, 0, 0, 1};  // channel 7: the target has only four inputs
    const int settings[11] = {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1};
    std::copy(std::begin(targets), std::end(targets), m_request.InTargets);
    std::copy(std::begin(settings), std::end(settings), m_request.InParams);
    // Output flags are all set, yet in mode 0 no output may change: the expected block below
    // patches inputs only.
    std::fill(std::begin(m_request.OutTargets), std::end(m_request.OutTargets), 1);
    std::fill(std::begin(m_request.OutParams), std::end(m_request.OutParams), 1);
    const std::vector<std::uint8_t> before = TargetBlock();

    m_target.UpData_Channel_Data(&m_request);

    // Old block with settings 0, 3, 5 and 10 of source input 3 pasted into inputs 1 and 3;
    // DynamicEq for input 3 lands at offsetof(ChannelBlock, Inputs) + 3·sizeof(InputChannel) + its
    // span offset.
    std::vector<std::uint8_t> expected = before;
    const auto* source = reinterpret_cast<const std::uint8_t*>(&Channels(*m_source.Data()).Inputs[3]);
    for (int c : {1, 3}) {
        for (int s : {0, 3, 5, 10}) {
            const std::size_t at = offsetof(ChannelBlock, Inputs) + c * sizeof(InputChannel) + kInputSpans[s].offset;
            std::memcpy(expected.data() + at, source + kInputSpans[s].offset, kInputSpans[s].size);
        }
    }
    EXPECT_EQ(TargetBlock(), expected);
    // Proves the copy changed something, so the equality above cannot hold vacuously.
    EXPECT_NE(TargetBlock(), before);
    // The strip shows gain in tenths with one decimal, so a raw gain of 123 reads "12.3".
    const std::int16_t gain = Channels(*m_source.Data()).Inputs[3].Core.Gain;
    char shown[16];
    std::snprintf(shown, sizeof shown, "%.1f", gain / 10.0);
    EXPECT_EQ(Input(1)->GetDlgItemText(IDC_STRIP_GAIN), shown);
}

TEST_F(ChannelCopyTest, OutputCopyTakesEveryOutputSettingAndNothingElse) {
    m_request.Mode = 1;
    m_request.OutSourceChannel = 5;
    m_request.OutTargets[0] = 1;
    std::fill(std::begin(m_request.OutParams), std::end(m_request.OutParams), 1);
    // Input flags and targets are set too; mode 1 must ignore them.
    std::fill(std::begin(m_request.InParams), std::end(m_request.InParams), 1);
    std::fill(std::begin(m_request.InTargets), std::end(m_request.InTargets), 1);
    const std::vector<std::uint8_t> before = TargetBlock();

    m_target.UpData_Channel_Data(&m_request);

    const ChannelBlock& target = Channels(*m_target.Data());
    const ChannelBlock& source = Channels(*m_source.Data());
    EXPECT_EQ(Bytes(&target.Outputs[0], sizeof(OutputChannel)), Bytes(&source.Outputs[5], sizeof(OutputChannel)));
    // Putting output 0's old bytes back must restore the snapshot exactly, proving nothing else
    // moved.
    std::vector<std::uint8_t> rest = TargetBlock();
    const std::size_t at = offsetof(ChannelBlock, Outputs);
    std::memcpy(rest.data() + at, before.data() + at, sizeof(OutputChannel));
    EXPECT_EQ(rest, before);
}

TEST_F(ChannelCopyTest, CopyWithinOneDeviceReachesItsOwnChannels) {
    Scribble(Channels(*m_target.Data()).Inputs[0], 0x33);
    // The target is its own source; input 0 is scribbled so its copy into input 2 shows, and input
    // 0 is also flagged as a target of itself.
    m_request.SourceBlock = m_target.Data()->ChannelParams;
    m_request.InSourceChannel = 0;
    m_request.InTargets[0] = m_request.InTargets[2] = 1;
    std::fill(std::begin(m_request.InParams), std::end(m_request.InParams), 1);
    m_target.UpData_Channel_Data(&m_request);
    const ChannelBlock& block = Channels(*m_target.Data());
    EXPECT_EQ(Bytes(&block.Inputs[2], sizeof(InputChannel)), Bytes(&block.Inputs[0], sizeof(InputChannel)));
}

// In A and In B linked in the input link window; a copy into In B reaches In A too,
// as an edit of In B does, and the panel shows both alike.
TEST_F(ChannelCopyTest, CopyIntoALinkedChannelReachesItsWholeLinkGroup) {
    // Answers the link dialog that Show_InPut_Link opens: the lists for In A and In B get one Down
    // key each, then OK.
    WithNextDialog([](CDialog& dialog) {
        for (int channel : {0, 1}) {
            CWnd* list = dialog.GetDlgItem(static_cast<int>(IDC_LINK_GROUP_FIRST) + channel);
            platform::input::Focus(list);
            platform::input::Key(list, VK_DOWN);  // group 1
        }
        Press(&dialog, IDOK);
    });
    ASSERT_EQ(m_target.Show_InPut_Link(), 1);
    // Input C stays outside the group, so its bytes must not change.
    const std::vector<std::uint8_t> inputC = Bytes(&Channels(*m_target.Data()).Inputs[2], sizeof(InputChannel));

    m_request.InSourceChannel = 3;
    m_request.InTargets[1] = 1;
    std::fill(std::begin(m_request.InParams), std::end(m_request.InParams), 1);
    m_target.UpData_Channel_Data(&m_request);

    const ChannelBlock& block = Channels(*m_target.Data());
    const std::vector<std::uint8_t> copied = Bytes(&Channels(*m_source.Data()).Inputs[3], sizeof(InputChannel));
    for (int c : {0, 1}) {
        EXPECT_EQ(Bytes(&block.Inputs[c], sizeof(InputChannel)), copied) << c;
        // Both strips of the group must show the same gain text.
        EXPECT_EQ(Input(c)->GetDlgItemText(IDC_STRIP_GAIN), Input(1)->GetDlgItemText(IDC_STRIP_GAIN)) << c;
    }
    EXPECT_EQ(Bytes(&block.Inputs[2], sizeof(InputChannel)), inputC);
    // The copy leaves the link table itself unchanged.
    EXPECT_EQ((std::vector<int>(block.InputLinks, block.InputLinks + 4)), (std::vector<int>{1, 1, 0, 0}));
}

TEST_F(ChannelCopyTest, RequestsItCannotVouchForChangeNothing) {
    std::fill(std::begin(m_request.InTargets), std::end(m_request.InTargets), 1);
    std::fill(std::begin(m_request.InParams), std::end(m_request.InParams), 1);
    m_request.InSourceChannel = 3;
    const std::vector<std::uint8_t> before = TargetBlock();
    // A block of 0x5A bytes that belongs to no editor; it must come out unchanged as well.
    std::vector<std::uint8_t> stranger(sizeof(ChannelBlock), 0x5A);

    // Makes a change that replaces only the request's source block pointer.
    const auto sourceBlock = [&](std::uint8_t* block) { return [=](Public_CHannel_Copy_Data& r) { r.SourceBlock = block; }; };
    const std::function<void(Public_CHannel_Copy_Data&)> changes[] = {
        sourceBlock(stranger.data()),                                            // not an editor's settings
        sourceBlock(m_source.Data()->ChannelParams + 1),                         // not the start of them
        [&](Public_CHannel_Copy_Data& r) { r.TargetBlock = m_source.Data()->ChannelParams; },  // another target
        [](Public_CHannel_Copy_Data& r) { r.InSourceChannel = -1; },
        [](Public_CHannel_Copy_Data& r) { r.InSourceChannel = 8; },
        [](Public_CHannel_Copy_Data& r) { r.Mode = 2; },
    };
    for (const auto& change : changes) {
        // Each change is applied to a copy of the valid request, so every case differs from it in
        // one field only.
        Public_CHannel_Copy_Data request = m_request;
        change(request);
        m_target.UpData_Channel_Data(&request);
        EXPECT_EQ(TargetBlock(), before);
    }
    m_source.SetMachine_Type(3);  // the source now has two inputs: channel 3 is gone
    m_target.UpData_Channel_Data(&m_request);
    // A null request must be ignored as well.
    m_target.UpData_Channel_Data(nullptr);
    EXPECT_EQ(TargetBlock(), before);
    EXPECT_EQ(stranger, std::vector<std::uint8_t>(sizeof(ChannelBlock), 0x5A));
}

}  // namespace
