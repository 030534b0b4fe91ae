#include "KtGiGeometry.h"

#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGiViewportGeometry.h"
#include "KtGiWorldGeometry.h"
#include "TavoGiWorldGeometry.h"

KTRX_DEFINE_CLASS(KtGiGeometry, KtRxObject, L"AcGiGeometry", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiWorldGeometry, KtGiGeometry, L"AcGiWorldGeometry", L"AcGiGeometry", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiViewportGeometry, KtGiGeometry, L"AcGiViewportGeometry", L"AcGiGeometry", 0,
                  0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(TavoGiWorldGeometry, KtGiWorldGeometry, L"TavoGiWorldGeometry",
                  L"AcGiWorldGeometry", 0, 0, 0, nullptr, nullptr, nullptr)

KtGiGeometry::~KtGiGeometry() = default;

KtGiWorldGeometry::~KtGiWorldGeometry() = default;

KtGiViewportGeometry::~KtGiViewportGeometry() = default;

TavoGiWorldGeometry::~TavoGiWorldGeometry() = default;

bool KtGiGeometry::worldLine(const KtGePoint3d points[2])
{
    KtGeMatrix3d worldToModel; // identity unless the implementation fills it
    getWorldToModelTransform(worldToModel);
    const KtGePoint3d modelPoints[2] = {worldToModel * points[0], worldToModel * points[1]};
    return polyline(2, modelPoints, nullptr, -1);
}

bool KtGiGeometry::polypoint(std::uint32_t count, const KtGePoint3d *points,
                             const KtGeVector3d *normals,
                             const std::int64_t *subEntityMarkers) const
{
    // A point is drawn as a segment of zero length so that every sink that takes polylines
    // shows it without a primitive of its own.
    for (std::uint32_t i = 0; i < count; ++i) {
        const KtGePoint3d segment[2] = {points[i], points[i]};
        if (polyline(2, segment, normals ? &normals[i] : nullptr,
                     subEntityMarkers ? subEntityMarkers[i] : -1))
            return true;
    }
    return false;
}
