// The filled outlines of TrueType glyphs: they join the fill path of the text being drawn, so
// that the renderer fills a whole string as one path, unless a clip boundary cuts them.

#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiFaceData.h"
#include "KtShxFont.h"
#include "PvDoTextOutRecord.h"
#include "PvGiClipStack.h"
#include "PvGiContextImpl.h"
#include "PvGiTextOutput.h"
#include "PvVector.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace {

enum FillPathClip { kFillPathPartly = 0, kFillPathInside = 1, kFillPathOutside = 2 };

/// The number of points the contour counts cover, or -1 when a count is negative or they ask
/// for more points than the glyph has.
long long fillPathCountedPoints(const KtGiPolyPolygon3d &contours)
{
    long long total = 0;
    for (const int count : contours.counts) {
        if (count < 0)
            return -1;
        total += count;
    }
    return total <= static_cast<long long>(contours.points.size()) ? total : -1;
}

} // namespace

void PvGiWorldDrawImpl::fillPath(std::shared_ptr<const KtGiPolyPolygon3d> contours,
                                 const KtGePoint3d *points, bool under)
{
    PvDoTextOutRecord *record = currentTextRecord();
    if ((!contours && !points) || !getCurrentDisplayObject() || !record)
        return;
    const bool transformed = !m_models.empty();
    const KtGeMatrix3d model = transformed ? m_models.back().matrix.m_matrix : KtGeMatrix3d();
    const bool clipped = hasClipStack();

    if (!contours) {
        // A clipped line is drawn where it shows; the record keeps it whole for its own replay.
        if (clipped)
            (void)polyline(2, points, nullptr, -1);
        KtGePoint3d line[2] = {points[0], points[1]};
        if (transformed) {
            line[0].transformBy(model);
            line[1].transformBy(model);
        }
        record->appendUnderOrOverLinePoints(line, under);
        return;
    }

    if (clipped) {
        const long long counted = fillPathCountedPoints(*contours);
        if (counted <= 0)
            return;
        KtGeExtents3d box;
        for (long long i = 0; i < counted; ++i)
            box.addPoint(contours->points[static_cast<std::size_t>(i)]);
        const KtGePoint3d &lo = box.minPoint();
        const KtGePoint3d &hi = box.maxPoint();
        KtGePoint3d corners[5] = {KtGePoint3d(lo.x, lo.y, lo.z), KtGePoint3d(hi.x, lo.y, lo.z),
                                  KtGePoint3d(hi.x, hi.y, lo.z), KtGePoint3d(lo.x, hi.y, lo.z),
                                  KtGePoint3d(lo.x, lo.y, lo.z)};
        for (KtGePoint3d &corner : corners)
            corner.transformBy(model);
        const int result = clipFillPathBox(corners);
        if (result == kFillPathOutside)
            return;
        if (result != kFillPathInside) {
            // A cut glyph cannot join the string's path: the path is filled unclipped. It goes
            // through the clipped shell pipeline instead, each face facing the text's +Z.
            int vertexCount = 0;
            PvVector<int> faceList;
            processContour(*contours, vertexCount, faceList);
            if (faceList.isEmpty() || vertexCount <= 0
                || static_cast<std::size_t>(vertexCount) > contours->points.size())
                return;
            const std::vector<KtGeVector3d> normals(contours->counts.size(), KtGeVector3d::kZAxis);
            KtGiFaceData faceData;
            faceData.setNormals(normals.data());
            (void)shell(static_cast<std::uint32_t>(vertexCount), contours->points.data(),
                        static_cast<std::uint32_t>(faceList.length()), faceList.asArrayPtr(),
                        nullptr, &faceData, nullptr);
            return;
        }
    }
    if (PvDoFillPath *path = record->getFillPath())
        (void)path->addContourPointerArray(std::move(contours), model);
}

int PvGiWorldDrawImpl::clipFillPathBox(const KtGePoint3d *corners)
{
    PvGiClipStack *stack = clipStack();
    return stack ? stack->clipTextExtent(5, corners, nullptr, nullptr, -1) : kFillPathInside;
}
