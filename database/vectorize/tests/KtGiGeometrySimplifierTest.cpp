#include "KtGiGeometrySimplifier.h"

#include "KtDbPolyline.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGiEmptyGeometry.h"
#include "KtGiFaceData.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

/// Notes what reaches the simplifier's output procs, in order.
class SimplifierRecorder : public KtGiGeometrySimplifier
{
public:
    struct Call
    {
        std::string kind;
        std::vector<KtGePoint3d> points;
        std::vector<int> faces;
        bool hasExtrusion = false;
        bool hasNormal = false;
    };

    std::vector<Call> calls;

    void polylineProc(int count, const KtGePoint3d *points, const KtGeVector3d *,
                      const KtGeVector3d *extrusion, std::int64_t) override
    {
        calls.push_back({"polyline", {points, points + count}, {}, extrusion != nullptr});
    }

    void polygonProc(int count, const KtGePoint3d *points, const KtGeVector3d *,
                     const KtGeVector3d *extrusion) override
    {
        calls.push_back({"polygon", {points, points + count}, {}, extrusion != nullptr});
    }

    void shellProc(int vertexCount, const KtGePoint3d *vertices, int faceListSize,
                   const int *faceList, const KtGiEdgeData *, const KtGiFaceData *faceData,
                   const KtGiVertexData *) override
    {
        Call call{"shell", {vertices, vertices + vertexCount}, {faceList, faceList + faceListSize}};
        call.hasNormal = faceData != nullptr && faceData->normals() != nullptr;
        calls.push_back(call);
    }

    void circularArcProc(const KtGePoint3d &start, const KtGePoint3d &point, const KtGePoint3d &end,
                         KtGiArcType, const KtGeVector3d *) override
    {
        calls.push_back({"arc3", {start, point, end}, {}});
    }

    std::vector<Call> of(const std::string &kind) const
    {
        std::vector<Call> out;
        for (const Call &c : calls)
            if (c.kind == kind)
                out.push_back(c);
        return out;
    }
};

void simplifierStart()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
}

KtDbPolyline *simplifierPolyline(std::initializer_list<KtGePoint2d> points, double width,
                                 bool closed)
{
    auto *pl = new KtDbPolyline;
    unsigned i = 0;
    for (const KtGePoint2d &p : points)
        (void)pl->addVertexAt(i++, p, 0.0, width, width);
    pl->setClosed(closed);
    return pl;
}

bool simplifierNear(const KtGePoint3d &a, const KtGePoint3d &b)
{
    return a.distanceTo(b) < 1e-9;
}

} // namespace

TEST(KtGiGeometrySimplifier, AClosedWideRectangleMeetsAtMitrePoints)
{
    simplifierStart();
    KtDbPolyline *pl = simplifierPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1.0, true);
    (void)pl->setConstantWidth(1.0);
    SimplifierRecorder rec;
    rec.plineProc(*pl, nullptr, 0, 0);
    const auto shells = rec.of("shell");
    ASSERT_EQ(shells.size(), 4u);
    EXPECT_EQ(rec.of("polyline").size(), 0u);
    // The first segment's start corners come from the closing join with the last one.
    EXPECT_TRUE(simplifierNear(shells[0].points[0], KtGePoint3d(-0.5, -0.5, 0)));
    EXPECT_TRUE(simplifierNear(shells[0].points[1], KtGePoint3d(0.5, 0.5, 0)));
    EXPECT_TRUE(simplifierNear(shells[0].points[2], KtGePoint3d(9.5, 0.5, 0)));
    EXPECT_TRUE(simplifierNear(shells[0].points[3], KtGePoint3d(10.5, -0.5, 0)));
    // Each later segment starts where the one before it ended.
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(simplifierNear(shells[i].points[0], shells[i - 1].points[3]));
        EXPECT_TRUE(simplifierNear(shells[i].points[1], shells[i - 1].points[2]));
    }
    EXPECT_EQ(shells[0].faces, (std::vector<int>{4, 0, 1, 2, 3}));
    delete pl;
}

