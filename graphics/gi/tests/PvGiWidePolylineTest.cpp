// Regeneration of wide, bulged and thick polylines: outline records, joints, the degrade
// record, the linetype roads and the markers of 2D polylines.

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyline.h"
#include "KtGeCurve3d.h"
#include "KtGeInterval.h"
#include "KtGeLineSeg3d.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoPlineDegradeRecord.h"
#include "PvDoPolyline2dDoubleRecord.h"
#include "PvDoPolyline3dRecord.h"
#include "PvDoTraitRecord.h"
#include "PvGiContextImpl.h"
#include "PvGiFixtureSupport.h"
#include "PvGiLinetypeEngineImpl.h"
#include "PvGiPolyline.h"
#include "PvGsTestFakes.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using PvGiFixtureSupport::ShellRecorder;

/// Keeps the pieces the linetype engine is given and answers that it drew them.
class PieceEngineRecorder : public PvGiLinetypeEngineImpl
{
public:
    using PvGiLinetypeEngineImpl::tessellate;

    // Reduces a curve to the point at the upper end of its parameter interval, which is enough to
    // tell where a pass over several segments stopped. The record pointer is stored as it comes
    // and not copied, so a test may read through it only as long as the record itself exists.
    bool tessellate(const KtGeCurve3d &curve, const KtGeVector3d *, double width,
                    PvGiWorldDrawImpl *, const KtDbLinetypeTableRecord *record, double) override
    {
        KtGeInterval interval;
        curve.getInterval(interval);
        curves.push_back({curve.evalPoint(interval.upperBound()), width});
        records.push_back(record);
        return true;
    }

    // Only the start width is kept, so a tapered piece would look like a uniform one here; the
    // test reading these pieces uses equal start and end widths. The linetype record is not noted
    // for segments.
    bool tessellate(const KtGeLineSeg3d &segment, const KtGeMatrix3d &, double startWidth, double,
                    PvGiWorldDrawImpl *, const KtDbLinetypeTableRecord *, double) override
    {
        segments.push_back({segment.endPoint(), startWidth});
        return true;
    }

    struct Piece
    {
        KtGePoint3d end;
        double width;
    };

    std::vector<Piece> curves;
    std::vector<Piece> segments;
    // Runs parallel to curves, one entry per curve call; the segment overload adds nothing to it.
    std::vector<const KtDbLinetypeTableRecord *> records;
};

// Binds one view, one world draw and one display object for a single drawing. The view is declared
// first, so it outlives the world draw that holds its address.
struct WideFixture
{
    explicit WideFixture(int mode = 0)
    {
        PvGiFixtureSupport::lookDown(view, mode);
        view.setWcsTo2dLimit(KtGeMatrix3d::kIdentity);
        // 100 pixels over a field of 10 units make 10 pixels per unit. The linetype tests depend
        // on this ratio: they change the field to push a pattern below one pixel.
        view.setViewport(0, 0, 100, 100);
        view.setField(10, 10);
        worldDraw.setCurrentGsView(&view);
        worldDraw.pushCurrentDisplayObject(&object);
        // No test below changes the fill type, so outlines are always requested as filled.
        worldDraw.subEntityTraits().setFillType(kKtGiFillAlways);
    }

    // The destructor body runs before the members are destroyed, so the object leaves the stack
    // while both it and the world draw still exist.
    ~WideFixture() { worldDraw.popCurrentDisplayObject(); }

    /// The geometry records, trait records left out.
    std::vector<PvDoDisplayRecord *> records()
    {
        return PvGiFixtureSupport::geometryRecords(object);
    }

    // Selects with dynamic_cast, so records of classes derived from T are returned as well, in
    // drawing order. To tell a base class from a derived one a test has to compare typeid, as the
    // long polyline test does.
    template <class T> std::vector<T *> recordsOf()
    {
        std::vector<T *> out;
        for (PvDoDisplayRecord *r : records())
            if (auto *t = dynamic_cast<T *>(r))
                out.push_back(t);
        return out;
    }

    bool draw(KtDbPolyline &polyline) { return worldDraw.plinelw(&polyline, nullptr, 0, 0); }

    PvFakeGsView view;
    ShellRecorder worldDraw;
    PvDoComplexDisplayObject object;
};

// An aggregate whose trailing fields default to zero, so {10, 0} is a vertex without bulge or
// width. Bulge and widths describe the segment that starts at the vertex; on the last vertex of an
// open polyline they have no effect.
struct Vertex
{
    double x;
    double y;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
};

