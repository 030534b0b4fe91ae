// The curve protocol extensions of arcs, ellipses and splines, their attachment and the offset
// gap setting they read from the host.

#include "KtDbArc.h"
#include "KtDbArcCurvePE.h"
#include "KtDbCircle.h"
#include "KtDbEllipse.h"
#include "KtDbEllipseCurvePE.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSpline.h"
#include "KtDbSplineCurvePE.h"
#include "KtGeCurveEnums.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbTestHost.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kCurvePEPi = 3.141592653589793;
constexpr double kCurvePETwoPi = 2 * kCurvePEPi;

/// Deletes the curves an extension appended.
struct CurvePEOwned
{
    // Untyped because the extension methods append to arrays of void pointers. The entries are
    // read back as KtDbEntity here and as KtRxObject in arc(), so both bases have to sit at the
    // object's own address.
    KtArray<void *> curves;

    ~CurvePEOwned()
    {
        // Running in the destructor, this also frees the curves when a failing assertion leaves
        // the test early.
        for (int i = 0; i < curves.length(); ++i)
            delete static_cast<KtDbEntity *>(curves[i]);
    }

    // Null when the curve is not an arc. The result is only borrowed; this struct still deletes
    // it.
    const KtDbArc *arc(int i) const { return KtDbArc::cast(static_cast<KtRxObject *>(curves[i])); }
};

/// An ellipse whose parameter at any point is set by the test.
class CurvePEFixedParamEllipse : public KtDbEllipse
{
public:
    using KtDbEllipse::KtDbEllipse;

    // Ignores the point and answers with the stored number, so a test can feed in parameters
    // outside one turn. It overrides a virtual method, so code holding a plain ellipse pointer
    // gets this answer too.
    Tavo::ErrorStatus getParamAtPoint(const KtGePoint3d &, double &param) const override
    {
        param = pointParam;
        return Tavo::eOk;
    }

    double pointParam = 0.0;
};

/// Internal services that answer OFFSETGAPTYPE when asked to.
class CurvePEGapServices : public PvDbTestInternalServices
{
public:
    // The value is filled in only together with the 5100 result. For another name, or when
    // readable is off, the -5001 result leaves it untouched.
    int ktedGetSystemVar(const wchar_t *name, resbuf *value) override
    {
        if (!readable || std::wstring(name) != L"OFFSETGAPTYPE")
            return -5001;
        value->resval.rint = gapType;
        return 5100;
    }

    bool readable = true;
    short gapType = 0;
};

// A host that finds no file and hands out the gap services above. They are a member, so the
// pointer it returns is valid only as long as the host exists.
class CurvePEGapHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    TavoInternalServices *tavoInternalServices() override { return &internal; }

    CurvePEGapServices internal;
};

/// A spline through the points whose planarity is worked out from them: the last point goes in
/// after the tangents are cleared.
std::unique_ptr<KtDbSpline> curvePEFitSpline(std::initializer_list<KtGePoint3d> points)
{
    KtArray<KtGePoint3d> fit;
    for (const KtGePoint3d &p : points)
        fit.append(p);
    // Copied by value before the removal, since the point is needed again below. The list must
    // therefore not be empty.
    const KtGePoint3d last = fit.last();
    fit.removeLast();
    // With four points the constructor gets the first three, and the fourth is then inserted at
    // index 3, which is the length left after the removal.
    auto spline = std::make_unique<KtDbSpline>(fit);
    (void)spline->setFitTangents(KtGeVector3d(0, 0, 0), KtGeVector3d(0, 0, 0));
    (void)spline->insertFitPointAt(fit.length(), last);
    return spline;
}

} // namespace

class KtDbCurvePETest : public ::testing::Test
{
protected:
    // Order matters: the runtime comes first, then the entity classes, then the extension classes
    // that refer to them. The hierarchy is built last so that it includes the newly registered
    // classes.
    static void SetUpTestSuite()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        KtDbCurvePE::rxInitExtensions();
        ktrxBuildClassHierarchy();
    }

    // The tests call these objects directly, so apart from the attachment test they do not go
    // through what is attached to the entity classes.
    KtDbArcCurvePE arcPE;
    KtDbEllipseCurvePE ellipsePE;
    KtDbSplineCurvePE splinePE;
};

