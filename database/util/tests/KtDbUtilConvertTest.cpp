// Entities as geometry curves and geometry curves as new entities.

#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbAlignedDimension.h"
#include "KtDbArc.h"
#include "KtDbCircle.h"
#include "KtDbEllipse.h"
#include "KtDbFcf.h"
#include "KtDbImpText.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbObjectIterator.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRay.h"
#include "KtDbRotatedDimension.h"
#include "KtDbSolid.h"
#include "KtDbSpline.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbUtil.h"
#include "KtDbXline.h"
#include "KtGeCircArc3d.h"
#include "KtGeCompositeCurve3d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeEntityId.h"
#include "KtGeKnotVector.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePolyline3d.h"
#include "KtGeRay3d.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Used to write the arc's angles below; the results are compared with tolerances, so the last
// digit of the constant does not matter.
constexpr double kUtilConvertPi = 3.141592653589793;

/// A line class of its own runtime class, for the exact-class switch.
class UtilConvertDerivedLine : public KtDbLine
{
    // Gives the class its own descriptor, so isA() no longer returns KtDbLine's. The macro needs
    // the matching KTRX_DEFINE_CLASS below and a call of rxInit() before the tests use the class.
    KTRX_DECLARE_CLASS(UtilConvertDerivedLine)
public:
    using KtDbLine::KtDbLine;
};

// Factory handed to KTRX_DEFINE_CLASS. The object it returns is owned by whoever asks for it.
KtRxObject *makeUtilConvertDerivedLine()
{
    return new UtilConvertDerivedLine;
}

/// A tolerance frame of fixed corners: top left, top right, bottom right, bottom left, as a
/// laid-out frame gives them. It keeps the frame's runtime class.
class UtilConvertFrame : public KtDbFcf
{
public:
    // The corners are appended without clearing the array first, so a caller that wants just these
    // four has to pass an empty one.
    void getBoundingPoints(KtArray<KtGePoint3d> &points) const override
    {
        for (const KtGePoint3d &corner : corners)
            points.append(corner);
    }

    // The order already runs round the box, so a loop can take the corners as they stand. The
    // solid and the text tested below list theirs in a zigzag instead.
    const KtGePoint3d corners[4] = {KtGePoint3d(0, 1, 0), KtGePoint3d(4, 1, 0),
                                    KtGePoint3d(4, -1, 0), KtGePoint3d(0, -1, 0)};
};

// Uses EXPECT rather than ASSERT so that one failure still reports the other coordinates. The
// tolerance is absolute and applies to each coordinate on its own.
void utilConvertExpectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

/// The curve's ends equal the entity's.
void utilConvertExpectEnds(const KtGeCurve3d &curve, const KtDbCurve &entity)
{
    KtGePoint3d geStart;
    KtGePoint3d geEnd;
    KtGePoint3d start;
    KtGePoint3d end;
    // A failed ASSERT leaves only this helper, and the calling test goes on. The asserts come
    // before the comparison because the points mean nothing when an end could not be obtained.
    ASSERT_TRUE(curve.hasStartPoint(geStart));
    ASSERT_TRUE(curve.hasEndPoint(geEnd));
    ASSERT_EQ(entity.getStartPoint(start), Tavo::eOk);
    ASSERT_EQ(entity.getEndPoint(end), Tavo::eOk);
    utilConvertExpectPoint(geStart, start);
    utilConvertExpectPoint(geEnd, end);
}

/// The vertices of a polyline curve.
KtArray<KtGePoint3d> utilConvertVertices(const KtGeCurve3d *curve)
{
    // Stays empty for a null curve or another curve type. Callers assert a length of 5 before they
    // index, so a failed conversion shows up there instead of as a read past the array.
    KtArray<KtGePoint3d> points;
    if (!curve || curve->type() != KtGe::kPolyline3d)
        return points;
    // The cast is unchecked and relies on the type test above.
    const auto *polyline = static_cast<const KtGePolyline3d *>(curve);
    for (int i = 0; i < polyline->numFitPoints(); ++i)
        points.append(polyline->fitPointAt(i));
    return points;
}

} // namespace

// Names KtDbLine as the parent class. The new class therefore counts as a line for derived-class
// tests, while a comparison of exact classes tells the two apart.
KTRX_DEFINE_CLASS(UtilConvertDerivedLine, KtDbLine, L"UtilConvertDerivedLine", L"AcDbLine", 0, 0, 0,
                  makeUtilConvertDerivedLine, nullptr, nullptr)

class KtDbUtilConvertTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. The order matters: the runtime, then the
    // predefined classes including the parent KtDbLine, then the derived class, and the hierarchy
    // last.
    static void SetUpTestSuite()
    {
        // The runtime is shared by the whole process and another suite may have started it
        // already, so it is started only when it is absent.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        UtilConvertDerivedLine::rxInit();
        // Has to follow both registrations, so that the hierarchy it builds includes the derived
        // class.
        ktrxBuildClassHierarchy();
    }
};

// In asKtGeCurve the second argument asks for the curve extended beyond the entity's ends and the
// third for an exact class match. The caller owns the returned curve, hence the unique_ptr around
// each result.
TEST_F(KtDbUtilConvertTest, ArcKeepsItsEndsAndParametersOrBecomesTheFullCircle)
{
    // A tilted normal makes the arc's zero direction matter. With a wrong reference axis the two
    // angles could still agree, but the end points compared below would not.
    const KtGeVector3d normal = KtGeVector3d(0.3, -0.2, 0.9).normal();
    KtDbArc arc(KtGePoint3d(1, 2, 3), normal, 2.0, kUtilConvertPi / 6, 2 * kUtilConvertPi / 3);
    std::unique_ptr<KtGeCurve3d> bounded(KtDbUtil::asKtGeCurve(&arc, false, true));
    ASSERT_NE(bounded, nullptr);
    ASSERT_EQ(bounded->type(), KtGe::kCircArc3d);
    const auto *geArc = static_cast<const KtGeCircArc3d *>(bounded.get());
    EXPECT_NEAR(geArc->startAng(), kUtilConvertPi / 6, 1e-9);
    EXPECT_NEAR(geArc->endAng(), 2 * kUtilConvertPi / 3, 1e-9);
    utilConvertExpectEnds(*bounded, arc);

    // Extending drops the angular limits: the type stays kCircArc3d, so closedness is what shows
    // the change, and the radius has to survive.
    std::unique_ptr<KtGeCurve3d> full(KtDbUtil::asKtGeCurve(&arc, true, true));
    ASSERT_NE(full, nullptr);
    ASSERT_EQ(full->type(), KtGe::kCircArc3d);
    EXPECT_TRUE(full->isClosed());
    EXPECT_NEAR(static_cast<const KtGeCircArc3d *>(full.get())->radius(), 2.0, 1e-12);
}

// Each entity is converted twice, bounded and extended, and only the resulting curve types are
// compared in the table. The checks after the loop cover what the type alone cannot show.
TEST_F(KtDbUtilConvertTest, ExtendOpensLinesAndRaysAndEllipses)
{
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0));
    KtDbRay ray;
    (void)ray.setBasePoint(KtGePoint3d(1, 1, 1));
    (void)ray.setUnitDir(KtGeVector3d(0, 1, 0));
    KtDbXline xline;
    (void)xline.setUnitDir(KtGeVector3d(1, 0, 0));
    // The parameters 0.5 to 2.5 leave the ellipse open, so a closed result can only come from
    // extending it.
    KtDbEllipse ellipse(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, KtGeVector3d(2, 0, 0), 0.5, 0.5,
                        2.5);
    KtDbCircle circle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 1.0);

    // The entity pointer is borrowed from the locals above, and the two ids are the types expected
    // without and with extension.
    struct Case
    {
        const char *name;
        const KtDbEntity *entity;
        KtGe::EntityId bounded;
        KtGe::EntityId extended;
    };

    // Line and ray change type when extended. The xline is unbounded already, and the ellipse and
    // circle keep their type either way.
    const Case cases[] = {
            {"line", &line, KtGe::kLineSeg3d, KtGe::kLine3d},
            {"ray", &ray, KtGe::kRay3d, KtGe::kLine3d},
            {"xline", &xline, KtGe::kLine3d, KtGe::kLine3d},
            {"ellipse", &ellipse, KtGe::kEllipArc3d, KtGe::kEllipArc3d},
            {"circle", &circle, KtGe::kCircArc3d, KtGe::kCircArc3d},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KtGeCurve3d> bounded(KtDbUtil::asKtGeCurve(c.entity, false, true));
        std::unique_ptr<KtGeCurve3d> extended(KtDbUtil::asKtGeCurve(c.entity, true, true));
        ASSERT_NE(bounded, nullptr);
        ASSERT_NE(extended, nullptr);
        EXPECT_EQ(bounded->type(), c.bounded);
        EXPECT_EQ(extended->type(), c.extended);
    }
    std::unique_ptr<KtGeCurve3d> segment(KtDbUtil::asKtGeCurve(&line, false, false));
    utilConvertExpectEnds(*segment, line);
    std::unique_ptr<KtGeCurve3d> ellipArc(KtDbUtil::asKtGeCurve(&ellipse, false, false));
    utilConvertExpectEnds(*ellipArc, ellipse);
    // The type is kEllipArc3d with and without extension, so closedness has to tell the full
    // ellipse from the arc.
    std::unique_ptr<KtGeCurve3d> fullEllipse(KtDbUtil::asKtGeCurve(&ellipse, true, false));
    EXPECT_TRUE(fullEllipse->isClosed());
    std::unique_ptr<KtGeCurve3d> rayLine(KtDbUtil::asKtGeCurve(&ray, true, false));
    // The ray starts at (1, 1, 1) and runs towards positive y. The point lies six units behind
    // that start, so it is on the unbounded line but not on the ray.
    EXPECT_TRUE(static_cast<const KtGeLine3d *>(rayLine.get())->isOn(KtGePoint3d(1, -5, 1)));
}

