// The 3D polyline and its vertex: types, the vertex chain, straightening and spline fitting, and
// the vertex's filing.

#include "KtDb3dPolyline.h"

#include "KtDb3dPolylineImp.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDb3dPolylineVertexImp.h"
#include "KtDbDatabase.h"
#include "KtDbObjectIterator.h"
#include "KtDbSequenceEnd.h"
#include "KtDbSystemInternals.h"
#include "KtGeInterval.h"
#include "KtGeKnotVector.h"
#include "KtGeNurbCurve3d.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbMemoryTestFiler.h"
#include "PvPolylineTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The cast is unchecked: it relies on the argument being a 3D polyline, whose implementation
// object is of this type. It gives the tests the raw flags and curve type that the public class
// does not take directly.
KtDb3dPolylineImp *poly3dTestImp(KtDb3dPolyline *polyline)
{
    return static_cast<KtDb3dPolylineImp *>(KtDbSystemInternals::getImpObject(polyline));
}

// The same unchecked step for a vertex, used to read and set its flag word.
KtDb3dPolylineVertexImp *poly3dTestVertexImp(KtDb3dPolylineVertex *vertex)
{
    return static_cast<KtDb3dPolylineVertexImp *>(KtDbSystemInternals::getImpObject(vertex));
}

/// The vertices of an in-memory polyline in chain order.
std::vector<KtDb3dPolylineVertex *> poly3dTestVertices(const KtDb3dPolyline &polyline)
{
    // The pointers are the chain's own vertices and not copies, so a list describes the chain only
    // until the next operation changes it; the tests collect a new one after each change.
    std::vector<KtDb3dPolylineVertex *> vertices;
    std::unique_ptr<KtDbObjectIterator> it(polyline.vertexIterator());
    for (it->start(); !it->done(); it->step())
        vertices.push_back(KtDb3dPolylineVertex::cast(it->entity()));
    return vertices;
}

/// The vertex types of an in-memory polyline as a string: S simple, C control, F fit.
std::string poly3dTestLayout(const KtDb3dPolyline &polyline)
{
    // The type's number indexes the letters, so their order must follow the enum: simple 0,
    // control 1, fit 2. A reordered enum would mislabel the layouts without a compile error.
    std::string layout;
    for (KtDb3dPolylineVertex *vertex : poly3dTestVertices(polyline))
        layout += "SCF"[vertex->vertexType()];
    return layout;
}

// Array order is chain order, so points[i] can be compared with control vertex i after
// straightening.
KtArray<KtGePoint3d> poly3dTestPoints(std::initializer_list<KtGePoint3d> points)
{
    KtArray<KtGePoint3d> array;
    for (const KtGePoint3d &p : points)
        array.append(p);
    return array;
}

/// A DXF output filer that keeps the codes written after the 3D vertex's marker.
class Poly3dTestDxfRecorder : public PvDbDxfSinkFiler
{
public:
    // The type and the defaults flag are what the vertex's output code can ask of its filer, so a
    // test can pose as a file or as a bag without writing anything out.
    Poly3dTestDxfRecorder(int type, bool defaults)
        : PvDbDxfSinkFiler(KtDb::kDwgAC1027), m_type(type), m_defaults(defaults)
    {}

    int filerType() const override { return m_type; }

    bool includesDefaultValues() const override { return m_defaults; }

    Tavo::ErrorStatus writeString(short code, const wchar_t *value) override
    {
        // The flag is set before keep runs, so the marker's own 100 heads each expected list,
        // while codes written before it are dropped. The null test comes first because building a
        // wstring from a null pointer is undefined.
        if (code == 100 && value && std::wstring(value) == L"AcDb3dPolylineVertex")
            m_started = true;
        keep(code);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeInt16(short code, short value) override
    {
        keep(code);
        // Group 70 carries the vertex flags; the value is stored so a test can check it as well as
        // the code's place in the order.
        if (code == 70)
            flags = value;
        return Tavo::eOk;
    }

    // The value is dropped: the tests compare which codes are written and in what order.
    Tavo::ErrorStatus writeDouble(short code, double, int) override
    {
        keep(code);
        return Tavo::eOk;
    }

    // One call stands for the whole point, so the list shows a single 10 and no 20 or 30.
    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &p, int) override
    {
        keep(code);
        point = p;
        return Tavo::eOk;
    }

    std::vector<short> codes;
    KtGePoint3d point;
    // Starts at -1, so a test can tell a 70 that was not written from one written as 0.
    short flags = -1;

private:
    // Drops codes until the marker has been seen, which leaves just the 3D vertex's own part of
    // the record.
    void keep(short code)
    {
        if (m_started)
            codes.push_back(code);
    }

