/*
 * Checks the world draw that measures instead of drawing: geometry calls grow a box, which
 * getExtents hands back. A fake font with unit glyphs and a drawable whose body is a lambda keep
 * the expected boxes easy to work out by hand. The tests go from single primitives, thickness and
 * nested transforms to polylines and text, then reach the same code through the entity's
 * getGeomExtents once the hooks are installed. An untouched box is inverted, its minimum above its
 * maximum, and several tests use that to show that nothing was measured.
 */
#include "KtGiWorldDrawForExtent.h"

#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDb3dPolylineVertexImp.h"
#include "KtDbArc.h"
#include "KtDbCircle.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbLine.h"
#include "KtDbPolyline.h"
#include "KtDbSystemInternals.h"
#include "KtFont.h"
#include "KtGeExtents3d.h"
#include "KtGePoint2d.h"
#include "KtGiDrawable.h"
#include "KtGiImpTextStyle.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiTextStyle.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxModuleGlobal.h"
#include "KtTextIterator.h"
#include "PvEntityHostedTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

/// A font whose every glyph is the unit square placed by the geometry's transform and the
/// matrix, as the real fonts place theirs; advance (1, 0). Notes each call.
class ExtentFont : public KtFont
{
public:
    // One glyph call as the font received it. The matrix is copied, since the pointer passed in
    // need not outlive the call.
    struct Call
    {
        wchar_t code;
        KtGeMatrix3d matrix;
        std::uint16_t flags;
    };

    Tavo::ErrorStatus initialize(PvStreamBuf *) override { return Tavo::eOk; }

    bool isShxFont() override { return shx; }

    double getAbove() override { return above; }

    double getBelow() override { return 0.0; }

    double getHeight() override { return 1.0; }

    double getAverageWidth() override { return 1.0; }

    bool hasCharacter(wchar_t) override { return true; }

    Tavo::ErrorStatus drawCharacter(wchar_t, KtGePoint2d &, KtGiGeometry *, KtGeVector3d *,
                                    PvTextProperties &, int) override
    {
        return Tavo::eOk;
    }

    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *geometry,
                                    KtGeExtents3d &extents, KtGeMatrix3d *matrix,
                                    PvTextProperties &properties, int) override
    {
        calls.push_back({ch, *matrix, properties.flags});
        KtGeMatrix3d m;
        geometry->getModelToWorldTransform(m);
        // The glyph matrix goes on the right, so a corner is scaled and placed by it first and
        // then carried to world coordinates by the geometry's transform.
        m *= *matrix;
        for (double x : {0.0, 1.0})
            for (double y : {0.0, 1.0})
                extents.addPoint(m * KtGePoint3d(x, y + lift, 0.0));
        // The advance is in glyph units, before any scaling: at text size 2 it moves the pen by 2.
        advance.set(1.0, 0.0);
        return Tavo::eOk;
    }

    std::vector<Call> calls;
    bool shx = true;
    // What getAbove() answers; a test sets it to 0 to have glyphs scaled by the text height alone.
    double above = 1.0;
    // Raises the glyph square above the baseline, in glyph units.
    double lift = 0.0;
};

struct ExtentStyle
{
    // Starts the runtime system if no earlier test has, then gives the style the fake font. Tests
    // that measure no text create this object too, for the start-up alone.
    ExtentStyle()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        style.setTextSize(2.0);
        style.imp()->setFontPtr(&font);
    }

    // Takes the font away from the style while both still exist, so the style is not destroyed
    // with a pointer to this object's member.
    ~ExtentStyle() { style.imp()->setFontPtr(nullptr); }

    ExtentFont font;
    KtGiTextStyle style{L"", L"", 2.0, 1.0, 0.0, 1.0, false, false, false, false, false};
};

/// A drawable whose worldDraw is the test's.
class ExtentDrawable : public KtGiDrawable
{
public:
    explicit ExtentDrawable(std::function<bool(KtGiWorldDraw *)> body) : m_body(std::move(body)) {}

    KtRxClass *isA() const override { return nullptr; }

    // Passes the thickness on before worldDraw runs, and only when one was set, so other drawables
    // keep what the traits already hold.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override
    {
        if (thickness != 0.0)
            traits->setThickness(thickness);
        return 0;
    }

    bool worldDraw(KtGiWorldDraw *draw) override { return m_body(draw); }

    void viewportDraw(KtGiViewportDraw *) override {}

    bool isPersistent() const override { return false; }

