// The measurements of every entity kind through the extension the entity's class answers.

#include "KtDb3dSolid.h"
#include "KtDbArc.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockReference.h"
#include "KtDbCircle.h"
#include "KtDbEllipse.h"
#include "KtDbEntityInternalPETestSupport.h"
#include "KtDbFcf.h"
#include "KtDbHatch.h"
#include "KtDbHelix.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbPlaneSurface.h"
#include "KtDbPoint.h"
#include "KtDbPolyline.h"
#include "KtDbRasterImage.h"
#include "KtDbRegion.h"
#include "KtDbSolid.h"
#include "KtDbSpline.h"
#include "KtDbSurface.h"
#include "KtDbText.h"
#include "PvDbTextBoxFont.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kMeasurePi = 3.14159265358979323846;

using KtDbEntityInternalPEMeasureTest = PvMeasureExtensionsTest<PvEntityDatabaseTest>;

// Texts measured with a font whose characters are boxes 0.6 wide and 1 high per unit of height.
using KtDbEntityInternalPETextTest = PvMeasureExtensionsTest<PvDbTextBoxFixture>;

// A frame whose box is given: the corners in the order the database's frames give them.
class MeasureBoxFcf : public KtDbFcf
{
public:
    // Replaces the frame's own computation, so the area test needs no text or dimension style to
    // get a box of known size.
    void getBoundingPoints(KtArray<KtGePoint3d> &points) const override
    {
        // The four points follow the outline. Listed row by row instead, left to right each time,
        // the sides would cross and the two halves of the enclosed area would cancel out.
        points.append(KtGePoint3d(1, 3, 0)); // top left
        points.append(KtGePoint3d(6, 3, 0)); // top right
        points.append(KtGePoint3d(6, 1, 0)); // bottom right
        points.append(KtGePoint3d(1, 1, 0)); // bottom left
    }
};

// A frame that measures nothing.
class MeasureEmptyFcf : public KtDbFcf
{
public:
    // Appends nothing, so the caller's array stays empty.
    void getBoundingPoints(KtArray<KtGePoint3d> &) const override {}
};

} // namespace

TEST_F(KtDbEntityInternalPEMeasureTest, PointsAndBlockReferencesHaveNoMeasurementAndAnswerZero)
{
    KtDbPoint point(KtGePoint3d(1, 2, 3));
    KtDbBlockReference reference;
    // The casts give both pointers one type, which the braced list needs before the loop can run
    // over it.
    for (KtDbEntity *entity :
         {static_cast<KtDbEntity *>(&point), static_cast<KtDbEntity *>(&reference)}) {
        for (const PvMeasured m :
             {pvMeasureArea(entity), pvMeasureLength(entity), pvMeasureAngle(entity)}) {
            EXPECT_EQ(m.status, Tavo::eNotImplementedYet);
            // The 0 is written by the extension even though it refuses. A result left alone would
            // read 7, as the empty spline further down shows.
            EXPECT_EQ(m.value, 0.0);
        }
        KtDbEntityInternalBasePE *pe = pvMeasureExtensionOf(entity);
        EXPECT_EQ(pe->setEntityLength(entity, 5.0, KtGePoint3d::kOrigin), Tavo::eNotImplementedYet);
        EXPECT_EQ(pe->setEntityAngle(entity, 1.0, KtGePoint3d::kOrigin), Tavo::eNotImplementedYet);
    }
}