    int m_type;
    bool m_defaults;
    bool m_started = false;
};

} // namespace

// The fixture supplies db, which the resident tests below use. A polyline added to it is reached
// through object ids and needs its vertices opened and closed, while one on the stack hands out
// its vertices directly.
class KtDb3dPolylineTest : public PvPolylineDatabaseTest
{};

TEST_F(KtDb3dPolylineTest, PolyTypeFollowsFlagBit4AndCurveType)
{
    KtDb3dPolyline polyline;
    KtDb3dPolylineImp *imp = poly3dTestImp(&polyline);

    struct Case
    {
        std::uint16_t flags;
        std::int16_t curveType;
        KtDb::Poly3dType type;
    };

    // Both fields must agree: bit 4 has to be set and the curve type has to be 5 or 6. Row one has
    // the type without the bit, row four the bit with a type that is neither; both read as simple.
    // Row three adds bit 1, which must not disturb the result.
    const Case cases[] = {{0, 6, KtDb::kSimplePoly3d},
                          {4, 5, KtDb::kQuadSplinePoly3d},
                          {5, 6, KtDb::kCubicSplinePoly3d},
                          {4, 8, KtDb::kSimplePoly3d}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags * 100 + c.curveType);
        imp->setPolylineFlags(c.flags);
        imp->setCurveType(c.curveType);
        EXPECT_EQ(polyline.polyType(), c.type);
    }

    // The stored type alone changes; no vertex is made.
    imp->setPolylineFlags(1);
    ASSERT_EQ(polyline.setPolyType(KtDb::kQuadSplinePoly3d), Tavo::eOk);
    EXPECT_EQ(imp->polylineFlags(), 5);
    EXPECT_EQ(imp->curveType(), 5);
    ASSERT_EQ(polyline.setPolyType(KtDb::kSimplePoly3d), Tavo::eOk);
    EXPECT_EQ(imp->polylineFlags(), 1);
    EXPECT_EQ(imp->curveType(), 0);
    EXPECT_TRUE(poly3dTestVertices(polyline).empty());
    // The same bad type gives two different statuses, depending on which of the two calls receives
    // it.
    EXPECT_EQ(polyline.setPolyType(static_cast<KtDb::Poly3dType>(7)), Tavo::eNotImplementedYet);
    EXPECT_EQ(polyline.convertToPolyType(static_cast<KtDb::Poly3dType>(7)), Tavo::eInvalidInput);

    ASSERT_EQ(polyline.makeOpen(), Tavo::eOk);
    EXPECT_FALSE(polyline.isClosed());
    EXPECT_FALSE(polyline.isPeriodic());
    GUID id{};
    ASSERT_EQ(polyline.getClassID(&id), Tavo::eOk);
    EXPECT_EQ(id.Data1, 0xCE873CADu);
}

