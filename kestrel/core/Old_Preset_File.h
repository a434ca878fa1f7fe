// Presets of the editor's earlier versions: one binary file NAME.prs per preset
// in the "Preset" folder. Such a file is read only to carry it over to the
// preset file of today (Preset_Json.h); nothing writes it any more.
//
// Its layout, packed and little-endian, 8 + 256 + sizeof(ChannelBlock) bytes
// exactly:
//   "KPRS", version 1 (u8), the model code (u8), 2 bytes reserved,
//   the input channel names (8 x 16 bytes, GBK), the output channel names
//   (8 x 16), the channel block (Settings_Image.h: channels and link groups,
//   the layout the settings image still starts with).
#pragma once

#include "Named_Store.h"
#include "Settings_Values.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kOldPresetExtension = ".prs";

// The file's settings: its model's defaults with the file's channel names,
// channels and link groups. False, with the reason and `settings` untouched, for
// a file of another length or kind, an unknown model or a value out of range.
// Link groups beyond the fourth unlink their channel, as the old editor did.
bool Read_Old_Preset(std::string_view file, ProcessorSettings& settings, std::string& error);

struct Old_Preset_Carry_Over {
    struct Left {
        std::string Name;
        std::string Reason;
    };
    std::vector<std::string> Converted;  // NAME.json written from NAME.prs
    std::vector<Left> NotConverted;      // NAME.prs left as it is, and why
};

// Converts every NAME.prs of `old` into NAME.json of `presets`, through the
// store's whole-or-nothing write. The old files stay as they are. A NAME.json
// that exists already is never replaced: when it holds what NAME.prs holds (an
// earlier carry-over) the file is passed over quietly, otherwise it is left.
Old_Preset_Carry_Over Carry_Over_Old_Presets(const CNamed_Store& old, const CNamed_Store& presets);
