// The engine base: its setters, the text and inspection measurements, the fit decision and the
// chord angle.

#include "KtRecomputorEngine.h"

#include "KtGeMatrix3d.h"
#include "PvDimBoxText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kEngineTestPi = 3.141592653589793;

KtDbExtents engineTestBox(double width, double height, const KtGePoint3d &center = {})
{
    return KtDbExtents(KtGePoint3d(center.x - width / 2, center.y - height / 2, 0),
                       KtGePoint3d(center.x + width / 2, center.y + height / 2, 0));
}

bool engineTestValid(const KtDbExtents &box)
{
    return box.minPoint().x <= box.maxPoint().x && box.minPoint().y <= box.maxPoint().y;
}

double engineTestWidth(const KtDbExtents &box)
{
    return box.maxPoint().x - box.minPoint().x;
}

// An engine with a label 10, a text 20 and a rate 5 wide, all 2.5 high, and a gap of 1.
KtRecomputorEngine engineWithInspection(bool label, bool rate, bool shaped)
{
    KtRecomputorEngine engine;
    engine.setTextParams(0, 0, 1.0);
    engine.setInspection(label, rate, shaped);
    engine.mTextExtents = engineTestBox(20, 2.5);
    if (label)
        engine.mLabelExtents = engineTestBox(10, 2.5);
    if (rate)
        engine.mRateExtents = engineTestBox(5, 2.5);
    return engine;
}

// Records which placement of user-positioned text was asked for.
class RecordingEngine : public KtRecomputorEngine
{
public:
    void adjustUserDefText0(double a) override { calls += "0(" + std::to_string(int(a)) + ")"; }

    void adjustUserDefText1(double a, double b) override
    {
        calls += "1(" + std::to_string(int(a)) + "," + std::to_string(int(b)) + ")";
    }

    void adjustUserDefText2(double b) override { calls += "2(" + std::to_string(int(b)) + ")"; }

    std::string calls;
};

} // namespace

TEST(KtRecomputorEngine, FrameFollowsTheGapAndTheInspectionShape)
{
    KtRecomputorEngine engine;
    EXPECT_EQ(engine.mDimLineParts, 2);
    EXPECT_TRUE(engine.mArrowsInside);
    EXPECT_FALSE(engineTestValid(engine.mTextExtents));

    engine.setTextParams(3, 1, -0.09);
    EXPECT_EQ(engine.mDimJust, 3);
    EXPECT_EQ(engine.mDimTad, 1);
    EXPECT_DOUBLE_EQ(engine.mGap, 0.09);
    EXPECT_TRUE(engine.mTextFrame);
    engine.setInspection(true, false, false);
    EXPECT_TRUE(engine.mTextFrame) << "an unshaped inspection keeps the gap's frame";
    EXPECT_TRUE(engine.mShowLabel);
    EXPECT_FALSE(engine.mShowRate);

    engine.setInspection(false, true, true);
    EXPECT_TRUE(engine.mInspectionShaped);
    engine.setTextParams(0, 0, 0.09);
    EXPECT_FALSE(engine.mTextFrame) << "a later positive gap removes the frame";

    engine.setAszParams(0.18, 0.0, 0.36, 2);
    EXPECT_DOUBLE_EQ(engine.mArrow1Length, 0.18);
    EXPECT_DOUBLE_EQ(engine.mArrow2Length, 0.0);
    EXPECT_DOUBLE_EQ(engine.mArrowSize, 0.36);
    EXPECT_FALSE(engine.mArrow1Flipped);
    EXPECT_TRUE(engine.mArrow2Flipped);

    engine.mDefPoint1 = KtGePoint3d(1, 2, 3);
    engine.mDefPoint2 = KtGePoint3d(4, 5, 6);
    engine.tranformBy(KtGeMatrix3d::translation(KtGeVector3d(10, 0, 7)));
    EXPECT_TRUE(engine.mDefPoint1.isEqualTo(KtGePoint3d(11, 2, 0)));
    EXPECT_TRUE(engine.mDefPoint2.isEqualTo(KtGePoint3d(14, 5, 0)));
}

