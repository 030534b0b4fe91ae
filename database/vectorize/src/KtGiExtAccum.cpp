#include "KtGiExtAccum.h"

#include "KtDbExtents.h"
#include "KtGeBoundBlock3d.h"
#include "KtGeCircArc3d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGiConveyorNodeImpl.h"
#include "KtGiGeometrySimplifier.h"
#include "KtGiRasterImage.h"
#include "KtRxClass.h"

#include <cmath>

KTRX_DEFINE_CLASS(KtGiConveyorNode, KtRxObject, L"KtGiConveyorNode", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiExtAccum, KtGiConveyorNode, L"KtGiExtAccum", L"KtGiConveyorNode", 0, 0, 0,
                  nullptr, nullptr, nullptr)

KtGiConveyorInput::~KtGiConveyorInput() = default;
KtGiConveyorOutput::~KtGiConveyorOutput() = default;
KtGiConveyorNode::~KtGiConveyorNode() = default;
KtGiExtAccum::~KtGiExtAccum() = default;

namespace {
constexpr double kExtAccumTwoPi = 6.283185307179586;

void extAccumAddBlock(KtDbExtents &box, const KtGeCurve3d &curve)
{
    KtGePoint3d lo;
    KtGePoint3d hi;
    curve.orthoBoundBlock().getMinMaxPoints(lo, hi);
    box.addPoint(lo);
    box.addPoint(hi);
}

/// The accumulator: the node links of the template, the polyline breakdown of the simplifier
/// and one box.
class KtGiExtAccumImpl : public KtGiConveyorNodeImpl<KtGiExtAccumImpl, KtGiExtAccum>,
                         public KtGiGeometrySimplifier
{
public:
    KtGiExtAccumImpl() = default;

    void setDrawContext(KtGiConveyorContext *context) override
    {
        KtGiConveyorNodeImpl::setDrawContext(context);
    }

    void setDeviation(const KtArray<double> &deviations) override
    {
        KtGiGeometrySimplifier::setDeviation(deviations);
    }

    KtGiConveyorGeometry &geometry() override { return *this; }

    bool getExtents(KtDbExtents &extents) const override
    {
        const KtGePoint3d lo = m_box.minPoint();
        const KtGePoint3d hi = m_box.maxPoint();
        if (!(hi.x >= lo.x && hi.y >= lo.y && hi.z >= lo.z))
            return false;
        extents = m_box;
        return true;
    }

    void resetExtents(const KtDbExtents &extents) override { m_box = extents; }

    void addExtents(const KtDbExtents &extents) override { m_box.addExt(extents); }

    void polylineProc(int count, const KtGePoint3d *points, const KtGeVector3d *,
                      const KtGeVector3d *extrusion, std::int64_t) override
    {
        growWithPoints(count, points, extrusion);
    }

    void polygonProc(int count, const KtGePoint3d *points, const KtGeVector3d *,
                     const KtGeVector3d *extrusion) override
    {
        growWithPoints(count, points, extrusion);
    }

    void polypointProc(int count, const KtGePoint3d *points, const KtGeVector3d *,
                       const KtGeVector3d *extrusions, const std::int64_t *) override
    {
        if (points == nullptr)
            return;
        for (int i = 0; i < count; ++i) {
            m_box.addPoint(points[i]);
            if (extrusions != nullptr)
                m_box.addPoint(points[i] + extrusions[i]);
        }
    }

    void circleProc(const KtGePoint3d &center, double radius, const KtGeVector3d &normal,
                    const KtGeVector3d *extrusion) override
    {
        const KtGeCircArc3d circle(center, normal, normal.perpVector(), radius, 0.0,
                                   kExtAccumTwoPi);
        KtDbExtents local;
        extAccumAddBlock(local, circle);
        grow(local, extrusion);
    }

    void circleProc(const KtGePoint3d &first, const KtGePoint3d &second, const KtGePoint3d &third,
                    const KtGeVector3d *extrusion) override
    {
        KtGeCircArc3d arc;
        KtGe::ErrorCondition error = KtGe::kOk;
        arc.set(first, second, third, error);
        KtDbExtents local;
        if (error != KtGe::kOk) {
            local.addPoint(first);
            local.addPoint(second);
            local.addPoint(third);
        } else {
            const KtGeCircArc3d circle(arc.center(), arc.normal(), arc.normal().perpVector(),
                                       arc.radius(), 0.0, kExtAccumTwoPi);
            extAccumAddBlock(local, circle);
        }
        grow(local, extrusion);
    }

    void circularArcProc(const KtGePoint3d &center, double radius, const KtGeVector3d &normal,
                         const KtGeVector3d &startVector, double sweepAngle, KtGiArcType arcType,
                         const KtGeVector3d *extrusion) override
    {
        // A clockwise sweep is the same arc counter-clockwise about the reversed normal.
        const bool clockwise = sweepAngle < 0.0;
        const KtGeCircArc3d arc(center, clockwise ? -normal : normal, startVector, radius, 0.0,
                                std::fabs(sweepAngle));
        KtDbExtents local;
        extAccumAddBlock(local, arc);
        if (arcType == kKtGiArcSector)
            local.addPoint(center);
        grow(local, extrusion);
    }

    void circularArcProc(const KtGePoint3d &start, const KtGePoint3d &point, const KtGePoint3d &end,
                         KtGiArcType arcType, const KtGeVector3d *extrusion) override
    {
        KtGeCircArc3d arc;
        KtGe::ErrorCondition error = KtGe::kOk;
        arc.set(start, point, end, error);
        KtDbExtents local;
        if (error != KtGe::kOk) {
            local.addPoint(start);
            local.addPoint(point);
            local.addPoint(end);
        } else {
            extAccumAddBlock(local, arc);
            if (arcType == kKtGiArcSector)
                local.addPoint(arc.center());
        }
        grow(local, extrusion);
    }

    void ellipArcProc(const KtGeEllipArc3d &arc, const KtGePoint3d *endPoints, KtGiArcType arcType,
                      const KtGeVector3d *extrusion) override
    {
        KtDbExtents local;
        extAccumAddBlock(local, arc);
        if (endPoints != nullptr) {
            local.addPoint(endPoints[0]);
            local.addPoint(endPoints[1]);
        }
        if (arcType == kKtGiArcSector)
            local.addPoint(arc.center());
        grow(local, extrusion);
    }

    void shellProc(int vertexCount, const KtGePoint3d *vertices, int faceListSize,
                   const int *faceList, const KtGiEdgeData *, const KtGiFaceData *,
                   const KtGiVertexData *) override
    {
        if (vertexCount <= 0 || vertices == nullptr)
            return;
        KtGePoint3d lo = vertices[0];
        KtGePoint3d hi = vertices[0];
        const std::int64_t size = faceList != nullptr ? faceListSize : 0;
        std::int64_t pos = 0;
        while (pos < size) {
            const std::int64_t c = faceList[pos];
            if (c < 1) {
                pos += 1 - c;
                continue;
            }
            // A face the list cannot hold ends the walk; an index the shell lacks is skipped.
            if (pos + c >= size)
                break;
            for (std::int64_t k = 1; k <= c; ++k) {
                const int index = faceList[pos + k];
                if (index < 0 || index >= vertexCount)
                    continue;
                const KtGePoint3d &p = vertices[index];
                lo.set(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z));
                hi.set(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z));
            }
            pos += c + 1;
        }
        m_box.addPoint(lo);
        m_box.addPoint(hi);
    }

    void rasterImageProc(const KtGePoint3d &origin, const KtGeVector3d &u, const KtGeVector3d &v,
                         const KtGiRasterImage *image, const KtGePoint2d *boundary,
                         std::uint32_t boundaryCount, bool, double, double, double) override
    {
        if (boundaryCount == 0 && image == nullptr)
            return;
        if (boundaryCount != 0 && boundary == nullptr)
            return;
        KtGeMatrix3d m;
        if (image != nullptr) {
            const double h = image->pixelHeight();
            m.setCoordSystem(origin + v * h, u, -v, KtGeVector3d(0.0, 0.0, 0.0));
        } else {
            m.setCoordSystem(origin, u, -v, KtGeVector3d(0.0, 0.0, 0.0));
        }
        auto add = [&](const KtGePoint2d &p) {
            m_box.addPoint(m * KtGePoint3d(p.x + 0.5, p.y + 0.5, 0.0));
        };
        auto addCorners = [&](const KtGePoint2d &a, const KtGePoint2d &b) {
            add(a);
            add(b);
            add(KtGePoint2d(a.x, b.y));
            add(KtGePoint2d(b.x, a.y));
        };
        if (boundaryCount == 0) {
            const double w = image->pixelWidth();
            const double h = image->pixelHeight();
            addCorners(KtGePoint2d(-0.5, -0.5), KtGePoint2d(w - 0.5, h - 0.5));
        } else if (boundaryCount == 2) {
            addCorners(boundary[0], boundary[1]);
        } else {
            for (std::uint32_t i = 0; i < boundaryCount; ++i)
                add(boundary[i]);
        }
    }

private:
    void grow(KtDbExtents &local, const KtGeVector3d *extrusion)
    {
        if (extrusion != nullptr)
            local.expandBy(*extrusion);
        m_box.addExt(local);
    }

    void growWithPoints(int count, const KtGePoint3d *points, const KtGeVector3d *extrusion)
    {
        if (count <= 0 || points == nullptr)
            return;
        KtDbExtents local;
        for (int i = 0; i < count; ++i)
            local.addPoint(points[i]);
        grow(local, extrusion);
    }

    KtDbExtents m_box;
};
} // namespace

KtGiExtAccum *KtGiExtAccum::create()
{
    return new KtGiExtAccumImpl;
}
