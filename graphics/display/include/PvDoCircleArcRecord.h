#pragma once

// A polyline record that also keeps the true circle or arc it samples.

#include "PvDoPolyline2dDoubleRecord.h"

class KtGeCircArc3d;

/// The sample points of a circle or arc in drawing space (two or more), for extents, plus the
/// arc itself in drawing space, which is what it draws: a renderer able to draw arcs directly
/// gets the arc instead of the points. It owns the arc and the points. It is never selected.
class PVGRAPHICS_EXPORT PvDoCircleArc3dDoubleRecord : public PvDoPolyline2dDoubleRecord
{
public:
    PvDoCircleArc3dDoubleRecord() = default;
    /// Deletes the arc, then the points.
    ~PvDoCircleArc3dDoubleRecord() override;

    /// The drawing gate, then the renderer's circleArcOut with the arc; false without an arc or
    /// with a renderer that does not draw arcs.
    bool draw(PvDoDrawInfo &drawInfo) override;
    /// The same flag word, points and a copy of the arc.
    PvDoDisplayRecord *copy() override;
    /// The points as a polyline's; the arc's centre through matrix and its radius times the
    /// matrix's scale factor. Normal, reference vector and angles stay.
    void transform(const PvGrMatrix3d &matrix) override;
    /// False; the marker is not written.
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;
    /// Creates the arc on the first call, then assigns arc to it.
    virtual void setCircleArc(const KtGeCircArc3d &arc);

    /// The arc, or null before setCircleArc.
    const KtGeCircArc3d *circleArc() const { return m_pArc; }

private:
    KtGeCircArc3d *m_pArc = nullptr;
};
