#include "AB_Memory.h"

// What a slot holds: the device's settings for the active one.
CAB_Memory::Image CAB_Memory::Held(Slot slot) const {
    if (slot == m_active || !m_memories[slot]) return m_settings.Snapshot().Image;
    return *m_memories[slot];
}

bool CAB_Memory::Bring(const Image& image) {
    return m_settings.Change(ChangeKind::Load, [&](ProcessorSettings& s) {
        s.Image = image;
        return true;
    });
}

bool CAB_Memory::Select(Slot slot) {
    if (slot == m_active) return true;
    const Image current = m_settings.Snapshot().Image;
    const Image wanted = Held(slot);
    const Slot previous = m_active;
    // Active first, so the windows that refresh on the change show the new slot.
    m_active = slot;
    if (!Bring(wanted)) {
        m_active = previous;
        return false;
    }
    m_memories[previous] = current;
    return true;
}

bool CAB_Memory::Copy(Slot from, Slot to) {
    if (from == to) return true;
    Image image = Held(from);
    if (to == m_active) return Bring(image);
    m_memories[to] = std::move(image);
    return true;
}

void CAB_Memory::Clear() {
    m_memories = {};
    m_active = SlotA;
}
