// Clip loops, their environment and the clip stack of the world draw: polylines cut into runs
// with their markers, thickness against the planes, text extents classified, and filled
// polygons and shell faces cut along nested boundaries.

#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbPolyline.h"
#include "KtGiFaceData.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoManager.h"
#include "PvDoPolyline3dRecord.h"
#include "PvGiClipStack.h"
#include "PvGiContextImpl.h"
#include "PvGiFixtureSupport.h"
#include "PvGiRealDrawingSupport.h"
#include "PvGsManagerImpl.h"
#include "PvGsTestFakes.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kClipTol = 1e-9;

using ClipPoints = std::vector<KtGePoint3d>;

/// Keeps every run a clip hands on, with the segment index of each vertex.
struct RunRecorder : PvGiClip::Reactor
{
    struct Run
    {
        ClipPoints points;
        std::vector<int> segments;
    };

    // A run opens with the first vertex after end(), so an end() that follows no vertex leaves no
    // empty run behind.
    void addVertex(const KtGePoint3d &p, int segment) override
    {
        if (!open)
            runs.emplace_back();
        open = true;
        runs.back().points.push_back(p);
        runs.back().segments.push_back(segment);
    }

    void end() override { open = false; }

    using PvGiClip::Reactor::addVertex;

    std::vector<Run> runs;
    bool open = false;
};

KtArray<KtGePoint2d> clipLoop2d(std::initializer_list<KtGePoint2d> points)
{
    KtArray<KtGePoint2d> out(0, 8);
    for (const KtGePoint2d &p : points)
        out.append(p);
    return out;
}

void expectClipPoints(const ClipPoints &actual, const ClipPoints &expected)
{
    // A wrong count ends this helper, not the calling test, and keeps the loop from indexing past
    // the end of the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, kClipTol) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, kClipTol) << "point " << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, kClipTol) << "point " << i;
    }
}

