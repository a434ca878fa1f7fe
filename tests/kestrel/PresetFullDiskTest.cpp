// Presets saved on a disk that is full: the save fails with the message, the
// preset it would replace stays byte for byte, no partial file is left, and
// once there is room again the same save succeeds.
#include "Full_Disk.h"
#include "KestrelFixture.h"

#include "core/Settings_Values.h"

#include <span>

namespace {

class PresetFullDiskTest : public KestrelTest {
protected:
    void SetUp() override {
        KestrelTest::SetUp();
        if (!m_disk.Mounted()) GTEST_SKIP() << "no tmpfs of our own: mounting needs root";
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_disk.Folder());
        platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
            m_boxes.push_back(r.text);
            return IDYES;
        });
    }
    void TearDown() override {
        if (!m_previous.empty()) std::filesystem::current_path(m_previous);
        KestrelTest::TearDown();
    }

    void Save(MyClass& editor, const std::string& name) {
        WithNextDialog([&](CDialog& dialog) {
            Type(&dialog, IDC_PRESET_NAME, name);
            Press(&dialog, IDC_PRESET_SAVE);
        });
        editor.Show_Program();
    }

    CFullDisk m_disk;
    std::filesystem::path m_previous;
    std::vector<std::string> m_boxes;
};

TEST_F(PresetFullDiskTest, ASaveOnAFullDiskFailsWithTheMessageAndKeepsTheOldPresetWhole) {
    MyClass editor;
    Bind(editor);
    DeviceData& data = *editor.Data();
    const auto setGain = [&](std::int64_t raw) {
        WriteRaw(*FindSetting("in1.gain"), std::span<std::uint8_t>(data.ChannelParams, kSettingsImageSize), raw);
    };
    setGain(-30);
    Save(editor, "Show");
    const auto before = m_disk.Contents();
    ASSERT_EQ(before.count("Preset/Show.json"), 1u);
    ASSERT_TRUE(m_boxes.empty());

    ASSERT_TRUE(m_disk.Fill());
    setGain(-60);
    Save(editor, "Show");    // replacing
    Save(editor, "Encore");  // a new one
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"This preset exists. Replace it?", "Cannot save the preset.",
                                                 "Cannot save the preset."}));
    EXPECT_TRUE(m_disk.Contents() == before) << "a file changed, or a partial one was left";

    m_disk.Release();
    m_boxes.clear();
    Save(editor, "Show");
    EXPECT_EQ(m_boxes, std::vector<std::string>{"This preset exists. Replace it?"});
    EXPECT_NE(m_disk.Contents().at("Preset/Show.json"), before.at("Preset/Show.json"));
}

}  // namespace