TEST_F(KtDbEntityInternalPEMeasureTest, CurvesMeasureTheirAreaAndTheirLengthBetweenTheirEnds)
{
    // The offsets are 3 and 4, so the length is 5.
    KtDbLine line(KtGePoint3d(1, 1, 0), KtGePoint3d(4, 5, 0));
    EXPECT_EQ(pvMeasureArea(&line).status, Tavo::eOk);
    // An open line encloses nothing, yet the area query succeeds with 0 instead of refusing.
    EXPECT_EQ(pvMeasureArea(&line).value, 0.0);
    EXPECT_EQ(pvMeasureLength(&line).status, Tavo::eOk);
    EXPECT_DOUBLE_EQ(pvMeasureLength(&line).value, 5.0);
    // Asking a line for its angle gives eNotImplementedYet, while setting one gives
    // eNotApplicable.
    EXPECT_EQ(pvMeasureAngle(&line).status, Tavo::eNotImplementedYet);

    KtDbCircle circle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 2.0);
    EXPECT_EQ(pvMeasureArea(&circle).status, Tavo::eOk);
    // At radius 2 the area, pi times 2 squared, and the circumference, 2 pi times 2, are the same
    // number.
    EXPECT_NEAR(pvMeasureArea(&circle).value, 4 * kMeasurePi, 1e-9);
    EXPECT_NEAR(pvMeasureLength(&circle).value, 4 * kMeasurePi, 1e-9);
    EXPECT_EQ(pvMeasureAngle(&circle).status, Tavo::eNotImplementedYet);

    // A quarter of a circle of radius 3: 3 times pi/2.
    KtDbArc arc(KtGePoint3d(0, 0, 0), 3.0, 0.0, kMeasurePi / 2);
    EXPECT_NEAR(pvMeasureLength(&arc).value, 1.5 * kMeasurePi, 1e-9);

    // An ellipse has no extension of its own: the curve's, with the ellipse's own queries.
    KtDbEllipse ellipse(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, KtGeVector3d(4, 0, 0), 0.5);
    // The half axes are 4 and 4 x 0.5 = 2, so the area is pi x 4 x 2 = 8 pi.
    double ownArea = 0.0;
    ASSERT_EQ(ellipse.getArea(ownArea), Tavo::eOk);
    EXPECT_EQ(pvMeasureArea(&ellipse).status, Tavo::eOk);
    EXPECT_NEAR(pvMeasureArea(&ellipse).value, 8 * kMeasurePi, 1e-6);
    // The perimeter has no simple formula, so the expected value comes from the ellipse itself:
    // first its end parameter, then the distance there.
    double endParam = 0.0;
    double endDist = 0.0;
    ASSERT_EQ(ellipse.getEndParam(endParam), Tavo::eOk);
    ASSERT_EQ(ellipse.getDistAtParam(endParam, endDist), Tavo::eOk);
    EXPECT_EQ(pvMeasureLength(&ellipse).status, Tavo::eOk);
    EXPECT_DOUBLE_EQ(pvMeasureLength(&ellipse).value, endDist);

    // A closed lightweight polyline: its area and its perimeter.
    KtDbPolyline lw;
    const KtGePoint2d corners[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    for (unsigned int i = 0; i < 4; ++i)
        ASSERT_EQ(lw.addVertexAt(i, corners[i]), Tavo::eOk);
    // Closing adds the side from (0,3) back to (0,0). Without it the length would be 4 + 3 + 4 =
    // 11 instead of 14.
    lw.setClosed(true);
    EXPECT_NEAR(pvMeasureArea(&lw).value, 12.0, 1e-12);
    EXPECT_NEAR(pvMeasureLength(&lw).value, 14.0, 1e-12);

    // The curve extension asked about something that is not a curve.
    KtDbPoint point;
    // The cast is valid because the circle's extension class derives from the curve's. It lets the
    // curve code be called with an entity of the wrong kind.
    const KtDbCurveInternalPE *curvePE =
            static_cast<const KtDbCurveInternalPE *>(pvMeasureExtensionOf(&circle));
    // Starting from 7 shows that the result is set to 0 before the refusal; a value left alone
    // would still be 7.
    double value = 7.0;
    EXPECT_EQ(curvePE->entityArea(&point, value), Tavo::eNotApplicable);
    EXPECT_EQ(value, 0.0);
    value = 7.0;
    // A null entity takes the same path as one that is no curve: refused, with 0 as the result.
    EXPECT_EQ(curvePE->entityLength(nullptr, value), Tavo::eNotApplicable);
    EXPECT_EQ(value, 0.0);
}

TEST_F(KtDbEntityInternalPEMeasureTest, AnArcFrom350To10DegreesIncludes20Degrees)
{
    const double degree = kMeasurePi / 180;

    struct Case
    {
        double start, end, included;
    };

    // The first arc crosses the zero direction: 10 - 350 = -340, and a full turn added gives 20.
    // The other way round, 10 to 350, needs no correction and gives 340.
    for (const Case c : {Case{350, 10, 20}, Case{10, 350, 340}, Case{0, 90, 90}}) {
        KtDbArc arc(KtGePoint3d(0, 0, 0), 1.0, c.start * degree, c.end * degree);
        const PvMeasured m = pvMeasureAngle(&arc);
        EXPECT_EQ(m.status, Tavo::eOk);
        EXPECT_NEAR(m.value, c.included * degree, 1e-12) << c.start << " to " << c.end;
    }
}

