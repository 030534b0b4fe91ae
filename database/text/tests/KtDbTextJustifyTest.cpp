// Single-line text: justification measured with a font whose characters are boxes.

#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbImpText.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtFont.h"
#include "KtFontServices.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGiGeometry.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvDbTestHost.h"
#include "PvDbTextBoxFont.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks where single-line text ends up after justification, using a font in which a character is
// 0.6 wide per unit of height, so "AB" at height 1 measures 1.2. Some tests keep the text outside
// the database and call adjustAlignment themselves, after the modes and points are set. Others
// append the text, close it and reopen it for read, because closing runs the same adjustment.
// Expected values can therefore be worked out from the string, height and width factor.
class KtDbTextJustifyTest : public PvDbTextBoxFixture
{
protected:
    /// The insertion point after justifying "AB" (height 1) about (10, 0).
    KtGePoint3d justified(KtDb::TextHorzMode h, KtDb::TextVertMode v)
    {
        // The text starts at the origin and is not appended, so the database has to be handed to
        // adjustAlignment. Any offset in the returned position comes from the alignment step.
        KtDbText text(KtGePoint3d(0, 0, 0), L"AB", KtDbObjectId::kNull, 1.0, 0.0);
        EXPECT_EQ(text.setHorizontalMode(h), Tavo::eOk);
        EXPECT_EQ(text.setVerticalMode(v), Tavo::eOk);
        EXPECT_EQ(text.setAlignmentPoint(KtGePoint3d(10, 0, 0)), Tavo::eOk);
        EXPECT_EQ(text.adjustAlignment(db.get()), Tavo::eOk);
        return text.position();
    }
};

} // namespace

TEST_F(KtDbTextJustifyTest, RightEndsAtTheAlignmentPointAndCenterHalfway)
{
    const KtGePoint3d right = justified(KtDb::kTextRight, KtDb::kTextBase);
    const KtGePoint3d center = justified(KtDb::kTextCenter, KtDb::kTextBase);
    // Two characters of width 0.6 at height 1.
    EXPECT_NEAR(right.x, 10.0 - 1.2, 1e-9);
    // Centring moves the insertion point back by half the width: 10 - 1.2 / 2 = 9.4.
    EXPECT_NEAR(center.x, 10.0 - 0.6, 1e-9);
    EXPECT_NEAR(right.y, 0.0, 1e-12);
    // Left with top is not a default alignment, so the alignment point still governs. The x stays
    // at 10 and the baseline drops by the height, from 0 to -1.
    const KtGePoint3d top = justified(KtDb::kTextLeft, KtDb::kTextTop);
    EXPECT_NEAR(top.x, 10.0, 1e-12);
    EXPECT_NEAR(top.y, -1.0, 1e-12);
}

TEST_F(KtDbTextJustifyTest, AlignedAndFitSpanTheTwoPoints)
{
    // Align mode scales the height until the text spans both points and leaves the width factor at
    // 1. At height 1 the text is 1.2 wide and the points are 12 apart, so the height becomes 10.
    KtDbText aligned(KtGePoint3d(0, 0, 0), L"AB", KtDbObjectId::kNull, 1.0, 0.0);
    ASSERT_EQ(aligned.setHorizontalMode(KtDb::kTextAlign), Tavo::eOk);
    ASSERT_EQ(aligned.setAlignmentPoint(KtGePoint3d(12, 0, 0)), Tavo::eOk);
    ASSERT_EQ(aligned.adjustAlignment(db.get()), Tavo::eOk);
    EXPECT_NEAR(aligned.rotation(), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(aligned.widthFactor(), 1.0);
    EXPECT_NEAR(aligned.height(), 12.0 / 1.2, 1e-9);

    // Fit mode keeps the height and stretches the characters. At height 2 the text is 2.4 wide, so
    // covering 12 units takes a width factor of 5. The second point lies straight up, which gives
    // the quarter turn.
    KtDbText fit(KtGePoint3d(0, 0, 0), L"AB", KtDbObjectId::kNull, 2.0, 0.0);
    ASSERT_EQ(fit.setHorizontalMode(KtDb::kTextFit), Tavo::eOk);
    ASSERT_EQ(fit.setAlignmentPoint(KtGePoint3d(0, 12, 0)), Tavo::eOk);
    ASSERT_EQ(fit.adjustAlignment(db.get()), Tavo::eOk);
    EXPECT_NEAR(fit.rotation(), 3.141592653589793 / 2, 1e-12);
    EXPECT_NEAR(fit.widthFactor(), 12.0 / 2.4, 1e-9);
    EXPECT_DOUBLE_EQ(fit.height(), 2.0);

    // The same points: rotation 0 and width factor 1, both points kept.
    ASSERT_EQ(fit.setAlignmentPoint(KtGePoint3d(0, 0, 0)), Tavo::eOk);
    ASSERT_EQ(fit.adjustAlignment(db.get()), Tavo::eOk);
    // Coinciding points give neither a direction nor a length, so the quarter turn and the factor
    // 5 of the previous call must be replaced, not kept.
    EXPECT_EQ(fit.rotation(), 0.0);
    EXPECT_EQ(fit.widthFactor(), 1.0);

    KtDbText bad;
    // The setter accepts the out-of-range mode; the error appears when adjustAlignment has to act
    // on it.
    ASSERT_EQ(bad.setHorizontalMode(static_cast<KtDb::TextHorzMode>(6)), Tavo::eOk);
    EXPECT_EQ(bad.adjustAlignment(db.get()), Tavo::eInvalidInput);
}

TEST_F(KtDbTextJustifyTest, ClosingACentredTextCentresItOnItsInsertionPoint)
{
    // No alignment point is set before closing. The insertion point (5, 1) takes that role, and
    // the position then moves left by half of 1.2, to x = 4.4.
    auto *text = new KtDbText(KtGePoint3d(5, 1, 0), L"AB", KtDbObjectId::kNull, 1.0, 0.0);
    ASSERT_EQ(text->setHorizontalMode(KtDb::kTextCenter), Tavo::eOk);
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, text), Tavo::eOk);
    ASSERT_EQ(text->close(), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    auto *back = KtDbText::cast(object);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->alignmentPoint().isEqualTo(KtGePoint3d(5, 1, 0)));
    EXPECT_NEAR(back->position().x, 5.0 - 0.6, 1e-9);
    (void)object->close();
}

