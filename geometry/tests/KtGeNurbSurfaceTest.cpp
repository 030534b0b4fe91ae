// NURBS surfaces: definition, evaluation against SISL, properties, closest points, raw edits.
#include "KtGeNurbSurface.h"

#include "KtGeInterval.h"
#include "KtGeKnotVector.h"
#include "KtGeNurbCurve3d.h"
#include "KtGeNurbSurfaceImp.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sisl.h>
#include <vector>

namespace {

// Bound for results that come straight from evaluation or read-back. Checks that go through a
// search or a derived curve use their own wider bounds, from 1e-9 to 1e-6.
constexpr double kNurbSurfaceTol = 1e-10;

// One definition in the library's form: v index fastest.
struct Definition
{
    int degU = 0;
    int degV = 0;
    int nU = 0;
    int nV = 0;
    // Point (i, j) sits at index i * nV + j, so the list must hold nU * nV entries in that order.
    KtArray<KtGePoint3d> points;
    // Either empty, which means a polynomial surface, or one weight per point in the same order as
    // the points.
    KtArray<double> weights;
    KtGeKnotVector uKnots{1e-9};
    KtGeKnotVector vKnots{1e-9};

    // The caller owns the returned object; the tests put it in a unique_ptr at once. The two zeros
    // are the u and v property arguments.
    KtGeNurbSurfaceImp *make(const KtGeTol &tol = KtGeContext::gTol) const
    {
        return new KtGeNurbSurfaceImp(degU, degV, 0, 0, nU, nV, points, weights, uKnots, vKnots,
                                      tol);
    }
};

KtGeKnotVector knots(std::vector<double> values)
{
    return KtGeKnotVector(int(values.size()), values.data(), 1e-9);
}

// Cubic in u (one span) and in v (two spans), an uneven bumpy sheet.
Definition bicubic(bool rational)
{
    Definition d;
    d.degU = d.degV = 3;
    d.nU = 4;
    d.nV = 5;
    // A knot vector needs count + degree + 1 entries: 4 + 3 + 1 = 8 here and 5 + 3 + 1 = 9 for v.
    // The fourfold end knots clamp the sheet to its corner points.
    d.uKnots = knots({0, 0, 0, 0, 1, 1, 1, 1});
    d.vKnots = knots({0, 0, 0, 0, 0.4, 1, 1, 1, 1});
    for (int i = 0; i < d.nU; ++i) {
        for (int j = 0; j < d.nV; ++j) {
            // Heights jump between neighbours so that mixed-up indexes change the shape. For i =
            // 1, j = 2 the remainder is 13 % 5 = 3, which gives z = 0.9 - 0.5 = 0.4.
            const double z = 0.3 * ((i * 7 + j * 3) % 5) - 0.5;
            // The small cross terms skew the grid, so swapping u and v does not merely mirror it.
            // Appending inside the j loop is what makes v the fastest index.
            d.points.append(KtGePoint3d(i + 0.1 * j, j - 0.2 * i, z));
            if (rational)
                d.weights.append(1.0 + 0.25 * ((i + 2 * j) % 3));
        }
    }
    return d;
}

Definition bilinear()
{
    Definition d;
    d.degU = d.degV = 1;
    d.nU = d.nV = 2;
    d.uKnots = knots({0, 0, 1, 1});
    d.vKnots = knots({0, 0, 1, 1});
    // With these corners S(u, v) is simply (u, v, 0), so expected values can be read off the
    // parameters. The second point belongs to i = 0, j = 1.
    d.points.append(KtGePoint3d(0, 0, 0));
    d.points.append(KtGePoint3d(0, 1, 0));
    d.points.append(KtGePoint3d(1, 0, 0));
    d.points.append(KtGePoint3d(1, 1, 0));
    return d;
}

// SISL's own evaluator on a surface built here straight in SISL's layout (u index fastest,
// weighted coordinates for a rational one), so a wrong transposition shows.
class SislOracle
{
public:
    explicit SislOracle(const Definition &d)
    {
        // Weights decide the kind: none gives three numbers per coefficient, otherwise four.
        const bool rational = !d.weights.isEmpty();
        const int kdim = rational ? 4 : 3;
        std::vector<double> coef;
        // The loops are nested the other way round from the definition, with v outside, because
        // SISL wants u fastest. In the bicubic case point (1, 2) is read from index 1 * 5 + 2 = 7
        // and written as coefficient 2 * 4 + 1 = 9.
        for (int j = 0; j < d.nV; ++j) {
            for (int i = 0; i < d.nU; ++i) {
                const KtGePoint3d &p = d.points[i * d.nV + j];
                const double w = rational ? d.weights[i * d.nV + j] : 1.0;
                // SISL's rational form stores (wx, wy, wz, w), so the coordinates are multiplied
                // by the weight before the weight itself is added.
                coef.insert(coef.end(), {p.x * w, p.y * w, p.z * w});
                if (kdim == 4)
                    coef.push_back(w);
            }
        }
        std::vector<double> ku(d.uKnots.asArrayPtr(), d.uKnots.asArrayPtr() + d.uKnots.length());
        std::vector<double> kv(d.vKnots.asArrayPtr(), d.vKnots.asArrayPtr() + d.vKnots.length());
        // SISL takes orders, not degrees, hence the + 1. Kind 2 is a rational B-spline and 1 a
        // polynomial one; the dimension stays 3 in both cases because the weight is not counted.
        // The final 1 makes SISL copy the arrays, which is needed as the vectors end with this
        // constructor.
        m_surf = newSurf(d.nU, d.nV, d.degU + 1, d.degV + 1, ku.data(), kv.data(), coef.data(),
                         rational ? 2 : 1, 3, 1);
    }

