// The hatch's data model, pattern settings, gradient and record filing.

#include "KtDbHatch.h"

#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbGeEdgesIO.h"
#include "KtDbHatchImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc2d.h"
#include "KtGeEllipArc2d.h"
#include "KtGeEntityId.h"
#include "KtGeLineSeg2d.h"
#include "KtGeNurbCurve2d.h"
#include "KtGePolyline2dWithBulge.h"
#include "PvDbDxfBagTestSupport.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityTestSupport.h"
#include "PvException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// For angles and offsets that go through trigonometry; values stored as given are compared
// exactly.
constexpr double kHatchTestTol = 1e-9;

// Gives the tests the evaluated segments and the stored loops. The cast is unchecked and relies on
// the argument being a KtDbHatch.
KtDbHatchImp *hatchImp(KtDbHatch &hatch)
{
    return static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(&hatch));
}

// Corners run counterclockwise from the origin. With repeatFirst the list has five points, the
// last equal to the first, which is how a caller may spell a closed loop.
KtArray<KtGePoint2d> hatchSquare(double side, bool repeatFirst)
{
    KtArray<KtGePoint2d> points;
    points.append(KtGePoint2d(0, 0));
    points.append(KtGePoint2d(side, 0));
    points.append(KtGePoint2d(side, side));
    points.append(KtGePoint2d(0, side));
    if (repeatFirst)
        points.append(KtGePoint2d(0, 0));
    return points;
}

KtCmColor hatchRgb(unsigned char r, unsigned char g, unsigned char b)
{
    KtCmColor color;
    (void)color.setRGB(r, g, b);
    return color;
}

// The hatches here live on the stack and are never added to a database, so the runtime start is
// all the setup they get.
class KtDbHatchTest : public ::testing::Test
{
protected:
    void SetUp() override { pvEntityStartRuntime(); }
};

} // namespace

TEST_F(KtDbHatchTest, StartsWithTheDefaults)
{
    KtDbHatch hatch;
    EXPECT_TRUE(hatch.associative());
    EXPECT_EQ(hatch.numLoops(), 0);
    EXPECT_EQ(hatch.patternType(), KtDbHatch::kUserDefined);
    EXPECT_STREQ(hatch.patternName(), L"");
    EXPECT_EQ(hatch.patternScale(), 1.0);
    EXPECT_EQ(hatch.hatchStyle(), KtDbHatch::kNormal);
    EXPECT_FALSE(hatch.isGradient());
    EXPECT_TRUE(hatch.isHatch());
    EXPECT_TRUE(hatch.getGradientOneColorMode());
    EXPECT_TRUE(hatch.isPlanar());
    EXPECT_STREQ(KtDbHatch::desc()->name(), L"AcDbHatch");
}

TEST_F(KtDbHatchTest, PatternNamesCarryTheirStyleSuffix)
{
    KtDbHatch hatch;
    // Without a database there is no measurement to look the pattern up with.
    (void)hatch.setPattern(KtDbHatch::kPreDefined, L"ANSI31,_I");
    // The status is dropped above, but name and style must be stored whatever it was. The text is
    // split at the comma: "ANSI31,_I" gives the name ANSI31 and the style kIgnore, and "_O" gives
    // kOuter.
    EXPECT_STREQ(hatch.patternName(), L"ANSI31");
    EXPECT_EQ(hatch.hatchStyle(), KtDbHatch::kIgnore);
    (void)hatch.setPattern(KtDbHatch::kPreDefined, L"ANSI31,_O");
    EXPECT_STREQ(hatch.patternName(), L"ANSI31");
    EXPECT_EQ(hatch.hatchStyle(), KtDbHatch::kOuter);

    // The solid name is matched without regard to case and kept as typed. It needs no pattern
    // lookup, so it succeeds without a database.
    EXPECT_EQ(hatch.setPattern(KtDbHatch::kPreDefined, L"solid"), Tavo::eOk);
    EXPECT_TRUE(hatch.isSolidFill());
    EXPECT_STREQ(hatch.patternName(), L"solid");
    EXPECT_EQ(hatch.numPatternDefinitions(), 0);
    double a, bx, by, ox, oy;
    KtArray<double> dashes;
    // A solid fill has no line definitions at all, so the answer is eNotApplicable and not
    // eInvalidIndex.
    EXPECT_EQ(hatch.getPatternDefinitionAt(0, a, bx, by, ox, oy, dashes), Tavo::eNotApplicable);
    // The same arguments again stop early but still drop the evaluated segments.
    hatchImp(hatch)->appendHatchLines(KtGePoint2d(0, 0), KtGePoint2d(1, 1));
    EXPECT_EQ(hatch.setPattern(KtDbHatch::kPreDefined, L"solid"), Tavo::eOk);
    EXPECT_TRUE(hatchImp(hatch)->lineStartPoints().isEmpty());
}

