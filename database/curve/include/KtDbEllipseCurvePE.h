#pragma once

// The curve operations of ellipses that live outside the entity class.

#include "KtArray.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

class KtDbCurve;
class KtGePoint3d;
class KtGeVector3d;

/// Offsetting and extending of an ellipse, attached to the ellipse's runtime class. The ellipse
/// looks it up by this class; until one is attached, its offset and extend answer
/// eNotApplicable. The curves appended to an array belong to the caller.
class PVDATABASE_EXPORT KtDbEllipseCurvePE : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbEllipseCurvePE)
public:
    ~KtDbEllipseCurvePE() override;

    virtual Tavo::ErrorStatus getOffsetCurves(const KtDbCurve *curve, double distance,
                                              KtArray<void *> &curves) const;
    virtual Tavo::ErrorStatus extend(KtDbCurve *curve, double value) const;
    virtual Tavo::ErrorStatus extend(KtDbCurve *curve, bool extendStart,
                                     const KtGePoint3d &point) const;
    virtual Tavo::ErrorStatus getOffsetCurvesGivenPlaneNormal(const KtDbCurve *curve,
                                                              const KtGeVector3d &planeNormal,
                                                              double distance,
                                                              KtArray<void *> &curves) const;
};