TEST_F(KtDbCurvePETest, ExtensionsAttachToTheirEntityClasses)
{
    KtDbArc arc(KtGePoint3d(0, 0, 0), 1.0, 0.0, 1.0);
    KtDbEllipse ellipse;
    KtDbSpline spline;
    // The module attaches them at start-up; start from detached ones.
    KtDbCurvePE::removeExtensions();
    // With nothing attached the entity has no extension to pass the call to, so it answers
    // eNotApplicable itself and the arc keeps its end at 1.0.
    EXPECT_EQ(arc.queryX(KtDbArcCurvePE::desc()), nullptr);
    EXPECT_EQ(arc.extend(false, KtGePoint3d(-1, 0, 0)), Tavo::eNotApplicable);
    KtArray<void *> none;
    EXPECT_EQ(spline.getOffsetCurves(1.0, none), Tavo::eNotApplicable);
    KtDbCurvePE::addExtensions();
    const KtRxObject *arcX = arc.queryX(KtDbArcCurvePE::desc());
    ASSERT_NE(arcX, nullptr);
    EXPECT_EQ(arcX->isA(), KtDbArcCurvePE::desc());
    EXPECT_NE(KtDbEllipseCurvePE::cast(ellipse.queryX(KtDbEllipseCurvePE::desc())), nullptr);
    EXPECT_NE(KtDbSplineCurvePE::cast(spline.queryX(KtDbSplineCurvePE::desc())), nullptr);
    EXPECT_TRUE(KtDbSplineCurvePE::desc()->isDerivedFrom(KtDbCurvePE::desc()));
    EXPECT_EQ(std::wstring(KtDbArcCurvePE::desc()->name()), L"KtDbArcCurvePE");
    // The entities now reach them.
    EXPECT_EQ(arc.extend(false, KtGePoint3d(-1, 0, 0)), Tavo::eOk);
    // The point (-1, 0, 0) lies at angle π from the centre, so the end has moved there from 1.0.
    EXPECT_NEAR(arc.endAngle(), kCurvePEPi, 1e-12);
    // The same call gave eNotApplicable before. The different status shows that it now reaches the
    // extension, which refuses this spline and appends nothing.
    EXPECT_EQ(spline.getOffsetCurves(1.0, none), Tavo::eInvalidInput);
    EXPECT_EQ(none.length(), 0);
    KtDbCurvePE::removeExtensions();
    EXPECT_EQ(arc.queryX(KtDbArcCurvePE::desc()), nullptr);
    EXPECT_EQ(ellipse.queryX(KtDbEllipseCurvePE::desc()), nullptr);
    // Attachment is shared by the whole class, not tied to this test, so it is put back for
    // whatever runs next.
    KtDbCurvePE::addExtensions();
}

