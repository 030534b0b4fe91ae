// The 3D polyline's grips, snaps, transformation, drawing, explode, audit and LIST output.

#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineImp.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDb3dPolylineVertexImp.h"
#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbObjectIterator.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "PvDbTestHost.h"
#include "PvPlanarTestDraw.h"
#include "PvPolylineTestSupport.h"
#include "TavoGiWorldDraw.h"
#include "TavoGiWorldGeometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

// Turns a braced list into the array type that the polyline constructor takes.
KtArray<KtGePoint3d> poly3dEditPoints(std::initializer_list<KtGePoint3d> points)
{
    KtArray<KtGePoint3d> array;
    for (const KtGePoint3d &p : points)
        array.append(p);
    return array;
}

// For polylines outside a database, whose iterator gives the vertex objects directly. Resident
// ones go through poly3dEditResidentPositions. The order is that of the chain, control and fit
// vertices alike.
std::vector<KtGePoint3d> poly3dEditPositions(const KtDb3dPolyline &polyline)
{
    std::vector<KtGePoint3d> points;
    std::unique_ptr<KtDbObjectIterator> it(polyline.vertexIterator());
    for (it->start(); !it->done(); it->step())
        points.push_back(KtDb3dPolylineVertex::cast(it->entity())->position());
    return points;
}

/// The positions of a resident polyline's vertices, each opened by its id.
std::vector<KtGePoint3d> poly3dEditResidentPositions(KtDb3dPolyline &polyline)
{
    std::vector<KtGePoint3d> points;
    std::unique_ptr<KtDbObjectIterator> it(polyline.vertexIterator());
    for (it->start(); !it->done(); it->step()) {
        KtDb3dPolylineVertex *vertex = nullptr;
        EXPECT_EQ(polyline.openVertex(vertex, it->objectId(), KtDb::kForRead), Tavo::eOk);
        // The failure has been recorded by the check above. Skipping the vertex leaves the result
        // short, which the callers' size checks then report.
        if (!vertex)
            continue;
        points.push_back(vertex->position());
        EXPECT_EQ(vertex->close(), Tavo::eOk);
    }
    return points;
}

/// Keeps the vertex-count findings reported on 3D polylines.
class Poly3dEditAuditInfo : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    // Filters on the object's class and on the word "vertices" in the value, so unrelated findings
    // do not disturb the line counts. Nothing is passed on to the base class.
    void printError(const KtDbObject *object, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        if (KtDb3dPolyline::cast(object) && std::wcsstr(value, L"vertices"))
            lines.push_back(std::wstring(value) + L" | " + validation + L" | " + defaultValue);
    }

    // One text per finding, made of value, validation and default joined by " | ", as in "Has only
    // 1 vertices | Not >= 2 | 1 vertices added".
    std::vector<std::wstring> lines;
};

/// A host that keeps what LIST shows.
class Poly3dEditListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        // Appends exactly the length given, so the text need not end at a terminator. Output from
        // several calls runs together into one string.
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    // Gives the rest of the line after the first occurrence of the label, without leading blanks:
    // "Fit type:  Simple" gives "Simple". A missing label gives "<missing>", which differs from
    // the empty text of a label with nothing behind it.
    std::wstring valueOf(const wchar_t *label) const
    {
        const std::size_t at = shown.find(label);
        if (at == std::wstring::npos)
            return L"<missing>";
        const std::size_t start = at + std::wcslen(label);
        const std::size_t end = shown.find(L'\n', start);
        std::wstring value = shown.substr(start, end == std::wstring::npos ? end : end - start);
        const std::size_t first = value.find_first_not_of(L' ');
        return first == std::wstring::npos ? L"" : value.substr(first);
    }

    // Counts the places where the label occurs, so a line shown once per vertex gives the number
    // of vertices.
    int count(const wchar_t *label) const
    {
        int n = 0;
        for (std::size_t at = shown.find(label); at != std::wstring::npos;
             at = shown.find(label, at + 1))
            ++n;
        return n;
    }

    // Grows with each call to displayString; a test that lists a second polyline has to clear it
    // first.
    std::wstring shown;
};

/// Both world draw and world geometry of the drawing engine; counts the 3D polyline primitive.
class Poly3dEditEngineBase : public TavoGiWorldDraw, public TavoGiWorldGeometry
{
public:
    // The object plays both roles, so it returns itself. The cast is needed because the interface
    // asks for a non-const reference from a const method.
    KtGiWorldGeometry &geometry() const override
    {
        return *const_cast<Poly3dEditEngineBase *>(this);
    }

    TavoGiWorldGeometry &tavoGeometry() const override
    {
        return *const_cast<Poly3dEditEngineBase *>(this);
    }

    // A call ends the test program at once, so drawing through this engine must not ask for these
    // traits.
    TavoGiSubEntityTraits &tavoSubEntTraits() const override { std::abort(); }

    bool pline2d(KtDb2dPolyline *, TavoGiWorldDraw *, std::uint32_t, std::uint32_t) const override
    {
        return false;
    }

