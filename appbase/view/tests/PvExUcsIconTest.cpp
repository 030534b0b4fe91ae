// The UCS icon: its size as a share of the view, the broken pencil seen edge-on, the parts of the
// tripod, its place at the origin or in the corner, its attributes, and the manager's settings.

#include "PvExUcsIcon.h"

#include "ITavoGsView.h"
#include "KtDb.h"
#include "KtDbDatabase.h"
#include "KtGeMatrix3d.h"
#include "KtGiBaseVectorizer.h"
#include "KtGiDrawableTraits.h"
#include "KtGiDummyViewport.h"
#include "PvExUcsIconManager.h"
#include "PvGrQtTestApp.h"
#include "PvGsModuleClasses.h"
#include "PvRegVarScope.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarValue.h"
#include "PvTestSupport.h"
#include "PvViewTestSupport.h"
#include "TavoGraphics.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// One recorded stroke of the icon, as its two end points in eye coordinates, which are pixels in
// the views these tests set up.
struct IconSegment
{
    KtGePoint3d a;
    KtGePoint3d b;

    // The distance is taken in all three coordinates, so a stroke that runs purely in depth still
    // has a length although both its ends fall on the same screen point.
    double length() const { return a.distanceTo(b); }
};

// An 800 x 600 pixel view whose eye coordinates are its pixels, looking along the viewing
// direction the test gives.
class IconTestViewport : public KtGiDummyViewport
{
public:
    // Tests move the world under the view by setting worldToEye. A translation by (400, 300, 0),
    // for example, puts the world origin at pixel (400, 300), the middle of the default view.
    void getWorldToEyeTransform(KtGeMatrix3d &transform) const override { transform = worldToEye; }

    void getEyeToWorldTransform(KtGeMatrix3d &transform) const override
    {
        // Derived from worldToEye on every call, so the two transforms cannot disagree after a
        // test changes the matrix.
        transform = worldToEye.inverse();
    }

    void getViewportDcCorners(KtGePoint2d &lowerLeft, KtGePoint2d &upperRight) const override
    {
        // The corners give the view's size in pixels. A test that changes width or height must
        // also give the icon a matching setVisibleArea, so that both sources describe the same
        // view.
        lowerLeft = KtGePoint2d(0.0, 0.0);
        upperRight = KtGePoint2d(width, height);
    }

    KtGeVector3d viewDir() const override { return direction; }

    KtGeMatrix3d worldToEye;
    // Points from the scene towards the viewer: +Z looks down on the XY plane, and a negative Z
    // part means the view is from below. It is independent of worldToEye, so setting it changes
    // how the icon judges its axes but not where points land.
    KtGeVector3d direction = KtGeVector3d::kZAxis;
    double width = 800.0;
    double height = 600.0;
};

// Records each eye segment the icon draws.
class IconTestDraw : public KtGiBaseVectorizer
{
public:
    KtGiViewport &viewport() const override { return view; }

    bool regenAbort() const override { return abort; }

    bool polylineEye(std::uint32_t count, const KtGePoint3d *points) const override
    {
        // The expectation reports a stroke with another number of points but does not stop the
        // test, so the check below it still has to keep points[1] from being read when there is no
        // second point.
        EXPECT_EQ(count, 2u);
        if (count == 2)
            segments.push_back({points[0], points[1]});
        return true;
    }

    /// The 2D box of everything drawn.
    void box(KtGePoint2d &lower, KtGePoint2d &upper) const
    {
        // Flattens the strokes into their end points and leaves the box to the icon class's own
        // extents function. Segments pile up over draws, so a test that draws twice must clear
        // them first if the box is to describe the second draw alone.
        std::vector<KtGePoint3d> points;
        for (const IconSegment &s : segments) {
            points.push_back(s.a);
            points.push_back(s.b);
        }
        PvExUcsIcon::extents(points, lower, upper);
    }

