// The dialog of the Device menu's "Add by address…": the user types a processor's
// IPv4 address, which network discovery then probes by unicast every cycle, so a
// processor that no broadcast reaches (behind a router) becomes a card too. The
// addresses added in this run are listed, and can be removed again.
#pragma once

#include "UDP_Prot.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"

class CAddAddress_Dlg : public CDialog {
public:
    explicit CAddAddress_Dlg(UDP_Prot& udp, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    void SetTexts();
    // Lists the added addresses with the one at `select` chosen.
    void FillList(int select);
    void OnAdd();
    void OnRemove();
    CIPAddressCtrl* AddressInput() const;
    CComboBox* AddressList() const;

    UDP_Prot& m_udp;
};
