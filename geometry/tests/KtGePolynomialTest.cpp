/*
 * Checks polynomials that store their coefficients from the constant term upwards: root finding up
 * to degree four, evaluation and basic algebra. Two helpers build a polynomial from a list and
 * compare a coefficient or root array entry by entry. Roots are compared in the order they are
 * returned, so a change that merely reorders them fails as well.
 */
#include "KtGePolynomial.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

KtGePolynomial poly(std::initializer_list<double> coefficients)
{
    const std::vector<double> v(coefficients);
    // The vector ends with this function, so the polynomial must keep its own copy of the values.
    // An empty list gives a count of 0.
    return KtGePolynomial(int(v.size()), v.data());
}

void expectCoefficients(const KtArray<double> &actual, std::initializer_list<double> expected,
                        double tol = 1e-12)
{
    // A wrong length ends the helper here, before the loop could read past the array.
    ASSERT_EQ(actual.length(), int(expected.size()));
    int i = 0;
    for (double e : expected) {
        EXPECT_NEAR(actual[i], e, tol) << "entry " << i;
        ++i;
    }
}

} // namespace

TEST(KtGePolynomial, FindRootsInFormulaOrder)
{
    struct Case
    {
        const char *name;
        std::initializer_list<double> coefficients;
        std::initializer_list<double> roots;
    };

    // The list {-3, 2} means 2x - 3, with root 1.5. For {4, 0, -5, 0, 1} the squares 4 and 1 are
    // found, each giving a positive and then a negative root. A double root is listed once, but
    // the triple root appears twice. Degree five gives no roots, although -1 is one.
    const Case cases[] = {
            {"linear", {-3, 2}, {1.5}},
            {"two real", {2, -3, 1}, {2, 1}},
            {"double root", {1, -2, 1}, {1}},
            {"complex pair", {1, 0, 1}, {}},
            {"three real", {-6, 11, -6, 1}, {1, 3, 2}},
            {"cubic, one real", {0, 1, 0, 1}, {0}},
            {"triple root, pair taken as real", {-1, 3, -3, 1}, {1, 1}},
            {"biquadratic", {4, 0, -5, 0, 1}, {2, -2, 1, -1}},
            {"biquadratic, double roots", {1, 0, -2, 0, 1}, {1, -1}},
            {"general quartic", {24, -50, 35, -10, 1}, {4, 1, 3, 2}},
            {"quartic with root 0", {0, -6, 11, -6, 1}, {0, 1, 3, 2}},
            {"no real quartic roots", {1, 0, 0, 0, 1}, {}},
            {"constant", {5}, {}},
            {"empty", {}, {}},
            {"degree five", {1, 1, 1, 1, 1, 1}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtArray<double> roots;
        poly(c.coefficients).findRoots(roots);
        expectCoefficients(roots, c.roots, 1e-7);
    }
}

TEST(KtGePolynomial, Evaluation)
{
    const KtGePolynomial p = poly({24, -50, 35, -10, 1});
    for (double x : {1.0, 2.0, 3.0, 4.0})
        EXPECT_NEAR(p(x), 0.0, 1e-12) << x;
    EXPECT_EQ(p(0), 24.0);
    // The factors are (x-1)(x-2)(x-3)(x-4), which give 4 * 3 * 2 * 1 = 24 at x = 5.
    EXPECT_EQ(p(5), 24.0);
    EXPECT_EQ(poly({1, 2, 3})(2), 17.0); // odd number of higher terms
    EXPECT_EQ(poly({})(3), 0.0);
}

TEST(KtGePolynomial, Algebra)
{
    KtGePolynomial r;
    r.setToProduct(poly({1, 1}), poly({-1, 1}));
    expectCoefficients(r, {-1, 0, 1});
    r.setToProduct(poly({}), poly({1}));
    EXPECT_TRUE(r.isEmpty());

    r.setToSum(poly({1, 2, 3}), poly({1}));
    expectCoefficients(r, {2, 2, 3});
    // The sum must not overwrite a coefficient of r before it has been read as an operand.
    r.setToSum(r, r); // an operand may be the result
    expectCoefficients(r, {4, 4, 6});

    poly({5, 3, 2}).getDerivative(r);
    expectCoefficients(r, {3, 4});
    poly({}).getDerivative(r);
    EXPECT_TRUE(r.isEmpty());

    r = poly({1, 2, 1e-15, 0});
    // Trailing coefficients are dropped while they are negligible, so the degree falls from 3 to
    // 1. If none remains, as in the next case, the polynomial becomes empty.
    r.killDummyDegree(1e-12);
    expectCoefficients(r, {1, 2});
    r = poly({1e-15, 0});
    r.killDummyDegree(1e-12);
    EXPECT_TRUE(r.isEmpty());

    // The constant term is left out: -9 is ignored and the largest remaining magnitude is 3.
    EXPECT_EQ(poly({-9, 2, -3}).norma(), 3.0);
    EXPECT_EQ(poly({-9}).norma(), 0.0);

    r = poly({2, 4, -2});
    // Dividing by the leading coefficient -2 makes it 1 and flips the other signs.
    r.standartize();
    expectCoefficients(r, {-1, -2, 1});
}