    /// The segments of the given length (pixels) along x or along y.
    int countAlong(bool alongX, double length) const
    {
        return int(std::count_if(segments.begin(), segments.end(), [&](const IconSegment &s) {
            // The coordinate that must stay the same along the stroke: y for a stroke along x, x
            // for a stroke along y. A stroke from (400, 300) to (490, 300) has a difference of 0
            // in y and a length of 90, so it counts for alongX with length 90.
            const double across = alongX ? s.a.y - s.b.y : s.a.x - s.b.x;
            return std::fabs(across) < 1e-9 && std::fabs(s.length() - length) < 1e-9;
        }));
    }

    // Returned by regenAbort(), so setting it makes the icon believe its drawing has been
    // cancelled.
    bool abort = false;
    // Mutable because viewport() is const but hands out a reference that can be changed; segments
    // is mutable because polylineEye() is const and still has to record.
    mutable IconTestViewport view;
    mutable std::vector<IconSegment> segments;
};

// Makes an icon of colour 7 and weight 1, with no motion, whose visible area matches the default
// 800 x 600 viewport. The caller owns it. The UCS stays the world UCS until a test calls setUcs,
// and the place at the origin is requested from the start.
std::unique_ptr<PvExUcsIcon> makeIcon(PvExUcsIcon::UcsIconStyle style, std::uint16_t size = 15)
{
    std::unique_ptr<PvExUcsIcon> icon(
            PvExUcsIcon::createObject(style, PvExUcsIcon::kNoMotion, size, 7, 1));
    icon->setVisibleArea(KtGePoint3d(0, 0, 0), KtGePoint3d(800, 600, 0));
    return icon;
}

// Keeps the colour index, layer and lineweight that setAttributes() hands over. The other setters
// drop their value and their getters answer a fixed default, so a test can learn nothing from
// reading those back.
class RecordingTraits : public KtGiDrawableTraits
{
public:
    void setColor(std::uint16_t index) override { colorIndex = index; }

    void setTrueColor(const KtCmEntityColor &) override {}

    void setLayer(KtDbObjectId id) override { layer = id; }

    void setLineType(KtDbObjectId) override {}

    void setSelectionMarker(std::int64_t) override {}

    void setFillType(KtGiFillType) override {}

    void setLineWeight(KtDb::LineWeight weight) override { weightSet = int(weight); }

    void setLineTypeScale(double) override {}

    void setThickness(double) override {}

    std::uint16_t color() const override { return colorIndex; }

    KtCmEntityColor trueColor() const override { return KtCmEntityColor(); }

    KtDbObjectId layerId() const override { return layer; }

    KtDbObjectId lineTypeId() const override { return KtDbObjectId(); }

    KtGiFillType fillType() const override { return KtGiFillType(); }

    KtDb::LineWeight lineWeight() const override { return KtDb::LineWeight(weightSet); }

    double lineTypeScale() const override { return 1.0; }

    double thickness() const override { return 0.0; }

    std::uint16_t colorIndex = 0;
    KtDbObjectId layer;
    // An int because the icon passes pixel weights as negative numbers: weight 2 arrives as 2 -
    // 256 = -254.
    int weightSet = 0;
};

} // namespace

TEST(PvExUcsIcon, SizeFifteenInASixHundredPixelViewDrawsNinetyPixelAxes)
{
    // Not the world UCS: every shaft starts at the icon's origin.
    std::unique_ptr<PvExUcsIcon> icon = makeIcon(PvExUcsIcon::k3dModel);
    // With the identity eye transform this origin is pixel (1000, 1000), outside the 800 x 600
    // view, so the icon is drawn in the corner.
    icon->setUcs(KtGePoint3d(1000, 1000, 0), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis,
                 KtGeVector3d::kZAxis);
    IconTestDraw draw;
    icon->viewportDraw(&draw);
    // The size is a percentage of the view's smaller side: 15 % of 600 is 90 pixels. The shaft is
    // 72 icon units long, which makes one unit 90 / 72 = 1.25 pixels; the tests with other shaft
    // lengths use that factor.
    EXPECT_EQ(draw.countAlong(true, 90.0), 1) << "the X shaft";
    EXPECT_EQ(draw.countAlong(false, 90.0), 1) << "the Y shaft";
    EXPECT_TRUE(icon->isDrawn());

    // The smaller side counts, also when it is the width.
    draw.segments.clear();
    draw.view.width = 300.0;
    draw.view.height = 900.0;
    icon->setVisibleArea(KtGePoint3d(0, 0, 0), KtGePoint3d(300, 900, 0));
    icon->viewportDraw(&draw);
    // 15 % of the width 300 is 45. Had the height 900 been taken, the shaft would be 135 pixels
    // long.
    EXPECT_EQ(draw.countAlong(true, 45.0), 1);
}

