#include "KtGeNurbsUt.h"

#include "KtGeKnotVector.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <sisl.h>
#include <vector>

namespace {

KtGeKnotVector spanKnots(std::initializer_list<double> values)
{
    const std::vector<double> v(values);
    return KtGeKnotVector(int(v.size()), v.data(), 1e-9);
}

const KtGeKnotVector &clampedCubic()
{
    static const KtGeKnotVector k = spanKnots({0, 0, 0, 0, 1, 2, 3, 3, 3, 3});
    return k;
}

} // namespace

TEST(KtGeNurbsUt, LookForSpan)
{
    struct Case
    {
        const char *name;
        double u;
        int span;
    };

    const Case cases[] = {
            {"start", 0, 3},
            {"inner", 1.5, 4},
            {"inner knot", 2, 5},
            {"end", 3, 5},
            {"just past end", 3 + 5e-11, 5},
            {"just before start", -5e-11, 3},
            {"past end", 3.1, -1},
            {"before start", -0.1, -1},
            {"not a number", NAN, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KtGeNurbsUt::lookForSpan(c.u, clampedCubic(), 3), c.span);
    }
    // Too few knots for the degree, or a negative degree: no span instead of a read past the end.
    EXPECT_EQ(KtGeNurbsUt::lookForSpan(0.5, spanKnots({0, 0, 1, 1}), 2), -1);
    EXPECT_EQ(KtGeNurbsUt::lookForSpan(0.5, spanKnots({0, 1}), -1), -1);
}

TEST(KtGeNurbsUt, BasisFunctionsFormAPartitionOfUnity)
{
    KtArray<double> N;
    for (double u : {0.0, 0.3, 1.0, 1.7, 2.5, 3.0}) {
        SCOPED_TRACE(u);
        const int span = KtGeNurbsUt::lookForSpan(u, clampedCubic(), 3);
        KtGeNurbsUt::basisFunctions(span, u, 3, clampedCubic(), N);
        ASSERT_EQ(N.length(), 4);
        double sum = 0;
        for (int j = 0; j < 4; ++j) {
            sum += N[j];
            // The recursive form agrees with the triangular scheme.
            EXPECT_NEAR(N[j], KtGeNurbsUt::deBoor(clampedCubic(), span - 3 + j, 3, u), 1e-12);
        }
        EXPECT_NEAR(sum, 1.0, 1e-12);
    }
    KtGeNurbsUt::basisFunctions(8, 1.0, 3, clampedCubic(), N); // span beyond the knots
    ASSERT_EQ(N.length(), 4);
    EXPECT_EQ(N[0], 0.0);
    EXPECT_EQ(N[3], 0.0);
}

TEST(KtGeNurbsUt, DeBoorDegreeZero)
{
    const KtGeKnotVector k = spanKnots({0, 1, 2, 2});
    // The end of the range belongs to every span that ends there, the zero-length one included.
    EXPECT_EQ(KtGeNurbsUt::deBoor(k, 1, 0, 2.0), 1.0);
    EXPECT_EQ(KtGeNurbsUt::deBoor(k, 2, 0, 2.0), 1.0);
    EXPECT_EQ(KtGeNurbsUt::deBoor(k, 0, 0, 2.0), 0.0);
    // An interior knot belongs to the span that starts there only.
    EXPECT_EQ(KtGeNurbsUt::deBoor(k, 0, 0, 1.0), 0.0);
    EXPECT_EQ(KtGeNurbsUt::deBoor(k, 1, 0, 1.0), 1.0);
    // Indexes reaching outside the knots answer 0.
    EXPECT_EQ(KtGeNurbsUt::deBoor(k, 3, 0, 2.0), 0.0);
    EXPECT_EQ(KtGeNurbsUt::deBoor(k, -1, 1, 0.5), 0.0);
    EXPECT_EQ(KtGeNurbsUt::deBoorDer(k, 2, 3, 0.5), 0.0);
}

TEST(KtGeNurbsUt, DerivativesAgreeWithEachOther)
{
    const KtGeKnotVector &k = clampedCubic();
    double **ders = nullptr;
    for (double u : {0.0, 0.5, 1.25, 2.0, 2.75, 3.0}) {
        SCOPED_TRACE(u);
        const int span = KtGeNurbsUt::dersBasisFunctions(k, 3, u, 2, ders);
        ASSERT_GE(span, 3);
        ASSERT_NE(ders, nullptr);
        double firstSum = 0;
        for (int j = 0; j <= 3; ++j) {
            const int i = span - 3 + j;
            EXPECT_NEAR(ders[0][j], KtGeNurbsUt::deBoor(k, i, 3, u), 1e-12);
            EXPECT_NEAR(ders[1][j], KtGeNurbsUt::deBoorDer(k, i, 3, u), 1e-9);
            EXPECT_NEAR(ders[2][j], KtGeNurbsUt::deBoor2Der(k, i, 3, u), 1e-9);
            EXPECT_EQ(ders[3][j], 0.0); // not asked for
            firstSum += ders[1][j];
        }
        EXPECT_NEAR(firstSum, 0.0, 1e-12);
        KtGeNurbsUt::delete2DArrayD(ders);
        EXPECT_EQ(ders, nullptr);
    }
    // On [0, 1] the first function is (1 - u)^3: derivatives -3(1 - u)^2 and 6(1 - u).
    ASSERT_EQ(KtGeNurbsUt::dersBasisFunctions(k, 3, 0.5, 3, ders), 3);
    EXPECT_NEAR(ders[1][0], -0.75, 1e-12);
    EXPECT_NEAR(ders[2][0], 3.0, 1e-12);
    EXPECT_NEAR(ders[3][0], -6.0, 1e-12);
    KtGeNurbsUt::delete2DArrayD(ders);

    // More derivatives than the degree are capped rather than written past the matrix.
    ASSERT_EQ(KtGeNurbsUt::dersBasisFunctions(k, 3, 0.5, 7, ders), 3);
    KtGeNurbsUt::delete2DArrayD(ders);

    EXPECT_EQ(KtGeNurbsUt::dersBasisFunctions(k, 3, 3.5, 1, ders), -1);
    EXPECT_EQ(ders, nullptr);
}

