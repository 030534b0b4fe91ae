#pragma once

// Not public: the implementation of regions.

#include "KtDb.h"
#include "KtDbModelerGeometryImp.h"
#include "PvDatabaseExport.h"

class KtDbRegion;
class KtGePlane;
class KtGePoint2d;
class KtGeVector2d;
class KtGeVector3d;

/// A planar area held as a modeler body: measures, boolean operations and the listing. It
/// adds no field to the modeler geometry base.
class PVDATABASE_EXPORT KtDbRegionImp : public KtDbModelerGeometryImp
{
public:
    explicit KtDbRegionImp(KtDbObject *facade);
    ~KtDbRegionImp() override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// {E657B638-AEED-4D8A-98A0-2FBE92074CEE}.
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    /// The common lines, area, perimeter and the bounding box in the current UCS.
    void list() const override;

    Tavo::ErrorStatus setBody(const void *modelerBody) override;
    void *body() const override;

    // The region's own operations, in their slot order.
    virtual Tavo::ErrorStatus getPerimeter(double &perimeter) const;
    virtual Tavo::ErrorStatus getArea(double &area) const;
    virtual Tavo::ErrorStatus getAreaProp(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                                          const KtGeVector3d &yAxis, double &perimeter,
                                          double &area, KtGePoint2d &centroid, double momInertia[2],
                                          double &prodInertia, double prinMoments[2],
                                          KtGeVector2d prinAxes[2], double radiiGyration[2],
                                          KtGePoint2d &extentsLow, KtGePoint2d &extentsHigh) const;
    virtual Tavo::ErrorStatus getPlane(KtGePlane &plane) const;
    virtual bool isNull() const;
    virtual Tavo::ErrorStatus getNormal(KtGeVector3d &normal) const;
    /// The boolean on copies of both bodies: on failure both regions stay as they were.
    virtual Tavo::ErrorStatus booleanOper(KtDb::BoolOperType operation, KtDbRegion *otherRegion);
    virtual std::uint32_t numChanges() const;

    /// A copy of the body (the caller frees it through the modeler); null without modeler,
    /// without body or for a body that is not a region.
    void *cloneBody() const;

private:
    /// The plane's point and normal: eOk with (origin, z) without body.
    Tavo::ErrorStatus planeData(KtGePoint3d &point, KtGeVector3d &normal) const;
};
