// A 2D clipping boundary; clipping is not done on this platform.
#pragma once

#include "KtArray.h"
#include "KtGeEntity2d.h"
#include "KtGePoint2d.h"
#include "PvGeometryExport.h"

namespace KtGe {

/// What clipping found; 32 bits.
enum ClipCondition : int {
    kInvalid = 0,
    kAllSegmentsInside = 1,
    kSegmentsIntersect = 2,
    kAllSegmentsOutsideZeroWinds = 3,
    kAllSegmentsOutsideOddWinds = 4,
    kAllSegmentsOutsideEvenWinds = 5
};

} // namespace KtGe

/// Never has an implementation: every operation is empty and answers 0, outputs untouched.
class PVGEOMETRY_EXPORT KtGeClipBoundary2d : public KtGeEntity2d
{
public:
    KtGeClipBoundary2d();
    KtGeClipBoundary2d(const KtGePoint2d &cornerA, const KtGePoint2d &cornerB);
    explicit KtGeClipBoundary2d(const KtArray<KtGePoint2d> &clipBoundary);
    KtGeClipBoundary2d(const KtGeClipBoundary2d &source);
    KtGeClipBoundary2d &operator=(const KtGeClipBoundary2d &source);

    int set(const KtGePoint2d &cornerA, const KtGePoint2d &cornerB);
    int set(const KtArray<KtGePoint2d> &clipBoundary);

    int clipPolygon(const KtArray<KtGePoint2d> &rawVertices, KtArray<KtGePoint2d> &clippedVertices,
                    KtGe::ClipCondition &clipCondition,
                    KtArray<int> *pClippedSegmentSourceLabel = nullptr) const;
    int clipPolyline(const KtArray<KtGePoint2d> &rawVertices, KtArray<KtGePoint2d> &clippedVertices,
                     KtGe::ClipCondition &clipCondition,
                     KtArray<int> *pClippedSegmentSourceLabel = nullptr) const;
};