    // Returning true tells the polyline that the engine has drawn it. The two zero arguments are
    // checked because the polyline is expected to be given whole, not as a range of segments.
    bool pline3d(KtDb3dPolyline *polyline, TavoGiWorldDraw *, std::uint32_t fromIndex,
                 std::uint32_t segmentCount) const override
    {
        ++pline3dCalls;
        drawn = polyline;
        EXPECT_EQ(fromIndex, 0u);
        EXPECT_EQ(segmentCount, 0u);
        return true;
    }

    bool plinelw(KtDbPolyline *, TavoGiWorldDraw *, std::uint32_t, std::uint32_t) const override
    {
        return false;
    }

    bool drawHatch(KtDbHatch *, TavoGiWorldDraw *) const override { return false; }

    void setExtents(const KtGePoint3d *) const override {}

    // Mutable because the drawing methods that record into them are const.
    mutable int pline3dCalls = 0;
    mutable KtDb3dPolyline *drawn = nullptr;
};

using Poly3dEditEngine = PvPlanarRecorder<Poly3dEditEngineBase>;

} // namespace

class KtDb3dPolylineEditTest : public PvPolylineDatabaseTest
{
protected:
    void SetUp() override
    {
        PvPolylineDatabaseTest::SetUp();
        // The class registry is shared by the whole process, so registration runs for the first
        // test only and later ones skip it.
        static bool registered = false;
        if (!registered) {
            // The graphics module registers the engine's classes; here the test does.
            (void)KtGiCommonDraw::rxInit();
            (void)KtGiWorldDraw::rxInit();
            (void)KtGiGeometry::rxInit();
            (void)KtGiWorldGeometry::rxInit();
            (void)TavoGiWorldDraw::rxInit();
            (void)TavoGiWorldGeometry::rxInit();
            // Has to follow the rxInit calls, as it links the classes they have just registered.
            ktrxBuildClassHierarchy();
            registered = true;
        }
    }
};

TEST_F(KtDb3dPolylineEditTest, GripsOfASimplePolylineMoveOnlyTheirVertices)
{
    const KtGePoint3d a(0, 0, 0), b(4, 0, 1), c(4, 3, 2);
    KtDb3dPolyline polyline(KtDb::kSimplePoly3d, poly3dEditPoints({a, b, c}), false);
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes, ids;
    ASSERT_EQ(polyline.getGripPoints(grips, modes, ids), Tavo::eOk);
    ASSERT_EQ(grips.length(), 3);
    EXPECT_TRUE(grips[1].isEqualTo(b));

    KtArray<int> indices;
    // An empty index list is refused, and so is a zero offset just below. Both return before any
    // vertex moves, or the positions checked at the end would be off.
    EXPECT_EQ(polyline.moveGripPointsAt(indices, KtGeVector3d(1, 0, 0)), Tavo::eInvalidInput);
    indices.append(0);
    indices.append(2);
    EXPECT_EQ(polyline.moveGripPointsAt(indices, KtGeVector3d(0, 0, 0)), Tavo::eInvalidInput);
    ASSERT_EQ(polyline.moveGripPointsAt(indices, KtGeVector3d(1, 0, 0)), Tavo::eOk);
    const std::vector<KtGePoint3d> moved = poly3dEditPositions(polyline);
    // Grips 0 and 2 move by one in x and grip 1 stays. The third point goes from (4,3,2) to
    // (5,3,2).
    EXPECT_TRUE(moved[0].isEqualTo(KtGePoint3d(1, 0, 0)));
    EXPECT_TRUE(moved[1].isEqualTo(b));
    EXPECT_TRUE(moved[2].isEqualTo(KtGePoint3d(5, 3, 2)));
}