TEST(PvExUcsIcon, AFlatIconSeenEdgeOnIsTheBrokenPencilLowerLeft)
{
    // The 3D style is in the list for paper space, where it is drawn as a flat icon too; only its
    // model space form is a tripod.
    const PvExUcsIcon::UcsIconStyle flatStyles[] = {PvExUcsIcon::k2dModel, PvExUcsIcon::k2dPaper,
                                                    PvExUcsIcon::k3dPaper};
    for (PvExUcsIcon::UcsIconStyle style : flatStyles) {
        SCOPED_TRACE(int(style));
        std::unique_ptr<PvExUcsIcon> icon = makeIcon(style);
        // The UCS plane holds the viewing direction.
        icon->setUcs(KtGePoint3d(400, 300, 0), KtGeVector3d::kXAxis, KtGeVector3d::kZAxis,
                     -KtGeVector3d::kYAxis);
        IconTestDraw draw;
        icon->viewportDraw(&draw);
        // The UCS normal is -Y and the viewer looks along Z. The two are perpendicular, so a flat
        // icon would shrink to a line, and the flag marks the switch to the pencil.
        EXPECT_TRUE(icon->flags() & PvExUcsIcon::kEdgeOn);
        // 12 % of 600 pixels: the 74-unit frame is 74 pixels, 2 % of 600 from the corner.
        KtGePoint2d lower;
        KtGePoint2d upper;
        draw.box(lower, upper);
        EXPECT_NEAR(lower.x, 12.0, 1e-9);
        EXPECT_NEAR(lower.y, 12.0, 1e-9);
        // The pencil is scaled by 12 % whatever the icon's own size: 72 pixels over 72 units is
        // one pixel a unit, so the 74-unit frame measures 74 pixels. At size 15 it would be 92.5.
        EXPECT_NEAR(upper.x - lower.x, 74.0, 1e-9);
        EXPECT_NEAR(upper.y - lower.y, 74.0, 1e-9);
        EXPECT_EQ(draw.segments.size(), 4u + 6u + 7u + 4u) << "frame, two pieces, four strokes";
        // The icon keeps its own settings.
        EXPECT_EQ(icon->style(), style);
        EXPECT_EQ(icon->size(), 15u);
        // The origin (400, 300) has room for the icon, yet the pencil went to the corner. The
        // switch must therefore leave the request and the size alone, or the icon would not return
        // to its place once the view turns.
        EXPECT_TRUE(icon->atOriginRequested());
    }

    // The tripod stays a tripod.
    std::unique_ptr<PvExUcsIcon> tripod = makeIcon(PvExUcsIcon::k3dModel);
    tripod->setUcs(KtGePoint3d(400, 300, 0), KtGeVector3d::kXAxis, KtGeVector3d::kZAxis,
                   -KtGeVector3d::kYAxis);
    IconTestDraw draw;
    tripod->viewportDraw(&draw);
    EXPECT_FALSE(tripod->flags() & PvExUcsIcon::kEdgeOn);
    // The UCS Y axis is world Z here, which is the viewing direction, so Y is the axis that
    // shrinks to a point.
    EXPECT_EQ(tripod->facingCode(), 3) << "Y points at the viewer";
}

