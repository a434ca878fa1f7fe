// CEdit_History: the undo and redo steps of one device.
//
// It hears every change of the device's settings and keeps the user's own, Edit
// and Load changes, as steps: each parameter's bytes before and after. Live
// changes (a drag under way) are no step of their own, the Edit that ends the
// drag carries the value before it; the processor's own settings are no step.
// A step already holds every linked channel's bytes (the settings applied the
// link groups), so undo and redo write back exactly those bytes, as one Load
// change that is sent and shown like any other but does not become a step.
#pragma once

#include "Device_Settings.h"

#include <cstddef>
#include <deque>
#include <vector>

class CEdit_History {
public:
    static constexpr std::size_t kMaxSteps = 100;

    explicit CEdit_History(CDevice_Settings& settings, std::size_t maxSteps = kMaxSteps);
    ~CEdit_History();
    CEdit_History(const CEdit_History&) = delete;
    CEdit_History& operator=(const CEdit_History&) = delete;

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    // Takes the device back by the latest step (forward by the latest undone
    // one); false when there is none or the settings refused it.
    bool Undo();
    bool Redo();
    // Forgets every step: the device started anew (another model).
    void Clear();

private:
    using Step = std::vector<ParamChange>;

    void OnChange(const SettingsChange& change);
    // Writes the Before (undo) or After (redo) bytes of a step.
    bool Apply(const Step& step, bool before);
    bool Move(std::deque<Step>& from, std::deque<Step>& to, bool before);

    CDevice_Settings& m_settings;
    std::size_t m_nMaxSteps;
    int m_nObserver;
    bool m_bApplying = false;
    std::deque<Step> m_undo;  // oldest first
    std::deque<Step> m_redo;  // the latest undone last
};