TEST(KtRecomputorEngine, WidthsAndHeights)
{
    {
        SCOPED_TRACE("no text at all");
        KtRecomputorEngine engine;
        engine.setTextParams(0, 0, 1.0);
        EXPECT_DOUBLE_EQ(engine.textHeight(false), 0.0);
        EXPECT_DOUBLE_EQ(engine.textHeight(true), 0.0);
        EXPECT_DOUBLE_EQ(engine.textWidth(true), 0.0);
        EXPECT_DOUBLE_EQ(engine.overallWidth(), 0.0);
    }
    {
        SCOPED_TRACE("plain text");
        KtRecomputorEngine engine = engineWithInspection(false, false, false);
        EXPECT_DOUBLE_EQ(engine.textHeight(false), 2.5);
        EXPECT_DOUBLE_EQ(engine.textHeight(true), 4.5);
        EXPECT_DOUBLE_EQ(engine.textWidth(false), 20.0);
        EXPECT_DOUBLE_EQ(engine.textWidth(true), 22.0);
        engine.addGapToTextExtents(false);
        EXPECT_DOUBLE_EQ(engine.mTextBoxExtents.maxPoint().x, 11.0);
        EXPECT_DOUBLE_EQ(engine.mTextBoxExtents.minPoint().y, -2.25);
        engine.mTextBoxExtents = engineTestBox(30, 4);
        EXPECT_DOUBLE_EQ(engine.textWidth(true), 30.0) << "the box, once made, gives the width";
    }
    {
        SCOPED_TRACE("two-part text");
        KtRecomputorEngine engine = engineWithInspection(false, false, false);
        engine.mTwoPartText = true;
        engine.mTwoPartWidth = 12;
        engine.mTwoPartHeight = 7;
        EXPECT_DOUBLE_EQ(engine.textHeight(true), 9.0);
        EXPECT_DOUBLE_EQ(engine.textWidth(false), 12.0);
        EXPECT_DOUBLE_EQ(engine.overallWidth(), 12.0);
        EXPECT_DOUBLE_EQ(engine.overallHeight(), 7.0);
    }
    {
        SCOPED_TRACE("label and rate");
        KtRecomputorEngine engine = engineWithInspection(true, true, false);
        EXPECT_DOUBLE_EQ(engine.overallWidth(), 39.0);
        EXPECT_DOUBLE_EQ(engine.textWidth(false), 39.0);
        EXPECT_DOUBLE_EQ(engine.textWidth(true), 41.0);
        EXPECT_DOUBLE_EQ(engine.textHeight(false), 2.5);
        engine.mTextPosition = KtGePoint3d(100, 50, 0);
        engine.addGapToTextExtents(false);
        EXPECT_DOUBLE_EQ(engine.mTextBoxExtents.minPoint().x, 100 - 20.5);
        EXPECT_DOUBLE_EQ(engine.mTextBoxExtents.maxPoint().y, 50 + 2.25);
    }
    {
        SCOPED_TRACE("shaped frame");
        KtRecomputorEngine engine = engineWithInspection(true, true, true);
        EXPECT_DOUBLE_EQ(engine.textHeight(false), 4.5) << "a shaped frame always has the gaps";
        EXPECT_DOUBLE_EQ(engine.textWidth(false), 39.0 + 2.5);
        engine.addGapToTextExtents(false);
        EXPECT_DOUBLE_EQ(engine.mTextBoxExtents.maxPoint().x, 20.5 + 1.25);
    }
}

// Text and inspection texts are measured running along X; valid extents are kept unless forced.
TEST(KtRecomputorEngine, ExtentsOfTheTexts)
{
    KtRecomputorEngine engine;
    engine.mTextPosition = KtGePoint3d(3, 4, 0);
    PvDimBoxText text(20, 2.5, KtGePoint3d(0, 0, 0));
    ASSERT_EQ(text.setDirection(KtGeVector3d::kYAxis), Tavo::eOk);
    KtDbMText *pointer = &text;
    engine.calcTextExtents(pointer, false);
    EXPECT_DOUBLE_EQ(engine.mTextExtents.maxPoint().x, 10.0);
    EXPECT_DOUBLE_EQ(engine.mTextExtents.maxPoint().y, 1.25);
    EXPECT_TRUE(text.direction().isEqualTo(KtGeVector3d::kYAxis));

    KtDbMText *none = nullptr;
    engine.calcTextExtents(none, false);
    EXPECT_DOUBLE_EQ(engine.mTextExtents.maxPoint().x, 10.0) << "kept without force";
    engine.calcTextExtents(none, true);
    EXPECT_TRUE(engine.mTextExtents.minPoint().isEqualTo(KtGePoint3d(3, 4, 0)));
    EXPECT_TRUE(engine.mTextExtents.maxPoint().isEqualTo(KtGePoint3d(3, 4, 0)));

    // A valid label box without force stops before the rate is looked at.
    engine.mLabelExtents = engineTestBox(10, 2.5);
    engine.calcInspectionExtents(pointer, pointer, false);
    EXPECT_FALSE(engineTestValid(engine.mRateExtents));
    EXPECT_DOUBLE_EQ(engineTestWidth(engine.mLabelExtents), 10.0);
    engine.calcInspectionExtents(none, pointer, true);
    EXPECT_TRUE(engine.mLabelExtents.minPoint().isEqualTo(KtGePoint3d(3, 4, 0)));
    EXPECT_DOUBLE_EQ(engineTestWidth(engine.mRateExtents), 20.0);
}