TEST(PvExUcsIcon, TripodSeenFromAboveShowsXAndYAndTheWorldSquare)
{
    std::unique_ptr<PvExUcsIcon> icon = makeIcon(PvExUcsIcon::k3dModel);
    IconTestDraw draw;
    // The world origin in the middle of the view.
    draw.view.worldToEye = KtGeMatrix3d::translation(KtGeVector3d(400, 300, 0));
    icon->viewportDraw(&draw);
    // Code 1 goes with the Z axis pointing at the viewer; the flags below agree, since X and Y
    // show and Z does not.
    EXPECT_EQ(icon->facingCode(), 1);
    const std::uint32_t flags = icon->flags();
    EXPECT_TRUE(flags & PvExUcsIcon::kWorldUcs);
    EXPECT_TRUE(flags & PvExUcsIcon::kShowX);
    EXPECT_TRUE(flags & PvExUcsIcon::kShowY);
    EXPECT_FALSE(flags & PvExUcsIcon::kShowZ);
    EXPECT_FALSE(flags & PvExUcsIcon::kFromBelow);
    // Arrowheads 2 + 2, letters X 2 and Y 3, the origin square 4, the shafts 2; no Z letter.
    EXPECT_EQ(draw.segments.size(), 4u + 2u + 3u + 4u + 2u);
    // At the origin the shafts start 6 units behind it: 78 units of 1.25 pixels.
    EXPECT_TRUE(flags & PvExUcsIcon::kAtOrigin);
    // The world icon at its origin adds the 6 units behind it to the normal 72, giving 78 units or
    // 97.5 pixels.
    EXPECT_EQ(draw.countAlong(true, 78 * 1.25), 1);
    EXPECT_EQ(draw.countAlong(false, 78 * 1.25), 1);

    // In the corner the world icon's shafts start outside the origin square.
    draw.segments.clear();
    // Moves the world origin to pixel (2000, 300), beyond the right edge at 800, which forces the
    // same icon out of its place at the origin and into the corner.
    draw.view.worldToEye = KtGeMatrix3d::translation(KtGeVector3d(2000, 300, 0));
    icon->setVisibleArea(KtGePoint3d(0, 0, 0), KtGePoint3d(800, 600, 0));
    icon->viewportDraw(&draw);
    EXPECT_FALSE(icon->flags() & PvExUcsIcon::kAtOrigin);
    // In the corner the shaft loses the 6 units covered by the square instead of gaining them: 72
    // - 6 = 66 units, or 82.5 pixels.
    EXPECT_EQ(draw.countAlong(true, 66 * 1.25), 1);
}