    ~SislOracle() { freeSurf(m_surf); }

    // eder: point, Su, Sv, Suu, Suv, Svv (order 2); normal not normalised.
    void eval(double u, double v, double eder[18], double normal[3]) const
    {
        double par[2] = {u, v};
        // l1 and l2 are SISL's knot interval hints, read and updated by the call; starting from 0
        // is fine for a single evaluation.
        int l1 = 0, l2 = 0, stat = 0;
        s1421(m_surf, 2, par, &l1, &l2, eder, normal, &stat);
        // SISL reports errors as negative status and warnings as positive, so warnings pass.
        // ASSERT returns from this function only, so after a failure the calling test still runs
        // on.
        ASSERT_GE(stat, 0);
    }

private:
    // Owned by this object and released in the destructor with SISL's own function.
    SISLSurf *m_surf = nullptr;
};

// Covers two opposite corners and points in both v spans of the bicubic sheet. (0.5, 0.4) lies
// exactly on its inner v knot, where a cubic with a simple knot still has continuous second
// derivatives, so the choice of span does not matter.
const KtGePoint2d kSamples[] = {{0, 0}, {0.3, 0.7}, {0.5, 0.4}, {0.9, 0.25}, {1, 1}};

} // namespace

TEST(KtGeNurbSurface, EvaluatesLikeSislWithDerivativesAndNormal)
{
    for (bool rational : {false, true}) {
        SCOPED_TRACE(rational ? "rational" : "polynomial");
        const Definition d = bicubic(rational);
        std::unique_ptr<KtGeNurbSurfaceImp> surface(d.make());
        SislOracle oracle(d);
        for (const KtGePoint2d &p : kSamples) {
            SCOPED_TRACE(testing::Message() << "at " << p.x << ", " << p.y);
            double e[18], n[3];
            oracle.eval(p.x, p.y, e, n);
            // The surface returns a unit normal while SISL's has the length of the cross product,
            // so SISL's is scaled before comparing.
            const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            const double unit[3] = {n[0] / len, n[1] / len, n[2] / len};

            expectPointNear(surface->evalPoint(p), KtGePoint3d(e[0], e[1], e[2]), kNurbSurfaceTol);

            KtArray<KtGeVector3d> derivs;
            KtGeVector3d normal;
            const KtGePoint3d point = surface->evalPoint(p, 2, derivs, normal);
            expectPointNear(point, KtGePoint3d(e[0], e[1], e[2]), kNurbSurfaceTol);
            // Order 2 gives six vectors in SISL, but the point is the return value here, which
            // leaves five. The two sides also differ in order: this array runs Su, Suu, Sv, Svv,
            // Suv, so the SISL offsets below jump about.
            ASSERT_EQ(derivs.length(), 5);
            expectVectorNear(derivs[0], {e[3], e[4], e[5]}, kNurbSurfaceTol);    // Su
            expectVectorNear(derivs[1], {e[9], e[10], e[11]}, kNurbSurfaceTol);  // Suu
            expectVectorNear(derivs[2], {e[6], e[7], e[8]}, kNurbSurfaceTol);    // Sv
            expectVectorNear(derivs[3], {e[15], e[16], e[17]}, kNurbSurfaceTol); // Svv
            expectVectorNear(derivs[4], {e[12], e[13], e[14]}, kNurbSurfaceTol); // Suv
            expectVectorNear(normal, {unit[0], unit[1], unit[2]}, kNurbSurfaceTol);

            surface->evalPoint(p, 1, derivs, normal);
            // The layout depends on the order asked for: with order 1, index 1 holds Sv, whereas
            // with order 2 it held Suu.
            ASSERT_EQ(derivs.length(), 2);
            expectVectorNear(derivs[0], {e[3], e[4], e[5]}, kNurbSurfaceTol);
            expectVectorNear(derivs[1], {e[6], e[7], e[8]}, kNurbSurfaceTol);

            // No derivatives asked: none returned, yet the normal is there.
            normal = KtGeVector3d();
            // derivs still holds two entries from the call before and normal has just been reset,
            // so the checks below show that this call empties the one and fills the other.
            surface->evalPoint(p, 0, derivs, normal);
            EXPECT_EQ(derivs.length(), 0);
            expectVectorNear(normal, {unit[0], unit[1], unit[2]}, kNurbSurfaceTol);

            // A second layout, in fixed rows: Su is expected at [0][1], Suv at [1][1] and Svv at
            // [1][2]. The remaining slots are not compared.
            KtGeVector3d rows[2][3];
            ASSERT_TRUE(surface->getDerivativesAt(p, 2, rows));
            expectVectorNear(rows[0][1], {e[3], e[4], e[5]}, kNurbSurfaceTol);
            expectVectorNear(rows[1][1], {e[12], e[13], e[14]}, kNurbSurfaceTol);
            expectVectorNear(rows[1][2], {e[15], e[16], e[17]}, kNurbSurfaceTol);
        }
        KtGeVector3d rows[2][3];
        // Orders 0 and 3 are refused with false, while order 2 was accepted above.
        EXPECT_FALSE(surface->getDerivativesAt(KtGePoint2d(0.5, 0.5), 0, rows));
        EXPECT_FALSE(surface->getDerivativesAt(KtGePoint2d(0.5, 0.5), 3, rows));

        // A reversed surface reports the opposite normal.
        surface->reverseNormal();
        // Reversal changes the surface itself, so this part comes after the comparisons with
        // SISL's normal.
        KtArray<KtGeVector3d> derivs;
        KtGeVector3d normal, reversed;
        double e[18], n[3];
        oracle.eval(0.3, 0.7, e, n);
        surface->evalPoint(KtGePoint2d(0.3, 0.7), 1, derivs, reversed);
        // SISL's normal knows nothing of the reversal, so a negative dot product means the
        // direction has flipped. Its length does not matter for the sign.
        EXPECT_LT(reversed.dotProduct(KtGeVector3d(n[0], n[1], n[2])), 0.0);
    }
}

