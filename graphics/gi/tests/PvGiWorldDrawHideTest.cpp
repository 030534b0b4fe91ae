// The world draw of hidden-line output: which figures become which modeler bodies in the view's
// work lists, which make nothing, and how nested modeler entities are listed.

#include "KtCmColor.h"
#include "KtDb3dSolid.h"
#include "KtDbDatabase.h"
#include "KtDbHatch.h"
#include "KtDbLine.h"
#include "KtDbObjectPointer.h"
#include "KtDbRegion.h"
#include "KtDbSurface.h"
#include "KtGeEllipArc3d.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"
#include "KtShxFont.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawingTestSupport.h"
#include "PvGiFixtureSupport.h"
#include "PvGiHatchFixture.h"
#include "PvGiLayerTraitsData.h"
#include "PvGiShellHelper.h"
#include "PvGiTestDrawables.h"
#include "PvGiWorldDrawImplForHide.h"
#include "PvGsTestFakes.h"
#include "PvModelerDraw.h"
#include "PvSpaModelerMgr.h"
#include "PvTagFillOutInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

/// A class derived from a solid's: not a modeler entity of its own.
class PvHideTestDerivedSolid : public KtDb3dSolid
{
    // Gives the class a runtime class of its own, so it can be told from KtDb3dSolid although it
    // is one in C++.
    KTRX_DECLARE_CLASS(PvHideTestDerivedSolid)

public:
    // Draws one line ending at (3, 0, 0), an end point by which the test can tell that this
    // override ran.
    bool worldDraw(KtGiWorldDraw *worldDraw) override
    {
        const KtGePoint3d points[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(3, 0, 0)};
        return worldDraw->geometry().polyline(2, points);
    }
};

/// A drawable of one colour and the given attribute flags that notes the by-block colour
/// while it draws.
class PvHideTestCompound : public PvGiTransientTestDrawable
{
public:
    PvHideTestCompound(PvGiWorldDrawImpl &owner, std::uint16_t color, std::uint32_t flags)
        : m_owner(owner), m_color(color), m_flags(flags)
    {}

    // The flags come back unchanged, so each test chooses by the constructor argument how the
    // world draw treats the object.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override
    {
        traits->setColor(m_color);
        return m_flags;
    }

    bool worldDraw(KtGiWorldDraw *) override
    {
        // The state is read from the owner and not from the argument, so the owner has to be the
        // world draw that draws this object. Reading it here, in the middle of the draw, catches a
        // value that is put back afterwards.
        byBlockWhileDrawn = m_owner.getByBlockTraits().trueColor();
        return true;
    }

    KtCmEntityColor byBlockWhileDrawn;

private:
    PvGiWorldDrawImpl &m_owner;
    std::uint16_t m_color;
    std::uint32_t m_flags;
};

} // namespace

// Stands at global scope between the two unnamed namespaces. HideFixture calls rxInit for the
// class, so a fixture has to exist before an instance is made.
KTRX_DEFINE_CLASS(PvHideTestDerivedSolid, KtDb3dSolid, L"PvHideTestDerivedSolid", L"AcDb3dSolid", 0,
                  0, 0, nullptr, nullptr, nullptr)

namespace {

constexpr double kHideTestPi = 3.141592653589793;

/// What the modeler tells of one collected body: its points, whether it is a region, and its
/// colour.
class HideBody
{
public:
    // Not explicit on purpose: the loops below write "const HideBody body : f.bodies()" and rely
    // on each pointer being converted. Points and colour are copied out at once, and if the
    // modeler can't give them the points stay empty.
    HideBody(const TavoSpaEntity *body)
    {
        KtArray<KtGePoint3d> points;
        if (pvSpaGetModelerEntityPoints(body, points, m_color))
            m_points.assign(points.begin(), points.end());
        TavoSpaModeler *modeler = getSpaModelerMgr()->getTavoSpaModeler();
        // Without a modeler or a body the answer stays false, so "not a region" alone doesn't
        // prove that a body is an edge; the tests check points as well.
        m_region = modeler && body && modeler->isRegion(body);
    }

    // Returns the object itself, so that a HideBody reads the same with an arrow as the pointer it
    // was made from.
    const HideBody *operator->() const { return this; }

    const std::vector<KtGePoint3d> &points() const { return m_points; }

    bool isRegion() const { return m_region; }