TEST(PvExUcsIcon, AnOriginOutsideTheViewOrTooNearItsEdgeGoesToTheCorner)
{
    struct Case
    {
        const char *name;
        KtGePoint3d origin;
        bool atOrigin;
    };

    // The last case lies inside the view but only 20 pixels from the right edge at 800, while the
    // X shaft needs 90. Being visible is therefore not enough; the whole icon has to fit.
    const Case cases[] = {
            {"in the middle", {400, 300, 0}, true},
            {"outside", {-500, 300, 0}, false},
            {"too near the right edge", {780, 300, 0}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<PvExUcsIcon> icon = makeIcon(PvExUcsIcon::k3dModel);
        icon->setUcs(c.origin, KtGeVector3d::kXAxis, KtGeVector3d::kYAxis, KtGeVector3d::kZAxis);
        IconTestDraw draw;
        icon->viewportDraw(&draw);
        // The mask result is compared with 0 because the flag is a bit of an integer, while
        // atOrigin is a bool.
        EXPECT_EQ((icon->flags() & PvExUcsIcon::kAtOrigin) != 0, c.atOrigin);
        KtGePoint2d lower;
        KtGePoint2d upper;
        draw.box(lower, upper);
        if (c.atOrigin) {
            // The X shaft begins 6 units (7.5 pixels) left of the origin.
            EXPECT_NEAR(lower.x, c.origin.x - 7.5, 1e-9);
        } else {
            // The corner inset is 2 % of the smaller side: 0.02 * 600 = 12 pixels from the left
            // and from the bottom.
            EXPECT_NEAR(lower.x, 12.0, 1e-9);
            EXPECT_NEAR(lower.y, 12.0, 1e-9);
        }
    }

    // Without the request it is always the corner.
    std::unique_ptr<PvExUcsIcon> icon = makeIcon(PvExUcsIcon::k2dModel);
    // The origin set next is the one that fits in the first case above, so the missing request
    // alone must be what sends the icon to the corner.
    icon->setAtOriginRequested(false);
    icon->setUcs(KtGePoint3d(400, 300, 0), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis,
                 KtGeVector3d::kZAxis);
    IconTestDraw draw;
    icon->viewportDraw(&draw);
    KtGePoint2d lower;
    KtGePoint2d upper;
    draw.box(lower, upper);
    EXPECT_NEAR(lower.x, 12.0, 1e-9);
}

TEST(PvExUcsIcon, SeenFromBelowTheZShaftIsDashed)
{
    std::unique_ptr<PvExUcsIcon> icon = makeIcon(PvExUcsIcon::k3dModel);
    // Looking up from under the UCS, slanted so that all three axes show.
    const KtGeVector3d direction = KtGeVector3d(1, 2, -3).normal();
    IconTestDraw draw;
    // Only the direction is slanted; worldToEye stays the identity. The flags follow the slanted
    // view, while the recorded points keep their plain UCS coordinates, which makes the Z strokes
    // easy to pick out.
    draw.view.direction = direction;
    icon->setUcs(KtGePoint3d(400, 300, 0), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis,
                 KtGeVector3d::kZAxis);
    icon->viewportDraw(&draw);
    EXPECT_TRUE(icon->flags() & PvExUcsIcon::kFromBelow);
    // Code 0 means no axis points at the viewer, so all three shafts are drawn.
    EXPECT_EQ(icon->facingCode(), 0);
    EXPECT_TRUE(icon->flags() & PvExUcsIcon::kShowZ);
    // The identity eye transform keeps Z on the screen's point: the ten dashes of the Z shaft
    // only move in depth.
    const auto dashes =
            std::count_if(draw.segments.begin(), draw.segments.end(), [](const IconSegment &s) {
                // A dash of the Z shaft keeps x and y and changes z. The last condition leaves out
                // strokes of no length, which would pass the first two.
                return std::fabs(s.a.x - s.b.x) < 1e-9 && std::fabs(s.a.y - s.b.y) < 1e-9
                       && std::fabs(s.a.z - s.b.z) > 1e-9;
            });
    EXPECT_EQ(dashes, 10);
}

TEST(PvExUcsIcon, AttributesFollowVisibilityAndMotion)
{
    // Made directly, not through makeIcon, because the motion, colour 3 and weight 2 are what the
    // test looks at.
    std::unique_ptr<PvExUcsIcon> icon(
            PvExUcsIcon::createObject(PvExUcsIcon::k2dModel, PvExUcsIcon::kPanMotion, 15, 3, 2));
    RecordingTraits traits;
    EXPECT_EQ(icon->setAttributes(&traits), 8u) << "set up during a pan";
    EXPECT_EQ(traits.colorIndex, 3u);
    EXPECT_EQ(traits.weightSet, 2 - 256) << "pixel weight as lineweight n - 256";
    EXPECT_TRUE(traits.layer.isNull());

    std::unique_ptr<PvExUcsIcon> zoomed(
            PvExUcsIcon::createObject(PvExUcsIcon::k2dModel, PvExUcsIcon::kZoomMotion, 15, 3, 2));
    // The same icon set up during a zoom returns another value, so the result depends on the
    // motion given at creation.
    EXPECT_EQ(zoomed->setAttributes(&traits), 256u);
    zoomed->setVisible(false);
    // Both calls above left 3 here. Clearing it lets the check below tell a hidden icon that sets
    // no colour from one that sets it again.
    traits.colorIndex = 0;
    EXPECT_EQ(zoomed->setAttributes(&traits), 16u);
    EXPECT_EQ(traits.colorIndex, 0u) << "nothing set";

    // Regeneration only when the kind changes between a pan and anything else, once drawn.
    EXPECT_FALSE(icon->needRegenerateGraphic(PvExUcsIcon::kZoomMotion)) << "not drawn yet";
    // Stands in for a finished draw. The icon was made during a pan, so a zoom now asks for new
    // graphics and another pan does not.
    icon->setDrawn(true);
    EXPECT_TRUE(icon->needRegenerateGraphic(PvExUcsIcon::kZoomMotion));
    EXPECT_FALSE(icon->needRegenerateGraphic(PvExUcsIcon::kPanMotion));

    // A draw that is aborted draws nothing.
    IconTestDraw draw;
    draw.abort = true;
    // Takes back the mark set above; otherwise isDrawn() would be true after the aborted draw
    // without that draw having set it.
    icon->setDrawn(false);
    icon->viewportDraw(&draw);
    EXPECT_TRUE(draw.segments.empty());
    EXPECT_FALSE(icon->isDrawn());
    EXPECT_FALSE(icon->worldDraw(nullptr));
}

TEST(PvExUcsIconManager, PropertiesKeepTheWeightForFFFF)
{
    // These settings are static and outlast the test, so the weight is read here and handed back
    // in the last setUcsIconProps call.
    const std::uint16_t weight = PvExUcsIconManager::s_m_WEIGHT;
    // Gives the weight a known value first. The next call passes 0xFFFF for it and changes the
    // other four, so a weight still at 3 shows that 0xFFFF means keep.
    PvExUcsIconManager::setUcsIconProps(1, 2, 20, 0, 3);
    EXPECT_EQ(PvExUcsIconManager::s_m_WEIGHT, 3u);
    PvExUcsIconManager::setUcsIconProps(4, 5, 25, 1, 0xFFFF);
    EXPECT_EQ(PvExUcsIconManager::s_m_MSCOLOR, 4u);
    EXPECT_EQ(PvExUcsIconManager::s_m_PSCOLOR, 5u);
    EXPECT_EQ(PvExUcsIconManager::s_m_ICONSIZE, 25u);
    EXPECT_EQ(PvExUcsIconManager::s_m_ICON2D3D, 1u);
    EXPECT_EQ(PvExUcsIconManager::s_m_WEIGHT, 3u);
    PvExUcsIconManager::setUcsIconProps(7, 7, 15, 1, weight);

    // Without graphics or a drawing nothing is made.
    PvExUcsIconManager manager(nullptr);
    // A manager without graphics has no view to fall back on, so update, lookup and deletion must
    // all accept null and do nothing.
    manager.update(nullptr, true, true);
    EXPECT_EQ(manager.iconCount(), 0u);
    EXPECT_EQ(manager.ucsIconDrawable(nullptr), nullptr);
    manager.deleteUcsIcon(nullptr);
}

namespace {

// Graphics over the bound graphics module whose icon manager the test reaches.
class IconTestGraphics : public TavoGraphics
{
public:
    using TavoGraphics::TavoGraphics;

    PvExUcsIconManager *icons() { return ucsIconManager(); }
};

// Sets up a drawing, a view and graphics over the bound module. The pieces refer to one another by
// raw pointer, from graphics to view to document to database, so open() joins them in that order
// of need and TearDown() takes them apart from the graphics end.
class PvExUcsIconManagerViewTest : public PvViewGraphicsModuleTest
{
protected:
    void SetUp() override
    {
        pvGrEnsureQtApp();
        PvViewGraphicsModuleTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // here before going on.
        if (HasFatalFailure())
            return;
        ktdbRxInitPredefinedClasses();
    }

    // The drawing of path (a new one when null) in graphics of a 640 x 480 view, laid out.
    void open(const char *path)
    {
        // The first argument is true only for a new drawing. With a path it is false, and dxfIn
        // fills the database instead.
        db = std::make_unique<KtDbDatabase>(path == nullptr, true);
        if (path) {
            const std::string file = pvCorpusPath(path);
            // GTEST_SKIP and the ASSERT macros return from open() alone. A test that passes a path
            // must check IsSkipped() and HasFatalFailure() afterwards, since graphics may still be
            // null.
            if (!std::ifstream(file).good())
                GTEST_SKIP() << "no corpus";
            ASSERT_EQ(db->dxfIn(pvWiden(file).c_str()), Tavo::eOk);
        }
        document.database = db.get();
        view.document = &document;
        graphics = std::make_unique<IconTestGraphics>(&view);
        ASSERT_TRUE(graphics->initGraphics());
        ASSERT_TRUE(graphics->initLayout());
    }

    void TearDown() override
    {
        // Graphics is null when open() skipped or failed early. Otherwise its manager is released
        // first, then the graphics, then the database they show, and the module last.
        if (graphics)
            graphics->releaseGsManager();
        graphics.reset();
        db.reset();
        PvViewGraphicsModuleTest::TearDown();
    }

    PvViewTestDoc document;
    PvViewTestView view{nullptr, 640, 480};
    std::unique_ptr<KtDbDatabase> db;
    std::unique_ptr<IconTestGraphics> graphics;
};

} // namespace

TEST_F(PvExUcsIconManagerViewTest, TheLaidOutViewShowsItsIconUntilItIsSwitchedOff)
{
    open(nullptr);
    ASSERT_TRUE(db->tilemode());
    ITavoGsView *active = graphics->activeTavoGsView();
    ASSERT_NE(active, nullptr);
    KtGsView *impl = ktgsViewOf(active);
    ASSERT_NE(impl, nullptr);
    PvExUcsIconManager *manager = graphics->icons();
    ASSERT_TRUE(impl->isUcsIconVisible());
    auto *icon = static_cast<PvExUcsIcon *>(manager->ucsIconDrawable(active));
    ASSERT_NE(icon, nullptr) << "made by the layout set-up";
    EXPECT_EQ(icon->style(), PvExUcsIconManager::s_m_ICON2D3D == 1 ? PvExUcsIcon::k3dModel
                                                                   : PvExUcsIcon::k2dModel);
    EXPECT_EQ(icon->size(), PvExUcsIconManager::s_m_ICONSIZE);
    // Bit 2 of the view's UCSICON value asks for the icon at the origin, and the icon must carry
    // the same request.
    EXPECT_EQ(icon->atOriginRequested(), (impl->ucsIcon() & 2) != 0);

    // A refresh keeps the same icon; switched off, the icon goes.
    manager->update(active, false, true);
    EXPECT_EQ(manager->ucsIconDrawable(active), icon);
    impl->setUcsIconVisible(false);
    manager->update(active, false, true);
    // The manager has let the icon go, so the pointer held in icon must not be used from here on.
    // The last check compares with null for that reason and not with icon.
    EXPECT_EQ(manager->ucsIconDrawable(active), nullptr);
    impl->setUcsIconVisible(true);
    manager->update(nullptr, false, true);
    EXPECT_NE(manager->ucsIconDrawable(active), nullptr) << "null: the active view";
}

TEST_F(PvExUcsIconManagerViewTest, OnALayoutOnlyTheLayoutSetUpKeepsTheIcon)
{
    open("dxf/ezdxf/examples_dxf__text_in_viewports.dxf");
    if (IsSkipped() || HasFatalFailure())
        return;
    ITavoGsView *active = graphics->activeTavoGsView();
    ASSERT_NE(active, nullptr);
    PvExUcsIconManager *manager = graphics->icons();
    // The rule under test concerns layouts, so a drawing saved in model space has nothing to show
    // here.
    if (db->tilemode())
        GTEST_SKIP() << "the drawing shows model space";
    manager->update(active, true, true);
    KtGsView *impl = ktgsViewOf(active);
    // Whether an icon is due depends on the drawing's own viewport: it must be visible, not in
    // perspective, and have its icon switched on. Otherwise the colour check is passed over.
    if (impl->isUcsIconVisible() && !impl->isPerspective() && impl->isVisible()) {
        auto *icon = static_cast<PvExUcsIcon *>(manager->ucsIconDrawable(active));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->color(), PvExUcsIconManager::s_m_PSCOLOR);
    }
    manager->update(active, false, false);
    EXPECT_EQ(manager->ucsIconDrawable(active), nullptr);
}

