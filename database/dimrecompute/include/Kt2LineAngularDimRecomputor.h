#pragma once

// The recomputor of two-line angular dimensions.

#include "Kt3PointAngularDimRecomputor.h"
#include "KtGeVector3d.h"

/// Finds the vertex of the two lines and the pair of leg directions bounding the angle the arc
/// point picks, puts the arc's ends on the lines and draws an extension line only where an end
/// lies beyond its line. The angle text is the three-point kind's.
class PVDATABASE_EXPORT Kt2LineAngularDimRecomputor : public Kt3PointAngularDimRecomputor
{
    KTRX_DECLARE_CLASS(Kt2LineAngularDimRecomputor)

public:
    Kt2LineAngularDimRecomputor();
    explicit Kt2LineAngularDimRecomputor(KtDbDimensionImp *dimension);
    ~Kt2LineAngularDimRecomputor() override;

    void getDimParams(const KtDbDimension *dimension) override;
    void setDimParams(KtDbDimension *dimension) const override;
    void buildDimension(KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style) override;
    void updateMeasurement(KtDbDimStyleTableRecord *style) override;

    int getDimTypeFlag() const override { return 2; }

    /// The vertex, the two bounding directions (plane coordinates), the radius of the arc point
    /// and the number of exchanges made to reach the wedge holding it.
    void calculateBoundVecsRad(KtGePoint3d &center, KtGeVector3d &vector1, KtGeVector3d &vector2,
                               double &radius, std::int32_t &quadrant) const;

protected:
    /// Extension lines only where an arc end lies beyond its line, each with the style of the
    /// line it stands on.
    void buildAngularExtLines(KtAngularRecomputorEngine &engine, KtArray<KtDbEntity *> &entities,
                              KtDbDimStyleTableRecord *style) override;

    // The line points are the three-point kind's fields: first line start and end in
    // mXLine1Point and mXLine2Point, second line start in mCenterPoint, its end in mDefPoint.
    KtGePoint3d mLineArcPoint;
    bool mLineExtArcOn = false;
};

PVDATABASE_EXPORT KtRxObject *makeKt2LineAngularDimRecomputor();