    const KtCmEntityColor &color() const { return m_color; }

private:
    std::vector<KtGePoint3d> m_points;
    KtCmEntityColor m_color;
    bool m_region = false;
};

/// A hidden-line world draw on a plan view of one pixel per unit in render mode 8, drawing into
/// one display object.
struct HideFixture
{
    // The view is set up before the world draw gets it, and a display object is pushed so that any
    // ordinary record would have somewhere to land and be noticed. One pixel per unit keeps the
    // circle deviation below 1, which the first test asserts.
    HideFixture()
    {
        (void)PvHideTestDerivedSolid::rxInit();
        PvGiFixtureSupport::lookDown(view, 8);
        view.setPixelsPerUnit(1.0, 1.0);
        worldDraw.setCurrentGsView(&view);
        worldDraw.pushCurrentDisplayObject(&object);
    }

    /// The view frees what its lists hold.
    ~HideFixture() { worldDraw.popCurrentDisplayObject(); }

    // Returns the view's own list, not a copy, so a reference taken before a draw also shows what
    // that draw adds.
    std::vector<TavoSpaEntity *> &bodies() { return view.hiddenLineBodies(); }

    std::vector<TavoSpaEntity *> &faces() { return view.hiddenLineFaces(); }

    // The order matters because members are destroyed from the last to the first: the world draw
    // goes before the view it points to, and the drawing outlives them all. The display object
    // goes first of all, which is why the destructor pops it beforehand.
    PvDoTestDrawing drawing;
    PvFakeGsView view;
    PvGiWorldDrawImplForHide worldDraw;
    PvDoComplexDisplayObject object;
};

// A body without points gives 0, so compare with a distance above 0 to notice an empty one.
double farthestFrom(const HideBody &body, const KtGePoint3d &center)
{
    double most = 0;
    for (const KtGePoint3d &p : body.points())
        most = std::fmax(most, p.distanceTo(center));
    return most;
}

} // namespace

