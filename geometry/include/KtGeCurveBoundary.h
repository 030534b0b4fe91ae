// One closed loop of a trimmed face, in model space and in the face's parameter space.
#pragma once

#include "PvGeometryExport.h"

class KtGeCurve2d;
class KtGeEntity3d;
class KtGeImpCurveBoundary;
class KtGePosition3d;

/// Each element is a 3D curve (or a point where the loop degenerates) and a 2D curve, each with
/// an orientation flag; either side may be missing. Not a geometric entity. A negative count
/// is taken as 0.
class PVGEOMETRY_EXPORT KtGeCurveBoundary
{
public:
    /// No elements.
    KtGeCurveBoundary();
    /// See set().
    KtGeCurveBoundary(int numElements, const KtGeEntity3d *const *crv3d,
                      const KtGeCurve2d *const *crv2d, bool *orientation3d, bool *orientation2d,
                      bool makeCopy = true);
    KtGeCurveBoundary(const KtGeCurveBoundary &source);
    /// Deep copies of the source's elements; this boundary's ownership flag is kept.
    KtGeCurveBoundary &operator=(const KtGeCurveBoundary &source);
    ~KtGeCurveBoundary();

    bool isDegenerate() const;
    /// False; nothing is written.
    bool isDegenerate(KtGePosition3d &degenPoint, KtGeCurve2d *&paramCurve) const;
    int numElements() const;
    /// New arrays and new facades on copies of the elements, all owned by the caller (delete
    /// each facade, delete[] each array). A missing side is left unwritten; with no elements
    /// only the count is written.
    void getContour(int &n, KtGeEntity3d **&crv3d, KtGeCurve2d **&paramGeometry,
                    bool *&orientation3d, bool *&orientation2d) const;
    /// With makeCopy the elements and flags are copied; otherwise the facades and the flag
    /// arrays must outlive the boundary (only the list of their implementations is kept).
    KtGeCurveBoundary &set(int numElements, const KtGeEntity3d *const *crv3d,
                           const KtGeCurve2d *const *crv2d, bool *orientation3d,
                           bool *orientation2d, bool makeCopy = true);
    bool isOwnerOfCurves() const;
    KtGeCurveBoundary &setToOwnCurves();

private:
    KtGeImpCurveBoundary *m_pImpl;
    int m_nFlag; // 1 after construction
};
