#pragma once

// A record that draws nothing and holds a curve for hidden-line processing.

#include "PvDoDisplayRecord.h"

/// Holds one hidden-line curve wrapper, created on demand and owned by the record; it has no
/// extents and is never hit, and the display objects collect its wrapper through
/// getKtGeCurvesFormDo.
class PVGRAPHICS_EXPORT PvDoCurve3dRecord : public PvDoPrimitiveRecord
{
public:
    PvDoCurve3dRecord() = default;
    /// Deletes the wrapper together with its curve.
    ~PvDoCurve3dRecord() override;

    /// Null: the record is not copied.
    PvDoDisplayRecord *copy() override;
    /// Nothing changes.
    void transform(const PvGrMatrix3d &matrix) override;
    /// False; the box is left alone.
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    /// False; the marker is not written.
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;
    /// The wrapper, or null before createPvGeCurve3dForHide.
    PvGeCurve3dForHide *getPvGeCurve3dForHide() override;
    /// The wrapper, created with its construction values on the first call.
    virtual PvGeCurve3dForHide *createPvGeCurve3dForHide();

private:
    PvGeCurve3dForHide *m_pHideCurve = nullptr;
};
