// The world draw of views whose renderer draws circles and arcs itself.
#pragma once

#include "PvGiContextImpl.h"
#include "PvGraphicsExport.h"

class KtGeCircArc3d;

/// The world draw a view uses when its renderer draws true curves: a circle or arc becomes one
/// circle-arc record that holds the exact curve in the view's 2D coordinates, for the renderer
/// to draw, and its sample points, for extents and selection. A curve that cannot stay a true
/// curve there is drawn as its base world draw draws it, sampled through the line pipeline:
/// outside the 2D render modes, while a clip boundary is pushed, with a thickness or a linetype
/// pattern to generate, filled, or when the model transform and the view do not map it onto a
/// circle. An open sector or chord gets its closing lines through the line pipeline.
class PVGRAPHICS_EXPORT PvGiWorldDrawImplForDirect : public PvGiWorldDrawImpl
{
public:
    PvGiWorldDrawImplForDirect();
    ~PvGiWorldDrawImplForDirect() override;
    PvGiWorldDrawImplForDirect(const PvGiWorldDrawImplForDirect &) = delete;
    PvGiWorldDrawImplForDirect &operator=(const PvGiWorldDrawImplForDirect &) = delete;

    // False on a layer that is not drawn, else true.
    bool circle(const KtGePoint3d &center, double radius,
                const KtGeVector3d &normal) const override;
    bool circle(const KtGePoint3d &first, const KtGePoint3d &second,
                const KtGePoint3d &third) const override;
    bool circularArc(const KtGePoint3d &center, double radius, const KtGeVector3d &normal,
                     const KtGeVector3d &startVector, double sweepAngle,
                     KtGiArcType arcType = kKtGiArcSimple) const override;
    bool circularArc(const KtGePoint3d &start, const KtGePoint3d &point, const KtGePoint3d &end,
                     KtGiArcType arcType = kKtGiArcSimple) const override;

private:
    /// Whether the next curve may be written as a true curve; closed tells that it is a circle,
    /// sector or chord, which the fill type may ask to be filled.
    bool drawsTrueCurve(bool closed) const;
    /// Writes the circle-arc record of arc (model coordinates) sampled into sampleCount
    /// points, a full turn closing exactly; false, nothing written, when the model transform
    /// and the view's world-to-2D matrix do not map the arc onto a circle in 2D coordinates.
    bool trueCurveOut(const KtGeCircArc3d &arc, int sampleCount, bool fullTurn) const;
    /// The closing lines of an open sector (end, centre, start) or chord (end, start) in model
    /// coordinates.
    void closeArc(KtGiArcType arcType, const KtGePoint3d &center, const KtGePoint3d &start,
                  const KtGePoint3d &end) const;
};