TEST_F(KtDbUtilConvertTest, ExactClassRefusesDerivedClasses)
{
    // The same object is converted with and without the exact-class switch, so the switch alone
    // decides the result.
    UtilConvertDerivedLine derived(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    std::unique_ptr<KtGeCurve3d> asLine(KtDbUtil::asKtGeCurve(&derived, false, false));
    ASSERT_NE(asLine, nullptr);
    EXPECT_EQ(asLine->type(), KtGe::kLineSeg3d);
    // The object still is a line by inheritance, but its isA() differs, and that is enough for a
    // refusal. A null result needs no owner, so the raw pointer is compared directly.
    EXPECT_EQ(KtDbUtil::asKtGeCurve(&derived, false, true), nullptr);
    EXPECT_EQ(KtDbUtil::asKtGeCurve(nullptr, false, false), nullptr);
}

TEST_F(KtDbUtilConvertTest, SolidAndTextBecomeClosedLoops)
{
    // The corners go in a zigzag: bottom left, bottom right, top left, top right. Joined in that
    // order, the edge from p1 (2, 0) to p2 (0, 1) would cut across the box.
    const KtGePoint3d p0(0, 0, 0);
    const KtGePoint3d p1(2, 0, 0);
    const KtGePoint3d p2(0, 1, 0);
    const KtGePoint3d p3(2, 1, 0);
    KtDbSolid solid(p0, p1, p2, p3);
    std::unique_ptr<KtGeCurve3d> loop(KtDbUtil::asKtGeCurve(&solid, false, false));
    const KtArray<KtGePoint3d> points = utilConvertVertices(loop.get());
    ASSERT_EQ(points.length(), 5);
    // The last two corners are swapped and the first is repeated to close the loop, so four
    // corners give five vertices.
    const KtGePoint3d expected[] = {p0, p1, p3, p2, p0};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        utilConvertExpectPoint(points[i], expected[i]);
    }

    KtDbText text(KtGePoint3d(1, 1, 0), L"MORVA", KtDbObjectId::kNull, 2.0, 0.0);
    KtArray<KtGePoint3d> bounds;
    // The expected corners are read from the text's implementation object, so the test does not
    // depend on the width of the letters in a font.
    static_cast<const KtDbImpText *>(KtDbSystemInternals::getImpObject(&text))
            ->getBoundingPoints(bounds);
    ASSERT_EQ(bounds.length(), 4);
    std::unique_ptr<KtGeCurve3d> textLoop(KtDbUtil::asKtGeCurve(&text, false, true));
    const KtArray<KtGePoint3d> textPoints = utilConvertVertices(textLoop.get());
    ASSERT_EQ(textPoints.length(), 5);
    // The bounding points come in the same zigzag as the solid's, so the loop takes them as 0, 1,
    // 3, 2, 0.
    const KtGePoint3d textExpected[] = {bounds[0], bounds[1], bounds[3], bounds[2], bounds[0]};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        utilConvertExpectPoint(textPoints[i], textExpected[i]);
    }

    // A multiline text's box, 10 by 3 hanging from (1, 1), as the loop TL, TR, BR, BL.
    KtDbMText mtext;
    ASSERT_EQ(mtext.setLocation(KtGePoint3d(1, 1, 0)), Tavo::eOk);
    ASSERT_EQ(mtext.setTextHeight(1.0), Tavo::eOk);
    ASSERT_EQ(mtext.setWidth(10.0), Tavo::eOk);
    ASSERT_EQ(mtext.setHeight(3.0), Tavo::eOk);
    // The entity is of the exact class, so both settings of the switch must give the same box.
    for (const bool exact : {true, false}) {
        std::unique_ptr<KtGeCurve3d> box(KtDbUtil::asKtGeCurve(&mtext, false, exact));
        const KtArray<KtGePoint3d> boxPoints = utilConvertVertices(box.get());
        ASSERT_EQ(boxPoints.length(), 5);
        // The right edge is at 1 + 10 = 11 and the bottom edge at 1 - 3 = -2, as the text hangs
        // down from its location.
        const KtGePoint3d boxExpected[] = {KtGePoint3d(1, 1, 0), KtGePoint3d(11, 1, 0),
                                           KtGePoint3d(11, -2, 0), KtGePoint3d(1, -2, 0),
                                           KtGePoint3d(1, 1, 0)};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            utilConvertExpectPoint(boxPoints[i], boxExpected[i]);
        }
    }
}