// Expects an empty polyline: index i then equals the current vertex count, so each call appends.
void build(KtDbPolyline &polyline, const std::vector<Vertex> &vertices, bool closed = false)
{
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex &v = vertices[i];
        (void)polyline.addVertexAt(static_cast<unsigned int>(i), KtGePoint2d(v.x, v.y), v.bulge,
                                   v.startWidth, v.endWidth);
    }
    polyline.setClosed(closed);
}

// Both overloads compare with an absolute tolerance of 1e-9, meant for coordinates of the small
// sizes used here.
void expectAt(const PvGrPoint2d<double> &p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

void expectAt(const KtGePoint3d &p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

} // namespace

// Mode 2 yields 3D polygon records, which carry the elevation as z; the same kind of segment gives
// 2D records in mode 0.
TEST(PvGiWidePolyline, TaperedSegmentAtItsElevation)
{
    WideFixture f(2);
    KtDbPolyline polyline;
    // The width runs from 2 to 4 along x, so the half widths are 1 and 2: the outline starts at y
    // = -1 and 1 and ends at y = 2 and -2. The fifth point repeats the first to close it.
    build(polyline, {{0, 0, 0, 2, 4}, {10, 0}});
    polyline.setElevation(5);
    EXPECT_TRUE(f.draw(polyline));
    auto polygons = f.recordsOf<PvDoPolygon3dRecord>();
    ASSERT_EQ(polygons.size(), 1u);
    ASSERT_EQ(polygons[0]->pointCount(), 5);
    const KtGePoint3d *p = polygons[0]->points();
    expectAt(p[0], 0, -1, 5);
    expectAt(p[1], 0, 1, 5);
    expectAt(p[2], 10, 2, 5);
    expectAt(p[3], 10, -2, 5);
    expectAt(p[4], 0, -1, 5);
    // Per-vertex widths leave no degrade record and no thin line.
    EXPECT_EQ(f.records().size(), 1u);
}

TEST(PvGiWidePolyline, ClosedSquareMitresEveryCornerAndLeavesItsDegradeRecord)
{
    WideFixture f(0);
    KtDbPolyline polyline;
    build(polyline, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    (void)polyline.setConstantWidth(1.0);
    EXPECT_TRUE(f.draw(polyline));

    auto records = f.records();
    // One degrade record followed by one outline for each of the four sides.
    ASSERT_EQ(records.size(), 5u);
    auto *degrade = dynamic_cast<PvDoPlineDegrade2dDoubleRecord *>(records[0]);
    ASSERT_TRUE(degrade);
    // The centre line of a closed polyline returns to its start, so four vertices give five
    // points.
    ASSERT_EQ(degrade->pointCount(), 5);
    const double centre[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    for (int i = 0; i < 5; ++i)
        expectAt(degrade->points()[i], centre[i][0], centre[i][1]);
    EXPECT_EQ(degrade->maxWidth(), 1.0);
    // The skip record is the last outline, so the link reaches over all four sides drawn after the
    // degrade record.
    EXPECT_EQ(degrade->getSkipRecord(), records.back());

    // Each side's outline ends in the mitre points of its two corners.
    const double corners[4][4][2] = {
            {{-0.5, -0.5}, {0.5, 0.5}, {9.5, 0.5}, {10.5, -0.5}},
            {{10.5, -0.5}, {9.5, 0.5}, {9.5, 9.5}, {10.5, 10.5}},
            {{10.5, 10.5}, {9.5, 9.5}, {0.5, 9.5}, {-0.5, 10.5}},
            {{-0.5, 10.5}, {0.5, 9.5}, {0.5, 0.5}, {-0.5, -0.5}},
    };
    // At the corner (10, 0) the half width is 0.5: the outer edges y = -0.5 and x = 10.5 meet at
    // (10.5, -0.5), the inner edges at (9.5, 0.5). Neighbouring sides share these two points, so
    // there is neither gap nor overlap.
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        auto *quad = dynamic_cast<PvDoPolygon2dDoubleRecord *>(records[1 + side]);
        ASSERT_TRUE(quad);
        ASSERT_EQ(quad->pointCount(), 5);
        // The closing fifth point is covered by the count only; its position is not compared.
        for (int i = 0; i < 4; ++i)
            expectAt(quad->points()[i], corners[side][i][0], corners[side][i][1]);
    }
}

// Bulge 1 is the tangent of a quarter of the included angle, so the arc spans 180 degrees and the
// chord of 4 gives radius 2. A width of 10 would put the edges at radii -3 and 7; limited to the
// diameter 4 they lie at 0 and 4.
TEST(PvGiWidePolyline, ArcWidthIsLimitedToItsDiameter)
{
    WideFixture f(0);
    KtDbPolyline polyline;
    // A half circle of radius 2 about (2, 0), 10 wide.
    build(polyline, {{0, 0, 1, 10, 10}, {4, 0}});
    EXPECT_TRUE(f.draw(polyline));
    auto quads = f.recordsOf<PvDoPolygon2dDoubleRecord>();
    ASSERT_GE(quads.size(), 2u);
    // The starting values lie outside the expected results, so the extremes must come from real
    // outline points.
    double nearest = 1e9;
    double farthest = 0;
    for (auto *quad : quads) {
        // The pieces of an arc hold four points without a repeated first one, unlike the
        // five-point outlines of straight sides.
        ASSERT_EQ(quad->pointCount(), 4);
        for (int i = 0; i < 4; ++i) {
            // The distance is taken from the arc's centre (2, 0), which turns each outline point
            // into its radius.
            const double d = std::hypot(quad->points()[i].x - 2, quad->points()[i].y);
            nearest = std::min(nearest, d);
            farthest = std::max(farthest, d);
        }
    }
    EXPECT_NEAR(farthest, 4.0, 1e-9);
    EXPECT_NEAR(nearest, 0.0, 1e-9);
}

TEST(PvGiWidePolyline, ThickPolylineIsShadedAsClosedBoxes)
{
    WideFixture f(4);
    f.view.setViewDir(KtGeVector3d(1, -1, 1));
    KtDbPolyline polyline;
    // The first segment is a straight line of width 1, the second a half circle of radius 2 about
    // (10, 2). The draw therefore gives one shell for the line and at least one for the arc.
    build(polyline, {{0, 0, 0, 1, 1}, {10, 0, 1, 1, 1}, {10, 4}});
    (void)polyline.setThickness(2);
    EXPECT_TRUE(f.draw(polyline));
    auto &shells = f.worldDraw.shells;
    ASSERT_GE(shells.size(), 2u);

    // The line: its outline and the same moved by the thickness, with the box's faces.
    const std::vector<int> box = {4, 0, 1, 2, 3, 4, 0, 1, 5, 4, 4, 4, 5, 6, 7,
                                  4, 2, 3, 7, 6, 4, 0, 3, 7, 4, 4, 1, 2, 6, 5};
    // A face list holds a corner count followed by that many vertex indexes, so six quads take 30
    // entries. Vertex i + 4 is vertex i moved by the thickness: vertex 0 at z = 0 and vertex 4 at
    // z = 2.
    ASSERT_EQ(shells[0].vertices.size(), 8u);
    EXPECT_EQ(shells[0].faces, box);
    expectAt(shells[0].vertices[0], 0, -0.5, 0);
    expectAt(shells[0].vertices[4], 0, -0.5, 2);

    // The arc's pieces: closed prisms, the moved cap first.
    const std::vector<int> prism = {4, 0, 1, 2, 3, 4, 7, 6, 5, 4, 4, 1, 0, 4, 5,
                                    4, 2, 1, 5, 6, 4, 3, 2, 6, 7, 4, 0, 3, 7, 4};
    // Starts at 1 because shell 0 is the line. How many pieces the arc is cut into is left open,
    // so the loop checks each piece's shape and not their number.
    for (std::size_t i = 1; i < shells.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(shells[i].vertices.size(), 8u);
        EXPECT_EQ(shells[i].faces, prism);
        // Here the order is the reverse of the line's box: vertices 0 to 3 are the moved cap at z
        // = 2, and vertex 4 lies straight below vertex 0.
        expectAt(shells[i].vertices[0], shells[i].vertices[4].x, shells[i].vertices[4].y, 2);
    }
}

TEST(PvGiWidePolyline, ThinAndDegenerateShapes)
{
    {
        WideFixture f(0);
        KtDbPolyline polyline;
        // Zero width and no linetype: the three segments join into one record that shares its
        // corners, hence 4 points and not 6.
        build(polyline, {{0, 0}, {1, 0}, {1, 1}, {2, 1}});
        EXPECT_TRUE(f.draw(polyline));
        auto lines = f.recordsOf<PvDoPolyline2dDoubleRecord>();
        ASSERT_EQ(f.records().size(), 1u);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->pointCount(), 4);
    }
    {
        WideFixture f(0);
        KtDbPolyline polyline;
        // A single vertex has no segment to draw and leaves a point record.
        build(polyline, {{3, 4}});
        EXPECT_TRUE(f.draw(polyline));
        auto records = f.records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_TRUE(dynamic_cast<PvDoPoint2dDoubleRecord *>(records[0]));
    }
    {
        WideFixture f(0);
        KtDbPolyline empty;
        // An empty polyline counts as drawn although it leaves no record, whereas a null pointer
        // is reported as a failure.
        EXPECT_TRUE(f.draw(empty));
        EXPECT_TRUE(f.records().empty());
        EXPECT_FALSE(f.worldDraw.plinelw(nullptr, nullptr, 0, 0));
        EXPECT_FALSE(f.worldDraw.pline2d(nullptr, nullptr, 0, 0));
    }
}

namespace {

/// A drawing with a dashed linetype of pattern length 0.75.
struct DashedDrawing
{
    // Uses EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot
    // be used in a constructor. The record and then the table are closed at the end; what stays is
    // the id, through which the linetype is later set.
    DashedDrawing()
    {
        KtDbLinetypeTable *table = nullptr;
        EXPECT_EQ(drawing.db->getLinetypeTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbLinetypeTableRecord;
        EXPECT_EQ(record->setName(L"Dashed"), Tavo::eOk);
        // The count comes first so that positions 0 and 1 exist when their lengths are set. A
        // positive length is a dash and a negative one a gap: 0.5 drawn and 0.25 left out make the
        // pattern length of 0.75.
        record->setNumDashes(2);
        record->setDashLengthAt(0, 0.5);
        record->setDashLengthAt(1, -0.25);
        EXPECT_EQ(table->add(dashed, record), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
    }

    PvDoTestDrawing drawing;
    KtDbObjectId dashed;
};

} // namespace

TEST(PvGiWidePolyline, LinetypeRoadsByWidthPlinegenAndPatternSize)
{
    DashedDrawing d;
    // The database lets the linetype id be resolved, and the recorder takes the engine's place. A
    // pattern that is really applied thus shows up in the recorder, and one that is dropped shows
    // up as display records in the fixture.
    auto setUp = [&](WideFixture &f, PieceEngineRecorder &engine) {
        f.worldDraw.context()->setDatabase(d.drawing.db.get());
        f.worldDraw.setLinetypeEngine(&engine);
        f.worldDraw.subEntityTraits().setLineType(d.dashed);
    };
    // An L of constant width 0.5 with plinegen.
    auto widePlinegenTurn = [](KtDbPolyline &polyline) {
        // The constant width is set after the vertices exist and replaces the zero widths they
        // were built with.
        build(polyline, {{0, 0}, {10, 0}, {10, 10}});
        (void)polyline.setConstantWidth(0.5);
        polyline.setPlinegen(true);
    };
    {
        // Constant width with plinegen: no outlines, one linetype pass over all points.
        WideFixture f(0);
        PieceEngineRecorder engine;
        // At 10 pixels per unit the pattern of 0.75 covers 7.5 pixels, so it is large enough to be
        // applied.
        setUp(f, engine);
        KtDbPolyline polyline;
        widePlinegenTurn(polyline);
        EXPECT_TRUE(f.draw(polyline));
        EXPECT_TRUE(f.records().empty());
        ASSERT_EQ(engine.curves.size(), 1u);
        EXPECT_EQ(engine.curves[0].width, 0.5);
        // The one curve ends at the last vertex, (10, 10), which shows that it runs on through the
        // corner at (10, 0).
        expectAt(engine.curves[0].end, 10, 10, 0);
        // The record was taken while open and is handed on.
        ASSERT_EQ(engine.records.size(), 1u);
        // Reading the dash count after the draw has returned checks that the pointer handed to the
        // engine can still be followed.
        ASSERT_TRUE(engine.records[0]);
        EXPECT_EQ(engine.records[0]->numDashes(), 2);
    }
    {
        // The same zoomed out until the pattern is below a pixel: a thin polyline, each segment
        // bringing its own start.
        WideFixture f(0);
        // 100 pixels over 1000 units are 0.1 pixel per unit, so the pattern shrinks to 0.075
        // pixel.
        f.view.setField(1000, 1000);
        PieceEngineRecorder engine;
        setUp(f, engine);
        KtDbPolyline polyline;
        widePlinegenTurn(polyline);
        EXPECT_TRUE(f.draw(polyline));
        EXPECT_TRUE(engine.curves.empty());
        auto lines = f.recordsOf<PvDoPolyline2dDoubleRecord>();
        ASSERT_EQ(lines.size(), 1u);
        // Two segments of two points each: the corner (10, 0) appears twice, as the end of the
        // first and the start of the second.
        EXPECT_EQ(lines[0]->pointCount(), 4);
    }
    {
        // Zero width without plinegen: the pattern restarts at every vertex.
        WideFixture f(0);
        f.view.setField(1000, 1000);
        PieceEngineRecorder engine;
        setUp(f, engine);
        KtDbPolyline polyline;
        build(polyline, {{0, 0}, {10, 0}, {10, 10}});
        EXPECT_TRUE(f.draw(polyline));
        auto lines = f.recordsOf<PvDoLine2dDoubleRecord>();
        // One line record per segment, where the case with plinegen above gave a single polyline.
        EXPECT_EQ(lines.size(), 2u);
    }
    {
        // Wide segments of a visible pattern go to the engine one by one.
        WideFixture f(0);
        PieceEngineRecorder engine;
        setUp(f, engine);
        KtDbPolyline polyline;
        build(polyline, {{0, 0, 0, 2, 2}, {10, 0, 0, 2, 2}, {10, 10}});
        EXPECT_TRUE(f.draw(polyline));
        EXPECT_TRUE(f.records().empty());
        // Three vertices of an open polyline make two segments; the widths come from the vertices
        // here and plinegen is off.
        ASSERT_EQ(engine.segments.size(), 2u);
        EXPECT_EQ(engine.segments[1].width, 2.0);
    }
}

TEST(PvGiWidePolyline, TwoDimensionalPolylinesInAndOutOfADatabase)
{
    PvDoTestDrawing drawing;
    // Only creates the vertices and leaves the polyline untouched, since the two cases below
    // append them through different overloads of appendVertex. Whoever calls it must append each
    // vertex, which hands it over to the polyline.
    auto make = [](KtDb2dPolyline &polyline, std::vector<KtDb2dVertex *> &out) {
        for (const KtGePoint3d &p :
             {KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0), KtGePoint3d(5, 5, 0)}) {
            auto *vertex = new KtDb2dVertex(p, 0.0, 0.0, 0.0);
            out.push_back(vertex);
        }
        (void)polyline;
    };
    {
        // Outside a database it is drawn as a lightweight polyline: one thin polyline.
        WideFixture f(0);
        KtDb2dPolyline polyline;
        std::vector<KtDb2dVertex *> vertices;
        make(polyline, vertices);
        for (KtDb2dVertex *v : vertices)
            ASSERT_EQ(polyline.appendVertex(v), Tavo::eOk);
        EXPECT_TRUE(f.worldDraw.pline2d(&polyline, &f.worldDraw, 0, 0));
        auto lines = f.recordsOf<PvDoPolyline2dDoubleRecord>();
        ASSERT_EQ(lines.size(), 1u);
        // The corner is shared, so three vertices stay three points.
        EXPECT_EQ(lines[0]->pointCount(), 3);
    }
    {
        // In a database each segment carries the marker of its start vertex.
        WideFixture f(0);
        // Allocated on the heap because the database takes the polyline over once it is added;
        // from then on it is closed, not deleted.
        auto *polyline = new KtDb2dPolyline;
        KtDbObjectId id;
        ASSERT_EQ(drawing.db->addKtDbObject(id, polyline), Tavo::eOk);
        std::vector<KtDb2dVertex *> vertices;
        make(*polyline, vertices);
        for (KtDb2dVertex *v : vertices) {
            KtDbObjectId vertexId;
            // The overload with an id makes the vertex a database object. Each one is closed
            // before the draw, while the polyline itself stays open until after it.
            ASSERT_EQ(polyline->appendVertex(vertexId, v), Tavo::eOk);
            ASSERT_EQ(v->close(), Tavo::eOk);
        }
        EXPECT_TRUE(f.worldDraw.pline2d(polyline, &f.worldDraw, 0, 0));
        auto subs = f.recordsOf<PvDoPolyline2dDoubleSubRecord>();
        // The last vertex of an open polyline starts no segment, so three vertices give two
        // records.
        ASSERT_EQ(subs.size(), 2u);
        EXPECT_NE(subs[0]->getSubPlineId(), subs[1]->getSubPlineId());
        EXPECT_GT(subs[0]->getSubPlineId(), 0);
        EXPECT_EQ(polyline->close(), Tavo::eOk);
    }
}

TEST(PvGiWidePolyline, TwoDimensionalPolylineWalksItsFitVerticesOnly)
{
    PvDoTestDrawing drawing;
    WideFixture f(0);
    KtDb2dPolyline polyline;
    for (const KtGePoint3d &p :
         {KtGePoint3d(0, 0, 0), KtGePoint3d(5, 5, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(15, 5, 0)})
        ASSERT_EQ(polyline.appendVertex(new KtDb2dVertex(p)), Tavo::eOk);
    // The fit adds the curve's vertices and keeps the original ones as control vertices, so the
    // iterator below meets both kinds.
    ASSERT_EQ(polyline.splineFit(KtDb::kCubicSplinePoly2d, 4), Tavo::eOk);
    int fit = 0;
    int all = 0;
    // The iterator belongs to the caller, hence the unique_ptr.
    std::unique_ptr<KtDbObjectIterator> it(polyline.vertexIterator());
    for (it->start(); !it->done(); it->step()) {
        ++all;
        if (KtDb2dVertex::cast(it->entity())->vertexType() != KtDb::kSplineCtlVertex2d)
            ++fit;
    }
    // Makes sure that the iterator does meet control vertices; otherwise the final count could not
    // show that they are passed over.
    ASSERT_LT(fit, all);

    // Hands the adapter straight to pline, so its own vertex walk is tested without the choices
    // pline2d makes beforehand.
    const PVGI_PLINE_HELPER::PvGi2dPolylineImpl adapter(&polyline);
    EXPECT_TRUE(f.worldDraw.pline(adapter, 0, 0));
    auto lines = f.recordsOf<PvDoPolyline2dDoubleRecord>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->pointCount(), fit);
}

namespace {

/// A 2D polyline added to drawing's database with vertices at points (width each), left open for
/// write.
KtDb2dPolyline *residentPolyline(PvDoTestDrawing &drawing, const std::vector<KtGePoint3d> &points,
                                 double width)
{
    // EXPECT is used because a fatal assertion would need a void return type. The caller has to
    // close the returned polyline; the database owns it.
    auto *polyline = new KtDb2dPolyline;
    KtDbObjectId id;
    EXPECT_EQ(drawing.db->addKtDbObject(id, polyline), Tavo::eOk);
    for (const KtGePoint3d &p : points) {
        // The width is given as both start and end width, and the bulge is zero, so every segment
        // is straight and of even width.
        auto *vertex = new KtDb2dVertex(p, 0.0, width, width);
        KtDbObjectId vertexId;
        EXPECT_EQ(polyline->appendVertex(vertexId, vertex), Tavo::eOk);
        EXPECT_EQ(vertex->close(), Tavo::eOk);
    }
    return polyline;
}

/// The marker a segment starting at the vertex carries.
std::int64_t markerOf(KtDbObjectId id)
{
    // The marker is the address of the id's stub, read as a number. It identifies the vertex
    // within the running process only and must not be compared with a stored value.
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(static_cast<KtDbStub *>(id)));
}

} // namespace

// A spline-fit polyline in a database is drawn along its fit vertices, each segment marked with
// the vertex starting it; its control vertices are no segments of the curve.
TEST(PvGiWidePolyline, SplineFitPolylineInADatabaseDrawsItsFitVerticesOnly)
{
    PvDoTestDrawing drawing;
    WideFixture f(0);
    KtDb2dPolyline *polyline = residentPolyline(drawing,
                                                {KtGePoint3d(0, 0, 0), KtGePoint3d(5, 5, 0),
                                                 KtGePoint3d(10, 0, 0), KtGePoint3d(15, 5, 0)},
                                                0.0);
    ASSERT_EQ(polyline->splineFit(KtDb::kCubicSplinePoly2d, 4), Tavo::eOk);
    std::vector<KtGePoint3d> fit;
    std::vector<std::int64_t> markers;
    int control = 0;
    // Vertices in a database are reached by id and opened one at a time, where the test above
    // reads them directly from the iterator. Each is closed again before the step, so none is open
    // during the draw.
    std::unique_ptr<KtDbObjectIterator> it(polyline->vertexIterator());
    for (it->start(); !it->done(); it->step()) {
        KtDb2dVertex *vertex = nullptr;
        ASSERT_EQ(polyline->openVertex(vertex, it->objectId(), KtDb::kForRead), Tavo::eOk);
        if (vertex->vertexType() == KtDb::kSplineCtlVertex2d) {
            ++control;
        } else {
            // Positions and markers are collected side by side, so index i names the same fit
            // vertex in both lists.
            fit.push_back(vertex->position());
            markers.push_back(markerOf(it->objectId()));
        }
        ASSERT_EQ(vertex->close(), Tavo::eOk);
    }
    // Without control vertices the test would prove nothing, and more than four fit vertices show
    // that the curve is finer than its four control points.
    ASSERT_GT(control, 0);
    ASSERT_GT(fit.size(), 4u);

    EXPECT_TRUE(f.worldDraw.pline2d(polyline, &f.worldDraw, 0, 0));
    auto subs = f.recordsOf<PvDoPolyline2dDoubleSubRecord>();
    // An open curve through n fit vertices has n - 1 segments; segment i runs from fit vertex i to
    // i + 1 and carries the marker of vertex i.
    ASSERT_EQ(subs.size(), fit.size() - 1);
    for (std::size_t i = 0; i < subs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(subs[i]->getSubPlineId(), markers[i]);
        ASSERT_EQ(subs[i]->pointCount(), 2);
        expectAt(subs[i]->points()[0], fit[i].x, fit[i].y);
        expectAt(subs[i]->points()[1], fit[i + 1].x, fit[i + 1].y);
    }
    EXPECT_EQ(polyline->close(), Tavo::eOk);
}

// A long wide polyline in a database gives the outlines, joints and degrade record of the
// lightweight polyline with the same vertices.
TEST(PvGiWidePolyline, LongPolylineInADatabaseDrawsAsItsLightweightTwin)
{
    constexpr int kVertices = 1500;
    std::vector<KtGePoint3d> points;
    KtDbPolyline twin;
    for (int i = 0; i < kVertices; ++i) {
        // The y values repeat as 0, 5, 8, 1, 4, 9, so the steps are 5, 3, -7, 3, 5, -9. No two
        // neighbouring steps are equal, so each inner vertex is a real corner and needs a joint.
        points.emplace_back(i * 2.0, (i % 3) * 4.0 + (i % 2), 0.0);
        (void)twin.addVertexAt(static_cast<unsigned int>(i),
                               KtGePoint2d(points.back().x, points.back().y), 0.0, 0.0, 0.0);
    }
    (void)twin.setConstantWidth(0.5);
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        PvDoTestDrawing drawing;
        KtDb2dPolyline *polyline = residentPolyline(drawing, points, 0.5);
        ASSERT_EQ(closed ? polyline->makeClosed() : polyline->makeOpen(), Tavo::eOk);
        // The twin is shared by both passes, so its closed state has to be set on each one.
        twin.setClosed(closed);
        WideFixture resident(0);
        WideFixture lightweight(0);
        EXPECT_TRUE(resident.worldDraw.pline2d(polyline, &resident.worldDraw, 0, 0));
        EXPECT_TRUE(lightweight.draw(twin));
        EXPECT_EQ(polyline->close(), Tavo::eOk);

        const auto got = resident.records();
        const auto want = lightweight.records();
        ASSERT_EQ(got.size(), want.size());
        // One degrade record plus one outline per segment: 1 + 1499 = 1500 records when open and 1
        // + 1500 = 1501 when closed.
        ASSERT_EQ(got.size(), static_cast<std::size_t>(kVertices - (closed ? 0 : 1) + 1));
        for (std::size_t r = 0; r < got.size(); ++r) {
            // Compares the exact classes, because the dynamic_cast below also accepts derived
            // records and would not notice a different kind.
            ASSERT_EQ(typeid(*got[r]), typeid(*want[r])) << r;
            auto *a = dynamic_cast<PvDoPolyline2dDoubleRecord *>(got[r]);
            auto *b = dynamic_cast<PvDoPolyline2dDoubleRecord *>(want[r]);
            ASSERT_TRUE(a && b) << r;
            ASSERT_EQ(a->pointCount(), b->pointCount()) << r;
            for (int i = 0; i < a->pointCount(); ++i) {
                ASSERT_NEAR(a->points()[i].x, b->points()[i].x, 1e-9) << r << ":" << i;
                ASSERT_NEAR(a->points()[i].y, b->points()[i].y, 1e-9) << r << ":" << i;
            }
        }
    }
}

