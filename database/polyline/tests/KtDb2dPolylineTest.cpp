// The 2D polyline: its type and optional members, the vertex chain, straightening and drawing.

#include "KtDb2dPolyline.h"

#include "KtDb2dPolylineImp.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexImp.h"
#include "KtDbDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyline.h"
#include "KtDbSequenceEnd.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtRxClass.h"
#include "PvEntityTestSupport.h"
#include "PvPlanarTestDraw.h"
#include "TavoGiWorldDraw.h"
#include "TavoGiWorldGeometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Reaches the implementation object behind the polyline, where the tests set raw flag bits and
// read the curve type and the optional members. The cast is unchecked, so the argument has to be a
// real 2D polyline.
KtDb2dPolylineImp *polylineTestImp(KtDb2dPolyline *polyline)
{
    return static_cast<KtDb2dPolylineImp *>(KtDbSystemInternals::getImpObject(polyline));
}

/// The vertices of an in-memory polyline in chain order.
std::vector<KtDb2dVertex *> polylineTestVertices(const KtDb2dPolyline &polyline)
{
    // The pointers are borrowed from the chain, so callers must not delete them while the vertices
    // are still linked. It reads them through entity(), which fits a polyline outside a database;
    // the tests walk a resident polyline by object id instead.
    std::vector<KtDb2dVertex *> vertices;
    // The iterator comes back as a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<KtDbObjectIterator> it(polyline.vertexIterator());
    for (it->start(); !it->done(); it->step())
        vertices.push_back(KtDb2dVertex::cast(it->entity()));
    return vertices;
}

// Builds a vertex of a given type; the type has to go in through the implementation object after
// construction. The parameters are ordered end width, then bulge, while the constructor takes
// bulge, start width, end width. So (1, 0, kCurveFitVertex2d, 1.0, 0.3) yields bulge 0.3, start
// width 0 and end width 1.0. The caller owns the result until it is appended.
KtDb2dVertex *polylineTestVertex(double x, double y, KtDb::Vertex2dType type, double endWidth = 0.0,
                                 double bulge = 0.0)
{
    auto *vertex = new KtDb2dVertex(KtGePoint3d(x, y, 0), bulge, 0.0, endWidth);
    static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex))->setVertexType(type);
    return vertex;
}

/// Both world draw and world geometry of the drawing engine; counts the 2D polyline primitive
/// and notes the fill type the polyline chose for it.
class PolylineTestEngineBase : public TavoGiWorldDraw, public TavoGiWorldGeometry
{
public:
    // One object plays both roles, so it returns itself. The method is const but must give out a
    // non-const reference, which is why the cast is needed.
    KtGiWorldGeometry &geometry() const override
    {
        return *const_cast<PolylineTestEngineBase *>(this);
    }

    TavoGiWorldGeometry &tavoGeometry() const override
    {
        return *const_cast<PolylineTestEngineBase *>(this);
    }

    // The tests read the fill through subEntityTraits() instead. Drawing code that asks for these
    // traits ends the whole test program, not just the current test.
    TavoGiSubEntityTraits &tavoSubEntTraits() const override { std::abort(); }

    bool pline2d(KtDb2dPolyline *polyline, TavoGiWorldDraw *worldDraw, std::uint32_t fromIndex,
                 std::uint32_t segmentCount) const override
    {
        ++pline2dCalls;
        drawn = polyline;
        // The fill has to be sampled here, inside the primitive: once worldDraw returns, the
        // traits are expected to hold their earlier value again.
        fillDuringDraw = worldDraw->subEntityTraits().fillType();
        EXPECT_EQ(fromIndex, 0u);
        EXPECT_EQ(segmentCount, 0u);
        // The tests still expect worldDraw to return true, so this false must not come through as
        // its result.
        return false;
    }

    bool pline3d(KtDb3dPolyline *, TavoGiWorldDraw *, std::uint32_t, std::uint32_t) const override
    {
        return false;
    }