TEST_F(KtDbHatchTest, UserDefinedLinesFollowScaleAngleAndTheDoubleFlag)
{
    KtDbHatch hatch;
    EXPECT_EQ(hatch.setPattern(KtDbHatch::kUserDefined, L"_USER"), Tavo::eOk);
    EXPECT_EQ(hatch.setPatternScale(2.0), Tavo::eOk);
    EXPECT_EQ(hatch.setPatternDouble(true), Tavo::eOk);
    // The double flag adds a second family of lines at a right angle to the first.
    ASSERT_EQ(hatch.numPatternDefinitions(), 2);

    // With scale 2 the first family steps by (0, 2). Turning that step by 90 degrees gives (-2, 0)
    // for the second.
    const struct
    {
        double angle, offsetX, offsetY;
    } expected[] = {{0.0, 0.0, 2.0}, {M_PI / 2.0, -2.0, 0.0}};

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        double angle, baseX, baseY, offsetX, offsetY;
        KtArray<double> dashes{3, 8};
        // A leftover value, so that the isEmpty check below proves the getter clears the array
        // before filling it. User-defined lines are continuous and have no dashes.
        dashes.append(9.0);
        ASSERT_EQ(hatch.getPatternDefinitionAt(i, angle, baseX, baseY, offsetX, offsetY, dashes),
                  Tavo::eOk);
        EXPECT_NEAR(angle, expected[i].angle, kHatchTestTol);
        EXPECT_NEAR(offsetX, expected[i].offsetX, kHatchTestTol);
        EXPECT_NEAR(offsetY, expected[i].offsetY, kHatchTestTol);
        EXPECT_TRUE(dashes.isEmpty());
    }
    double a, bx, by, ox, oy;
    KtArray<double> dashes;
    EXPECT_EQ(hatch.getPatternDefinitionAt(2, a, bx, by, ox, oy, dashes), Tavo::eInvalidIndex);

    // Scale 0 keeps the value and places no lines.
    EXPECT_EQ(hatch.setPatternScale(0.0), Tavo::eInvalidInput);
    EXPECT_EQ(hatch.patternScale(), 0.0);
    EXPECT_EQ(hatch.numPatternDefinitions(), 0);
    // A valid spacing brings back both families, which shows that the double flag outlived the
    // refused scale.
    EXPECT_EQ(hatch.setPatternSpace(1.0), Tavo::eOk);
    EXPECT_EQ(hatch.numPatternDefinitions(), 2);

    // Spacing and the double flag belong to user-defined patterns only.
    (void)hatch.setPattern(KtDbHatch::kPreDefined, L"ANSI31");
    // On a predefined pattern the call reports eOk but changes nothing: the spacing stays at the
    // 1.0 set above.
    EXPECT_EQ(hatch.setPatternSpace(5.0), Tavo::eOk);
    EXPECT_EQ(hatch.patternSpace(), 1.0);
}

TEST_F(KtDbHatchTest, PlacementTurnsOffsetsByTheirLinesAngle)
{
    PvVector<KtHatchPatternLine> lines;
    KtHatchPatternLine line;
    line.mBasePoint.set(1, 0);
    line.mOffset.set(0, 1);
    line.mDashes.append(0.5);
    line.mDashes.append(-0.25);
    lines.push_back(line);
    // The lines are changed in place. The base point (1, 0) is scaled to (2, 0) and turned to (0,
    // 2); the offset (0, 1) becomes (0, 2) and then (-2, 0). Dash lengths are doubled and keep
    // their sign, so a gap stays a gap.
    EXPECT_EQ(applyScaleAndRotation(lines, KtGePoint2d(0, 0), 2.0, M_PI / 2.0), 1);
    EXPECT_NEAR(lines[0].mAngle, M_PI / 2.0, kHatchTestTol);
    EXPECT_TRUE(lines[0].mBasePoint.isEqualTo(KtGePoint2d(0, 2)));
    EXPECT_TRUE(KtGePoint2d(lines[0].mOffset.x, lines[0].mOffset.y).isEqualTo(KtGePoint2d(-2, 0)));
    EXPECT_DOUBLE_EQ(lines[0].mDashes[0], 1.0);
    EXPECT_DOUBLE_EQ(lines[0].mDashes[1], -0.5);
}

