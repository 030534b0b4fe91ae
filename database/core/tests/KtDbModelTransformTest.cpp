#include "KtDbModelTransform.h"

#include "KtDbConversionMeter.h"
#include "KtDbGlobals.h"
#include "KtGeCoordinateSystem.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

KtGeMatrix3d translationBy(double x, double y, double z)
{
    return KtGeMatrix3d::translation(KtGeVector3d(x, y, z));
}

void expectMatrixEq(const KtGeMatrix3d &actual, const KtGeMatrix3d &expected)
{
    for (unsigned int row = 0; row < 4; ++row) {
        for (unsigned int col = 0; col < 4; ++col)
            EXPECT_DOUBLE_EQ(actual(row, col), expected(row, col)) << row << ", " << col;
    }
}

} // namespace

TEST(KtDbModelTransformTest, PushPopAndSwitchingRestoreTheFormerTransform)
{
    KtDbModelTransform transform;
    transform.setModelTransfrom(translationBy(1, 0, 0));
    const KtGeMatrix3d before = transform.current();

    EXPECT_TRUE(transform.pushModelTransform(translationBy(0, 2, 0)));
    EXPECT_TRUE(transform.pushModelTransform(KtGeMatrix3d::scaling(2.0)));
    // The pushed matrix applies after the current one: (1, 2, 0) scaled by 2.
    expectMatrixEq(transform.current(), KtGeMatrix3d::scaling(2.0) * translationBy(1, 2, 0));
    EXPECT_EQ(transform.depth(), 3u);
    EXPECT_TRUE(transform.popModelTransform());
    EXPECT_TRUE(transform.popModelTransform());
    expectMatrixEq(transform.current(), before);

    transform.enableModelTransform(false);
    expectMatrixEq(transform.current(), KtGeMatrix3d::kIdentity);
    transform.enableModelTransform(true);
    expectMatrixEq(transform.current(), before);

    // The last pop, and switching on with an empty stack, change nothing.
    EXPECT_TRUE(transform.popModelTransform());
    const KtGeMatrix3d bottom = transform.current();
    EXPECT_FALSE(transform.popModelTransform());
    transform.enableModelTransform(true);
    expectMatrixEq(transform.current(), bottom);
}

TEST(KtDbModelTransformTest, CompoundTransformMapsTheBasePointAndScales)
{
    struct Case
    {
        const char *name;
        KtGeVector3d scale;
        double oblique; // radians; NAN for none
        double expected[3][4];
    };

    const double none = std::nan("");
    const Case cases[] = {
            {"unit scale", {1, 1, 1}, none, {{1, 0, 0, -1}, {0, 1, 0, -2}, {0, 0, 1, -3}}},
            {"X doubled", {2, 1, 1}, none, {{2, 0, 0, -1}, {0, 1, 0, -2}, {0, 0, 1, -3}}},
            // Within 1e-6 of 1 a factor is left alone.
            {"just within", {1.0000005, 1, 1}, none, {{1, 0, 0, -1}, {0, 1, 0, -2}, {0, 0, 1, -3}}},
            {"just beyond",
             {1.000002, 1, 1},
             none,
             {{1.000002, 0, 0, -1}, {0, 1, 0, -2}, {0, 0, 1, -3}}},
            // tan(pi/4) = 1 shears X by Y, translation included.
            {"oblique 45 degrees",
             {1, 1, 1},
             std::atan(1.0),
             {{1, 1, 0, -3}, {0, 1, 0, -2}, {0, 0, 1, -3}}},
    };
    const KtGeCoordinateSystem cs(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0),
                                  KtGeVector3d(0, 1, 0));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbModelTransform transform;
        transform.compoundModelTransform(cs, c.scale, std::isnan(c.oblique) ? nullptr : &c.oblique,
                                         KtGePoint3d(1, 2, 3));
        for (unsigned int row = 0; row < 3; ++row) {
            for (unsigned int col = 0; col < 4; ++col)
                EXPECT_NEAR(transform.current()(row, col), c.expected[row][col], 1e-12)
                        << row << ", " << col;
        }
        EXPECT_EQ(transform.depth(), 0u);
    }
}

TEST(KtDbModelTransformTest, ConversionsOfPointsAndVectors)
{
    KtDbModelTransform transform;
    transform.setModelTransfrom(KtGeMatrix3d::scaling(2.0));
    transform.translation(KtGeVector3d(10, 20, 30));
    const double in[3] = {1, 2, 3};
    double out[3];
    transform.modelToWcs(in, out, false);
    EXPECT_DOUBLE_EQ(out[0], 12);
    EXPECT_DOUBLE_EQ(out[1], 24);
    EXPECT_DOUBLE_EQ(out[2], 36);
    transform.modelToWcs(in, out, true);
    EXPECT_DOUBLE_EQ(out[0], 2);
    EXPECT_DOUBLE_EQ(out[2], 6);

    const double world[3] = {12, 24, 36};
    transform.wcsToModel(world, out, false);
    EXPECT_DOUBLE_EQ(out[0], 1);
    EXPECT_DOUBLE_EQ(out[1], 2);
    EXPECT_DOUBLE_EQ(out[2], 3);
}

TEST(KtDbModelTransformTest, GlobalsOwnAnIdentityTransformAndNoColorTable)
{
    KtDbGlobals globals;
    ASSERT_NE(globals.modelTransform(), nullptr);
    expectMatrixEq(globals.modelTransform()->current(), KtGeMatrix3d::kIdentity);
    EXPECT_EQ(globals.getLayerColorTable(), nullptr);
    EXPECT_EQ(getDefaultGlobals()->getLayerColorTable(), nullptr);
}

TEST(KtDbVisualStyleDefVSChkTest, OnlyExactBuiltInNamesAreFound)
{
    const struct
    {
        const wchar_t *name;
        std::uint32_t type;
    } cases[] = {
            {L"shaded", 27},
            {L"shaded with edges", 26},
            {L"flat", 0},
            {L"dim", 11},
            {L"x-ray", 25},
            {L"Shaded", 0xFFFFFFFFu},
            {L"3dwireframe", 0xFFFFFFFFu},
            {L"shaded ", 0xFFFFFFFFu},
            {nullptr, 0xFFFFFFFFu},
    };

    for (const auto &c : cases)
        EXPECT_EQ(KtDbVisualStyleDefVSChk::Search(c.name), c.type)
                << (c.name ? std::wstring(c.name).size() : 0);
}
