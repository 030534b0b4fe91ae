// Not public: the view geometry the tracking processes share. Paths are computed in the view's
// display coordinates with z set to 0.
#pragma once

#include "ITavoViewport.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

class KtGsView;

/// The display frame of one view for one calculation.
struct TavoTrackFrame
{
    /// The viewport of view in the active graphics; an identity viewport without one.
    explicit TavoTrackFrame(KtGsView *view);

    /// A world point in display coordinates, z 0.
    KtGePoint3d display(const KtGePoint3d &world) const;
    /// A world vector in display coordinates, z 0.
    KtGeVector3d displayVector(const KtGeVector3d &world) const;
    /// A world vector projected onto the view plane along the view direction, then in display
    /// coordinates, z 0.
    KtGeVector3d projectedDisplayVector(const KtGeVector3d &world) const;
    /// The UCS X axis turned by angle about the UCS Z axis, as projectedDisplayVector.
    KtGeVector3d ucsDirection(double angle) const;

    const ITavoViewport *viewport = nullptr;
    /// The view direction in world coordinates.
    KtGeVector3d viewDirection;
    /// The cursor in display coordinates, z 0.
    KtGePoint3d cursor;
    /// ANGBASE and ANGDIR of the active document.
    double angleBase = 0.0;
    bool clockwise = false;
    /// Polar snap: on when the view's snap mode is on and SNAPTYPE is 1; its step POLARDIST.
    bool polarSnap = false;
    double polarStep = 0.0;

private:
    ITavoViewport m_identity;
};

/// The frame's cursor in display coordinates from a cursor in screen pixels.
void tavoTrackFrameSetCursor(TavoTrackFrame &frame, const KtGePoint3d &screenCursor);

/// point moved along the unit direction from base to the nearest whole step of the distance
/// from base (exactly half a step goes up); point itself for a step within 1e-10 of 0.
KtGePoint3d tavoTrackPolarSnap(const KtGePoint3d &base, const KtGeVector3d &unitDirection,
                               const KtGePoint3d &point, double step);

/// Whether two display points are equal in x and y: both differences within 1e-10.
bool tavoTrackSameXY(const KtGePoint3d &a, const KtGePoint3d &b);