// Calls polygonProc directly with the square, its normal and an extrusion of 2 along z, and
// expects the same closed prism in a line mode and a shaded mode.
TEST(PvGiWidePolyline, ExtrudedSolidPieceBecomesAClosedPrism)
{
    const KtGePoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const KtGeVector3d up(0, 0, 2);
    const KtGeVector3d normal(0, 0, 1);
    for (int mode : {0, 4}) {
        SCOPED_TRACE(mode);
        WideFixture f(mode);
        f.view.setViewDir(KtGeVector3d(1, -1, 1));
        // Solid in a line mode, any piece in a shaded one.
        f.worldDraw.polygonProc(4, square, &normal, &up, true);
        ASSERT_EQ(f.worldDraw.shells.size(), 1u);
        const auto &shell = f.worldDraw.shells[0];
        ASSERT_EQ(shell.vertices.size(), 8u);
        // The moved cap comes first, so vertex 0 is square[0] raised to z = 2 and vertex 6 is
        // square[2] at its original height.
        expectAt(shell.vertices[0], 0, 0, 2);
        expectAt(shell.vertices[6], 1, 1, 0);
        const std::vector<int> prism = {4, 0, 1, 2, 3, 4, 7, 6, 5, 4, 4, 1, 0, 4, 5,
                                        4, 2, 1, 5, 6, 4, 3, 2, 6, 7, 4, 0, 3, 7, 4};
        EXPECT_EQ(shell.faces, prism);
    }
}

