// The entity measurement extensions: one stateless object per measured database class, attached
// under the protocol class KtDbEntityInternalBasePE, that answers an entity's area, length and
// included angle, and edits the length of a line, arc, spline or open lightweight polyline and
// the included angle of an arc.
#pragma once

#include "KtGePoint3d.h"
#include "KtRxObject.h"
#include "PvBiCmdsExApi.h"
#include "TavoErrorStatus.h"

class KtDbEntity;

/// The protocol class. Every operation answers eNotImplementedYet; the queries write 0 first.
class PVBICMDSEX_API_CXX KtDbEntityInternalBasePE : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbEntityInternalBasePE)

    KtDbEntityInternalBasePE() = default;
    ~KtDbEntityInternalBasePE() override = default;

    /// The area of entity (0 when it has none).
    virtual Tavo::ErrorStatus entityArea(const KtDbEntity *entity, double &area) const;
    /// The length of entity: a curve's length between its ends, an outline's perimeter.
    virtual Tavo::ErrorStatus entityLength(const KtDbEntity *entity, double &length) const;
    /// The included angle of entity in radians.
    virtual Tavo::ErrorStatus entityAngle(const KtDbEntity *entity, double &angle) const;
    /// Gives entity (open for write) a new length; pick is in world coordinates.
    virtual Tavo::ErrorStatus setEntityLength(KtDbEntity *entity, double length,
                                              const KtGePoint3d &pick);
    /// Gives entity (open for write) a new included angle in radians.
    virtual Tavo::ErrorStatus setEntityAngle(KtDbEntity *entity, double angle,
                                             const KtGePoint3d &pick);
};

/// The factory of the protocol class: a bare base object.
PVBICMDSEX_API_CXX KtRxObject *makeKtDbEntityInternalBasePE();

/// Attached to KtDbEntity: the base behaviour (points, block references, dimensions).
class PVBICMDSEX_API_CXX KtDbEntityInternalPE : public KtDbEntityInternalBasePE
{
    KTRX_DECLARE_CLASS(KtDbEntityInternalPE)
};

/// Attached to KtDbCurve: the curve's own area, the distance between its ends along it.
class PVBICMDSEX_API_CXX KtDbCurveInternalPE : public KtDbEntityInternalPE
{
    KTRX_DECLARE_CLASS(KtDbCurveInternalPE)

    Tavo::ErrorStatus entityArea(const KtDbEntity *entity, double &area) const override;
    Tavo::ErrorStatus entityLength(const KtDbEntity *entity, double &length) const override;
    /// eNotApplicable: only an arc takes a new angle.
    Tavo::ErrorStatus setEntityAngle(KtDbEntity *entity, double angle,
                                     const KtGePoint3d &pick) override;
};

/// Attached to KtDbLine: area 0, the distance from start to end.
class PVBICMDSEX_API_CXX KtDbLineInternalPE : public KtDbCurveInternalPE
{
    KTRX_DECLARE_CLASS(KtDbLineInternalPE)

    Tavo::ErrorStatus entityArea(const KtDbEntity *entity, double &area) const override;
    Tavo::ErrorStatus entityLength(const KtDbEntity *entity, double &length) const override;
    /// Moves the end nearer pick (the start on a tie) along the line; eNotApplicable when the
    /// two ends coincide.
    Tavo::ErrorStatus setEntityLength(KtDbEntity *entity, double length,
                                      const KtGePoint3d &pick) override;
};

/// Attached to KtDbHelix: the spline's own area, the length of its NURBS curve.
class PVBICMDSEX_API_CXX KtDbHelixInternalPE : public KtDbCurveInternalPE
{
    KTRX_DECLARE_CLASS(KtDbHelixInternalPE)

    Tavo::ErrorStatus entityArea(const KtDbEntity *entity, double &area) const override;
    Tavo::ErrorStatus entityLength(const KtDbEntity *entity, double &length) const override;
};

/// Attached to KtDbSpline: its own area, the length of its NURBS curve; eInvalidInput without a
/// spline, the result untouched.
class PVBICMDSEX_API_CXX KtDbSplineInternalPE : public KtDbCurveInternalPE
{
    KTRX_DECLARE_CLASS(KtDbSplineInternalPE)