    KtDbObjectId id() const override { return KtDbObjectId::kNull; }

    void setGsNode(KtGsNode *) override {}

    KtGsNode *gsNode() const override { return nullptr; }

    double thickness = 0.0;

private:
    std::function<bool(KtGiWorldDraw *)> m_body;
};

KtDbExtents extentOf(const KtGiWorldDrawForExtent &draw)
{
    KtDbExtents box;
    draw.getExtents(box);
    return box;
}

// Compares both corners with the library's point tolerance, so the box has to match and not merely
// contain the expected one.
bool extentIs(const KtGiWorldDrawForExtent &draw, const KtGePoint3d &min, const KtGePoint3d &max)
{
    const KtDbExtents box = extentOf(draw);
    return box.minPoint().isEqualTo(min) && box.maxPoint().isEqualTo(max);
}

} // namespace

TEST(KtGiWorldDrawForExtent, SetExtentsStopsOnlyItsOwnDrawable)
{
    ExtentStyle start;
    KtGiWorldDrawForExtent draw;
    ExtentDrawable gives([](KtGiWorldDraw *wd) {
        const KtGePoint3d corners[2] = {{0, 0, 0}, {1, 1, 1}};
        // From here on this drawable is finished: regenAbort() turns true and the circle at (50,
        // 50) is refused, which would otherwise stretch the box.
        wd->geometry().setExtents(corners);
        EXPECT_TRUE(wd->regenAbort());
        EXPECT_FALSE(wd->geometry().circle(KtGePoint3d(50, 50, 0), 5, KtGeVector3d::kZAxis));
        return true;
    });
    ExtentDrawable sibling([](KtGiWorldDraw *wd) {
        return wd->geometry().circle(KtGePoint3d(5, 0, 0), 1, KtGeVector3d::kZAxis);
    });
    // The stop must end with the first child. The sibling still adds its circle around (5, 0, 0),
    // x from 4 to 6 and y from -1 to 1, and together with the unit cube that makes (0, -1, 0) to
    // (6, 1, 1).
    ExtentDrawable parent([&](KtGiWorldDraw *wd) {
        (void)wd->geometry().draw(&gives);
        (void)wd->geometry().draw(&sibling);
        return true;
    });
    EXPECT_TRUE(draw.draw(&parent));
    EXPECT_TRUE(extentIs(draw, KtGePoint3d(0, -1, 0), KtGePoint3d(6, 1, 1)));
}

TEST(KtGiWorldDrawForExtent, ThicknessSweepsAlongTheNormal)
{
    ExtentStyle start;
    {
        KtGiWorldDrawForExtent draw;
        ExtentDrawable thick([](KtGiWorldDraw *wd) {
            return wd->geometry().circle(KtGePoint3d(0, 0, 0), 1, KtGeVector3d::kZAxis);
        });
        // The thickness reaches the circle through setAttributes, and the sweep along the z normal
        // lifts the top of the box from z 0 to 3.
        thick.thickness = 3.0;
        (void)draw.draw(&thick);
        EXPECT_TRUE(extentIs(draw, KtGePoint3d(-1, -1, 0), KtGePoint3d(1, 1, 3)));
    }
    {
        KtGiWorldDrawForExtent draw;
        // Set directly on the traits, since no drawable is involved, and it stays in force for
        // both polylines below.
        draw.subEntityTraits().setThickness(2.0);
        const KtGePoint3d pts[2] = {{0, 0, 0}, {1, 0, 0}};
        const KtGeVector3d normal = KtGeVector3d::kZAxis;
        EXPECT_TRUE(draw.polyline(2, pts, &normal, -1));
        EXPECT_TRUE(extentIs(draw, KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 2)));
        // Passed without a normal. Its points take x to 6; the 2 in z was already there from the
        // first polyline.
        const KtGePoint3d far[2] = {{5, 0, 0}, {6, 0, 0}};
        EXPECT_TRUE(draw.polyline(2, far, nullptr, -1));
        EXPECT_TRUE(extentIs(draw, KtGePoint3d(0, 0, 0), KtGePoint3d(6, 0, 2)));
    }
}