/// Signed area of the XY outline of a closed or open point list.
double clipArea(const ClipPoints &points)
{
    // Shoelace sum with wrap-around. A repeated closing point adds p.x * p.y - p.x * p.y = 0, so
    // open and closed lists give the same area; an empty list gives 0. The sign follows the
    // winding, which is why the tests take fabs, and an upright face has no area here.
    double a = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const KtGePoint3d &p = points[i];
        const KtGePoint3d &q = points[(i + 1) % points.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2.0;
}

/// Keeps what the clip stack draws through the world draw's stages.
class ClipRecorder : public PvGiWorldDrawImpl
{
public:
    struct Line
    {
        ClipPoints points;
        std::int64_t marker;
        bool extruded;
        KtGeVector3d extrusion;
    };

    // Copies the points, because the tests read them after the drawing call has returned. With no
    // boundary pushed polylineDraw is expected to return true, under a clip false.
    bool polylineProc(int count, const KtGePoint3d *points, const KtGeVector3d *,
                      const KtGeVector3d *extrusion, std::int64_t marker) override
    {
        lines.push_back({ClipPoints(points, points + count), marker, extrusion != nullptr,
                         extrusion ? *extrusion : KtGeVector3d()});
        return true;
    }

    void polygonOut(int count, const KtGePoint3d *points) override
    {
        polygons.emplace_back(points, points + count);
    }

    void polygonProc(int count, const KtGePoint3d *points, const KtGeVector3d *,
                     const KtGeVector3d *extrusion, bool solid) override
    {
        solids.emplace_back(points, points + count);
        solidExtrusions.push_back(extrusion ? *extrusion : KtGeVector3d());
        EXPECT_TRUE(solid);
    }

    void shellProc(int vertexCount, const KtGePoint3d *vertices, int faceListSize,
                   const int *faceList, const KtGiEdgeData *, const KtGiFaceData *faceData,
                   const KtGiVertexData *) override
    {
        // assign replaces what was kept, so the vertices, faces and colours are those of the last
        // shell, while shellCalls goes on counting. The colours are cleared first and stay empty
        // for a shell without face data.
        shellVertices.assign(vertices, vertices + vertexCount);
        shellFaces.assign(faceList, faceList + faceListSize);
        shellColors.clear();
        if (faceData && faceData->colors()) {
            int faces = 0;
            // The colour array has no length of its own, so the faces are counted: each count is
            // followed by that many indices, and {4, a, b, c, d, 3, a, b, c} is visited at 0 and
            // 5. The step needs positive counts; a hole's negative count would move it back.
            for (int i = 0; i < faceListSize; i += 1 + faceList[i])
                ++faces;
            shellColors.assign(faceData->colors(), faceData->colors() + faces);
        }
        ++shellCalls;
    }

    std::vector<Line> lines;
    std::vector<ClipPoints> polygons;
    std::vector<ClipPoints> solids;
    std::vector<KtGeVector3d> solidExtrusions;
    ClipPoints shellVertices;
    std::vector<int> shellFaces;
    std::vector<short> shellColors;
    int shellCalls = 0;
};

KtGiClipBoundary clipBoundary(std::initializer_list<KtGePoint2d> points)
{
    KtGiClipBoundary b;
    b.m_points = clipLoop2d(points);
    return b;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Environment and loop

TEST(PvGiClipEnvironment, PolylinesAgainstASquare)
{
    struct Case
    {
        const char *name;
        ClipPoints polyline;
        // 1 when the whole polyline is kept, 0 when a part is, 2 when nothing is.
        int result;
        std::vector<ClipPoints> runs;
        // For each vertex of a run, the index of the segment that delivered it: the first vertex
        // carries the segment the run starts in, the others the segment that ends there. Three
        // points wholly inside give 0, 0, 1.
        std::vector<std::vector<int>> segments;
        bool rectangleOnly = false; // the strict test of a two-point boundary
    };

    // In the case that leaves and comes back, segment 0 ends at x = 4, segment 1 runs outside and
    // segment 2 enters again at x = 4, hence runs marked 0 and 2. A segment along the edge adds no
    // vertices, but makes the result 0 instead of 1.
    const Case cases[] = {
            {"wholly inside: one run with the same points",
             {{1, 1, 0}, {2, 1, 0}, {3, 3, 2}},
             1,
             {{{1, 1, 0}, {2, 1, 0}, {3, 3, 2}}},
             {{0, 0, 1}}},
            {"crossing twice: its inside part only",
             {{-1, 2, 0}, {5, 2, 0}},
             0,
             {{{0, 2, 0}, {4, 2, 0}}},
             {{0, 0}}},
            {"leaving and coming back: two runs",
             {{1, 1, 0}, {6, 1, 0}, {6, 3, 0}, {1, 3, 0}},
             0,
             {{{1, 1, 0}, {4, 1, 0}}, {{4, 3, 0}, {1, 3, 0}}},
             {{0, 0}, {2, 2}}},
            {"along an edge with nothing inside: dropped", {{1, 0, 0}, {3, 0, 0}}, 2, {}, {}},
            {"inside and then along an edge: one run",
             {{2, 2, 0}, {2, 4, 0}, {3, 4, 0}},
             0,
             {{{2, 2, 0}, {2, 4, 0}}},
             {{0, 0}}},
            {"a single point strictly inside", {{2, 2, 7}}, 1, {{{2, 2, 7}}}, {{0}}},
            {"a single point on the edge: dropped", {{4, 2, 0}}, 2, {}, {}, true},
    };
    // The same boundary given counter-clockwise, clockwise and as a rectangle keeps the same
    // parts.
    const KtArray<KtGePoint2d> boundaries[] = {
            clipLoop2d({{0, 0}, {4, 0}, {4, 4}, {0, 4}}),
            clipLoop2d({{0, 0}, {0, 4}, {4, 4}, {4, 0}}),
            clipLoop2d({{0, 0}, {4, 4}}),
    };
    for (const KtArray<KtGePoint2d> &points : boundaries) {
        PvGiClip::Environment environment;
        ASSERT_TRUE(environment.setBoundary(points, -DBL_MAX, DBL_MAX));
        // The loop and its reverse report fixed orientations whichever way the points were given:
        // true and false for all three boundaries, the clockwise one included.
        EXPECT_TRUE(environment.clipLoop().calcOrientation());
        EXPECT_FALSE(environment.reverseLoop().calcOrientation());
        for (const Case &c : cases) {
            if (c.rectangleOnly && points.length() != 2)
                continue;
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(points.length()) + " points");
            RunRecorder recorder;
            EXPECT_EQ(environment.clipLoop().clipPolyline(
                              environment, static_cast<unsigned int>(c.polyline.size()),
                              c.polyline.data(), recorder),
                      c.result);
            ASSERT_EQ(recorder.runs.size(), c.runs.size());
            for (std::size_t r = 0; r < c.runs.size(); ++r) {
                expectClipPoints(recorder.runs[r].points, c.runs[r]);
                EXPECT_EQ(recorder.runs[r].segments, c.segments[r]);
            }
        }
    }
}

TEST(PvGiClipEnvironment, PiecesThatTouchInPlanContinueTheRun)
{
    PvGiClip::Environment environment;
    ASSERT_TRUE(environment.setBoundary(clipLoop2d({{0, 0}, {10, 10}}), -DBL_MAX, DBL_MAX));
    // The second segment starts 1e-11 beside the end of the first and at another Z.
    const ClipPoints polyline = {{1, 1, 0}, {2, 1, 0}, {2, 1 + 1e-11, 5}, {2, 3, 5}};
    RunRecorder recorder;
    // The middle segment is 1e-11 long in plan and climbs from Z 0 to 5. Result 1 with four
    // vertices in one run means that it neither broke the run nor was dropped.
    EXPECT_EQ(environment.clipLoop().clipPolyline(environment, 4, polyline.data(), recorder), 1);
    ASSERT_EQ(recorder.runs.size(), 1u);
    EXPECT_EQ(recorder.runs[0].points.size(), 4u);
}

TEST(PvGiClipEnvironment, SinglePointsAgainstThePlanes)
{
    PvGiClip::Environment environment;
    // A lone point counts as inside only strictly between the planes: at Z -1 and 1, exactly on
    // them, the result is 2 and no run is started. A segment lying in a plane is treated
    // otherwise, as the next test shows.
    ASSERT_TRUE(environment.setBoundary(clipLoop2d({{0, 0}, {4, 4}}), -1.0, 1.0));

    const struct
    {
        double z;
        int result;
    } cases[] = {{-1.0, 2}, {1.0, 2}, {0.5, 1}, {-1.5, 2}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.z);
        RunRecorder recorder;
        const KtGePoint3d p(2, 2, c.z);
        EXPECT_EQ(environment.clipLoop().clipPolyline(environment, 1, &p, recorder), c.result);
        EXPECT_EQ(recorder.runs.size(), c.result == 1 ? 1u : 0u);
    }
}

TEST(PvGiClipEnvironment, SegmentsAreCutAtThePlanes)
{
    PvGiClip::Environment environment;
    ASSERT_TRUE(environment.setBoundary(clipLoop2d({{0, 0}, {4, 4}}), -1.0, 1.0));
    // Rising through both planes: z = x - 2; then flat on the front plane, then above it.
    const ClipPoints polyline = {{-1, 2, -3}, {5, 2, 3}, {5, 3, 3},
                                 {2, 3, 1},   {1, 3, 1}, {1, 1, 2}};
    RunRecorder recorder;
    EXPECT_EQ(environment.clipLoop().clipPolyline(environment, 6, polyline.data(), recorder), 0);
    ASSERT_EQ(recorder.runs.size(), 2u);
    // On z = x - 2 the planes at -1 and 1 are met at x = 1 and x = 3, which lie inside the edges x
    // = 0 and x = 4, so the planes decide both ends.
    expectClipPoints(recorder.runs[0].points, {{1, 2, -1}, {3, 2, 1}});
    // Segment 2 only reaches the front plane at its end point and segment 4 climbs away from it,
    // so neither adds length; segment 3, flat on the plane, is kept as a run of its own.
    expectClipPoints(recorder.runs[1].points, {{2, 3, 1}, {1, 3, 1}});
    EXPECT_EQ(recorder.runs[1].segments, (std::vector<int>{3, 3}));
}