    Tavo::ErrorStatus entityArea(const KtDbEntity *entity, double &area) const override;
    Tavo::ErrorStatus entityLength(const KtDbEntity *entity, double &length) const override;
    /// Shortens the spline, keeping its start, whatever pick is: the piece up to the new length
    /// takes the spline's id and is closed, and the spline object (entity) is deleted, so after
    /// eOk the caller reopens the id instead of using entity. eInvalidInput, nothing changed,
    /// without a spline or for a length above the current one; a refused hand-over answers its
    /// status with the spline unchanged and still open.
    Tavo::ErrorStatus setEntityLength(KtDbEntity *entity, double length,
                                      const KtGePoint3d &pick) override;
};

/// Attached to KtDbArc: measured as a curve; its angle is the included angle.
class PVBICMDSEX_API_CXX KtDbArcInternalPE : public KtDbCurveInternalPE
{
    KTRX_DECLARE_CLASS(KtDbArcInternalPE)

    Tavo::ErrorStatus entityAngle(const KtDbEntity *entity, double &angle) const override;
    /// The included angle length / radius, through setEntityAngle.
    Tavo::ErrorStatus setEntityLength(KtDbEntity *entity, double length,
                                      const KtGePoint3d &pick) override;
    /// Moves the end angle nearer pick (the start on a tie); eInvalidInput from 2 pi up.
    Tavo::ErrorStatus setEntityAngle(KtDbEntity *entity, double angle,
                                     const KtGePoint3d &pick) override;
};

/// Attached to KtDbPolyline (the lightweight polyline): measured as a curve.
class PVBICMDSEX_API_CXX KtDbPolylineInternalPE : public KtDbCurveInternalPE
{
    KTRX_DECLARE_CLASS(KtDbPolylineInternalPE)

    /// Lengthens or shortens an open polyline at the end of the half pick lies on;
    /// eInvalidInput for a closed one, a length not above 0, or a cut that gives no two pieces.
    Tavo::ErrorStatus setEntityLength(KtDbEntity *entity, double length,
                                      const KtGePoint3d &pick) override;
};

/// Attached to KtDbCircle: measured as a curve.
class PVBICMDSEX_API_CXX KtDbCircleInternalPE : public KtDbCurveInternalPE
{
    KTRX_DECLARE_CLASS(KtDbCircleInternalPE)
};

/// Attached to KtDbAttributeDefinition: the area and perimeter of its text box.
class PVBICMDSEX_API_CXX KtDbAttributeDefinitionInternalPE : public KtDbEntityInternalPE
{
    KTRX_DECLARE_CLASS(KtDbAttributeDefinitionInternalPE)

    Tavo::ErrorStatus entityArea(const KtDbEntity *entity, double &area) const override;
    Tavo::ErrorStatus entityLength(const KtDbEntity *entity, double &length) const override;
};

/// Attached to KtDbHatch: the hatch's area; its length needs a region of its boundary.
class PVBICMDSEX_API_CXX KtDbHatchInternalPE : public KtDbEntityInternalPE
{
    KTRX_DECLARE_CLASS(KtDbHatchInternalPE)

    Tavo::ErrorStatus entityArea(const KtDbEntity *entity, double &area) const override;
    Tavo::ErrorStatus entityLength(const KtDbEntity *entity, double &length) const override;
};

/// Attached to KtDbMText: the area and perimeter of its box.
class PVBICMDSEX_API_CXX KtDbMTextInternalPE : public KtDbEntityInternalPE
{
    KTRX_DECLARE_CLASS(KtDbMTextInternalPE)

    Tavo::ErrorStatus entityArea(const KtDbEntity *entity, double &area) const override;
    Tavo::ErrorStatus entityLength(const KtDbEntity *entity, double &length) const override;
};

/// Attached to KtDbPlaneSurface: the surface's area, length 0.
class PVBICMDSEX_API_CXX KtDbPlaneSurfaceInternalPE : public KtDbEntityInternalPE
{
    KTRX_DECLARE_CLASS(KtDbPlaneSurfaceInternalPE)

    Tavo::ErrorStatus entityArea(const KtDbEntity *entity, double &area) const override;
    Tavo::ErrorStatus entityLength(const KtDbEntity *entity, double &length) const override;
};

/// Attached to KtDbRasterImage: the area inside and the length of the visible boundary.
class PVBICMDSEX_API_CXX KtDbRasterImageInternalPE : public KtDbEntityInternalPE
{
    KTRX_DECLARE_CLASS(KtDbRasterImageInternalPE)

    Tavo::ErrorStatus entityArea(const KtDbEntity *entity, double &area) const override;
    Tavo::ErrorStatus entityLength(const KtDbEntity *entity, double &length) const override;
};

