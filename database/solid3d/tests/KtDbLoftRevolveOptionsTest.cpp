// The loft and revolve options: defaults, values that copy, and the checks that are not provided.

#include "KtDbLoftOptions.h"
#include "KtDbRevolveOptions.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

#include <gtest/gtest.h>

TEST(KtDbLoftOptions, DefaultsCopiesAndChecks)
{
    KtDbLoftOptions options;
    // Both draft angles start at a right angle, half of pi, while their magnitudes start at zero.
    // The comparison is exact, so the default must be this very double.
    EXPECT_EQ(options.draftStart(), 1.5707963267948966);
    EXPECT_EQ(options.draftEnd(), 1.5707963267948966);
    EXPECT_EQ(options.draftStartMag(), 0.0);
    EXPECT_EQ(options.draftEndMag(), 0.0);
    EXPECT_EQ(options.normal(), KtDbLoftOptions::kNoNormal);
    EXPECT_FALSE(options.arcLengthParam());
    EXPECT_TRUE(options.noTwist());
    EXPECT_TRUE(options.alignDirection());
    EXPECT_TRUE(options.simplify());
    EXPECT_FALSE(options.closed());
    EXPECT_FALSE(options.ruled());
    EXPECT_TRUE(options.virtualGuide());

    options.setDraftStart(0.25);
    options.setDraftEndMag(3.0);
    // The number goes in through a cast and must come back as 7 from the copy, so the test does
    // not depend on a named option.
    options.setNormal(static_cast<KtDbLoftOptions::NormalOption>(7));
    options.setClosed(true);
    options.setVirtualGuide(false);
    KtDbLoftOptions copy(options);
    // The source changes after the copy was made. The copy must still say 0.25, which shows that
    // the two share no state.
    options.setDraftStart(0.5);
    EXPECT_EQ(copy.draftStart(), 0.25);
    EXPECT_EQ(copy.draftEndMag(), 3.0);
    EXPECT_EQ(static_cast<int>(copy.normal()), 7);
    EXPECT_TRUE(copy.closed());
    EXPECT_FALSE(copy.virtualGuide());
    KtDbLoftOptions assigned;
    assigned = copy;
    // The same proof for assignment, the other way round: changing the source leaves the assigned
    // object closed.
    copy.setClosed(false);
    EXPECT_TRUE(assigned.closed());
    EXPECT_EQ(assigned.draftStart(), 0.25);

    // Both arrays stay empty. The check of the whole loft answers that it is not built, while the
    // checks of single parts refuse the same empty arrays, or a null path, as invalid input.
    KtArray<KtDbEntity *> sections;
    KtArray<KtDbEntity *> guides;
    bool open = false, closed = false, planar = false;
    EXPECT_EQ(options.setOptionsFromSysvars(), Tavo::eNotImplementedYet);
    EXPECT_EQ(options.setSysvarsFromOptions(), Tavo::eNotImplementedYet);
    EXPECT_EQ(options.checkOptions(), Tavo::eNotImplementedYet);
    EXPECT_EQ(options.checkLoftCurves(sections, guides, nullptr, open, closed, planar),
              Tavo::eNotImplementedYet);
    EXPECT_EQ(options.checkCrossSectionCurves(sections, open, closed, planar), Tavo::eInvalidInput);
    EXPECT_EQ(options.checkGuideCurves(guides), Tavo::eInvalidInput);
    EXPECT_EQ(options.checkPathCurve(nullptr), Tavo::eInvalidInput);
    // The failed checks leave the options and the flags as they were.
    EXPECT_EQ(options.draftStart(), 0.5);
    EXPECT_FALSE(open || closed || planar);
}

TEST(KtDbRevolveOptions, DefaultsCopiesAndCheck)
{
    KtDbRevolveOptions options;
    EXPECT_EQ(options.draftAngle(), 0.0);
    EXPECT_EQ(options.twistAngle(), 0.0);
    EXPECT_FALSE(options.closeToAxis());
    options.setDraftAngle(0.1);
    options.setTwistAngle(0.2);
    options.setCloseToAxis(true);
    KtDbRevolveOptions copy(options);
    // Changed after the copy, so 0.1 in the copy shows that it holds its own values.
    options.setDraftAngle(0.3);
    EXPECT_EQ(copy.draftAngle(), 0.1);
    EXPECT_EQ(copy.twistAngle(), 0.2);
    EXPECT_TRUE(copy.closeToAxis());
    KtDbRevolveOptions assigned;
    assigned = copy;
    copy.setTwistAngle(0.0);
    EXPECT_EQ(assigned.twistAngle(), 0.2);
    bool closed = false, onAxis = false, planar = false;
    // The null curve is not reported as invalid, unlike the null path of the loft options: this
    // check answers before it looks at its input.
    EXPECT_EQ(options.checkRevolveCurve(nullptr, KtGePoint3d(), KtGeVector3d(0, 0, 1), closed,
                                        onAxis, planar),
              Tavo::eNotImplementedYet);
}