TEST_F(KtDbTextJustifyTest, BoundingPointsTurnWithTheRotation)
{
    // With a quarter turn the writing direction is +Y and the up direction is -X. From the
    // insertion point (1, 1) the right end lies at y = 1 + 1.2 = 2.2 and the top at x = 1 - 1 = 0;
    // z stays 2.
    KtDbText text(KtGePoint3d(1, 1, 2), L"AB", KtDbObjectId::kNull, 1.0, 3.141592653589793 / 2);
    KtArray<KtGePoint3d> points;
    static_cast<KtDbImpText *>(KtDbSystemInternals::getImpObject(&text))->getBoundingPoints(points);
    ASSERT_EQ(points.length(), 4);
    // Upper left, upper right, lower left, lower right of a 1.2 by 1 box, turned a quarter.
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(0, 1, 2)));
    EXPECT_TRUE(points[1].isEqualTo(KtGePoint3d(0, 2.2, 2)));
    EXPECT_TRUE(points[2].isEqualTo(KtGePoint3d(1, 1, 2)));
    EXPECT_TRUE(points[3].isEqualTo(KtGePoint3d(1, 2.2, 2)));
}

TEST_F(KtDbTextJustifyTest, ClosingAnAlignedOrFitTextWithOnePointKeepsItsSize)
{
    struct Case
    {
        KtDb::TextHorzMode mode;
        double height;
        double widthFactor;
    };

    // Neither case sets an alignment point, so there is no span to scale to. Height and width
    // factor must survive the close.
    for (const Case &c : {Case{KtDb::kTextAlign, 2.5, 1.0}, Case{KtDb::kTextFit, 2.0, 1.5}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto *text = new KtDbText(KtGePoint3d(3, 4, 0), L"AB", KtDbObjectId::kNull, c.height, 0.0);
        ASSERT_EQ(text->setHorizontalMode(c.mode), Tavo::eOk);
        ASSERT_EQ(text->setWidthFactor(c.widthFactor), Tavo::eOk);
        KtDbObjectId id;
        ASSERT_EQ(db->addKtDbObject(id, text), Tavo::eOk);
        ASSERT_EQ(text->close(), Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        auto *back = KtDbText::cast(object);
        ASSERT_NE(back, nullptr);
        // The alignment point goes to the end of the text as it stands.
        const double width = 1.2 * c.height * c.widthFactor;
        // For align the width is 1.2 * 2.5 * 1 = 3, so the point lands at x = 6; for fit it is 1.2
        // * 2 * 1.5 = 3.6, giving 6.6.
        EXPECT_TRUE(back->alignmentPoint().isEqualTo(KtGePoint3d(3 + width, 4, 0)));
        EXPECT_NEAR(back->height(), c.height, 1e-9);
        EXPECT_NEAR(back->widthFactor(), c.widthFactor, 1e-9);
        EXPECT_NEAR(back->rotation(), 0.0, 1e-12);
        (void)object->close();
    }
}
