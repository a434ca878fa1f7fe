/*
 * Records the device's Edit and Load changes as undo steps through a settings observer. Undo and
 * Redo move the latest step between the two deques and write its Before or After bytes back as a
 * single Load change. m_bApplying keeps that Load from being recorded as a new step.
 */
#include "Edit_History.h"

#include <algorithm>

// maxSteps is raised to at least 1. The observer lives from here to the destructor, so the
// settings object must outlive this history.
CEdit_History::CEdit_History(CDevice_Settings& settings, std::size_t maxSteps)
    : m_settings(settings), m_nMaxSteps(std::max<std::size_t>(maxSteps, 1)),
      m_nObserver(settings.AddObserver([this](const SettingsChange& change) { OnChange(change); })) {}

CEdit_History::~CEdit_History() { m_settings.RemoveObserver(m_nObserver); }

void CEdit_History::OnChange(const SettingsChange& change) {
    if (m_bApplying || (change.Kind != ChangeKind::Edit && change.Kind != ChangeKind::Load)) return;
    m_undo.push_back(change.Params);
    // Beyond the cap, the oldest step is dropped, and any new step empties the redo list.
    if (m_undo.size() > m_nMaxSteps) m_undo.pop_front();
    m_redo.clear();
}

bool CEdit_History::Undo() { return Move(m_undo, m_redo, true); }
bool CEdit_History::Redo() { return Move(m_redo, m_undo, false); }

// The step moves before it is applied, so the windows that refresh on the change
// already see what there is to undo and redo; a refused step moves back.
bool CEdit_History::Move(std::deque<Step>& from, std::deque<Step>& to, bool before) {
    if (from.empty()) return false;
    to.push_back(std::move(from.back()));
    from.pop_back();
    if (Apply(to.back(), before)) return true;
    from.push_back(std::move(to.back()));
    to.pop_back();
    return false;
}

void CEdit_History::Clear() {
    m_undo.clear();
    m_redo.clear();
}

bool CEdit_History::Apply(const Step& step, bool before) {
    m_bApplying = true;
    // The result is whatever Change returns.
    const bool done = m_settings.Change(ChangeKind::Load, [&](ProcessorSettings& s) {
        for (const ParamChange& p : step) {
            const auto& bytes = before ? p.Before : p.After;
            std::ranges::copy(bytes, s.Space(p.Param->Row->Space).begin() + p.Param->Offset);
        }
        return true;
    });
    m_bApplying = false;
    return done;
}
