#pragma once

// Not public: the data and the work of the MPolygon.

#include "KtArray.h"
#include "KtDbEntityImp.h"
#include "KtDbMPolygon.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"

#include <cstdint>

class KtDbHatchImp;
class KtGePolyline2dWithBulge;

/// The MPolygon's own fields and its private hatch, which holds every other setting.
class PVDATABASE_EXPORT KtDbImpMPolygon : public KtDbEntityImp
{
public:
    explicit KtDbImpMPolygon(KtDbObject *facade);
    ~KtDbImpMPolygon() override;

    KtDbImpMPolygon(const KtDbImpMPolygon &) = delete;
    KtDbImpMPolygon &operator=(const KtDbImpMPolygon &) = delete;

    KtDbHatch *hatch() const { return m_hatch; }

    /// The hatch's data.
    KtDbHatchImp *hatchImp() const;

    std::int32_t version() const { return m_version; }

    std::int32_t degenerateLoopCount() const { return m_degenerateLoopCount; }

    void setDegenerateLoopCount(std::int32_t count) { m_degenerateLoopCount = count; }

    /// Takes world points into plane coordinates (z = 0 on the plane).
    KtGeMatrix3d ocsMatrix() const;
    /// The polyline of loop index, null for a loop without one.
    KtGePolyline2dWithBulge *loopPolyline(int index) const;

    // Gradient settings kept in the hatch; eNotApplicable unless it is a gradient (the shift
    // excepted).
    Tavo::ErrorStatus setGradientAngle(double angle);
    Tavo::ErrorStatus setGradientShift(float shift);
    Tavo::ErrorStatus setGradientOneColorMode(bool oneColorMode);
    Tavo::ErrorStatus setGradientName(const wchar_t *name);

    // Loops.
    int numMPolygonLoops() const;
    Tavo::ErrorStatus getMPolygonLoopAt(int index, KtArray<KtGePoint2d> &vertices,
                                        KtArray<double> &bulges) const;
    Tavo::ErrorStatus appendMPolygonLoop(const KtArray<KtGePoint2d> &vertices,
                                         const KtArray<double> &bulges, bool excludeCrossing,
                                         double tol);
    Tavo::ErrorStatus insertMPolygonLoopAt(int index, const KtArray<KtGePoint2d> &vertices,
                                           const KtArray<double> &bulges, bool excludeCrossing,
                                           double tol);
    Tavo::ErrorStatus removeMPolygonLoopAt(int index);
    Tavo::ErrorStatus appendLoopFromBoundary(const KtDbCircle *circle, bool excludeCrossing,
                                             double tol);
    Tavo::ErrorStatus appendLoopFromBoundary(const KtDbPolyline *polyline, bool excludeCrossing,
                                             double tol);
    Tavo::ErrorStatus appendLoopFromBoundary(const KtDb2dPolyline *polyline, bool excludeCrossing,
                                             double tol);
    /// Points of the plane of normal at elevation mapped into this plane.
    void transformToOcs(KtArray<KtGePoint2d> &points, const KtGeVector3d &normal,
                        double elevation) const;
    /// Whether the loop meets a held loop within tol (touching counts).
    bool loopCrossesLoops(const KtArray<KtGePoint2d> &vertices, const KtArray<double> &bulges,
                          double tol) const;
    Tavo::ErrorStatus getLoopDirection(int index, KtDbMPolygon::loopDir &dir) const;
    Tavo::ErrorStatus setLoopDirection(int index, KtDbMPolygon::loopDir dir);
    double getPerimeter() const;

    // Drawing and editing.
    bool worldDraw(KtGiWorldDraw *worldDraw) const;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices, const KtGeVector3d &offset);
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

    // Intersections.
    Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                    KtArray<KtGePoint3d> &points, int thisGsMarker,
                                    int otherGsMarker) const;

    // Filing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

private:
    /// One loop at its 92 group: flag, bulge flag, vertex count, then the vertices by position.
    Tavo::ErrorStatus dxfInLoop(KtDbDxfFiler *filer);

    std::int32_t m_version = 1;
    KtDbHatch *m_hatch = nullptr;
    std::int32_t m_degenerateLoopCount = 0;
};
