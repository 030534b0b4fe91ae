#pragma once

// A bounded planar area held as modeler data.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbEntity.h"
#include "KtDbSubentId.h"

#include <cstdint>

class KtGePlane;
class KtGePoint2d;
class KtGeVector2d;
class KtGeVector3d;
class KtGiWorldDraw;

/// A planar area bounded by closed curves (DXF name "REGION"), held as a modeler body. Regions
/// are made from curves, combined by boolean operations, measured and listed; every one of
/// these goes through the modeler, so without the modeler module an empty region answers its
/// neutral values and the rest eInvalidInput or eGeneralModelingFailure.
class PVDATABASE_EXPORT KtDbRegion : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbRegion)
public:
    /// An empty region: no body.
    KtDbRegion();
    ~KtDbRegion() override;

    /// Regions built from the curve entities (option 0 of the modeler's conversion), appended
    /// to regions (the caller owns them); the conversion's status.
    static Tavo::ErrorStatus createFromCurves(const KtArray<KtDbEntity *> &curves,
                                              KtArray<KtDbEntity *> &regions);

    /// {E657B638-AEED-4D8A-98A0-2FBE92074CEE}; eOk.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    Tavo::ErrorStatus
    getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark, const KtGePoint3d &pickPoint,
                             const KtGeMatrix3d &viewXform, int &numPaths,
                             KtDbFullSubentPath *&subentPaths, int numInserts = 0,
                             KtDbObjectId *entAndInsertStack = nullptr) const override;
    Tavo::ErrorStatus getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                               KtArray<std::intptr_t> &gsMarkers) const override;
    /// A new entity for the edge or face of path (the caller owns it); null without the
    /// modeler or for a degenerate edge.
    KtDbEntity *subentPtr(const KtDbFullSubentPath &path) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker = 0,
                                    std::intptr_t otherGsMarker = 0) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker = 0,
                                    std::intptr_t otherGsMarker = 0) const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    using KtDbEntity::getOsnapPoints;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    using KtDbEntity::getGripPoints;
    /// The body transformed by the modeler; eGeneralModelingFailure without it.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;

    // The region's own operations, in their slot order.
    /// 0 and eOk without body; eInvalidInput without modeler or for a body that is not a
    /// region; else the modeler's perimeter.
    virtual Tavo::ErrorStatus getPerimeter(double &perimeter) const;
    /// 0 and eOk without body; eGeneralModelingFailure without modeler.
    virtual Tavo::ErrorStatus getArea(double &area) const;
    /// The modeler body, null for an empty region.
    virtual void *body() const;
    /// The area properties in the plane given by origin and the two unit axes, which must
    /// lie in the region's plane: eInvalidInput for axes that are not unit or not
    /// perpendicular, an origin off the plane, no modeler or a body that is not a region. An
    /// empty region answers zeros, principal axes (1, 0) and (0, 1), and eOk.
    virtual Tavo::ErrorStatus getAreaProp(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                                          const KtGeVector3d &yAxis, double &perimeter,
                                          double &area, KtGePoint2d &centroid, double momInertia[2],
                                          double &prodInertia, double prinMoments[2],
                                          KtGeVector2d prinAxes[2], double radiiGyration[2],
                                          KtGePoint2d &extentsLow, KtGePoint2d &extentsHigh) const;
    /// The region's plane; the plane z = 0 without body.
    virtual Tavo::ErrorStatus getPlane(KtGePlane &plane) const;
    using KtDbEntity::getPlane;
    /// True without body.
    virtual bool isNull() const;
    /// The plane's normal; (0, 0, 1) without body.
    virtual Tavo::ErrorStatus getNormal(KtGeVector3d &normal) const;
    virtual KtDbSubentId internalSubentId(void *modelerEntity) const;
    virtual void *internalSubentPtr(const KtDbSubentId &id) const;
    /// Combines otherRegion into this region by operation. The modeler works on copies: on
    /// success this region takes the result and otherRegion is emptied; on failure both
    /// regions keep their bodies and colours (eGeneralModelingFailure). eInvalidInput for a
    /// null other region, no modeler or a body that is not a region.
    virtual Tavo::ErrorStatus booleanOper(KtDb::BoolOperType operation, KtDbRegion *otherRegion);
    /// Takes body over (eOk); eInvalidInput for null, without modeler or for a body the
    /// modeler does not call a region.
    virtual Tavo::ErrorStatus setBody(const void *modelerBody);
    /// Grows by one with every change of the geometry.
    virtual std::uint32_t numChanges() const;

    /// A copy of the region's body for the caller (freed through the modeler); null without
    /// modeler, without body or for a body that is not a region.
    void *cloneBody() const;

protected:
    explicit KtDbRegion(KtDbSystemInternals *);
};