TEST(PvGiWorldDrawImplForHide, CirclesAndArcsBecomeEdgesAndRegions)
{
    HideFixture probe;
    // The limit is asked of a world draw set up like the ones under test, so the first case can
    // use a radius exactly at the limit instead of a number that might drift from it.
    const double d = probe.worldDraw.deviation(kKtGiMaxDevForCircle, KtGePoint3d(0, 0, 0));
    ASSERT_GT(d, 0.0);
    ASSERT_LT(d, 1.0);

    struct Case
    {
        const char *name;
        bool full;
        double radius;
        double scaleX;
        double scaleY;
        int edges;
        int regions;
        double farthest; ///< of the first body from the origin
    };

    // The farthest distance is measured after the transform: radius 10 stretched by 3 along x
    // gives 30. An arc gives an edge only, a full circle an edge and a region.
    const Case cases[] = {
            {"arc within the deviation", false, d, 1, 1, 0, 0, 0},
            {"arc", false, 10, 1, 1, 1, 0, 10},
            {"circle", true, 10, 1, 1, 1, 1, 10},
            {"circle under a uniform scale", true, 10, 2, 2, 1, 1, 20},
            {"circle stretched into an ellipse", true, 10, 3, 1, 1, 1, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case starts with empty lists and no transform, so the scale
        // pushed below needs no pop.
        HideFixture f;
        if (c.scaleX != 1 || c.scaleY != 1) {
            // Starts as the identity, so setting two diagonal entries leaves z unscaled.
            KtGeMatrix3d scale;
            scale(0, 0) = c.scaleX;
            scale(1, 1) = c.scaleY;
            ASSERT_TRUE(f.worldDraw.pushModelTransform(scale));
        }
        const bool drawn =
                c.full ? f.worldDraw.circle(KtGePoint3d(0, 0, 0), c.radius, KtGeVector3d::kZAxis)
                       : f.worldDraw.circularArc(KtGePoint3d(0, 0, 0), c.radius,
                                                 KtGeVector3d::kZAxis, KtGeVector3d::kXAxis,
                                                 kHideTestPi / 2);
        // The arc within the deviation also answers true: making no body is a finished drawing,
        // not a failure.
        EXPECT_TRUE(drawn);
        int edges = 0, regions = 0;
        for (const HideBody body : f.bodies())
            ++(body->isRegion() ? regions : edges);
        EXPECT_EQ(edges, c.edges);
        EXPECT_EQ(regions, c.regions);
        EXPECT_TRUE(f.faces().empty());
        // The case without bodies has no first one to measure.
        if (!f.bodies().empty())
            EXPECT_NEAR(farthestFrom(HideBody(f.bodies()[0]), KtGePoint3d(0, 0, 0)), c.farthest,
                        1e-9);
        // Nothing is left as a display record.
        EXPECT_TRUE(PvGiFixtureSupport::geometryRecords(f.object).empty());
    }
}

TEST(PvGiWorldDrawImplForHide, ThickCircleGivesOutlineAndTopCircle)
{
    HideFixture f;
    // The thickness extrudes along the circle's normal, here z, so the bottom lies at z = 0 and
    // the top at z = 5.
    f.worldDraw.subEntityTraits().setThickness(5);
    EXPECT_TRUE(f.worldDraw.circle(KtGePoint3d(0, 0, 0), 10, KtGeVector3d::kZAxis));
    // The top circle as edge and region, after the extruded outline's edges.
    ASSERT_GE(f.bodies().size(), 3u);
    // The region comes last in the list and must be the top one, so all its points have z = 5.
    const HideBody region(f.bodies().back());
    EXPECT_TRUE(region->isRegion());
    for (const KtGePoint3d &p : region->points())
        EXPECT_NEAR(p.z, 5, 1e-12);
    // The outline has to reach the bottom too: at least one edge must start at z = 0.
    bool bottom = false;
    for (const HideBody body : f.bodies())
        if (!body->isRegion() && std::fabs(body->points().front().z) < 1e-12)
            bottom = true;
    EXPECT_TRUE(bottom);
}

TEST(PvGiWorldDrawImplForHide, EllipseBecomesAnEdgeUnlessItCarriesALinetype)
{
    // Half axes 4 and 1 over the first quarter: it starts at (4, 0, 0) and ends at (0, 1, 0). The
    // translation below lifts both by 2, which shows that the model transform reaches the edge.
    const KtGeEllipArc3d quarter(KtGePoint3d(0, 0, 0), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis,
                                 4, 1, 0, kHideTestPi / 2);

    struct Case
    {
        const char *name;
        int lineType; ///< 0 none, 1 continuous, 2 by block with no by-block linetype
        std::size_t edges;
    };

    const Case cases[] = {
            {"no linetype", 0, 1},
            {"a linetype, which its dashes would show", 1, 0},
            {"by block, resolving to none", 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HideFixture f;
        KtDbDatabase *db = f.drawing.db.get();
        // The linetype ids set below come from this database, so the context is pointed at it
        // first.
        f.worldDraw.context()->setDatabase(db);
        if (c.lineType == 1)
            f.worldDraw.subEntityTraits().setLineType(db->continuousLinetype());
        else if (c.lineType == 2)
            f.worldDraw.subEntityTraits().setLineType(db->byBlockLinetype());
        ASSERT_TRUE(
                f.worldDraw.pushModelTransform(KtGeMatrix3d::translation(KtGeVector3d(0, 0, 2))));
        // True even where no edge results, so the number of bodies is what separates the cases.
        EXPECT_TRUE(f.worldDraw.ellipArc(quarter, nullptr, kKtGiArcSimple));
        ASSERT_EQ(f.bodies().size(), c.edges);
        EXPECT_TRUE(f.faces().empty());
        if (!c.edges)
            continue;
        const HideBody edge(f.bodies()[0]);
        EXPECT_FALSE(edge.isRegion());
        EXPECT_TRUE(edge.points().front().isEqualTo(KtGePoint3d(4, 0, 2)));
        EXPECT_TRUE(edge.points().back().isEqualTo(KtGePoint3d(0, 1, 2)));
    }

    HideFixture f;
    PvGiLayerTraitsData off;
    off.flags |= PvGiLayerTraitsData::kFrozen;
    const KtDbObjectId layer = f.drawing.db->layerZero();
    f.view.setLayer(layer, off);
    // Only the affected traits name the layer here, and that is enough for the frozen state to
    // stop the ellipse; the call then answers false, unlike the linetype case.
    f.worldDraw.affectedTraits().setLayer(layer);
    EXPECT_FALSE(f.worldDraw.ellipArc(quarter, nullptr, kKtGiArcSimple));
    EXPECT_TRUE(f.bodies().empty());
}

TEST(PvGiWorldDrawImplForHide, FilledPolygonBecomesAClosedFaceInBothLists)
{
    const KtGePoint3d square[4] = {KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0), KtGePoint3d(4, 4, 0),
                                   KtGePoint3d(0, 4, 0)};
    {
        HideFixture f;
        f.worldDraw.subEntityTraits().setTrueColor(KtCmEntityColor(0xC2102030u));
        f.worldDraw.subEntityTraits().setFillType(kKtGiFillAlways);
        f.worldDraw.polygonOut(4, square);
        ASSERT_EQ(f.bodies().size(), 1u);
        ASSERT_EQ(f.faces().size(), 1u);
        // One body entered in two lists, not two equal ones, so whoever frees the lists has to
        // free it once.
        EXPECT_EQ(f.faces()[0], f.bodies()[0]);
        const HideBody face(f.bodies()[0]);
        EXPECT_TRUE(face.isRegion());
        // Four corners and the first one again: the face is closed explicitly.
        ASSERT_EQ(face.points().size(), 5u);
        EXPECT_EQ(face.points().back(), square[0]);
        EXPECT_EQ(face.color(), KtCmEntityColor(0xC2102030u));
    }
    {
        SCOPED_TRACE("never filled");
        HideFixture f;
        // Unfilled, the same square gives an edge with its four points as they came, without the
        // closing fifth, and the face list stays empty.
        f.worldDraw.subEntityTraits().setFillType(kKtGiFillNever);
        f.worldDraw.polygonOut(4, square);
        ASSERT_EQ(f.bodies().size(), 1u);
        EXPECT_TRUE(f.faces().empty());
        EXPECT_FALSE(HideBody(f.bodies()[0])->isRegion());
        EXPECT_EQ(HideBody(f.bodies()[0])->points().size(), 4u);
    }
}

TEST(PvGiWorldDrawImplForHide, ShellTrianglesBecomeClosedFaces)
{
    HideFixture f;
    const KtGePoint3d vertices[4] = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0),
                                     KtGePoint3d(1, 1, 0), KtGePoint3d(0, 1, 1)};
    const int triangle[3] = {0, 2, 3};
    // Index 4 is one past the last of four vertices.
    const int outside[3] = {0, 2, 4};
    // Triangles carry only indexes, so without a current shell helper there are no vertices to
    // look them up in and nothing is made.
    f.worldDraw.triangleOut(triangle, nullptr);
    EXPECT_TRUE(f.bodies().empty()) << "no shell being output";

    PvGiShellHelper shell(f.worldDraw, KtCmEntityColor(), KtDbObjectId(), KtDbObjectId());
    shell.setShellVertexList(4, vertices);
    // The world draw keeps a pointer to this local helper, so it is set back to null before the
    // helper goes out of scope.
    f.worldDraw.setCurrentShellHelper(&shell);
    // The bad triangle goes first, so the body counted below also shows that it doesn't stop the
    // next one.
    f.worldDraw.triangleOut(outside, nullptr);
    f.worldDraw.triangleOut(triangle, nullptr);
    f.worldDraw.setCurrentShellHelper(nullptr);
    ASSERT_EQ(f.bodies().size(), 1u) << "an index past the vertices makes nothing";
    ASSERT_EQ(f.faces().size(), 1u);
    // Copied into a vector on purpose: the HideBody is a temporary that ends with this statement,
    // and a reference to its points would dangle.
    const std::vector<KtGePoint3d> points = HideBody(f.faces()[0])->points();
    // Vertices 0, 2, 3 and then 0 again to close the face.
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1], vertices[2]);
    EXPECT_EQ(points[2], vertices[3]);
    EXPECT_EQ(points[3], vertices[0]);
}