TEST_F(KtDbHatchTest, ObjectTypeAndPatternSettersOnAGradient)
{
    KtDbHatch hatch;
    EXPECT_EQ(hatch.setGradientAngle(1.0), Tavo::eNotApplicable);
    // Becoming a gradient replaces the pattern with the predefined SOLID. From here the angle is
    // set through the gradient setter only, yet patternAngle reads the same stored value.
    EXPECT_EQ(hatch.setHatchObjectType(KtDbHatch::kGradientObject), Tavo::eOk);
    EXPECT_TRUE(hatch.isSolidFill());
    EXPECT_EQ(hatch.patternType(), KtDbHatch::kPreDefined);
    EXPECT_STREQ(hatch.patternName(), L"SOLID");
    EXPECT_EQ(hatch.setPatternAngle(1.0), Tavo::eNotApplicable);
    EXPECT_EQ(hatch.setGradientAngle(1.0), Tavo::eOk);
    EXPECT_EQ(hatch.patternAngle(), 1.0);
    // Switching back does not restore the earlier user-defined pattern; the hatch stays a solid
    // fill.
    EXPECT_EQ(hatch.setHatchObjectType(KtDbHatch::kHatchObject), Tavo::eOk);
    EXPECT_TRUE(hatch.isSolidFill());
    EXPECT_STREQ(hatch.patternName(), L"SOLID");
}

TEST_F(KtDbHatchTest, GradientColoursAndEvaluation)
{
    KtDbHatch hatch;
    KtCmColor colors[3] = {hatchRgb(255, 0, 0), hatchRgb(0, 0, 255), hatchRgb(0, 255, 0)};
    float values[3] = {0.0f, 1.0f, 1.0f};
    EXPECT_EQ(hatch.setGradientColors(2, colors, values), Tavo::eNotApplicable);
    ASSERT_EQ(hatch.setHatchObjectType(KtDbHatch::kGradientObject), Tavo::eOk);

    // Fewer than two colours read nothing past the stored ones.
    KtCmColor result = hatchRgb(1, 2, 3);
    // EXPECT_THROW checks only the type of the exception, so the inner catch checks its status and
    // throws it again.
    EXPECT_THROW(
            {
                try {
                    (void)hatch.evaluateGradientColorAt(0.5f, result);
                } catch (const PvErrorStatus &error) {
                    EXPECT_EQ(error.errorType(), Tavo::eNotApplicable);
                    throw;
                }
            },
            PvErrorStatus);

    // A well-formed ramp of three colours gets its own status, apart from malformed input. Two
    // colours are accepted only if the values reach 1, so the ramp ending at 0.9 is refused.
    float three[3] = {0.0f, 0.5f, 1.0f};
    EXPECT_EQ(hatch.setGradientColors(3, colors, three), Tavo::eNotImplementedYet);
    float short1[2] = {0.0f, 0.9f};
    EXPECT_EQ(hatch.setGradientColors(2, colors, short1), Tavo::eInvalidInput);
    EXPECT_EQ(hatch.setGradientColors(1, colors, values), Tavo::eInvalidInput);
    // Stores blue and green first, so the next call has to replace a ramp and not add to it: the
    // count read back is 2.
    EXPECT_EQ(hatch.setGradientColors(2, colors + 1, values), Tavo::eOk);
    EXPECT_EQ(hatch.setGradientColors(2, colors, values), Tavo::eOk);
    unsigned int count = 0;
    KtCmColor *stored = nullptr;
    float *storedValues = nullptr;
    ASSERT_EQ(hatch.getGradientColors(count, stored, storedValues), Tavo::eOk);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(stored[0].red(), 255);

    // Channels are interpolated one by one and rounded. Halfway from red to blue, red is 255 * 0.5
    // = 127.5, which becomes 128, and blue likewise.
    const struct
    {
        float at;
        unsigned char r, g, b;
    } cases[] = {{0.5f, 128, 0, 128}, {0.0f, 255, 0, 0}, {1.0f, 0, 0, 255}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.at);
        ASSERT_EQ(hatch.evaluateGradientColorAt(c.at, result), Tavo::eOk);
        EXPECT_EQ(result.red(), c.r);
        EXPECT_EQ(result.green(), c.g);
        EXPECT_EQ(result.blue(), c.b);
    }
    // NaN compares false with both bounds, so a check written as "below 0 or above 1" would let it
    // through. The range check has to fail for it as well.
    for (const float outside : {1.5f, -0.25f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(outside);
        EXPECT_THROW(
                {
                    try {
                        (void)hatch.evaluateGradientColorAt(outside, result);
                    } catch (const PvErrorStatus &error) {
                        EXPECT_EQ(error.errorType(), Tavo::eInvalidInput);
                        throw;
                    }
                },
                PvErrorStatus);
    }

    // Names, shade and shift.
    for (const auto &[name, type] : {std::pair<const wchar_t *, int>{L"INVCURVED", 1},
                                     {L"LINEAR", 1},
                                     {L"invcurved", 0},
                                     {L"", 0}}) {
        // The name decides the type and its case matters: INVCURVED gives 1 and invcurved gives 0.
        // A name that is not recognised is still accepted with eOk.
        ASSERT_EQ(hatch.setGradient(KtDbHatch::kUserDefinedGradient, name), Tavo::eOk);
        EXPECT_EQ(hatch.gradientType(), type) << name;
    }
    EXPECT_EQ(hatch.setShadeTintValue(1.5f), Tavo::eInvalidInput);
    EXPECT_EQ(hatch.setGradientShift(-0.1f), Tavo::eInvalidInput);
    EXPECT_EQ(hatch.setGradientShift(std::numeric_limits<float>::quiet_NaN()), Tavo::eInvalidInput);
    EXPECT_EQ(hatch.setShadeTintValue(1.0f), Tavo::eOk);
    EXPECT_EQ(hatch.getShadeTintValue(), 1.0f);
    // The two refused shifts must leave the stored value alone.
    EXPECT_EQ(hatch.gradientShift(), 0.0f);
}