TEST_F(KtDb3dPolylineEditTest, GripIndicesBeyondTheGripsAreIgnored)
{
    const KtGePoint3d a(0, 0, 0), b(4, 0, 1), c(4, 3, 2);
    // Added to the database first, so the vertices appended below are resident and have to be
    // opened by id, unlike those in the previous test.
    auto *polyline = new KtDb3dPolyline;
    KtDbObjectId polylineId;
    ASSERT_EQ(db->addKtDbObject(polylineId, polyline), Tavo::eOk);
    for (const KtGePoint3d &p : {a, b, c}) {
        auto *vertex = new KtDb3dPolylineVertex(p);
        KtDbObjectId id;
        ASSERT_EQ(polyline->appendVertex(id, vertex), Tavo::eOk);
        // The appended vertex is still open and must be closed, or the polyline could not open it
        // for the move.
        EXPECT_EQ(vertex->close(), Tavo::eOk);
    }

    struct Case
    {
        std::vector<int> indices;
        std::vector<KtGePoint3d> after;
    };

    // Each case moves by (0,0,1) from where the one before left the vertices.
    const Case cases[] = {
            {{3, 7, -1, 1 << 30}, {a, b, c}},
            {{1, 3}, {a, b + KtGeVector3d(0, 0, 1), c}},
            {{-5, 2}, {a, b + KtGeVector3d(0, 0, 1), c + KtGeVector3d(0, 0, 1)}},
    };
    for (const Case &k : cases) {
        // Names the case by its first index, which differs from case to case.
        SCOPED_TRACE(k.indices.front());
        KtArray<int> indices;
        for (int i : k.indices)
            indices.append(i);
        // Three vertices give grips 0 to 2. In {1, 3} only the second vertex moves; 3, -1 and 1 <<
        // 30 select nothing. The call still answers eOk, even when no index is valid.
        EXPECT_EQ(polyline->moveGripPointsAt(indices, KtGeVector3d(0, 0, 1)), Tavo::eOk);
        const std::vector<KtGePoint3d> moved = poly3dEditResidentPositions(*polyline);
        ASSERT_EQ(moved.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(moved[i].isEqualTo(k.after[i])) << i;
    }
    EXPECT_EQ(polyline->close(), Tavo::eOk);
}

TEST_F(KtDb3dPolylineEditTest, GripIndicesOfASimplePolylineWithControlVerticesNameItsGrips)
{
    KtDb3dPolyline polyline(KtDb::kQuadSplinePoly3d,
                            poly3dEditPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0),
                                              KtGePoint3d(4, 4, 0), KtGePoint3d(0, 4, 0)}),
                            false);
    // Straight again but still holding its control vertices, as a file may give it.
    ASSERT_EQ(polyline.setPolyType(KtDb::kSimplePoly3d), Tavo::eOk);
    KtArray<KtGePoint3d> before, after;
    KtArray<int> modes, ids;
    ASSERT_EQ(polyline.getGripPoints(before, modes, ids), Tavo::eOk);
    ASSERT_GT(before.length(), 2);
    // Having fewer grips than vertices shows that the control vertices are still in the chain.
    // Without them a grip index and a chain index would agree, and the test would prove nothing.
    ASSERT_LT(static_cast<std::size_t>(before.length()), poly3dEditPositions(polyline).size());

    KtArray<int> second;
    // Names the second grip, which need not be the second vertex of the chain, since the chain
    // also holds control vertices.
    second.append(1);
    ASSERT_EQ(polyline.moveGripPointsAt(second, KtGeVector3d(0, 0, 2)), Tavo::eOk);
    ASSERT_EQ(polyline.getGripPoints(after, modes, ids), Tavo::eOk);
    ASSERT_EQ(after.length(), before.length());
    for (int i = 0; i < after.length(); ++i) {
        // The other grips are compared with their old places as well, so an index applied to the
        // wrong vertex shows up.
        const KtGePoint3d expected = i == 1 ? before[i] + KtGeVector3d(0, 0, 2) : before[i];
        EXPECT_TRUE(after[i].isEqualTo(expected)) << i;
    }
}

