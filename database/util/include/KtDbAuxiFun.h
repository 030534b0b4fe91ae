#pragma once

// Geometric functions on database curves: their geometry-library forms, intersection with
// extension, and closest points.

#include "KtArray.h"
#include "KtDb.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"
#include "TavoErrorStatus.h"

class KtDbCurve;
class KtDbEntity;
class KtGeCurve2d;
class KtGeCurve3d;
class KtGeMatrix3d;
class KtGePlane;
class KtGeVector3d;
class KtRxClass;
class KtRxObject;

/// What the conversions need of a curve kind whose entity class keeps its data elsewhere (the
/// arc, circle, ellipse and spline, and the polylines' composite forms). A kind registers its
/// table under its kind code; a kind without one converts to nothing and is not extended.
struct KtDbAuxiCurveKind
{
    /// A new 3D geometry curve of the entity (the caller's), or null.
    KtGeCurve3d *(*toGeCurve)(const KtDbEntity *entity);
    /// A new, non-resident entity extended as the extension kind says, or null when the entity
    /// stays as it is.
    KtDbEntity *(*extendedCopy)(const KtDbEntity *entity, int extendType);
    /// A new entity of the kind standing for the geometry curve (the caller's), or null. An arc
    /// receives its geometry arc in its object coordinates: reference vector the object X axis
    /// of its normal, start angle in [0, 2π).
    KtDbEntity *(*fromGeCurve)(const KtGeCurve3d &curve);
};

/// The geometric functions on database curves; all members are static.
class PVDATABASE_EXPORT AUXI_DB_FUN
{
public:
    /// How far one operand is extended when its intersection kind allows it.
    enum ExtendType {
        kExtendAtStart = 0,
        kExtendAtEnd = 1,
        kExtendAtBothEnds = 2,
        kExtendNowhere = 3
    };

    /// Kind codes of getAuxType.
    enum AuxType {
        kAuxLine = 0,
        kAuxRay = 1,
        kAuxXline = 2,
        kAuxArc = 3,
        kAuxCircle = 4,
        kAuxEllipse = 5,
        kAuxSpline = 6,
        kAuxRasterImage = 7,
        kAuxMText = 8,
        kAuxText = 9,
        kAuxFcf = 10,
        kAuxOle2Frame = 11,
        kAuxViewport = 12,
        kAux2dPolyline = 13,
        kAux3dPolyline = 14,
        kAuxPolyline = 15,
        kAuxPoint = 16,
        kAuxOther = 17
    };

    /// Deletes an extended copy when the guard ends, exactly when the extension made one.
    class PVDATABASE_EXPORT AutoEntityDel
    {
    public:
        AutoEntityDel(KtDbEntity **copy, const KtDbEntity *original, ExtendType extendType);
        ~AutoEntityDel();
        AutoEntityDel(const AutoEntityDel &) = delete;
        AutoEntityDel &operator=(const AutoEntityDel &) = delete;

    private:
        KtDbEntity **m_copy;
        const KtDbEntity *m_original;
        ExtendType m_extendType;
    };

    // Conversions.
    /// The kind code of the exact class (no derivation): 0 to 16 by the table, 17 otherwise.
    static int getAuxType(const KtRxClass *cls);
    /// Registers (or with null removes) the table of a kind code; the table must outlive it.
    static void setCurveKind(int auxType, const KtDbAuxiCurveKind *kind);
    static const KtDbAuxiCurveKind *curveKind(int auxType);
    /// At most one curve of the entity: 3D into curves3d (transformed when transform is given)
    /// or, with want3d false, for an arc, circle, ellipse or planar spline 2D into curves2d,
    /// placed in the plane through its center or first control point, with is3d false, that
    /// plane's normal and elevation 0. The other kinds take the 3D form. Both arrays are emptied
    /// first; eOk.
    static Tavo::ErrorStatus KtDbImplToKtGe(const KtDbEntity *entity,
                                            KtArray<KtGeCurve3d *> &curves3d,
                                            KtArray<KtGeCurve2d *> &curves2d, bool want3d,
                                            bool &is3d, KtGeVector3d *normalOut,
                                            double *elevationOut, const KtGeMatrix3d *transform);
    static Tavo::ErrorStatus KtDbToKtGe(const KtDbEntity *entity, KtArray<KtGeCurve3d *> &curves3d,
                                        KtArray<KtGeCurve2d *> &curves2d, bool want3d, bool &is3d,
                                        KtGeVector3d *normalOut, double *elevationOut);
    static Tavo::ErrorStatus KtDbToKtGe2(const KtDbEntity *entity, KtArray<KtGeCurve3d *> &curves3d,
                                         KtArray<KtGeCurve2d *> &curves2d, bool want3d, bool &is3d,
                                         KtGeVector3d *normalOut, double *elevationOut,
                                         const KtGeMatrix3d *transform);
    /// One geometry curve of a simple entity into out (null first); false only for a
    /// degenerate arc, circle or ellipse. Unsupported kinds answer true with a null curve.
    static bool SimpleKtDbToKtGeImpl(const KtDbEntity *entity, KtGeCurve3d *&out);
    /// A new entity for the geometry curve into out (untouched when none is made); lines and
    /// arcs only with withLinesAndArcs. eOk.
    static Tavo::ErrorStatus KtGeImplToKtDb(const KtGeCurve3d &curve, KtDbEntity *&out,
                                            bool withLinesAndArcs);
    /// Whether the points lie in one plane; its unit normal into normalOut when asked.
    static bool IsPlanarPtArr(const KtArray<KtGePoint3d> &points, KtGeVector3d *normalOut);

