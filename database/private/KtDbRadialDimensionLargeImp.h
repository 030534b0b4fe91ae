/*
 * Keeps the defining geometry of a jogged radius dimension behind its public object and overrides
 * the base's filing, snapping, grip and transform operations for it. Code holding the public
 * object reaches this data through the static lookups, then reads or changes it through the
 * accessors. State is split between the base and this class, so an operation on the whole
 * dimension has to deal with both.
 */
#pragma once

// Not public: the jogged radius dimension's data.

#include "KtDbDimensionImp.h"

class KtDbRadialDimensionLarge;

/// The chord point, the override centre and the jog point (world coordinates); the base's
/// defining point is the centre. The jog angle is the DIMJOGANG override.
class PVDATABASE_EXPORT KtDbRadialDimensionLargeImp : public KtDbDimensionImp
{
public:
    explicit KtDbRadialDimensionLargeImp(KtDbObject *facade);
    // Four points of the same type follow one another, so swapped arguments still compile and give
    // a wrongly shaped dimension.
    KtDbRadialDimensionLargeImp(KtDbObject *facade, const KtGePoint3d &center,
                                const KtGePoint3d &chordPoint, const KtGePoint3d &overrideCenter,
                                const KtGePoint3d &jogPoint, const wchar_t *text,
                                const KtDbObjectId &styleId);
    ~KtDbRadialDimensionLargeImp() override;

    static KtDbRadialDimensionLargeImp *of(KtDbRadialDimensionLarge *dimension);
    static const KtDbRadialDimensionLargeImp *of(const KtDbRadialDimensionLarge *dimension);

    // Each setter marks the block for rebuilding and records the graphics as modified.
    KtGePoint3d center() const;
    Tavo::ErrorStatus setCenter(const KtGePoint3d &point);
    KtGePoint3d chordPoint() const;
    Tavo::ErrorStatus setChordPoint(const KtGePoint3d &point);
    KtGePoint3d overrideCenter() const;
    Tavo::ErrorStatus setOverrideCenter(const KtGePoint3d &point);
    KtGePoint3d jogPoint() const;
    Tavo::ErrorStatus setJogPoint(const KtGePoint3d &point);
    double jogAngle() const;
    Tavo::ErrorStatus setJogAngle(double angle);
    double extArcStartAngle() const;
    // Neither extension arc angle has a field among the members below, so code that handles only
    // the three stored points does not cover them.
    Tavo::ErrorStatus setExtArcStartAngle(double angle);
    double extArcEndAngle() const;
    Tavo::ErrorStatus setExtArcEndAngle(double angle);

    // The kind's overrides, in slot order.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    // DWG fields carry no tags, so the order written here has to match the order dwgInFields
    // reads.
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints,
                                     KtArray<int> &geomIds) const override;
    // This override would hide the base's other getGripPoints overloads; the using-declaration
    // below keeps them callable.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    using KtDbDimensionImp::getGripPoints;
    void list() const override;
    // The base cannot reach the three points declared here, so they have to be transformed in this
    // override, together with the centre.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    KtDimRecomputor *createRecomputor() override;

    int getDimTypeFlag() const override { return 9; }

protected:
    KtGePoint3d mChordPoint;
    KtGePoint3d mOverrideCenter;
    KtGePoint3d mJogPoint;
};
