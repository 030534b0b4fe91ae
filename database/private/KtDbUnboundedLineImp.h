#pragma once

// Not public: what the ray and the construction line share, a base point and a direction.

#include "KtDbCurveImp.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

class KtDbCurve;

/// Base point and direction of a line without ends at both sides or one; the direction is unit
/// when set through the setter. The derived classes make the copies of their own class.
class PVDATABASE_EXPORT KtDbUnboundedLineImp : public KtDbCurveImp
{
public:
    KtDbUnboundedLineImp(KtDbObject *facade, const KtGeVector3d &direction);
    ~KtDbUnboundedLineImp() override;

    KtGePoint3d basePoint() const;
    Tavo::ErrorStatus setBasePoint(const KtGePoint3d &point);
    KtGeVector3d unitDir() const;
    Tavo::ErrorStatus setUnitDir(const KtGeVector3d &direction);

    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const;
    /// The entity's traits, flagged 0x100: an unbounded line is drawn per viewport.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;

    Tavo::ErrorStatus getSecondDeriv(double param, KtGeVector3d &deriv) const override;
    using KtDbCurveImp::getSecondDeriv;
    /// The form along a direction, without one.
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given, KtGePoint3d &closest,
                                        bool extend) const override;
    using KtDbCurveImp::getClosestPointTo;
    /// eInvalidInput for a line perpendicular to the plane.
    Tavo::ErrorStatus getOrthoProjectedCurve(const KtGePlane &plane,
                                             KtDbCurve *&projected) const override;
    /// eInvalidInput for a direction parallel to the plane or to the line.
    Tavo::ErrorStatus getProjectedCurve(const KtGePlane &plane, const KtGeVector3d &direction,
                                        KtDbCurve *&projected) const override;
    /// Moved sideways in the XY plane.
    Tavo::ErrorStatus getOffsetCurves(double distance, KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &planeNormal,
                                                      double distance,
                                                      KtArray<void *> &curves) const override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;

protected:
    /// A new entity of the facade's class, without properties.
    virtual KtDbCurve *newOfSameClass() const = 0;
    /// A clone of the facade, or a new entity of its class with its properties when cloning
    /// fails.
    KtDbCurve *copyOfSelf() const;
    /// The implementation of a curve newOfSameClass or copyOfSelf made.
    static KtDbUnboundedLineImp *impOf(KtDbCurve *curve);

    /// The parameter of the point of the line nearest to given when seen along view (zero: no
    /// view); 0 when the line is seen end-on.
    double paramSeenAlong(const KtGePoint3d &given, const KtGeVector3d &view) const;

    /// The entity's LIST lines, then the base point, the direction and its angle in the UCS XY
    /// plane; with angleFromPlane also its angle out of that plane, when not zero.
    void listLine(bool angleFromPlane) const;

    /// The DXF subclass data after subclass: base point 10 and direction 11, the rest to the
    /// entity.
    Tavo::ErrorStatus dxfInLineFields(KtDbDxfFiler *filer, const wchar_t *subclass);
    /// Subclass marker, base point and direction.
    void dxfOutLineFields(KtDbDxfFiler *filer, const wchar_t *subclass) const;

    KtGePoint3d m_base;
    KtGeVector3d m_direction;
};