    bool plinelw(KtDbPolyline *, TavoGiWorldDraw *, std::uint32_t, std::uint32_t) const override
    {
        return false;
    }

    bool drawHatch(KtDbHatch *, TavoGiWorldDraw *) const override { return false; }

    void setExtents(const KtGePoint3d *) const override {}

    // The primitives are const overrides, so what they record has to be mutable. The fill starts
    // at kKtGiFillNever, which means a draw that does not reach pline2d cannot pass for the
    // expected kKtGiFillAlways.
    mutable int pline2dCalls = 0;
    mutable KtDb2dPolyline *drawn = nullptr;
    mutable KtGiFillType fillDuringDraw = kKtGiFillNever;
};

using PolylineTestEngine = PvPlanarRecorder<PolylineTestEngineBase>;

/// A world draw without the engine that records each lightweight polyline handed to pline.
class PolylineTestPlineDraw : public PvPlanarWorldDraw
{
public:
    // A snapshot by value, because the lightweight polyline passed to pline is temporary and must
    // not be referred to after the call.
    struct Pline
    {
        std::vector<KtGePoint2d> points;
        std::vector<double> bulges;
        // One entry per vertex, with the start width in x and the end width in y.
        std::vector<KtGePoint2d> widths;
        bool closed = false;
        // Tells whether a constant width could be read at all; constantWidth has a meaning only
        // when this is true.
        bool constant = false;
        double constantWidth = 0.0;
        double elevation = 0.0;
        KtGiFillType fill = kKtGiFillNever;
    };

    bool pline(const KtDbPolyline &polyline, std::uint32_t fromIndex,
               std::uint32_t segmentCount) const override
    {
        EXPECT_EQ(fromIndex, 0u);
        EXPECT_EQ(segmentCount, 0u);
        Pline drawn;
        // Points, bulges and widths grow together, so one index addresses the same vertex in all
        // three vectors.
        for (unsigned int i = 0; i < polyline.numVerts(); ++i) {
            KtGePoint2d point;
            double bulge = 0.0;
            double startWidth = 0.0;
            double endWidth = 0.0;
            EXPECT_EQ(polyline.getPointAt(i, point), Tavo::eOk);
            EXPECT_EQ(polyline.getBulgeAt(i, bulge), Tavo::eOk);
            EXPECT_EQ(polyline.getWidthsAt(i, startWidth, endWidth), Tavo::eOk);
            drawn.points.push_back(point);
            drawn.bulges.push_back(bulge);
            drawn.widths.emplace_back(startWidth, endWidth);
        }
        drawn.closed = polyline.isClosed();
        // The call fills in the width and its status becomes the flag. Widths of 0.5 throughout
        // give true and 0.5; a single end width of 1.0 among them gives false.
        drawn.constant = polyline.getConstantWidth(drawn.constantWidth) == Tavo::eOk;
        drawn.elevation = polyline.elevation();
        drawn.fill = traits.fillType();
        plines.push_back(drawn);
        return false;
    }

    mutable std::vector<Pline> plines;
};

} // namespace

class KtDb2dPolylineTest : public PvEntityDatabaseTest
{
protected:
    // Gives the database a current layer and a current linetype before each test. The base SetUp
    // has to run first, because db is used right after it.
    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        auto *layer = new KtDbLayerTableRecord;
        ASSERT_EQ(layer->setName(L"0"), Tavo::eOk);
        ASSERT_EQ(db->setClayer(addRecord(layer)), Tavo::eOk);
        ASSERT_EQ(db->setCeltype(addRecord(new KtDbLinetypeTableRecord)), Tavo::eOk);
        // The test framework creates a new fixture object for each test, while class registration
        // belongs to the whole process. The static flag therefore outlives the fixture and lets
        // the block run once.
        static bool registered = false;
        if (!registered) {
            // The graphics module registers the engine's classes; here the test does.
            (void)KtGiCommonDraw::rxInit();
            (void)KtGiWorldDraw::rxInit();
            (void)KtGiGeometry::rxInit();
            (void)KtGiWorldGeometry::rxInit();
            (void)TavoGiWorldDraw::rxInit();
            (void)TavoGiWorldGeometry::rxInit();
            // Has to follow the rxInit calls, since it builds the hierarchy from the classes
            // registered so far.
            ktrxBuildClassHierarchy();
            registered = true;
        }
    }

    // Adds the record, closes it and returns its id; after that the record is to be reached by id,
    // not by the pointer passed in. EXPECT is used because the fatal ASSERT macros do not compile
    // in a function that returns a value.
    KtDbObjectId addRecord(KtDbObject *record)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, record), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        return id;
    }
};