TEST(KtGeNurbSurface, DefinitionReadsBackInLibraryOrder)
{
    const Definition d = bicubic(true);
    KtGeNurbSurface surface(d.degU, d.degV, 0, 0, d.nU, d.nV, d.points.asArrayPtr(),
                            d.weights.asArrayPtr(), d.uKnots, d.vKnots);
    EXPECT_EQ(surface.type(), KtGe::kNurbSurface);

    int degU, degV, propsU, propsV, nU, nV;
    KtArray<KtGePoint3d> points;
    KtArray<double> weights;
    // The unusual tolerance of 0.5 makes it visible if reading the knots back replaced it along
    // with the values.
    KtGeKnotVector uKnots(0.5), vKnots;
    surface.getDefinition(degU, degV, propsU, propsV, nU, nV, points, weights, uKnots, vKnots);
    EXPECT_EQ(degU, 3);
    EXPECT_EQ(degV, 3);
    EXPECT_EQ(nU, 4);
    EXPECT_EQ(nV, 5);
    EXPECT_EQ(surface.numKnotsInU(), 8);
    EXPECT_EQ(surface.numKnotsInV(), 9);
    EXPECT_EQ(uKnots.tolerance(), 0.5); // the caller's tolerance stays
    EXPECT_TRUE(uKnots.isEqualTo(d.uKnots));
    EXPECT_TRUE(vKnots.isEqualTo(d.vKnots));
    // 4 * 5 control points, each with its weight.
    ASSERT_EQ(points.length(), 20);
    ASSERT_EQ(weights.length(), 20);
    for (int k = 0; k < 20; ++k) {
        // Points must come back as plain positions, not multiplied by their weights, and at the
        // index they were given.
        expectPointNear(points[k], d.points[k], kNurbSurfaceTol);
        EXPECT_NEAR(weights[k], d.weights[k], kNurbSurfaceTol);
    }
    // Index of control point (2, 3) with v fastest: 2 * 5 + 3 = 13.
    EXPECT_EQ(surface.loc(2, 3), 13);

    KtGeInterval u, v;
    surface.getEnvelope(u, v);
    EXPECT_DOUBLE_EQ(u.lowerBound(), 0.0);
    EXPECT_DOUBLE_EQ(u.upperBound(), 1.0);
    EXPECT_DOUBLE_EQ(v.upperBound(), 1.0);

    // Varying weights make both directions rational.
    EXPECT_EQ(propsU & 8, 8);
    // Both property arguments went in as 0, so this bit is worked out by the surface. The mask
    // leaves room for other bits.
    EXPECT_EQ(propsV & 8, 8);
}