TEST(PvGiClipEnvironment, OnePointBoundaryIsRefused)
{
    PvGiClip::Environment environment;
    ASSERT_TRUE(environment.setBoundary(clipLoop2d({{0, 0}, {4, 4}}), -DBL_MAX, DBL_MAX));
    EXPECT_FALSE(environment.setBoundary(clipLoop2d({{1, 1}}), -DBL_MAX, DBL_MAX));
    // The boundary before stays.
    EXPECT_EQ(environment.clipLoop().count(), 4u);

    ClipRecorder draw;
    KtGiClipBoundary one = clipBoundary({{1, 1}});
    // A refused push must leave the stack, the boundary copies and the transforms empty; a trace
    // left in one of them would have no pop to remove it.
    EXPECT_FALSE(draw.pushClipBoundary(&one));
    EXPECT_EQ(draw.clipStack(), nullptr);
    EXPECT_TRUE(draw.pushedClipBoundaries().empty());
    EXPECT_TRUE(draw.clipTransforms().empty());
    KtGiClipBoundary none;
    EXPECT_FALSE(draw.pushClipBoundary(&none));
    EXPECT_FALSE(draw.pushClipBoundary(nullptr));
    EXPECT_EQ(draw.clipStack(), nullptr);
    // A pop without a push does nothing.
    draw.popClipBoundary();
    EXPECT_EQ(draw.clipStackBottom(), nullptr);
}

TEST(PvGiClipEnvironment, PointInLoopCountsCrossingsAtVertices)
{
    // A diamond and a loop with a spike: rays through vertices where the boundary crosses the
    // line, touches it, or runs along it.
    PvGiClip::Environment environment;
    ASSERT_TRUE(environment.setBoundary(clipLoop2d({{0, 0}, {2, -2}, {4, 0}, {2, 2}}), -DBL_MAX,
                                        DBL_MAX));

    const struct
    {
        KtGePoint2d p;
        bool inside;
    } diamond[] = {{{2, 0}, true},   {{1, 0}, true},   {{5, 0}, false},
                   {{-1, 0}, false}, {{2, 1.9}, true}, {{2, 2.1}, false}};

    // Parity decides, so a corner that a ray meets must count once where the boundary crosses and
    // not at all, or twice, where it only touches. The points at y = 0 are level with the corners
    // (0, 0) and (4, 0); the last two lie 0.1 below and above the top corner.
    for (const auto &c : diamond) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
        EXPECT_EQ(environment.clipLoop().inside(environment, c.p), c.inside);
    }
    // A square with a collinear stretch on its top edge and a notch: the extents' diagonal ray
    // from (2, 2) passes the corner (0, 0).
    ASSERT_TRUE(environment.setBoundary(clipLoop2d({{0, 0}, {4, 0}, {4, 4}, {2, 4}, {0, 4}}),
                                        -DBL_MAX, DBL_MAX));
    EXPECT_TRUE(environment.clipLoop().inside(environment, KtGePoint2d(2, 2)));
    EXPECT_TRUE(environment.clipLoop().inside(environment, KtGePoint2d(3, 1)));
    EXPECT_FALSE(environment.clipLoop().inside(environment, KtGePoint2d(5, 5)));
}

TEST(PvGiClipEnvironment, OrthoClipAndSegmentClip)
{
    // t0 and t1 go in and out, and each call narrows what the one before left. From 0 to 10 the
    // upper limit 4 sets t1 to 0.4 and the lower limit 1 sets t0 to 0.1; the lower limit 5 would
    // then need t0 = 0.5, past t1, so nothing remains.
    double t0 = 0.0, t1 = 1.0;
    EXPECT_TRUE(PvGiClip::Environment::orthoClip(0.0, 10.0, 4.0, t0, t1, true));
    EXPECT_DOUBLE_EQ(t1, 0.4);
    EXPECT_TRUE(PvGiClip::Environment::orthoClip(0.0, 10.0, 1.0, t0, t1, false));
    EXPECT_DOUBLE_EQ(t0, 0.1);
    EXPECT_FALSE(PvGiClip::Environment::orthoClip(0.0, 10.0, 5.0, t0, t1, false));

    PvGiClip::Environment rectangle;
    ASSERT_TRUE(rectangle.setBoundary(clipLoop2d({{0, 0}, {4, 4}}), 0.0, DBL_MAX));
    t0 = 0.0;
    t1 = 1.0;
    // Along this segment x reaches 0 at t = 0.25 and 4 at t = 0.75, while Z rises from -1 to the
    // back plane at 0 only at t = 0.5. The later entry wins, so 0.5..0.75 remains.
    EXPECT_EQ(rectangle.clipLoop().intersectSegment(rectangle, KtGePoint3d(-2, 2, -1),
                                                    KtGeVector3d(8, 0, 2), t0, t1),
              -2);
    EXPECT_DOUBLE_EQ(t0, 0.5);
    EXPECT_DOUBLE_EQ(t1, 0.75);
    // Starts again from the whole segment, because the call above narrowed the interval. With no
    // rise in Z the segment stays at -1, below the back plane, and is rejected with -1 instead of
    // -2.
    t0 = 0.0;
    t1 = 1.0;
    EXPECT_EQ(rectangle.clipLoop().intersectSegment(rectangle, KtGePoint3d(-2, 2, -1),
                                                    KtGeVector3d(8, 0, 0), t0, t1),
              -1);
}

