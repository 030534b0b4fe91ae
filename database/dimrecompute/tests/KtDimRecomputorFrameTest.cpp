// The box of a negative text gap, the inspection frame with its label and rate, and the arc
// angles of the frame's rounded ends.

#include "KtDbArc.h"
#include "KtDbLine.h"
#include "KtGeCircArc2d.h"
#include "KtRecomputorEngine.h"
#include "PvDimBoxText.h"
#include "PvDimensionTestSupport.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kFrameTestPi = 3.141592653589793;

// A kind that sets the inspection data which the dimension cannot give yet.
class FrameRecomputor : public KtDimRecomputor
{
public:
    FrameRecomputor(KtDbDatabase *db, int frame) : KtDimRecomputor(nullptr)
    {
        mDatabase = db;
        mInspection = frame >= 0;
        mInspectionFrame = frame;
    }
};

struct FrameSegment
{
    KtGePoint3d from, to;
};

class FrameEntities
{
public:
    ~FrameEntities()
    {
        for (int i = 0; i < list.length(); ++i)
            delete list[i];
    }

    std::vector<FrameSegment> lines() const
    {
        std::vector<FrameSegment> result;
        for (int i = 0; i < list.length(); ++i) {
            if (const KtDbLine *line = KtDbLine::cast(list[i]))
                result.push_back({line->startPoint(), line->endPoint()});
        }
        return result;
    }

    std::vector<const KtDbArc *> arcs() const
    {
        std::vector<const KtDbArc *> result;
        for (int i = 0; i < list.length(); ++i) {
            if (const KtDbArc *arc = KtDbArc::cast(list[i]))
                result.push_back(arc);
        }
        return result;
    }

    KtArray<KtDbEntity *> list;
};

void expectSegment(const FrameSegment &segment, const KtGePoint3d &from, const KtGePoint3d &to)
{
    EXPECT_TRUE(segment.from.isEqualTo(from))
            << segment.from.x << "," << segment.from.y << " wanted " << from.x << "," << from.y;
    EXPECT_TRUE(segment.to.isEqualTo(to))
            << segment.to.x << "," << segment.to.y << " wanted " << to.x << "," << to.y;
}

KtDbExtents frameTestBox(double width, double height)
{
    return KtDbExtents(KtGePoint3d(-width / 2, -height / 2, 0),
                       KtGePoint3d(width / 2, height / 2, 0));
}

// The engine's placed text at P = (100, 50): label 10, text 20, rate 5 wide, all 2.5 high.
KtRecomputorEngine frameTestEngine(bool label, bool rate, bool shaped, double gap)
{
    KtRecomputorEngine engine;
    engine.setTextParams(0, 0, gap);
    engine.setInspection(label, rate, shaped);
    engine.mTextPosition = KtGePoint3d(100, 50, 0);
    engine.mTextExtents = frameTestBox(20, 2.5);
    if (label)
        engine.mLabelExtents = frameTestBox(10, 2.5);
    if (rate)
        engine.mRateExtents = frameTestBox(5, 2.5);
    return engine;
}

} // namespace

class KtDimRecomputorFrameTest : public PvDimensionTest
{
protected:
    void SetUp() override
    {
        PvDimensionTest::SetUp();
        style.reset(new KtDbDimStyleTableRecord);
        KtCmColor green;
        ASSERT_EQ(green.setColorIndex(3), Tavo::eOk);
        ASSERT_EQ(style->setDimclrd(green), Tavo::eOk);
        ASSERT_EQ(style->setDimlwd(KtDb::kLnWt050), Tavo::eOk);
    }

    std::unique_ptr<KtDbDimStyleTableRecord> style;
};