TEST_F(KtDb3dPolylineEditTest, GripsOfASplineFitPolylineAreItsFrameAndTheFitFollows)
{
    // The curve type and the number of segments per span are set explicitly, because the parameter
    // range checked below depends on them.
    ASSERT_EQ(db->setSplinetype(6), Tavo::eOk);
    ASSERT_EQ(db->setSplinesegs(8), Tavo::eOk);
    auto *polyline = new KtDb3dPolyline;
    KtDbObjectId polylineId;
    ASSERT_EQ(db->addKtDbObject(polylineId, polyline), Tavo::eOk);
    polyline->setDatabaseDefaults(db.get());
    const KtArray<KtGePoint3d> frame =
            poly3dEditPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(2, 3, 0), KtGePoint3d(5, 3, 1),
                              KtGePoint3d(7, 0, 1)});
    for (int i = 0; i < frame.length(); ++i) {
        auto *vertex = new KtDb3dPolylineVertex(frame[i]);
        KtDbObjectId id;
        ASSERT_EQ(polyline->appendVertex(id, vertex), Tavo::eOk);
        EXPECT_EQ(vertex->close(), Tavo::eOk);
    }
    // Fits the curve to the four appended vertices, which stay in the chain as its control frame.
    ASSERT_EQ(polyline->convertToPolyType(KtDb::kCubicSplinePoly3d), Tavo::eOk);
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes, ids;
    ASSERT_EQ(polyline->getGripPoints(grips, modes, ids), Tavo::eOk);
    // The grips are the four control points and not the nine fit vertices.
    ASSERT_EQ(grips.length(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(grips[i].isEqualTo(frame[i])) << i;
    double endParam = 0.0;
    ASSERT_EQ(polyline->getEndParam(endParam), Tavo::eOk);
    // Four control points make one cubic span, and eight segments on it give a range from 0 to 8.
    EXPECT_EQ(endParam, 8.0);

    KtArray<int> first;
    first.append(0);
    // Moves a control point of the frame, not a point of the curve; the curve has to be computed
    // again from it.
    ASSERT_EQ(polyline->moveGripPointsAt(first, KtGeVector3d(0, -1, 0)), Tavo::eOk);
    KtGePoint3d start;
    ASSERT_EQ(polyline->getStartPoint(start), Tavo::eOk);
    EXPECT_TRUE(start.isEqualTo(KtGePoint3d(0, -1, 0)));
    // The refit repositions the same nine fit vertices: it starts at the moved control point.
    KtGePoint3d fitStart;
    ASSERT_EQ(polyline->getPointAtParam(0.0, fitStart), Tavo::eOk);
    EXPECT_TRUE(fitStart.isEqualTo(KtGePoint3d(0, -1, 0)));
    ASSERT_EQ(polyline->getEndParam(endParam), Tavo::eOk);
    // The range is unchanged, so the refit has neither added nor removed fit vertices.
    EXPECT_EQ(endParam, 8.0);
    EXPECT_EQ(polyline->close(), Tavo::eOk);
}

TEST_F(KtDb3dPolylineEditTest, SnapsGiveEndMidAndPerpendicularPoints)
{
    const KtArray<KtGePoint3d> triangle =
            poly3dEditPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0), KtGePoint3d(0, 4, 0)});

    struct Case
    {
        KtDb::OsnapMode mode;
        bool closed;
        // For three points an open polyline gives three ends and two midpoints. Closing it adds
        // the midpoint of the third side. Mode 3 gives no point, yet still answers eOk.
        int count;
    };

    const Case cases[] = {{KtDb::OsnapMode(1), false, 3},
                          {KtDb::OsnapMode(2), false, 2},
                          {KtDb::OsnapMode(2), true, 3},
                          {KtDb::OsnapMode(8), true, 3},
                          {KtDb::OsnapMode(3), true, 0}};
    for (const Case &c : cases) {
        // Mode and closure in one number: 21 is mode 2 on the closed triangle.
        SCOPED_TRACE(int(c.mode) * 10 + c.closed);
        KtDb3dPolyline polyline(KtDb::kSimplePoly3d, triangle, c.closed);
        KtArray<KtGePoint3d> snaps;
        // The fourth argument is the last point, from which the perpendiculars are dropped. The
        // pick point before it is left at its default.
        EXPECT_EQ(polyline.getOsnapPoints(c.mode, 0, KtGePoint3d(), KtGePoint3d(2, -1, 0),
                                          KtGeMatrix3d(), snaps),
                  Tavo::eOk);
        EXPECT_EQ(snaps.length(), c.count);
        if (c.mode == KtDb::OsnapMode(8)) {
            // From (2,-1,0) the foot on the first side, which runs along y = 0, is (2,0,0).
            EXPECT_TRUE(snaps[0].isEqualTo(KtGePoint3d(2, 0, 0)));
        }
    }

    // The nearest point looks along the third row of the view matrix.
    KtDb3dPolyline open(KtDb::kSimplePoly3d, triangle, false);
    KtArray<KtGePoint3d> nearest;
    // With the identity as view matrix the direction is the z axis, so the pick point's height of
    // 5 does not count. Seen that way (2,-1,5) lies one unit from the first side, and the answer
    // is the point on the polyline at (2,0,0).
    ASSERT_EQ(open.getOsnapPoints(KtDb::kOsModeNear, 0, KtGePoint3d(2, -1, 5), KtGePoint3d(),
                                  KtGeMatrix3d(), nearest),
              Tavo::eOk);
    ASSERT_EQ(nearest.length(), 1);
    EXPECT_TRUE(nearest[0].isEqualTo(KtGePoint3d(2, 0, 0)));

    // A segment of length zero answers the last point itself.
    KtDb3dPolyline doubled(KtDb::kSimplePoly3d,
                           poly3dEditPoints({KtGePoint3d(1, 1, 1), KtGePoint3d(1, 1, 1)}), false);
    KtArray<KtGePoint3d> snaps;
    // Both vertices lie at (1,1,1), so the segment has no direction to be perpendicular to.
    ASSERT_EQ(doubled.getOsnapPoints(KtDb::OsnapMode(8), 0, KtGePoint3d(), KtGePoint3d(5, 5, 5),
                                     KtGeMatrix3d(), snaps),
              Tavo::eOk);
    ASSERT_EQ(snaps.length(), 1);
    EXPECT_TRUE(snaps[0].isEqualTo(KtGePoint3d(5, 5, 5)));
}