/// Attached to KtDbWipeout: measured as a raster image.
class PVBICMDSEX_API_CXX KtDbWipeoutInternalPE : public KtDbRasterImageInternalPE
{
    KTRX_DECLARE_CLASS(KtDbWipeoutInternalPE)
};

/// Attached to KtDbRegion: the region's area and perimeter.
class PVBICMDSEX_API_CXX KtDbRegionInternalPE : public KtDbEntityInternalPE
{
    KTRX_DECLARE_CLASS(KtDbRegionInternalPE)

    Tavo::ErrorStatus entityArea(const KtDbEntity *entity, double &area) const override;
    Tavo::ErrorStatus entityLength(const KtDbEntity *entity, double &length) const override;
};

/// Attached to KtDbSolid (the 2D solid): the quadrilateral's area and perimeter.
class PVBICMDSEX_API_CXX KtDbSolidInternalPE : public KtDbEntityInternalPE
{
    KTRX_DECLARE_CLASS(KtDbSolidInternalPE)

    Tavo::ErrorStatus entityArea(const KtDbEntity *entity, double &area) const override;
    Tavo::ErrorStatus entityLength(const KtDbEntity *entity, double &length) const override;
};

/// Attached to KtDbSurface: the surface's area, length 0.
class PVBICMDSEX_API_CXX KtDbSurfaceInternalPE : public KtDbEntityInternalPE
{
    KTRX_DECLARE_CLASS(KtDbSurfaceInternalPE)

    Tavo::ErrorStatus entityArea(const KtDbEntity *entity, double &area) const override;
    Tavo::ErrorStatus entityLength(const KtDbEntity *entity, double &length) const override;
};

/// Attached to KtDbSweptSurface: the surface's area, length 0.
class PVBICMDSEX_API_CXX KtDbSweptSurfaceInternalPE : public KtDbEntityInternalPE
{
    KTRX_DECLARE_CLASS(KtDbSweptSurfaceInternalPE)

    Tavo::ErrorStatus entityArea(const KtDbEntity *entity, double &area) const override;
    Tavo::ErrorStatus entityLength(const KtDbEntity *entity, double &length) const override;
};

/// Attached to KtDbText (and so to attributes): the area and perimeter of its text box.
class PVBICMDSEX_API_CXX KtDbTextInternalPE : public KtDbEntityInternalPE
{
    KTRX_DECLARE_CLASS(KtDbTextInternalPE)

    Tavo::ErrorStatus entityArea(const KtDbEntity *entity, double &area) const override;
    Tavo::ErrorStatus entityLength(const KtDbEntity *entity, double &length) const override;
};

/// Attached to KtDb3dSolid: the solid's surface area, length 0.
class PVBICMDSEX_API_CXX KtDb3dSolidInternalPE : public KtDbEntityInternalPE
{
    KTRX_DECLARE_CLASS(KtDb3dSolidInternalPE)

    Tavo::ErrorStatus entityArea(const KtDbEntity *entity, double &area) const override;
    Tavo::ErrorStatus entityLength(const KtDbEntity *entity, double &length) const override;
};

/// Attached to KtDbFcf: the area of its frame box, length 0.
class PVBICMDSEX_API_CXX KtDbFcfInternalPE : public KtDbEntityInternalPE
{
    KTRX_DECLARE_CLASS(KtDbFcfInternalPE)

    Tavo::ErrorStatus entityArea(const KtDbEntity *entity, double &area) const override;
    Tavo::ErrorStatus entityLength(const KtDbEntity *entity, double &length) const override;
};

/// Registers the 22 runtime classes and attaches one extension to each of the 21 database
/// classes. rxUnInit and delX do nothing when there is nothing (left) to undo, so a second
/// uninitialisation frees nothing twice.
class PVBICMDSEX_API_CXX KtDbEntityInternalPEManager
{
public:
    KtDbEntityInternalPEManager() = default;
    ~KtDbEntityInternalPEManager() = default;

    /// Registers the runtime classes, parents first, then links the class tree.
    void rxInit();
    /// Queues the runtime classes for destruction, children first.
    void rxUnInit();
    /// Attaches a new extension to each measured database class.
    void addX();
    /// Detaches the extensions and deletes them.
    void delX();
};

/// The module's one manager.
PVBICMDSEX_API_CXX extern KtDbEntityInternalPEManager s_EntInternalPEMgr;