TEST_F(KtDbEntityInternalPEMeasureTest, SplinesMeasureTheirCurveAndLeaveTheResultWithoutOne)
{
    // Straight cubic: its length is the distance of its ends.
    KtArray<KtGePoint3d> controls;
    // The controls run evenly from (0,0) to (3,4), so the curve is a straight stretch of length 5.
    for (double x : {0.0, 1.0, 2.0, 3.0})
        controls.append(KtGePoint3d(x, 4.0 * x / 3.0, 0));
    KtArray<double> knots;
    for (double k : {0, 0, 0, 0, 1, 1, 1, 1})
        knots.append(k);
    KtDbSpline spline(3, false, false, false, controls, knots, KtArray<double>());
    const PvMeasured length = pvMeasureLength(&spline);
    EXPECT_EQ(length.status, Tavo::eOk);
    EXPECT_NEAR(length.value, 5.0, 1e-5);
    double ownArea = 0.0;
    const Tavo::ErrorStatus ownStatus = spline.getArea(ownArea);
    // Only the status is compared: whatever the spline answers about its own area has to come
    // through unchanged.
    EXPECT_EQ(pvMeasureArea(&spline).status, ownStatus);

    // Without an entity, or with a spline that holds no curve: eInvalidInput, result untouched.
    KtDbEntityInternalBasePE *splinePE = pvMeasureExtensionOf(&spline);
    double value = 7.0;
    // The spline's extension differs here from the curve's above: eInvalidInput instead of
    // eNotApplicable, and the result is not written at all.
    EXPECT_EQ(splinePE->entityLength(nullptr, value), Tavo::eInvalidInput);
    EXPECT_EQ(splinePE->entityArea(nullptr, value), Tavo::eInvalidInput);
    EXPECT_EQ(value, 7.0);
    KtDbSpline empty;
    const PvMeasured emptyLength = pvMeasureLength(&empty);
    // Two outcomes are accepted for a default-constructed spline: a successful measurement, or
    // eInvalidInput with the starting value 7 still in the result.
    if (emptyLength.status != Tavo::eOk) {
        EXPECT_EQ(emptyLength.status, Tavo::eInvalidInput);
        EXPECT_EQ(emptyLength.value, 7.0);
    }

    KtDbHelix helix;
    KtDbEntityInternalBasePE *helixPE = pvMeasureExtensionOf(&helix);
    // Makes sure that the helix has its own extension, not the general curve one, before that
    // extension is tried with a null entity.
    EXPECT_EQ(helixPE->isA(), KtDbHelixInternalPE::desc());
    value = 7.0;
    EXPECT_EQ(helixPE->entityLength(nullptr, value), Tavo::eInvalidInput);
    EXPECT_EQ(value, 7.0);
    // The order counts: the height is set after the turns, and createHelix comes last to build the
    // curve from the settings. With the turn height staying at 1, setting the height to 3 turns
    // the single turn into three.
    ASSERT_EQ(helix.setBaseRadius(2.0), Tavo::eOk);
    ASSERT_EQ(helix.setTopRadius(2.0), Tavo::eOk);
    ASSERT_EQ(helix.setTurns(1.0), Tavo::eOk);
    ASSERT_EQ(helix.setHeight(3.0), Tavo::eOk);
    ASSERT_EQ(helix.createHelix(), Tavo::eOk);
    // Its turn height of 1 kept: three turns of radius 2, each rising 1. The curve's own
    // distances give the same length as the NURBS curve measured from its end back.
    ASSERT_DOUBLE_EQ(helix.turns(), 3.0);
    const PvMeasured turns = pvMeasureLength(&helix);
    EXPECT_EQ(turns.status, Tavo::eOk);
    // Unrolled, a turn is the long side of a right triangle: 4 pi around and 1 up, about 12.61, so
    // three turns are about 37.82. The ideal helix is matched within 0.05 and the curve's own
    // distance below within 0.0001.
    EXPECT_NEAR(turns.value, 3 * std::hypot(4 * kMeasurePi, 1.0), 0.05);
    double helixEnd = 0.0;
    double helixDist = 0.0;
    ASSERT_EQ(helix.getEndParam(helixEnd), Tavo::eOk);
    ASSERT_EQ(helix.getDistAtParam(helixEnd, helixDist), Tavo::eOk);
    EXPECT_NEAR(turns.value, helixDist, 1e-4);
    EXPECT_EQ(pvMeasureArea(&helix).status, helix.getArea(ownArea));
}