TEST_F(KtDb3dPolylineTest, VertexTypeReadsBit16FirstAndSettingKeepsOtherBits)
{
    KtDb3dPolylineVertex vertex(KtGePoint3d(1, 2, 3));
    KtDb3dPolylineVertexImp *imp = poly3dTestVertexImp(&vertex);
    // A vertex built from a point starts with flag 32, the mark of a 3D polyline vertex, and with
    // neither type bit.
    EXPECT_EQ(imp->vertexFlags(), 32);
    EXPECT_TRUE(vertex.position().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_EQ(vertex.vertexType(), KtDb::kSimpleVertex3d);
    // 56 holds both 16 and 8; bit 16 is tested first, so the vertex is a control vertex.
    imp->setVertexFlags(48 | 8);
    EXPECT_EQ(vertex.vertexType(), KtDb::kControlVertex3d);
    imp->setVertexFlags(48);
    // 48 is 32 + 16. Setting the fit type clears 16 and adds 8, giving 40, with 32 untouched.
    imp->setVertexType(KtDb::kFitVertex3d);
    EXPECT_EQ(imp->vertexFlags(), 40);
    EXPECT_EQ(vertex.vertexType(), KtDb::kFitVertex3d);
    imp->setVertexType(KtDb::kSimpleVertex3d);
    EXPECT_EQ(imp->vertexFlags(), 32);
    imp->setVertexFlags(0xFF);
    // A value outside the enum clears both type bits and sets neither: 255 becomes 231, which
    // reads as a simple vertex.
    imp->setVertexType(static_cast<KtDb::Vertex3dType>(9));
    EXPECT_EQ(imp->vertexFlags(), 0xFF & ~(16 | 8));
}

TEST_F(KtDb3dPolylineTest, ConstructorFitsASplineTypeAndStraightenKeepsTheControlVertices)
{
    const KtArray<KtGePoint3d> points =
            poly3dTestPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(1, 2, 1), KtGePoint3d(3, 2, 2),
                              KtGePoint3d(4, 0, 3)});
    KtDb3dPolyline cubic(KtDb::kCubicSplinePoly3d, points, false);
    EXPECT_EQ(cubic.polyType(), KtDb::kCubicSplinePoly3d);
    // Outside a database eight segments per span: one span, nine fit points after the first
    // control vertex, from the first control point to the last.
    EXPECT_EQ(poly3dTestLayout(cubic), "C" + std::string(9, 'F') + "CCC");
    const std::vector<KtDb3dPolylineVertex *> fitted = poly3dTestVertices(cubic);
    // Index 0 is the first control vertex, so the nine fit vertices have indexes 1 to 9. The open
    // curve is clamped and passes through the first and last control points.
    EXPECT_TRUE(fitted[1]->position().isEqualTo(points[0]));
    EXPECT_TRUE(fitted[9]->position().isEqualTo(points[3]));

    // Fitting again drops the old fit first.
    ASSERT_EQ(cubic.splineFit(KtDb::kCubicSplinePoly3d, -8), Tavo::eOk);
    EXPECT_EQ(poly3dTestLayout(cubic), "C" + std::string(9, 'F') + "CCC");

    // Straightening drops the fit vertices and turns the control vertices back into simple ones,
    // so the points given at the start return in order.
    ASSERT_EQ(cubic.straighten(), Tavo::eOk);
    EXPECT_EQ(cubic.polyType(), KtDb::kSimplePoly3d);
    EXPECT_EQ(poly3dTestLayout(cubic), "SSSS");
    const std::vector<KtDb3dPolylineVertex *> kept = poly3dTestVertices(cubic);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(kept[i]->position().isEqualTo(points[i])) << i;

    // Two points cannot be fitted: the polyline stays simple and the constructor succeeds.
    KtDb3dPolyline pair(KtDb::kCubicSplinePoly3d, poly3dTestPoints({points[0], points[1]}), true);
    EXPECT_EQ(pair.polyType(), KtDb::kSimplePoly3d);
    EXPECT_TRUE(pair.isClosed());
    EXPECT_EQ(poly3dTestLayout(pair), "SS");
    // Asked for directly, the fit that the constructor quietly skipped is reported as not
    // applicable, and the type stays simple.
    EXPECT_EQ(pair.convertToPolyType(KtDb::kCubicSplinePoly3d), Tavo::eNotApplicable);
    EXPECT_EQ(pair.polyType(), KtDb::kSimplePoly3d);
    EXPECT_EQ(pair.splineFit(KtDb::kQuadSplinePoly3d, 8), Tavo::eNotApplicable);
    // The type is judged before the number of vertices: this polyline is too short as well, yet
    // the simple type gives invalid input.
    EXPECT_EQ(pair.splineFit(KtDb::kSimplePoly3d, 8), Tavo::eInvalidInput);

    // Three points: a quadratic fit samples (3 - 2) x 8 + 1, a closed one 3 x 8 points.
    const KtArray<KtGePoint3d> three = poly3dTestPoints({points[0], points[1], points[2]});
    KtDb3dPolyline quad(KtDb::kSimplePoly3d, three, false);
    ASSERT_EQ(quad.convertToPolyType(KtDb::kQuadSplinePoly3d), Tavo::eOk);
    EXPECT_EQ(poly3dTestLayout(quad), "C" + std::string(9, 'F') + "CC");
    // The closed curve has one span per control point and no extra sample at the end, since that
    // would repeat the first: 24, not 25.
    KtDb3dPolyline closed(KtDb::kQuadSplinePoly3d, three, true);
    EXPECT_EQ(poly3dTestLayout(closed), "C" + std::string(24, 'F') + "CC");
    // A cubic over three points uses the middle one twice and still ends at the last.
    KtDb3dPolyline bezier(KtDb::kCubicSplinePoly3d, three, false);
    const std::vector<KtDb3dPolylineVertex *> bezierVertices = poly3dTestVertices(bezier);
    ASSERT_EQ(bezierVertices.size(), 3u + 9u);
    EXPECT_TRUE(bezierVertices[9]->position().isEqualTo(three[2]));

    // Five points under a cubic: two spans open, (5 - 3) x 8 + 1 points; closed, 5 x 8.
    KtArray<KtGePoint3d> five = points;
    five.append(KtGePoint3d(6, 1, 3));
    KtDb3dPolyline openFive(KtDb::kCubicSplinePoly3d, five, false);
    EXPECT_EQ(poly3dTestLayout(openFive), "C" + std::string(17, 'F') + "CCCC");
    KtDb3dPolyline closedFive(KtDb::kCubicSplinePoly3d, five, true);
    EXPECT_EQ(poly3dTestLayout(closedFive), "C" + std::string(40, 'F') + "CCCC");
}

