// CChannel_Wnd: the editor of one channel of a processor, a window of its own. A
// section per module of the channel, titled as the display-name tables title it,
// with every parameter of the module; the channel's response graph, whose band
// handles are dragged; transfer curves of the dynamics; the delay in milliseconds
// with its distance. On an output, the total response from a chosen input through
// the matrix.
//
// Every edit goes through the device's settings (which apply link groups and
// refuse values out of range), and the window shows whatever the settings hold
// after any change, from whichever source.
#pragma once

#include "Channel_Params.h"
#include "Device_Settings.h"
#include "Dynamics_Curve.h"
#include "Fir_Section.h"
#include "Param_Controls.h"
#include "Response_Graph.h"

#include "SxGroupBox.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CChannel_Wnd : public CWnd, private CResponse_Graph::Listener {
public:
    static constexpr int kWidth = 1330;
    static constexpr int kHeight = 724;
    static constexpr UINT IDC_CW_GRAPH = 100;
    static constexpr UINT IDC_CW_PHASE_VIEW = 101;
    static constexpr UINT IDC_CW_TOTAL = 102;
    static constexpr UINT IDC_CW_DISTANCE = 103;
    static constexpr UINT IDC_CW_GATE_CURVE = 104;
    static constexpr UINT IDC_CW_COMP_CURVE = 105;
    static constexpr UINT IDC_CW_LIMIT_CURVE = 106;
    static constexpr UINT IDC_CW_FIR = 107;

    // A number's row in a section (its parameter's key, its label and its unit), or a
    // row or column of a table (key and label).
    struct Field_Text {
        const char* key;
        const char* chinese;
        const char* english;
        const char* unit;
    };

    CChannel_Wnd(DeviceData& data, CDevice_Settings& settings, ChannelDirection direction, int channel);
    ~CChannel_Wnd() override;

    // A window of its own over owner; id finds it among owner's windows.
    BOOL CreateChannelWnd(CWnd* owner, UINT id);
    ChannelDirection Direction() const { return m_direction; }
    int Channel() const { return m_nChannel; }
    // Shows everything as the settings hold it.
    void Refresh();
    // Captions anew, in the current interface language, when it changed since the
    // window was made.
    void FollowLanguage();
    // The control that edits a parameter ("in1.peq3.freq"), or nullptr.
    CWnd* ParamControl(std::string_view path) const { return m_params.Control(path); }
    // The slider beside that parameter's number box, or nullptr.
    CParam_Slider* ParamSlider(std::string_view path) const { return m_params.Slider(path); }
    CResponse_Graph& Graph() { return m_graph; }
    // The FIR section of an output of a FIR model, or nullptr.
    CFir_Section* FirSection() const { return m_fir.get(); }
    // Keys the device's editor handles in all of its windows (undo and redo); true
    // when the hook took the key.
    using KeyHook = std::function<bool(const MSG&)>;
    void SetKeyHook(KeyHook hook) { m_keyHook = std::move(hook); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnPaint() override;
    void OnDestroy() override;

private:
    void OnBandDrag(int band, double freq, double gainDb, bool done) override;
    void OnBandWheel(int band, int notches) override;
    void OnBandBypass(int band) override;

    // Layout.
    std::string Title() const;
    void Build();
    void BuildCommon();
    void BuildInput();
    void BuildOutput();
    CRect Section(const CRect& box, int module);
    CRect Section(const CRect& box, const std::string& title);
    CStatic& Label(const std::string& text, const CRect& rect, DWORD align = SS_LEFT);
    void Field(const CRect& inside, int row, const Field_Text& field, std::optional<CParam_Slider::Length> slider);
    void AddSlider(CPoint topLeft, CParam_Slider::Length length);
    CRect ModuleSection(const CRect& box, int module, std::span<const Field_Text> fields, const std::string& bypass,
                        std::optional<CParam_Slider::Length> sliders);
    void DynamicsSection(const CRect& box, int module, std::span<const Field_Text> fields, CDynamics_Curve& curve,
                         UINT id, CDynamics_Curve::Kind kind);
    void Flag(const CRect& rect, const std::string& key, const char* chinese, const char* english);
    void EqTable(const CRect& box);
    int BandTable(const CRect& inside, const char* prefix, int bands, std::span<const Field_Text> rows, int labelWidth,
                  int column);
    void CrossoverColumns(const CRect& box);
    void DynamicEqTable(const CRect& box);
    void MatrixColumn(const CRect& box);
    void BuildFir(const CRect& box);
    void ViewChoices(const CRect& box);

    // Parameters of this channel by their key ("peq3.freq").
    std::string PathOf(const std::string& key) const;
    const Setting& Param(const std::string& key) const;
    double Number(const std::string& key) const;
    void Apply(const Setting& setting, std::int64_t raw);
    struct Drag_Value {
        const Setting* Param;
        std::int64_t Raw;
    };
    void Drag(std::span<const Drag_Value> values, bool done);
    bool Concerns(const SettingsChange& change) const;

    void ShowGraph();
    std::vector<Peq_Band> DynamicBands() const;
    std::string FeedbackNote() const;
    std::string HandleKey(int band, const char* field) const;
    void ShowDynamics();
    void ShowDistance();
    void Tab(bool back);

    DeviceData& m_data;
    CDevice_Settings& m_settings;
    ChannelDirection m_direction;
    int m_nChannel;
    int m_nObserver = 0;
    CFont m_font;
    CParam_Controls m_params;
    std::vector<std::unique_ptr<CWnd>> m_decor;  // labels and section frames
    CResponse_Graph m_graph;
    CDynamics_Curve m_gateCurve;
    CDynamics_Curve m_compCurve;
    CDynamics_Curve m_limitCurve;
    CButton m_phaseView;
    CComboBox m_total;
    CStatic m_distance;
    std::unique_ptr<CFir_Section> m_fir;
    std::vector<CWnd*> m_tabOrder;
    static constexpr UINT kFirstParamId = 1000;
    static constexpr UINT kFirstSliderId = 3000;
    UINT m_nNextId = kFirstParamId;
    UINT m_nNextSliderId = kFirstSliderId;
    bool m_bChinese = false;  // the language of the captions
    KeyHook m_keyHook;
};