TEST(PvGiWidePolyline, ModelTransformScalesOutlineAndDegradeWidth)
{
    WideFixture f(0);
    KtGeMatrix3d scale;
    scale.setToScaling(2.0);
    // The transform has to be in force during the draw and is popped afterwards, so that pushes
    // and pops stay balanced.
    ASSERT_TRUE(f.worldDraw.pushModelTransform(scale));
    KtDbPolyline polyline;
    build(polyline, {{0, 0}, {10, 0}});
    (void)polyline.setConstantWidth(1.0);
    EXPECT_TRUE(f.draw(polyline));
    ASSERT_TRUE(f.worldDraw.popModelTransform());

    auto degrades = f.recordsOf<PvDoPlineDegrade2dDoubleRecord>();
    ASSERT_EQ(degrades.size(), 1u);
    // The factor 2 applies to the width as well as to the points: width 1 becomes 2, which puts
    // the edges at y = -1 and 1, and the end at x = 10 moves to 20.
    EXPECT_DOUBLE_EQ(degrades[0]->maxWidth(), 2.0);
    expectAt(degrades[0]->points()[1], 20, 0);
    auto quads = f.recordsOf<PvDoPolygon2dDoubleRecord>();
    ASSERT_EQ(quads.size(), 1u);
    expectAt(quads[0]->points()[0], 0, -1);
    expectAt(quads[0]->points()[2], 20, 1);
}

