// The drawing grid, drawn through a viewport draw that records every eye polyline with the
// colour of the traits, for viewport entities and tiled viewports of a real drawing.

#include "TavoGrid.h"

#include "KtDbDatabase.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtGiBaseVectorizer.h"
#include "KtGiDummyViewport.h"
#include "KtGiSubEntityTraitsBase.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvGsTestFakes.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoResBuf.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr double kGridTestPi = 3.141592653589793;

// One recorded grid line, in eye coordinates, with the traits it was drawn with.
struct GridTestLine
{
    KtGePoint3d a;
    KtGePoint3d b;
    KtCmEntityColor color;
    KtDb::LineWeight lineWeight;
};

class GridTestEyeViewport : public KtGiDummyViewport
{
public:
    void getWorldToEyeTransform(KtGeMatrix3d &transform) const override { transform = worldToEye; }

    KtGeMatrix3d worldToEye;
};

// Draws nothing itself; records each eye polyline (all of the grid's geometry).
class GridTestDraw : public KtGiBaseVectorizer
{
public:
    explicit GridTestDraw(KtDbObjectId id) : objectId(id) {}

    KtDbObjectId viewportObjectId() const override { return objectId; }

    KtGiViewport &viewport() const override { return eye; }

    bool regenAbort() const override { return abort; }

    bool polylineEye(std::uint32_t count, const KtGePoint3d *points) const override
    {
        EXPECT_EQ(count, 2u);
        if (count == 2)
            lines.push_back({points[0], points[1], subEntityTraits().trueColor(),
                             subEntityTraits().lineWeight()});
        return false;
    }

    KtDbObjectId objectId;
    bool abort = false;
    mutable GridTestEyeViewport eye;
    mutable std::vector<GridTestLine> lines;
};

bool gridTestNear(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * (1.0 + std::fabs(a) + std::fabs(b));
}

// The y of each horizontal line and the x of each vertical one, sorted.
std::vector<double> gridTestRows(const std::vector<GridTestLine> &lines)
{
    std::set<double> rows;
    for (const GridTestLine &line : lines) {
        if (gridTestNear(line.a.y, line.b.y) && !gridTestNear(line.a.x, line.b.x))
            rows.insert(line.a.y);
    }
    return {rows.begin(), rows.end()};
}

std::vector<double> gridTestColumns(const std::vector<GridTestLine> &lines)
{
    std::set<double> columns;
    for (const GridTestLine &line : lines) {
        if (gridTestNear(line.a.x, line.b.x) && !gridTestNear(line.a.y, line.b.y))
            columns.insert(line.a.x);
    }
    return {columns.begin(), columns.end()};
}

// BKGCOLOR as the true colour rgb (0xRRGGBB), the value the model-space background is read from.
void gridSetModelBackground(std::uint32_t rgb)
{
    resbuf value{};
    value.restype = RTLONG;
    value.resval.rlong = static_cast<std::int32_t>(rgb << 8);
    ASSERT_TRUE(tavoSetRegVarValue(L"BKGCOLOR", &value));
}

// The UCS a test sets on the view's application viewport.
class GridTestUcsViewport : public ITavoViewport
{
public:
    Tavo::ErrorStatus getUCS(KtGePoint3d &o, KtGeVector3d &x, KtGeVector3d &y,
                             KtGeVector3d &z) const override
    {
        o = origin;
        x = xAxis;
        y = yAxis;
        z = xAxis.crossProduct(yAxis);
        return Tavo::eOk;
    }

    KtGePoint3d origin;
    KtGeVector3d xAxis = KtGeVector3d::kXAxis;
    KtGeVector3d yAxis = KtGeVector3d::kYAxis;
};