TEST_F(KtDbCurvePETest, ArcExtendByAngleMovesTheNearerEnd)
{
    struct Case
    {
        const char *name;
        double value;
        Tavo::ErrorStatus status;
        double start;
        double end;
    };

    // The arc runs from 0 to π/2. An angle inside it is refused and changes nothing. -π/4 is 45°
    // from the start and 135° from the end, so the start moves; π is 90° from the end and 180°
    // from the start, so the end moves. The end's own angle is accepted and leaves the arc as it
    // is.
    const Case cases[] = {
            {"inside", kCurvePEPi / 4, Tavo::eInvalidInput, 0.0, kCurvePEPi / 2},
            {"before the start", -kCurvePEPi / 4, Tavo::eOk, kCurvePETwoPi - kCurvePEPi / 4,
             kCurvePEPi / 2},
            {"past the end", kCurvePEPi, Tavo::eOk, 0.0, kCurvePEPi},
            {"at the end", kCurvePEPi / 2, Tavo::eOk, 0.0, kCurvePEPi / 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbArc arc(KtGePoint3d(0, 0, 0), 1.0, 0.0, kCurvePEPi / 2);
        EXPECT_EQ(arcPE.extend(&arc, c.value), c.status);
        // The remainder folds the difference into [-π, π], so angles a full turn apart, such as
        // -π/4 and 7π/4, count as equal.
        EXPECT_NEAR(std::remainder(arc.startAngle() - c.start, kCurvePETwoPi), 0.0, 1e-12);
        EXPECT_NEAR(std::remainder(arc.endAngle() - c.end, kCurvePETwoPi), 0.0, 1e-12);
    }
    KtDbLine line;
    EXPECT_EQ(arcPE.extend(&line, 1.0), Tavo::eInvalidInput);
}

TEST_F(KtDbCurvePETest, ArcExtendToAPointTurnsAboutTheNormal)
{
    KtDbArc arc(KtGePoint3d(1, 1, 0), 2.0, 0.0, kCurvePEPi / 2);
    // False moves the end, true the start. Seen from the centre (1, 1, 0) the point lies along -X,
    // which is angle π.
    EXPECT_EQ(arcPE.extend(&arc, false, KtGePoint3d(-1, 1, 0)), Tavo::eOk);
    EXPECT_NEAR(arc.endAngle(), kCurvePEPi, 1e-12);
    // The point's distance from the centre does not count.
    EXPECT_EQ(arcPE.extend(&arc, true, KtGePoint3d(1, -10, 0)), Tavo::eOk);
    // The point is 11 units straight below the centre, so its angle is 3π/2 although the radius is
    // 2. This extends the arc already lengthened above, which now runs from 3π/2 through 0 to π.
    EXPECT_NEAR(arc.startAngle(), 3 * kCurvePEPi / 2, 1e-12);
}

TEST_F(KtDbCurvePETest, ArcSplitsAtTheParametersInsideIt)
{
    // Bounds lists the ends of the pieces in order, so n pieces need n + 1 values; an empty list
    // means that no piece may be made.
    struct Case
    {
        const char *name;
        std::vector<double> params;
        Tavo::ErrorStatus status;
        std::vector<double> bounds;
    };

    // Parameters may come in any order. {2, 1, 2} is sorted and the repeat dropped, giving 0–1,
    // 1–2 and 2–π. Values at the ends do not split, and 1e-10 counts as being at the start. If no
    // parameter is left inside, the call fails.
    const Case cases[] = {
            {"ends dropped",
             {kCurvePEPi, 0.0, kCurvePEPi / 2},
             Tavo::eOk,
             {0.0, kCurvePEPi / 2, kCurvePEPi}},
            {"unsorted with a repeat", {2.0, 1.0, 2.0}, Tavo::eOk, {0.0, 1.0, 2.0, kCurvePEPi}},
            {"only the ends", {0.0, kCurvePEPi, 1e-10}, Tavo::eInvalidInput, {}},
            {"outside", {-1.0, 4.0}, Tavo::eInvalidInput, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbArc arc(KtGePoint3d(0, 0, 0), 1.0, 0.0, kCurvePEPi);
        KtArray<double> params;
        for (double p : c.params)
            params.append(p);
        // Declared inside the loop, so the pieces of one case are deleted before the next begins.
        CurvePEOwned pieces;
        EXPECT_EQ(arcPE.getSplitCurves(&arc, params, pieces.curves), c.status);
        const int count = c.bounds.empty() ? 0 : int(c.bounds.size()) - 1;
        ASSERT_EQ(pieces.curves.length(), count);
        for (int i = 0; i < count; ++i) {
            const KtDbArc *piece = pieces.arc(i);
            ASSERT_NE(piece, nullptr);
            // The pieces come out from the arc's start to its end, each beginning where the one
            // before it stopped.
            EXPECT_NEAR(piece->startAngle(), c.bounds[i], 1e-12);
            EXPECT_NEAR(piece->endAngle(), c.bounds[i + 1], 1e-12);
            EXPECT_NEAR(piece->radius(), 1.0, 1e-12);
        }
    }
    KtDbCircle circle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 1.0);
    KtArray<double> half;
    half.append(1.0);
    CurvePEOwned none;
    EXPECT_EQ(arcPE.getSplitCurves(&circle, half, none.curves), Tavo::eInvalidInput);
}

TEST_F(KtDbCurvePETest, ArcOffsetKeepsAnglesNormalAndThickness)
{
    KtDbArc arc(KtGePoint3d(1, 2, 0), 2.0, 0.5, 2.0);
    (void)arc.setThickness(3.0);
    CurvePEOwned offsets;
    ASSERT_EQ(arcPE.getOffsetCurves(&arc, 0.5, offsets.curves), Tavo::eOk);
    ASSERT_EQ(offsets.curves.length(), 1);
    const KtDbArc *offset = offsets.arc(0);
    ASSERT_NE(offset, nullptr);
    // The absolute difference accepts 1.5 as well as 2.5, so the check does not fix which side a
    // positive distance offsets to.
    EXPECT_NEAR(std::fabs(offset->radius() - 2.0), 0.5, 1e-9);
    EXPECT_NEAR(offset->startAngle(), 0.5, 1e-9);
    EXPECT_NEAR(offset->endAngle(), 2.0, 1e-9);
    EXPECT_TRUE(offset->center().isEqualTo(KtGePoint3d(1, 2, 0)));
    // Thickness is not part of the arc's geometry, so it has to be carried over to the new entity
    // separately.
    EXPECT_NEAR(offset->thickness(), 3.0, 1e-12);

    KtDbCircle circle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 1.0);
    CurvePEOwned none;
    EXPECT_EQ(arcPE.getOffsetCurves(&circle, 0.5, none.curves), Tavo::eInvalidInput);
    EXPECT_EQ(none.curves.length(), 0);
}

