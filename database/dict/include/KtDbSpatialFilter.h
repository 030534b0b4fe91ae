#pragma once

// The clip boundary of a block reference, kept as "SPATIAL" in its "ACAD_FILTER" dictionary.

#include "KtArray.h"
#include "KtDbFilter.h"
#include "KtGeExtents2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"

class KtDbBlockReference;
class KtDbExtents;
class KtDbSpatialFilterImp;

/// A polygon in a plane with optional front and back clip planes along its normal; it limits
/// what a block reference shows of its block. A clip distance of 1e300 means no clip plane.
class PVDATABASE_EXPORT KtDbSpatialFilter : public KtDbFilter
{
    KTRX_DECLARE_CLASS(KtDbSpatialFilter)
public:
    /// Enabled, with an empty boundary and no clip planes.
    KtDbSpatialFilter();
    /// As the default constructor followed by setDefinition with these values.
    KtDbSpatialFilter(const KtArray<KtGePoint2d> &points, const KtGeVector3d &normal,
                      double elevation, double frontClip, double backClip, bool enabled);
    ~KtDbSpatialFilter() override;

    /// The runtime class of KtDbSpatialFilter.
    KtRxClass *indexClass() const override;

    /// Leaves extents as they are: a filter does not bound a reference by itself.
    virtual void queryBounds(KtDbExtents &extents, const KtDbBlockReference *reference) const;
    /// The box of the clip volume in world coordinates (through the owning block reference's
    /// transform when there is one). eNotInitializedYet, extents empty, with fewer than two
    /// boundary points.
    Tavo::ErrorStatus queryBounds(KtDbExtents &extents) const;
    /// The view onto the clip: camera (or the centre moved back along the clip's Z axis), the
    /// centre, the up vector and the size of the view. eNotInitializedYet, nothing changed, with
    /// fewer than two boundary points.
    Tavo::ErrorStatus getVolume(KtGePoint3d &fromPoint, KtGePoint3d &toPoint,
                                KtGeVector3d &upVector, KtGeVector2d &viewField) const;

    /// Sets the polygon (in the plane's coordinates; two points span a rectangle), the plane
    /// through the origin moved elevation along normal, the clip distances and the enabled flag.
    /// eInvalidInput, nothing changed, for more than 65,535 points, which the files cannot hold.
    Tavo::ErrorStatus setDefinition(const KtArray<KtGePoint2d> &points, const KtGeVector3d &normal,
                                    double elevation, double frontClip, double backClip,
                                    bool enabled);
    /// The stored polygon and normal, the elevation, the clip distances (1e300 when unset) and
    /// the enabled flag. eOk.
    Tavo::ErrorStatus getDefinition(KtArray<KtGePoint2d> &points, KtGeVector3d &normal,
                                    double &elevation, double &frontClip, double &backClip,
                                    bool &enabled) const;
    /// The inverse of the clip-space transform (the identity for a singular one).
    KtGeMatrix3d &getClipSpaceToWCSMatrix(KtGeMatrix3d &matrix) const;
    /// The inverse block transform stored when the clip was made.
    KtGeMatrix3d &getOriginalInverseBlockXform(KtGeMatrix3d &matrix) const;

    /// Records a perspective camera for the view volume; no undo is recorded. eOk.
    Tavo::ErrorStatus setPerspectiveCamera(const KtGePoint3d &camera);
    bool hasPerspectiveCamera() const;
    /// Whether box (in block coordinates) may meet the clip volume; false with a perspective
    /// camera, and false with fewer than two boundary points.
    bool clipVolumeIntersectsExtents(const KtDbExtents &box) const;

private:
    KtDbSpatialFilterImp *imp() const;
};

/// The inverted polygon of boundary in rectangle: the rectangle with the boundary cut out of it,
/// the two joined by a slit 8e-5 wide from the boundary point nearest a side; two boundary points
/// stand for their rectangle. Appended to out; eOk.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbComputeInvertedClip(const KtArray<KtGePoint2d> &boundary,
                                                            const KtGeExtents2d &rectangle,
                                                            KtArray<KtGePoint2d> &out);