TEST_F(KtDb3dPolylineEditTest, TransformRefusesNonUniformScalingAndMovesEveryVertex)
{
    KtDb3dPolyline polyline(KtDb::kSimplePoly3d,
                            poly3dEditPoints({KtGePoint3d(1, 0, 0), KtGePoint3d(0, 1, 2)}), false);
    KtGeMatrix3d stretch;
    // The matrix starts as the identity, so doubling one diagonal element stretches x alone.
    stretch(0, 0) = 2.0;
    EXPECT_EQ(polyline.transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    // The refusal must come before any vertex is touched.
    EXPECT_TRUE(poly3dEditPositions(polyline)[0].isEqualTo(KtGePoint3d(1, 0, 0)));
    // The right-hand factor acts first, so a point is doubled and then raised by 5. (0,1,2)
    // becomes (0,2,4) and then (0,2,9). In the other order its z would be 14.
    ASSERT_EQ(polyline.transformBy(KtGeMatrix3d::translation(KtGeVector3d(0, 0, 5))
                                   * KtGeMatrix3d::scaling(2.0)),
              Tavo::eOk);
    const std::vector<KtGePoint3d> moved = poly3dEditPositions(polyline);
    EXPECT_TRUE(moved[0].isEqualTo(KtGePoint3d(2, 0, 5)));
    EXPECT_TRUE(moved[1].isEqualTo(KtGePoint3d(0, 2, 9)));
}

// A vertex that cannot be opened for write ends the transform before any vertex has moved.
TEST_F(KtDb3dPolylineEditTest, TransformLeavesTheChainWholeWhenAVertexDoesNotOpen)
{
    auto *polyline = new KtDb3dPolyline;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, polyline), Tavo::eOk);
    std::vector<KtDbObjectId> vertexIds;
    for (const KtGePoint3d &p :
         {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(1, 1, 0)}) {
        KtDbObjectId vertexId;
        auto *vertex = new KtDb3dPolylineVertex(p);
        ASSERT_EQ(polyline->appendVertex(vertexId, vertex), Tavo::eOk);
        ASSERT_EQ(vertex->close(), Tavo::eOk);
        // The ids are kept so that one chosen vertex can be held open while the transform runs.
        vertexIds.push_back(vertexId);
    }
    KtDbObject *held = nullptr;
    // The last vertex is the one held. A transform that opened and moved vertices one at a time
    // would already have moved the first two by the time it failed.
    ASSERT_EQ(ktdbOpenKtDbObject(held, vertexIds.back(), KtDb::kForRead), Tavo::eOk);
    KtDbObject *probe = nullptr;
    const Tavo::ErrorStatus refused = ktdbOpenKtDbObject(probe, vertexIds.back(), KtDb::kForWrite);
    // Confirms the premise of the test: if the vertex could be opened for write here, the
    // transform would have nothing to fail on.
    ASSERT_NE(refused, Tavo::eOk) << "a vertex open for read must not open for write";

    // The exact error code is left open; what counts is that the failure is reported and the chain
    // stays as it was.
    EXPECT_NE(polyline->transformBy(KtGeMatrix3d::translation(KtGeVector3d(0, 0, 5))), Tavo::eOk);
    ASSERT_EQ(held->close(), Tavo::eOk);
    const std::vector<KtGePoint3d> positions = poly3dEditResidentPositions(*polyline);
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_TRUE(positions[0].isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(positions[1].isEqualTo(KtGePoint3d(1, 0, 0)));
    ASSERT_EQ(polyline->close(), Tavo::eOk);
}

TEST_F(KtDb3dPolylineEditTest, ExplodeGivesALinePerDrawnSegment)
{
    const KtArray<KtGePoint3d> four =
            poly3dEditPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(1, 1, 1),
                              KtGePoint3d(0, 1, 1)});

    struct Case
    {
        KtDb::Poly3dType type;
        bool closed;
        Tavo::ErrorStatus status;
        // Four points give three segments, or four when closed. An open quadratic fit on four
        // control points has two spans, and its sixteen lines are eight per span.
        int lines;
    };

    const Case cases[] = {{KtDb::kSimplePoly3d, false, Tavo::eOk, 3},
                          {KtDb::kSimplePoly3d, true, Tavo::eOk, 4},
                          {KtDb::kQuadSplinePoly3d, false, Tavo::eOk, 16}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.type) * 10 + c.closed);
        KtDb3dPolyline polyline(c.type, four, c.closed);
        KtArray<KtRxObject *> pieces;
        EXPECT_EQ(polyline.explode(pieces), c.status);
        EXPECT_EQ(pieces.length(), c.lines);
        for (int i = 0; i < pieces.length(); ++i) {
            EXPECT_NE(KtDbLine::cast(pieces[i]), nullptr);
            // The pieces belong to the caller and are in no database, so they are deleted here.
            delete pieces[i];
        }
    }

    // A simple vertex among the fit vertices cannot be exploded; no vertex is degenerate.
    KtDb3dPolyline mixed(KtDb::kCubicSplinePoly3d, four, false);
    // The new vertex is a plain one, so the chain now mixes it with the control and fit vertices
    // made by the constructor.
    ASSERT_EQ(mixed.appendVertex(new KtDb3dPolylineVertex(KtGePoint3d(9, 9, 9))), Tavo::eOk);
    KtArray<KtRxObject *> pieces;
    EXPECT_EQ(mixed.explode(pieces), Tavo::eCannotExplodeEntity);
    // Frees whatever was handed out, so the test does not depend on whether a failed explode
    // leaves pieces in the array.
    for (int i = 0; i < pieces.length(); ++i)
        delete pieces[i];
    // The array still holds the deleted pointers. Emptying it keeps them from being taken for new
    // pieces below.
    pieces.setLogicalLength(0);
    KtDb3dPolyline empty;
    EXPECT_EQ(empty.explode(pieces), Tavo::eDegenerateGeometry);
    // A closed polyline with one vertex has one segment, from the vertex back to itself, so
    // explode gives a single line of length zero.
    KtDb3dPolyline single(KtDb::kSimplePoly3d, poly3dEditPoints({KtGePoint3d(2, 2, 2)}), true);
    ASSERT_EQ(single.explode(pieces), Tavo::eOk);
    ASSERT_EQ(pieces.length(), 1);
    EXPECT_EQ(static_cast<KtDbLine *>(pieces[0])->startPoint(),
              static_cast<KtDbLine *>(pieces[0])->endPoint());
    delete pieces[0];
}

