// The linetype engine, its segment takers and the world draw's linetype decision: dashes back
// through the line stages with the linetype trait cleared, wide dashes as outlines, 2D polyline
// markers across vertices, and when a linetype is generated at all.

#include "KtDbDatabase.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtGeCircArc3d.h"
#include "KtGeCompositeCurve3d.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGePolyline3d.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawingTestSupport.h"
#include "PvGiContextImpl.h"
#include "PvGiFixtureSupport.h"
#include "PvGiLayerTraitsData.h"
#include "PvGiLinetypeEngineImpl.h"
#include "PvGiLinetypeSegTaker.h"
#include "PvGiPolylineAction.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Runs the linetype engine against a small in-memory drawing, a fake view and a world draw that
// records instead of drawing. The fixture ties these together: it adds linetype records to the
// drawing, gives the view a known pixel size and makes both current in the recorder. Tests either
// call the engine or a segment taker directly, or set traits on the recorder and ask the world
// draw for its decision or its polylines. Thin dashes arrive as recorded lines and wide ones as
// recorded polygons. Recorded calls pile up, so a test clears them before it draws again and
// counts.
constexpr double kEngineTol = 1e-9;
constexpr double kEnginePi = 3.14159265358979323846;

/// Keeps what the engine sends back into the line stages, with the linetype trait in force.
class LinetypeStageRecorder : public PvGiWorldDrawImpl
{
public:
    // One recorded call. The points are copied, so an entry does not depend on the buffer the
    // engine passed. The linetype is the trait at the moment of the call, which is how a test sees
    // that it was cleared while dashes went out.
    struct Call
    {
        std::vector<KtGePoint3d> points;
        // Holds the subentity marker for a line, but for a polygon it is 1 when solid and 0 when
        // not.
        std::int64_t marker;
        KtDbObjectId linetype;
    };

    // With forward off, the call is kept and goes no further. With forward on, nothing is kept in
    // lines and the base class handles the call, so results must then be read from the display
    // object.
    bool polylineDraw(int count, const KtGePoint3d *points, const KtGeVector3d *normal,
                      const KtGeVector3d *extrusion, std::int64_t marker) override
    {
        if (!forward)
            lines.push_back({std::vector<KtGePoint3d>(points, points + count), marker,
                             subEntityTraits().lineTypeId()});
        return forward ? PvGiWorldDrawImpl::polylineDraw(count, points, normal, extrusion, marker)
                       : true;
    }

    void polygonProc(int count, const KtGePoint3d *points, const KtGeVector3d *,
                     const KtGeVector3d *, bool solid) override
    {
        polygons.push_back({std::vector<KtGePoint3d>(points, points + count), solid ? 1 : 0,
                            subEntityTraits().lineTypeId()});
    }

    std::vector<Call> lines;
    std::vector<Call> polygons;
    bool forward = false;
};

/// Colour-dependent styles: the style of colour index 1 gives its own linetype.
class LinetypeStyleTable : public KtPsPlotStyleTable
{
public:
    // The table has no state, so a fresh one equals a copy.
    KtPsPlotStyleTable *clone() const override { return new LinetypeStyleTable; }

    // The index counts from zero: colour index 1 asks for style 0. Every other index also succeeds
    // but leaves the data as the caller filled it, so the object's own linetype stays in force.
    bool plotStyle(int index, KtPsPlotStyleData &data) const override
    {
        if (index == 0)
            data.lineType = 1;
        return true;
    }

    // Lookup by name finds nothing; only styles chosen by colour index exist here.
    bool plotStyle(const wchar_t *, KtPsPlotStyleData &) const override { return false; }

    int lineWeightCount() const override { return 0; }

    double lineWeight(int) const override { return 0.0; }
};

/// A drawing with the linetypes the tests draw with.
struct LinetypeFixture
{
    LinetypeFixture()
    {
        PvGiFixtureSupport::lookDown(view, 0);
        view.setWcsTo2dLimit(KtGeMatrix3d::kIdentity);
        view.setViewport(0, 0, 100, 100);
        view.setField(10, 10); // a pixel is 0.1 long
        sink.setCurrentGsView(&view);
        sink.context()->setDatabase(drawing.db.get());
        // One repetition is 0.5 + 0.25 = 0.75 long. The expected dash ends and the one-pixel limit
        // in the tests below are worked out from this length.
        dashed = add(L"Dashed", {0.5, -0.25});
        // A record that opens normally but has no elements, to tell "no pattern" apart from "no
        // record".
        empty = add(L"Empty", {});
    }