// The nested level's partition reuses the shared pool while the upper level is still handing
// on the pieces of one segment: those must have been read out before, and go on in their order
// along the segment.
TEST(PvGiClipStack, NestedLevelsGetTheUpperLevelsPiecesWholeAndInOrder)
{
    ClipRecorder draw;
    // The parent: a saw whose teeth, peaks at x = 0.5, 1.5, ... 10.5 and y = 6, cut every run
    // at y = 5 into many pieces and so fill the pool again. The top: a U whose two arms cut a
    // line into two inside pieces.
    KtGiClipBoundary saw;
    // Counter-clockwise from the lower right corner, along the teeth from right to left and down
    // at the lower left. A tooth rises from (k, 4) to (k + 0.5, 6) and is 0.5 wide at y = 5, from
    // k + 0.25 to k + 0.75.
    saw.m_points.append(KtGePoint2d(11, -100));
    for (int k = 10; k >= 0; --k) {
        saw.m_points.append(KtGePoint2d(k + 1, 4));
        saw.m_points.append(KtGePoint2d(k + 0.5, 6));
    }
    saw.m_points.append(KtGePoint2d(0, 4));
    saw.m_points.append(KtGePoint2d(0, -100));
    KtGiClipBoundary u =
            clipBoundary({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}});
    ASSERT_TRUE(draw.pushClipBoundary(&saw));
    ASSERT_TRUE(draw.pushClipBoundary(&u));
    const KtGePoint3d line[2] = {{-5, 5, 0}, {15, 5, 0}};
    EXPECT_FALSE(draw.polylineDraw(2, line, nullptr, nullptr, -1));
    // At y = 5 the arms of the U cover x 0..3 and 7..10. The teeth 0, 1, 2, 7, 8 and 9 lie within
    // them, the teeth 3 to 6 fall into the gap and tooth 10 beyond the right arm.
    const double starts[] = {0.25, 1.25, 2.25, 7.25, 8.25, 9.25};
    ASSERT_EQ(draw.lines.size(), 6u);
    for (int i = 0; i < 6; ++i)
        expectClipPoints(draw.lines[i].points, {{starts[i], 5, 0}, {starts[i] + 0.5, 5, 0}});
}

// ---------------------------------------------------------------------------------------------
// Clip stack of the world draw

TEST(PvGiClipStack, RunsCarryTheMarkerOfTheirFirstSegment)
{
    // A run's marker is the base plus the index of its first segment: the second run starts in
    // segment 2, so base 5 gives 7. A base of -1 is handed on as it is, not counted up to 1.
    const struct
    {
        std::int64_t base;
        std::vector<std::int64_t> markers;
    } cases[] = {{5, {5, 7}}, {-1, {-1, -1}}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.base);
        ClipRecorder draw;
        KtGiClipBoundary b = clipBoundary({{0, 0}, {4, 4}});
        ASSERT_TRUE(draw.pushClipBoundary(&b));
        // In, out, along the outside, and back in.
        const ClipPoints polyline = {{1, 1, 0}, {6, 1, 0}, {6, 3, 0}, {1, 3, 0}};
        EXPECT_FALSE(draw.polylineDraw(4, polyline.data(), nullptr, nullptr, c.base));
        ASSERT_EQ(draw.lines.size(), c.markers.size());
        for (std::size_t i = 0; i < c.markers.size(); ++i)
            EXPECT_EQ(draw.lines[i].marker, c.markers[i]);
        expectClipPoints(draw.lines[0].points, {{1, 1, 0}, {4, 1, 0}});
        expectClipPoints(draw.lines[1].points, {{4, 3, 0}, {1, 3, 0}});
    }
}

TEST(PvGiClipStack, NestedRectanglesPassALineInsideUnchanged)
{
    ClipRecorder draw;
    KtGiClipBoundary outer = clipBoundary({{0, 0}, {10, 10}});
    KtGiClipBoundary inner = clipBoundary({{2, 2}, {8, 8}});
    ASSERT_TRUE(draw.pushClipBoundary(&outer));
    ASSERT_TRUE(draw.pushClipBoundary(&inner));
    // The bottom is the boundary pushed first and has no parent; clipStack() is the newest, and
    // the levels are linked from it downwards.
    EXPECT_EQ(draw.clipStackBottom()->parent(), nullptr);
    EXPECT_EQ(draw.clipStack()->parent(), draw.clipStackBottom());
    const ClipPoints line = {{3, 3, 1}, {7, 6, 1}};
    EXPECT_FALSE(draw.polylineDraw(2, line.data(), nullptr, nullptr, 9));
    ASSERT_EQ(draw.lines.size(), 1u);
    expectClipPoints(draw.lines[0].points, line);
    EXPECT_EQ(draw.lines[0].marker, 9);

    // Without boundaries the pipeline draws directly again.
    draw.popClipBoundary();
    draw.popClipBoundary();
    EXPECT_EQ(draw.clipStack(), nullptr);
    EXPECT_EQ(draw.clipStackBottom(), nullptr);
    EXPECT_TRUE(draw.polylineDraw(2, line.data(), nullptr, nullptr, 9));
}

TEST(PvGiClipStack, ThicknessIsCutByThePlanes)
{
    struct Case
    {
        const char *name;
        bool back, front;
        double backZ, frontZ;
        double runZ;       // Z of every vertex of the run
        double extrusionZ; // of the extrusion handed on
        std::size_t lines;
    };

    // A polyline at Z 0 with thickness 4 crossing a rectangle.
    const Case cases[] = {
            {"top pierces the front plane", false, true, 0, 2, 0, 2, 1},
            {"starts below the back plane", true, false, 1, 0, 1, 3, 1},
            {"both planes", true, true, 1, 3, 1, 2, 1},
            {"wholly above the front plane", false, true, 0, -1, 0, 0, 0},
            {"wholly below the back plane", true, false, 5, 0, 0, 0, 0},
    };
    // The thickness fills Z 0..4. A front plane at 2 leaves 0..2, a back plane at 1 leaves 1..4,
    // so the run moves up to 1 with extrusion 3, and both together at 1 and 3 leave 1..3. A front
    // plane at -1 or a back plane at 5 leaves nothing.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClipRecorder draw;
        KtGiClipBoundary b = clipBoundary({{0, 0}, {4, 4}});
        // The flags decide, not the Z values: the second case has frontZ 0 with the front flag
        // off, and its piece still reaches up to 4.
        b.m_clipBack = c.back;
        b.m_backClipZ = c.backZ;
        b.m_clipFront = c.front;
        b.m_frontClipZ = c.frontZ;
        ASSERT_TRUE(draw.pushClipBoundary(&b));
        const ClipPoints line = {{-1, 2, 0}, {5, 2, 0}};
        const KtGeVector3d thickness(0, 0, 4);
        (void)draw.polylineDraw(2, line.data(), nullptr, &thickness, -1);
        ASSERT_EQ(draw.lines.size(), c.lines);
        if (!c.lines)
            continue;
        expectClipPoints(draw.lines[0].points, {{0, 2, c.runZ}, {4, 2, c.runZ}});
        ASSERT_TRUE(draw.lines[0].extruded);
        EXPECT_NEAR(draw.lines[0].extrusion.z, c.extrusionZ, kClipTol);
    }
}