TEST_F(KtDbUtilConvertTest, LinearDimensionsMeasureFromTheFirstToTheSecondExtensionLine)
{
    const KtGePoint3d first(1, 2, 0);
    const KtGePoint3d second(5, 2, 0);
    // The third point puts the dimension line at y = 4, two units above the measured points. The
    // resulting curve must still run at y = 2.
    KtDbAlignedDimension aligned(first, second, KtGePoint3d(5, 4, 0));
    // The 0.3 rotation must not show in the result either: the segment joins the two points
    // directly, four units long, and is not projected onto the rotated direction.
    KtDbRotatedDimension rotated(0.3, first, second, KtGePoint3d(5, 4, 0));
    const KtDbEntity *dimensions[] = {&aligned, &rotated};
    for (const KtDbEntity *dimension : dimensions) {
        SCOPED_TRACE(dimension->isA()->name());
        for (const bool exact : {true, false}) {
            std::unique_ptr<KtGeCurve3d> measured(KtDbUtil::asKtGeCurve(dimension, false, exact));
            ASSERT_NE(measured, nullptr);
            ASSERT_EQ(measured->type(), KtGe::kLineSeg3d);
            KtGePoint3d start;
            KtGePoint3d end;
            ASSERT_TRUE(measured->hasStartPoint(start));
            ASSERT_TRUE(measured->hasEndPoint(end));
            utilConvertExpectPoint(start, first);
            utilConvertExpectPoint(end, second);
        }
        // Extended, the segment becomes the whole line through both points.
        std::unique_ptr<KtGeCurve3d> extended(KtDbUtil::asKtGeCurve(dimension, true, true));
        ASSERT_NE(extended, nullptr);
        ASSERT_EQ(extended->type(), KtGe::kLine3d);
        // This point is eight units before the first extension point at the same y, so the bounded
        // segment would not contain it.
        EXPECT_TRUE(static_cast<const KtGeLine3d *>(extended.get())->isOn(KtGePoint3d(-7, 2, 0)));
    }
}

TEST_F(KtDbUtilConvertTest, AToleranceFrameBecomesTheLoopAroundItsBox)
{
    const UtilConvertFrame frame;
    // The exact-class switch is on and the conversion still succeeds, because the test's frame
    // class declares no runtime class of its own and isA() stays that of KtDbFcf.
    std::unique_ptr<KtGeCurve3d> loop(KtDbUtil::asKtGeCurve(&frame, false, true));
    const KtArray<KtGePoint3d> points = utilConvertVertices(loop.get());
    ASSERT_EQ(points.length(), 5);
    // Corner by corner around the box, never across it.
    const KtGePoint3d expected[] = {frame.corners[0], frame.corners[1], frame.corners[2],
                                    frame.corners[3], frame.corners[0]};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        utilConvertExpectPoint(points[i], expected[i]);
    }
}