TEST(KtGiWorldDrawForExtent, UnboundedAndDegenerateAddNothing)
{
    ExtentStyle start;
    KtGiWorldDrawForExtent draw;
    const KtGePoint3d pts[2] = {{0, 0, 0}, {1, 1, 0}};
    (void)draw.polygon(2, pts);
    // A zero radius is refused. Its centre at (9, 9, 9) lies well outside the box, so measuring it
    // would show at once.
    EXPECT_FALSE(draw.circularArc(KtGePoint3d(9, 9, 9), 0.0, KtGeVector3d::kZAxis,
                                  KtGeVector3d::kXAxis, 1.0, kKtGiArcSector));
    // Infinite lines have no finite extent, so they are refused, and not even the points that
    // define them count.
    EXPECT_FALSE(draw.xline(KtGePoint3d(-50, 0, 0), KtGePoint3d(50, 0, 0)));
    EXPECT_FALSE(draw.ray(KtGePoint3d(-50, 0, 0), KtGePoint3d(50, 0, 0)));
    EXPECT_TRUE(extentIs(draw, KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));

    // A shell walk stops at a count the list cannot hold and passes over foreign indices.
    const KtGePoint3d v[3] = {{0, 0, -4}, {2, 2, 2}, {1, 1, 1}};
    // The list reads as a face of 2 vertices, indices 2 and 7, then a face claiming 1000000 of
    // them. Index 2 adds (1, 1, 1), 7 is beyond the 3 vertices and is passed over, and the huge
    // count ends the walk. Vertices 0 and 1 are never named, so z stays between 0 and 1.
    const int faces[] = {2, 2, 7, 1000000, 1};
    EXPECT_TRUE(draw.shell(3, v, 5, faces, nullptr, nullptr, nullptr, nullptr, true));
    EXPECT_TRUE(extentIs(draw, KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 1)));
}

TEST(KtGiWorldDrawForExtent, TransformLevelsLandInOutermostCoordinates)
{
    ExtentStyle start;
    KtGiWorldDrawForExtent draw;
    ASSERT_TRUE(draw.pushModelTransform(KtGeMatrix3d::translation(KtGeVector3d(10, 0, 0))));
    ASSERT_TRUE(draw.pushModelTransform(KtGeMatrix3d::translation(KtGeVector3d(0, 5, 0))));
    KtGeMatrix3d m;
    // The inverse covers both levels: the inner origin lies at (10, 5, 0) in the world, so that
    // point must map back to (0, 0, 0).
    draw.getWorldToModelTransform(m);
    EXPECT_TRUE((m * KtGePoint3d(10, 5, 0)).isEqualTo(KtGePoint3d::kOrigin));
    EXPECT_TRUE(draw.circle(KtGePoint3d(0, 0, 0), 1.0, KtGeVector3d::kZAxis));
    // The box is still inverted although a circle was measured: a level's extents reach the result
    // only when the levels are popped, so reading them earlier gives nothing.
    EXPECT_FALSE(extentOf(draw).maxPoint().x >= extentOf(draw).minPoint().x);
    ASSERT_TRUE(draw.popModelTransform());
    EXPECT_TRUE(draw.circle(KtGePoint3d(0, 0, 0), 1.0, KtGeVector3d::kZAxis));
    ASSERT_TRUE(draw.popModelTransform());
    // The inner circle lands around (10, 5) and the outer one around (10, 0). Their union runs
    // from x 9 to 11 and from y -1 to 6.
    EXPECT_TRUE(extentIs(draw, KtGePoint3d(9, -1, 0), KtGePoint3d(11, 6, 0)));
    EXPECT_TRUE(draw.popModelTransform()); // unmatched: nothing to close
    draw.getModelToWorldTransform(m);
    EXPECT_TRUE(m.isEqualTo(KtGeMatrix3d::kIdentity));
}

TEST(KtGiWorldDrawForExtent, WidePolylinesAreMeasuredWhole)
{
    ExtentStyle start;
    KtGiWorldDrawForExtent draw;
    KtDbPolyline pl;
    (void)pl.addVertexAt(0, KtGePoint2d(0, 0), 0.0, 2.0, 2.0);
    (void)pl.addVertexAt(1, KtGePoint2d(4, 0), 0.0, 2.0, 2.0);
    EXPECT_TRUE(draw.pline(pl, 0, 0));
    // Both vertices have width 2, so half of it, 1, lies on each side of the centre line and y
    // runs from -1 to 1.
    EXPECT_TRUE(extentIs(draw, KtGePoint3d(0, -1, 0), KtGePoint3d(4, 1, 0)));
}

