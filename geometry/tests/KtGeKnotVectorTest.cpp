/*
 * Checks knot vectors on small hand-made lists, through two helpers that build a vector from a
 * braced list and compare it knot by knot. Queries and span lookup run mostly on a clamped cubic
 * vector, while editing, splitting and assignment use short lists whose results can be worked out
 * by hand. Bad indexes, reversed ranges and empty vectors are expected to change nothing, so many
 * checks call an operation and then confirm the old contents. Tolerance, storage size and grow
 * length are checked apart from the knots, because assignment treats them differently.
 */
#include "KtGeKnotVector.h"

#include "KtGeInterval.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

KtGeKnotVector knotsOf(std::initializer_list<double> values, double tol = kPvGeTestTol)
{
    // Gives the values contiguous storage for the call. It is gone on return, so the knot vector
    // has to hold its own copy.
    const std::vector<double> v(values);
    return KtGeKnotVector(int(v.size()), v.data(), tol);
}

void expectKnots(const KtGeKnotVector &actual, std::initializer_list<double> expected)
{
    // A failed length check leaves the helper at once, so the loop does not index past the end.
    // The calling test carries on.
    ASSERT_EQ(actual.length(), int(expected.size()));
    int i = 0;
    for (double e : expected) {
        EXPECT_NEAR(actual[i], e, 1e-12) << "knot " << i;
        ++i;
    }
}

// Ten knots with the end values repeated four times, which leaves three spans of non-zero length.
// The list has static storage, so the tests can share it.
const std::initializer_list<double> kClampedCubic = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};

} // namespace

TEST(KtGeKnotVector, QueriesOnClampedCubic)
{
    const KtGeKnotVector k = knotsOf(kClampedCubic);
    EXPECT_EQ(k.multiplicityAt(1), 4);
    EXPECT_EQ(k.multiplicityAt(4), 1);
    EXPECT_EQ(k.multiplicityAt(9), 4);
    // An index outside the vector has multiplicity 0 and is not an error.
    EXPECT_EQ(k.multiplicityAt(-1), 0);
    EXPECT_EQ(k.multiplicityAt(10), 0);
    EXPECT_EQ(k.numIntervals(), 3);
    EXPECT_EQ(k.startParam(), 0.0);
    EXPECT_EQ(k.endParam(), 3.0);

    KtArray<double> distinct;
    distinct.append(-7); // appended to, not cleared
    k.getDistinctKnots(distinct);
    // The four distinct knots 0, 1, 2 and 3 follow the -7 that was already there.
    ASSERT_EQ(distinct.length(), 5);
    EXPECT_EQ(distinct[0], -7.0);
    EXPECT_EQ(distinct[4], 3.0);

    EXPECT_TRUE(k.contains(3 + 5e-10));
    EXPECT_FALSE(k.contains(3 + 2e-9));
}

TEST(KtGeKnotVector, MultiplicityIsMeasuredFromTheKnotItself)
{
    // Neighbours differ by 0.6e-9, but the ends lie 1.2e-9 apart.
    const KtGeKnotVector k = knotsOf({1, 1 + 0.6e-9, 1 + 1.2e-9});
    // The first knot reaches only the middle one, while the middle one reaches both ends. Chaining
    // from neighbour to neighbour would give 3 throughout.
    EXPECT_EQ(k.multiplicityAt(0), 2);
    EXPECT_EQ(k.multiplicityAt(1), 3);
    EXPECT_EQ(k.multiplicityAt(2), 2);
}

TEST(KtGeKnotVector, GetInterval)
{
    struct Case
    {
        const char *name;
        int order;
        double param;
        int span;
        double lower, upper;
    };

    // The span is the index of the knot where it starts: 1.5 lies between knots 4 and 5, with
    // values 1 and 2, so the answer is 4. A parameter on an inner knot belongs to the span that
    // starts there. Past the end the last allowed span is used, but far below the start the call
    // returns -1.
    const Case cases[] = {
            {"start", 4, 0.0, 3, 0, 1},
            {"inner", 4, 1.5, 4, 1, 2},
            {"on inner knot", 4, 2.0, 5, 2, 3},
            {"end lands on zero-length span", 4, 3.0, 6, 3, 3},
            {"just below start", 4, -1e-10, 3, 0, 1},
            {"far below start", 4, -1.0, -1, 0, 0},
            {"past the end", 4, 7.0, 6, 3, 3},
            {"order 0", 0, 1.0, -1, 0, 0},
            {"order too large", 5, 1.0, -1, 0, 0},
    };
    const KtGeKnotVector k = knotsOf(kClampedCubic);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGeInterval interval(-5.0, -4.0);
        EXPECT_EQ(k.getInterval(c.order, c.param, interval), c.span);
        if (c.span < 0) {
            EXPECT_EQ(interval.lowerBound(), -5.0); // untouched
        } else {
            EXPECT_EQ(interval.lowerBound(), c.lower);
            EXPECT_EQ(interval.upperBound(), c.upper);
        }
    }
}