TEST_F(KtDbHatchTest, LoopsAsPolylinesAndEdges)
{
    KtDbHatch hatch;
    KtArray<double> bulges;
    // Five points go in and four come out: the repeated first point is dropped and recorded as the
    // closed flag. The kPolyline bit is set by the hatch, as the type passed in is 0.
    ASSERT_EQ(hatch.appendLoop(0, hatchSquare(2, true), bulges), Tavo::eOk);
    int type = 0;
    KtArray<KtGePoint2d> vertices;
    ASSERT_EQ(hatch.getLoopAt(0, type, vertices, bulges), Tavo::eOk);
    EXPECT_EQ(vertices.length(), 4);
    EXPECT_TRUE(type & KtDbHatch::kPolyline);
    EXPECT_TRUE(hatchImp(hatch)->loops()[0].polyline->mClosed);
    KtArray<void *> edgePtrs;
    KtArray<int> edgeTypes;
    EXPECT_EQ(hatch.getLoopAt(0, type, edgePtrs, edgeTypes), Tavo::eNotApplicable);
    EXPECT_EQ(hatch.getLoopAt(1, type, edgePtrs, edgeTypes), Tavo::eInvalidIndex);
    // This getter has no status to return, so a bad index reads as type 0.
    EXPECT_EQ(hatch.loopTypeAt(5), 0);

    // Codes 1, 5, 2: the first and third edges are taken, the second stays with the caller.
    auto *line = new KtGeLineSeg2d(KtGePoint2d(0, 0), KtGePoint2d(1, 0));
    // On the stack because the hatch must not take it over. The line and the arc are allocated
    // with new because their ownership passes to the hatch.
    KtGeLineSeg2d kept(KtGePoint2d(1, 0), KtGePoint2d(1, 1));
    auto *arc = new KtGeCircArc2d(KtGePoint2d(0, 0), 1.0, 0.0, M_PI);
    edgePtrs.append(line);
    edgePtrs.append(&kept);
    edgePtrs.append(arc);
    edgeTypes.append(1);
    edgeTypes.append(5);
    edgeTypes.append(2);
    ASSERT_EQ(hatch.appendLoop(0, edgePtrs, edgeTypes), Tavo::eOk);
    KtArray<void *> out;
    KtArray<int> outTypes;
    ASSERT_EQ(hatch.getLoopAt(1, type, out, outTypes), Tavo::eOk);
    ASSERT_EQ(out.length(), 2);
    // The getter hands out the hatch's own edges and not copies, so the caller must not delete
    // them. Types come back as KtGe entity ids, not as the codes passed in.
    EXPECT_EQ(out[0], line);
    EXPECT_EQ(outTypes[0], KtGe::kLineSeg2d);
    EXPECT_EQ(outTypes[1], KtGe::kCircArc2d);

    KtArray<void *> none;
    EXPECT_EQ(hatch.appendLoop(0, none, outTypes), Tavo::eInvalidInput);
    // The same empty edge list that appendLoop refuses with eInvalidInput gives eInvalidIndex
    // here, although index 0 is in range.
    EXPECT_EQ(hatch.insertLoopAt(0, 0, none, outTypes), Tavo::eInvalidIndex);
    // With two loops stored, 2 is the last position for an insert and 3 is past it.
    EXPECT_EQ(hatch.insertLoopAt(3, 0, hatchSquare(1, false), bulges), Tavo::eInvalidIndex);
    EXPECT_EQ(hatch.insertLoopAt(0, 0, hatchSquare(1, false), bulges), Tavo::eOk);
    EXPECT_EQ(hatch.numLoops(), 3);
    EXPECT_EQ(hatch.removeLoopAt(3), Tavo::eInvalidIndex);
    // Removing the inserted square moves the edge loop back to index 1, where the copy check below
    // expects it.
    EXPECT_EQ(hatch.removeLoopAt(0), Tavo::eOk);
    EXPECT_EQ(hatch.numLoops(), 2);

    KtArray<KtDbObjectId> ids;
    // One entry in advance, to show that a bad index also empties the caller's array.
    ids.append(KtDbObjectId());
    EXPECT_EQ(hatch.getAssocObjIdsAt(hatch.numLoops(), ids), Tavo::eInvalidIndex);
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(hatch.removeAssocObjIds(), Tavo::eOk);
    // Dropping the associated ids does not clear the flag; only setAssociative does.
    EXPECT_TRUE(hatch.associative());
    EXPECT_EQ(hatch.setAssociative(false), Tavo::eOk);
    EXPECT_FALSE(hatch.associative());

    // Copies of a hatch's loops are deep.
    KtDbHatchImp::Loop copy = hatchImp(hatch)->loops()[1];
    ASSERT_TRUE(copy.edges);
    // Each copy needs edges of its own, because a shared pointer value would be released by both
    // loops.
    EXPECT_NE((*copy.edges)[0], line);
}