TEST_F(KtDbUtilConvertTest, GeometryCurvesBecomeTheirEntities)
{
    // The vector has unit length as written, since 0.36 + 0.64 = 1, so it needs no normalizing.
    const KtGeVector3d normal = KtGeVector3d(0, -0.6, 0.8);
    const KtGeCircArc3d closedArc(KtGePoint3d(1, 1, 1), normal, 3.0);
    const KtGeCircArc3d openArc(KtGePoint3d(1, 1, 1), normal, normal.perpVector(), 3.0, 0.4, 2.2);
    const KtGeEllipArc3d ellipArc(KtGePoint3d(0, 0, 2), KtGeVector3d(1, 0, 0),
                                  KtGeVector3d(0, 1, 0), 4.0, 1.0, 0.3, 1.9);
    const KtGeLineSeg3d segment(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 2, 3));
    const KtGeRay3d ray(KtGePoint3d(1, 0, 0), KtGeVector3d(0, 1, 0));
    const KtGeLine3d line(KtGePoint3d(1, 0, 0), KtGeVector3d(0, 0, 1));
    // Serves twice, as the control points of the spline and as the fit points of the polyline, and
    // again as the expected vertices at the end.
    KtArray<KtGePoint3d> controlPoints;
    controlPoints.append(KtGePoint3d(0, 0, 0));
    controlPoints.append(KtGePoint3d(1, 2, 0));
    controlPoints.append(KtGePoint3d(3, 2, 0));
    controlPoints.append(KtGePoint3d(4, 0, 0));
    KtGeKnotVector knots(1e-9);
    // Four control points of degree 3 need 4 + 3 + 1 = 8 knots. Repeating each end knot four times
    // makes the curve start and end exactly on the outer control points.
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0})
        knots.append(k);
    const KtGeNurbCurve3d nurb(3, knots, controlPoints);
    const KtGePolyline3d polyline(controlPoints);

    // The checkEnds flag is off for the full circle and for the ray and line, which do not have
    // two ends; the end helper asserts that both exist.
    struct Case
    {
        const char *name;
        const KtGeCurve3d *curve;
        const KtRxClass *cls;
        bool checkEnds;
    };

    const Case cases[] = {
            {"closed arc", &closedArc, KtDbCircle::desc(), false},
            {"open arc", &openArc, KtDbArc::desc(), true},
            {"elliptical arc", &ellipArc, KtDbEllipse::desc(), true},
            {"segment", &segment, KtDbLine::desc(), true},
            {"ray", &ray, KtDbRay::desc(), false},
            {"line", &line, KtDbXline::desc(), false},
            {"nurbs", &nurb, KtDbSpline::desc(), true},
            {"polyline", &polyline, KtDb3dPolyline::desc(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KtDbEntity> entity(KtDbUtil::asDbCurve(c.curve));
        ASSERT_NE(entity, nullptr);
        // Compares the exact class, so an entity of a class derived from the expected one would
        // fail here.
        EXPECT_EQ(entity->isA(), c.cls);
        if (c.checkEnds)
            utilConvertExpectEnds(*c.curve, *static_cast<const KtDbCurve *>(entity.get()));
    }
    // The polyline's fit points become its simple vertices, in order.
    std::unique_ptr<KtDbEntity> entity(KtDbUtil::asDbCurve(&polyline));
    // The iterator is owned by the test and declared after the entity, so it is destroyed before
    // the polyline it walks.
    std::unique_ptr<KtDbObjectIterator> it(
            static_cast<KtDb3dPolyline *>(entity.get())->vertexIterator());
    int i = 0;
    for (it->start(); !it->done(); it->step(), ++i) {
        const auto *vertex = KtDb3dPolylineVertex::cast(it->entity());
        ASSERT_NE(vertex, nullptr);
        // Guards the index below: a surplus vertex stops the test here instead of reading past the
        // control points.
        ASSERT_LT(i, controlPoints.length());
        EXPECT_TRUE(vertex->position().isEqualTo(controlPoints[i])) << i;
        EXPECT_EQ(vertex->vertexType(), KtDb::kSimpleVertex3d);
    }
    // The loop alone would also pass with too few vertices, or none; the final count rules that
    // out.
    EXPECT_EQ(i, controlPoints.length());
    EXPECT_EQ(KtDbUtil::asDbCurve(nullptr), nullptr);
    // A curve type without a matching entity gives null, the same result as a null curve.
    const KtGeCompositeCurve3d composite;
    EXPECT_EQ(KtDbUtil::asDbCurve(&composite), nullptr);
}

TEST_F(KtDbUtilConvertTest, CurveToGeTakesCurvesOnly)
{
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    // The solid does convert through asKtGeCurve, to a loop, but it is no KtDbCurve, so
    // KtDbCurveToGe has to turn it down.
    KtDbSolid solid(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(0, 1, 0));
    std::unique_ptr<KtGeCurve3d> curve(KtDbUtil::KtDbCurveToGe(&line, false));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->type(), KtGe::kLineSeg3d);
    EXPECT_EQ(KtDbUtil::KtDbCurveToGe(&solid, false), nullptr);
    EXPECT_EQ(KtDbUtil::KtDbCurveToGe(nullptr, true), nullptr);
}