TEST(KtGeKnotVector, IsOnAndIsEqualTo)
{
    const KtGeKnotVector k = knotsOf({0, 1, 2});
    EXPECT_TRUE(k.isOn(1 + 5e-10));
    EXPECT_TRUE(k.isOn(1 - 5e-10));
    EXPECT_TRUE(k.isOn(0));
    EXPECT_FALSE(k.isOn(0.5));
    EXPECT_FALSE(k.isOn(-5));
    EXPECT_FALSE(k.isOn(2 + 1.5e-9));

    EXPECT_TRUE(knotsOf({0, 1}).isEqualTo(knotsOf({0, 1 + 5e-10})));
    EXPECT_FALSE(knotsOf({0, 1}).isEqualTo(knotsOf({0, 1 + 2e-9})));
    EXPECT_FALSE(knotsOf({0, 1}).isEqualTo(knotsOf({0, 1, 2})));
    // Two empty vectors are equal even when their tolerances differ.
    EXPECT_TRUE(KtGeKnotVector(kPvGeTestTol).isEqualTo(KtGeKnotVector(1.0)));
}

TEST(KtGeKnotVector, EmptyVector)
{
    KtGeKnotVector k(kPvGeTestTol);
    EXPECT_EQ(k.physicalLength(), 0);
    EXPECT_EQ(k.growLength(), 8);
    EXPECT_FALSE(k.contains(0));
    EXPECT_FALSE(k.isOn(0));
    EXPECT_EQ(k.numIntervals(), 0);
    EXPECT_EQ(k.multiplicityAt(0), 0);
    EXPECT_EQ(k.startParam(), 0.0);
    EXPECT_EQ(k.endParam(), 0.0);
    KtArray<double> distinct;
    k.getDistinctKnots(distinct);
    EXPECT_TRUE(distinct.isEmpty());
    // Both edits must accept an empty vector and still return the object for chaining.
    k.reverse().setRange(0, 1);
    EXPECT_TRUE(k.isEmpty());
    KtGeInterval interval;
    EXPECT_EQ(k.getInterval(1, 0.0, interval), -1);
}

TEST(KtGeKnotVector, BadIndexesAreIgnored)
{
    KtGeKnotVector k = knotsOf({0, 1, 2});
    const KtGeKnotVector &ck = k;
    EXPECT_EQ(ck[-1], 0.0);
    EXPECT_EQ(ck[3], 0.0);
    // A bad index on a non-const vector still yields something that can be assigned to, and later
    // reads must not see the value.
    k[3] = 42; // dropped
    k[-1] = 42;
    EXPECT_EQ(k[3], 0.0);
    expectKnots(k, {0, 1, 2});
    k[1] = 1.5;
    expectKnots(k, {0, 1.5, 2});

    // With three knots, index 3 is already out of range, the range 2 to 1 runs backwards and 1 to
    // 3 passes the end.
    k.removeAt(3).removeAt(-1).removeSubVector(2, 1).removeSubVector(1, 3);
    // Inserting at 3 would append, so 4 is the first bad position. A count of 0 inserts nothing.
    k.insertAt(4, 9).insertAt(-1, 9).insertAt(1, 9, 0);
    expectKnots(k, {0, 1.5, 2});
}