// A negative gap frames the text with a box grown by the gap, turned with the text; a positive
// one builds nothing.
TEST_F(KtDimRecomputorFrameTest, BoundaryBoxOfANegativeGap)
{
    FrameRecomputor recomputor(db.get(), -1);
    PvDimBoxText text(20, 2.5, KtGePoint3d(5, 5, 0));

    ASSERT_EQ(style->setDimgap(0.5), Tavo::eOk);
    FrameEntities none;
    recomputor.buildBoundaryBox(style.get(), &text, none.list);
    EXPECT_EQ(none.list.length(), 0);

    ASSERT_EQ(style->setDimgap(-0.5), Tavo::eOk);
    FrameEntities box;
    recomputor.buildBoundaryBox(style.get(), &text, box.list);
    const std::vector<FrameSegment> lines = box.lines();
    ASSERT_EQ(lines.size(), 4u);
    expectSegment(lines[0], {-5.5, 3.25, 0}, {15.5, 3.25, 0});
    expectSegment(lines[1], {15.5, 3.25, 0}, {15.5, 6.75, 0});
    expectSegment(lines[2], {15.5, 6.75, 0}, {-5.5, 6.75, 0});
    expectSegment(lines[3], {-5.5, 6.75, 0}, {-5.5, 3.25, 0});
    const KtDbEntity *first = box.list[0];
    EXPECT_EQ(first->color().colorIndex(), 3);
    EXPECT_EQ(first->lineWeight(), KtDb::kLnWt050);

    // Turned by 90 degrees about the location: 21 along Y, 3.5 across.
    ASSERT_EQ(text.setDirection(KtGeVector3d::kYAxis), Tavo::eOk);
    FrameEntities turned;
    recomputor.buildBoundaryBox(style.get(), &text, turned.list);
    const std::vector<FrameSegment> sides = turned.lines();
    ASSERT_EQ(sides.size(), 4u);
    expectSegment(sides[0], {6.75, -5.5, 0}, {6.75, 15.5, 0});
    expectSegment(sides[2], {3.25, 15.5, 0}, {3.25, -5.5, 0});
    EXPECT_TRUE(text.direction().isEqualTo(KtGeVector3d::kYAxis));

    // A real text: the box is its own extents grown by the gap.
    KtDbMText real;
    real.setDatabaseDefaults(db.get());
    ASSERT_EQ(real.setContents(L"R12.5"), Tavo::eOk);
    ASSERT_EQ(real.setTextHeight(2.5), Tavo::eOk);
    KtDbExtents extents;
    ASSERT_EQ(real.getGeomExtents(extents), Tavo::eOk);
    EXPECT_GT(extents.maxPoint().x - extents.minPoint().x, 1.0);
    FrameEntities around;
    recomputor.buildBoundaryBox(style.get(), &real, around.list);
    ASSERT_EQ(around.lines().size(), 4u);
    expectSegment(around.lines()[0], extents.minPoint() - KtGeVector3d(0.5, 0.5, 0),
                  KtGePoint3d(extents.maxPoint().x + 0.5, extents.minPoint().y - 0.5,
                              extents.minPoint().z));

    ASSERT_EQ(style->setDimscale(2.0), Tavo::eOk);
    ASSERT_EQ(text.setDirection(KtGeVector3d::kXAxis), Tavo::eOk);
    FrameEntities scaled;
    recomputor.buildBoundaryBox(style.get(), &text, scaled.list);
    ASSERT_EQ(scaled.lines().size(), 4u);
    expectSegment(scaled.lines()[0], {-6, 2.75, 0}, {16, 2.75, 0});
}