TEST_F(PvExUcsIconManagerViewTest, ChangedSettingsReachTheShownIconAtItsNextRefresh)
{
    // Declared before the variable scopes so that it is destroyed after them and the variables
    // still exist when their values are put back.
    const PvSysvarMapsScope variables;
    ASSERT_TRUE(variables.started);
    open(nullptr);
    ITavoGsView *active = graphics->activeTavoGsView();
    ASSERT_NE(active, nullptr);
    PvExUcsIconManager *manager = graphics->icons();
    auto *icon = static_cast<PvExUcsIcon *>(manager->ucsIconDrawable(active));
    ASSERT_NE(icon, nullptr);
    {
        // The three scopes last until the end of the block and then restore the former values,
        // which the update after the block relies on.
        const PvRegVarScope color(L"UCSICONMSCOLOR", 3);
        const PvRegVarScope size(L"UCSICONSIZE", 40);
        const PvRegVarScope style(L"UCSICON2D3D", 0);
        ASSERT_TRUE(color.set() && size.set() && style.set());
        // Marks the graphics as made, so that a false isDrawn() after the update can only come
        // from the update.
        icon->setDrawn(true);
        // A refresh of the view that is not a rebuild and keeps the motion kind.
        manager->update(active, false, false);
        // The settings are changed on the existing icon; a replaced one would make the checks
        // below read a stale pointer.
        ASSERT_EQ(manager->ucsIconDrawable(active), icon);
        EXPECT_EQ(icon->color(), 3u);
        EXPECT_EQ(icon->size(), 40u);
        EXPECT_EQ(icon->style(), PvExUcsIcon::k2dModel);
        EXPECT_FALSE(icon->isDrawn()) << "the view makes the icon's graphics again";

        // Unchanged settings leave the graphics the view has.
        icon->setDrawn(true);
        manager->update(active, false, false);
        EXPECT_TRUE(icon->isDrawn());
    }
    manager->update(active, false, false);
    EXPECT_EQ(icon->size(), PvExUcsIconManager::s_m_ICONSIZE) << "the former settings are back";
    // Guards the check above, which would also pass if both the icon and the manager had stayed at
    // 40.
    EXPECT_NE(icon->size(), 40u);
}