TEST(KtGeKnotVector, Editing)
{
    // The knots are negated as well as turned round, which keeps the result ascending.
    expectKnots(knotsOf({0, 1, 1, 4}).reverse(), {-4, -1, -1, 0});
    // The old range of 4 is stretched to 10, a factor of 2.5, so knot 1 lands on 10 + 2.5 = 12.5.
    expectKnots(knotsOf({0, 1, 2, 4}).setRange(10, 20), {10, 12.5, 15, 20});
    expectKnots(knotsOf({0, 1, 2, 4}).setRange(20, 10), {0, 1, 2, 4});
    expectKnots(knotsOf({2, 2}).setRange(0, 1), {2, 2}); // no span to scale

    expectKnots(knotsOf({0, 1, 2}).insert(-1), {-1, 0, 1, 2});
    expectKnots(knotsOf({0, 1, 2}).insert(1), {0, 1, 1, 2});
    expectKnots(knotsOf({0, 1, 2}).insert(5), {0, 1, 2, 5});
    expectKnots(knotsOf({0, 1, 2}).insertAt(1, 0.5, 2), {0, 0.5, 0.5, 1, 2});
    expectKnots(knotsOf({0, 1, 2}).insertAt(3, 3), {0, 1, 2, 3});
    // Both indexes are included, so knots 1, 2 and 3 go.
    expectKnots(knotsOf({0, 1, 2, 3, 4}).removeSubVector(1, 3), {0, 4});
    expectKnots(knotsOf({0, 1, 2}).removeAt(0), {1, 2});

    KtGeKnotVector head = knotsOf({0, 0});
    KtGeKnotVector tail = knotsOf({0, 1});
    KtGeKnotVector copy(head);
    // The second argument does not change the outcome here: 0.25 and 7.0 give vectors that compare
    // equal.
    head.append(tail, 0.25);
    copy.append(tail, 7.0);
    expectKnots(head, {0, 0, 0, 1});
    EXPECT_TRUE(head.isEqualTo(copy));
    EXPECT_EQ(head.physicalLength(), 4); // exactly the new count
    // The storage is exactly full, so it has to grow while the same vector is also the source.
    head.append(head);                   // a vector may be appended to itself
    expectKnots(head, {0, 0, 0, 1, 0, 0, 0, 1});
}

TEST(KtGeKnotVector, Split)
{
    const KtGeKnotVector k = knotsOf({0, 0, 1, 2, 3});
    KtGeKnotVector head(0.5), tail(0.25);
    head.append(99);
    // The head takes the knots below 1.5 and then two copies of 1.5, and the tail starts with one
    // copy. The old 99 is dropped, but the head keeps its own tolerance.
    k.split(1.5, &head, 2, &tail, 1);
    expectKnots(head, {0, 0, 1, 1.5, 1.5});
    expectKnots(tail, {1.5, 2, 3});
    EXPECT_EQ(head.tolerance(), 0.5);

    // The counts are totals: the knot already at 1 is not added to them, so it appears once on
    // each side.
    k.split(1, &head, 1, &tail, 1);
    expectKnots(head, {0, 0, 1});
    expectKnots(tail, {1, 2, 3});

    k.split(1, &head, 1, nullptr, 1); // nothing without both outputs
    expectKnots(head, {0, 0, 1});
}

TEST(KtGeKnotVector, ConstructionAndAssignment)
{
    // Each knot is repeated twice in place, and the tolerance comes from the source vector.
    const KtGeKnotVector repeated(2, knotsOf({0, 1}, 1e-6));
    expectKnots(repeated, {0, 0, 1, 1});
    EXPECT_EQ(repeated.tolerance(), 1e-6);

    const KtGeKnotVector reserved(20, 4, kPvGeTestTol);
    EXPECT_TRUE(reserved.isEmpty());
    EXPECT_EQ(reserved.physicalLength(), 20);
    EXPECT_EQ(reserved.growLength(), 4);

    // Assignment keeps larger storage and the grow length, takes the tolerance.
    KtGeKnotVector target(20, 4, 0.1);
    target = knotsOf({1, 2, 3});
    expectKnots(target, {1, 2, 3});
    EXPECT_EQ(target.physicalLength(), 20);
    EXPECT_EQ(target.growLength(), 4);
    EXPECT_EQ(target.tolerance(), kPvGeTestTol);
    KtGeKnotVector small(0.1);
    small = knotsOf({1, 2, 3});
    EXPECT_EQ(small.physicalLength(), 3);
    small = small;
    expectKnots(small, {1, 2, 3});

    KtArray<double> values;
    values.append(5);
    // A plain array has no tolerance to pass on, so the one taken in the earlier assignment stays.
    small = values;
    expectKnots(small, {5});
    EXPECT_EQ(small.tolerance(), kPvGeTestTol);

    const KtGeKnotVector fromArray(values, 0.01);
    expectKnots(fromArray, {5});
    EXPECT_EQ(fromArray.tolerance(), 0.01);
}
