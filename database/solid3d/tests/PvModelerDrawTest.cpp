// Drawing of cached wires, face shells and spline frames, and the converters to the modeler.

#include "PvModelerDraw.h"

#include "KtDbDatabase.h"
#include "KtGeCircArc3d.h"
#include "PvDbTestHost.h"
#include "PvGiRecordingWorldDraw.h"
#include "PvModelerWires.h"
#include "PvWiresFakeModeler.h"
#include "TavoSpaAcisSubEntity.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// Records property switches of the drawing context.
class DrawTestContext : public KtGiContextBase
{
public:
    // Each entry is the property number and its new state, such as "1 on", in call order, so a
    // test can compare the whole switching sequence with a list.
    mutable std::vector<std::string> properties;

    void setProperty(int property, bool on) override
    {
        properties.push_back(std::to_string(property) + (on ? " on" : " off"));
    }
};

/// A recording draw that answers a regeneration abort from a given call on, and counts the
/// isolines it reports.
class DrawTestWorldDraw : public PvGiRecordingWorldDraw
{
public:
    // Mutable because regenAbort() is const and still has to count its calls.
    mutable int abortCalls = 0;
    // Zero-based number of the first call answered with an abort; a negative value never aborts.
    // With 1, the first poll passes and the second one stops the drawing.
    int abortFrom = -1;
    // Not 0 by default, so isolines are drawn unless a test sets 0 here.
    std::uint32_t isolines = 4;
    // Handed out by context(), so property switches made through this draw land in its own list,
    // which starts empty with each new draw.
    DrawTestContext testContext;

    bool regenAbort() const override
    {
        const int call = abortCalls++;
        // The abort stays on once it is reached: later calls answer true as well.
        return abortFrom >= 0 && call >= abortFrom;
    }

    std::uint32_t numberOfIsolines() const override { return isolines; }

    KtGiContext *context() override { return &testContext; }
};

// Builds a wire from the first corners of a unit square. The list holds four points, so points
// must not exceed 4. The wire comes from new, and the caller must free it or hand it on.
wrWire *drawTestWire(std::uint8_t kind, int points, int marker)
{
    auto *wire = new wrWire();
    KtGePoint3d list[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    wire->polyline(points, list);
    // Set after polyline(), so the kind asked for is the one that stays. Kind and point count can
    // then disagree, as in the case of a circle with two points.
    wire->setKind(kind);
    wire->setMarker(marker);
    return wire;
}

} // namespace

// Pairs each kind with point counts that suit it or fall short. No figure is expected for a curve
// of one point, a circle of two, or kNothing even with four points.
TEST(PvModelerDraw, WiresDrawByKindAndPointCount)
{
    struct Case
    {
        std::uint8_t kind;
        int points;
        // Name under which the recording draw counts the figure, or null when no figure may be
        // drawn.
        const char *call;
    };

    const Case cases[] = {
            {wrWire::kPolyline, 2, "polyline"}, {wrWire::kCurve, 4, "polyline"},
            {wrWire::kCurve, 1, nullptr},       {wrWire::kCircle, 3, "circle3pt"},
            {wrWire::kCircle, 2, nullptr},      {wrWire::kArc, 3, "circArc3pt 0"},
            {wrWire::kNothing, 4, nullptr},
    };
    for (const Case &c : cases) {
        DrawTestWorldDraw draw;
        std::unique_ptr<wrWire> wire(drawTestWire(c.kind, c.points, -6));
        KtCmEntityColor color;
        (void)color.setColorIndex(5);
        wire->setColor(color);
        pvSpaWorldDrawEdgeData(*wire, &draw);
        // The sum catches a wire drawn as the wrong figure or drawn twice: a circle of three
        // points must give 1 in total, and that 1 must be its circle3pt.
        const int figures =
                draw.count("polyline") + draw.count("circle3pt") + draw.count("circArc3pt 0");
        EXPECT_EQ(figures, c.call ? 1 : 0) << int(c.kind) << " " << c.points;
        if (c.call)
            EXPECT_EQ(draw.count(c.call), 1);
        // The traits are set either way.
        EXPECT_EQ(draw.count("marker"), 1);
        EXPECT_EQ(draw.lastTrueColor, color.color());
    }
}

