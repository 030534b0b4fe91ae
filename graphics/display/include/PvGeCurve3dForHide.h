#pragma once

// The curve a display record hands to hidden-line processing.

#include "KtCmEntityColor.h"
#include "KtHeapOperators.h"
#include "PvGraphicsExport.h"

class KtGeCurve3d;

/// A copy of one curve with the colour it is drawn in and whether it bounds a filled area. It
/// owns its curve copy. Not copyable.
class PVGRAPHICS_EXPORT PvGeCurve3dForHide : public KtHeapOperators
{
public:
    PvGeCurve3dForHide();
    PvGeCurve3dForHide(const PvGeCurve3dForHide &) = delete;
    PvGeCurve3dForHide &operator=(const PvGeCurve3dForHide &) = delete;
    /// Deletes the curve copy.
    virtual ~PvGeCurve3dForHide();

    /// Replaces the stored curve by a copy of curve; false, keeping the stored one, when curve is
    /// null or cannot be copied.
    bool setKtGeCurve3d(KtGeCurve3d *curve);

    /// The stored copy, or null; owned by the wrapper.
    KtGeCurve3d *getKtGeCurve3d() const { return m_pCurve; }

    /// The four accessors always answer true.
    bool setFillType(const bool &fill);
    bool getFillType(bool &fill) const;
    bool setColorIndex(const KtCmEntityColor &color);
    bool getColor(KtCmEntityColor &color) const;

private:
    KtGeCurve3d *m_pCurve = nullptr;
    bool m_fill = false;
    KtCmEntityColor m_color;
};