// Rebuilds each expected curve independently with the geometry library and compares positions,
// which the layouts and end points of the test above cannot vouch for.
TEST_F(KtDb3dPolylineTest, FitVerticesLieOnTheUniformBSplineOfTheControlPoints)
{
    const KtArray<KtGePoint3d> five =
            poly3dTestPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(1, 2, 1), KtGePoint3d(3, 2, 2),
                              KtGePoint3d(4, 0, 3), KtGePoint3d(6, 1, 3)});
    // Takes the full knot list with repeated ends; a curve of degree d over n control points needs
    // n + d + 1 knots.
    auto knotsOf = [](std::initializer_list<double> values) {
        KtArray<double> array;
        for (double v : values)
            array.append(v);
        return KtGeKnotVector(array, 1e-9);
    };
    // Filters by type, since control vertices stand both before and after the fit ones in the
    // chain.
    auto fitPositions = [](const KtDb3dPolyline &polyline) {
        std::vector<KtGePoint3d> positions;
        for (KtDb3dPolylineVertex *vertex : poly3dTestVertices(polyline))
            if (vertex->vertexType() == KtDb::kFitVertex3d)
                positions.push_back(vertex->position());
        return positions;
    };
    // The count is asserted first because the loop indexes fit by the length of want. The ASSERT
    // leaves just this lambda, so the comparisons after a failed one still run.
    auto expectSame = [](const std::vector<KtGePoint3d> &fit, const KtArray<KtGePoint3d> &want) {
        ASSERT_EQ(fit.size(), static_cast<std::size_t>(want.length()));
        for (int i = 0; i < want.length(); ++i)
            EXPECT_TRUE(fit[static_cast<std::size_t>(i)].isEqualTo(want[i])) << i;
    };

    // Open cubic over five points: clamped knots with one interior knot at 0.5, 17 samples.
    KtDb3dPolyline open(KtDb::kCubicSplinePoly3d, five, false);
    KtArray<KtGePoint3d> want;
    // Five points of degree 3 need 5 + 3 + 1 = 9 knots. Two spans of eight segments share their
    // joint, which gives 17 samples.
    KtGeNurbCurve3d(3, knotsOf({0, 0, 0, 0, 0.5, 1, 1, 1, 1}), five, false)
            .getSamplePoints(17, want);
    expectSame(fitPositions(open), want);
    // Fitting again gives the same chain.
    ASSERT_EQ(open.splineFit(KtDb::kCubicSplinePoly3d, 8), Tavo::eOk);
    expectSame(fitPositions(open), want);
    EXPECT_EQ(poly3dTestLayout(open), "C" + std::string(17, 'F') + "CCCC");

    // Closed: the five and the first three again, twelve knots j/12, 40 samples from the start.
    KtDb3dPolyline closed(KtDb::kCubicSplinePoly3d, five, true);
    // Wrapping the first three points, as many as the degree, lets the curve close smoothly: 8
    // control points and 8 + 3 + 1 = 12 knots.
    KtArray<KtGePoint3d> frame = five;
    for (int j = 0; j < 3; ++j)
        frame.append(five[j]);
    KtArray<double> uniform;
    for (int j = 0; j < 12; ++j)
        uniform.append(j / 12.0);
    const KtGeNurbCurve3d periodic(3, KtGeKnotVector(uniform, 1e-9), frame, true);
    // The usable range of a periodic curve on these knots is asked of the curve and not assumed to
    // run from 0 to 1.
    KtGeInterval range;
    periodic.getInterval(range);
    want.setLogicalLength(0);
    // Steps of a fortieth with k up to 39 stop one step short of the range's end, which is the
    // same point as its start.
    for (int k = 0; k < 40; ++k)
        want.append(periodic.evalPoint(range.lowerBound() + k * range.length() / 40));
    expectSame(fitPositions(closed), want);

    // Three points, quadratic: one Bezier span, knots 0,0,0,1,1,1, nine samples.
    const KtArray<KtGePoint3d> three = poly3dTestPoints({five[0], five[1], five[2]});
    KtDb3dPolyline quad(KtDb::kQuadSplinePoly3d, three, false);
    want.setLogicalLength(0);
    KtGeNurbCurve3d(2, knotsOf({0, 0, 0, 1, 1, 1}), three, false).getSamplePoints(9, want);
    expectSame(fitPositions(quad), want);
}

