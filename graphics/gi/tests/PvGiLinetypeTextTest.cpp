// Texts and shapes along linetypes: where the segment taker stands them, how it turns and sizes
// them, and the shapes drawn once into the engine's cache and copied from then on.

#include "KtDbDatabase.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGeLineSeg3d.h"
#include "KtGiTextStyle.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawingTestSupport.h"
#include "PvGiContextImpl.h"
#include "PvGiFixtureSupport.h"
#include "PvGiLinetypeEngineImpl.h"
#include "PvGiLinetypeSegTaker.h"
#include "PvGrMatrix3d.h"
#include "PvGsTestFakes.h"
#include "PvTestFakeFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kTextTol = 1e-9;
constexpr double kTextPi = 3.14159265358979323846;

/// A plan view: looking down the Z axis.
class PlanView : public PvFakeGsView
{
public:
    KtGePoint3d position() const override { return KtGePoint3d(0, 0, 1); }

    KtGePoint3d target() const override { return KtGePoint3d(0, 0, 0); }
};

/// Keeps the texts asked for and the polylines given out. A text draws its "glyph" as one line
/// from its position along its direction, as long as the text is high, into the records.
class LinetypeTextRecorder : public PvGiWorldDrawImpl
{
public:
    struct Text
    {
        KtGePoint3d position;
        KtGeVector3d normal;
        KtGeVector3d direction;
        std::wstring message;
        double height;
        bool forced3d;
    };

    struct Line
    {
        std::vector<KtGePoint3d> points;
        bool forced3d;
    };

    bool text(const KtGePoint3d &position, const KtGeVector3d &normal,
              const KtGeVector3d &direction, const wchar_t *message, int length, bool,
              const KtGiTextStyle &style) const override
    {
        auto *self = const_cast<LinetypeTextRecorder *>(this);
        self->texts.push_back({position, normal, direction, std::wstring(message, length),
                               style.textSize(), forced3d()});
        const KtGePoint3d glyph[2] = {position, position + direction * style.textSize()};
        self->PvGiWorldDrawImpl::polylineOut(2, glyph);
        return true;
    }

    void polylineOut(int count, const KtGePoint3d *points) override
    {
        lines.push_back({std::vector<KtGePoint3d>(points, points + count), forced3d()});
        PvGiWorldDrawImpl::polylineOut(count, points);
    }

    std::vector<Text> texts;
    std::vector<Line> lines;
};

/// For its scope every style loads the test's font: a shape file by default.
struct LinetypeFontScope
{
    LinetypeFontScope()
    {
        service.font = &font;
        KtRxDictionary *registry = ktrxSysRegistry();
        previous = registry->at(L"KtDbFontService");
        (void)registry->atPut(L"KtDbFontService", &service);
    }

    ~LinetypeFontScope()
    {
        KtRxDictionary *registry = ktrxSysRegistry();
        if (previous)
            (void)registry->atPut(L"KtDbFontService", previous);
        else
            (void)registry->remove(L"KtDbFontService");
    }

    LinetypeFontScope(const LinetypeFontScope &) = delete;
    LinetypeFontScope &operator=(const LinetypeFontScope &) = delete;

    PvTestFakeFont font{KtFont::kShapeFile};
    PvTestFontService service;
    KtRxObject *previous = nullptr;
};

/// A drawing with text styles of height 0 and 2.5 and a shape-file style, seen in plan.
struct LinetypeTextFixture
{
    LinetypeTextFixture()
    {
        PvGiFixtureSupport::lookDown(view, 0);
        view.setWcsTo2dLimit(KtGeMatrix3d::kIdentity);
        view.setViewport(0, 0, 100, 100);
        view.setField(10, 10);
        sink.setCurrentGsView(&view);
        sink.context()->setDatabase(drawing.db.get());
        free = addStyle(L"Free", 0.0, false);
        fixed = addStyle(L"Fixed", 2.5, false);
        shapes = addStyle(L"", 0.0, true);
        sink.pushCurrentDisplayObject(&object);
    }

    ~LinetypeTextFixture() { sink.popCurrentDisplayObject(); }

