// The cull takes the boxes of entities and references through a translation, the identity of a
// plan view or a scaling onto the raster without the general matrix sums: the boxes must be
// those of the sums, bit for bit, since the cull's decisions and the extents it keeps follow
// from them.

#include "PvGiBoxTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The coordinates are compared as the decimal text of their 64-bit words: 0.0 and -0.0 then
// differ, and a NaN matches a NaN with the same bits, where == on doubles would answer the other
// way round in both cases.
std::string boxBits(const KtGeExtents3d &box)
{
    std::string out;
    for (const KtGePoint3d *p : {&box.minPoint(), &box.maxPoint()})
        for (int axis = 0; axis < 3; ++axis) {
            const double v = (*p)[axis];
            std::uint64_t word = 0;
            std::memcpy(&word, &v, sizeof word);
            out += std::to_string(word) + " ";
        }
    return out;
}

KtGeMatrix3d moveBy(double x, double y, double z, double scale = 1.0)
{
    KtGeMatrix3d m;
    m.entry[0][0] = scale;
    m.entry[1][1] = scale;
    m.entry[0][3] = x;
    m.entry[1][3] = y;
    m.entry[2][3] = z;
    return m;
}

// transformBy is the reference and pvGiTransformBox the code under test; each works on its own
// copy, because both change the box in place. The message prints the words of the box they started
// from.
void expectSameBox(const KtGeExtents3d &box, const KtGeMatrix3d &matrix)
{
    KtGeExtents3d general = box;
    general.transformBy(matrix);
    KtGeExtents3d shortened = box;
    pvGiTransformBox(shortened, matrix);
    EXPECT_EQ(boxBits(shortened), boxBits(general)) << "from " << boxBits(box);
}

} // namespace

TEST(PvGiBoxTransform, AMovedOrScaledBoxIsTheBoxOfTheMatrixSumsBitForBit)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const std::vector<KtGeExtents3d> boxes = {
            {KtGePoint3d(1, 2, 0), KtGePoint3d(4, 3, 0)},
            {KtGePoint3d(-7.25, -3.5, 0), KtGePoint3d(-1, -0.5, 0)},
            {KtGePoint3d(-2, -1, -3), KtGePoint3d(5, 6, 7)},
            {KtGePoint3d(-0.0, 0.0, -0.0), KtGePoint3d(0.0, -0.0, -0.0)},
            {KtGePoint3d(-0.0, -2, -0.0), KtGePoint3d(3, -0.0, 0.0)},
            {KtGePoint3d(0.1, 0.2, 0.3), KtGePoint3d(0.3, 0.7, 0.30000000000000004)},
            {KtGePoint3d(1e-300, 5, 0), KtGePoint3d(2e-300, 5, 1e-250)},
            {KtGePoint3d(123456.789, 98765.4321, 0), KtGePoint3d(123456.789, 98765.4321, 0)},
            {KtGePoint3d(-1e308, 0, 0), KtGePoint3d(1e308, 1, 0)},
            {KtGePoint3d(-kInf, 0, 0), KtGePoint3d(1, 1, 0)},
            {KtGePoint3d(0, kNaN, 0), KtGePoint3d(1, 1, 0)},
            {KtGePoint3d(-0.0, -0.0, -0.0), KtGePoint3d(1e-100, 1e-100, 0.0)},
            {KtGePoint3d(5, 5, 0), KtGePoint3d(1, 1, 0)}, // reversed
            KtGeExtents3d(),                              // empty
    };
    // With == these entries are equal to the zeros of the identity, yet their sign takes part in
    // the sums and can decide the sign of a zero result.
    KtGeMatrix3d negativeZeros;
    negativeZeros.entry[0][1] = -0.0;
    negativeZeros.entry[2][0] = -0.0;
    negativeZeros.entry[3][1] = -0.0;
    KtGeMatrix3d mirrored;
    mirrored.entry[0][0] = -2.0;
    KtGeMatrix3d uneven = moveBy(3, -4, 0.5);
    uneven.entry[0][0] = 2.0;
    uneven.entry[1][1] = 0.5;
    uneven.entry[2][2] = 3.0;
    // x becomes 10 - y and y becomes x, so each range of the result comes from the other axis: the
    // first box, x 1..4 and y 2..3, goes to x 7..8 and y 1..4.
    KtGeMatrix3d quarter;
    quarter.entry[0][0] = 0.0;
    quarter.entry[0][1] = -1.0;
    quarter.entry[1][0] = 1.0;
    quarter.entry[1][1] = 0.0;
    quarter.entry[0][3] = 10.0;
    // Only the last row differs from the default matrix, so a check of the upper rows alone would
    // take this one for a plain move.
    KtGeMatrix3d projective;
    projective.entry[3][0] = 0.5;
    // Some pairs leave the finite range: 1e300 times 1e308 overflows to infinity, 1e-300 times
    // 1e-300 underflows to zero, and an infinite move added to -infinity gives NaN.
    const std::vector<KtGeMatrix3d> matrices = {
            KtGeMatrix3d(),
            moveBy(300, 60, 0),
            moveBy(-300, -60, 0),
            moveBy(-1, -2, 0),
            moveBy(0, -0.0, 0),
            moveBy(-0.0, -0.0, -0.0),
            moveBy(1e-310, 0, -5),
            moveBy(1e300, -1e300, 0),
            moveBy(0.1, 0.7, 0.2),
            moveBy(kInf, 0, 0),
            negativeZeros,
            mirrored,
            uneven,
            quarter,
            projective,
            moveBy(959.5, 539.5, 0, 0.0871),
            moveBy(0, 0, 0, 1e-300),
            moveBy(-0.0, -0.0, -0.0, 1e-300),
            moveBy(1, 1, 0, 1e300),
            moveBy(-5, 0, 0, 0.0),
    };
    for (const KtGeMatrix3d &matrix : matrices)
        for (const KtGeExtents3d &box : boxes)
            expectSameBox(box, matrix);

    // Coordinates drawn from zeros of both signs, small integers, fractions and far values,
    // against translations of the same kinds.
    std::mt19937_64 random(117);
    const auto pick = [&random]() {
        switch (random() % 6) {
        case 0:
            return 0.0;
        case 1:
            return -0.0;
        case 2:
            return static_cast<double>(static_cast<int>(random() % 21) - 10);
        case 3:
            return std::uniform_real_distribution<double>(-1.0, 1.0)(random);
        case 4:
            return std::uniform_real_distribution<double>(-1e6, 1e6)(random);
        default:
            // The exponent runs from -1000 to 999, so magnitudes reach from near the bottom to
            // near the top of the range of a double.
            return std::ldexp(std::uniform_real_distribution<double>(-1.0, 1.0)(random),
                              static_cast<int>(random() % 2000) - 1000);
        }
    };
    for (int round = 0; round < 20000; ++round) {
        KtGePoint3d low(pick(), pick(), pick());
        KtGePoint3d high(pick(), pick(), pick());
        // Every fourth round leaves the corners as drawn, so that boxes reversed on some axes are
        // compared too.
        if (round % 4 != 0)
            for (int axis = 0; axis < 3; ++axis)
                if (high[axis] < low[axis])
                    std::swap(low[axis], high[axis]);
        // A third of the rounds are pure moves; the others scale by a drawn magnitude, which may
        // be 0 but not negative.
        const double scale = round % 3 == 0 ? 1.0 : std::fabs(pick());
        expectSameBox(KtGeExtents3d(low, high), moveBy(pick(), pick(), pick(), scale));
        // Stops at the first failing round, which could otherwise be followed by thousands of
        // similar messages.
        if (HasFailure())
            break;
    }
}