TEST(KtGeNurbsUt, BinCoef)
{
    KtArray<int> table;
    int rows = -1;
    EXPECT_EQ(KtGeNurbsUt::binCoef(table, rows, 4, 2), 6);
    EXPECT_EQ(rows, 9);
    EXPECT_EQ(table.length(), 55);
    EXPECT_EQ(KtGeNurbsUt::binCoef(table, rows, 9, 0), 1);
    EXPECT_EQ(KtGeNurbsUt::binCoef(table, rows, 20, 10), 184756); // grows the table
    EXPECT_EQ(rows, 25);
    EXPECT_EQ(KtGeNurbsUt::binCoef(table, rows, 4, 2), 6);

    EXPECT_EQ(KtGeNurbsUt::binCoef(table, rows, 0, 0), -1);
    // Outside the triangle: 0 instead of an entry of another row.
    EXPECT_EQ(KtGeNurbsUt::binCoef(table, rows, 2, 3), 0);
    EXPECT_EQ(KtGeNurbsUt::binCoef(table, rows, 3, -1), 0);

    // Rows that would overflow int saturate instead.
    KtArray<int> big;
    int bigRows = -1;
    EXPECT_EQ(KtGeNurbsUt::binCoef(big, bigRows, 40, 20), INT_MAX);
}

TEST(KtGeNurbsUt, SafeDivide)
{
    struct Case
    {
        double a, b, result;
    };

    const Case cases[] = {
            {1, 0, 1e300},
            {-1, 0, -1e300},
            {0, 0, 0},
            {0, -5, 0},
            {1e300, 1e-300, 1e300},
            {-1e300, 1e-300, -1e300},
            {1e300, -1e-300, -1e300},
            {6, -3, -2},
            {1, 1e300, 1e-300},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        EXPECT_EQ(KtGeNurbsUt::safeDivide(c.a, c.b), c.result);
    }
}

TEST(KtGeNurbsUt, RowPointerMatrix)
{
    double **m = KtGeNurbsUt::new2DArrayD(3, 2);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m[1], m[0] + 2);
    EXPECT_EQ(m[2], m[0] + 4);
    EXPECT_EQ(m[3], nullptr);
    m[2][1] = 7;
    KtGeNurbsUt::delete2DArrayD(m);
    EXPECT_EQ(m, nullptr);
    KtGeNurbsUt::delete2DArrayD(m); // null is fine
    EXPECT_EQ(KtGeNurbsUt::new2DArrayD(0, 3), nullptr);
}

TEST(KtGeNurbsUt, SislCurveDefinitionData)
{
    // A rational quadratic: SISL keeps the weighted coefficients with the weight last.
    double knots[] = {0, 0, 0, 1, 1, 1};
    double weighted[] = {1, 0, 0, 1, 1, 1, 0, 1, 0, 2, 0, 2};
    SISLCurve *curve = newCurve(3, 3, knots, weighted, 2, 3, 1);
    ASSERT_NE(curve, nullptr);
    int degree = -1;
    KtArray<double> outKnots, weights;
    KtArray<KtGePoint3d> points;
    getSislCurveDefinitionData(curve, degree, outKnots, points, weights);
    EXPECT_EQ(degree, 2);
    ASSERT_EQ(outKnots.length(), 6);
    EXPECT_EQ(outKnots[5], 1.0);
    ASSERT_EQ(points.length(), 3);
    EXPECT_TRUE(points[1].isEqualTo(KtGePoint3d(1, 1, 0)));
    EXPECT_TRUE(points[2].isEqualTo(KtGePoint3d(0, 1, 0)));
    ASSERT_EQ(weights.length(), 3);
    EXPECT_EQ(weights[2], 2.0);
    freeCurve(curve);

    // Anything but a three-dimensional curve leaves the outputs alone.
    double flat[] = {0, 0, 1, 1};
    SISLCurve *planar = newCurve(2, 2, knots + 1, flat, 1, 2, 1);
    ASSERT_NE(planar, nullptr);
    getSislCurveDefinitionData(planar, degree, outKnots, points, weights);
    getSislCurveDefinitionData(nullptr, degree, outKnots, points, weights);
    EXPECT_EQ(degree, 2);
    EXPECT_EQ(points.length(), 3);
    freeCurve(planar);
}