    // Adds a linetype to the drawing and returns its id. In lengths a positive value is a dash, a
    // negative one a gap and zero a dot. The table takes the record over, so it is closed here and
    // not deleted; table and record are both closed so that later opens, such as the one in
    // record(), can succeed.
    KtDbObjectId add(const wchar_t *name, const std::vector<double> &lengths)
    {
        KtDbLinetypeTable *table = nullptr;
        EXPECT_EQ(drawing.db->getLinetypeTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbLinetypeTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        // The count is set first so that the indices written below exist.
        record->setNumDashes(static_cast<int>(lengths.size()));
        for (std::size_t i = 0; i < lengths.size(); ++i)
            record->setDashLengthAt(static_cast<int>(i), lengths[i]);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    /// The record of id, closed; it stays readable while the drawing lives.
    const KtDbLinetypeTableRecord *record(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        // Gives null when the id belongs to an object of another class.
        return dynamic_cast<const KtDbLinetypeTableRecord *>(object);
    }

    // The drawing and the view are declared before the sink, so they are destroyed after it; the
    // sink's context and current view point at them.
    PvDoTestDrawing drawing;
    PvFakeGsView view;
    LinetypeStageRecorder sink;
    PvGiLinetypeEngineImpl engine;
    KtDbObjectId dashed;
    KtDbObjectId empty;
};

// Compares x and y only; z is not checked.
void expectNear2d(const KtGePoint3d &p, double x, double y)
{
    EXPECT_NEAR(p.x, x, kEngineTol);
    EXPECT_NEAR(p.y, y, kEngineTol);
}

// Measures how far an outline reaches from a centre. An empty list gives 0, so a ring without
// points fails a check against a positive radius.
double farthestFrom(const std::vector<KtGePoint3d> &points, const KtGePoint3d &centre)
{
    double far = 0.0;
    for (const KtGePoint3d &p : points)
        far = std::max(far, p.distanceTo(centre));
    return far;
}

} // namespace

TEST(PvGiLinetypeEngine, PointListDashesComeBackThroughTheLineStageWithoutLinetype)
{
    LinetypeFixture f;
    f.sink.subEntityTraits().setLineType(f.dashed);
    const KtGePoint3d points[] = {{0, 0, 0}, {2, 0, 0}};
    ASSERT_TRUE(f.engine.tessellate(false, false, 2, points, &f.sink, f.dashed, 1.0, nullptr));
    ASSERT_EQ(f.sink.lines.size(), 3u);
    // Dashes start at 0, 0.75 and 1.5, each 0.5 long. The third ends at exactly 2, the end of the
    // line, so the pattern fits without any adjustment.
    const double ends[3][2] = {{0, 0.5}, {0.75, 1.25}, {1.5, 2.0}};
    for (int i = 0; i < 3; ++i) {
        expectNear2d(f.sink.lines[i].points.front(), ends[i][0], 0);
        expectNear2d(f.sink.lines[i].points.back(), ends[i][1], 0);
        EXPECT_TRUE(f.sink.lines[i].linetype.isNull()) << "nothing is divided twice";
    }
    // The trait is cleared only while the dashes go out. Afterwards the caller's linetype must be
    // back, or whatever is drawn next would come out continuous.
    EXPECT_EQ(f.sink.subEntityTraits().lineTypeId(), f.dashed);

    // No record: declined at once.
    f.sink.lines.clear();
    // The cast selects the overload that takes a record; the call after it covers the overload
    // that takes an id, with a null one.
    EXPECT_FALSE(f.engine.tessellate(false, false, 2, points, &f.sink,
                                     static_cast<const KtDbLinetypeTableRecord *>(nullptr), 1.0,
                                     nullptr));
    EXPECT_FALSE(
            f.engine.tessellate(false, false, 2, points, &f.sink, KtDbObjectId(), 1.0, nullptr));
    EXPECT_TRUE(f.sink.lines.empty());
}

// The failing path has to leave the same state behind as a successful one: the trait put back and
// the applier emptied, so that the engine can be used again.
TEST(PvGiLinetypeEngine, AnUnboundedCurveIsDeclinedWithTheTraitRestored)
{
    // The walker throws for a curve without ends; the engine declines it instead of letting
    // the exception end the program.
    LinetypeFixture f;
    f.sink.subEntityTraits().setLineType(f.dashed);
    const KtGeLine3d infinite(KtGePoint3d(0, 0, 0), KtGeVector3d::kXAxis);
    EXPECT_FALSE(f.engine.tessellate(infinite, nullptr, 0.0, &f.sink, f.record(f.dashed), 1.0));
    EXPECT_EQ(f.sink.subEntityTraits().lineTypeId(), f.dashed);
    EXPECT_TRUE(f.sink.lines.empty());
    EXPECT_TRUE(f.engine.getLineTypeApplier()->pattern().empty()) << "the applier was reset";
}

TEST(PvGiLinetypeEngine, CirclePointsGetWholeRepetitionsAtLeastTwo)
{
    // A pattern of length 5 on a circle of length 2π fits 1.26 times: two shrunk repetitions.
    LinetypeFixture f;
    const KtDbObjectId longer = f.add(L"Long", {2.5, -2.5});
    std::vector<KtGePoint3d> points;
    const int n = 720;
    // The loop includes i = n, so the last point repeats the first and the list closes the circle.
    for (int i = 0; i <= n; ++i)
        points.emplace_back(std::cos(2 * kEnginePi * i / n), std::sin(2 * kEnginePi * i / n), 0);
    ASSERT_TRUE(
            f.engine.tessellate(false, true, n + 1, points.data(), &f.sink, longer, 1.0, nullptr));
    // Two repetitions share the circle, each half of it. Dash and gap are equally long, so each
    // covers a quarter: the first dash starts at (1, 0), the second runs from (-1, 0) to (0, -1).
    // The points only approximate the circle, hence the wider tolerances below.
    ASSERT_EQ(f.sink.lines.size(), 2u);
    expectNear2d(f.sink.lines[0].points.front(), 1, 0);
    EXPECT_NEAR(f.sink.lines[1].points.front().x, -1, 1e-6);
    EXPECT_NEAR(f.sink.lines[1].points.back().y, -1, 1e-4);
}

TEST(PvGiLinetypeEngine, WideDashesBecomeOutlines)
{
    LinetypeFixture f;
    const KtDbLinetypeTableRecord *dashed = f.record(f.dashed);
    {
        // A width above the arc's diameter is limited to it: the outer edge lies at twice the
        // radius, the inner one at the centre. Each dash is one outline.
        SCOPED_TRACE("arc");
        const KtGeCircArc3d arc(KtGePoint3d(1, 1, 0), KtGeVector3d::kZAxis, KtGeVector3d::kXAxis,
                                1.0, 0.0, kEnginePi);
        ASSERT_TRUE(f.engine.tessellate(arc, KtGeMatrix3d::kIdentity, 5.0, 5.0, &f.sink, dashed,
                                        1.0, 1.0));
        EXPECT_TRUE(f.sink.lines.empty());
        ASSERT_EQ(f.sink.polygons.size(), 5u); // π / 0.75: 4 repetitions and the end dash
        for (const LinetypeStageRecorder::Call &ring : f.sink.polygons) {
            EXPECT_NEAR(farthestFrom(ring.points, KtGePoint3d(1, 1, 0)), 2.0, 1e-9);
            EXPECT_EQ(ring.marker, 1) << "solid";
        }
    }
    // Outlines from the arc would otherwise be counted with those of the dots.
    f.sink.polygons.clear();
    {
        // A dot on a wide line is a piece of two points across the width.
        SCOPED_TRACE("dots on a line");
        const KtDbObjectId dotted = f.add(L"Dotted", {0, -0.25});
        const KtGeLineSeg3d segment(KtGePoint3d(0, 0, 0), KtGePoint3d(1.1, 0, 0));
        ASSERT_TRUE(f.engine.tessellate(segment, KtGeMatrix3d::kIdentity, 0.2, 0.2, &f.sink, dotted,
                                        1.0));
        // The length 1.1 holds four repetitions of 0.25, which makes five dots. Half of the
        // remaining 0.1 lies ahead of the second dot, which therefore stands at 0.05 + 0.25 = 0.3
        // and not at 0.25. The width of 0.2 puts its two points at y = 0.1 and y = -0.1.
        ASSERT_EQ(f.sink.polygons.size(), 5u);
        const std::vector<KtGePoint3d> &across = f.sink.polygons[1].points;
        ASSERT_EQ(across.size(), 2u);
        expectNear2d(across[0], 0.3, 0.1);
        expectNear2d(across[1], 0.3, -0.1);
    }
    f.sink.polygons.clear();
    {
        // Elsewhere a dash is outlined run by run, split where two samples share a parameter.
        SCOPED_TRACE("a corner of a polyline");
        // The dash of 3 is longer than the whole polyline of length 2, so there is a single dash.
        // The two outlines counted below can then come only from the split at the doubled corner
        // point, one rectangle of four points per side.
        const KtDbObjectId longer = f.add(L"Longer", {3, -0.5});
        KtArray<KtGePoint3d> corner;
        for (const KtGePoint3d &p : {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0),
                                     KtGePoint3d(1, 0, 0), KtGePoint3d(1, 1, 0)})
            corner.append(p);
        const KtGePolyline3d polyline(corner);
        ASSERT_TRUE(f.engine.tessellate(polyline, nullptr, 0.2, &f.sink, f.record(longer), 1.0));
        ASSERT_EQ(f.sink.polygons.size(), 2u);
        EXPECT_EQ(f.sink.polygons[0].points.size(), 4u);
        EXPECT_EQ(f.sink.polygons[1].points.size(), 4u);
    }
}