// The view's world-to-device transform is the identity, so its viewport rectangle is the
// visible part of the world XY plane; the grid lies in the world XY plane unless a test sets a
// UCS, and eye coordinates are world coordinates unless it sets an eye transform.
class TavoGridTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        // The model-space background is read from BKGCOLOR.
        resbuf probe{};
        s_ownVariables = !tavoGetRegVarValue(L"BKGCOLOR", &probe) && InitializeTavoSysVars();
    }

    static void TearDownTestSuite()
    {
        if (s_ownVariables)
            UninitializeTavoSysVars();
        s_ownVariables = false;
    }

    static inline bool s_ownVariables = false;

    void SetUp() override
    {
        db = std::make_unique<KtDbDatabase>(true, true);
        ASSERT_EQ(db->setTilemode(true), Tavo::eOk);
        view.setGridOn(true);
        view.setViewport(0, 0, 100, 60);
        gridSetModelBackground(0x000000);
    }

    void TearDown() override { gridSetModelBackground(0x000000); }

    /// A tiled viewport of this view with grid and snap spacing 10, major factor 5 and neither
    /// adaptive spacing nor limits, changed
    /// by edit before it is added to the drawing.
    KtDbObjectId addRecord(const std::function<void(KtDbViewportTableRecord &)> &edit = {})
    {
        auto *record = new KtDbViewportTableRecord;
        record->setGsView(&view);
        record->setGridIncrements(KtGePoint2d(10, 10));
        record->setSnapIncrements(KtGePoint2d(10, 10));
        record->setGridMajor(5);
        record->setGridAdaptive(false);
        record->setGridSubdivisionRestricted(false);
        record->setGridBoundToLimits(false);
        if (edit)
            edit(*record);
        return add(record);
    }

    /// A paper-space viewport entity of this view, likewise.
    KtDbObjectId addViewport(const std::function<void(KtDbViewport &)> &edit = {})
    {
        auto *viewport = new KtDbViewport;
        viewport->setGsView(&view);
        EXPECT_EQ(viewport->setGridIncrement(KtGeVector2d(10, 10)), Tavo::eOk);
        EXPECT_EQ(viewport->setSnapIncrement(KtGeVector2d(10, 10)), Tavo::eOk);
        EXPECT_EQ(viewport->setGridMajor(5), Tavo::eOk);
        EXPECT_EQ(viewport->setGridAdaptive(false), Tavo::eOk);
        EXPECT_EQ(viewport->setGridSubdivisionRestricted(false), Tavo::eOk);
        EXPECT_EQ(viewport->setGridBoundToLimits(false), Tavo::eOk);
        if (edit)
            edit(*viewport);
        return add(viewport);
    }

    KtDbObjectId add(KtDbObject *object)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    /// The lines the view's grid draws for the object.
    std::vector<GridTestLine> draw(KtDbObjectId id)
    {
        GridTestDraw recorder(id);
        recorder.eye.worldToEye = worldToEye;
        view.grid().viewportDraw(&recorder);
        return recorder.lines;
    }

    PvFakeGsView view;
    std::unique_ptr<KtDbDatabase> db;
    KtGeMatrix3d worldToEye;
};

std::vector<GridTestLine> gridTestInColor(const std::vector<GridTestLine> &lines, int r, int g,
                                          int b)
{
    std::vector<GridTestLine> out;
    for (const GridTestLine &line : lines) {
        if (line.color.red() == r && line.color.green() == g && line.color.blue() == b)
            out.push_back(line);
    }
    return out;
}

// Model-space (tiled viewport) colours with a black background: minor lines at half of 28.
std::vector<GridTestLine> gridTestMinor(const std::vector<GridTestLine> &lines)
{
    return gridTestInColor(lines, 14, 14, 14);
}

std::vector<GridTestLine> gridTestMajor(const std::vector<GridTestLine> &lines)
{
    return gridTestInColor(lines, 45, 45, 45);
}

} // namespace