TEST_F(KtDbHatchTest, EllipseAnglesInDxf)
{
    const double ratio = 0.5;
    EXPECT_EQ(KtDbGeEdgesDxfIO::paramToAngle(0.0, ratio), 0.0);
    // A full turn must stay 2 pi. If it folded back to 0, a complete ellipse would become an empty
    // arc.
    EXPECT_EQ(KtDbGeEdgesDxfIO::paramToAngle(2 * M_PI, ratio), 2 * M_PI);
    // The tangent of the angle is the ratio times the tangent of the parameter: 0.5 * tan(pi / 4)
    // = 0.5.
    EXPECT_NEAR(KtDbGeEdgesDxfIO::paramToAngle(M_PI / 4, ratio), std::atan(0.5), kHatchTestTol);
    // An arctangent alone lands within one turn around zero, so the conversion has to put the
    // right turn back. The values cover all four quadrants, and 7.0 lies beyond a full turn.
    for (double t : {0.3, 2.0, 3.5, 5.9, 7.0}) {
        SCOPED_TRACE(t);
        const double angle = KtDbGeEdgesDxfIO::paramToAngle(t, ratio);
        EXPECT_LT(std::fabs(angle - t), M_PI);
        EXPECT_NEAR(KtDbGeEdgesDxfIO::angleToParam(angle, ratio), t, 1e-9);
    }
}