TEST_F(KtDb3dPolylineTest, RefitMovesTheFitVerticesOrFitsAfreshWhenTheirCountChanged)
{
    // The polyline stays open for the whole test and is closed on its last line, while each vertex
    // is closed as soon as it has been appended. openVertex can then reach the vertices again, for
    // writing too.
    auto *polyline = new KtDb3dPolyline;
    KtDbObjectId polylineId;
    ASSERT_EQ(db->addKtDbObject(polylineId, polyline), Tavo::eOk);
    polyline->setDatabaseDefaults(db.get());
    std::vector<KtDbObjectId> control;
    for (const KtGePoint3d &p :
         {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0), KtGePoint3d(2, 0, 1), KtGePoint3d(3, 1, 1)}) {
        auto *vertex = new KtDb3dPolylineVertex(p);
        control.emplace_back();
        ASSERT_EQ(polyline->appendVertex(control.back(), vertex), Tavo::eOk);
        EXPECT_EQ(vertex->close(), Tavo::eOk);
    }
    // Type 6 asks for a cubic, and 4 segments over the one span of four points give 1 x 4 + 1 = 5
    // fit vertices.
    ASSERT_EQ(db->setSplinetype(6), Tavo::eOk);
    ASSERT_EQ(db->setSplinesegs(4), Tavo::eOk);
    ASSERT_EQ(polyline->splineFit(), Tavo::eOk);
    // Records ids beside positions, so a fit vertex that was moved can be told from one that was
    // replaced at the same place. Each vertex is closed again before the next step.
    auto fits = [&]() {
        std::vector<std::pair<KtDbObjectId, KtGePoint3d>> found;
        std::unique_ptr<KtDbObjectIterator> it(poly3dTestImp(polyline)->vertexIterator(true));
        for (it->start(); !it->done(); it->step()) {
            KtDb3dPolylineVertex *vertex = nullptr;
            EXPECT_EQ(polyline->openVertex(vertex, it->objectId(), KtDb::kForRead), Tavo::eOk);
            if (vertex->vertexType() == KtDb::kFitVertex3d)
                found.emplace_back(it->objectId(), vertex->position());
            EXPECT_EQ(vertex->close(), Tavo::eOk);
        }
        return found;
    };
    const auto before = fits();
    ASSERT_EQ(before.size(), 5u);

    // A moved control vertex: the same fit vertices move, and the last one ends on it.
    KtDb3dPolylineVertex *last = nullptr;
    ASSERT_EQ(polyline->openVertex(last, control[3], KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(last->setPosition(KtGePoint3d(3, 5, 1)), Tavo::eOk);
    // The vertex is closed before the refit, which has to read the moved position and then write
    // the fit vertices.
    EXPECT_EQ(last->close(), Tavo::eOk);
    ASSERT_EQ(poly3dTestImp(polyline)->newSplineFit(), Tavo::eOk);
    const auto moved = fits();
    ASSERT_EQ(moved.size(), 5u);
    // Same ids in the same order: with the count unchanged the refit reuses the vertices instead
    // of erasing and appending.
    for (std::size_t i = 0; i < moved.size(); ++i)
        EXPECT_EQ(moved[i].first, before[i].first) << i;
    EXPECT_TRUE(moved[4].second.isEqualTo(KtGePoint3d(3, 5, 1)));

    // More segments than the vertices fitted: a fresh fit with the new count, all on the curve.
    ASSERT_EQ(db->setSplinesegs(8), Tavo::eOk);
    ASSERT_EQ(poly3dTestImp(polyline)->newSplineFit(), Tavo::eOk);
    const auto refitted = fits();
    // 1 x 8 + 1 = 9 samples no longer match the five vertices present. The ends must still sit on
    // the first control point and on the moved last one.
    ASSERT_EQ(refitted.size(), 9u);
    EXPECT_TRUE(refitted[0].second.isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(refitted[8].second.isEqualTo(KtGePoint3d(3, 5, 1)));
    // Fewer: the surplus goes too.
    ASSERT_EQ(db->setSplinesegs(2), Tavo::eOk);
    ASSERT_EQ(poly3dTestImp(polyline)->newSplineFit(), Tavo::eOk);
    // 1 x 2 + 1 = 3; the old surplus must not stay in the chain.
    EXPECT_EQ(fits().size(), 3u);
    EXPECT_EQ(polyline->close(), Tavo::eOk);
}

TEST_F(KtDb3dPolylineTest, ChainOperationsInMemoryAndInADatabase)
{
    KtDb3dPolyline polyline;
    KtDbObjectId id;
    auto *a = new KtDb3dPolylineVertex(KtGePoint3d(1, 0, 0));
    auto *b = new KtDb3dPolylineVertex(KtGePoint3d(2, 0, 0));
    EXPECT_EQ(polyline.appendVertex(nullptr), Tavo::eNullEntityPointer);
    // The overload that returns an id needs a database. Its refusal leaves the vertex outside the
    // chain, so the same vertex can go to the overload without an id next.
    EXPECT_EQ(polyline.appendVertex(id, a), Tavo::eNoDatabase);
    ASSERT_EQ(polyline.appendVertex(a), Tavo::eOk);
    // Outside a database the chain answers no id, yet the vertex is in it.
    EXPECT_EQ(polyline.insertVertexAt(nullptr, b), Tavo::eOk);
    // A null predecessor means the front, so b comes before a although it was added later.
    EXPECT_EQ(poly3dTestVertices(polyline), (std::vector<KtDb3dPolylineVertex *>{b, a}));
    EXPECT_EQ(poly3dTestImp(&polyline)->remove(nullptr), Tavo::eInvalidInput);
    // remove unlinks the vertex without deleting it, so the test deletes b itself; a stays in the
    // chain.
    ASSERT_EQ(poly3dTestImp(&polyline)->remove(b), Tavo::eOk);
    delete b;
    EXPECT_EQ(poly3dTestVertices(polyline), (std::vector<KtDb3dPolylineVertex *>{a}));
    EXPECT_TRUE(poly3dTestImp(&polyline)->isValidSubentityClass(KtDb3dPolylineVertex::desc()));
    EXPECT_FALSE(poly3dTestImp(&polyline)->isValidSubentityClass(KtDbSequenceEnd::desc()));

    // In a database: ids, insertion after a vertex by id, the sequence end, markers.
    auto *resident = new KtDb3dPolyline;
    KtDbObjectId polylineId;
    ASSERT_EQ(db->addKtDbObject(polylineId, resident), Tavo::eOk);
    resident->setDatabaseDefaults(db.get());
    KtDbObjectId first, second, third;
    // The middle vertex is left out on purpose, so that the insertion by id below has a gap
    // between x = 0 and x = 2 to fill.
    for (auto [vertexId, x] : {std::pair<KtDbObjectId *, double>{&first, 0}, {&third, 2}}) {
        auto *vertex = new KtDb3dPolylineVertex(KtGePoint3d(x, 0, 0));
        ASSERT_EQ(resident->appendVertex(*vertexId, vertex), Tavo::eOk);
        EXPECT_EQ(vertex->close(), Tavo::eOk);
    }
    auto *middle = new KtDb3dPolylineVertex(KtGePoint3d(1, 0, 0));
    ASSERT_EQ(resident->insertVertexAt(second, first, middle), Tavo::eOk);
    EXPECT_EQ(middle->close(), Tavo::eOk);
    std::vector<KtDbObjectId> ids;
    {
        std::unique_ptr<KtDbObjectIterator> it(resident->vertexIterator());
        for (it->start(); !it->done(); it->step())
            ids.push_back(it->objectId());
    }
    EXPECT_EQ(ids, (std::vector<KtDbObjectId>{first, second, third}));
    KtDb3dPolylineImp *imp = poly3dTestImp(resident);
    // Markers are chain positions counted from 1, so third is 3 once the middle vertex is in; 0
    // means that the id is not one of the vertices.
    EXPECT_EQ(imp->getGsMarkerBySubEnt(first), 1);
    EXPECT_EQ(imp->getGsMarkerBySubEnt(third), 3);
    EXPECT_EQ(imp->getGsMarkerBySubEnt(polylineId), 0);

    KtDbSequenceEnd *seqEnd = nullptr;
    ASSERT_EQ(resident->openSequenceEnd(seqEnd, KtDb::kForRead), Tavo::eOk);
    // The id is taken while the sequence end is open and reused below as an id of the right
    // polyline but the wrong class.
    const KtDbObjectId seqEndId = seqEnd->objectId();
    EXPECT_EQ(seqEnd->close(), Tavo::eOk);
    KtDb3dPolylineVertex *opened = nullptr;
    EXPECT_EQ(resident->openVertex(opened, seqEndId, KtDb::kForRead), Tavo::eNotThatKindOfClass);
    // A failed open must not leave a pointer behind, since the caller would otherwise try to close
    // it.
    EXPECT_EQ(opened, nullptr);
    // A refused vertex stays the caller's.
    auto *refused = new KtDb3dPolylineVertex;
    EXPECT_EQ(resident->insertVertexAt(id, seqEndId, refused), Tavo::eNotThatKindOfClass);
    // Deleted only if it has no id: an object with an id has been taken in by a database and is no
    // longer the test's to delete.
    if (refused->objectId().isNull())
        delete refused;

    // An erased vertex is passed over by the polyline's own walks.
    ASSERT_EQ(resident->openVertex(opened, second, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(opened->erase(), Tavo::eOk);
    EXPECT_EQ(opened->close(), Tavo::eOk);
    KtArray<KtGePoint3d> drawn;
    ASSERT_EQ(imp->getPointsFromVertex(drawn, true), Tavo::eOk);
    // Three vertices are linked and one is erased, so two points are collected.
    EXPECT_EQ(drawn.length(), 2);
    // The public iterator still reaches it when asked not to skip.
    int listed = 0;
    {
        std::unique_ptr<KtDbObjectIterator> it(resident->vertexIterator());
        // The second false turns off the skipping of erased objects, so the count is 3 and not 2.
        for (it->start(); !it->done(); it->step(false, false))
            ++listed;
    }
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(resident->close(), Tavo::eOk);
}

TEST_F(KtDb3dPolylineTest, FittingInADatabaseErasesTheOldFitVertices)
{
    auto *polyline = new KtDb3dPolyline;
    KtDbObjectId polylineId;
    ASSERT_EQ(db->addKtDbObject(polylineId, polyline), Tavo::eOk);
    polyline->setDatabaseDefaults(db.get());
    for (const KtGePoint3d &p :
         {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0), KtGePoint3d(2, 0, 1), KtGePoint3d(3, 1, 1)}) {
        auto *vertex = new KtDb3dPolylineVertex(p);
        KtDbObjectId vertexId;
        ASSERT_EQ(polyline->appendVertex(vertexId, vertex), Tavo::eOk);
        EXPECT_EQ(vertex->close(), Tavo::eOk);
    }
    // poly3dTestLayout reads entities straight from the iterator; here the vertices live in the
    // database, so each is opened by id and closed again.
    auto layout = [&]() {
        std::string types;
        std::unique_ptr<KtDbObjectIterator> it(poly3dTestImp(polyline)->vertexIterator(true));
        for (it->start(); !it->done(); it->step()) {
            KtDb3dPolylineVertex *vertex = nullptr;
            EXPECT_EQ(polyline->openVertex(vertex, it->objectId(), KtDb::kForRead), Tavo::eOk);
            types += "SCF"[vertex->vertexType()];
            EXPECT_EQ(vertex->close(), Tavo::eOk);
        }
        return types;
    };
    // A quadratic over four points has two spans: (4 - 2) x 2 + 1 = 5 fit vertices.
    ASSERT_EQ(polyline->splineFit(KtDb::kQuadSplinePoly3d, 2), Tavo::eOk);
    EXPECT_EQ(layout(), "C" + std::string(5, 'F') + "CCC");
    // The repeated fit must replace the first one; keeping it would leave ten fit vertices.
    ASSERT_EQ(polyline->splineFit(KtDb::kQuadSplinePoly3d, 2), Tavo::eOk);
    EXPECT_EQ(layout(), "C" + std::string(5, 'F') + "CCC");
    ASSERT_EQ(polyline->straighten(), Tavo::eOk);
    EXPECT_EQ(layout(), "SSSS");

    // Without arguments the fit takes SPLINETYPE and SPLINESEGS of the database.
    ASSERT_EQ(db->setSplinetype(5), Tavo::eOk);
    ASSERT_EQ(db->setSplinesegs(3), Tavo::eOk);
    ASSERT_EQ(polyline->splineFit(), Tavo::eOk);
    EXPECT_EQ(polyline->polyType(), KtDb::kQuadSplinePoly3d);
    EXPECT_EQ(layout(), "C" + std::string(7, 'F') + "CCC");
    // The database accepts 7, but the fit does not, as it is neither 5 nor 6. The refusal comes
    // before the old fit is dropped, so the chain keeps its seven fit vertices.
    ASSERT_EQ(db->setSplinetype(7), Tavo::eOk);
    EXPECT_EQ(polyline->splineFit(), Tavo::eInvalidInput);
    EXPECT_EQ(layout(), "C" + std::string(7, 'F') + "CCC");
    EXPECT_EQ(polyline->close(), Tavo::eOk);
}

TEST_F(KtDb3dPolylineTest, VertexDwgRecordIsFlagsThenPosition)
{
    KtDb3dPolylineVertex vertex(KtGePoint3d(1.5, -2, 7));
    // 40 is a fit vertex, 32 + 8. It differs from the 32 that the constructor sets, so the check
    // below shows that the flags really travelled through the record.
    poly3dTestVertexImp(&vertex)->setVertexFlags(40);
    PvDbMemoryTestFiler filer;
    ASSERT_EQ(vertex.dwgOutFields(&filer), Tavo::eOk);
    // The same filer is read back from its start, so input must take the fields in exactly the
    // order in which output wrote them.
    filer.rewindForRead();
    KtDb3dPolylineVertex back;
    ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
    EXPECT_EQ(poly3dTestVertexImp(&back)->vertexFlags(), 40);
    EXPECT_TRUE(back.position().isEqualTo(KtGePoint3d(1.5, -2, 7)));
}

TEST_F(KtDb3dPolylineTest, VertexDxfOutputAddsTheZeroGroupsOnlyForTheBag)
{
    KtDb3dPolylineVertex vertex(KtGePoint3d(1, 2, 3));
    Poly3dTestDxfRecorder file(KtDb::kFileFiler, false);
    ASSERT_EQ(vertex.dxfOutFields(&file), Tavo::eOk);
    // The file gets the marker, the point and the flags. The bag below also gets the groups a 3D
    // vertex has no use for, though both recorders report that defaults are not wanted, so the
    // filer type decides.
    EXPECT_EQ(file.codes, (std::vector<short>{100, 10, 70}));
    EXPECT_TRUE(file.point.isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_EQ(file.flags, 32);
    Poly3dTestDxfRecorder bag(KtDb::kBagFiler, false);
    ASSERT_EQ(vertex.dxfOutFields(&bag), Tavo::eOk);
    EXPECT_EQ(bag.codes, (std::vector<short>{100, 10, 40, 41, 42, 70, 50, 71, 72, 73, 74}));

    // A flag word of zero is left out of the file altogether, so the 70 disappears and not just
    // its value.
    poly3dTestVertexImp(&vertex)->setVertexFlags(0);
    Poly3dTestDxfRecorder noFlags(KtDb::kFileFiler, false);
    ASSERT_EQ(vertex.dxfOutFields(&noFlags), Tavo::eOk);
    EXPECT_EQ(noFlags.codes, (std::vector<short>{100, 10}));
}

TEST_F(KtDb3dPolylineTest, VertexDxfInputReadsPositionAndFlags)
{
    // The 40 of 9.0 is a group the 3D vertex does not keep; reading must pass over it and still
    // reach the 70 behind it.
    PvEntityDxfGroups groups(db.get(),
                             "100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb3dPolylineVertex\n"
                             "10\n1.0\n20\n2.0\n30\n3.0\n40\n9.0\n70\n48\n",
                             false, "VERTEX");
    // Makes the filer stop at each 100 marker, so every class in the chain reads its own groups
    // and leaves the next marker to the class below it.
    groups.filer->haltAtClassBoundries(true);
    KtDb3dPolylineVertex vertex;
    ASSERT_EQ(vertex.dxfInFields(groups.filer.get()), Tavo::eOk);
    EXPECT_TRUE(vertex.position().isEqualTo(KtGePoint3d(1, 2, 3)));
    // 48 is 32 + 16, the flag word of a control vertex.
    EXPECT_EQ(poly3dTestVertexImp(&vertex)->vertexFlags(), 48);
    EXPECT_EQ(vertex.vertexType(), KtDb::kControlVertex3d);
}

TEST_F(KtDb3dPolylineTest, VertexR12InputTakesTheElevationOnlyWithoutZ)
{
    struct Case
    {
        const char *groups;
        KtGePoint3d position;
    };

    // The 38 follows the 30 in these records, so the reader must remember that a z was given and
    // cannot judge by its value: row three has z = 0 and must not become 5. With neither group, z
    // stays 0.
    const Case cases[] = {{"10\n1.0\n20\n2.0\n38\n5.0\n70\n32\n", KtGePoint3d(1, 2, 5)},
                          {"10\n1.0\n20\n2.0\n30\n3.0\n38\n5.0\n", KtGePoint3d(1, 2, 3)},
                          {"10\n1.0\n20\n2.0\n30\n0.0\n38\n5.0\n", KtGePoint3d(1, 2, 0)},
                          {"10\n1.0\n20\n2.0\n", KtGePoint3d(1, 2, 0)}};
    // Read group by group and read ahead into the queue: both paths tell a 30 of 0 from none.
    for (bool readAhead : {false, true}) {
        for (const Case &c : cases) {
            // Names the failing row and the reading mode, since each record runs twice with the
            // same expected position.
            SCOPED_TRACE(std::string(c.groups) + (readAhead ? " read ahead" : ""));
            PvEntityDxfGroups groups(db.get(), std::string("8\n0\n") + c.groups, readAhead,
                                     "VERTEX");
            KtDb3dPolylineVertex vertex;
            // Calls the R12 reader directly, because these records have no class markers for the
            // ordinary input to follow.
            EXPECT_EQ(poly3dTestVertexImp(&vertex)->dxfInFields_R12(groups.filer.get()), Tavo::eOk);
            EXPECT_TRUE(vertex.position().isEqualTo(c.position))
                    << vertex.position().x << " " << vertex.position().y << " "
                    << vertex.position().z;
        }
    }
}