TEST(PvGiClipStack, EntryMatricesFollowPushesAndPops)
{
    ClipRecorder draw;
    KtGiClipBoundary outer = clipBoundary({{0, 0}, {10, 10}});
    KtGiClipBoundary inner = clipBoundary({{0, 0}, {4, 4}});
    // The inner boundary lies in a clip space shifted by (-3, 0): world x 3..7.
    KtGeMatrix3d shift;
    shift.setToTranslation(KtGeVector3d(-3, 0, 0));
    inner.m_toClipSpace = shift;
    ASSERT_TRUE(draw.pushClipBoundary(&outer));
    PvGiClipStack *parent = draw.clipStack();
    // entry() takes points into the level's clip space from where they arrive. On a lone level
    // they arrive in world coordinates, so it is the same as toClip().
    EXPECT_TRUE(parent->entry().isEqualTo(parent->toClip()));
    ASSERT_TRUE(draw.pushClipBoundary(&inner));
    EXPECT_TRUE(draw.clipStack()->entry().isEqualTo(shift));
    // The parent now receives points already in the top's clip space, so its entry first undoes
    // the shift and then applies its own toClip(); the right-hand factor acts first.
    EXPECT_TRUE(parent->entry().isEqualTo(parent->toClip() * shift.inverse()));

    const ClipPoints line = {{-5, 2, 0}, {15, 2, 0}};
    (void)draw.polylineDraw(2, line.data(), nullptr, nullptr, -1);
    ASSERT_EQ(draw.lines.size(), 1u);
    // The shift takes the line to x -8..12, the inner boundary cuts it to 0..4, and back in world
    // coordinates that is 3..7, well inside the outer 0..10.
    expectClipPoints(draw.lines[0].points, {{3, 2, 0}, {7, 2, 0}});

    draw.popClipBoundary();
    EXPECT_EQ(draw.clipStack(), parent);
    // The pop has to give the parent its own entry back; with the old one the next line would
    // reach it 3 too far along x.
    EXPECT_TRUE(parent->entry().isEqualTo(parent->toClip()));
    draw.lines.clear();
    (void)draw.polylineDraw(2, line.data(), nullptr, nullptr, -1);
    ASSERT_EQ(draw.lines.size(), 1u);
    expectClipPoints(draw.lines[0].points, {{0, 2, 0}, {10, 2, 0}});
}

TEST(PvGiClipStack, BoundaryUnderAModelTransformCutsInItsPlace)
{
    ClipRecorder draw;
    PvFakeGsView view;
    draw.setCurrentGsView(&view);
    KtGeMatrix3d move;
    move.setToTranslation(KtGeVector3d(5, 5, 0));
    ASSERT_TRUE(draw.pushModelTransform(move));
    // A block's clip in its own coordinates: the inverse block transform is that of the
    // reference, so the clip space is the world's.
    KtGiClipBoundary b = clipBoundary({{5, 5}, {12, 5}, {8.5, 12}});
    b.m_inverseBlockRefXform = move.inverse();
    ASSERT_TRUE(draw.pushClipBoundary(&b));
    EXPECT_TRUE(draw.clipTransforms().back().isEqualTo(move));
    const KtGePoint3d line[2] = {{0, 3.5, 0}, {7, 3.5, 0}};
    (void)draw.polyline(2, line);
    ASSERT_EQ(draw.lines.size(), 1u);
    // The line moves to y = 8.5, half way up the triangle, whose sides there stand at x 6.75 and
    // 10.25.
    expectClipPoints(draw.lines[0].points, {{6.75, 8.5, 0}, {10.25, 8.5, 0}});
    draw.popClipBoundary();
    EXPECT_TRUE(draw.clipModelList().empty());
    (void)draw.popModelTransform();
    // The view is declared after the draw and is destroyed first, so the draw lets go of it here.
    draw.setCurrentGsView(nullptr);
}

TEST(PvGiClipStack, TextExtentsAreClassified)
{
    ClipRecorder draw;
    KtGiClipBoundary outer = clipBoundary({{0, 0}, {10, 10}});
    KtGiClipBoundary triangle = clipBoundary({{0, 0}, {8, 0}, {0, 8}});
    ASSERT_TRUE(draw.pushClipBoundary(&outer));
    auto box = [](double x0, double y0, double x1, double y1) {
        return ClipPoints{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
    };

    const struct
    {
        const char *name;
        ClipPoints box;
        // Expected with the rectangle alone and with the triangle on top of it: 1 inside, 0
        // straddling, 2 outside. The triangle ends at x + y = 8, so the box from (3, 3) to (6, 6)
        // straddles it, and the box from (8, 1) lies wholly past it even where the rectangle would
        // cut.
        int rectangle, nested;
    } cases[] = {
            {"inside both", box(1, 1, 2, 2), 1, 1},
            {"straddling the triangle", box(3, 3, 6, 6), 1, 0},
            {"straddling the rectangle", box(8, 1, 12, 2), 0, 2},
            {"outside both", box(20, 20, 21, 21), 2, 2},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(draw.clipStack()->clipTextExtent(5, c.box.data(), nullptr, nullptr, -1),
                  c.rectangle);
    }
    ASSERT_TRUE(draw.pushClipBoundary(&triangle));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(draw.clipStack()->clipTextExtent(5, c.box.data(), nullptr, nullptr, -1),
                  c.nested);
    }
    EXPECT_TRUE(draw.lines.empty());
}