TEST(KtGiGeometrySimplifier, CornersThatDoNotQualifyKeepSquareEnds)
{
    simplifierStart();

    struct Case
    {
        const char *name;
        std::initializer_list<KtGePoint2d> points;
        double width;
    };

    const Case cases[] = {
            {"collinear", {{0, 0}, {5, 0}, {10, 0}}, 1.0},
            {"hairpin", {{0, 0}, {10, 0}, {0, 1}}, 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbPolyline *pl = simplifierPolyline(c.points, c.width, false);
        (void)pl->setConstantWidth(c.width);
        SimplifierRecorder rec;
        rec.plineProc(*pl, nullptr, 0, 0);
        const auto shells = rec.of("shell");
        ASSERT_EQ(shells.size(), 2u);
        EXPECT_TRUE(simplifierNear(shells[0].points[3], KtGePoint3d(10, -0.5, 0))
                    || simplifierNear(shells[0].points[3], KtGePoint3d(5, -0.5, 0)));
        EXPECT_NEAR(shells[0].points[2].y, 0.5, 1e-12);
        delete pl;
    }
}

TEST(KtGiGeometrySimplifier, ThicknessMakesBoxesAndThinRunsFlushAroundWideOnes)
{
    simplifierStart();
    auto *pl = new KtDbPolyline;
    (void)pl->addVertexAt(0, KtGePoint2d(0, 0), 0.0, 0.0, 0.0);
    (void)pl->addVertexAt(1, KtGePoint2d(1, 0), 0.0, 0.0, 0.0);
    (void)pl->addVertexAt(2, KtGePoint2d(2, 0), 0.0, 0.5, 0.5);
    (void)pl->addVertexAt(3, KtGePoint2d(2, 5), 0.0, 0.0, 0.0);
    (void)pl->addVertexAt(4, KtGePoint2d(3, 5), 0.0, 0.0, 0.0);
    (void)pl->setThickness(2.0);
    SimplifierRecorder rec;
    rec.plineProc(*pl, nullptr, 0, 0);
    ASSERT_EQ(rec.calls.size(), 3u);
    EXPECT_EQ(rec.calls[0].kind, "polyline");
    EXPECT_EQ(rec.calls[0].points.size(), 3u);
    EXPECT_EQ(rec.calls[1].kind, "shell");
    EXPECT_EQ(rec.calls[1].points.size(), 8u);
    EXPECT_EQ(rec.calls[1].faces.size(), 30u);
    EXPECT_NEAR(rec.calls[1].points[4].z, 2.0, 1e-12);
    EXPECT_EQ(rec.calls[2].kind, "polyline");
    EXPECT_EQ(rec.calls[2].points.size(), 2u);
    EXPECT_TRUE(rec.calls[0].hasExtrusion);
    delete pl;
}

TEST(KtGiGeometrySimplifier, SingleVerticesArcsAndTransforms)
{
    simplifierStart();
    {
        KtDbPolyline *pl = simplifierPolyline({{3, 4}}, 0.0, false);
        SimplifierRecorder rec;
        rec.plineProc(*pl, nullptr, 0, 0);
        ASSERT_EQ(rec.calls.size(), 1u);
        EXPECT_EQ(rec.calls[0].points.size(), 1u);
        EXPECT_TRUE(simplifierNear(rec.calls[0].points[0], KtGePoint3d(3, 4, 0)));
        delete pl;
    }
    {
        // A half circle of diameter 2 drawn with width 5 is drawn with width 2.
        auto *pl = new KtDbPolyline;
        (void)pl->addVertexAt(0, KtGePoint2d(0, 0), 1.0, 5.0, 5.0);
        (void)pl->addVertexAt(1, KtGePoint2d(2, 0), 0.0, 0.0, 0.0);
        SimplifierRecorder rec;
        KtArray<double> deviations;
        for (int i = 0; i < 5; ++i)
            deviations.append(0.01);
        rec.setDeviation(deviations);
        EXPECT_DOUBLE_EQ(rec.deviation(kKtGiMaxDevForCircle, KtGePoint3d::kOrigin), 0.01);
        rec.plineProc(*pl, nullptr, 0, 0);
        const auto quads = rec.of("polygon");
        ASSERT_GT(quads.size(), 2u);
        for (const auto &q : quads)
            for (const KtGePoint3d &p : q.points)
                EXPECT_LE(p.distanceTo(KtGePoint3d(1, 0, 0)), 2.0 + 1e-9);
        delete pl;
    }
    {
        auto *pl = new KtDbPolyline;
        (void)pl->addVertexAt(0, KtGePoint2d(0, 0), 1.0, 0.0, 0.0);
        (void)pl->addVertexAt(1, KtGePoint2d(2, 0), 0.0, 0.0, 0.0);
        SimplifierRecorder rec;
        const KtGeMatrix3d shift = KtGeMatrix3d::translation(KtGeVector3d(0, 0, 7));
        rec.plineProc(*pl, &shift, 0, 0);
        const auto arcs = rec.of("arc3");
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_TRUE(simplifierNear(arcs[0].points[0], KtGePoint3d(0, 0, 7)));
        EXPECT_TRUE(simplifierNear(arcs[0].points[2], KtGePoint3d(2, 0, 7)));
        delete pl;
    }
}

TEST(KtGiGeometrySimplifier, TypedArcsAndPolygonOut)
{
    SimplifierRecorder rec;
    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(1, 0, 0));
    points.append(KtGePoint3d(0, 1, 0));
    rec.drawTypedArc(kKtGiArcSector, KtGePoint3d::kOrigin, points, nullptr, nullptr);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].kind, "polygon");
    ASSERT_EQ(rec.calls[0].points.size(), 3u);
    EXPECT_TRUE(simplifierNear(rec.calls[0].points[2], KtGePoint3d::kOrigin));

    rec.calls.clear();
    rec.polygonOut(2, points.asArrayPtr(), nullptr);
    EXPECT_TRUE(rec.calls.empty());
    const KtGeVector3d normal = KtGeVector3d::kZAxis;
    rec.polygonOut(3, points.asArrayPtr(), &normal);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].faces, (std::vector<int>{3, 0, 1, 2}));
    EXPECT_TRUE(rec.calls[0].hasNormal);
}

