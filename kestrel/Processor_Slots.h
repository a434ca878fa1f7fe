// What the presets window may do with the processor's own preset slots, and
// what it hears back. The editor that owns the link answers for them; the
// requests run on the link's worker and their outcome comes back later.
#pragma once

#include "Editor_Link.h"

class CProcessor_Slots {
public:
    enum class Access {
        Ready,
        Busy,       // a slot request waits for its outcome
        NotLinked,  // no link in step with a processor
        Demo,       // a demonstration device: its built-in processor has no slots
    };

    virtual Access SlotAccess() const = 0;
    // Asks the link; false when it cannot take the request now.
    virtual bool RequestSlot(SlotAction action, int slot) = 0;

protected:
    ~CProcessor_Slots() = default;
};

// Told by the editor while the presets window is open.
class CSlot_Listener {
public:
    // The link's state or the slots' access may have changed.
    virtual void OnSlotAccess() = 0;
    // A slot request ended; `applied` when a recall became the editor's settings.
    virtual void OnSlotOutcome(const SlotOutcome& outcome, bool applied) = 0;

protected:
    ~CSlot_Listener() = default;
};