// Filled polygons were only drawn when wholly inside a rectangle, so that fills partly inside
// an xclip or inside a polygonal boundary vanished.
TEST(PvGiClipStack, FilledPolygonsAreCutAlongTheBoundaries)
{
    const ClipPoints square = {{-2, 0, 1}, {2, 0, 1}, {2, 4, 1}, {-2, 4, 1}};
    {
        SCOPED_TRACE("half inside a rectangle");
        ClipRecorder draw;
        KtGiClipBoundary b = clipBoundary({{0, -10}, {10, 10}});
        ASSERT_TRUE(draw.pushClipBoundary(&b));
        EXPECT_FALSE(draw.polygonDraw(4, square.data()));
        ASSERT_EQ(draw.polygons.size(), 1u);
        EXPECT_NEAR(std::fabs(clipArea(draw.polygons[0])), 8.0, kClipTol);
        for (const KtGePoint3d &p : draw.polygons[0]) {
            EXPECT_GE(p.x, -kClipTol);
            EXPECT_NEAR(p.z, 1.0, kClipTol);
        }
    }
    {
        SCOPED_TRACE("inside a triangle, nested in a rectangle");
        ClipRecorder draw;
        KtGiClipBoundary outer = clipBoundary({{-10, -10}, {10, 10}});
        KtGiClipBoundary triangle = clipBoundary({{-3, -1}, {3, -1}, {0, 8}});
        ASSERT_TRUE(draw.pushClipBoundary(&outer));
        ASSERT_TRUE(draw.pushClipBoundary(&triangle));
        // At y = 1 the triangle still spans about -2.33..2.33, so the small square is kept whole
        // with its area of 1.
        const ClipPoints small = {{-0.5, 0, 0}, {0.5, 0, 0}, {0.5, 1, 0}, {-0.5, 1, 0}};
        EXPECT_FALSE(draw.polygonDraw(4, small.data()));
        ASSERT_EQ(draw.polygons.size(), 1u);
        EXPECT_NEAR(std::fabs(clipArea(draw.polygons[0])), 1.0, kClipTol);
    }
    {
        SCOPED_TRACE("a ring left by a square boundary inside the polygon");
        ClipRecorder draw;
        // The boundary lies wholly within the polygon, so what remains is the boundary's own 2 by
        // 2. The areas are summed, which leaves open in how many pieces it arrives.
        KtGiClipBoundary b = clipBoundary({{-1, 1}, {1, 3}});
        ASSERT_TRUE(draw.pushClipBoundary(&b));
        EXPECT_FALSE(draw.polygonDraw(4, square.data()));
        double total = 0.0;
        for (const ClipPoints &piece : draw.polygons)
            total += std::fabs(clipArea(piece));
        EXPECT_NEAR(total, 4.0, kClipTol);
    }
    {
        SCOPED_TRACE("an upright face between the planes");
        ClipRecorder draw;
        KtGiClipBoundary b = clipBoundary({{0, -10}, {10, 10}});
        b.m_clipFront = true;
        b.m_frontClipZ = 1.0;
        ASSERT_TRUE(draw.pushClipBoundary(&b));
        // The wall stands on y = 0 and has no area in plan, so clipArea would give 0 for any
        // result; the coordinates are checked instead: x from 0, Z up to the front plane.
        const ClipPoints wall = {{-2, 0, 0}, {2, 0, 0}, {2, 0, 2}, {-2, 0, 2}};
        draw.clipStack()->clip3DPolygon(&draw, 4, wall.data(), nullptr, nullptr);
        ASSERT_EQ(draw.solids.size(), 1u);
        for (const KtGePoint3d &p : draw.solids[0]) {
            EXPECT_GE(p.x, -kClipTol);
            EXPECT_LE(p.z, 1.0 + kClipTol);
            EXPECT_NEAR(p.y, 0.0, kClipTol);
        }
    }
}

// The quadrilaterals of a wide polyline went past the boundary.
TEST(PvGiClipStack, WideSegmentsAreCutAlongTheBoundary)
{
    PvFakeGsView view;
    PvGiFixtureSupport::lookDown(view, 2);
    PvGiWorldDrawImpl draw;
    PvDoComplexDisplayObject object;
    draw.setCurrentGsView(&view);
    draw.pushCurrentDisplayObject(&object);
    draw.subEntityTraits().setFillType(kKtGiFillAlways);
    KtGiClipBoundary b = clipBoundary({{-5, -5}, {5, 5}});
    ASSERT_TRUE(draw.pushClipBoundary(&b));
    KtDbPolyline polyline;
    (void)polyline.addVertexAt(0, KtGePoint2d(0, 0), 0.0, 2.0, 2.0);
    (void)polyline.addVertexAt(1, KtGePoint2d(10, 0), 0.0, 2.0, 2.0);
    (void)draw.plinelw(&polyline, nullptr, 0, 0);
    int polygons = 0;
    for (PvDoDisplayRecord *r : PvGiFixtureSupport::geometryRecords(object)) {
        auto *polygon = dynamic_cast<PvDoPolygon3dRecord *>(r);
        if (!polygon)
            continue;
        ++polygons;
        const ClipPoints points(polygon->points(), polygon->points() + polygon->pointCount());
        // The segment is 10 long and 2 wide; up to the edge x = 5 half of its area of 20 remains.
        EXPECT_NEAR(std::fabs(clipArea(points)), 10.0, kClipTol);
        for (const KtGePoint3d &p : points)
            EXPECT_LE(p.x, 5.0 + kClipTol);
    }
    EXPECT_EQ(polygons, 1);
    draw.popClipBoundary();
    draw.popCurrentDisplayObject();
    draw.setCurrentGsView(nullptr);
}