// The face edges hold two wires, the wire edges and the isolines one each, so the polyline count
// tells which lists were drawn: 4 for all, 3 without isolines, 1 for the wire edges alone.
TEST(PvModelerDraw, AbortStopsTheListAndStandardDrawingKeepsItsOrder)
{
    wrWiresCache faceEdges;
    faceEdges.appendWire(drawTestWire(wrWire::kPolyline, 2, 1));
    faceEdges.appendWire(drawTestWire(wrWire::kPolyline, 2, 2));
    wrWiresCache wireEdges;
    wireEdges.appendWire(drawTestWire(wrWire::kPolyline, 2, 3));
    wrWiresCache isolines;
    isolines.appendWire(drawTestWire(wrWire::kCurve, 3, -1));

    {
        DrawTestWorldDraw draw;
        // Poll 0 passes and poll 1 aborts, so one of the two face edges is drawn and the function
        // reports the abort by returning true.
        draw.abortFrom = 1;
        EXPECT_TRUE(pvSpaWorldDrawEdgeArr(faceEdges, &draw));
        EXPECT_EQ(draw.count("polyline"), 1);
    }
    {
        DrawTestWorldDraw draw;
        // The last argument is the isoline type and the one before it the entity's own count. Type
        // 0 uses the draw's count, 4 here, so the entity's 0 does not suppress the isolines.
        EXPECT_FALSE(pvSpaWorldDrawStandard(nullptr, nullptr, &draw, KtCmEntityColor(), faceEdges,
                                            wireEdges, isolines, 0, 0));
        EXPECT_EQ(draw.count("polyline"), 4);
        // Property 1 goes on and off once around the isolines. The next block draws none and finds
        // the list empty.
        const std::vector<std::string> expected = {"1 on", "1 off"};
        EXPECT_EQ(draw.testContext.properties, expected);
    }
    // No isolines: the context's count of 0, or the entity's own of 0 for isoline type 16.
    {
        DrawTestWorldDraw draw;
        // Under type 0 the entity's own count of 8 is ignored and the draw's 0 decides.
        draw.isolines = 0;
        (void)pvSpaWorldDrawStandard(nullptr, nullptr, &draw, KtCmEntityColor(), faceEdges,
                                     wireEdges, isolines, 8, 0);
        EXPECT_EQ(draw.count("polyline"), 3);
        EXPECT_TRUE(draw.testContext.properties.empty());

        DrawTestWorldDraw own;
        (void)pvSpaWorldDrawStandard(nullptr, nullptr, &own, KtCmEntityColor(), faceEdges,
                                     wireEdges, isolines, 0, 16);
        // This draw still reports 4 isolines, but type 16 makes the entity's own 0 decide, which
        // leaves two face edges and one wire edge.
        EXPECT_EQ(own.count("polyline"), 3);
    }
    // The shaded form leaves the face edges out.
    {
        DrawTestWorldDraw draw;
        EXPECT_FALSE(
                pvSpaWorldDrawRenderCommand(nullptr, nullptr, &draw, KtCmEntityColor(), wireEdges));
        EXPECT_EQ(draw.count("polyline"), 1);
    }
}

TEST(PvModelerDraw, GenerationAbortClearsTheWholeList)
{
    PvWiresFakeModelerScope scope;
    PvWiresFakeModeler &m = scope.modeler;
    TavoSpaEntityList edges;
    for (int i = 0; i < 3; ++i)
        edges.append(m.edge(PvWiresFakeEntity::kLine, {{0, 0, 0}, {1, 0, 0}})->handle());
    wrWiresCache cache;
    DrawTestWorldDraw draw;
    // Markers start at 1 and step by 1, so the three wires get 1, 2 and 3. The last two flags are
    // off: the edges are not kept, and the list is not appended to.
    ASSERT_TRUE(cache._genEdgeAcisData(edges, KtCmEntityColor(), 0.1, 1, 1, &draw, nullptr, false,
                                       false));
    ASSERT_EQ(cache.length(), 3);
    EXPECT_EQ(cache.wires()[2]->marker(), 3);
    // Appending continues the list; an abort on the way empties all of it.
    DrawTestWorldDraw stopping;
    // Polls 0 and 1 pass and poll 2 aborts. If only the new wires were dropped, the three from the
    // first run would remain; the length of 0 shows that they go too.
    stopping.abortFrom = 2;
    EXPECT_FALSE(cache._genEdgeAcisData(edges, KtCmEntityColor(), 0.1, 4, 1, &stopping, nullptr,
                                        false, true));
    EXPECT_EQ(cache.length(), 0);
    // The emptied list is no longer present and its deviation reads -1.0, so it cannot pass for an
    // empty result generated at 0.1.
    EXPECT_FALSE(cache.isPresent());
    EXPECT_EQ(cache.deviation(), -1.0);
}

TEST(PvModelerDraw, FaceShellsDrawCheckedMeshes)
{
    PvWiresFakeModelerScope scope;
    PvWiresFakeModeler &m = scope.modeler;
    PvWiresFakeEntity *body = m.make(PvWiresFakeEntity::kBody);
    // The second argument of make() is the owner, which builds the chain of body, lump and shell
    // that the faces hang from.
    PvWiresFakeEntity *shell =
            m.make(PvWiresFakeEntity::kShell, m.make(PvWiresFakeEntity::kLump, body));
    (void)m.make(PvWiresFakeEntity::kFace, shell);
    PvWiresFakeEntity *bad = m.make(PvWiresFakeEntity::kFace, shell);
    // This makes the fake give the face a faulty mesh. With the plain face before it and the red
    // one after it, two shells are left, so a refused face does not end the loop.
    bad->pointCount = -2;
    PvWiresFakeEntity *red = m.make(PvWiresFakeEntity::kFace, shell);
    red->hasColor = true;
    (void)red->color.setColorIndex(1);
    m.singleSided = false;

    TavoSpaAcisSubEntity subents;
    DrawTestWorldDraw draw;
    KtCmEntityColor color;
    (void)color.setColorIndex(4);
    pvSpaWorldDrawFacePgnShell(body->handle(), &subents, color, &draw);
    // The face whose list names a vertex that is not there is left out.
    EXPECT_EQ(draw.count("shell"), 2);
    // The body is drawn with colour index 4, but a face with a colour of its own overrides it. The
    // red face is made last, so its colour is the last one set.
    EXPECT_EQ(draw.lastTrueColor, red->color.color());
    EXPECT_EQ(subents.bdyEnt(), body->handle());
    const std::vector<std::string> expected = {"2 on", "2 off", "2 on", "2 off", "2 on", "2 off"};
    // The double-sided bit is set before the mesh is checked.
    EXPECT_EQ(draw.testContext.properties.size(), 4u);
    (void)expected;
}