    KtDbObjectId addStyle(const wchar_t *name, double height, bool shapeFile)
    {
        KtDbTextStyleTable *table = nullptr;
        EXPECT_EQ(drawing.db->getTextStyleTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbTextStyleTableRecord;
        if (*name)
            EXPECT_EQ(record->setName(name), Tavo::eOk);
        else
            EXPECT_EQ(record->setName(L"ShapeFile"), Tavo::eOk);
        EXPECT_EQ(record->setTextSize(height), Tavo::eOk);
        record->setIsShapeFile(shapeFile);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    PvDoTestDrawing drawing;
    LinetypeFontScope fonts;
    PlanView view;
    LinetypeTextRecorder sink;
    PvGiLinetypeEngineImpl engine;
    PvDoComplexDisplayObject object;
    KtDbObjectId free;
    KtDbObjectId fixed;
    KtDbObjectId shapes;
};

KtGiLinetypeDash textElement(KtDbObjectId style, std::uint16_t flags, double scale = 0.5)
{
    KtGiLinetypeDash element;
    element.flags = static_cast<std::uint16_t>(KtGiLinetypeDash::kText | flags);
    element.style = style;
    element.scale = scale;
    element.offset = KtGeVector2d(0.2, 0.1);
    element.text = KtString(L"AB");
    return element;
}

KtGiLinetypeDash shapeElement(KtDbObjectId style, int number, double scale)
{
    KtGiLinetypeDash element;
    element.flags = KtGiLinetypeDash::kShape;
    element.style = style;
    element.scale = scale;
    element.shapeNumber = static_cast<std::uint16_t>(number);
    return element;
}

void expectVector(const KtGeVector3d &v, double x, double y, double z)
{
    EXPECT_NEAR(v.x, x, kTextTol);
    EXPECT_NEAR(v.y, y, kTextTol);
    EXPECT_NEAR(v.z, z, kTextTol);
}

void expectPoint(const KtGePoint3d &p, double x, double y, double z)
{
    expectVector(p - KtGePoint3d::kOrigin, x, y, z);
}

} // namespace

TEST(PvGiLinetypeText, PlacementDirectionAndHeightOfTexts)
{
    // A line drawn right to left, the element at its middle (5, 0), offset (0.2, 0.1).
    struct Case
    {
        const char *name;
        std::uint16_t flags;
        double rotation;
        bool withView;
        bool fixedHeight;
        double direction[2];
        double location[2];
        double height;
    };

    const Case cases[] = {
            {"plain: along the curve", 0, 0.0, true, false, {-1, 0}, {4.8, -0.1}, 0.5},
            {"upright in plan reads left to right",
             KtGiLinetypeDash::kUpright,
             0.0,
             true,
             false,
             {1, 0},
             {5.2, 0.1},
             0.5},
            {"upright without a view keeps the curve direction",
             KtGiLinetypeDash::kUpright,
             0.0,
             false,
             false,
             {-1, 0},
             {4.8, -0.1},
             0.5},
            {"a fixed style height times the scale",
             0,
             0.0,
             true,
             true,
             {-1, 0},
             {4.8, -0.1},
             1.25},
            {"relative rotation turns anticlockwise from the curve",
             0,
             kTextPi / 2,
             true,
             false,
             {0, -1},
             {4.8, -0.1},
             0.5},
            {"absolute rotation turns the world X axis; the offset follows the curve",
             KtGiLinetypeDash::kUcsOriented,
             kTextPi / 2,
             true,
             false,
             {0, 1},
             {4.8, -0.1},
             0.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LinetypeTextFixture f;
        if (!c.withView)
            f.sink.setCurrentGsView(nullptr);
        const KtGeLineSeg3d line(KtGePoint3d(10, 0, 0), KtGePoint3d(0, 0, 0));
        PvGiLinetypeSegTaker taker(&f.engine, &f.sink, &line, nullptr);
        KtGiLinetypeDash element = textElement(c.fixedHeight ? f.fixed : f.free, c.flags);
        element.rotation = c.rotation;
        taker.text(0.5, element);
        ASSERT_EQ(f.sink.texts.size(), 1u);
        const LinetypeTextRecorder::Text &t = f.sink.texts[0];
        expectVector(t.direction, c.direction[0], c.direction[1], 0);
        expectPoint(t.position, c.location[0], c.location[1], 0);
        expectVector(t.normal, 0, 0, 1);
        EXPECT_NEAR(t.height, c.height, kTextTol);
        EXPECT_EQ(t.message, L"AB");
    }
}

TEST(PvGiLinetypeText, ACurveAlongTheNormalTakesThePlaneAxes)
{
    LinetypeTextFixture f;
    const KtGeLineSeg3d up(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 0, 4));
    PvGiLinetypeSegTaker taker(&f.engine, &f.sink, &up, nullptr);
    taker.text(0.25, textElement(f.free, 0));
    ASSERT_EQ(f.sink.texts.size(), 1u);
    expectVector(f.sink.texts[0].direction, 1, 0, 0);
    expectPoint(f.sink.texts[0].position, 0.2, 0.1, 1);
}

TEST(PvGiLinetypeText, MissingOrForeignStylesDrawNothing)
{
    LinetypeTextFixture f;
    const KtGeLineSeg3d line(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    PvGiLinetypeSegTaker taker(&f.engine, &f.sink, &line, nullptr);
    taker.text(0.5, textElement(KtDbObjectId(), 0));
    const KtDbObjectId notAStyle = f.drawing.addLine();
    taker.text(0.5, textElement(notAStyle, 0));
    EXPECT_TRUE(f.sink.texts.empty());
}

TEST(PvGiLinetypeText, ShapesAreDrawnOnceAndCopiedThroughTheirPlacement)
{
    LinetypeTextFixture f;
    const KtGeLineSeg3d line(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 10, 0));
    {
        PvGiLinetypeSegTaker taker(&f.engine, &f.sink, &line, nullptr);
        ASSERT_TRUE(taker.shapeCache());
        taker.text(0.2, shapeElement(f.shapes, 135, 2.0));
        taker.text(0.6, shapeElement(f.shapes, 135, 2.0));
    }
    // Drawn once, at the origin along X with full 3D records, and not into the drawable's
    // extents.
    ASSERT_EQ(f.sink.texts.size(), 1u);
    EXPECT_EQ(f.sink.texts[0].message, std::wstring(1, wchar_t(135)));
    expectPoint(f.sink.texts[0].position, 0, 0, 0);
    expectVector(f.sink.texts[0].direction, 1, 0, 0);
    EXPECT_NEAR(f.sink.texts[0].height, 2.0, kTextTol) << "no font: the scale itself";
    EXPECT_TRUE(f.sink.texts[0].forced3d);
    EXPECT_FALSE(f.sink.forced3d());
    EXPECT_FALSE(f.sink.noCull());
    ASSERT_EQ(f.engine.patternCache().size(), 1u);

    // Each occurrence is the cached glyph placed at its point along the curve (+Y).
    std::vector<LinetypeTextRecorder::Line> copies;
    for (const auto &l : f.sink.lines)
        if (!l.forced3d)
            copies.push_back(l);
    ASSERT_EQ(copies.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(copies[i].points.size(), 2u);
        const double y = i == 0 ? 2.0 : 6.0;
        expectPoint(copies[i].points[0], 0, y, 0);
        expectPoint(copies[i].points[1], 0, y + 2.0, 0);
    }
}

TEST(PvGiLinetypeText, TheCacheKeyTakesSizesWithinTheToleranceAsOneAndThicknessApart)
{
    LinetypeTextFixture f;
    const KtGeLineSeg3d line(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const PvGrMatrix3d placement{KtGeMatrix3d::kIdentity};
    KtGiTextStyle style;
    style.setTextSize(2.0);
    {
        PvGiLinetypeSegTaker taker(&f.engine, &f.sink, &line, nullptr);
        EXPECT_TRUE(taker.getPatternDisp(placement, f.shapes, 7, 2.0, style));
        EXPECT_TRUE(taker.getPatternDisp(placement, f.shapes, 7, 2.0 + 5e-11, style));
        EXPECT_EQ(f.engine.patternCache().size(), 1u);
        EXPECT_EQ(f.sink.texts.size(), 1u);
        EXPECT_TRUE(taker.getPatternDisp(placement, f.shapes, 7, 2.0 + 1e-6, style));
        EXPECT_TRUE(taker.getPatternDisp(placement, f.shapes, 8, 2.0, style));
        EXPECT_EQ(f.engine.patternCache().size(), 3u);
    }
    f.sink.subEntityTraits().setThickness(0.5);
    {
        PvGiLinetypeSegTaker taker(&f.engine, &f.sink, &line, nullptr);
        EXPECT_TRUE(taker.getPatternDisp(placement, f.shapes, 7, 2.0, style));
    }
    EXPECT_EQ(f.engine.patternCache().size(), 4u);
    EXPECT_EQ(f.sink.texts.size(), 4u);
    f.engine.clearBuffer();
    EXPECT_TRUE(f.engine.patternCache().empty());
}

TEST(PvGiLinetypeText, WithoutTheCacheShapesAreTextsEveryTime)
{
    // Through a clip boundary or with a thickness in a shaded mode the records could not stand
    // for the shape; without a view there is no mode to judge at all.
    LinetypeTextFixture f;
    f.view.setMode(8);
    f.sink.subEntityTraits().setThickness(1.0);
    const KtGeLineSeg3d line(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    {
        PvGiLinetypeSegTaker taker(&f.engine, &f.sink, &line, nullptr);
        EXPECT_FALSE(taker.shapeCache());
        taker.text(0.2, shapeElement(f.shapes, 135, 1.0));
        taker.text(0.6, shapeElement(f.shapes, 135, 1.0));
    }
    ASSERT_EQ(f.sink.texts.size(), 2u);
    expectPoint(f.sink.texts[1].position, 6, 0, 0);
    EXPECT_FALSE(f.sink.texts[1].forced3d);
    EXPECT_TRUE(f.engine.patternCache().empty());
}

TEST(PvGiLinetypeText, ShapeHeightsFollowTheFontAndTextFontMetricsRefuseShapeFiles)
{
    LinetypeTextFixture f;
    f.fonts.font.above = 0.8;
    f.view.setMode(8);
    f.sink.subEntityTraits().setThickness(1.0);
    const KtGeLineSeg3d line(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    PvGiLinetypeSegTaker taker(&f.engine, &f.sink, &line, nullptr);
    // A shape file whose font measures like a text font cannot stand for shapes.
    taker.text(0.5, shapeElement(f.shapes, 135, 2.0));
    EXPECT_TRUE(f.sink.texts.empty());
    // A font style draws the character of the number, its height scaled by the font's above.
    taker.text(0.5, shapeElement(f.free, 65, 2.0));
    ASSERT_EQ(f.sink.texts.size(), 1u);
    EXPECT_EQ(f.sink.texts[0].message, L"A");
    EXPECT_NEAR(f.sink.texts[0].height, 1.6, kTextTol);
}

namespace {

// What the sanitizer's allocator holds; absent (null) in builds without it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

// Texts and shapes drawn along a line by a world draw that is then destroyed, in a drawing of
// their own.
void drawTextAndShapeAlongALine()
{
    LinetypeTextFixture f;
    const KtGeLineSeg3d line(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    PvGiLinetypeSegTaker taker(&f.engine, &f.sink, &line, nullptr);
    taker.text(0.5, textElement(f.free, KtGiLinetypeDash::kUpright));
    taker.text(0.2, shapeElement(f.shapes, 135, 2.0));
    taker.text(0.6, shapeElement(f.shapes, 135, 2.0));
}

} // namespace

// The viewer unloads the graphics library before it exits: a block that a static of the library
// keeps for the whole process is then lost rather than freed. The scratch of the texts and
// shapes along a linetype goes with the world draw that drew them.
TEST(PvGiLinetypeTextDeathTest, TextsAndShapesLeaveNothingBehindTheirWorldDraw)
{
    if (!__sanitizer_get_current_allocated_bytes)
        GTEST_SKIP() << "needs the sanitizer's allocator";
    // A process of its own, where no text was drawn along a linetype before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
            {
                // What a drawing of the fixture keeps for the process is kept by now.
                {
                    LinetypeTextFixture warm;
                }
                const std::size_t before = __sanitizer_get_current_allocated_bytes();
                drawTextAndShapeAlongALine();
                const std::size_t after = __sanitizer_get_current_allocated_bytes();
                std::fprintf(stderr, "kept %zu bytes\n", after > before ? after - before : 0);
                std::_Exit(after > before ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "");
}