TEST(KtGiGeometrySimplifier, ShellFacetsAreDeliveredWholeOrAsTriangles)
{
    // An L-shaped hexagon (not convex), a square and a hole of the square.
    const KtGePoint3d v[] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0},
                             {0, 2, 0}, {5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}};
    const int faces[] = {6, 0, 1, 2, 3, 4, 5, 4, 6, 7, 8, 9, -3, 6, 7, 8};
    SimplifierRecorder rec;
    rec.setVertexData(10, v, nullptr);
    rec.generateShellFacets(16, faces, nullptr, 4);
    const auto shells = rec.of("shell");
    // Four triangles of the hexagon, then the square whole; the hole draws nothing.
    ASSERT_EQ(shells.size(), 5u);
    double area = 0.0;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(shells[i].points.size(), 3u);
        const KtGePoint3d &a = shells[i].points[0];
        const KtGePoint3d &b = shells[i].points[1];
        const KtGePoint3d &c = shells[i].points[2];
        area += ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
    }
    EXPECT_NEAR(area, 3.0, 1e-12); // every triangle inside the L, none outside
    EXPECT_EQ(shells[4].points.size(), 4u);

    // Counts and indices the shell cannot hold end the walk before any call.
    struct Bad
    {
        const char *name;
        std::vector<int> list;
    };

    const Bad bad[] = {{"index past the vertices", {3, 0, 1, 10}},
                       {"negative index", {3, 0, -1, 2}},
                       {"count past the list", {7, 0, 1, 2}},
                       {"huge hole", {-2147483647 - 1, 0}}};
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.name);
        rec.calls.clear();
        rec.generateShellFacets(static_cast<int>(b.list.size()), b.list.data(), nullptr, 4);
        EXPECT_TRUE(rec.calls.empty());
    }
}

TEST(KtGiGeometrySimplifier, TheEmptyGeometrySwallowsEverything)
{
    KtGiConveyorGeometry &sink = KtGiEmptyGeometry::kVoid;
    const KtGePoint3d p[2] = {{0, 0, 0}, {1, 0, 0}};
    sink.polylineProc(2, p, nullptr, nullptr, -1);
    sink.xlineProc2(p[0], KtGeVector3d::kXAxis);
    EXPECT_EQ(sink.ttfCharProcFlags(), 0);
    EXPECT_EQ(&KtGiEmptyGeometry::kVoid, &sink);
}