// Label, text and rate side by side with two gaps between them, the separators a gap after the
// label and before the rate, and rounded ends of half the framed height.
TEST_F(KtDimRecomputorFrameTest, RoundedFramePlacesLabelTextAndRate)
{
    ASSERT_EQ(style->setDimgap(1.0), Tavo::eOk);
    FrameRecomputor recomputor(db.get(), 0x31);
    KtRecomputorEngine engine = frameTestEngine(true, true, true, 1.0);
    FrameEntities frame;
    recomputor.makeInspectionFrame(style.get(), engine, frame.list);

    const double left = 100 - 19.5;
    EXPECT_TRUE(engine.mLabelPosition.isEqualTo(KtGePoint3d(left + 5, 50, 0)));
    EXPECT_TRUE(engine.mTextPosition.isEqualTo(KtGePoint3d(left + 22, 50, 0)));
    EXPECT_TRUE(engine.mRatePosition.isEqualTo(KtGePoint3d(left + 36.5, 50, 0)));

    ASSERT_EQ(frame.list.length(), 6);
    const std::vector<FrameSegment> lines = frame.lines();
    ASSERT_EQ(lines.size(), 4u);
    const double top = 50 + 2.25;
    const double bottom = 50 - 2.25;
    expectSegment(lines[0], {left, top, 0}, {left + 39, top, 0});
    expectSegment(lines[1], {left, bottom, 0}, {left + 39, bottom, 0});
    expectSegment(lines[2], {left + 11, top, 0}, {left + 11, bottom, 0});
    expectSegment(lines[3], {left + 33, top, 0}, {left + 33, bottom, 0});
    const std::vector<const KtDbArc *> arcs = frame.arcs();
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_TRUE(arcs[0]->center().isEqualTo(KtGePoint3d(left, 50, 0)));
    EXPECT_DOUBLE_EQ(arcs[0]->radius(), 2.25);
    EXPECT_NEAR(arcs[0]->startAngle(), kFrameTestPi / 2, 1e-12);
    EXPECT_NEAR(arcs[0]->endAngle(), 3 * kFrameTestPi / 2, 1e-12);
    EXPECT_TRUE(arcs[1]->center().isEqualTo(KtGePoint3d(left + 39, 50, 0)));
    EXPECT_NEAR(arcs[1]->startAngle(), 3 * kFrameTestPi / 2, 1e-12);
    EXPECT_NEAR(arcs[1]->endAngle(), kFrameTestPi / 2, 1e-12);
    EXPECT_EQ(arcs[0]->color().colorIndex(), 3);
}