TEST_F(KtDb2dPolylineTest, PolyTypeFollowsFlagsAndCurveType)
{
    struct Case
    {
        const char *name;
        KtDb::Poly2dType set;
        // Expected flag bits without the closed bit. Each case closes the polyline first, so 1 is
        // added in the comparison: curve fit gives 2 | 1 = 3.
        std::uint16_t flags;
        std::int16_t curveType;
    };

    const Case cases[] = {
            {"simple", KtDb::kSimplePoly2d, 0, 0},
            {"curve fit", KtDb::kFitCurvePoly2d, 2, 0},
            {"quadratic", KtDb::kQuadSplinePoly2d, 4, 5},
            {"cubic", KtDb::kCubicSplinePoly2d, 4, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDb2dPolyline polyline;
        ASSERT_EQ(polyline.makeClosed(), Tavo::eOk);
        // Starting from the cubic type shows that a later call clears the old type's bits. The
        // flags are 4 | 1 = 5 here; the curve fit case must then end at 3, not 7, and the closed
        // bit must survive both calls.
        ASSERT_EQ(polyline.setPolyType(KtDb::kCubicSplinePoly2d), Tavo::eOk);
        ASSERT_EQ(polyline.setPolyType(c.set), Tavo::eOk);
        EXPECT_EQ(polyline.polyType(), c.set);
        EXPECT_EQ(polylineTestImp(&polyline)->polylineFlags(), c.flags | 1);
        // Both spline types share flag bit 4 and differ only in curve type, 5 or 6. For the other
        // two cases the zero in the table means that the curve type is not checked.
        if (c.curveType != 0) {
            EXPECT_EQ(polylineTestImp(&polyline)->curveType(), c.curveType);
        }
    }
    KtDb2dPolyline polyline;
    polylineTestImp(&polyline)->setPolylineFlags(6); // curve fit is tested first
    EXPECT_EQ(polyline.polyType(), KtDb::kFitCurvePoly2d);
    EXPECT_EQ(polyline.setPolyType(static_cast<KtDb::Poly2dType>(4)), Tavo::eInvalidInput);
    EXPECT_EQ(polyline.convertToPolyType(static_cast<KtDb::Poly2dType>(-1)), Tavo::eInvalidInput);
    // The two rejected calls must leave the polyline as it was, with both bits 2 and 4 still set.
    EXPECT_EQ(polylineTestImp(&polyline)->polylineFlags(), 6);
}

TEST_F(KtDb2dPolylineTest, ThicknessAndNormalAreStoredOnlyAwayFromTheirDefaults)
{
    KtDb2dPolyline polyline;
    KtDb2dPolylineImp *imp = polylineTestImp(&polyline);
    ASSERT_EQ(polyline.setThickness(2.0), Tavo::eOk);
    ASSERT_EQ(polyline.setNormal(KtGeVector3d(0, 0, 2)), Tavo::eOk); // stored as given
    EXPECT_EQ(imp->optionalMembers(),
              KtDb2dPolylineImp::kHasThickness | KtDb2dPolylineImp::kHasNormal);
    EXPECT_TRUE(polyline.normal().isEqualTo(KtGeVector3d(0, 0, 2)));
    // Going back to the default has to remove the stored member, not store the default value. The
    // optional members then read 0, and the getters supply the Z axis and zero thickness
    // themselves.
    ASSERT_EQ(polyline.setNormal(KtGeVector3d::kZAxis), Tavo::eOk);
    ASSERT_EQ(polyline.setThickness(0.0), Tavo::eOk);
    EXPECT_EQ(imp->optionalMembers(), 0);
    EXPECT_TRUE(polyline.normal().isEqualTo(KtGeVector3d::kZAxis));
    EXPECT_DOUBLE_EQ(polyline.thickness(), 0.0);
}

TEST_F(KtDb2dPolylineTest, ArrayConstructorAndVertexPositionInThePlane)
{
    KtArray<KtGePoint3d> points;
    // The points have z 5 while the elevation passed below is 3, so the later checks can tell
    // which of the two a position came from.
    points.append(KtGePoint3d(0, 0, 5));
    points.append(KtGePoint3d(2, 0, 5));
    KtArray<double> bulges;
    // One bulge for two vertices: the vertex without an entry gets bulge 0.
    bulges.append(1.0);
    KtDb2dPolyline polyline(KtDb::kSimplePoly2d, points, 3.0, true, 0.5, 0.25, &bulges);
    EXPECT_TRUE(polyline.isClosed());
    EXPECT_DOUBLE_EQ(polyline.elevation(), 3.0);
    EXPECT_DOUBLE_EQ(polyline.defaultStartWidth(), 0.5);
    const std::vector<KtDb2dVertex *> vertices = polylineTestVertices(polyline);
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_DOUBLE_EQ(vertices[0]->bulge(), 1.0);
    EXPECT_DOUBLE_EQ(vertices[1]->bulge(), 0.0);
    EXPECT_DOUBLE_EQ(vertices[1]->endWidth(), 0.25);
    EXPECT_DOUBLE_EQ(vertices[1]->position().z, 5.0); // the vertex keeps what it was given

    // The elevation replaces the vertex's z unless flag bit 8 keeps it; the normal maps to world.
    EXPECT_TRUE(polyline.vertexPosition(*vertices[1]).isEqualTo(KtGePoint3d(2, 0, 3)));
    // The bit is added to the existing flags so that the closed bit stays: 1 | 8 = 9. Setting the
    // flags to 1 further down drops the bit again, and the elevation takes over from the vertex's
    // z.
    polylineTestImp(&polyline)->setPolylineFlags(polylineTestImp(&polyline)->polylineFlags() | 8);
    EXPECT_TRUE(polyline.vertexPosition(*vertices[1]).isEqualTo(KtGePoint3d(2, 0, 5)));
    polylineTestImp(&polyline)->setPolylineFlags(1);
    ASSERT_EQ(polyline.setNormal(KtGeVector3d::kXAxis), Tavo::eOk);
    // The expected point is put together in plane coordinates, with the elevation as z, and only
    // then mapped to world. With the X axis as normal, the elevation of 3 becomes a world x of 3.
    KtGePoint3d expected(2, 0, 3);
    expected.transformBy(KtGeMatrix3d::planeToWorld(KtGeVector3d::kXAxis));
    EXPECT_TRUE(polyline.vertexPosition(*vertices[1]).isEqualTo(expected));
    KtGePlane plane;
    KtDb::Planarity planarity = KtDb::kNonPlanar;
    ASSERT_EQ(polyline.getPlane(plane, planarity), Tavo::eOk);
    EXPECT_EQ(planarity, KtDb::kPlanar);
    EXPECT_TRUE(plane.normal().isParallelTo(KtGeVector3d::kXAxis));
    // The plane lies 3 along its normal, so the origin is behind it and the signed distance is -3.
    // A plane laid through the origin would give 0.
    EXPECT_NEAR(plane.signedDistanceTo(KtGePoint3d::kOrigin), -3.0, 1e-12);
}

TEST_F(KtDb2dPolylineTest, ChainOperationsInMemoryAndInADatabase)
{
    KtDb2dPolyline polyline;
    KtDbObjectId id;
    auto *a = new KtDb2dVertex(KtGePoint3d(1, 0, 0));
    auto *b = new KtDb2dVertex(KtGePoint3d(2, 0, 0));
    EXPECT_EQ(polyline.appendVertex(nullptr), Tavo::eNullEntityPointer);
    // The overload that returns an id needs a polyline in a database. The failed call does not
    // take the vertex, which is why the same one can be appended on the next line.
    EXPECT_EQ(polyline.appendVertex(id, a), Tavo::eNoDatabase);
    ASSERT_EQ(polyline.appendVertex(a), Tavo::eOk);
    ASSERT_EQ(polyline.insertVertexAt(nullptr, b), Tavo::eOk); // at the front
    EXPECT_EQ(polylineTestVertices(polyline), (std::vector<KtDb2dVertex *>{b, a}));
    EXPECT_EQ(polylineTestImp(&polyline)->remove(nullptr), Tavo::eInvalidInput);
    ASSERT_EQ(polylineTestImp(&polyline)->remove(b), Tavo::eOk);
    // Once removed from the chain, the vertex belongs to the caller again and has to be deleted
    // here. Vertex a stays linked and is left to the polyline.
    delete b;
    EXPECT_EQ(polylineTestVertices(polyline), (std::vector<KtDb2dVertex *>{a}));

    // In a database: ids, insertion after a vertex by id, the sequence end.
    auto *resident = new KtDb2dPolyline;
    KtDbObjectId polylineId;
    ASSERT_EQ(db->addKtDbObject(polylineId, resident), Tavo::eOk);
    resident->setDatabaseDefaults(db.get());
    KtDbObjectId first, second, third;
    // Only the outer two vertices are appended, at x 0 and 2, so that the later insertion has a
    // real gap to fill.
    for (auto [id, x] : {std::pair<KtDbObjectId *, double>{&first, 0}, {&third, 2}}) {
        auto *vertex = new KtDb2dVertex(KtGePoint3d(x, 0, 0));
        ASSERT_EQ(resident->appendVertex(*id, vertex), Tavo::eOk);
        // Appending to a resident polyline leaves the vertex open, so it has to be closed before
        // it is reached by id again.
        EXPECT_EQ(vertex->close(), Tavo::eOk);
    }
    auto *middle = new KtDb2dVertex(KtGePoint3d(1, 0, 0));
    // The first argument receives the new id and the second names the vertex to insert after.
    // Swapping them would still compile.
    ASSERT_EQ(resident->insertVertexAt(second, first, middle), Tavo::eOk);
    EXPECT_EQ(middle->close(), Tavo::eOk);
    std::vector<KtDbObjectId> ids;
    std::unique_ptr<KtDbObjectIterator> it(resident->vertexIterator());
    for (it->start(); !it->done(); it->step())
        ids.push_back(it->objectId());
    EXPECT_EQ(ids, (std::vector<KtDbObjectId>{first, second, third}));
    KtDbSequenceEnd *seqEnd = nullptr;
    // The test adds no sequence end of its own, so the polyline must have provided one along with
    // its vertices.
    ASSERT_EQ(resident->openSequenceEnd(seqEnd, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(seqEnd->close(), Tavo::eOk);
    KtDb2dVertex *opened = nullptr;
    ASSERT_EQ(resident->openVertex(opened, second, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(opened->position().isEqualTo(KtGePoint3d(1, 0, 0)));
    EXPECT_EQ(opened->close(), Tavo::eOk);
    EXPECT_EQ(resident->close(), Tavo::eOk);
}

// Straightening drops every generated vertex; a kept vertex ends with the end width of the last
// curve-fit vertex behind it, and a spline frame vertex becomes a simple one.
TEST_F(KtDb2dPolylineTest, StraightenRemovesGeneratedVerticesAndCarriesEndWidths)
{
    // Runs the same chain twice, because vertices are reached and released differently in the two
    // settings: by pointer in memory, by id with open and close in a database.
    for (const bool resident : {false, true}) {
        SCOPED_TRACE(resident ? "in a database" : "in memory");
        auto *polyline = new KtDb2dPolyline;
        KtDbObjectId polylineId;
        if (resident) {
            ASSERT_EQ(db->addKtDbObject(polylineId, polyline), Tavo::eOk);
            polyline->setDatabaseDefaults(db.get());
        }
        auto append = [&](KtDb2dVertex *vertex) {
            if (!resident) {
                ASSERT_EQ(polyline->appendVertex(vertex), Tavo::eOk);
                return;
            }
            KtDbObjectId id;
            ASSERT_EQ(polyline->appendVertex(id, vertex), Tavo::eOk);
            EXPECT_EQ(vertex->close(), Tavo::eOk);
        };
        // The first vertex has end width 0 and is followed by curve-fit vertices with 1.0 and 2.0,
        // so it must end with 2.0. The frame vertex at x 3 is followed only by a spline-fit
        // vertex, whose 7.0 must not be carried over, so it keeps 0. The bulges 0.5 and 0.2 are
        // there to be reset to 0.
        append(polylineTestVertex(0, 0, KtDb::kSimpleVertex2d, 0.0, 0.5));
        append(polylineTestVertex(1, 0, KtDb::kCurveFitVertex2d, 1.0, 0.3));
        append(polylineTestVertex(2, 0, KtDb::kCurveFitVertex2d, 2.0));
        append(polylineTestVertex(3, 0, KtDb::kSplineCtlVertex2d, 0.0, 0.2));
        append(polylineTestVertex(4, 0, KtDb::kSplineFitVertex2d, 7.0));
        ASSERT_EQ(polyline->setPolyType(KtDb::kFitCurvePoly2d), Tavo::eOk);

        ASSERT_EQ(polyline->straighten(), Tavo::eOk);
        EXPECT_EQ(polyline->polyType(), KtDb::kSimplePoly2d);
        std::vector<KtGePoint3d> positions;
        std::vector<double> endWidths, bulges;
        std::vector<KtDb::Vertex2dType> types;
        std::unique_ptr<KtDbObjectIterator> it(polyline->vertexIterator());
        for (it->start(); !it->done(); it->step()) {
            KtDb2dVertex *vertex = nullptr;
            if (resident) {
                ASSERT_EQ(polyline->openVertex(vertex, it->objectId(), KtDb::kForRead), Tavo::eOk);
            } else {
                vertex = KtDb2dVertex::cast(it->entity());
            }
            positions.push_back(vertex->position());
            endWidths.push_back(vertex->endWidth());
            bulges.push_back(vertex->bulge());
            types.push_back(vertex->vertexType());
            if (resident) {
                EXPECT_EQ(vertex->close(), Tavo::eOk);
            }
        }
        // A fatal check, since positions[1] is read next and would be out of range if too many
        // vertices had been dropped.
        ASSERT_EQ(positions.size(), 2u);
        EXPECT_TRUE(positions[1].isEqualTo(KtGePoint3d(3, 0, 0)));
        EXPECT_EQ(endWidths, (std::vector<double>{2.0, 0.0}));
        EXPECT_EQ(bulges, (std::vector<double>{0.0, 0.0}));
        EXPECT_EQ(types,
                  (std::vector<KtDb::Vertex2dType>{KtDb::kSimpleVertex2d, KtDb::kSimpleVertex2d}));
        // A resident polyline belongs to the database and is only closed; the one in memory is
        // still the test's own and has to be deleted.
        if (resident)
            EXPECT_EQ(polyline->close(), Tavo::eOk);
        else
            delete polyline;
    }
}

TEST_F(KtDb2dPolylineTest, ConvertToSimpleKeepsBulges)
{
    KtDb2dPolyline polyline;
    ASSERT_EQ(polyline.appendVertex(polylineTestVertex(0, 0, KtDb::kSimpleVertex2d, 0.0, 1.0)),
              Tavo::eOk);
    ASSERT_EQ(polyline.appendVertex(polylineTestVertex(1, 0, KtDb::kCurveFitVertex2d)), Tavo::eOk);
    ASSERT_EQ(polyline.setPolyType(KtDb::kFitCurvePoly2d), Tavo::eOk);
    // Converting to the simple type also drops the curve-fit vertex, but unlike straighten() it
    // leaves the bulge of the kept vertex at 1.0.
    ASSERT_EQ(polyline.convertToPolyType(KtDb::kSimplePoly2d), Tavo::eOk);
    const std::vector<KtDb2dVertex *> vertices = polylineTestVertices(polyline);
    ASSERT_EQ(vertices.size(), 1u);
    EXPECT_DOUBLE_EQ(vertices[0]->bulge(), 1.0);
}

// The fill type chosen for the polyline is the traits' own again afterwards, whatever the kind
// of polyline; it used to stay changed for every polyline that was not spline-fit.
TEST_F(KtDb2dPolylineTest, WorldDrawHandsOverToTheEngineAndRestoresTheFillType)
{
    struct Case
    {
        const char *name;
        KtDb::Poly2dType type;
    };

    const Case cases[] = {{"simple", KtDb::kSimplePoly2d},
                          {"curve fit", KtDb::kFitCurvePoly2d},
                          {"spline fit", KtDb::kCubicSplinePoly2d}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDb2dPolyline polyline;
        ASSERT_EQ(polyline.appendVertex(polylineTestVertex(0, 0, KtDb::kSimpleVertex2d)),
                  Tavo::eOk);
        ASSERT_EQ(polyline.setPolyType(c.type), Tavo::eOk);
        PolylineTestEngine engine;
        // Starts from a fill other than the one expected during drawing, so that both the change
        // and the return to the old value show up.
        engine.traits.setFillType(kKtGiFillNever);
        EXPECT_TRUE(polyline.worldDraw(&engine));
        EXPECT_EQ(engine.pline2dCalls, 1);
        EXPECT_EQ(engine.drawn, &polyline);
        EXPECT_EQ(engine.fillDuringDraw, kKtGiFillAlways); // no database: always fill
        EXPECT_EQ(engine.traits.fillType(), kKtGiFillNever);
    }
}

// Any other world draw gets the polyline as a temporary lightweight polyline through its wide
// polyline primitive: fit vertices only, bulges, widths, closed flag and elevation carried over.
TEST_F(KtDb2dPolylineTest, WorldDrawWithoutTheEngineDrawsALightweightCopy)
{
    struct Case
    {
        const char *name;
        double secondStart;
        double secondEnd;
        bool constant;
    };

    // The first vertex is 0.5 wide at both ends in both cases. A second vertex going from 0.5 to
    // 1.0 is enough to make the width no longer constant.
    const Case cases[] = {{"all widths 0.5", 0.5, 0.5, true}, {"varying widths", 0.5, 1.0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDb2dPolyline polyline;
        ASSERT_EQ(polyline.appendVertex(new KtDb2dVertex(KtGePoint3d(0, 0, 0), 1.0, 0.5, 0.5)),
                  Tavo::eOk);
        ASSERT_EQ(polyline.appendVertex(
                          new KtDb2dVertex(KtGePoint3d(2, 0, 0), 0.0, c.secondStart, c.secondEnd)),
                  Tavo::eOk);
        ASSERT_EQ(polyline.makeClosed(), Tavo::eOk);
        ASSERT_EQ(polyline.setElevation(3.0), Tavo::eOk);

        PolylineTestPlineDraw draw;
        draw.traits.setFillType(kKtGiFillNever);
        EXPECT_TRUE(polyline.worldDraw(&draw));
        ASSERT_EQ(draw.plines.size(), 1u);
        const PolylineTestPlineDraw::Pline &drawn = draw.plines[0];
        ASSERT_EQ(drawn.points.size(), 2u);
        EXPECT_TRUE(drawn.points[1].isEqualTo(KtGePoint2d(2, 0)));
        EXPECT_DOUBLE_EQ(drawn.bulges[0], 1.0);
        EXPECT_TRUE(drawn.closed);
        EXPECT_DOUBLE_EQ(drawn.elevation, 3.0);
        EXPECT_EQ(drawn.constant, c.constant);
        if (c.constant) {
            EXPECT_DOUBLE_EQ(drawn.constantWidth, 0.5);
        }
        EXPECT_DOUBLE_EQ(drawn.widths[1].x, c.secondStart);
        EXPECT_DOUBLE_EQ(drawn.widths[1].y, c.secondEnd);
        EXPECT_EQ(drawn.fill, kKtGiFillAlways);
        EXPECT_EQ(draw.traits.fillType(), kKtGiFillNever);
        // This log is where the spline frame arrives in the next test. A simple polyline has no
        // frame, so nothing may be drawn there.
        EXPECT_TRUE(draw.log.polylines.empty());
    }
}

TEST_F(KtDb2dPolylineTest, WorldDrawWithoutTheEngineDrawsFitVerticesAndTheSplineFrame)
{
    KtDb2dPolyline polyline;
    // Frame and fit vertices alternate on purpose: the drawing has to pick them by vertex type, as
    // their place in the chain does not separate them.
    ASSERT_EQ(polyline.appendVertex(polylineTestVertex(0, 0, KtDb::kSplineCtlVertex2d)), Tavo::eOk);
    ASSERT_EQ(polyline.appendVertex(polylineTestVertex(1, 0, KtDb::kSplineFitVertex2d)), Tavo::eOk);
    ASSERT_EQ(polyline.appendVertex(polylineTestVertex(2, 1, KtDb::kSplineCtlVertex2d)), Tavo::eOk);
    ASSERT_EQ(polyline.appendVertex(polylineTestVertex(2, 2, KtDb::kSplineFitVertex2d)), Tavo::eOk);
    ASSERT_EQ(polyline.setPolyType(KtDb::kQuadSplinePoly2d), Tavo::eOk);
    ASSERT_EQ(polyline.makeClosed(), Tavo::eOk);
    ASSERT_EQ(polyline.setElevation(1.0), Tavo::eOk);

    // Without a database anywhere no frame is drawn: only the two fit vertices.
    PolylineTestPlineDraw plain;
    EXPECT_TRUE(polyline.worldDraw(&plain));
    ASSERT_EQ(plain.plines.size(), 1u);
    ASSERT_EQ(plain.plines[0].points.size(), 2u);
    EXPECT_TRUE(plain.plines[0].points[0].isEqualTo(KtGePoint2d(1, 0)));
    EXPECT_TRUE(plain.plines[0].points[1].isEqualTo(KtGePoint2d(2, 2)));
    EXPECT_TRUE(plain.log.polylines.empty());

    ASSERT_EQ(db->setSplframe(true), Tavo::eOk);
    PolylineTestPlineDraw framed;
    // The polyline itself is in no database, so the frame setting can reach it only through the
    // draw context. Setting splframe on db would change nothing without this line.
    framed.drawContext.setDatabase(db.get());
    EXPECT_TRUE(polyline.worldDraw(&framed));
    // The frame comes in addition to the curve: the fit vertices still go through pline, while the
    // frame goes through the plain polyline primitive.
    EXPECT_EQ(framed.plines.size(), 1u);
    ASSERT_EQ(framed.log.polylines.size(), 1u);
    const std::vector<KtGePoint3d> &frame = framed.log.polylines.back();
    // Two control vertices plus the repeated first one make three points. They are 3D points, so
    // the elevation of 1 shows up as their z.
    ASSERT_EQ(frame.size(), 3u); // the closed frame repeats its first point
    EXPECT_TRUE(frame[0].isEqualTo(KtGePoint3d(0, 0, 1)));
    EXPECT_TRUE(frame[1].isEqualTo(KtGePoint3d(2, 1, 1)));
    EXPECT_TRUE(frame[2].isEqualTo(frame[0]));
    // The traits are read after worldDraw has returned, so the continuous linetype must still be
    // set at that point.
    EXPECT_EQ(framed.traits.lineTypeId(), db->continuousLinetype());
}