TEST(PvGiWorldDrawImplForHide, TheLayerDecidesWhetherAndInWhichColourBodiesAreMade)
{
    HideFixture f;
    const KtDbObjectId layer = f.drawing.db->layerZero();
    PvGiLayerTraitsData traits;
    traits.color = KtCmEntityColor(0xC2405060u);
    f.view.setLayer(layer, traits);
    // The layer is named in both sets of traits: the sub-entity ones go with the by-layer colour,
    // and the affected ones decide visibility, as in the ellipse test.
    f.worldDraw.subEntityTraits().setLayer(layer);
    f.worldDraw.subEntityTraits().setTrueColor(KtCmEntityColor(0xC0000000u)); // by layer
    f.worldDraw.affectedTraits().setLayer(layer);
    EXPECT_TRUE(f.worldDraw.circle(KtGePoint3d(0, 0, 0), 10, KtGeVector3d::kZAxis));
    // The edge and the region of one circle. This count is the baseline for the switched-off layer
    // below.
    ASSERT_EQ(f.bodies().size(), 2u);
    EXPECT_EQ(HideBody(f.bodies()[0])->color(), traits.color)
            << "a body has no layer to take it from";

    PvGiLayerTraitsData off;
    off.flags |= PvGiLayerTraitsData::kOff;
    // The same layer id now carries the off flag. The world draw must ask the view again for each
    // figure, since no traits are set anew here.
    f.view.setLayer(layer, off);
    EXPECT_FALSE(f.worldDraw.circle(KtGePoint3d(0, 0, 0), 10, KtGeVector3d::kZAxis));
    const KtGePoint3d line[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)};
    f.worldDraw.polylineOut(2, line);
    // The result of polylineOut is not looked at, so the unchanged count is what shows that
    // neither figure made a body.
    EXPECT_EQ(f.bodies().size(), 2u);
}