TEST_F(KtDb3dPolylineEditTest, AuditAddsTheMissingVertices)
{
    struct Case
    {
        std::vector<KtGePoint3d> points;
        const wchar_t *line;
        // The missing vertices repeat the one that is there, or lie at the origin when there is
        // none.
        KtGePoint3d added;
    };

    const Case cases[] = {
            {{KtGePoint3d(1, 2, 3)},
             L"Has only 1 vertices | Not >= 2 | 1 vertices added",
             KtGePoint3d(1, 2, 3)},
            {{}, L"Has only 0 vertices | Not >= 2 | 2 vertices added", KtGePoint3d(0, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.points.size());
        KtDb3dPolyline polyline;
        for (const KtGePoint3d &p : c.points)
            ASSERT_EQ(polyline.appendVertex(new KtDb3dPolylineVertex(p)), Tavo::eOk);
        Poly3dEditAuditInfo report;
        // Without the fix flag the finding is reported and left alone. The vertex count checked
        // below must not have changed.
        EXPECT_EQ(polyline.audit(&report), Tavo::eLeftErrorsUnfixed);
        ASSERT_EQ(report.lines.size(), 1u);
        EXPECT_EQ(report.lines[0], c.line);
        EXPECT_EQ(poly3dEditPositions(polyline).size(), c.points.size());

        Poly3dEditAuditInfo fixing;
        fixing.setFixErrors(true);
        // With the flag set the chain is filled up to two vertices, so one is added to a chain of
        // one and two to an empty chain.
        EXPECT_EQ(polyline.audit(&fixing), Tavo::eFixedAllErrors);
        const std::vector<KtGePoint3d> fixed = poly3dEditPositions(polyline);
        ASSERT_EQ(fixed.size(), 2u);
        // Starts after the original points, so only the added vertices are checked.
        for (std::size_t i = c.points.size(); i < 2; ++i)
            EXPECT_TRUE(fixed[i].isEqualTo(c.added)) << i;

        Poly3dEditAuditInfo again;
        (void)polyline.audit(&again);
        // A repaired polyline must not be reported again.
        EXPECT_TRUE(again.lines.empty());
    }
}

TEST_F(KtDb3dPolylineEditTest, ListShowsTypeFlagsLengthAndEachVertex)
{
    // The host is global while it is installed, but this object lives on the stack, so it is taken
    // out again at the end of the test.
    Poly3dEditListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    KtDb3dPolyline open(
            KtDb::kSimplePoly3d,
            poly3dEditPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0), KtGePoint3d(3, 4, 12)}),
            false);
    open.list();
    EXPECT_EQ(host.valueOf(L"Fit type:"), L"Simple") << host.shown;
    EXPECT_EQ(host.valueOf(L"Polyline Flags:"), L"Open") << host.shown;
    // An open polyline shows no area line at all; the closed one further down shows it once.
    EXPECT_EQ(host.count(L"Total area:"), 0) << host.shown;
    // The first segment is the 3-4-5 triangle's 5 and the second rises by 12, which gives 17. The
    // text is parsed as a number, so the number of decimals shown does not matter.
    EXPECT_EQ(std::stod(host.valueOf(L"Total length:")), 17.0) << host.shown;
    EXPECT_EQ(host.count(L"Location:"), 3) << host.shown;
    EXPECT_EQ(host.count(L"Standard vertex."), 3) << host.shown;
    EXPECT_EQ(host.valueOf(L"Number of vertices:"), L"3") << host.shown;

    // Otherwise valueOf would find the labels of the first listing again, and count would add up
    // both.
    host.shown.clear();
    KtDb3dPolyline square(KtDb::kQuadSplinePoly3d,
                          poly3dEditPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0),
                                            KtGePoint3d(2, 2, 0), KtGePoint3d(0, 2, 0)}),
                          true);
    square.list();
    EXPECT_EQ(host.valueOf(L"Fit type:"), L"Quadratic") << host.shown;
    EXPECT_EQ(host.valueOf(L"Polyline Flags:"), L"Closed") << host.shown;
    EXPECT_EQ(host.count(L"Total area:"), 1) << host.shown;
    // The four control vertices are described this way; the fit vertices of the same chain must
    // not be, or the count would be higher.
    EXPECT_EQ(host.count(L"Spline-fit or curve-fit control point."), 4) << host.shown;
    (void)ktdbSetHostApplicationServices(nullptr);
}