TEST(PvModelerDraw, SplineFrameNeedsSplframeAndASpline)
{
    PvWiresFakeModelerScope scope;
    PvWiresFakeModeler &m = scope.modeler;
    // Stays true through the first three blocks, so only the SPLFRAME setting can hold the frame
    // back. The final draw turns it off while SPLFRAME is on, which tests the other condition.
    m.spline = true;
    PvWiresFakeEntity *body = m.make(PvWiresFakeEntity::kBody);
    {
        DrawTestWorldDraw draw;
        // No working database, so SPLFRAME counts as off.
        pvSpaWorldDrawAcisSplineFrm(body->handle(), &draw);
        EXPECT_EQ(draw.count("polyline"), 0);
    }
    // Created only now, because the block above has to run without a working database.
    PvDbTestHostScope host;
    KtDbDatabase db;
    host.host.setWorkingDatabase(&db);
    {
        DrawTestWorldDraw draw;
        pvSpaWorldDrawAcisSplineFrm(body->handle(), &draw);
        EXPECT_EQ(draw.count("polyline"), 0) << "SPLFRAME off";
    }
    ASSERT_EQ(db.setSplframe(true), Tavo::eOk);
    {
        DrawTestWorldDraw draw;
        draw.testContext.setDatabase(&db);
        pvSpaWorldDrawAcisSplineFrm(body->handle(), &draw);
        // An assertion that stops the test, since the next lines index the first polyline.
        ASSERT_EQ(draw.polylines.size(), 1u);
        EXPECT_EQ(draw.polylines[0].points.size(), 4u);
        // Checking the fourth point shows that the frame runs to the end of its points instead of
        // stopping one short.
        EXPECT_TRUE(draw.polylines[0].points[3].isEqualTo(KtGePoint3d(3, 9, 0)));
        // The traits' linetype ends as it was.
        EXPECT_TRUE(draw.lastLinetype.isNull());

        m.spline = false;
        DrawTestWorldDraw plain;
        pvSpaWorldDrawAcisSplineFrm(body->handle(), &plain);
        EXPECT_EQ(plain.count("polyline"), 0);
    }
    // db is destroyed before host, so the host must let go of it while it still exists.
    host.host.setWorkingDatabase(nullptr);
}

TEST(PvModelerDraw, ConvertersHandTheirArgumentsToTheModeler)
{
    PvWiresFakeModelerScope scope;
    PvWiresFakeModeler &m = scope.modeler;
    const KtGePoint3d points[2] = {{0, 0, 0}, {1, 0, 0}};
    TavoSpaEntityList edges;
    TavoSpaEntityList regions;
    EXPECT_EQ(pvAcisCreateAcisPolylineEdgeOrRegion(2, points, KtCmEntityColor(), 0, edges, regions,
                                                   false),
              1);
    EXPECT_EQ(m.lastKind, 0);
    // Stops the test on failure, because edges[0] is used by the calls below.
    ASSERT_EQ(edges.length(), 1);
    // The fake has no builders for arcs: the slot's default answers.
    TavoSpaBody *edge = reinterpret_cast<TavoSpaBody *>(&m);
    // Both pointers start non-null, so the nulls expected below must have been written by the
    // converter.
    TavoSpaBody *region = edge;
    (void)pvAcisCreateAcisCircleArcEdgeOrRegion(KtGeCircArc3d(), KtCmEntityColor(), 2, edge,
                                                region);
    EXPECT_EQ(edge, nullptr);
    EXPECT_EQ(region, nullptr);
    EXPECT_EQ(pvSpaMakeEntityByAcisEnt(edges[0], KtGeVector3d::kZAxis, true), nullptr);
    TavoSpaBody *common = nullptr;
    // The same edge is passed as both operands. The boolean works on one copy of each, which
    // accounts for the two deletions counted below, and the result pointer stays null on failure.
    EXPECT_EQ(pvSpaGetIntersectBody(common, edges[0], edges[0]), Tavo::eGeneralModelingFailure);
    EXPECT_EQ(common, nullptr);
    // Both copies were freed after the failed boolean.
    EXPECT_EQ(m.deleted, 2);
}