TEST(KtGeNurbSurface, BilinearPatchAndConstantWeights)
{
    Definition d = bilinear();
    std::unique_ptr<KtGeNurbSurfaceImp> plain(d.make());
    EXPECT_EQ(plain->loc(1, 0), 2);
    // Tells the directions apart: with u and v exchanged the answer would be (0, 1, 0).
    expectPointNear(plain->evalPoint(KtGePoint2d(1, 0)), KtGePoint3d(1, 0, 0), kNurbSurfaceTol);
    // 17 equals 1 | 16, the value the tube further down gives for its open direction.
    EXPECT_EQ(plain->singularityInU(), 17);
    EXPECT_EQ(plain->singularityInV(), 17);
    EXPECT_FALSE(plain->isRationalInU());
    KtArray<double> weights;
    plain->getWeights(weights);
    EXPECT_TRUE(weights.isEmpty());
    // Starts at a value no period can have, so the check after the call proves that it was
    // written.
    double period = -1;
    EXPECT_FALSE(plain->isPeriodicInU(period));
    EXPECT_DOUBLE_EQ(period, 1.0); // the first span, written whatever the answer

    for (int k = 0; k < 4; ++k)
        d.weights.append(2.0);
    // Equal weights cancel in the division, so the shape is still (u, v, 0), yet the surface
    // counts as rational: the presence of weights matters, not whether they vary.
    std::unique_ptr<KtGeNurbSurfaceImp> weighted(d.make());
    EXPECT_TRUE(weighted->isRationalInU());
    EXPECT_TRUE(weighted->isRationalInV());
    EXPECT_EQ(weighted->singularityInU(), 17);
    EXPECT_EQ(weighted->singularityInV(), 17);
    expectPointNear(weighted->evalPoint(KtGePoint2d(0.25, 0.5)), KtGePoint3d(0.25, 0.5, 0),
                    kNurbSurfaceTol);
}

TEST(KtGeNurbSurface, ClosedDirectionsAndPolesFromSampling)
{
    // Degree 1 in v around a square ring whose last point repeats the first; degree 1 in u
    // between two rings. With apex set, the whole first ring is one point.
    auto ring = [](bool apex) {
        Definition d;
        d.degU = d.degV = 1;
        d.nU = 2;
        d.nV = 5;
        d.uKnots = knots({0, 0, 1, 1});
        // Five points of degree 1 need 5 + 1 + 1 = 7 knots. They give four spans of length 1, one
        // per side of the square, so the period in v is 4.
        d.vKnots = knots({0, 0, 1, 2, 3, 4, 4});
        const double xs[] = {1, 0, -1, 0, 1}, ys[] = {0, 1, 0, -1, 0};
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 5; ++j) {
                // The rings lie at z = 1 and z = 2. With apex set, the five points for i = 0
                // coincide at the origin and only the ring at z = 2 remains.
                d.points.append(apex && i == 0 ? KtGePoint3d(0, 0, 0)
                                               : KtGePoint3d(xs[j], ys[j], 1.0 + i));
            }
        }
        return d;
    };

    std::unique_ptr<KtGeNurbSurfaceImp> tube(ring(false).make());
    // The first and last columns of points coincide, which makes v closed; u runs between two
    // separate rings and stays open.
    EXPECT_EQ(tube->singularityInV(), 2 | 16);
    EXPECT_EQ(tube->singularityInU(), 1 | 16);
    EXPECT_TRUE(tube->isClosedInV());
    EXPECT_FALSE(tube->isClosedInU());
    // v wraps by whole periods in a closed direction, also from far away; u does not wrap.
    const KtGePoint3d inside = tube->evalPoint(KtGePoint2d(0.5, 1.5));
    // 5.5 - 4 and -2.5 + 4 both give 1.5, so wrapping must work from above and from below.
    expectPointNear(tube->evalPoint(KtGePoint2d(0.5, 5.5)), inside, kNurbSurfaceTol);
    expectPointNear(tube->evalPoint(KtGePoint2d(0.5, -2.5)), inside, kNurbSurfaceTol);
    // 4e9 is a billion periods away. Doubles of that size are about 5e-7 apart, so the comparison
    // allows 1e-6.
    expectPointNear(tube->evalPoint(KtGePoint2d(0.5, 1.5 + 4e9)), inside, 1e-6);
    // u = 3 lies outside its range of 0 to 1 and is still handed back unchanged, as u is open.
    EXPECT_EQ(tube->getClosedParam(KtGePoint2d(3.0, 5.5)).x, 3.0);

    std::unique_ptr<KtGeNurbSurfaceImp> cone(ring(true).make());
    // The collapsed ring is the edge u = 0, so the pole shows up in the u value: 32 takes the
    // place of 16. v stays closed, since both rings still end where they begin.
    EXPECT_EQ(cone->singularityInU(), 1 | 32);
    EXPECT_EQ(cone->singularityInV(), 2 | 16);
}

