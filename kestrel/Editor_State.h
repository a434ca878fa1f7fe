// Everything of one editor behind MyClass: its model, panel, windows, link and
// the device's card it reports to.
#pragma once

#include "Device_Link.h"
#include "Editor_Panel.h"
#include "Machine_Table.h"
#include "MyClass.h"

#include <memory>
#include <string>

struct EditorState {
    explicit EditorState(DeviceData& data);
    ~EditorState();
    EditorState(const EditorState&) = delete;
    EditorState& operator=(const EditorState&) = delete;

    void CreatePanel(CWnd* parent, int x, int y, int cx, int cy);
    void DestroyPanel();
    void SetModel(const MachineModel& model);
    void RefreshPanel();

    int OpenLink(const std::string& address, CColorButton* button);
    int CloseLink();
    // One tick of the link timer: probes the processor, ends the link after the misses allowed.
    void CheckLink();

    int ShowDeviceManagement();
    int ShowChannelManagement();
    int ShowPresets();
    int ShowLinking(ChannelDirection direction);
    void ApplyCopy(const Public_CHannel_Copy_Data& copy);

    // The editor whose panel holds the window, or nullptr.
    static EditorState* FindByWindow(HWND hWnd);
    // The editor whose ChannelParams starts at block, or nullptr.
    static EditorState* FindByBlock(const std::uint8_t* block);

    DeviceData& m_data;
    const MachineModel* m_pModel;
    CWnd* m_pParent = nullptr;
    CWnd* m_pCard = nullptr;
    CColorButton* m_pLinkButton = nullptr;
    std::unique_ptr<CEditor_Panel> m_pPanel;
    CDevice_Link m_link;

private:
    void LinkLost();
    CWnd* DialogParent() const;
    void SendCard(UINT message, LPARAM lParam);
};