TEST_F(TavoGridTest, DrawsMinorMajorAndAxisLinesOverOneMajorCellBeyondTheView)
{
    const std::vector<GridTestLine> lines = draw(addRecord());
    // Major spacing 50: the grid area runs from -50 to 150 across and -50 to 100 up.
    EXPECT_EQ(gridTestRows(gridTestMajor(lines)), (std::vector<double>{-50, 0, 50, 100}));
    EXPECT_EQ(gridTestColumns(gridTestMajor(lines)), (std::vector<double>{-50, 0, 50, 100, 150}));
    const std::vector<double> minorRows = gridTestRows(gridTestMinor(lines));
    const std::vector<double> expectedRows = {-40, -30, -20, -10, 10, 20, 30, 40, 60, 70, 80, 90};
    EXPECT_EQ(minorRows, expectedRows);
    EXPECT_EQ(gridTestColumns(gridTestMinor(lines)).size(), 16u);
    for (const GridTestLine &line : gridTestMinor(lines)) {
        if (gridTestNear(line.a.y, line.b.y)) {
            EXPECT_DOUBLE_EQ(line.a.x, -50);
            EXPECT_DOUBLE_EQ(line.b.x, 150);
        }
        EXPECT_EQ(line.lineWeight, KtDb::kLnWt000);
    }
    const std::vector<GridTestLine> xAxis = gridTestInColor(lines, 100, 0, 0);
    const std::vector<GridTestLine> yAxis = gridTestInColor(lines, 0, 100, 0);
    ASSERT_EQ(xAxis.size(), 1u);
    ASSERT_EQ(yAxis.size(), 1u);
    EXPECT_EQ(xAxis[0].a, KtGePoint3d(0, 0, 0));
    EXPECT_EQ(xAxis[0].b, KtGePoint3d(150, 0, 0));
    EXPECT_EQ(yAxis[0].b, KtGePoint3d(0, 100, 0));
    // Nothing else: 12 + 16 minor, 4 + 5 major, 2 axes.
    EXPECT_EQ(lines.size(), 39u);
}