TEST(KtGeNurbSurface, ParamOfGivesEvaluatedParametersBack)
{
    for (bool rational : {false, true}) {
        SCOPED_TRACE(rational ? "rational" : "polynomial");
        std::unique_ptr<KtGeNurbSurfaceImp> surface(bicubic(rational).make());
        for (const KtGePoint2d &p : kSamples) {
            SCOPED_TRACE(testing::Message() << "at " << p.x << ", " << p.y);
            const KtGePoint3d onSurface = surface->evalPoint(p);
            // The samples include corners, so the search must also succeed at the ends of both
            // ranges, for the ordinary and the precise variant alike.
            const KtGePoint2d found = surface->paramOf(onSurface);
            EXPECT_NEAR(found.x, p.x, 1e-6);
            EXPECT_NEAR(found.y, p.y, 1e-6);
            const KtGePoint2d precise = surface->paramOfPrec(onSurface);
            EXPECT_NEAR(precise.x, p.x, 1e-6);
            EXPECT_NEAR(precise.y, p.y, 1e-6);
        }
    }
}

TEST(KtGeNurbSurface, ProjectionLandsAtTheFootOfThePerpendicular)
{
    KtGeTol coarse;
    coarse.setPointTol(1e-3);
    const KtGeTol precise;
    for (bool rational : {false, true}) {
        std::unique_ptr<KtGeNurbSurfaceImp> surface(bicubic(rational).make());
        for (const KtGePoint2d &p : {KtGePoint2d(0.4, 0.6), KtGePoint2d(0.7, 0.2)}) {
            KtArray<KtGeVector3d> derivs;
            KtGeVector3d normal;
            const KtGePoint3d foot = surface->evalPoint(p, 1, derivs, normal);
            // The normal has unit length, so the raised point is 0.3 from the sheet and its foot
            // is the point just evaluated. That holds while no other part of the sheet comes
            // closer, which a small height ensures here.
            const KtGePoint3d above = foot + normal * 0.3;
            // The list needs one element type; the cast adds the const that the address of the
            // non-const coarse lacks.
            for (const KtGeTol *tol : {&precise, static_cast<const KtGeTol *>(&coarse)}) {
                SCOPED_TRACE(testing::Message()
                             << (rational ? "rational" : "polynomial") << " at " << p.x << ", "
                             << p.y << " tol " << tol->pointTol());
                KtGePoint3d projected;
                EXPECT_TRUE(surface->project(above, projected, *tol));
                // The bound is the same for both tolerances: a point tolerance of 1e-3 must not
                // make the foot less exact.
                expectPointNear(projected, foot, 1e-7);
                expectPointNear(surface->closestPointTo(above, *tol), foot, 1e-7);
                EXPECT_NEAR(surface->distanceTo(above, *tol), 0.3, 1e-7);
            }
        }
    }
}

TEST(KtGeNurbSurface, ProjectionToleranceIsDerivedOnceFromTheSize)
{
    std::unique_ptr<KtGeNurbSurfaceImp> byDefault(bicubic(false).make());
    // The argument 1e-12 is far below the result, and 0.0 gives the same value next, so a
    // non-negative argument does not set the answer here. A negative one does: its absolute value
    // is returned.
    const double derived = byDefault->getParamOfTol(1e-12);
    EXPECT_GE(derived, 1e-4);
    EXPECT_DOUBLE_EQ(byDefault->getParamOfTol(0.0), derived);
    EXPECT_DOUBLE_EQ(byDefault->getParamOfTol(-3e-7), 3e-7); // passed through

    KtGeTol own;
    own.setPointTol(1e-6);
    std::unique_ptr<KtGeNurbSurfaceImp> withOwn(bicubic(false).make(own));
    // A surface built with its own point tolerance answers with that, not with the 1e-3 asked for.
    EXPECT_DOUBLE_EQ(withOwn->getParamOfTol(1e-3), 1e-6);
}

TEST(KtGeNurbSurface, IsoparameterCurvesLieOnTheSurface)
{
    for (bool rational : {false, true}) {
        SCOPED_TRACE(rational ? "rational" : "polynomial");
        const Definition d = bicubic(rational);
        KtGeNurbSurface surface(d.degU, d.degV, 0, 0, d.nU, d.nV, d.points.asArrayPtr(),
                                rational ? d.weights.asArrayPtr() : nullptr, d.uKnots, d.vKnots);
        KtGeNurbCurve3d uIso, vIso;
        surface.computeUIsoLine(0.35, uIso);
        surface.computeVIsoLine(0.6, vIso);
        // Both ends of the range and 0.4, the inner v knot, are among the values, so the curve is
        // checked across the span boundary.
        for (double t : {0.0, 0.2, 0.4, 0.75, 1.0}) {
            SCOPED_TRACE(t);
            // A u isoline holds u fixed and runs along v, so t is the second coordinate here and
            // the first one for the v isoline.
            expectPointNear(uIso.evalPoint(t), surface.evalPoint(KtGePoint2d(0.35, t)), 1e-9);
            expectPointNear(vIso.evalPoint(t), surface.evalPoint(KtGePoint2d(t, 0.6)), 1e-9);
        }
    }

    // Without a definition the curve is left as it was.
    KtGeNurbSurface empty;
    KtGeNurbCurve3d curve;
    empty.computeUIsoLine(0.5, curve);
    EXPECT_EQ(curve.numControlPoints(), 0);
}

