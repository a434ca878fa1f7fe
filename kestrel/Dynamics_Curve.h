// CDynamics_Curve: the transfer curve of a noise gate, compressor or limiter: input
// level across, output level up, both from -90 to +20 dB, with the threshold marked
// and the ratio written beside it. Greyed while the module is bypassed.
#pragma once

#include "platform/Gdi.h"
#include "platform/Wnd.h"

class CDynamics_Curve : public CWnd {
public:
    enum class Kind { Gate, Compressor, Limiter };

    static constexpr double kLowDb = -90.0;
    static constexpr double kHighDb = 20.0;
    static constexpr int kMargin = 4;

    BOOL CreateCurve(CWnd* parent, const CRect& rect, UINT id, Kind kind);
    // ratio and makeup matter to the compressor only.
    void SetCurve(double thresholdDb, double ratio, double makeupDb, bool bypass);

    // The output level the module gives an input level: the gate shuts below its
    // threshold (the bottom of the scale), the compressor reduces what lies above
    // its threshold by the ratio and adds the make-up gain, the limiter holds the
    // level at its threshold.
    double OutputLevel(double inputDb) const;
    // Where a level lies across (or up) the plot of a client area.
    static int LevelToX(double db, const CRect& client);
    static int LevelToY(double db, const CRect& client);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    Kind m_kind = Kind::Compressor;
    double m_dThreshold = 0.0;
    double m_dRatio = 1.0;
    double m_dMakeup = 0.0;
    bool m_bBypass = false;
};