TEST(KtRecomputorEngine, RotatedTextWidthAlongTheDimensionLine)
{
    const struct
    {
        const char *name;
        KtGeVector3d line;
        double textAngle;
        double width;
    } cases[] = {
            {"line along X", {10, 0, 0}, 0.0, 20.0},
            {"line along Y", {0, 10, 0}, 0.0, 4.0},
            {"text turned on a line along X", {10, 0, 0}, kEngineTestPi / 2, 4.0},
            {"line at 45 degrees", {10, 10, 0}, 0.0, 24.0 / std::sqrt(2.0)},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtRecomputorEngine engine;
        engine.mTextPosition = KtGePoint3d(5, 5, 0);
        engine.mTextBoxExtents = engineTestBox(20, 4, KtGePoint3d(5, 5, 0));
        engine.mDimLineEnd = KtGePoint3d(1, 1, 0);
        engine.mDimLineStart = engine.mDimLineEnd + c.line;
        engine.mTextAngle = c.textAngle;
        EXPECT_NEAR(engine.widthRotText(), c.width, 1e-9);
    }
}

TEST(KtRecomputorEngine, FitDecision)
{
    struct Case
    {
        const char *name;
        std::uint16_t fit;
        bool allFit, textFits, arrowsFit, textWider;
        bool arrowsInside, textInside;
        int parts;
    };

    const Case cases[] = {
            {"all fit", 0, true, false, false, false, true, true, 2},
            {"beyond 3", 5, false, false, false, false, true, true, 2},
            {"0", 0, false, true, true, true, false, false, 1},
            {"1 text fits", 1, false, true, false, true, false, true, 2},
            {"1 text does not fit", 1, false, false, true, true, false, false, 1},
            {"2 arrows fit", 2, false, true, true, true, true, false, 1},
            {"2 text fits", 2, false, true, false, true, false, true, 2},
            {"2 neither", 2, false, false, false, true, false, false, 1},
            {"3 text fits", 3, false, true, false, true, false, true, 2},
            {"3 neither", 3, false, false, false, true, false, false, 1},
            {"3 arrows fit", 3, false, false, true, true, true, false, 1},
            {"3 both, wide text", 3, false, true, true, true, false, true, 2},
            {"3 both, narrow text", 3, false, true, true, false, true, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtRecomputorEngine engine;
        engine.mArrowsInside = false;
        engine.mTextInside = false;
        engine.mAllFit = c.allFit;
        engine.mTextFits = c.textFits;
        engine.mArrowsFit = c.arrowsFit;
        engine.mTextWiderThanArrows = c.textWider;
        engine.applyDimTFit(c.fit);
        EXPECT_EQ(engine.mArrowsInside, c.arrowsInside);
        EXPECT_EQ(engine.mTextInside, c.textInside);
        EXPECT_EQ(engine.mDimLineParts, c.parts);
    }
}

TEST(KtRecomputorEngine, ChordAngleAndUserTextDispatch)
{
    EXPECT_DOUBLE_EQ(KtRecomputorEngine::chordAngle(3, 1), std::acos(-0.9999999999));
    EXPECT_DOUBLE_EQ(KtRecomputorEngine::chordAngle(1, 0), kEngineTestPi);
    EXPECT_NEAR(KtRecomputorEngine::chordAngle(std::sqrt(2.0), 1), kEngineTestPi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(KtRecomputorEngine::chordAngle(0, 2), 0.0);

    RecordingEngine engine;
    for (std::uint16_t move : {0, 1, 2, 3})
        engine.adjustUserDefText(move, 4, 7);
    EXPECT_EQ(engine.calls, "0(4)1(4,7)2(7)");
}