TEST(KtGeNurbSurface, InputThatDoesNotFitLeavesNoDefinition)
{
    struct Case
    {
        const char *name;
        // A plain function pointer is enough because the lambdas capture nothing. Each one changes
        // a fresh valid definition.
        void (*spoil)(Definition &);
    };

    const Case cases[] = {
            {"too few u knots",
             [](Definition &d) {
                 // Seven knots where 4 + 3 + 1 = 8 are needed.
                 d.uKnots = knots({0, 0, 0, 0, 1, 1, 1});
             }},
            {"fewer points than the order",
             [](Definition &d) {
                 // Three points cannot carry degree 3, whose order is 4. The point, weight and
                 // knot counts are adjusted to match (3 * 5 = 15 and 3 + 3 + 1 = 7), so that the
                 // order rule alone is broken.
                 d.nU = 3;
                 d.points.setLogicalLength(15);
                 d.weights.setLogicalLength(15);
                 d.uKnots = knots({0, 0, 0, 0, 1, 1, 1});
             }},
            {"point count differs", [](Definition &d) { d.points.removeLast(); }},
            {"weight count differs", [](Definition &d) { d.weights.removeLast(); }},
            {"knots go back", [](Definition &d) { d.vKnots[4] = -0.5; }},
            {"empty knot range",
             [](Definition &d) {
                 // The count is right and the knots never decrease, but the range from first to
                 // last has no length.
                 d.uKnots = knots({0, 0, 0, 0, 0, 0, 0, 0});
             }},
            {"negative degree", [](Definition &d) { d.degV = -1; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Definition d = bicubic(true);
        c.spoil(d);
        // Starts from a valid surface, so the checks show that a refused set also drops the
        // earlier definition instead of keeping it.
        std::unique_ptr<KtGeNurbSurfaceImp> surface(bicubic(false).make());
        surface->set(d.degU, d.degV, 0, 0, d.nU, d.nV, d.points, d.weights, d.uKnots, d.vKnots);
        EXPECT_EQ(surface->sislSurface(), nullptr);
        EXPECT_EQ(surface->numControlPointsInU(), 0);
        EXPECT_EQ(surface->evalPoint(KtGePoint2d(0.5, 0.5)), KtGePoint3d::kOrigin);
    }

    // The cast selects the constructor that takes pointers. Sizes and knots fit here; only the
    // points are absent.
    KtGeNurbSurfaceImp noPoints(1, 1, 0, 0, 2, 2, static_cast<const KtGePoint3d *>(nullptr),
                                nullptr, knots({0, 0, 1, 1}), knots({0, 0, 1, 1}));
    EXPECT_EQ(noPoints.sislSurface(), nullptr);
}

TEST(KtGeNurbSurface, SurfaceWithoutDefinitionAnswersNeutralValues)
{
    KtGeNurbSurface surface;
    EXPECT_EQ(surface.degreeInU(), 0);
    EXPECT_EQ(surface.numKnotsInV(), 0);
    EXPECT_FALSE(surface.isRationalInU());
    double period = 7;
    EXPECT_FALSE(surface.isPeriodicInV(period));
    // Left untouched, unlike on a defined surface, where the first span is written even when the
    // answer is false.
    EXPECT_EQ(period, 7);
    KtGeInterval u, v;
    surface.getEnvelope(u, v);
    EXPECT_TRUE(u.isUnBounded());
    EXPECT_TRUE(v.isUnBounded());
    EXPECT_EQ(surface.evalPoint(KtGePoint2d(0.1, 0.1)), KtGePoint3d::kOrigin);
    EXPECT_EQ(surface.paramOf(KtGePoint3d(1, 2, 3)), KtGePoint2d(0, 0));
    KtArray<KtGeVector3d> derivs;
    // Put in beforehand so that an empty array afterwards means the call cleared it.
    derivs.append(KtGeVector3d(1, 1, 1));
    surface.evalPoint(KtGePoint2d(0, 0), 2, derivs);
    EXPECT_TRUE(derivs.isEmpty());
    // Raw edits need a definition to edit.
    surface.setsingularityInU(5);
    surface.setnumControlPointsInU(3);
    EXPECT_EQ(surface.singularityInU(), 0);
    EXPECT_EQ(surface.numControlPointsInU(), 0);
    // Two surfaces without a definition count as equal.
    EXPECT_TRUE(surface.isEqualTo(KtGeNurbSurface()));
}

TEST(KtGeNurbSurface, RawSettersRefuseToEvaluateUntilTheSizesFitAgain)
{
    const Definition d = bilinear();
    KtGeNurbSurface surface(d.degU, d.degV, 0, 0, d.nU, d.nV, d.points.asArrayPtr(), nullptr,
                            d.uKnots, d.vKnots);
    // Stored exactly as given and without effect on the u value.
    surface.setsingularityInV(99);
    EXPECT_EQ(surface.singularityInV(), 99);
    EXPECT_EQ(surface.singularityInU(), 17);

    // Three control points in v, but the knots and points still describe two.
    surface.setnumControlPointsInV(3);
    // The new count is reported at once, although 2 * 3 = 6 points and 3 + 1 + 1 = 5 knots are now
    // needed and four of each are held. Until they agree, evaluation, envelope and the array
    // getters give neutral answers.
    EXPECT_EQ(surface.numControlPointsInV(), 3);
    EXPECT_EQ(surface.numControlPointsInU(), 2);
    EXPECT_EQ(surface.evalPoint(KtGePoint2d(0.5, 0.5)), KtGePoint3d::kOrigin);
    KtArray<KtGeVector3d> derivs;
    surface.evalPoint(KtGePoint2d(0.5, 0.5), 1, derivs);
    EXPECT_TRUE(derivs.isEmpty());
    KtGeInterval u, v;
    surface.getEnvelope(u, v);
    EXPECT_TRUE(u.isUnBounded());
    KtArray<KtGePoint3d> points;
    surface.getControlPoints(points);
    EXPECT_TRUE(points.isEmpty());
    KtGeKnotVector vKnots;
    surface.getVKnots(vKnots);
    EXPECT_EQ(vKnots.length(), 0);
    EXPECT_EQ(surface.paramOf(KtGePoint3d(0.5, 0.5, 1)), KtGePoint2d(0, 0));
    surface.calculateNURBSProperties();
    // Recalculating the properties changes nothing while the sizes disagree, so the raw value set
    // earlier survives.
    EXPECT_EQ(surface.singularityInV(), 99);

    // A copy of the half-edited surface carries the arrays as they are.
    KtGeNurbSurface copy(surface);
    EXPECT_EQ(copy.numControlPointsInV(), 3);
    EXPECT_EQ(copy.evalPoint(KtGePoint2d(0.5, 0.5)), KtGePoint3d::kOrigin);

    // Points of the wrong count are refused; matching knots and points make it whole again.
    KtArray<KtGePoint3d> four(d.points);
    // Four points are checked against the current counts, 2 * 3, and not against those the surface
    // was built with.
    surface.setControlPoints(four);
    EXPECT_EQ(surface.evalPoint(KtGePoint2d(0.5, 0.5)), KtGePoint3d::kOrigin);
    // Five knots for three points of degree 1; the inner one, 0.5, is where the middle column of
    // points is reached.
    const KtGeKnotVector newV = knots({0, 0, 0.5, 1, 1});
    KtArray<KtGePoint3d> six;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j)
            six.append(KtGePoint3d(i, 0.5 * j, j == 1 ? 1.0 : 0.0));
    }
    surface.setVknots(newV);
    // Fitting knots alone are not enough, since the points still number four.
    EXPECT_EQ(surface.evalPoint(KtGePoint2d(0.5, 0.5)), KtGePoint3d::kOrigin);
    surface.setControlPoints(six);

    KtGeNurbSurface fresh(1, 1, 0, 0, 2, 3, six.asArrayPtr(), nullptr, d.uKnots, newV);
    // A surface edited step by step must match one built from the same data in one go.
    for (const KtGePoint2d &p : kSamples)
        expectPointNear(surface.evalPoint(p), fresh.evalPoint(p), kNurbSurfaceTol);
    // v = 0.5 falls on the raised middle column, whose height is 1, and u = 0.5 lies halfway
    // between two equal heights.
    expectPointNear(surface.evalPoint(KtGePoint2d(0.5, 0.5)), KtGePoint3d(0.5, 0.5, 1.0),
                    kNurbSurfaceTol);

    // Raising the degree the same way.
    surface.setdegreeInU(2);
    // Degree 2 needs at least three points in u and only two are there, so the surface stops
    // evaluating again. Count, knots (3 + 2 + 1 = 6) and points (3 * 3 = 9) follow before the next
    // evaluation.
    EXPECT_EQ(surface.evalPoint(KtGePoint2d(0.5, 0.5)), KtGePoint3d::kOrigin);
    surface.setnumControlPointsInU(3);
    surface.setUknots(knots({0, 0, 0, 1, 1, 1}));
    KtArray<KtGePoint3d> nine;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            nine.append(KtGePoint3d(0.5 * i, 0.5 * j, i == 1 && j == 1 ? 2.0 : 0.0));
    }
    surface.setControlPoints(nine);
    EXPECT_EQ(surface.degreeInU(), 2);
    KtGeNurbSurface quadratic(2, 1, 0, 0, 3, 3, nine.asArrayPtr(), nullptr,
                              knots({0, 0, 0, 1, 1, 1}), newV);
    for (const KtGePoint2d &p : kSamples)
        expectPointNear(surface.evalPoint(p), quadratic.evalPoint(p), kNurbSurfaceTol);
}