TEST_F(KtDbCurvePETest, ArcSplineFollowsTheArc)
{
    KtDbArc arc(KtGePoint3d(1, 0, 0), 2.0, 0.25, 2.5);
    KtDbSpline *made = nullptr;
    ASSERT_EQ(arcPE.getSpline(&arc, made), Tavo::eOk);
    // The caller owns the spline, so it is taken over before any further assertion can leave the
    // test.
    std::unique_ptr<KtDbSpline> spline(made);
    ASSERT_NE(spline, nullptr);
    KtGePoint3d arcStart;
    KtGePoint3d arcEnd;
    KtGePoint3d start;
    KtGePoint3d end;
    (void)arc.getStartPoint(arcStart);
    (void)arc.getEndPoint(arcEnd);
    ASSERT_EQ(spline->getStartPoint(start), Tavo::eOk);
    ASSERT_EQ(spline->getEndPoint(end), Tavo::eOk);
    EXPECT_TRUE(start.isEqualTo(arcStart));
    EXPECT_TRUE(end.isEqualTo(arcEnd));
    double s = 0.0;
    double e = 0.0;
    (void)spline->getStartParam(s);
    (void)spline->getEndParam(e);
    // Seven inner samples; the ends were compared above. Each must be 2 from the centre to within
    // 1e-9, so a spline that merely comes near the circle fails. The samples need not match the
    // arc's angles, because only the distance is measured.
    for (int i = 1; i < 8; ++i) {
        KtGePoint3d p;
        ASSERT_EQ(spline->getPointAtParam(s + (e - s) * i / 8, p), Tavo::eOk);
        EXPECT_NEAR(p.distanceTo(KtGePoint3d(1, 0, 0)), 2.0, 1e-9);
    }

    KtDbLine line;
    KtDbSpline *none = nullptr;
    // A curve of another class and a null pointer get the same refusal, and the output pointer
    // stays null.
    EXPECT_EQ(arcPE.getSpline(&line, none), Tavo::eInvalidInput);
    EXPECT_EQ(arcPE.getSpline(nullptr, none), Tavo::eInvalidInput);
    EXPECT_EQ(none, nullptr);
}