TEST(PvGiWidePolyline, PolylinesOfRealDrawingsRegenerateInEveryMode)
{
    const char *names[] = {"dxf/libredwg/test__test-data__example_2000.dxf",
                           "dxf/ezdxf/examples__addons__drawing__data__usa.dxf",
                           "dxf/ezdxf/examples__edgeminer__2_polylines.dxf"};
    int drawn = 0;
    for (const char *name : names) {
        SCOPED_TRACE(name);
        const std::string path = pvCorpusPath(name);
        // A corpus file that is not there is passed over, so the test also runs without the
        // corpus.
        if (!std::ifstream(path).good())
            continue;
        PvDoTestDrawing drawing;
        // Each file is read into a fresh database, so nothing carries over from the file before.
        drawing.db = std::make_unique<KtDbDatabase>(false, true);
        ASSERT_EQ(drawing.db->dxfIn(pvWiden(path).c_str()), Tavo::eOk);
        ASSERT_TRUE(pvDoForEachEntity(*drawing.db, [&](KtDbEntity &entity) {
            auto *lw = KtDbPolyline::cast(&entity);
            auto *p2d = KtDb2dPolyline::cast(&entity);
            // A new fixture for each mode keeps the records of one mode out of the next. Entities
            // that are neither kind of polyline leave the loop at once.
            for (int mode : {0, 2, 4}) {
                if (!lw && !p2d)
                    break;
                WideFixture f(mode);
                f.view.setViewDir(KtGeVector3d(1, -1, 1));
                f.worldDraw.context()->setDatabase(drawing.db.get());
                const bool ok = lw ? f.draw(*lw) : f.worldDraw.pline2d(p2d, &f.worldDraw, 0, 0);
                EXPECT_TRUE(ok);
                for (PvDoDisplayRecord *r : f.records()) {
                    // Checks the points of 3D records for infinities and NaN, which would
                    // otherwise go unnoticed because the draw can still return true.
                    if (auto *solid = dynamic_cast<PvDoPolyline3dRecord *>(r)) {
                        for (int i = 0; i < solid->pointCount(); ++i)
                            ASSERT_TRUE(std::isfinite(solid->points()[i].x)
                                        && std::isfinite(solid->points()[i].y)
                                        && std::isfinite(solid->points()[i].z));
                    }
                }
                // Counted in mode 0 only, so each polyline that left a record adds one and not
                // three.
                if (mode == 0 && !f.records().empty())
                    ++drawn;
            }
        }));
    }
    // Reports a skip instead of a pass when nothing was drawn, so a run without corpus files is
    // not mistaken for a successful one.
    if (drawn == 0)
        GTEST_SKIP() << "no corpus polylines";
}