TEST(KtGeNurbSurface, WeightsAndPointsSetLaterTakeEffect)
{
    const Definition d = bicubic(true);
    Definition changed = bicubic(true);
    // The new weights lie between 0.5 and 0.8, clear of the old range of 1.0 to 1.5. At k = 7 the
    // weight goes from 1.5 to 0.5 + 0.1 * (49 % 4) = 0.6.
    for (int k = 0; k < changed.weights.length(); ++k)
        changed.weights[k] = 0.5 + 0.1 * ((k * 7) % 4);
    for (int k = 0; k < changed.points.length(); ++k)
        changed.points[k] += KtGeVector3d(0, 0, 0.05 * k);

    // New weights on the old points.
    std::unique_ptr<KtGeNurbSurfaceImp> surface(d.make());
    surface->setWeights(changed.weights);
    // Reference built from scratch with the same mix. It would differ if changing the weights
    // moved the control points, as happens when weighted coordinates are kept and only the weight
    // is replaced.
    Definition oldPointsNewWeights = bicubic(true);
    oldPointsNewWeights.weights = changed.weights;
    std::unique_ptr<KtGeNurbSurfaceImp> expected(oldPointsNewWeights.make());
    KtArray<double> readBack;
    surface->getWeights(readBack);
    EXPECT_EQ(readBack.length(), 20);
    EXPECT_NEAR(readBack[7], changed.weights[7], kNurbSurfaceTol);
    for (const KtGePoint2d &p : kSamples)
        expectPointNear(surface->evalPoint(p), expected->evalPoint(p), kNurbSurfaceTol);

    // Then new points: the weights set above stay.
    surface->setControlPoints(changed.points);
    expected.reset(changed.make());
    for (const KtGePoint2d &p : kSamples) {
        KtArray<KtGeVector3d> got, want;
        expectPointNear(surface->evalPoint(p, 2, got), expected->evalPoint(p, 2, want),
                        kNurbSurfaceTol);
        for (int k = 0; k < 5; ++k)
            expectVectorNear(got[k], {(&want[k].x)[0], (&want[k].x)[1], (&want[k].x)[2]}, 1e-9);
    }
    // Equality covers the whole definition, so two separate edits must end at the same state as a
    // direct build.
    EXPECT_TRUE(surface->isEqualTo(*expected));

    // A non-rational surface has no weights to replace.
    std::unique_ptr<KtGeNurbSurfaceImp> plain(bicubic(false).make());
    // Has no effect: the surface stays polynomial even though the number of weights would fit.
    plain->setWeights(changed.weights);
    EXPECT_FALSE(plain->isRationalInU());
    KtArray<double> none;
    plain->getWeights(none);
    EXPECT_TRUE(none.isEmpty());
}