TEST(PvGiClipStack, ThickPiecesAreCutByThePlanes)
{
    ClipRecorder draw;
    KtGiClipBoundary b = clipBoundary({{0, -10}, {10, 10}});
    b.m_clipBack = true;
    b.m_backClipZ = 1.0;
    b.m_clipFront = true;
    b.m_frontClipZ = 3.0;
    ASSERT_TRUE(draw.pushClipBoundary(&b));
    const ClipPoints square = {{-2, 0, 0}, {2, 0, 0}, {2, 2, 0}, {-2, 2, 0}};
    const KtGeVector3d thickness(0, 0, 4);
    // clip3DPolygon is called on the stack itself and hands its result to polygonProc. The body
    // fills Z 0..4 and the planes keep 1..3, so the base moves from 0 to 1 and the extrusion
    // shrinks from 4 to 2.
    draw.clipStack()->clip3DPolygon(&draw, 4, square.data(), nullptr, &thickness);
    ASSERT_EQ(draw.solids.size(), 1u);
    EXPECT_NEAR(std::fabs(clipArea(draw.solids[0])), 4.0, kClipTol);
    for (const KtGePoint3d &p : draw.solids[0]) {
        EXPECT_GE(p.x, -kClipTol);
        EXPECT_NEAR(p.z, 1.0, kClipTol);
    }
    EXPECT_NEAR(draw.solidExtrusions[0].z, 2.0, kClipTol);
}

TEST(PvGiClipStack, PolygonListsAreReplacedInPlace)
{
    ClipRecorder draw;
    KtGiClipBoundary b = clipBoundary({{0, 0}, {10, 10}});
    ASSERT_TRUE(draw.pushClipBoundary(&b));
    PvGiClipStack::Polygons list;
    auto add = [&list](const ClipPoints &points) {
        KtArray<KtGePoint3d> polygon(0, 8);
        for (const KtGePoint3d &p : points)
            polygon.append(p);
        list.push_back(polygon);
    };
    add({{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 1, 0}});   // inside
    add({{20, 20, 0}, {30, 20, 0}, {30, 30, 0}});        // outside
    add({{-5, 5, 0}, {5, 5, 0}, {5, 7, 0}, {-5, 7, 0}}); // half
    draw.clipStack()->clip2DPolygons(list);
    ASSERT_EQ(list.length(), 2);
    // end() - 1 leaves off the closing point. The triangle keeps 2 * 2 / 2 = 2 and the half 5 * 2
    // = 10.
    EXPECT_NEAR(std::fabs(clipArea(ClipPoints(list[0].begin(), list[0].end() - 1))), 2.0, kClipTol);
    EXPECT_NEAR(std::fabs(clipArea(ClipPoints(list[1].begin(), list[1].end() - 1))), 10.0,
                kClipTol);
    // Both results end with their first point, although the second came from an open polygon.
    for (const KtArray<KtGePoint3d> &polygon : list)
        EXPECT_TRUE(polygon.first().isEqualTo(polygon.last()));
}

// Shells under a clip boundary were not drawn at all.
TEST(PvGiClipStack, ShellFacesAreCutAndSentOnAsOneShell)
{
    ClipRecorder draw;
    KtGiClipBoundary b = clipBoundary({{0, -10}, {10, 10}});
    ASSERT_TRUE(draw.pushClipBoundary(&b));
    const ClipPoints vertices = {{-2, 0, 0}, {2, 0, 0},  {2, 2, 0},
                                 {-2, 2, 0}, {-4, 0, 0}, {-3, 2, 0}};
    // A face straddling the boundary, one outside and an invisible one; the last loop runs
    // past the list and ends it.
    const int faces[] = {4, 0, 1, 2, 3, 3, 4, 0, 5, 3, 1, 2, 3, 4, 0, 1};
    // The third face reaches into the boundary, so its 0 here is what keeps it out of the result.
    const std::uint8_t visibility[] = {1, 1, 0};
    const short colors[] = {3, 4, 5};
    KtGiFaceData data;
    data.setVisibility(visibility);
    data.setColors(colors);
    draw.clipStack()->clipShell(&draw, 6, vertices.data(), 16, faces, nullptr, &data, nullptr);
    ASSERT_EQ(draw.shellCalls, 1);
    ASSERT_FALSE(draw.shellFaces.empty());
    EXPECT_EQ(draw.shellFaces[0], static_cast<int>(draw.shellVertices.size()));
    EXPECT_NEAR(std::fabs(clipArea(draw.shellVertices)), 4.0, kClipTol);
    EXPECT_EQ(draw.shellColors, std::vector<short>{3});

    // A square face with a square hole, half inside: the half ring.
    const ClipPoints ring = {{-4, -4, 0}, {4, -4, 0}, {4, 4, 0}, {-4, 4, 0},
                             {-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}};
    // The negative count makes the next four indices a hole in the face before it.
    const int withHole[] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
    draw.clipStack()->clipShell(&draw, 8, ring.data(), 10, withHole, nullptr, nullptr, nullptr);
    ASSERT_EQ(draw.shellCalls, 2);
    double total = 0.0;
    // The steps rely on positive counts, as the pieces are sent on without hole loops; their areas
    // can simply be added. Half of the 8 by 8 face is 32, and half of the 4 by 4 hole takes 8 from
    // it.
    for (std::size_t i = 0; i < draw.shellFaces.size(); i += 1 + draw.shellFaces[i]) {
        ClipPoints piece;
        for (int k = 1; k <= draw.shellFaces[i]; ++k)
            piece.push_back(draw.shellVertices[draw.shellFaces[i + k]]);
        total += std::fabs(clipArea(piece));
        for (const KtGePoint3d &p : piece)
            EXPECT_GE(p.x, -kClipTol);
    }
    EXPECT_NEAR(total, 32.0 - 8.0, kClipTol);

    // Nothing visible inside: no shell.
    const int outside[] = {3, 4, 0, 5};
    // The one face lies at x -4..-2, so nothing is left and shellProc is not called: the count
    // stays at 2.
    draw.clipStack()->clipShell(&draw, 6, vertices.data(), 4, outside, nullptr, nullptr, nullptr);
    EXPECT_EQ(draw.shellCalls, 2);
}