namespace {

/// A 3D polyline through a simple, a fit and a simple vertex, with a spline control vertex far
/// off between them.
KtDb3dPolyline *extentSplineFramePolyline()
{
    // The caller takes over the polyline: one test holds it in a unique_ptr, another hands it to
    // the drawing.
    auto *polyline = new KtDb3dPolyline;

    const struct
    {
        KtGePoint3d position;
        KtDb::Vertex3dType type;
    } vertices[] = {{KtGePoint3d(0, 0, 0), KtDb::kSimpleVertex3d},
                    {KtGePoint3d(50, 50, 50), KtDb::kControlVertex3d},
                    {KtGePoint3d(4, 3, 1), KtDb::kFitVertex3d},
                    {KtGePoint3d(2, -1, 0), KtDb::kSimpleVertex3d}};

    for (const auto &v : vertices) {
        auto *vertex = new KtDb3dPolylineVertex(v.position);
        // The control type is what keeps (50, 50, 50) out of the box, so it has to be set for the
        // test to mean anything.
        static_cast<KtDb3dPolylineVertexImp *>(KtDbSystemInternals::getImpObject(vertex))
                ->setVertexType(v.type);
        EXPECT_EQ(polyline->appendVertex(vertex), Tavo::eOk);
    }
    return polyline;
}

// Supplies a drawing with a model space, needed for the case where the polyline and its vertices
// are database objects.
class KtGiWorldDrawForExtent3dPolyline : public PvEntityHostedTest
{};

} // namespace

TEST_F(KtGiWorldDrawForExtent3dPolyline, MeasuresTheDrawnVerticesOnly)
{
    // These are the bounds of the two simple vertices and the fit vertex. If the control vertex
    // counted, the maximum would be (50, 50, 50).
    const KtGePoint3d min(0, -1, 0);
    const KtGePoint3d max(4, 3, 1);
    {
        SCOPED_TRACE("loose");
        std::unique_ptr<KtDb3dPolyline> loose(extentSplineFramePolyline());
        KtGiWorldDrawForExtent draw;
        EXPECT_TRUE(draw.pline(*loose));
        EXPECT_TRUE(extentIs(draw, min, max));
    }
    {
        SCOPED_TRACE("in a drawing");
        const KtDbObjectId id = appendToModelSpace(extentSplineFramePolyline());
        KtDb3dPolyline *resident = nullptr;
        // Opened for reading only, which must be enough to walk the vertices, and closed once the
        // last measurement is done.
        ASSERT_EQ(ktdbOpenObjectAs(id, resident, KtDb::kForRead), Tavo::eOk);
        KtGiWorldDrawForExtent draw;
        EXPECT_TRUE(draw.pline(*resident));
        EXPECT_TRUE(extentIs(draw, min, max));
        // A stopped drawable adds nothing more.
        const KtGePoint3d corners[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 1)};
        KtGiWorldDrawForExtent stopped;
        stopped.setExtents(corners);
        EXPECT_FALSE(stopped.pline(*resident));
        EXPECT_TRUE(extentIs(stopped, corners[0], corners[1]));
        EXPECT_EQ(resident->close(), Tavo::eOk);
    }
    {
        SCOPED_TRACE("without vertices");
        KtDb3dPolyline empty;
        KtGiWorldDrawForExtent draw;
        EXPECT_TRUE(draw.pline(empty));
        // No vertices still counts as success, so a caller has to look for the inverted box and
        // not at the return value.
        EXPECT_TRUE(extentOf(draw).minPoint().x > extentOf(draw).maxPoint().x);
    }
}