    // Intersection with extension.
    /// Exchanges kExtendThisOne and kExtendArgument.
    static KtDb::Intersect SwapIntType(KtDb::Intersect intType);
    static bool IsSimpleEnt_For_intersectWith(const KtDbEntity *entity);
    /// out is a new extended copy or the entity itself.
    static void ExtendSimpleEnt_For_intersectWith(const KtDbEntity *entity, KtDbEntity *&out,
                                                  ExtendType extendType);
    /// Whether the geometric extents are apart (in plane's x and y when a plane is given).
    static bool IsEntExtsDisjont(const KtDbEntity *first, const KtDbEntity *second,
                                 const KtGePlane *plane);
    /// Appends where the two curves' geometry forms meet.
    static void SimpleCrv_intersectWith_SimpleCrv(const KtDbCurve *curve, const KtDbCurve *other,
                                                  const KtGePlane *plane,
                                                  KtArray<KtGePoint3d> &points, bool thisFirst);
    /// The intersection of a simple curve with any entity, without the early extents test.
    static Tavo::ErrorStatus SimpleCrv_intersectWith_EntUnchecked(
            const KtDbCurve *curve, const KtDbEntity *other, KtDb::Intersect intType,
            ExtendType thisExtend, ExtendType otherExtend, const KtGePlane *plane,
            KtArray<KtGePoint3d> &points, int gsMarker, bool thisFirst);
    static void SimpleCrv_intersectWith_Ent(const KtDbCurve *curve, const KtDbEntity *other,
                                            KtDb::Intersect intType, ExtendType thisExtend,
                                            ExtendType otherExtend, const KtGePlane *plane,
                                            KtArray<KtGePoint3d> &points, int gsMarker,
                                            bool thisFirst);
    /// Intersects each exploded piece of curve with other; eOk.
    static Tavo::ErrorStatus CompositCrv_intersetWith_Ent(
            const KtDbCurve *curve, const KtDbEntity *other, KtDb::Intersect intType,
            ExtendType thisExtend, ExtendType otherExtend, const KtGePlane *plane,
            KtArray<KtGePoint3d> &points, int unused, int gsMarker, bool thisFirst, bool chained);
    /// Appends the exploded pieces, nested block references exploded in their place. The
    /// pieces are the caller's.
    static void ExplodeToSimpleEntSet(const KtDbEntity *entity, PvVector<KtRxObject *> &pieces);
    /// Appends the points of curve that project along plane's normal onto point.
    static Tavo::ErrorStatus TracePointBackToSimpleCrv(const KtGePoint3d &point,
                                                       const KtGePlane &plane,
                                                       const KtDbCurve *curve,
                                                       KtArray<KtGePoint3d> &points);

    // Closest points.
    static Tavo::ErrorStatus getClosestPointTo_SimpleCrv(const KtDbCurve *curve,
                                                         const KtGePoint3d &given,
                                                         const KtGeVector3d *direction,
                                                         KtGePoint3d &out, ExtendType extendType);
    /// The nearest point over the curve's exploded pieces. The explode's status when it
    /// fails; eInvalidInput for a null curve or when no piece gives a point (out untouched).
    static Tavo::ErrorStatus getClosestPointTo_CompositCrv(const KtDbCurve *curve,
                                                           const KtGePoint3d &given,
                                                           const KtGeVector3d *direction,
                                                           KtGePoint3d &out, ExtendType extendType,
                                                           bool keepJointsUnextended);
    /// The angle brought into [0, 2π), values within 1e-10 of a whole turn giving 0.
    static double floorAngle(double angle);

    // Outlines.
    /// The outline of a framed entity (single-line text, paper-space viewport) as new curves
    /// that the caller owns: one closed lightweight polyline, or with asLines one line per side.
    /// curves is emptied first; other kinds leave it empty. insetFraction pulls an OLE frame's
    /// corners along its diagonals. 1 when a raster image or a feature control frame has too
    /// few points or no plane, 0 otherwise.
    static int CalEntBoundary(KtDbEntity &entity, KtArray<KtDbCurve *> &curves, bool asLines,
                              double insetFraction);
};

/// Appends (x, y) of every point to points2d.
PVDATABASE_EXPORT void KtGePoint3dArrToKtGePoint2dArr(const KtArray<KtGePoint3d> &points3d,
                                                      KtArray<KtGePoint2d> &points2d);