TEST_F(TavoGridTest, ZeroSpacingFallsBackToSnapInModelSpaceAndToFiveOtherwise)
{
    struct Case
    {
        const char *name;
        KtGePoint2d grid;
        KtGePoint2d snap;
        bool layout;
        double spacing;
    };

    const Case cases[] = {
            {"model space takes the snap", {0, 0}, {2, 2}, false, 2},
            {"one zero component is enough", {0, 3}, {4, 4}, false, 4},
            {"near zero counts as zero", {1e-11, 3}, {4, 4}, false, 4},
            {"snap zero as well", {0, 0}, {0, 0}, false, 5},
            {"snap zero in y", {0, 0}, {2, 0}, false, 5},
            {"a layout ignores the snap", {0, 0}, {2, 2}, true, 5},
            {"a layout keeps a set spacing", {3, 3}, {2, 2}, true, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(db->setTilemode(!c.layout), Tavo::eOk);
        const std::vector<double> majors = gridTestRows(gridTestMajor(draw(addRecord([&](auto &r) {
            r.setGridIncrements(c.grid);
            r.setSnapIncrements(c.snap);
        }))));
        ASSERT_GE(majors.size(), 2u);
        EXPECT_DOUBLE_EQ((majors[1] - majors[0]) / 5, c.spacing);
    }
}

TEST_F(TavoGridTest, ZeroSpacingOfAViewportEntityInALayoutIsFiveByFive)
{
    ASSERT_EQ(db->setTilemode(false), Tavo::eOk);
    const std::vector<GridTestLine> lines = draw(addViewport([](KtDbViewport &v) {
        EXPECT_EQ(v.setGridIncrement(KtGeVector2d(0, 0)), Tavo::eOk);
        EXPECT_EQ(v.setSnapIncrement(KtGeVector2d(2, 2)), Tavo::eOk);
    }));
    const std::vector<double> majors = gridTestRows(gridTestInColor(lines, 160, 160, 160));
    ASSERT_GE(majors.size(), 2u);
    EXPECT_DOUBLE_EQ(majors[1] - majors[0], 25);
}

TEST_F(TavoGridTest, MoreThanTwoHundredTwentyCellsDrawNoGrid)
{
    struct Case
    {
        const char *name;
        double width;
        double height;
        double spacing;
        bool drawn;
    };

    const Case cases[] = {
            {"220 cells", 120, 100, 1, true},
            {"220 and a half truncate to 220", 120.5, 100, 1, true},
            {"221 cells", 121, 100, 1, false},
            {"a negative spacing counts negative cells", 120, 100, -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view.setViewport(0, 0, c.width, c.height);
        const std::vector<GridTestLine> lines = draw(addRecord(
                [&](auto &r) { r.setGridIncrements(KtGePoint2d(c.spacing, c.spacing)); }));
        EXPECT_EQ(!lines.empty(), c.drawn);
    }
}

TEST_F(TavoGridTest, AdaptiveSpacingRefinesUntilTenFitOrCoarsensAtMostFiveTimes)
{
    struct Case
    {
        const char *name;
        bool restricted;
        std::int16_t major;
        double width;
        double spacing;
        double drawnSpacing; // 0: no grid
    };

    const Case cases[] = {
            {"refined by the major factor", false, 5, 50, 10, 2},
            {"refined by at least 2", false, 1, 50, 10, 5},
            {"ten already fit", false, 5, 100, 10, 10},
            {"refining never coarsens", false, 5, 1000, 1, 0},
            {"restricted never refines", true, 5, 50, 10, 10},
            {"coarsened twice", true, 5, 2000, 1, 25},
            {"coarsened by at least 2", true, 0, 300, 1, 2},
            {"five coarsenings are not enough", true, 2, 20000, 1, 0},
            {"five coarsenings suffice", true, 2, 6000, 1, 32},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view.setViewport(0, 0, c.width, 10);
        const std::vector<GridTestLine> lines = draw(addRecord([&](auto &r) {
            r.setGridIncrements(KtGePoint2d(c.spacing, c.spacing));
            r.setGridAdaptive(true);
            r.setGridSubdivisionRestricted(c.restricted);
            r.setGridMajor(c.major);
        }));
        if (c.drawnSpacing == 0) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        // Every line, minor or major, lies on a multiple of the spacing in use, and the two
        // lowest rows of the grid area are one spacing apart.
        std::vector<double> rows = gridTestRows(lines);
        ASSERT_GE(rows.size(), 3u);
        // The lowest row may be the x axis at 0; rows 1 and 2 are grid lines.
        EXPECT_NEAR(rows[2] - rows[1], c.drawnSpacing, 1e-9);
    }
}

TEST_F(TavoGridTest, MajorFactorDecidesWhichLinesAreMajor)
{
    // Factor 5: four minor rows between two major rows.
    {
        const std::vector<GridTestLine> lines = draw(addRecord());
        const std::vector<double> majors = gridTestRows(gridTestMajor(lines));
        const std::vector<double> minors = gridTestRows(gridTestMinor(lines));
        for (std::size_t i = 0; i + 1 < majors.size(); ++i) {
            int between = 0;
            for (double y : minors)
                between += y > majors[i] && y < majors[i + 1];
            EXPECT_EQ(between, 4) << "between " << majors[i] << " and " << majors[i + 1];
        }
    }
    // Factors 1 and 0 (a stored 0 would otherwise divide by zero): every line is minor, from
    // one spacing inside the grid area to one spacing inside its far edge.
    for (std::int16_t factor : {1, 0}) {
        SCOPED_TRACE(factor);
        const std::vector<GridTestLine> lines =
                draw(addRecord([&](auto &r) { r.setGridMajor(factor); }));
        EXPECT_TRUE(gridTestMajor(lines).empty());
        EXPECT_EQ(gridTestRows(gridTestMinor(lines)),
                  (std::vector<double>{0, 10, 20, 30, 40, 50, 60}));
        EXPECT_EQ(gridTestColumns(gridTestMinor(lines)).size(), 11u);
        for (const GridTestLine &line : lines) {
            EXPECT_TRUE(std::isfinite(line.b.x) && std::isfinite(line.b.y));
        }
    }
}

TEST_F(TavoGridTest, UcsSeenNearlyEdgeOnDrawsNothing)
{
    GridTestUcsViewport ucs;
    view.setTavoViewport(&ucs);

    struct Case
    {
        const char *name;
        double degrees; // between the view direction (world z) and the UCS z axis
        bool drawn;
    };

    const Case cases[] = {
            {"plan view", 0, true},        {"87.4 degrees", 87.4, true},
            {"87.6 degrees", 87.6, false}, {"perpendicular", 90, false},
            {"92.4 degrees", 92.4, false}, {"92.6 degrees", 92.6, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Turn the UCS about the world x axis; its z axis tilts away from the view.
        const double a = c.degrees * kGridTestPi / 180;
        ucs.yAxis = KtGeVector3d(0, std::cos(a), std::sin(a));
        view.setViewport(0, 0, 100, 2);
        const std::vector<GridTestLine> lines = draw(addRecord());
        EXPECT_EQ(!lines.empty(), c.drawn);
    }
    view.setTavoViewport(nullptr);
}

TEST_F(TavoGridTest, LimitsOnCoverTheWholeLimitsAndNothingWhenOutsideTheView)
{
    ASSERT_EQ(db->setLimmin(KtGePoint2d(3, 3)), Tavo::eOk);
    ASSERT_EQ(db->setLimmax(KtGePoint2d(397, 297)), Tavo::eOk);
    const KtDbObjectId id = addRecord([](auto &r) { r.setGridBoundToLimits(true); });
    const std::vector<GridTestLine> lines = draw(id);
    // The view shows 0..100 by 0..60; the grid still spans the limits.
    for (const GridTestLine &line : gridTestInColor(lines, 14, 14, 14)) {
        if (gridTestNear(line.a.y, line.b.y)) {
            EXPECT_DOUBLE_EQ(line.a.x, 3);
            EXPECT_DOUBLE_EQ(line.b.x, 397);
        } else {
            EXPECT_DOUBLE_EQ(line.a.y, 3);
            EXPECT_DOUBLE_EQ(line.b.y, 297);
        }
    }
    // Major rows on multiples of 50 and at both edges, which lie on no major line.
    EXPECT_EQ(gridTestRows(gridTestMajor(lines)),
              (std::vector<double>{3, 50, 100, 150, 200, 250, 297}));
    EXPECT_EQ(gridTestColumns(gridTestMajor(lines)),
              (std::vector<double>{3, 50, 100, 150, 200, 250, 300, 350, 397}));
    // Minor rows on the multiples of 10 from 10 to 290 that are not major.
    EXPECT_EQ(gridTestRows(gridTestMinor(lines)).size(), 24u);
    EXPECT_EQ(gridTestRows(gridTestMinor(lines)).front(), 10);

    // Limits on major lines get no extra edge line; a first minor line on the first major
    // line moves up.
    ASSERT_EQ(db->setLimmin(KtGePoint2d(0, 0)), Tavo::eOk);
    ASSERT_EQ(db->setLimmax(KtGePoint2d(100, 100)), Tavo::eOk);
    const std::vector<GridTestLine> onMajors = draw(id);
    EXPECT_EQ(gridTestRows(gridTestMajor(onMajors)), (std::vector<double>{0, 50, 100}));
    EXPECT_EQ(gridTestRows(gridTestMinor(onMajors)),
              (std::vector<double>{10, 20, 30, 40, 60, 70, 80, 90}));

    ASSERT_EQ(db->setLimmin(KtGePoint2d(1000, 1000)), Tavo::eOk);
    ASSERT_EQ(db->setLimmax(KtGePoint2d(1100, 1100)), Tavo::eOk);
    EXPECT_TRUE(draw(id).empty());
}

TEST_F(TavoGridTest, AxesRunFromTheGridOriginToTheFarEdgesEvenFromOutsideTheArea)
{
    view.setViewport(1000, 1000, 1100, 1060);
    const std::vector<GridTestLine> lines = draw(addRecord());
    const std::vector<GridTestLine> xAxis = gridTestInColor(lines, 100, 0, 0);
    const std::vector<GridTestLine> yAxis = gridTestInColor(lines, 0, 100, 0);
    ASSERT_EQ(xAxis.size(), 1u);
    ASSERT_EQ(yAxis.size(), 1u);
    EXPECT_EQ(xAxis[0].a, KtGePoint3d(0, 0, 0));
    EXPECT_EQ(xAxis[0].b, KtGePoint3d(1150, 0, 0));
    EXPECT_EQ(yAxis[0].a, KtGePoint3d(0, 0, 0));
    EXPECT_EQ(yAxis[0].b, KtGePoint3d(0, 1100, 0));
}

TEST_F(TavoGridTest, MinorColourIsHalfwayToTheBackgroundWithHalvesRoundedUp)
{
    struct Case
    {
        const char *name;
        unsigned int background;
        bool entity;
        int r, g, b;
    };

    const Case cases[] = {
            // 28 halfway to 1, 3 and 0: 14.5, 15.5 and 14.
            {"towards a lighter background", 0x010300, false, 15, 16, 14},
            // 195 halfway to 0: 97.5.
            {"towards black", 0x000000, true, 98, 98, 98},
            // 195 halfway to 255: 225.
            {"towards white", 0xFFFFFF, true, 225, 225, 225},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gridSetModelBackground(c.background);
        const std::vector<GridTestLine> lines = draw(c.entity ? addViewport() : addRecord());
        // 12 rows and 16 columns of minor lines.
        EXPECT_EQ(gridTestInColor(lines, c.r, c.g, c.b).size(), 28u);
    }
}

TEST_F(TavoGridTest, ViewportEntitiesUseLighterColoursThanTiledViewports)
{
    struct Case
    {
        const char *name;
        bool entity;
        int major, minor, axis;
    };

    const Case cases[] = {
            {"paper-space viewport entity", true, 160, 98, 150},
            {"tiled viewport", false, 45, 14, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<GridTestLine> lines = draw(c.entity ? addViewport() : addRecord());
        EXPECT_EQ(gridTestInColor(lines, c.major, c.major, c.major).size(), 9u);
        EXPECT_EQ(gridTestInColor(lines, c.minor, c.minor, c.minor).size(), 28u);
        EXPECT_EQ(gridTestInColor(lines, c.axis, 0, 0).size(), 1u);
        EXPECT_EQ(gridTestInColor(lines, 0, c.axis, 0).size(), 1u);
        EXPECT_EQ(lines.size(), 39u);
    }
}

TEST_F(TavoGridTest, GridFollowsSnapBaseSnapAngleElevationAndTheEyeTransform)
{
    view.setSnapBase(KtGePoint2d(3, 4));
    // One turn and a quarter: normalised to a quarter turn.
    view.setSnapAngle(2.5 * kGridTestPi);
    worldToEye = KtGeMatrix3d::translation(KtGeVector3d(1000, 0, 0));
    const std::vector<GridTestLine> lines =
            draw(addRecord([](auto &r) { ASSERT_EQ(r.setElevation(7), Tavo::eOk); }));
    const std::vector<GridTestLine> xAxis = gridTestInColor(lines, 100, 0, 0);
    ASSERT_EQ(xAxis.size(), 1u);
    // The grid origin is the snap base at the elevation, seen through the eye transform; the
    // grid's x axis runs along world y.
    EXPECT_TRUE(xAxis[0].a.isEqualTo(KtGePoint3d(1003, 4, 7), KtGeTol()));
    EXPECT_NEAR(xAxis[0].b.x, 1003, 1e-9);
    EXPECT_GT(xAxis[0].b.y, 4);
    // Minor lines lie a spacing apart from the base.
    for (double x : gridTestColumns(gridTestMinor(lines))) {
        const double offset = std::fmod(std::fabs(x - 1003), 10.0);
        EXPECT_TRUE(offset < 1e-9 || offset > 10 - 1e-9) << x;
    }
}

TEST_F(TavoGridTest, NothingIsDrawnWithoutAGridOfThisView)
{
    PvFakeGsView other;
    const KtDbObjectId mine = addRecord();

    struct Case
    {
        const char *name;
        bool gridOn;
        int space;
        KtDbObjectId id;
    };

    const Case cases[] = {
            {"grid off", false, 0, mine},
            {"view shows paper space", true, 1, mine},
            {"no viewport object", true, 0, KtDbObjectId()},
            {"tiled viewport of another view", true, 0,
             addRecord([&](auto &r) { r.setGsView(&other); })},
            {"viewport entity of another view", true, 0,
             addViewport([&](auto &v) { v.setGsView(&other); })},
            {"not a viewport", true, 0, add(new KtDbLine)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view.setGridOn(c.gridOn);
        view.setViewingSpace(c.space);
        EXPECT_TRUE(draw(c.id).empty());
    }
}

TEST_F(TavoGridTest, GridFarFromTheOriginEndsItsWalkWhenTheSpacingIsLost)
{
    // At 1e20 a spacing of 10 no longer changes a coordinate: the walk must not spin.
    view.setViewport(1e20, 1e20, 1e20, 1e20);
    const std::vector<GridTestLine> lines = draw(addRecord());
    EXPECT_LT(lines.size(), 20u);
}

TEST_F(TavoGridTest, DrawableAnswersForTheGsNodeAttributesAndWorldDraw)
{
    TavoGrid &grid = view.grid();
    EXPECT_EQ(grid.view(), &view);
    EXPECT_FALSE(grid.isPersistent());
    EXPECT_TRUE(grid.id().isNull());
    EXPECT_EQ(grid.gsNode(), nullptr);
    auto *node = reinterpret_cast<KtGsNode *>(&grid);
    grid.setGsNode(node);
    EXPECT_EQ(grid.gsNode(), node);
    grid.setGsNode(nullptr);

    KtGiSubEntityTraitsBase traits;
    view.setGridOn(true);
    EXPECT_EQ(grid.setAttributes(&traits), 8u);
    view.setGridOn(false);
    EXPECT_EQ(grid.setAttributes(&traits), 16u);
    EXPECT_EQ(TavoGrid(nullptr).setAttributes(&traits), 16u);

    GridTestDraw worldDraw{KtDbObjectId()};
    EXPECT_FALSE(grid.worldDraw(&worldDraw));
    worldDraw.abort = true;
    EXPECT_TRUE(grid.worldDraw(&worldDraw));
}

TEST_F(TavoGridTest, RuntimeClassRegistersOnceAndAClashIsFatal)
{
    KtRxClass *registered = TavoGrid::rxInit();
    ASSERT_NE(registered, nullptr);
    EXPECT_STREQ(registered->name(), L"TavoGrid");
    EXPECT_EQ(registered->proxyFlags(), 0);
    EXPECT_EQ(registered->dxfName(), nullptr);
    EXPECT_EQ(registered->appName(), nullptr);
    ktrxBuildClassHierarchy();
    EXPECT_EQ(registered->myParent(), KtGiDrawable::desc());
    // Asked again, it finds its own description.
    EXPECT_EQ(TavoGrid::rxInit(), registered);
    EXPECT_EQ(TavoGrid::desc(), registered);
    EXPECT_EQ(view.grid().isA(), registered);

    // Another description under the grid's name.
    auto *classes = static_cast<KtRxDictionary *>(ktrxSysRegistry()->at(L"ClassDictionary"));
    ASSERT_NE(classes, nullptr);
    ASSERT_EQ(classes->remove(L"TavoGrid"), registered);
    unsigned int id = 0;
    (void)classes->atPut(L"TavoGrid", KtGiDrawable::desc(), id);
    try {
        (void)TavoGrid::rxInit();
        ADD_FAILURE() << "no fatal error";
    } catch (const wchar_t *text) {
        EXPECT_STREQ(text, L"");
    }
    ASSERT_EQ(classes->remove(L"TavoGrid"), KtGiDrawable::desc());
    (void)classes->atPut(L"TavoGrid", registered, id);
    EXPECT_EQ(TavoGrid::rxInit(), registered);
}

TEST(TavoGridGlue, TransformExtentsBoxesTheEightCorners)
{
    KtGeExtents3d out(KtGePoint3d(7, 7, 7), KtGePoint3d(8, 8, 8));
    const KtGeExtents3d box(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 1, 1));
    ASSERT_TRUE(transformExtents(box, KtGeMatrix3d::rotation(kGridTestPi / 2, KtGeVector3d::kZAxis),
                                 out));
    EXPECT_TRUE(out.minPoint().isEqualTo(KtGePoint3d(-1, 0, 0), KtGeTol()));
    EXPECT_TRUE(out.maxPoint().isEqualTo(KtGePoint3d(0, 2, 1), KtGeTol()));

    // An empty box, or a corner sent to infinity, fails and leaves out alone.
    const KtGeExtents3d kept = out;
    EXPECT_FALSE(transformExtents(KtGeExtents3d(), KtGeMatrix3d(), out));
    KtGeMatrix3d projective;
    projective(3, 0) = 1.0;
    projective(3, 3) = 0.0;
    EXPECT_FALSE(transformExtents(KtGeExtents3d(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 1)),
                                  projective, out));
    EXPECT_EQ(out.minPoint(), kept.minPoint());
    EXPECT_EQ(out.maxPoint(), kept.maxPoint());
}
