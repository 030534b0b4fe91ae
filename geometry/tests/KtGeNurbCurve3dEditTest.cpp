/*
 * Checks operations that rewrite a whole 3D NURBS curve: knot insertion, degree elevation, Bezier
 * decomposition, split, trim, join, reversal, transformation and closing. The usual pattern is to
 * copy a fixed curve, edit the copy and let expectSameShape compare both at many parameters.
 * Counts of knots and control points are checked beside the shape, because an edit that did
 * nothing would keep the shape too. Errors are expected either as an exception or as an unchanged
 * curve, depending on the operation.
 */
#include "KtGeInterval.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve3dImp.h"
#include "KtGeNurbTestUtil.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>

namespace {

using namespace KtGeNurbTest;

// A twisted cubic over [0, 3] with interior knots 1 and 2.
KtGeNurbCurve3dImp editedCubic()
{
    // Six points of degree 3 go with ten knots. Both interior knots are simple, which leaves room
    // to raise them to multiplicity 3.
    return KtGeNurbCurve3dImp(
            3, 3, knotsOf({0, 0, 0, 0, 1, 2, 3, 3, 3, 3}),
            pointsOf({{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 1, 2}, {6, 0, 0}, {7, 2, 1}}), false);
}

// A rational quadratic: a quarter of the unit circle followed by a free span.
KtGeNurbCurve3dImp rationalQuadratic()
{
    // The weights 1, h, 1, 2 differ on purpose in effect: an edit that moved the points without
    // taking the weights along would bend the curve and fail the shape comparison.
    const double h = std::sqrt(0.5);
    return KtGeNurbCurve3dImp(3, 2, knotsOf({0, 0, 0, 1, 2, 2, 2}),
                              pointsOf({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 2, 1}}),
                              weightsOf({1, h, 1, 2}), false);
}

KtGeNurbCurve3dImp straightLine(const KtGePoint3d &a, const KtGePoint3d &b)
{
    // Runs from a at parameter 0 to b at parameter 1 with constant speed.
    return KtGeNurbCurve3dImp(3, 1, knotsOf({0, 0, 1, 1}), pointsOf({a, b}), false);
}

// The edited curve traces the original: compared at many parameters of the original's range,
// mapped through map when the parameterisation changed.
void expectSameShape(const KtGeNurbCurve3dImp &edited, const KtGeNurbCurve3dImp &original,
                     double from, double to, const std::function<double(double)> &map = nullptr,
                     double eps = 1e-9)
{
    // Takes 61 samples, both ends included. Over [0, 3] the step is 0.05, so the samples also fall
    // on the interior knots 1 and 2, where a faulty edit may show first.
    for (int i = 0; i <= 60; ++i) {
        const double t = from + (to - from) * i / 60;
        SCOPED_TRACE(t);
        // Without a map both curves are read at the same parameter, so the comparison covers the
        // parameterisation as well as the traced path.
        expectPointNear(edited.evalPoint(map ? map(t) : t), original.evalPoint(t), eps);
    }
}

// Counts knots within 1e-9 of the value, so a value that is not a knot gives 0.
int multiplicityOf(const KtGeNurbCurve3dImp &curve, double value)
{
    const KtGeKnotVector &k = curve.knots();
    int count = 0;
    for (int i = 0; i < k.length(); ++i)
        count += std::fabs(k[i] - value) <= 1e-9 ? 1 : 0;
    return count;
}

} // namespace

