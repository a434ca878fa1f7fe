// CAB_Memory: two complete settings memories of one device, A and B, to compare.
//
// One of them is the active one: what the device holds now. Switching keeps the
// current settings in the active memory and brings back the other one as one
// Load change, so it is one undo step and the link sends only what differs. A
// memory holds the whole settings image (channels, matrix, names, links, FIR);
// the info block (the device's name, location, group and the card's switch and
// level) is the device's, not a memory's, and stays. A memory never kept is a
// copy of the current settings.
#pragma once

#include "Device_Settings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class CAB_Memory {
public:
    enum Slot { SlotA = 0, SlotB = 1 };

    explicit CAB_Memory(CDevice_Settings& settings) : m_settings(settings) {}

    Slot Active() const { return m_active; }
    // Makes the slot the active one (nothing when it is); false when refused.
    bool Select(Slot slot);
    // Copies one memory into the other; the device takes the copy when the
    // target is the active one.
    bool Copy(Slot from, Slot to);
    // Both memories forgotten, A active: the device started anew.
    void Clear();

private:
    using Image = std::vector<std::uint8_t>;

    Image Held(Slot slot) const;
    bool Bring(const Image& image);

    CDevice_Settings& m_settings;
    std::array<std::optional<Image>, 2> m_memories;
    Slot m_active = SlotA;
};