TEST_F(KtDbEntityInternalPEMeasureTest, ASolidSquareHasArea1AndLength4AndATriangleComesOutRight)
{
    // A solid's corners come in two rows, each from left to right, not around the outline. Joined
    // as listed, two sides would cross and be diagonals, giving a length of about 4.83. A length
    // of 4 requires the last two to be swapped.
    KtDbSolid square(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(0, 1, 0),
                     KtGePoint3d(1, 1, 0));
    EXPECT_EQ(pvMeasureArea(&square).status, Tavo::eOk);
    EXPECT_DOUBLE_EQ(pvMeasureArea(&square).value, 1.0);
    EXPECT_EQ(pvMeasureLength(&square).status, Tavo::eOk);
    EXPECT_DOUBLE_EQ(pvMeasureLength(&square).value, 4.0);

    // A triangle repeats its third corner as the fourth, which adds a side of length 0. The area
    // is 2 x 2 / 2 = 2, and the sides are 2, 2 and the slanted one of 2 times the square root of
    // 2.
    KtDbSolid triangle(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0), KtGePoint3d(0, 2, 0),
                       KtGePoint3d(0, 2, 0));
    EXPECT_DOUBLE_EQ(pvMeasureArea(&triangle).value, 2.0);
    EXPECT_DOUBLE_EQ(pvMeasureLength(&triangle).value, 4.0 + 2.0 * std::sqrt(2.0));
}

TEST_F(KtDbEntityInternalPEMeasureTest, AnUnclippedImage4By3HasArea12AndLength14)
{
    KtDbRasterImage image;
    // The two vectors span the whole image, so its sides are 4 and 3. The origin (2,1) must not
    // enter into the area or the length.
    ASSERT_TRUE(image.setOrientation(KtGePoint3d(2, 1, 0), KtGeVector3d(4, 0, 0),
                                     KtGeVector3d(0, 3, 0)));
    EXPECT_EQ(pvMeasureArea(&image).status, Tavo::eOk);
    EXPECT_NEAR(pvMeasureArea(&image).value, 12.0, 1e-12);
    EXPECT_EQ(pvMeasureLength(&image).status, Tavo::eOk);
    EXPECT_NEAR(pvMeasureLength(&image).value, 14.0, 1e-12);
}

TEST_F(KtDbEntityInternalPEMeasureTest, AHatchHasAnAreaButNoLength)
{
    KtDbHatch hatch;
    KtArray<KtGePoint2d> loop;
    KtArray<double> bulges;
    // The loop lists each corner once, without repeating the first, and has one bulge per corner;
    // 0 makes each side straight. The sides are 2 and 3.
    for (const KtGePoint2d &p :
         {KtGePoint2d(0, 0), KtGePoint2d(2, 0), KtGePoint2d(2, 3), KtGePoint2d(0, 3)}) {
        loop.append(p);
        bulges.append(0.0);
    }
    ASSERT_EQ(hatch.appendLoop(KtDbHatch::kOutermost | KtDbHatch::kPolyline, loop, bulges),
              Tavo::eOk);
    const PvMeasured area = pvMeasureArea(&hatch);
    EXPECT_EQ(area.status, Tavo::eOk);
    EXPECT_NEAR(area.value, 6.0, 1e-12);
    const PvMeasured length = pvMeasureLength(&hatch);
    // The length is refused, yet the result is still set to 0.
    EXPECT_EQ(length.status, Tavo::eNotApplicable);
    EXPECT_EQ(length.value, 0.0);
}