TEST(KtGeNurbCurve3dEdit, KnotInsertionKeepsTheShape)
{
    const KtGeNurbCurve3dImp original = editedCubic();
    const KtGeNurbCurve3dImp rational = rationalQuadratic();

    KtGeNurbCurve3dImp sisl = original;
    // The call with one argument inserts the knot once: six control points become seven.
    sisl.insertKnot(0.4);
    EXPECT_EQ(sisl.numControlPoints(), 7);
    EXPECT_EQ(multiplicityOf(sisl, 0.4), 1);
    expectSameShape(sisl, original, 0.0, 3.0);

    // The own de Boor scheme, also on an existing knot and on a rational curve.
    struct Case
    {
        // The pointers refer to the two constant curves above, which have to outlive the table.
        const char *name;
        const KtGeNurbCurve3dImp *curve;
        double u;
        int times;
        int multiplicityAfter;
    };

    // Multiplicity cannot pass the degree. Knot 2.0 starts at 1 and two more fill it to 3; at knot
    // 1.0 five are asked for but only two fit. The rational curve has degree 2, so a single
    // insertion at 1.0 already fills it.
    const Case cases[] = {{"new knot twice", &original, 1.5, 2, 2},
                          {"existing knot to full multiplicity", &original, 2.0, 2, 3},
                          {"asked beyond the degree: capped", &original, 1.0, 5, 3},
                          {"rational", &rational, 1.5, 2, 2},
                          {"rational at its joint", &rational, 1.0, 1, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Works on a copy, since several cases start from the same curve.
        KtGeNurbCurve3dImp edited = *c.curve;
        edited.insertKnot(c.u, c.times, -1, 0, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(multiplicityOf(edited, c.u), c.multiplicityAfter);
        // Each knot really inserted adds one control point. In the capped case that is 6 + 3 - 1 =
        // 8, although five insertions were asked for.
        EXPECT_EQ(edited.numControlPoints(), c.curve->numControlPoints() + c.multiplicityAfter
                                                     - multiplicityOf(*c.curve, c.u));
        EXPECT_EQ(edited.isRational(), c.curve->isRational());
        expectSameShape(edited, *c.curve, c.curve->startParam(), c.curve->endParam());
    }

    // addKnot leaves an existing knot alone; insertKnot raises its multiplicity.
    KtGeNurbCurve3dImp added = original;
    // 1e-10 beside knot 1 still counts as that knot, so nothing is added.
    added.addKnot(1.0 + 1e-10);
    EXPECT_EQ(added.numKnots(), original.numKnots());
    added.addKnot(2.5);
    EXPECT_EQ(added.numKnots(), original.numKnots() + 1);
    KtGeNurbCurve3dImp raised = original;
    raised.insertKnot(1.0);
    EXPECT_EQ(multiplicityOf(raised, 1.0), 2);

    // A value outside the range changes nothing and keeps the curve.
    KtGeNurbCurve3dImp outside = original;
    outside.insertKnot(7.0);
    outside.insertKnot(3.0); // the end itself: only vertices outside the range would come
    // The longer overload is tried as well, because both have to reject a value before the start.
    outside.insertKnot(-1.0, 1, -1, 0, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(outside.numControlPoints(), original.numControlPoints());
    expectSameShape(outside, original, 0.0, 3.0);
}

TEST(KtGeNurbCurve3dEdit, DegreeElevationKeepsTheShape)
{
    for (const KtGeNurbCurve3dImp &original : {editedCubic(), rationalQuadratic()}) {
        KtGeNurbCurve3dImp raised = original;
        // The argument is the number of degrees to add, not the target degree: the cubic becomes
        // degree 5 and the quadratic degree 4.
        raised.elevateDegree(2);
        EXPECT_EQ(raised.degree(), original.degree() + 2);
        expectSameShape(raised, original, original.startParam(), original.endParam(), nullptr,
                        1e-8);
    }
}

TEST(KtGeNurbCurve3dEdit, BezierDecompositionRaisesEveryInteriorKnot)
{
    for (const KtGeNurbCurve3dImp &original : {editedCubic(), rationalQuadratic()}) {
        KtGeNurbCurve3dImp *pieces = nullptr;
        original.Bezier(pieces);
        // Bezier hands over a new curve that the caller must delete. The owner is set up before
        // the first ASSERT, which could leave the test early.
        std::unique_ptr<KtGeNurbCurve3dImp> owned(pieces);
        ASSERT_TRUE(pieces);
        const int p = original.degree();
        EXPECT_EQ(pieces->degree(), p);
        const KtGeKnotVector &k = pieces->knots();
        // Skips the p + 1 start knots and then steps from one interior knot group to the next,
        // which works because each group should hold p equal knots. The cubic gives 0 four times,
        // 1 and 2 three times, 3 four times, so i takes the values 4 and 7.
        for (int i = p + 1; i < k.length() - p - 1; i += p)
            EXPECT_EQ(k.multiplicityAt(i), p) << "knot " << k[i];
        // n Bezier spans share end points: p * spans + 1 control points.
        const int spans = k.numIntervals();
        // The cubic has three spans and so 3 * 3 + 1 = 10 points, the quadratic two spans and 2 *
        // 2 + 1 = 5.
        EXPECT_EQ(pieces->numControlPoints(), p * spans + 1);
        expectSameShape(*pieces, original, original.startParam(), original.endParam());
    }
    // The pointer starts out non-null, so the test sees that an empty curve sets it to null
    // instead of leaving it alone.
    KtGeNurbCurve3dImp placeholder;
    KtGeNurbCurve3dImp *none = &placeholder;
    KtGeNurbCurve3dImp().Bezier(none);
    EXPECT_EQ(none, nullptr);
}

TEST(KtGeNurbCurve3dEdit, SplitPiecesMatchTheOriginal)
{
    const KtGeNurbCurve3dImp original = editedCubic();
    KtGeCurve3dImp *first = nullptr;
    KtGeCurve3dImp *second = nullptr;
    original.getSplitCurves(1.3, first, second);
    // The caller owns both pieces. The raw pointers stay in use for reading and for the next call.
    std::unique_ptr<KtGeCurve3dImp> a(first);
    std::unique_ptr<KtGeCurve3dImp> b(second);
    ASSERT_TRUE(first && second);
    // The pieces come back through the base class pointer, and the cast gives access to the NURBS
    // members.
    const auto &head = static_cast<const KtGeNurbCurve3dImp &>(*first);
    const auto &tail = static_cast<const KtGeNurbCurve3dImp &>(*second);
    EXPECT_DOUBLE_EQ(head.endParam(), 1.3);
    EXPECT_DOUBLE_EQ(tail.startParam(), 1.3);
    // Degree + 1 equal knots make the piece end exactly at its last control point.
    EXPECT_EQ(multiplicityOf(head, 1.3), 4); // clamped at the split
    expectSameShape(head, original, 0.0, 1.3);
    expectSameShape(tail, original, 1.3, 3.0);

    // Within 1e-9 of an end the split happens at the end itself.
    original.getSplitCurves(5e-10, first, second);
    // The call has already overwritten the raw pointers, but a and b still hold the earlier
    // pieces. reset deletes those and takes over the new ones, so head and tail must not be used
    // from here on.
    a.reset(first);
    b.reset(second);
    EXPECT_EQ(first, nullptr); // nothing lies before the start
    ASSERT_TRUE(second);
    EXPECT_EQ(static_cast<KtGeNurbCurve3dImp *>(second)->startParam(), 0.0);
    expectSameShape(static_cast<KtGeNurbCurve3dImp &>(*second), original, 0.0, 3.0);

    // 3.1 lies past the end by far more than 1e-9, so it is refused and not moved to the end.
    EXPECT_TRUE(throwsDegenerate([&] { original.getSplitCurves(3.1, first, second); }));

    // A closed piece of a periodic curve stays periodic.
    KtGeNurbCurve3dImp periodic(3, 3, knotsOf({0, 1, 2, 3, 4}),
                                pointsOf({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}), true);
    // 4.0 is the end of the base range [0, 4], so one piece covers the full period.
    periodic.getSplitCurves(4.0, first, second);
    a.reset(first);
    b.reset(second);
    // The test does not fix which of the two pointers carries the whole curve.
    KtGeCurve3dImp *whole = first ? first : second;
    ASSERT_TRUE(whole);
    double period = 0.0;
    EXPECT_TRUE(whole->isPeriodic(period));
}

// Regression: splitting a curve whose knots are not clamped went through SISL's record
// constructor, which copies overlapping memory while dropping vertices outside the range.
TEST(KtGeNurbCurve3dEdit, SplitOfAnUnclampedCurve)
{
    // Runs for a plain and a rational curve, since the weights have to follow the vertices through
    // the split.
    for (const KtGeNurbCurve3dImp &clamped : {editedCubic(), rationalQuadratic()}) {
        KtGeNurbCurve3dImp curve = clamped;
        const int p = curve.degree();
        curve.setKnotAt(0, -2.0); // edited in place: the start is no longer clamped
        curve.setKnotAt(1, -1.0);
        // endParam() is read before the knot changes. For the cubic the knots become -2, -1, 0, 0,
        // 1, 2, 3, 3, 3, 4, and the parameter range is still [0, 3].
        curve.setKnotAt(curve.numKnots() - 1, curve.endParam() + 1.0);
        // Makes sure the curve really is unclamped; otherwise the splits below would test the
        // ordinary case again.
        ASSERT_LT(curve.knotAt(0), curve.knotAt(p));
        for (double at : {curve.startParam(), 0.7, curve.endParam()}) {
            SCOPED_TRACE(at);
            KtGeCurve3dImp *first = nullptr;
            KtGeCurve3dImp *second = nullptr;
            curve.getSplitCurves(at, first, second);
            std::unique_ptr<KtGeCurve3dImp> a(first);
            std::unique_ptr<KtGeCurve3dImp> b(second);
            // At either end one of the pieces may be missing, so at least one is required and each
            // is compared only when it exists.
            ASSERT_TRUE(first || second);
            if (first)
                expectSameShape(static_cast<KtGeNurbCurve3dImp &>(*first), curve,
                                curve.startParam(), at);
            if (second)
                expectSameShape(static_cast<KtGeNurbCurve3dImp &>(*second), curve, at,
                                curve.endParam());
        }
    }
}

TEST(KtGeNurbCurve3dEdit, HardTrimKeepsTheMiddlePart)
{
    const KtGeNurbCurve3dImp original = editedCubic();
    KtGeNurbCurve3dImp trimmed = original;
    // The trimmed curve keeps its parameters, so it can be compared with the original at the same
    // values.
    trimmed.hardTrimByParams(0.5, 2.2);
    EXPECT_DOUBLE_EQ(trimmed.startParam(), 0.5);
    EXPECT_DOUBLE_EQ(trimmed.endParam(), 2.2);
    expectSameShape(trimmed, original, 0.5, 2.2);

    // The valid range is now [0.5, 2.2]. 0.4 and 2.3 were inside the original range but are
    // outside the trimmed one.
    EXPECT_TRUE(throwsDegenerate([&] { trimmed.hardTrimByParams(0.4, 1.0); }));
    EXPECT_TRUE(throwsDegenerate([&] { trimmed.hardTrimByParams(1.0, 2.3); }));
    // Both refused trims must have left the curve as it was.
    expectSameShape(trimmed, original, 0.5, 2.2);

    // A zero-length trim drops the SISL curve; the next reader rebuilds the stored definition.
    KtGeNurbCurve3dImp empty = original;
    empty.hardTrimByParams(1.0, 1.0);
    EXPECT_EQ(empty.numControlPoints(), original.numControlPoints());
}

TEST(KtGeNurbCurve3dEdit, JoinNeedsMeetingOpenEnds)
{
    const KtGeNurbCurve3dImp first = straightLine({0, 0, 0}, {1, 0, 0});
    KtGeNurbCurve3dImp joined = first;
    joined.joinWith(straightLine({1, 0, 0}, {1, 2, 0}));
    expectPointNear(joined.startPoint(), {0, 0, 0});
    expectPointNear(joined.endPoint(), {1, 2, 0});
    // (1, 1, 0) is the middle of the second line, so finding it shows that the joined curve
    // contains that part and not only its end point.
    EXPECT_TRUE(joined.isOn(joined.paramOf({1, 1, 0})));
    EXPECT_NEAR(joined.evalPoint(joined.paramOf({1, 1, 0})).distanceTo({1, 1, 0}), 0.0, 1e-9);

    KtGeNurbCurve3dImp almost = first;
    // A gap of 5e-11 still counts as meeting, while the gap of 1e-9 below is refused. The limit
    // lies between these two.
    almost.joinWith(straightLine({1, 5e-11, 0}, {2, 0, 0}));
    expectPointNear(almost.endPoint(), {2, 0, 0});

    KtGeNurbCurve3dImp gap = first;
    EXPECT_TRUE(throwsDegenerate([&] { gap.joinWith(straightLine({1, 1e-9, 0}, {2, 0, 0})); }));
    // The refused join leaves the curve whole, and it is used again below.
    expectPointNear(gap.endPoint(), {1, 0, 0});

    // This curve starts at (1, 0, 0), exactly where the other one ends, so the ends meet and only
    // its being closed can cause the refusal.
    KtGeNurbCurve3dImp loop(3, 2, knotsOf({0, 0, 0, 1, 1, 1}),
                            pointsOf({{1, 0, 0}, {3, 3, 0}, {1, 0, 0}}), false);
    EXPECT_TRUE(throwsDegenerate([&] { gap.joinWith(loop); }));
}

TEST(KtGeNurbCurve3dEdit, ReverseRunsBackwards)
{
    const KtGeNurbCurve3dImp original = editedCubic();
    KtGeNurbCurve3dImp reversed = original;
    reversed.reverseParam();
    // Reversal keeps the range [0, 3], so the point once found at t is now at 3 - t.
    expectSameShape(reversed, original, 0.0, 3.0, [](double t) { return 3.0 - t; });
}

// Regression: reversing swapped the fit tangents without turning them round, so a rebuild
// from the fit data bent both ends backwards.
TEST(KtGeNurbCurve3dEdit, ReversedFitCurveRebuildsToTheSameCurve)
{
    const KtArray<KtGePoint3d> fit = pointsOf({{0, 0, 0}, {2, 1, 0}, {4, 0, 1}, {5, 2, 1}});
    KtGeNurbCurve3dImp curve(3, fit, KtGeVector3d(1, 1, 0), KtGeVector3d(0, 1, 0), true, true,
                             KtGeContext::gTol);
    const KtGeNurbCurve3dImp original = curve;
    curve.reverseParam();
    // The range is read from the reversed curve, before the rebuild.
    const double a = curve.startParam();
    const double b = curve.endParam();
    KtGeNurbCurve3dImp rebuilt = curve;
    // Throws away the built curve of the copy, so the next read interpolates the reversed fit
    // points and tangents. The untouched curve serves as the reference.
    rebuilt.purgeNurbsData();
    ASSERT_EQ(rebuilt.numFitPoints(), 4);
    expectPointNear(rebuilt.startPoint(), {5, 2, 1});
    expectSameShape(rebuilt, curve, a, b, nullptr, 1e-7);
    KtGeVector3d start;
    KtGeVector3d end;
    ASSERT_TRUE(curve.getFitTangents(start, end));
    // The new start tangent is the old end tangent (0, 1, 0) turned round, and the new end tangent
    // is the old start tangent (1, 1, 0) turned round. Adding them to the origin makes points of
    // them for the comparison.
    expectPointNear(KtGePoint3d::kOrigin + start, {0, -1, 0});
    expectPointNear(KtGePoint3d::kOrigin + end, {-1, -1, 0});
    (void)original;
}

TEST(KtGeNurbCurve3dEdit, TransformMovesTheCurve)
{
    const KtGeNurbCurve3dImp original = editedCubic();
    const KtGeMatrix3d motion =
            KtGeMatrix3d::rotation(0.7, KtGeVector3d(1, 2, 3)) * KtGeMatrix3d::scaling(1.5);
    KtGeNurbCurve3dImp moved = original;
    moved.transformBy(motion);
    // An affine map may be applied to the curve or to its points with the same result at each
    // parameter, so both routes must agree.
    for (int i = 0; i <= 30; ++i) {
        const double t = 0.1 * i;
        expectPointNear(moved.evalPoint(t), KtGePoint3d(original.evalPoint(t)).transformBy(motion));
    }

    // A perspective map of a rational curve acts on the homogeneous points: the image of
    // every curve point is the mapped point, and the weights change.
    KtGeMatrix3d perspective;
    // These entries lie in the projective row, so the map divides each point by 0.1 x + 0.05 z +
    // 1.
    perspective(3, 0) = 0.1;
    perspective(3, 2) = 0.05;
    const KtGeNurbCurve3dImp arc = rationalQuadratic();
    KtGeNurbCurve3dImp seen = arc;
    seen.transformBy(perspective);
    // The first vertex (1, 0, 0) has the divisor 1.1, which goes into its weight.
    EXPECT_NE(seen.weightAt(0), arc.weightAt(0));
    for (int i = 0; i <= 20; ++i) {
        const double t = 0.1 * i;
        const KtGePoint3d p = arc.evalPoint(t);
        // Repeats the projective division by hand on the point of the unchanged curve.
        const double v = 0.1 * p.x + 0.05 * p.z + 1.0;
        expectPointNear(seen.evalPoint(t), {p.x / v, p.y / v, p.z / v});
    }
}

// Regression: a map that sends a vertex to infinity wrote inf/NaN vertices.
TEST(KtGeNurbCurve3dEdit, TransformRefusesAVertexAtInfinity)
{
    KtGeMatrix3d perspective;
    perspective(3, 0) = -1.0; // divisor 1 - x vanishes at the vertex (1, 1, 0)
    // The same three points are stored once without weights and once with unit weights, because
    // both forms have to refuse the map.
    for (bool rational : {false, true}) {
        SCOPED_TRACE(rational);
        KtGeNurbCurve3dImp curve(3, 2, knotsOf({0, 0, 0, 1, 1, 1}),
                                 pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}),
                                 rational ? weightsOf({1, 1, 1}) : KtArray<double>(), false);
        const KtGeNurbCurve3dImp before = curve;
        curve.transformBy(perspective);
        // The refusal must cover the whole curve. The other vertices have the divisors 1 and -1
        // and could be mapped, but moving them alone would change the shape.
        expectSameShape(curve, before, 0.0, 1.0);
    }
}

TEST(KtGeNurbCurve3dEdit, SimilarityMovesFitDataAndKeepsTangents)
{
    const KtArray<KtGePoint3d> fit = pointsOf({{0, 0, 0}, {1, 2, 0}, {3, 1, 0}});
    KtGeNurbCurve3dImp curve(3, fit, KtGeVector3d(1, 0, 0), KtGeVector3d(0, 3, 0), true, true,
                             KtGeContext::gTol);
    // A scaling about the origin doubles the fit points, so (1, 2, 0) becomes (2, 4, 0).
    curve.transformBy(KtGeMatrix3d::scaling(2.0));
    ASSERT_EQ(curve.numFitPoints(), 3);
    KtGePoint3d p;
    ASSERT_TRUE(curve.getFitPointAt(1, p));
    expectPointNear(p, {2, 4, 0});
    KtGeVector3d start;
    KtGeVector3d end;
    ASSERT_TRUE(curve.getFitTangents(start, end));
    // The tangents keep direction and length; the factor 2 is not applied to them.
    expectPointNear(KtGePoint3d::kOrigin + start, {1, 0, 0});
    expectPointNear(KtGePoint3d::kOrigin + end, {0, 3, 0});
    // The built curve has to follow the fit data: its end is twice (3, 1, 0).
    expectPointNear(curve.endPoint(), {6, 2, 0});

    // A rotation turns the tangents and keeps their lengths.
    curve.transformBy(KtGeMatrix3d::rotation(M_PI / 2, KtGeVector3d(0, 0, 1)));
    ASSERT_TRUE(curve.getFitTangents(start, end));
    // The quarter turn takes (1, 0, 0) to (0, 1, 0) and (0, 3, 0) to (-3, 0, 0).
    expectPointNear(KtGePoint3d::kOrigin + start, {0, 1, 0});
    expectPointNear(KtGePoint3d::kOrigin + end, {-3, 0, 0});
}

TEST(KtGeNurbCurve3dEdit, MakeClosed)
{
    KtGeNurbCurve3dImp alreadyClosed(3, 2, knotsOf({0, 0, 0, 1, 1, 1}),
                                     pointsOf({{1, 0, 0}, {3, 3, 0}, {1, 0, 0}}), false);
    // The first and last points coincide, so makeClosed has nothing to add and must not raise the
    // degree either.
    const int before = alreadyClosed.numControlPoints();
    alreadyClosed.makeClosed();
    EXPECT_EQ(alreadyClosed.numControlPoints(), before);
    EXPECT_EQ(alreadyClosed.degree(), 2);

    // An open polyline of degree 1 is raised to a cubic and bridged back to its start.
    KtGeNurbCurve3dImp open(3, 1, knotsOf({0, 0, 1, 2, 2}),
                            pointsOf({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}), false);
    // Raised by hand from degree 1 to 3, as a reference for the count and the shape of the part
    // that existed before closing.
    KtGeNurbCurve3dImp raised = open;
    raised.elevateDegree(2);
    const int raisedCount = raised.numControlPoints();
    open.makeClosed();
    EXPECT_EQ(open.degree(), 3);
    // The bridge is one more cubic span. It shares the old end point and adds three points, the
    // last of them on the start.
    ASSERT_EQ(open.numControlPoints(), raisedCount + 3);
    expectPointNear(open.controlPointAt(raisedCount + 2), {0, 0, 0});
    EXPECT_TRUE(open.isClosed());
    double period = 0.0;
    EXPECT_TRUE(open.isPeriodic(period));
    expectSameShape(open, raised, 0.0, 2.0); // the old part is kept as it was

    // A fit curve is closed through its fit data, which is then dropped.
    KtGeNurbCurve3dImp fitted(3, pointsOf({{0, 0, 0}, {3, 1, 0}, {4, 4, 0}, {1, 3, 0}}),
                              KtGeContext::gTol);
    fitted.makeClosed();
    EXPECT_FALSE(fitted.hasFitData());
    expectPointNear(fitted.startPoint(), {0, 0, 0});
    expectPointNear(fitted.endPoint(), {0, 0, 0});
    EXPECT_TRUE(fitted.isPeriodic(period));
}

TEST(KtGeNurbCurve3dEdit, IntervalMustStayInsideAnOpenRange)
{
    KtGeNurbCurve3dImp open = editedCubic();
    // The start -1 lies before the range [0, 3] of an open curve, which cannot be continued there.
    EXPECT_FALSE(open.setInterval(KtGeInterval(-1.0, 3.0)));
    // An interval with only one bound given is refused as well.
    EXPECT_FALSE(open.setInterval(KtGeInterval(true, 1.0)));
    EXPECT_TRUE(open.setInterval(KtGeInterval(0.5, 2.5)));
    EXPECT_DOUBLE_EQ(open.startParam(), 0.5);
    // setInterval cuts the range and keeps the parameters, so the new start is the old curve at
    // 0.5.
    expectPointNear(open.startPoint(), editedCubic().evalPoint(0.5));

    KtGeNurbCurve3dImp periodic(3, 3, knotsOf({0, 1, 2, 3, 4}),
                                pointsOf({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}), true);
    // Taken before the interval changes. The period is 4, so parameter -1 must give the same point
    // as 3.
    const KtGePoint3d atThree = periodic.evalPoint(3.0);
    // The interval is 5 long, more than one period, and a periodic curve still accepts it.
    ASSERT_TRUE(periodic.setInterval(KtGeInterval(-1.0, 4.0)));
    EXPECT_DOUBLE_EQ(periodic.startParam(), -1.0);
    expectPointNear(periodic.startPoint(), atThree);
}

TEST(KtGeNurbCurve3dEdit, FindKnotBisection)
{
    const KtGeKnotVector k = knotsOf({0, 0, 1, 2, 2, 3});

    struct Case
    {
        // upper selects the first knot greater than u, otherwise the first knot not less than u.
        double u;
        bool upper;
        int expected;
    };

    // For u = 2 the equal knots sit at indices 3 and 4, so the lower search gives 3 and the upper
    // one 5. When no knot qualifies, as for 9, the result is the length, 6.
    const Case cases[] = {{-1, false, 0}, {0, false, 0}, {0, true, 2}, {1.5, false, 3},
                          {2, false, 3},  {2, true, 5},  {3, true, 6}, {9, false, 6}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.u << (c.upper ? " upper" : " lower"));
        EXPECT_EQ(findKnot(k, c.u, c.upper), c.expected);
    }
    EXPECT_EQ(findKnot(KtGeKnotVector(), 1.0, true), 0);
}

TEST(KtGeNurbCurve3dEdit, SetDefinitionDataIgnoresTheRationalFlag)
{
    KtGeNurbCurve3dImp curve;
    // The flag says rational but no weights are given, and the weights decide.
    curve.setDefinitionData(1, true, false, knotsOf({0, 0, 1, 1}), pointsOf({{0, 0, 0}, {1, 1, 1}}),
                            KtArray<double>());
    EXPECT_FALSE(curve.isRational());
    expectPointNear(curve.evalPoint(0.5), {0.5, 0.5, 0.5});
    // One weight for two points does not fit and throws, even though the flag says the curve is
    // not rational.
    EXPECT_TRUE(throwsDegenerate([&] {
        curve.setDefinitionData(1, false, false, knotsOf({0, 0, 1, 1}),
                                pointsOf({{0, 0, 0}, {1, 1, 1}}), weightsOf({1}));
    }));
}
