// The display coordinate system of a view and the conversion of world extents into it.
#pragma once

#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvAppBaseExport.h"

class KtGeExtents3d;

/// The display coordinate system of a view: its origin and axes in world coordinates.
struct PVAPPBASE_EXPORT PvCsParam
{
    /// The world system.
    PvCsParam() = default;
    /// The system of a view onto point along direction, twisted by angle (radians): the x axis
    /// is the direction's perpendicular vector turned by angle about the direction, the y axis
    /// the direction crossed with it, and the z axis the direction reversed, all normalised
    /// with the global geometry tolerance.
    PvCsParam(const KtGePoint3d &point, const KtGeVector3d &direction, double angle);

    KtGePoint3d origin{0.0, 0.0, 0.0};
    KtGeVector3d xAxis{1.0, 0.0, 0.0};
    KtGeVector3d yAxis{0.0, 1.0, 0.0};
    KtGeVector3d zAxis{0.0, 0.0, 1.0};
};

/// Maps world coordinates into the display coordinates of a PvCsParam: the inverse of the
/// matrix of its coordinate system.
class PVAPPBASE_EXPORT PvCsConverter
{
public:
    /// The identity: display coordinates are world coordinates.
    PvCsConverter() = default;
    explicit PvCsConverter(const PvCsParam &param);

    /// Takes the system of param.
    void setup(const PvCsParam &param);

    /// Replaces valid extents (minimum not above maximum on any axis) by the box around their
    /// eight corners in display coordinates, each with z 0. Invalid extents stay as they are.
    void wcs2dcs(KtGeExtents3d &extents) const;

    /// The world-to-display matrix.
    const KtGeMatrix3d &matrix() const { return m_matrix; }

private:
    KtGeMatrix3d m_matrix;
};