TEST_F(KtDbCurvePETest, EllipseExtendToAPointWrapsTheParameterAndAnswersTheSetter)
{
    struct Case
    {
        const char *name;
        bool atStart;
        double pointParam;
        Tavo::ErrorStatus status;
        double expected;
    };

    // The parameter is brought into one turn before it is set: -0.5 becomes 2π - 0.5 ≈ 5.783, and
    // 2π + 0.5 becomes 0.5. In the last case -1.0 is not used as a parameter; it only tells the
    // loop to put in the ellipse's start parameter.
    const Case cases[] = {
            {"below zero", false, -0.5, Tavo::eOk, kCurvePETwoPi - 0.5},
            {"above a turn", true, kCurvePETwoPi + 0.5, Tavo::eOk, 0.5},
            // The end on the start leaves nothing: the setter refuses, and so does extend.
            {"onto the other end", false, -1.0, Tavo::eDegenerateGeometry, kCurvePEPi},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CurvePEFixedParamEllipse ellipse(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis,
                                         KtGeVector3d(2, 0, 0), 0.5, 1.0, kCurvePEPi);
        ellipse.pointParam = c.pointParam;
        // Only the -1.0 row falls below this limit; -0.5 is passed on as it stands. The start is
        // read from the ellipse because, with unequal axes, its parameter need not equal the angle
        // given to the constructor.
        if (c.pointParam < -0.75)
            (void)ellipse.getStartParam(ellipse.pointParam);
        EXPECT_EQ(ellipsePE.extend(&ellipse, c.atStart, KtGePoint3d(0, 0, 0)), c.status);
        // Reads back the end that was asked to move. In the refused case it has to be still at π.
        double param = 0.0;
        if (c.atStart)
            (void)ellipse.getStartParam(param);
        else
            (void)ellipse.getEndParam(param);
        EXPECT_NEAR(param, c.expected, 1e-9);
    }
}

TEST_F(KtDbCurvePETest, EllipseExtendByAngleAndOffset)
{
    KtDbEllipse ellipse(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, KtGeVector3d(2, 0, 0), 0.5, 0.0,
                        kCurvePEPi);
    // π/2 lies inside the half ellipse and is refused. 4.0 is about 0.86 past the end but about
    // 2.28 from the start going the other way, so the end moves.
    EXPECT_EQ(ellipsePE.extend(&ellipse, kCurvePEPi / 2), Tavo::eInvalidInput);
    EXPECT_EQ(ellipsePE.extend(&ellipse, 4.0), Tavo::eOk);
    EXPECT_NEAR(ellipse.endAngle(), 4.0, 1e-9);

    // A circular ellipse offsets to a circular elliptical arc, which stays an ellipse.
    KtDbEllipse round(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, KtGeVector3d(2, 0, 0), 1.0, 0.0,
                      kCurvePEPi);
    CurvePEOwned offsets;
    ASSERT_EQ(ellipsePE.getOffsetCurves(&round, 0.25, offsets.curves), Tavo::eOk);
    ASSERT_EQ(offsets.curves.length(), 1);
    const KtDbEllipse *offset = KtDbEllipse::cast(static_cast<KtRxObject *>(offsets.curves[0]));
    ASSERT_NE(offset, nullptr);
    // As with the arc, either side is accepted: a major axis of 1.75 or 2.25.
    EXPECT_NEAR(std::fabs(offset->majorAxis().length() - 2.0), 0.25, 1e-9);
    KtDbArc arc(KtGePoint3d(0, 0, 0), 1.0, 0.0, 1.0);
    CurvePEOwned none;
    EXPECT_EQ(ellipsePE.getOffsetCurves(&arc, 0.25, none.curves), Tavo::eInvalidInput);
}