TEST(PvGiLinetypeEngine, WidthEvaluatorsByCurveKind)
{
    LinetypeFixture f;
    const KtGeLineSeg3d segment(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    const KtGeCircArc3d arc(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 1.0);
    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(0, 0, 0));
    points.append(KtGePoint3d(1, 1, 0));
    const KtGePolyline3d polyline(points);

    struct Case
    {
        const char *name;
        const KtGeCurve3d *curve;
        double start;
        double end;
        // Whether the taker offers a width evaluator. Null means that the curve is drawn thin, as
        // it is here for a tapering polyline and for zero widths.
        bool outlined;
    };

    const Case cases[] = {
            {"line, tapering", &segment, 0.1, 0.3, true},
            {"arc, tapering", &arc, 0.1, 0.3, true},
            {"other curve, one width", &polyline, 0.2, 0.2, true},
            {"other curve, tapering: thin", &polyline, 0.1, 0.3, false},
            {"no width: thin", &segment, 0.0, 0.0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The curve is given at construction, so each case needs a taker of its own.
        PvGiLinetypeSegTaker taker(&f.engine, &f.sink, c.curve, nullptr);
        taker.setWidths(c.start, c.end);
        EXPECT_EQ(taker.widthEvaluator() != nullptr, c.outlined);
    }
    // The tapering line: a quarter of the way the width is 0.15, to the left of the direction.
    PvGiLinetypeSegTaker taker(&f.engine, &f.sink, &segment, nullptr);
    taker.setWidths(0.1, 0.3);
    // The vector is half the width: 0.1 + 0.25 * (0.3 - 0.1) = 0.15, halved to 0.075. For a line
    // along +X the left side is +Y.
    const KtGeVector3d h = taker.widthEvaluator()->halfWidthAt(0.25, KtGePoint3d(0.25, 0, 0));
    EXPECT_NEAR(h.x, 0.0, kEngineTol);
    EXPECT_NEAR(h.y, 0.075, kEngineTol);
}

TEST(PvGiLinetypeEngine, PolylineDataSplitsDashesAtVerticesWithTheirMarkers)
{
    // An L whose segments each added their two points, as the wide-polyline loop leaves them.
    LinetypeFixture f;
    const KtGePoint3d points[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    PvGiPlineDataWithLtype data;
    for (std::int64_t subId : {7, 8, 9}) {
        auto *record = new PlineSegData;
        record->numPoints = 2;
        record->subId = subId;
        data.push_back(record);
    }
    // The third record runs past the points: it starts on the last one and is never reached.
    ASSERT_TRUE(f.engine.tessellate(&data, 4, points, &f.sink, f.record(f.dashed), 1.0, nullptr));
    // The L is 2 long and would carry three dashes: 0 to 0.5, 0.75 to 1.25 and 1.5 to 2. The
    // middle one crosses the vertex at 1 and is cut there, which makes four pieces. Each piece
    // carries the subId of the segment it lies on, 7 before the vertex and 8 after it.
    ASSERT_EQ(f.sink.lines.size(), 4u);

    const struct
    {
        double x0, y0, x1, y1;
        std::int64_t marker;
    } expected[] = {{0, 0, 0.5, 0, 7}, {0.75, 0, 1, 0, 7}, {1, 0, 1, 0.25, 8}, {1, 0.5, 1, 1, 8}};

    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        expectNear2d(f.sink.lines[i].points.front(), expected[i].x0, expected[i].y0);
        expectNear2d(f.sink.lines[i].points.back(), expected[i].x1, expected[i].y1);
        EXPECT_EQ(f.sink.lines[i].marker, expected[i].marker);
    }

    // Without records the dashes are whole and unmarked.
    f.sink.lines.clear();
    data.clear();
    ASSERT_TRUE(f.engine.tessellate(&data, 4, points, &f.sink, f.record(f.dashed), 1.0, nullptr));
    ASSERT_EQ(f.sink.lines.size(), 3u);
    EXPECT_EQ(f.sink.lines[1].marker, -1);
    // The middle dash now runs around the corner in one piece and ends 0.25 up the second side.
    expectNear2d(f.sink.lines[1].points.back(), 1, 0.25);
}

TEST(PvGiWorldDrawLinetype, TheDecision)
{
    LinetypeFixture f;

    struct Case
    {
        const char *name;
        KtDbObjectId linetype;
        double fieldHeight; // of a 100-pixel device
        bool withView;
        bool answer;
        // Whether a record comes back, which is separate from the answer: a pattern that is too
        // small or empty still returns its record. A caller must go by the answer and not by the
        // pointer.
        bool recordBack;
    };

    // The limit compares the pattern length 0.75 with the size of a pixel, the field height
    // divided by 100. A field of 75 gives exactly 0.75 and the pattern is off; 74.9 gives 0.749
    // and it is on.
    const Case cases[] = {
            {"dashed, a pixel of 0.1", f.dashed, 10, true, true, true},
            {"a pattern of exactly one pixel is off", f.dashed, 75, true, false, true},
            {"just above a pixel", f.dashed, 74.9, true, true, true},
            {"no view: plain", f.dashed, 10, false, false, true},
            {"continuous: nothing opened", f.drawing.db->continuousLinetype(), 10, true, false,
             false},
            {"none", KtDbObjectId(), 10, true, false, false},
            {"no elements: the record comes back", f.empty, 10, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f.view.setField(c.fieldHeight, c.fieldHeight);
        f.sink.setCurrentGsView(c.withView ? &f.view : nullptr);
        f.sink.subEntityTraits().setLineType(c.linetype);
        f.sink.subEntityTraits().setLineTypeScale(1.0);
        // The pointer starts out non-null on purpose: the cases that expect no record prove that
        // the call resets it and does not merely leave it alone.
        const KtDbLinetypeTableRecord *record = f.record(f.dashed);
        double scale = 0.0;
        EXPECT_EQ(f.sink.isNeedGenLinetype(record, scale), c.answer);
        EXPECT_EQ(record != nullptr, c.recordBack);
        if (c.linetype == f.dashed) {
            EXPECT_EQ(scale, 1.0);
        }
    }
    // The scale is the entity's times the factor of the regeneration.
    f.view.setField(10, 10);
    f.sink.setCurrentGsView(&f.view);
    f.sink.subEntityTraits().setLineType(f.dashed);
    f.sink.subEntityTraits().setLineTypeScale(2.0);
    // The factor 3 multiplies the entity's own scale of 2, which gives the 6 expected below.
    ASSERT_TRUE(f.sink.increaseLinetypeScale(3.0));
    const KtDbLinetypeTableRecord *record = nullptr;
    double scale = 0.0;
    EXPECT_TRUE(f.sink.isNeedGenLinetype(record, scale));
    EXPECT_DOUBLE_EQ(scale, 6.0);
}

TEST(PvGiWorldDrawLinetype, PolylinesAreDrawnDashedIntoRecords)
{
    LinetypeFixture f;
    // Dashes have to pass through to the base class here, since the test counts the geometry
    // records that arrive in the display object.
    f.sink.forward = true;
    PvDoComplexDisplayObject object;
    f.sink.pushCurrentDisplayObject(&object);
    f.sink.subEntityTraits().setLineType(f.dashed);
    const KtGePoint3d points[] = {{0, 0, 0}, {2, 0, 0}};
    // False means that the polyline has been dealt with as dashes; true, as in the zoomed-out call
    // below, means that it went out as a plain line.
    EXPECT_FALSE(f.sink.polyline(2, points)) << "the engine drew the dashes";
    EXPECT_EQ(PvGiFixtureSupport::geometryRecords(object).size(), 3u);
    EXPECT_EQ(f.sink.subEntityTraits().lineTypeId(), f.dashed);

    // Zoomed out below a pixel: one plain line.
    f.view.setField(1000, 1000);
    EXPECT_TRUE(f.sink.polyline(2, points));
    EXPECT_EQ(PvGiFixtureSupport::geometryRecords(object).size(), 4u);
    // The object is declared after the fixture and so is destroyed before it; popping it keeps the
    // sink from holding a pointer to it.
    f.sink.popCurrentDisplayObject();
}

TEST(PvGiWorldDrawLinetype, PolylineLtypeDrawUsesThePolylineDataWhateverThePixel)
{
    LinetypeFixture f;
    f.view.setField(1000, 1000); // the pattern is below a pixel
    f.sink.subEntityTraits().setLineType(f.dashed);
    PvGiPlineDataWithLtype data;
    auto *record = new PlineSegData;
    record->numPoints = 2;
    record->subId = 5;
    data.push_back(record);
    // With polyline data set, the draw below generates dashes although a pixel of 10 would rule
    // them out in the usual decision.
    f.sink.setLinetypePolylineData(&data);
    const KtGePoint3d points[] = {{0, 0, 0}, {2, 0, 0}};
    EXPECT_FALSE(f.sink.polylineLtypeDraw(2, points, nullptr, nullptr, -1));
    ASSERT_EQ(f.sink.lines.size(), 3u);
    // The marker comes from the record and not from the -1 passed to the call.
    EXPECT_EQ(f.sink.lines[0].marker, 5);

    // A continuous linetype finds no record: nothing drawn, and the answer says so.
    f.sink.lines.clear();
    f.sink.subEntityTraits().setLineType(f.drawing.db->continuousLinetype());
    EXPECT_TRUE(f.sink.polylineLtypeDraw(2, points, nullptr, nullptr, -1));
    EXPECT_TRUE(f.sink.lines.empty());
    // The data is a local that is destroyed before the sink, so the sink must let go of it first.
    f.sink.setLinetypePolylineData(nullptr);
}

TEST(PvGiWorldDrawLinetype, AColourDependentPlotStyleMayReplaceTheLinetype)
{
    LinetypeFixture f;
    // The cases choose a style by colour, so the drawing has to be in the colour-dependent mode.
    ASSERT_TRUE(f.drawing.db->plotStyleMode());
    LinetypeStyleTable table;
    f.sink.context()->setPlotStyleTable(&table);
    const KtDbObjectId layer = f.drawing.addLine();
    PvGiLayerTraitsData layerTraits;
    layerTraits.color = KtCmEntityColor(0xC3000001u); // index 1
    f.view.setLayer(layer, layerTraits);
    PvGiSubEntityTraitsImpl &traits = f.sink.subEntityTraits();
    traits.setLayer(layer);
    traits.setLineType(f.dashed);

    struct Case
    {
        const char *name;
        KtCmEntityColor color;
        bool generated;
    };

    // The top byte gives the kind of colour and the low bits its value. Index 1 leads to style 0,
    // whose linetype replaces the dashed one, so nothing is generated. The by-layer colour reaches
    // the same style through the layer's index 1. The true colour also has 1 in its low bits,
    // which shows that the kind is looked at before the value.
    const Case cases[] = {
            {"index 1: the style's linetype", KtCmEntityColor(0xC3000001u), false},
            {"index 2: the object's", KtCmEntityColor(0xC3000002u), true},
            {"by layer of index 1", KtCmEntityColor(0xC0000000u), false},
            {"a true colour chooses no style", KtCmEntityColor(0xC2000001u), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        traits.setTrueColor(c.color);
        const KtDbLinetypeTableRecord *record = nullptr;
        double scale = 0.0;
        EXPECT_EQ(f.sink.isNeedGenLinetype(record, scale), c.generated);
    }
}

TEST(PvGiLinetypeEngine, CompositeCurvesTakeAWidthPerSubCurve)
{
    // An L of two segments, the first 0.2 wide and the second thin, under one undivided dash.
    LinetypeFixture f;
    // A dash of 3 covers the whole L of length 2, so no gap interferes with the outlines measured
    // below.
    const KtDbLinetypeTableRecord *longer = f.record(f.add(L"Longer", {3, -0.5}));
    KtGeLineSeg3d first(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtGeLineSeg3d second(KtGePoint3d(1, 0, 0), KtGePoint3d(1, 1, 0));
    // The array holds pointers to the two local segments, and the composite is built from that
    // array. The segments are declared first and so outlive both.
    KtArray<KtGeCurve3d *> curves;
    curves.append(&first);
    curves.append(&second);
    // One width per sub-curve, in the same order as the curves.
    KtArray<double> widths;
    widths.append(0.2);
    widths.append(0.0);
    const KtGeCompositeCurve3d composite(curves);
    for (const bool fromArray : {false, true}) {
        SCOPED_TRACE(fromArray ? "curve array" : "composite");
        f.sink.polygons.clear();
        ASSERT_TRUE(
                fromArray ? f.engine.tessellate(curves, nullptr, &f.sink, widths, longer, 1.0, 0.0)
                          : f.engine.tessellate(composite, nullptr, &f.sink, widths, longer, 1.0,
                                                0.0));
        // Without any outline the loops below would check nothing.
        ASSERT_FALSE(f.sink.polygons.empty());
        double widest = 0.0;
        double topmost = 0.0;
        for (const LinetypeStageRecorder::Call &ring : f.sink.polygons) {
            for (const KtGePoint3d &p : ring.points) {
                if (p.y < 0.5)
                    widest = std::max(widest, std::fabs(p.y));
                topmost = std::max(topmost, p.y);
                // The first segment's outline reaches only to y = 0.1, so a point above 0.2
                // belongs to the second, which has no width and must stay on x = 1.
                if (p.y > 0.2) {
                    EXPECT_NEAR(p.x, 1.0, kEngineTol) << "the second sub-curve is thin";
                }
                // No point may lie further than half the first width from the nearer segment, so
                // the corner must not produce a spike.
                EXPECT_LE(std::min(first.distanceTo(p), second.distanceTo(p)), 0.1 + kEngineTol);
            }
        }
        EXPECT_NEAR(widest, 0.1, kEngineTol) << "half the first width on both sides";
        // Reaching y = 1 shows that the dash goes on to the end of the thin sub-curve and does not
        // stop where the width ends.
        EXPECT_NEAR(topmost, 1.0, kEngineTol);
    }
}

TEST(PvGiWorldDrawLinetype, ByBlockAndByLayerResolveBeforeTheContinuousTest)
{
    LinetypeFixture f;
    const KtDbObjectId layer = f.drawing.addLine(); // any id stands for a layer here
    PvGiLayerTraitsData layerTraits;
    // The layer is dashed in all the cases. The by-block case with a continuous reference still
    // generates nothing, so the answer there comes from the reference and not from the layer.
    layerTraits.linetypeId = f.dashed;
    f.view.setLayer(layer, layerTraits);
    f.sink.subEntityTraits().setLayer(layer);
    KtDbDatabase &db = *f.drawing.db;

    struct Case
    {
        const char *name;
        KtDbObjectId entity;
        KtDbObjectId reference;
        bool generated;
    };

    // In the by-layer case the reference is continuous, so that only the layer can supply the
    // dashes.
    const Case cases[] = {
            {"by block in a dashed reference", db.byBlockLinetype(), f.dashed, true},
            {"by block in a continuous reference", db.byBlockLinetype(), db.continuousLinetype(),
             false},
            {"by layer on a dashed layer", db.byLayerLinetype(), db.continuousLinetype(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f.sink.subEntityTraits().setLineType(c.entity);
        // By-block traits stand for the block reference that the entity is drawn in; a by-block
        // linetype takes its value from here.
        f.sink.getByBlockTraits().setLineType(c.reference);
        const KtDbLinetypeTableRecord *record = nullptr;
        double scale = 0.0;
        EXPECT_EQ(f.sink.isNeedGenLinetype(record, scale), c.generated);
        EXPECT_EQ(record != nullptr, c.generated);
    }
}