TEST_F(KtDb3dPolylineEditTest, DrawingIsContinuousWithTheFrameWhenSplframeIsOn)
{
    KtDb3dPolyline polyline(KtDb::kCubicSplinePoly3d,
                            poly3dEditPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 1),
                                              KtGePoint3d(2, 2, 2), KtGePoint3d(0, 2, 3)}),
                            true);
    // Without any database the polyline cannot be drawn.
    PvPlanarWorldDraw nowhere;
    EXPECT_FALSE(polyline.worldDraw(&nowhere));
    // One without vertices has nothing to draw, and that is complete.
    KtDb3dPolyline empty;
    EXPECT_TRUE(empty.worldDraw(&nowhere));
    EXPECT_TRUE(nowhere.log.polylines.empty());

    ASSERT_EQ(db->setSplframe(true), Tavo::eOk);
    // The polyline itself is in no database. It takes its drawing settings from the one set on the
    // draw context.
    PvPlanarWorldDraw framed;
    framed.drawContext.setDatabase(db.get());
    EXPECT_TRUE(polyline.worldDraw(&framed));
    ASSERT_EQ(framed.log.polylines.size(), 2u);
    const std::vector<KtGePoint3d> &curve = framed.log.polylines[0];
    const std::vector<KtGePoint3d> &frame = framed.log.polylines[1];
    // A closed cubic on four control points has four spans of eight segments, which makes 32. The
    // first point is repeated at the end, hence 33.
    EXPECT_EQ(curve.size(), 4u * 8u + 1u);
    // The frame is the second polyline drawn: four control points and the first one again to close
    // it.
    ASSERT_EQ(frame.size(), 5u);
    EXPECT_TRUE(curve.front().isEqualTo(curve.back()));
    EXPECT_TRUE(frame.front().isEqualTo(frame.back()));
    EXPECT_EQ(framed.traits.lineTypeId(), db->continuousLinetype());

    // The engine takes a simple polyline of a database whole; a spline-fit one it is given
    // segment by segment.
    Poly3dEditEngine fitEngine;
    fitEngine.drawContext.setDatabase(db.get());
    EXPECT_TRUE(polyline.worldDraw(&fitEngine));
    // The spline-fit polyline must not reach the engine's own primitive, although the engine
    // offers it.
    EXPECT_EQ(fitEngine.pline3dCalls, 0);
    auto *resident = new KtDb3dPolyline(
            KtDb::kSimplePoly3d, poly3dEditPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 1)}),
            false);
    KtDbObjectId residentId;
    ASSERT_EQ(db->addKtDbObject(residentId, resident), Tavo::eOk);
    Poly3dEditEngine engine;
    // This engine's context is given no database; the resident polyline has its own.
    EXPECT_TRUE(resident->worldDraw(&engine));
    EXPECT_EQ(engine.pline3dCalls, 1);
    EXPECT_EQ(engine.drawn, resident);
    // Once the engine has taken the polyline whole, nothing may be drawn by segments as well, or
    // it would appear twice.
    EXPECT_TRUE(engine.log.polylines.empty());
    EXPECT_EQ(resident->close(), Tavo::eOk);

    ASSERT_EQ(db->setSplframe(false), Tavo::eOk);
    PvPlanarWorldDraw plain;
    plain.drawContext.setDatabase(db.get());
    EXPECT_TRUE(polyline.worldDraw(&plain));
    // With the frame setting off, the curve alone is left of the two polylines drawn before.
    EXPECT_EQ(plain.log.polylines.size(), 1u);
}

TEST_F(KtDb3dPolylineEditTest, ADashedLayerStillDrawsContinuous)
{
    auto *dashed = new KtDbLinetypeTableRecord;
    ASSERT_EQ(dashed->setName(L"DASHED"), Tavo::eOk);
    const KtDbObjectId dashedId = addRecord(dashed);
    auto *layer = new KtDbLayerTableRecord;
    ASSERT_EQ(layer->setName(L"HIDDEN"), Tavo::eOk);
    layer->setLinetypeObjectId(dashedId);
    const KtDbObjectId layerId = addRecord(layer);

    auto *polyline = new KtDb3dPolyline(
            KtDb::kSimplePoly3d,
            poly3dEditPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 1), KtGePoint3d(2, 0, 2)}),
            false);
    KtDbObjectId polylineId;
    ASSERT_EQ(db->addKtDbObject(polylineId, polyline), Tavo::eOk);
    ASSERT_EQ(polyline->setLayer(layerId), Tavo::eOk);
    PvPlanarWorldDraw draw;
    draw.drawContext.setDatabase(db.get());
    // The dashed linetype is set on the traits before drawing, so finding them continuous
    // afterwards shows that the draw call itself changed them.
    draw.traits.setLineType(dashedId);
    EXPECT_TRUE(polyline->worldDraw(&draw));
    EXPECT_EQ(draw.traits.lineTypeId(), db->continuousLinetype());
    EXPECT_NE(draw.traits.lineTypeId(), dashedId);
    ASSERT_EQ(draw.log.polylines.size(), 1u);
    // One polyline through all three points, not one for each segment.
    EXPECT_EQ(draw.log.polylines[0].size(), 3u);
    EXPECT_EQ(polyline->close(), Tavo::eOk);
}