// After a regen-draw record was replayed the world draw forgets the boundary copies, while the
// levels of the drawables that pushed them stay until those pop them.
TEST(PvGiClipStack, LevelsOutliveRestoreUntilTheirPop)
{
    ClipRecorder draw;
    KtGiClipBoundary b = clipBoundary({{0, 0}, {10, 10}});
    ASSERT_TRUE(draw.pushClipBoundary(&b));
    ASSERT_TRUE(draw.pushClipBoundary(&b));
    // restore() empties the copies and transforms but not the levels, so the line below is still
    // cut and both pops still find their level.
    draw.restore();
    EXPECT_TRUE(draw.pushedClipBoundaries().empty());
    EXPECT_TRUE(draw.clipTransforms().empty());
    ASSERT_NE(draw.clipStack(), nullptr);
    const KtGePoint3d line[2] = {{-5, 5, 0}, {15, 5, 0}};
    (void)draw.polylineDraw(2, line, nullptr, nullptr, -1);
    ASSERT_EQ(draw.lines.size(), 1u);
    expectClipPoints(draw.lines[0].points, {{0, 5, 0}, {10, 5, 0}});
    draw.popClipBoundary();
    draw.popClipBoundary();
    EXPECT_EQ(draw.clipStack(), nullptr);
    EXPECT_EQ(draw.clipStackBottom(), nullptr);
    EXPECT_TRUE(draw.clipModelList().empty());
    EXPECT_TRUE(draw.polylineDraw(2, line, nullptr, nullptr, -1));
    // Pushed and never popped: the world draw releases the level.
    ASSERT_TRUE(draw.pushClipBoundary(&b));
}

// ---------------------------------------------------------------------------------------------
// A real drawing

namespace {

/// Keeps the world points of every line record drawn, by the colour it is drawn in.
class ColourRecorder : public PvGiWorldDrawImpl
{
public:
    void polylineOut(int count, const KtGePoint3d *points) override
    {
        // Recorded before handing on, so that normal drawing continues. Both ways out, with and
        // without a marker, are overridden, since a line may take either.
        byColour[subEntityTraits().color()].emplace_back(points, points + count);
        PvGiWorldDrawImpl::polylineOut(count, points);
    }

    void polylineOutWithSubId(int count, const KtGePoint3d *points, std::int64_t marker) override
    {
        byColour[subEntityTraits().color()].emplace_back(points, points + count);
        PvGiWorldDrawImpl::polylineOutWithSubId(count, points, marker);
    }

    std::map<int, std::vector<ClipPoints>> byColour;
};

} // namespace

TEST(PvGiClipStack, BlockReferenceClippedByATriangle)
{
    const std::string path = pvCorpusPath("dxf/ezdxf/exploration__BlockClipped.dxf");
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "no corpus";
    std::string why;
    std::unique_ptr<KtDbDatabase> db = realDrawingLoad(path, why);
    ASSERT_NE(db, nullptr) << why;

    PvGsManagerImpl gsManager;
    PvFakeGsDevice device;
    PvFakeGsView view;
    PvDoManager manager;
    ColourRecorder draw;
    gsManager.setDatabase(db.get());
    device.setManager(&gsManager);
    view.setDevice(&device);
    device.setSize(1280, 1024);
    const KtGeExtents3d extents(db->extmin(), db->extmax());
    // Falls back on a 15 by 15 area when the extents stored in the drawing are not valid.
    ASSERT_TRUE(view.lookAtExtents(
            extents.isValidExtents() ? extents
                                     : KtGeExtents3d(KtGePoint3d(0, 0, 0), KtGePoint3d(15, 15, 0)),
            1280, 1024));
    view.setLayersOf(*db);
    draw.setCurrentGsView(&view);
    draw.setDisplayObjectManager(&manager);
    draw.context()->setDatabase(db.get());

    int references = 0;
    ASSERT_TRUE(pvDoForEachEntity(*db, [&](KtDbEntity &entity) {
        unsigned int flags = 0;
        std::unique_ptr<PvDoDisplayObject> object(draw.internalDraw(&entity, flags, false));
        ++references;
    }));
    EXPECT_EQ(references, 1);
    // The reference has popped the levels it pushed; one left behind would cut whatever is drawn
    // next.
    EXPECT_EQ(draw.clipStack(), nullptr);

    // The red line of the block, (0, 3.5)-(7, 3.5) placed at (5, 5), cut by the triangle.
    const std::vector<ClipPoints> &red = draw.byColour[1];
    // operator[] adds an empty entry if nothing was drawn in colour 1, so a missing line fails
    // this check. Later lookups of other colours leave the reference valid.
    ASSERT_EQ(red.size(), 1u);
    expectClipPoints(red[0], {{6.75, 8.5, 0}, {10.25, 8.5, 0}});

    // No point of the reference lies outside the triangle (5, 5), (12, 5), (8.5, 12).
    const KtGePoint2d corners[3] = {{5, 5}, {12, 5}, {8.5, 12}};
    int points = 0;
    for (const auto &colour : draw.byColour) {
        for (const ClipPoints &record : colour.second) {
            for (const KtGePoint3d &p : record) {
                ++points;
                for (int i = 0; i < 3; ++i) {
                    const KtGePoint2d &a = corners[i];
                    const KtGePoint2d &b = corners[(i + 1) % 3];
                    // Cross product of the edge and the way to the point: 0 or more means on the
                    // edge or to its left, which is inside for corners given counter-clockwise.
                    // For the edge from (5, 5) to (12, 5) it is 7 * (y - 5), negative below the
                    // edge.
                    const double side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                    EXPECT_GE(side, -1e-9)
                            << "colour " << colour.first << " at " << p.x << ", " << p.y;
                }
            }
        }
    }
    // The green line and the circle are drawn too.
    EXPECT_EQ(draw.byColour[3].size(), 1u);
    EXPECT_FALSE(draw.byColour[5].empty());
    // Guards the loop above, which would pass without a single point.
    EXPECT_GT(points, 10);
    draw.setCurrentGsView(nullptr);
}