TEST(PvGiWorldDrawImplForHide, NestedModelerEntitiesAreListedNotDrawn)
{
    HideFixture f;
    KtDb3dSolid solid;
    KtDbRegion region;
    KtDbSurface surface;
    PvHideTestDerivedSolid derived;
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));

    EXPECT_TRUE(PvGiWorldDrawImplForHide::isModelerEntity(&solid));
    EXPECT_TRUE(PvGiWorldDrawImplForHide::isModelerEntity(&region));
    EXPECT_TRUE(PvGiWorldDrawImplForHide::isModelerEntity(&surface));
    // Derived from a solid and still refused: only an entity that is listed is left to the view,
    // and this class has its own worldDraw that has to run.
    EXPECT_FALSE(PvGiWorldDrawImplForHide::isModelerEntity(&derived));
    EXPECT_FALSE(PvGiWorldDrawImplForHide::isModelerEntity(&line));
    EXPECT_FALSE(PvGiWorldDrawImplForHide::isModelerEntity(nullptr));

    // Modeler entities of a database are listed, drawn by the view later.
    KtDbObjectPointer<KtDbObject> residentSolid(f.drawing.add(new KtDb3dSolid), KtDb::kForRead);
    KtDbObjectPointer<KtDbObject> residentRegion(f.drawing.add(new KtDbRegion), KtDb::kForRead);
    ASSERT_TRUE(residentSolid.object() && residentRegion.object());
    const KtGeMatrix3d move = KtGeMatrix3d::translation(KtGeVector3d(1, 2, 3));
    // The transform is in force for the solid only and is popped before the region, so the two
    // entries show both forms of the stored matrix.
    ASSERT_TRUE(f.worldDraw.pushModelTransform(move));
    EXPECT_TRUE(f.worldDraw.draw(residentSolid.object()->drawable()));
    ASSERT_TRUE(f.worldDraw.popModelTransform());
    EXPECT_TRUE(f.worldDraw.draw(residentRegion.object()->drawable()));

    // A reference, so the size checks further down see whatever later draws would add.
    auto &entities = f.view.hiddenLineEntities();
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[0].first, residentSolid.object()->drawable());
    // Asserted before the next line reads through it. An entity drawn without a transform stores a
    // null pointer instead of an identity matrix, as the region's entry shows.
    ASSERT_NE(entities[0].second, nullptr);
    EXPECT_TRUE(entities[0].second->isEqualTo(move));
    EXPECT_EQ(entities[1].first, residentRegion.object()->drawable());
    EXPECT_EQ(entities[1].second, nullptr);
    EXPECT_TRUE(f.bodies().empty());

    // A transient one may be gone when the view would draw it: it draws itself at once.
    EXPECT_TRUE(f.worldDraw.draw(&solid));
    EXPECT_TRUE(f.worldDraw.draw(&surface));
    EXPECT_EQ(entities.size(), 2u);
    // Without bodies they have nothing of their own to draw.
    EXPECT_TRUE(f.bodies().empty());

    // Everything else draws itself into the world draw: its lines become edges.
    EXPECT_TRUE(f.worldDraw.draw(&derived));
    EXPECT_TRUE(f.worldDraw.draw(&line));
    EXPECT_EQ(entities.size(), 2u);
    // One edge from the derived solid and one from the line, in drawing order, told apart by their
    // end points (3, 0, 0) and (1, 1, 0).
    ASSERT_EQ(f.bodies().size(), 2u);
    EXPECT_TRUE(HideBody(f.bodies()[0])->points().back().isEqualTo(KtGePoint3d(3, 0, 0)));
    EXPECT_TRUE(HideBody(f.bodies()[1])->points().back().isEqualTo(KtGePoint3d(1, 1, 0)));

    // A null drawable is refused and not passed over as drawn.
    EXPECT_FALSE(f.worldDraw.draw(nullptr));
}