TEST_F(KtDimRecomputorFrameTest, FrameShapes)
{
    const double left = 100 - 19.5;
    const double top = 50 + 2.25;
    const double bottom = 50 - 2.25;
    {
        SCOPED_TRACE("both shape bits: rounded ends only");
        ASSERT_EQ(style->setDimgap(1.0), Tavo::eOk);
        FrameRecomputor recomputor(db.get(), 0x33);
        KtRecomputorEngine engine = frameTestEngine(true, true, true, 1.0);
        FrameEntities frame;
        recomputor.makeInspectionFrame(style.get(), engine, frame.list);
        EXPECT_EQ(frame.arcs().size(), 2u);
        EXPECT_EQ(frame.lines().size(), 4u);
    }
    {
        SCOPED_TRACE("angular ends");
        FrameRecomputor recomputor(db.get(), 0x32);
        KtRecomputorEngine engine = frameTestEngine(true, true, true, 1.0);
        FrameEntities frame;
        recomputor.makeInspectionFrame(style.get(), engine, frame.list);
        const std::vector<FrameSegment> lines = frame.lines();
        ASSERT_EQ(lines.size(), 8u);
        expectSegment(lines[4], {left - 2.25, 50, 0}, {left, top, 0});
        expectSegment(lines[5], {left - 2.25, 50, 0}, {left, bottom, 0});
        expectSegment(lines[6], {left + 39 + 2.25, 50, 0}, {left + 39, top, 0});
        expectSegment(lines[7], {left + 39 + 2.25, 50, 0}, {left + 39, bottom, 0});
    }
    {
        SCOPED_TRACE("no shape, negative gap: the box widened by the gap");
        ASSERT_EQ(style->setDimgap(-1.0), Tavo::eOk);
        FrameRecomputor recomputor(db.get(), 0x30);
        KtRecomputorEngine engine = frameTestEngine(true, true, false, -1.0);
        FrameEntities frame;
        recomputor.makeInspectionFrame(style.get(), engine, frame.list);
        const std::vector<FrameSegment> lines = frame.lines();
        ASSERT_EQ(lines.size(), 4u);
        expectSegment(lines[0], {left - 1, top, 0}, {left + 40, top, 0});
        expectSegment(lines[1], {left - 1, bottom, 0}, {left + 40, bottom, 0});
        expectSegment(lines[2], {left - 1, top, 0}, {left - 1, bottom, 0});
        expectSegment(lines[3], {left + 40, top, 0}, {left + 40, bottom, 0});
    }
    {
        SCOPED_TRACE("no shape, positive gap: placed without a frame");
        ASSERT_EQ(style->setDimgap(1.0), Tavo::eOk);
        FrameRecomputor recomputor(db.get(), 0x30);
        KtRecomputorEngine engine = frameTestEngine(true, true, false, 1.0);
        FrameEntities frame;
        recomputor.makeInspectionFrame(style.get(), engine, frame.list);
        EXPECT_EQ(frame.list.length(), 0);
        EXPECT_TRUE(engine.mTextPosition.isEqualTo(KtGePoint3d(left + 22, 50, 0)));
    }
    {
        SCOPED_TRACE("neither label nor rate: the text stays centred");
        FrameRecomputor recomputor(db.get(), 0x01);
        KtRecomputorEngine engine = frameTestEngine(false, false, true, 1.0);
        FrameEntities frame;
        recomputor.makeInspectionFrame(style.get(), engine, frame.list);
        EXPECT_TRUE(engine.mTextPosition.isEqualTo(KtGePoint3d(100, 50, 0)));
        EXPECT_EQ(frame.lines().size(), 2u);
    }
    {
        SCOPED_TRACE("text running along Y");
        FrameRecomputor recomputor(db.get(), 0x30);
        KtRecomputorEngine engine = frameTestEngine(true, true, false, 1.0);
        engine.mTextDir = KtGeVector3d::kYAxis;
        FrameEntities frame;
        recomputor.makeInspectionFrame(style.get(), engine, frame.list);
        EXPECT_TRUE(engine.mLabelPosition.isEqualTo(KtGePoint3d(100, 50 - 14.5, 0)));
        EXPECT_TRUE(engine.mRatePosition.isEqualTo(KtGePoint3d(100, 50 + 17, 0)));
    }
    {
        SCOPED_TRACE("no inspection");
        FrameRecomputor recomputor(db.get(), -1);
        KtRecomputorEngine engine = frameTestEngine(true, true, true, 1.0);
        FrameEntities frame;
        recomputor.makeInspectionFrame(style.get(), engine, frame.list);
        EXPECT_EQ(frame.list.length(), 0);
        EXPECT_TRUE(engine.mTextPosition.isEqualTo(KtGePoint3d(100, 50, 0)));
    }
}

TEST(KtDimRecomputorArcAngles, StartAndEndFromTheXAxis)
{
    const struct
    {
        const char *name;
        double start, end, referenceAngle;
        bool clockwise;
        double wantedStart, wantedEnd;
    } cases[] = {
            {"plain", 0.0, kFrameTestPi, 0.0, false, 0.0, kFrameTestPi},
            {"turned reference", kFrameTestPi / 2, 3 * kFrameTestPi / 2, kFrameTestPi / 2, false,
             kFrameTestPi, 2 * kFrameTestPi},
            {"past one turn", 3 * kFrameTestPi / 2, 5 * kFrameTestPi / 2, kFrameTestPi, false,
             kFrameTestPi / 2, 3 * kFrameTestPi / 2},
            {"clockwise", kFrameTestPi / 2, kFrameTestPi, 0.0, true, 3 * kFrameTestPi / 2,
             2 * kFrameTestPi},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGeCircArc2d arc(
                KtGePoint2d(0, 0), 1.0, c.start, c.end,
                KtGeVector2d(std::cos(c.referenceAngle), std::sin(c.referenceAngle)), c.clockwise);
        EXPECT_NEAR(StartAngFromXAxis(arc), c.wantedStart, 1e-12);
        EXPECT_NEAR(EndAngFromXAxis(arc), c.wantedEnd, 1e-12);
    }
}