TEST(KtGiWorldDrawForExtent, TextIsMeasuredGlyphByGlyph)
{
    ExtentStyle d;
    KtGiWorldDrawForExtent draw;
    KtGePoint3d min;
    KtGePoint3d max;
    KtGePoint3d end;
    EXPECT_TRUE(draw.textExtentsBox(d.style, L"", -1, 0, min, max, &end));
    EXPECT_TRUE(min.isEqualTo(KtGePoint3d::kOrigin) && max.isEqualTo(KtGePoint3d::kOrigin));
    // Empty text has a box of no size at the origin, and such a box is refused rather than added
    // as a point.
    EXPECT_FALSE(draw.addTextExtents(min, max, KtGePoint3d::kOrigin, KtGeVector3d::kZAxis,
                                     KtGeVector3d::kXAxis));

    // "%%d" is the font's degree glyph, measured once, then the closing call.
    ASSERT_TRUE(draw.textExtentsBox(d.style, L"%%d", -1, 8, min, max, &end));
    ASSERT_EQ(d.font.calls.size(), 2u);
    EXPECT_EQ(d.font.calls[0].code, degree_symbol(&d.font));
    EXPECT_NE(d.font.calls[1].flags & PvTextProperties::kTextFinish, 0);
    EXPECT_NE(d.font.calls[0].flags & PvTextProperties::kTextExtentsOnly, 0);
    EXPECT_TRUE(max.isEqualTo(KtGePoint3d(2, 2, 0)));
    EXPECT_TRUE(end.isEqualTo(KtGePoint3d(2, 0, 0)));

    // A glyph above the baseline is dropped onto it; getAbove 0 scales by the height alone.
    d.font.calls.clear();
    // With the lift and size 2.5 the raw glyph would span y 7.5 to 10. The expected box starts at
    // 0 and is 2.5 high, and two advances of 2.5 give the width 5.
    d.font.lift = 3.0;
    d.font.above = 0.0;
    d.style.setTextSize(2.5);
    ASSERT_TRUE(draw.textExtentsBox(d.style, L"AB", -1, 0, min, max, &end));
    EXPECT_TRUE(min.isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(max.isEqualTo(KtGePoint3d(5, 2.5, 0)));
    EXPECT_TRUE(end.isEqualTo(KtGePoint3d(5, 0, 0)));
    // Two glyphs, each measured twice for the second box, and the closing call.
    EXPECT_EQ(d.font.calls.size(), 5u);

    // Obliquing within 85 degrees either way shears the glyphs and is announced.
    d.font.calls.clear();
    d.style.setObliquingAngle(-0.5);
    ASSERT_TRUE(draw.textExtentsBox(d.style, L"A", -1, 8, min, max));
    // Element (0, 1) is the shift in x for each unit of y: the tangent of the angle times the text
    // size, about -1.366 here. The call list was emptied first so that entry 0 belongs to this
    // text.
    EXPECT_NEAR(d.font.calls[0].matrix(0, 1), std::tan(-0.5) * 2.5, 1e-12);
    EXPECT_NE(d.font.calls[0].flags & PvTextProperties::kTextObliqued, 0);
    d.font.calls.clear();
    d.style.setObliquingAngle(0.5);
    ASSERT_TRUE(draw.textExtentsBox(d.style, L"A", -1, 8, min, max));
    EXPECT_NEAR(d.font.calls[0].matrix(0, 1), std::tan(0.5) * 2.5, 1e-12);
}

TEST(KtGiWorldDrawForExtent, PlacedTextAndTransformsAreMappedOnce)
{
    ExtentStyle d;
    KtGiWorldDrawForExtent draw;
    ASSERT_TRUE(draw.pushModelTransform(KtGeMatrix3d::translation(KtGeVector3d(10, 0, 0))));
    // The direction is +y and the normal +z, so the glyphs' up direction is -x. The text covers x
    // -2 to 0 and y 1 to 5, and the level moves it to x 8 to 10. Applying the translation twice
    // would give 18 to 20.
    EXPECT_TRUE(draw.text(KtGePoint3d(0, 1, 0), KtGeVector3d::kZAxis, KtGeVector3d::kYAxis, L"AB",
                          -1, false, d.style));
    ASSERT_TRUE(draw.popModelTransform());
    // Along the y axis, two glyphs of 2 x 2 from (0, 1) in the level moved by 10.
    EXPECT_TRUE(extentIs(draw, KtGePoint3d(8, 1, 0), KtGePoint3d(10, 5, 0)));
}

TEST(KtGiWorldDrawForExtent, TheEntityBaseMeasuresThroughIt)
{
    ExtentStyle start;
    // The hooks are shared by the whole process, so the earlier set is kept and put back at the
    // end for the tests that follow.
    const PvDbEntityDrawHooks former = PvDbEntityDrawHooks::current();
    ktgiExtentsStartUp();
    EXPECT_EQ(PvDbEntityDrawHooks::current().extents, &ktgiEntityGeomExtents);
    KtDbCircle circle(KtGePoint3d(1, 2, 0), KtGeVector3d::kZAxis, 1.0);
    (void)circle.setThickness(3.0);
    KtDbExtents box;
    // The call runs from the entity base through the installed hook into the measuring draw;
    // thickness 3 has to survive that path and appears as the maximum z.
    ASSERT_EQ(circle.getGeomExtents(box), Tavo::eOk);
    EXPECT_TRUE(box.minPoint().isEqualTo(KtGePoint3d(0, 1, 0)));
    EXPECT_TRUE(box.maxPoint().isEqualTo(KtGePoint3d(2, 3, 3)));
    ktgiExtentsShutDown();
    EXPECT_EQ(PvDbEntityDrawHooks::current().extents, nullptr);
    (void)PvDbEntityDrawHooks::install(&former);
}

// An arc's box is that of its points: the arc's ends and the quadrant points it passes, not the
// corners of a box turned along its chord, which reach up to a fifth of the radius beyond it.
// So it is for the arcs of a polyline's bulges, and for an arc in a tilted plane.
TEST(KtGiWorldDrawForExtent, AnArcsBoxIsTheBoxOfItsPoints)
{
    const PvDbEntityDrawHooks former = PvDbEntityDrawHooks::current();
    ktgiExtentsStartUp();
    const double pi = 3.141592653589793;
    // Compares the curve's box with that of 20001 points sampled evenly over its parameter range,
    // one axis at a time.
    const auto expectBoxOfPoints = [](const KtDbCurve &curve, double radius) {
        double from = 0.0, to = 0.0;
        ASSERT_EQ(curve.getStartParam(from), Tavo::eOk);
        ASSERT_EQ(curve.getEndParam(to), Tavo::eOk);
        KtGeExtents3d points;
        for (int i = 0; i <= 20000; ++i) {
            KtGePoint3d point;
            ASSERT_EQ(curve.getPointAtParam(from + (to - from) * i / 20000.0, point), Tavo::eOk);
            points.addPoint(point);
        }
        KtDbExtents box;
        ASSERT_EQ(curve.getGeomExtents(box), Tavo::eOk);
        // Sampling can miss the true extreme by about the radius times the step angle squared over
        // 8. Three quarters of a circle in 20000 steps gives some 7e-9 of the radius, far inside
        // this tolerance, so a failure points at the measured box.
        const double tol = 1e-6 * radius;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(box.minPoint()[k], points.minPoint()[k], tol) << "axis " << k;
            EXPECT_NEAR(box.maxPoint()[k], points.maxPoint()[k], tol) << "axis " << k;
        }
    };

    struct ArcCase
    {
        const char *name;
        double start;
        double end;
        KtGeVector3d normal;
    };

    // Angles run counterclockwise, and an end below the start wraps through zero. From 1.75 pi to
    // 0.25 pi the arc passes angle 0, so its maximum x is the quadrant point at 8, though both
    // ends have x of about 7.12. The arc from 0.6 pi to 0.9 pi passes no quadrant point, so its
    // ends alone set the box.
    const ArcCase arcs[] = {
            {"quarter below the centre", 1.5 * pi, 0.0, KtGeVector3d::kZAxis},
            {"near quarter of a dimension", 0.0499, 1.5209, KtGeVector3d::kZAxis},
            {"across the positive x axis", 1.75 * pi, 0.25 * pi, KtGeVector3d::kZAxis},
            {"small, in the second quadrant", 0.6 * pi, 0.9 * pi, KtGeVector3d::kZAxis},
            {"three quarters", 0.25 * pi, 1.75 * pi, KtGeVector3d::kZAxis},
            {"tilted plane", 0.2, 1.4, KtGeVector3d(1, 1, 1).normal()},
    };
    for (const ArcCase &c : arcs) {
        SCOPED_TRACE(c.name);
        KtDbArc arc(KtGePoint3d(5, 5, 1), c.normal, 3.0, c.start, c.end);
        expectBoxOfPoints(arc, 3.0);
    }
    // The segment of bulge -0.204 of a corpus polyline, and a half circle.
    KtDbPolyline polyline;
    (void)polyline.addVertexAt(0, KtGePoint2d(2136.158, 2308.089), -0.2040452754627547);
    (void)polyline.addVertexAt(1, KtGePoint2d(2499.716, 2122.924), 1.0);
    (void)polyline.addVertexAt(2, KtGePoint2d(2599.716, 2122.924));
    SCOPED_TRACE("polyline");
    // A bulge is the tangent of a quarter of the arc's angle, so 1.0 is a half circle, here of
    // radius 50. It dips to y 2072.924, below all three vertices. The 400 only sets the tolerance,
    // 4e-4.
    expectBoxOfPoints(polyline, 400.0);
    ktgiExtentsShutDown();
    (void)PvDbEntityDrawHooks::install(&former);
}