TEST_F(KtDbEntityInternalPEMeasureTest, AFrameMeasuresItsBoxAsItComesAndHasNoLength)
{
    // The frame's corners already go around the box: measured as they come, 5 by 2.
    MeasureBoxFcf frame;
    const PvMeasured area = pvMeasureArea(&frame);
    EXPECT_EQ(area.status, Tavo::eOk);
    EXPECT_NEAR(area.value, 10.0, 1e-12);
    const PvMeasured length = pvMeasureLength(&frame);
    // A frame answers the length with eOk and 0, where the hatch above refuses it. Code that looks
    // only at the status treats the two differently.
    EXPECT_EQ(length.status, Tavo::eOk);
    EXPECT_EQ(length.value, 0.0);

    // No box: nothing to enclose.
    MeasureEmptyFcf empty;
    const PvMeasured none = pvMeasureArea(&empty);
    // Without corner points the area is refused, not reported as a successful 0.
    EXPECT_EQ(none.status, Tavo::eNotApplicable);
    EXPECT_EQ(none.value, 0.0);
}

TEST_F(KtDbEntityInternalPEMeasureTest, ModelerBodiesWithoutGeometryAnswerZeroWithOk)
{
    KtDbRegion region;
    KtDbPlaneSurface plane;
    KtDbSurface surface;
    KtDb3dSolid solid;
    for (KtDbEntity *entity :
         {static_cast<KtDbEntity *>(&region), static_cast<KtDbEntity *>(&plane),
          static_cast<KtDbEntity *>(&surface), static_cast<KtDbEntity *>(&solid)}) {
        // The eOk means that 0 here cannot be told from a real measurement by its status. The
        // angle is left out of this check.
        for (const PvMeasured m : {pvMeasureArea(entity), pvMeasureLength(entity)}) {
            EXPECT_EQ(m.status, Tavo::eOk);
            EXPECT_EQ(m.value, 0.0);
        }
    }
}

TEST_F(KtDbEntityInternalPEMeasureTest, AnMTextBox10By2HasArea20AndLength24)
{
    KtDbMText mtext;
    ASSERT_EQ(mtext.setContents(L"box"), Tavo::eOk);
    // The area and the outline follow from the width and height set here: 10 x 2 = 20 and 2 x (10
    // + 2) = 24.
    ASSERT_EQ(mtext.setWidth(10.0), Tavo::eOk);
    ASSERT_EQ(mtext.setHeight(2.0), Tavo::eOk);
    EXPECT_EQ(pvMeasureArea(&mtext).status, Tavo::eOk);
    EXPECT_NEAR(pvMeasureArea(&mtext).value, 20.0, 1e-9);
    EXPECT_EQ(pvMeasureLength(&mtext).status, Tavo::eOk);
    EXPECT_NEAR(pvMeasureLength(&mtext).value, 24.0, 1e-9);
}

TEST_F(KtDbEntityInternalPETextTest, ATextBox10By2HasArea20AndLength24AsHasAnAttributeDefinition)
{
    // Five characters of height 2 are 6 wide; the width factor stretches them to 10.
    KtDbText text(KtGePoint3d(1, 1, 0), L"ABCDE", KtDbObjectId::kNull, 2.0, 0.5);
    // The natural width is 5 characters x 0.6 x height 2 = 6, and the factor 10/6 brings it to 10.
    ASSERT_EQ(text.setWidthFactor(10.0 / 6.0), Tavo::eOk);
    // The definition has another position and another rotation than the text. Equal results for
    // both show that neither affects the measured box.
    KtDbAttributeDefinition definition(KtGePoint3d(-3, 2, 0), L"ABCDE", L"TAG", L"Prompt");
    ASSERT_EQ(definition.setHeight(2.0), Tavo::eOk);
    ASSERT_EQ(definition.setRotation(1.0), Tavo::eOk);
    ASSERT_EQ(definition.setWidthFactor(10.0 / 6.0), Tavo::eOk);
    for (KtDbEntity *entity :
         {static_cast<KtDbEntity *>(&text), static_cast<KtDbEntity *>(&definition)}) {
        const PvMeasured area = pvMeasureArea(entity);
        EXPECT_EQ(area.status, Tavo::eOk);
        EXPECT_NEAR(area.value, 20.0, 1e-9);
        const PvMeasured length = pvMeasureLength(entity);
        EXPECT_EQ(length.status, Tavo::eOk);
        EXPECT_NEAR(length.value, 24.0, 1e-9);
    }
}