TEST(PvGiWorldDrawImplForHide, ACompoundObjectLendsItsTraitsWhileItDraws)
{
    HideFixture f;
    // The by-block colour starts at 5, different from the compound's 3, so a lent colour and a
    // restored one can't be confused. The copy taken next is what each later check compares with.
    f.worldDraw.getByBlockTraits().setColor(5);
    const KtCmEntityColor before = f.worldDraw.getByBlockTraits().trueColor();

    // With 0x04 among its flags the object's colour becomes the by-block colour while it draws, 3
    // instead of 5, and the old one is back when draw returns.
    PvHideTestCompound reference(f.worldDraw, 3, 0x04);
    EXPECT_TRUE(f.worldDraw.draw(&reference));
    EXPECT_EQ(reference.byBlockWhileDrawn.colorIndex(), 3);
    EXPECT_EQ(f.worldDraw.getByBlockTraits().trueColor(), before);

    // With no flags nothing is lent: the object is drawn and sees the outer colour 5.
    PvHideTestCompound plain(f.worldDraw, 3, 0);
    EXPECT_TRUE(f.worldDraw.draw(&plain));
    EXPECT_EQ(plain.byBlockWhileDrawn, before);

    // With 0x10 added, draw answers false, and the by-block colour must still end as it began on
    // this path.
    PvHideTestCompound invisible(f.worldDraw, 3, 0x04 | 0x10);
    EXPECT_FALSE(f.worldDraw.draw(&invisible));
    EXPECT_EQ(f.worldDraw.getByBlockTraits().trueColor(), before);
}

TEST(PvGiWorldDrawImplForHide, OnlyPlainSolidFillsGiveEdges)
{
    struct Case
    {
        const char *name;
        // The value -2 is the test's own mark for passing a null description and never reaches
        // hatchOut.
        int kind; ///< -2: no fill description
        std::size_t edges;
    };

    const Case cases[] = {
            {"solid", PvTagFillOutInfo::kSolid, 1},
            {"gradient", PvTagFillOutInfo::kGradient, 0},
            {"no description", -2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HideFixture f;
        // The two vectors run in parallel: entry i of counts is the length of the array at entry i
        // of loops.
        PvVector<KtGePoint3d *> loops;
        PvVector<int> counts;
        // A loop of two points bounds nothing and is skipped.
        loops.push_back(new KtGePoint3d[2]{KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)});
        counts.push_back(2);
        loops.push_back(new KtGePoint3d[4]{KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0),
                                           KtGePoint3d(1, 1, 0), KtGePoint3d(0, 0, 0)});
        counts.push_back(4);
        PvTagFillOutInfo *info = nullptr;
        if (c.kind != -2) {
            info = new PvTagFillOutInfo;
            info->kind = c.kind;
            // The gradient name is set on the solid description as well, so only the kind can be
            // what separates the two cases.
            info->setGradientName(L"LINEAR");
        }
        f.worldDraw.hatchOut(loops, counts, info);
        // Both vectors must come back empty in each case, also where no edge is made, so the
        // caller has no loops left to deal with.
        EXPECT_TRUE(loops.isEmpty());
        EXPECT_TRUE(counts.isEmpty());
        // Of the two loops only the one with four points can give an edge, so a solid fill yields
        // exactly one.
        ASSERT_EQ(f.bodies().size(), c.edges);
        if (c.edges)
            EXPECT_EQ(HideBody(f.bodies()[0])->points().size(), 4u);
    }
}