TEST(KtGeNurbSurface, CopiesAreDeepAndCompareByDefinition)
{
    const Definition d = bicubic(true);
    KtGeNurbSurface original(d.degU, d.degV, 0, 0, d.nU, d.nV, d.points.asArrayPtr(),
                             d.weights.asArrayPtr(), d.uKnots, d.vKnots);
    KtGeNurbSurface copy(original);
    EXPECT_TRUE(copy.isEqualTo(original));
    EXPECT_EQ(copy.type(), KtGe::kNurbSurface);

    KtArray<double> weights(d.weights);
    // Raises one weight from 1.0 to 1.5 in the copy only; the original must still read 1.0
    // afterwards, which it could not if the two shared their data.
    weights[3] += 0.5;
    copy.setWeights(weights);
    EXPECT_FALSE(copy.isEqualTo(original));
    KtArray<double> kept;
    original.getWeights(kept);
    EXPECT_NEAR(kept[3], d.weights[3], kNurbSurfaceTol);

    KtGeNurbSurface assigned;
    assigned = original;
    EXPECT_TRUE(assigned.isEqualTo(original));
    // Self-assignment must leave the definition intact, so nothing may be released before it has
    // been read.
    assigned = assigned;
    EXPECT_TRUE(assigned.isEqualTo(original));

    // Same shape, different kind.
    KtGeNurbSurface polynomial(d.degU, d.degV, 0, 0, d.nU, d.nV, d.points.asArrayPtr(), nullptr,
                               d.uKnots, d.vKnots);
    // Points, knots and degrees agree, so the missing weights alone make the two unequal.
    EXPECT_FALSE(polynomial.isEqualTo(original));
}