TEST_F(PvExUcsIconManagerViewTest, TheCursorTakesTheConfiguredCrossHairColourOfTheShownSpace)
{
    const PvSysvarMapsScope variables;
    ASSERT_TRUE(variables.started);
    open(nullptr);
    ASSERT_TRUE(db->tilemode());
    // True colours, red in the highest byte; the cursor answers red in the lowest.
    const PvRegVarScope model(L"_PV_USECROSSCOLOR", 0x11223300);
    const PvRegVarScope paper(L"_PV_PSUSECROSSCOLOR", 0x44556600);
    ASSERT_TRUE(model.set() && paper.set());
    // The configured 0x11223300 holds red 0x11, green 0x22 and blue 0x33 above an unused low byte.
    // The cursor's order is reversed, with blue highest, which gives 0x332211.
    EXPECT_EQ(graphics->cursorColor(), 0x332211u);
    ASSERT_EQ(db->setTilemode(false), Tavo::eOk);
    // Nothing is refreshed between the switch and this call, so the colour is chosen from the
    // space the drawing shows at the time of asking.
    EXPECT_EQ(graphics->cursorColor(), 0x665544u) << "a layout";
    ASSERT_EQ(db->setTilemode(true), Tavo::eOk);
    EXPECT_EQ(graphics->cursorColor(), 0x332211u);
}