TEST_F(KtDb3dPolylineEditTest, AuditOfAResidentPolylineAppendsOpenableVertices)
{
    struct Case
    {
        std::vector<KtGePoint3d> points;
        const wchar_t *line;
        KtGePoint3d added;
    };

    const Case cases[] = {
            {{KtGePoint3d(1, 2, 3)},
             L"Has only 1 vertices | Not >= 2 | 1 vertices added",
             KtGePoint3d(1, 2, 3)},
            {{}, L"Has only 0 vertices | Not >= 2 | 2 vertices added", KtGePoint3d(0, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.points.size());
        auto *polyline = new KtDb3dPolyline;
        KtDbObjectId polylineId;
        ASSERT_EQ(db->addKtDbObject(polylineId, polyline), Tavo::eOk);
        for (const KtGePoint3d &p : c.points) {
            auto *vertex = new KtDb3dPolylineVertex(p);
            KtDbObjectId vertexId;
            ASSERT_EQ(polyline->appendVertex(vertexId, vertex), Tavo::eOk);
            // Closed so that the audit and the later reading can open it by its id.
            EXPECT_EQ(vertex->close(), Tavo::eOk);
        }
        // Leaves the polyline open for read, so that the audit starts without write access.
        EXPECT_EQ(polyline->downgradeOpen(), Tavo::eOk);

        // Open only for read, the polyline is upgraded for the append and downgraded again.
        Poly3dEditAuditInfo fixing;
        fixing.setFixErrors(true);
        EXPECT_EQ(polyline->audit(&fixing), Tavo::eFixedAllErrors);
        // The audit has to give back the write access it took, leaving the polyline open as the
        // caller had it.
        EXPECT_FALSE(polyline->isWriteEnabled());
        ASSERT_EQ(fixing.lines.size(), 1u);
        EXPECT_EQ(fixing.lines[0], c.line);
        // Opens the vertices by id, which also proves that the added ones are resident and were
        // left closed.
        const std::vector<KtGePoint3d> fixed = poly3dEditResidentPositions(*polyline);
        ASSERT_EQ(fixed.size(), 2u);
        // The original points come first and unchanged, with the added ones after them.
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_TRUE(fixed[i].isEqualTo(i < c.points.size() ? c.points[i] : c.added)) << i;
        EXPECT_EQ(polyline->close(), Tavo::eOk);
    }
}

TEST_F(KtDb3dPolylineEditTest, ExplodeAndListOfAResidentPolylineOpenItsVertices)
{
    auto *polyline =
            new KtDb3dPolyline(KtDb::kSimplePoly3d,
                               poly3dEditPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0),
                                                 KtGePoint3d(1, 1, 1), KtGePoint3d(0, 1, 1)}),
                               true);
    KtDbObjectId polylineId;
    ASSERT_EQ(db->addKtDbObject(polylineId, polyline), Tavo::eOk);
    // Closed and opened again for read, so that explode and list meet the polyline as it lies in a
    // database and have to open its vertices themselves.
    EXPECT_EQ(polyline->close(), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, polylineId, KtDb::kForRead), Tavo::eOk);
    auto *opened = KtDb3dPolyline::cast(object);
    ASSERT_NE(opened, nullptr);

    KtArray<KtRxObject *> pieces;
    ASSERT_EQ(opened->explode(pieces), Tavo::eOk);
    ASSERT_EQ(pieces.length(), 4);
    // Three drawn sides come first and the closing side last, running from the fourth point back
    // to the first.
    const auto *closing = KtDbLine::cast(pieces[3]);
    ASSERT_NE(closing, nullptr);
    EXPECT_TRUE(closing->startPoint().isEqualTo(KtGePoint3d(0, 1, 1)));
    EXPECT_TRUE(closing->endPoint().isEqualTo(KtGePoint3d(0, 0, 0)));
    for (int i = 0; i < pieces.length(); ++i)
        delete pieces[i];

    Poly3dEditListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    // The host is needed for this call alone and is taken out right after it; the checks below
    // read the text it has kept.
    opened->list();
    (void)ktdbSetHostApplicationServices(nullptr);
    EXPECT_EQ(host.valueOf(L"Polyline Flags:"), L"Closed") << host.shown;
    EXPECT_EQ(host.count(L"Location:"), 4) << host.shown;
    // Both the number shown and the four locations must agree, so a vertex that did not open would
    // be noticed.
    EXPECT_EQ(host.valueOf(L"Number of vertices:"), L"4") << host.shown;
    EXPECT_EQ(opened->close(), Tavo::eOk);
}
