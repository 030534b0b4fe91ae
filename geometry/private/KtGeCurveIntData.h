// Not public: shared by the geometry library, its tests and the libraries built on it.
// The records a curve/curve intersection fills.
#pragma once

#include "KtArray.h"
#include "KtGeContext.h"
#include "KtGeCurveEnums.h"
#include "KtGePoint3d.h"
#include "PvGeometryExport.h"

class KtGeImpInterval;

/// Intersection points with their parameters, configurations and tolerances (six lists that
/// grow together, one row per point), then overlap records. The record owns its overlap range
/// copies: copies of the record copy them too, and destruction frees them. Reads and writes at
/// an index outside the lists do nothing.
class PVGEOMETRY_EXPORT KtGeCurveIntData
{
public:
    KtGeCurveIntData();
    KtGeCurveIntData(const KtGeCurveIntData &source);
    KtGeCurveIntData &operator=(const KtGeCurveIntData &source);
    ~KtGeCurveIntData();

    /// Flag, points under the global tolerance and the other five lists exactly; overlaps are
    /// not compared.
    bool operator==(const KtGeCurveIntData &other) const;

    void addIntPoint(const KtGePoint3d &point, double param1, double param2,
                     KtGe::KtGeXConfig config1, KtGe::KtGeXConfig config2, double tol);
    void setIntPoint(int index, const KtGePoint3d &point, double param1, double param2,
                     KtGe::KtGeXConfig config1, KtGe::KtGeXConfig config2, double tol);
    void swapIntPoint(int i, int j);
    void getIntParams(int index, double &param1, double &param2) const;
    void getIntConfigs(int index, KtGe::KtGeXConfig &config1, KtGe::KtGeXConfig &config2) const;
    /// Swaps the roles of the two curves in the parameter and configuration lists.
    void reverseOrder();

    void addOverlap(const KtGeImpInterval &range1, const KtGeImpInterval &range2,
                    const KtGePoint3d &point1, const KtGePoint3d &point2, bool sameDirection);
    int numOverlap() const;
    /// Leaves every output unchanged.
    void getOverlap(int index, KtGeImpInterval &range1, KtGeImpInterval &range2,
                    KtGePoint3d &point1, KtGePoint3d &point2, bool &sameDirection) const;

    bool m_bReversed;
    KtArray<KtGePoint3d> m_points;
    KtArray<double> m_tolerances;
    KtArray<double> m_params1;
    KtArray<double> m_params2;
    KtArray<KtGe::KtGeXConfig> m_configs1;
    KtArray<KtGe::KtGeXConfig> m_configs2;
    KtArray<KtGeImpInterval *> m_overlapRanges; // two per overlap: first curve, second curve
    KtArray<int> m_overlapDirections;
};