TEST_F(KtDbCurvePETest, SplineOffsetChecksItsPlane)
{
    std::unique_ptr<KtDbSpline> spline =
            curvePEFitSpline({KtGePoint3d(0, 0, 0), KtGePoint3d(2, 1, 0), KtGePoint3d(4, 0, 0),
                              KtGePoint3d(6, 1, 0)});
    std::unique_ptr<KtDbSpline> twistedSpline =
            curvePEFitSpline({KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0), KtGePoint3d(2, 0, 1),
                              KtGePoint3d(3, 1, 3)});
    std::unique_ptr<KtDbSpline> straightSpline =
            curvePEFitSpline({KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(2, 0, 0),
                              KtGePoint3d(3, 0, 0)});
    // These confirm what the cases below rely on. If a spline were classified differently, the
    // statuses would come from another check than the one the case names.
    ASSERT_TRUE(spline->isPlanar());
    ASSERT_FALSE(twistedSpline->isPlanar());
    ASSERT_TRUE(straightSpline->isLinear());
    KtDbSpline &twisted = *twistedSpline;
    KtDbSpline &straight = *straightSpline;
    KtDbLine line;

    struct Case
    {
        const char *name;
        const KtDbCurve *curve;
        KtGeVector3d normal;
        Tavo::ErrorStatus status;
    };

    // A normal has to be perpendicular to the curve's plane, so X fails for a spline lying in XY.
    // A straight spline lies in many planes, but none of them has a normal along the line itself.
    const Case cases[] = {
            {"not a spline", &line, KtGeVector3d::kZAxis, Tavo::eInvalidInput},
            {"null", nullptr, KtGeVector3d::kZAxis, Tavo::eInvalidInput},
            {"zero normal", spline.get(), KtGeVector3d(0, 0, 0), Tavo::eInvalidInput},
            {"normal in the plane", spline.get(), KtGeVector3d::kXAxis, Tavo::eInvalidInput},
            {"not planar", &twisted, KtGeVector3d::kZAxis, Tavo::eNonPlanarEntity},
            {"along a straight spline", &straight, KtGeVector3d::kXAxis, Tavo::eInvalidInput},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CurvePEOwned made;
        EXPECT_EQ(splinePE.getOffsetCurvesGivenPlaneNormal(c.curve, c.normal, 0.2, made.curves),
                  c.status);
        EXPECT_EQ(made.curves.length(), 0);
    }
    // A fitting normal reaches the offset: whatever it makes is handed out, and only then eOk.
    for (const KtDbSpline *fitting : {spline.get(), &straight}) {
        CurvePEOwned made;
        const Tavo::ErrorStatus es = splinePE.getOffsetCurvesGivenPlaneNormal(
                fitting, KtGeVector3d::kZAxis, 0.2, made.curves);
        // Success and output have to agree in both directions: eOk with no curves fails here, and
        // so do curves together with an error.
        EXPECT_EQ(es == Tavo::eOk, made.curves.length() > 0);
        if (es != Tavo::eOk) {
            EXPECT_EQ(es, Tavo::eInvalidInput);
        }
    }
    CurvePEOwned none;
    // This form takes no normal and relies on the spline's own plane, which the twisted one does
    // not have.
    EXPECT_EQ(splinePE.getOffsetCurves(&twisted, 0.5, none.curves), Tavo::eNonPlanarEntity);
    EXPECT_EQ(splinePE.extend(spline.get(), 1.0), Tavo::eNotImplementedYet);
    EXPECT_EQ(splinePE.extend(spline.get(), true, KtGePoint3d(0, 0, 0)), Tavo::eNotImplementedYet);
}

TEST_F(KtDbCurvePETest, OffsetGapTypeMapsTheHostsSetting)
{
    // The current host is kept and put back at the end, because the one installed below lives on
    // this test's stack.
    KtDbHostApplicationServices *former = s_pServices;
    (void)ktdbSetHostApplicationServices(nullptr);
    EXPECT_EQ(KtDbCurvePE::offsetGapExtensionType(), KtGe::kExtend);
    CurvePEGapHost host;
    (void)ktdbSetHostApplicationServices(&host);

    struct Case
    {
        short value;
        int type;
    };

    // 0, 1 and 2 map to extend, fillet and chamfer. A readable number outside that range, such as
    // 7, gives fillet, whereas a setting that cannot be read gives extend.
    const Case cases[] = {
            {0, KtGe::kExtend}, {1, KtGe::kFillet}, {2, KtGe::kChamfer}, {7, KtGe::kFillet}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        // Changed while the host is already installed, so the setting has to be read anew on each
        // call.
        host.internal.gapType = c.value;
        EXPECT_EQ(KtDbCurvePE::offsetGapExtensionType(), c.type);
    }
    // The stored value is still 7 from the last case, which would give fillet. Getting extend
    // shows that the failed read is noticed and its value not used.
    host.internal.readable = false;
    EXPECT_EQ(KtDbCurvePE::offsetGapExtensionType(), KtGe::kExtend);
    (void)ktdbSetHostApplicationServices(former);
}