TEST(PvGiWorldDrawImplForHide, GlyphOutlinesBecomeOpenEdgesUnderTheModelTransform)
{
    HideFixture f;
    // Seven points in all. The first count takes five, of which the repeated (1, 0, 0) is dropped,
    // leaving four; the second takes the last two; the third would start past the end.
    auto glyph = std::make_shared<KtGiPolyPolygon3d>();
    glyph->points = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(1, 0, 0),
                     KtGePoint3d(1, 1, 0), KtGePoint3d(0, 0, 0), // a repeated point
                     KtGePoint3d(5, 5, 0), KtGePoint3d(6, 5, 0)};
    // The last count reaches past the points and is not read.
    glyph->counts = {5, 2, 4};
    ASSERT_TRUE(f.worldDraw.pushModelTransform(KtGeMatrix3d::translation(KtGeVector3d(10, 0, 0))));
    f.worldDraw.fillPath(glyph, nullptr, false);
    // Passed without a glyph, the line alone still makes an edge: its end (2, -1, 0) moves by 10
    // to (12, -1, 0).
    const KtGePoint3d under[2] = {KtGePoint3d(0, -1, 0), KtGePoint3d(2, -1, 0)};
    f.worldDraw.fillPath(nullptr, under, true);
    // Two glyph loops and the line. Checking for exactly three also shows that the count reaching
    // past the points made no body.
    ASSERT_EQ(f.bodies().size(), 3u);
    EXPECT_EQ(HideBody(f.bodies()[0])->points().size(), 4u);
    EXPECT_TRUE(HideBody(f.bodies()[0])->points().front().isEqualTo(KtGePoint3d(10, 0, 0)));
    EXPECT_EQ(HideBody(f.bodies()[1])->points().size(), 2u);
    EXPECT_TRUE(HideBody(f.bodies()[2])->points().back().isEqualTo(KtGePoint3d(12, -1, 0)));
    // The first loop returns to its start and still has to stay an edge: an outline is not turned
    // into a region here.
    for (const HideBody body : f.bodies())
        EXPECT_FALSE(body->isRegion());
}

namespace {

/// A solid hatch of one square loop in a drawing, regenerated through the hidden-line world
/// draw.
class PvGiHideHatchTest : public PvGiHatchFixture<PvGiWorldDrawImplForHide>
{
protected:
    // The template argument makes the shared hatch fixture draw through the hidden-line world
    // draw, while the pattern arguments are the same for each test of the class.
    PvGiHideHatchTest() : PvGiHatchFixture(KtDbHatch::kPreDefined, L"SOLID", true) {}
};

} // namespace

TEST_F(PvGiHideHatchTest, SolidHatchGivesItsLoopAndAGradientNothing)
{
    // The same render mode that HideFixture uses; this fixture has its own view, so it has to be
    // set here.
    view.setMode(8);
    KtArray<KtGePoint2d> square;
    for (const KtGePoint2d &p :
         {KtGePoint2d(0, 0), KtGePoint2d(10, 0), KtGePoint2d(10, 10), KtGePoint2d(0, 10)})
        square.append(p);
    // The empty bulge array leaves all four sides straight.
    ASSERT_EQ(hatch->appendLoop(1, square, KtArray<double>()), Tavo::eOk);
    EXPECT_TRUE(worldDraw.drawHatch(hatch, nullptr));
    ASSERT_EQ(view.hiddenLineBodies().size(), 1u);
    const HideBody edge(view.hiddenLineBodies()[0]);
    EXPECT_FALSE(edge.isRegion());
    ASSERT_GE(edge.points().size(), 4u);
    // The loop may come with more points than the four corners, so only lying on one of the lines
    // x = 0, x = 10, y = 0 or y = 10 is asked of each.
    for (const KtGePoint3d &p : edge.points())
        EXPECT_TRUE(std::fabs(p.x) < 1e-9 || std::fabs(p.x - 10) < 1e-9 || std::fabs(p.y) < 1e-9
                    || std::fabs(p.y - 10) < 1e-9);

    // A fatal assertion inside a helper leaves only the helper. The wrapper stops the test too, so
    // the checks below don't run on a hatch that never became a gradient.
    ASSERT_NO_FATAL_FAILURE(pvGiMakeLinearGradient(hatch));
    EXPECT_TRUE(worldDraw.drawHatch(hatch, nullptr));
    // Still the one edge from the solid drawing before. The gradient answers true and adds
    // nothing, the same result as in the hatchOut test.
    EXPECT_EQ(view.hiddenLineBodies().size(), 1u);
    // Nested, as a block's contents draw it, too.
    EXPECT_TRUE(worldDraw.draw(hatch));
    EXPECT_EQ(view.hiddenLineBodies().size(), 1u);
    // A hatch is not a modeler entity, so a nested one is drawn at once and not listed for the
    // view.
    EXPECT_TRUE(view.hiddenLineEntities().empty());
    EXPECT_TRUE(PvGiFixtureSupport::geometryRecords(object).empty());
}
