// Editing multiline text: grips and what dragging them does to the box, snaps, transforms with
// MIRRTEXT, intersections, annotation-scale data and database defaults.

#include "KtDbDatabase.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbMTextImp.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectContextDataImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGiTextStyle.h"
#include "PvDbTextBoxFont.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// The cast is unchecked and relies on the implementation object behind a KtDbMText being a
// KtDbMTextImp. The pointer is borrowed and must not outlive the text.
KtDbMTextImp *mtextEditImp(KtDbMText &text)
{
    return static_cast<KtDbMTextImp *>(KtDbSystemInternals::getImpObject(&text));
}

KtArray<int> mtextEditIndices(std::initializer_list<int> values)
{
    KtArray<int> indices;
    for (int value : values)
        indices.append(value);
    return indices;
}

// EXPECT_EQ is used because a googletest ASSERT cannot stand in a function that returns a value. A
// failed query therefore still returns the array, and callers assert its length before they index
// it.
KtArray<KtGePoint3d> mtextEditGrips(const KtDbMText &text)
{
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    EXPECT_EQ(text.getGripPoints(grips, modes, ids), Tavo::eOk);
    return grips;
}

/// A record whose scale the test sets.
class MTextEditScaledData : public KtDbMTextObjectContextData
{
public:
    explicit MTextEditScaledData(double scale) : m_scale(scale) {}

    Tavo::ErrorStatus getScale(double &scale) const override
    {
        scale = m_scale;
        return Tavo::eOk;
    }

    KtDbMTextObjectContextDataImp *imp()
    {
        return static_cast<KtDbMTextObjectContextDataImp *>(
                KtDbSystemInternals::getImpObject(this));
    }

private:
    double m_scale;
};

/// A text 10 wide with no defined height and no contents: the box is as high as the text
/// height, 4.
class KtDbMTextEditTest : public PvEntityDatabaseTest
{
protected:
    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        setBox(text, KtDbMText::kTopLeft);
    }

    // An ASSERT here leaves only this helper and not the calling test, so after a failed setter
    // the caller still goes on with a partly set text.
    static void setBox(KtDbMText &t, KtDbMText::AttachmentPoint attachment)
    {
        ASSERT_EQ(t.setWidth(10.0), Tavo::eOk);
        ASSERT_EQ(t.setTextHeight(4.0), Tavo::eOk);
        ASSERT_EQ(t.setAttachment(attachment), Tavo::eOk);
    }

    KtDbMText text;
};

} // namespace

TEST_F(KtDbMTextEditTest, TheGripsAreTheBoxCornersAndTheLocation)
{
    const KtArray<KtGePoint3d> grips = mtextEditGrips(text);
    // The order is top left, top right, bottom right, bottom left, then the location. With a
    // top-left attachment the location falls on the first corner, so the fifth point repeats the
    // first.
    const KtGePoint3d expected[5] = {{0, 0, 0}, {10, 0, 0}, {10, -4, 0}, {0, -4, 0}, {0, 0, 0}};
    ASSERT_EQ(grips.length(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(grips[i].isEqualTo(expected[i])) << i;

    // Turned a quarter about Z and centred at (1, 2): the corners turn with the text.
    ASSERT_EQ(text.setRotation(3.141592653589793 / 2.0), Tavo::eOk);
    ASSERT_EQ(text.setAttachment(KtDbMText::kMiddleCenter), Tavo::eOk);
    ASSERT_EQ(text.setLocation(KtGePoint3d(1, 2, 0)), Tavo::eOk);
    // Middle centre puts the unturned top-left corner at (-5, 2) from the location. A quarter turn
    // makes that (-2, -5), and adding (1, 2) gives (-1, -3). The bottom-right corner goes from (5,
    // -2) to (2, 5) and so to (3, 7).
    const KtArray<KtGePoint3d> turned = mtextEditGrips(text);
    ASSERT_EQ(turned.length(), 5);
    EXPECT_TRUE(turned[0].isEqualTo(KtGePoint3d(-1, -3, 0)));
    EXPECT_TRUE(turned[2].isEqualTo(KtGePoint3d(3, 7, 0)));

    KtDbMText narrow;
    ASSERT_EQ(narrow.setLocation(KtGePoint3d(1, 2, 3)), Tavo::eOk);
    const KtArray<KtGePoint3d> single = mtextEditGrips(narrow);
    ASSERT_EQ(single.length(), 1);
    EXPECT_TRUE(single[0].isEqualTo(KtGePoint3d(1, 2, 3)));
}

namespace {
class KtDbMTextEditStyledTest : public PvEntityDatabaseTest
{
protected:
    KtDbMTextEditStyledTest() : PvEntityDatabaseTest(true) {}
};
} // namespace

TEST_F(KtDbMTextEditStyledTest, VerticalTextTakesItsBoxAcrossFromTheDefinedHeight)
{
    KtDbMText vertical;
    ASSERT_EQ(vertical.setTextStyle(db->textstyle()), Tavo::eOk);
    ASSERT_EQ(vertical.setWidth(10.0), Tavo::eOk);
    ASSERT_EQ(vertical.setHeight(6.0), Tavo::eOk);
    ASSERT_EQ(vertical.setFlowDirection(KtDbMText::kTtoB), Tavo::eOk);
    // Width 10 now runs down and the defined height 6 runs across, so the top-right corner is at x
    // = 6 and the bottom-right one at (6, -10).
    const KtArray<KtGePoint3d> grips = mtextEditGrips(vertical);
    ASSERT_EQ(grips.length(), 5);
    EXPECT_TRUE(grips[1].isEqualTo(KtGePoint3d(6, 0, 0)));
    EXPECT_TRUE(grips[2].isEqualTo(KtGePoint3d(6, -10, 0)));
    // Dragging the bottom-right corner: across grows the defined height, down the width.
    ASSERT_EQ(vertical.moveGripPointsAt(mtextEditIndices({2}), KtGeVector3d(1, -2, 0)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(vertical.height(), 7.0);
    EXPECT_DOUBLE_EQ(vertical.width(), 12.0);

    // The same text flowing left to right is horizontal.
    ASSERT_EQ(vertical.setFlowDirection(KtDbMText::kLtoR), Tavo::eOk);
    // The change of flow does not swap the stored numbers. The width is still 12 and now lies
    // across, so the top-right corner moves to x = 12.
    const KtArray<KtGePoint3d> across = mtextEditGrips(vertical);
    ASSERT_EQ(across.length(), 5);
    EXPECT_TRUE(across[1].isEqualTo(KtGePoint3d(12, 0, 0)));
}

TEST_F(KtDbMTextEditTest, DraggingGripsResizesTheBoxAndMovesTheLocationByAttachment)
{
    // Each row starts from the 10 by 4 box at the origin, drags the listed grips together by one
    // offset and gives the size and location expected afterwards. Rows that leave the height alone
    // expect 4, the box height, although setBox defines no height.
    struct Case
    {
        KtDbMText::AttachmentPoint attachment;
        std::vector<int> indices;
        KtGeVector3d offset;
        double width;
        double height;
        KtGePoint3d location;
    };

    // The size changes by the full offset, and the location follows by a share set by the
    // attachment: nothing when it lies on the opposite side, half at the centre, the full offset
    // on the dragged side. Dragging the top-right corner of a middle-centre text by (2, 2) gives
    // 12 by 6 and moves the location by (1, 1). An offset along a dragged edge does nothing. In
    // the row past zero the width would be 10 - 14 = -4 and is held at 0, yet the location takes
    // half of -14.
    const Case cases[] = {
            {KtDbMText::kTopLeft, {2}, {2, -1, 0}, 12, 5, {0, 0, 0}},
            {KtDbMText::kMiddleCenter, {1}, {2, 2, 0}, 12, 6, {1, 1, 0}},
            {KtDbMText::kMiddleCenter, {3}, {0, 0, 2}, 10, 4, {0, 0, 1}},
            // The right edge of a middle-right text: outward grows it and the location follows.
            {KtDbMText::kMiddleRight, {1, 2}, {3, 0, 0}, 13, 4, {3, 0, 0}},
            {KtDbMText::kMiddleRight, {1, 2}, {0, 3, 0}, 10, 4, {0, 0, 0}},
            {KtDbMText::kTopCenter, {2, 3}, {0, -2, 0}, 10, 6, {0, 0, 0}},
            {KtDbMText::kTopCenter, {0, 1}, {0, 2, 0}, 10, 6, {0, 2, 0}},
            {KtDbMText::kMiddleCenter, {0, 3}, {-2, 0, 0}, 12, 4, {-1, 0, 0}},
            // Three grips: the one left out stays, its opposite moves.
            {KtDbMText::kTopLeft, {0, 1, 2}, {2, -1, 0}, 12, 3, {0, 0, 0}},
            {KtDbMText::kMiddleCenter, {1, 2, 3}, {-2, -2, 0}, 8, 6, {-1, -1, 0}},
            {KtDbMText::kTopCenter, {1, 2, 3}, {2, 0, 0}, 12, 4, {1, 0, 0}},
            // Past zero the size stops at 0 while the location still moves.
            {KtDbMText::kMiddleCenter, {1}, {-14, 0, 0}, 0, 4, {-7, 0, 0}},
            // The corner on the location of a top-left text has no box rule.
            {KtDbMText::kTopLeft, {0}, {1, 1, 0}, 10, 4, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        KtDbMText t;
        setBox(t, c.attachment);
        KtArray<int> indices;
        for (int index : c.indices)
            indices.append(index);
        ASSERT_EQ(t.moveGripPointsAt(indices, c.offset), Tavo::eOk);
        EXPECT_NEAR(t.width(), c.width, 1e-9) << c.attachment << " " << c.indices[0];
        EXPECT_NEAR(t.height(), c.height, 1e-9) << c.attachment << " " << c.indices[0];
        EXPECT_TRUE(t.location().isEqualTo(c.location))
                << c.attachment << " " << c.indices[0] << ": " << t.location().x << " "
                << t.location().y << " " << t.location().z;
    }
}

TEST_F(KtDbMTextEditTest, TheLocationGripFourGripsOrASingleGripTranslate)
{
    // Grip 4 outranks a corner chosen with it, and the four corners together leave no side fixed,
    // so the whole text moves by the offset and the width stays 10.
    for (const std::vector<int> &selection :
         std::vector<std::vector<int>>{{4}, {0, 4}, {0, 1, 2, 3}}) {
        KtDbMText t;
        setBox(t, KtDbMText::kTopLeft);
        KtArray<int> indices;
        for (int index : selection)
            indices.append(index);
        ASSERT_EQ(t.moveGripPointsAt(indices, KtGeVector3d(2, 3, 0)), Tavo::eOk);
        EXPECT_TRUE(t.location().isEqualTo(KtGePoint3d(2, 3, 0)));
        EXPECT_DOUBLE_EQ(t.width(), 10.0);
    }
    // With no width set, grip 0 is the location and not a corner, so dragging it moves the text,
    // unlike grip 0 of a top-left box.
    KtDbMText unwrapped;
    ASSERT_EQ(unwrapped.moveGripPointsAt(mtextEditIndices({0}), KtGeVector3d(1, 1, 0)), Tavo::eOk);
    EXPECT_TRUE(unwrapped.location().isEqualTo(KtGePoint3d(1, 1, 0)));

    // An empty selection and a default-constructed offset are both errors. Each is tried with the
    // other argument valid, so the error cannot come from the wrong check.
    EXPECT_EQ(text.moveGripPointsAt(KtArray<int>(), KtGeVector3d(1, 0, 0)), Tavo::eInvalidInput);
    EXPECT_EQ(text.moveGripPointsAt(mtextEditIndices({2}), KtGeVector3d()), Tavo::eInvalidInput);
    // An index that names no grip changes nothing.
    ASSERT_EQ(text.moveGripPointsAt(mtextEditIndices({7, 9}), KtGeVector3d(1, 1, 0)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(text.width(), 10.0);
    EXPECT_TRUE(text.location().isEqualTo(KtGePoint3d::kOrigin));
}

TEST_F(KtDbMTextEditTest, MirroringKeepsTheTextReadableUnlessMirrtextIsOn)
{
    struct Case
    {
        bool mirrtext;
        KtGeVector3d planeNormal;
        KtGeVector3d direction;
        KtGeVector3d normal;
        int attachment;
    };

    // With MIRRTEXT off the box still lands on its mirror image, but the direction and normal
    // stay, so the attachment has to change. Mirroring in X takes the box from x = 0..10 to
    // -10..0, which leaves the location at its top-right corner. Mirroring in Y takes it from y =
    // -4..0 to 0..4, which makes the location the bottom-left corner. With MIRRTEXT on, the
    // direction and normal flip and the attachment stays.
    const Case cases[] = {
            {false, KtGeVector3d::kXAxis, {1, 0, 0}, {0, 0, 1}, KtDbMText::kTopRight},
            {false, KtGeVector3d::kYAxis, {1, 0, 0}, {0, 0, 1}, KtDbMText::kBottomLeft},
            {true, KtGeVector3d::kXAxis, {-1, 0, 0}, {0, 0, -1}, KtDbMText::kTopLeft},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(db->setMirrtext(c.mirrtext), Tavo::eOk);
        // The text is added to the database so that the transform can find the MIRRTEXT setting
        // there. From then on it belongs to the database, so the loop closes it and does not
        // delete it.
        auto *t = new KtDbMText;
        setBox(*t, KtDbMText::kTopLeft);
        KtDbObjectId id;
        ASSERT_EQ(db->addKtDbObject(id, t), Tavo::eOk);
        const KtGeMatrix3d mirror =
                KtGeMatrix3d::mirroring(KtGePlane(KtGePoint3d::kOrigin, c.planeNormal));
        ASSERT_EQ(t->transformBy(mirror), Tavo::eOk);
        EXPECT_TRUE(t->direction().isEqualTo(c.direction)) << c.mirrtext << " " << c.planeNormal.x;
        EXPECT_TRUE(t->normal().isEqualTo(c.normal)) << c.mirrtext << " " << c.planeNormal.x;
        EXPECT_EQ(t->attachment(), c.attachment) << c.mirrtext << " " << c.planeNormal.x;
        (void)t->close();
    }
}

TEST_F(KtDbMTextEditTest, ScalingIsUniformAndLeavesTheColumnSizes)
{
    ASSERT_EQ(text.setHeight(3.0), Tavo::eOk);
    ASSERT_EQ(text.setStaticColumns(4.0, 0.5, 2), Tavo::eOk);
    // Doubling x alone makes the matrix non-uniform. The width checked afterwards shows that the
    // refused transform left it alone.
    KtGeMatrix3d nonUniform;
    nonUniform.entry[0][0] = 2.0;
    EXPECT_EQ(text.transformBy(nonUniform), Tavo::eCannotScaleNonUniformly);
    EXPECT_DOUBLE_EQ(text.width(), 10.0);

    // Scaling by 2 about (1, 1) sends a location coordinate of 0 to 1 + 2 * (0 - 1) = -1, while
    // the width, the defined height and the text height double.
    ASSERT_EQ(text.transformBy(KtGeMatrix3d::scaling(2.0, KtGePoint3d(1, 1, 0))), Tavo::eOk);
    EXPECT_DOUBLE_EQ(text.width(), 20.0);
    EXPECT_DOUBLE_EQ(text.height(), 6.0);
    EXPECT_DOUBLE_EQ(text.textHeight(), 8.0);
    EXPECT_TRUE(text.location().isEqualTo(KtGePoint3d(-1, -1, 0)));
    double columnWidth = 0.0;
    double gutter = 0.0;
    ASSERT_EQ(text.getColumnWidth(columnWidth), Tavo::eOk);
    ASSERT_EQ(text.getColumnGutterWidth(gutter), Tavo::eOk);
    EXPECT_DOUBLE_EQ(columnWidth, 4.0);
    EXPECT_DOUBLE_EQ(gutter, 0.5);

    // The form for texts inside other entities wants a database.
    EXPECT_EQ(text.transformByEx(KtGeMatrix3d::kIdentity), Tavo::eNoDatabase);
}

TEST_F(KtDbMTextEditTest, SnapsGiveTheCornersOrTheLocation)
{
    // Expecting eOk inside the helper also covers a mode without points: the end snap below must
    // succeed with an empty array and not report an error.
    const auto snaps = [&](KtDb::OsnapMode mode) {
        KtArray<KtGePoint3d> points;
        EXPECT_EQ(text.getOsnapPoints(mode, 0, KtGePoint3d(), KtGePoint3d(),
                                      KtGeMatrix3d::kIdentity, points),
                  Tavo::eOk);
        return points;
    };
    const KtArray<KtGePoint3d> nodes = snaps(KtDb::kOsModeNode);
    ASSERT_EQ(nodes.length(), 4);
    EXPECT_TRUE(nodes[2].isEqualTo(KtGePoint3d(10, -4, 0)));
    const KtArray<KtGePoint3d> insertion = snaps(KtDb::kOsModeIns);
    ASSERT_EQ(insertion.length(), 1);
    EXPECT_TRUE(insertion[0].isEqualTo(KtGePoint3d::kOrigin));
    EXPECT_TRUE(snaps(KtDb::kOsModeEnd).isEmpty());

    KtGePlane plane;
    // Starts at the opposite of the expected answer, so the check fails if getPlane does not write
    // it.
    KtDb::Planarity planarity = KtDb::kNonPlanar;
    ASSERT_EQ(text.getPlane(plane, planarity), Tavo::eOk);
    EXPECT_EQ(planarity, KtDb::kPlanar);
    EXPECT_TRUE(plane.normal().isParallelTo(KtGeVector3d::kZAxis));
}

TEST_F(KtDbMTextEditTest, ALineMeetsTheBoxSidesOnceEach)
{
    KtDbLine line(KtGePoint3d(-5, -2, 0), KtGePoint3d(15, -2, 0));
    KtArray<KtGePoint3d> points;
    // A point put in beforehand shows that intersectWith appends to the array and keeps what the
    // caller had.
    points.append(KtGePoint3d(99, 99, 99));
    ASSERT_EQ(text.intersectWith(&line, KtDb::kExtendNeither, points), Tavo::eOk);
    ASSERT_EQ(points.length(), 3);
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(99, 99, 99)));
    std::vector<double> xs = {points[1].x, points[2].x};
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], 0.0, 1e-9);
    EXPECT_NEAR(xs[1], 10.0, 1e-9);
    EXPECT_NEAR(points[1].y, -2.0, 1e-9);
}

TEST_F(KtDbMTextEditTest, ContextDataRescalesTheHeightAndTakesThePlacement)
{
    // The text height is multiplied by the old scale over the new one: 4 * 1.0 / 0.5 = 8. The
    // width, location and column sizes of the record are taken as they are.
    MTextEditScaledData source(0.5);
    MTextEditScaledData before(1.0);
    source.imp()->m_attachment = 5;
    source.imp()->m_location = KtGePoint3d(1, 2, 3);
    source.imp()->m_width = 7.0;
    source.imp()->m_columnType = KtDbMText::kDynamicColumns;
    source.imp()->m_columnWidth = 3.0;
    source.imp()->m_columnHeights.append(9.0);
    mtextEditImp(text)->copyFromContextData(&text, &source, &before);
    EXPECT_DOUBLE_EQ(text.textHeight(), 8.0);
    EXPECT_EQ(text.attachment(), KtDbMText::kMiddleCenter);
    EXPECT_TRUE(text.location().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_DOUBLE_EQ(text.width(), 7.0);
    double columnWidth = 0.0;
    double columnHeight = 0.0;
    ASSERT_EQ(text.getColumnWidth(columnWidth), Tavo::eOk);
    ASSERT_EQ(text.getColumnHeight(0, columnHeight), Tavo::eOk);
    EXPECT_DOUBLE_EQ(columnWidth, 3.0);
    EXPECT_DOUBLE_EQ(columnHeight, 9.0);
}

TEST_F(KtDbMTextEditTest, DatabaseDefaultsGiveAStylelessTextTheCurrentStyle)
{
    // A second database, separate from the fixture's, shows that the style comes from the
    // argument. It is declared before the text and so outlives it.
    KtDbDatabase drawing(true, true);
    KtDbMText fresh;
    fresh.subSetDatabaseDefaults(&drawing);
    EXPECT_EQ(fresh.textStyle(), drawing.textstyle());
}

namespace {
using KtDbMTextEditLayoutTest = PvDbTextBoxFixture;
}

TEST_F(KtDbMTextEditLayoutTest, TheLaidOutHeightSizesTheBoxAndAGripMoveLaysTheTextOutAgain)
{
    auto *t = new KtDbMText;
    ASSERT_EQ(t->setContents(L"abc\\Pdef"), Tavo::eOk);
    ASSERT_EQ(t->setWidth(10.0), Tavo::eOk);
    ASSERT_EQ(t->setTextHeight(1.0), Tavo::eOk);
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, t), Tavo::eOk);
    KtDbMTextImp *imp = mtextEditImp(*t);
    // Read before the drag, because it is the measure for the later checks and the drag throws the
    // layout away.
    const double laidOut = t->actualHeight();
    // Two lines: the laid-out height, not the text height, is the box height.
    ASSERT_GT(laidOut, 1.5);
    ASSERT_TRUE(imp->hasFragments());
    const KtArray<KtGePoint3d> grips = mtextEditGrips(*t);
    ASSERT_EQ(grips.length(), 5);
    EXPECT_TRUE(grips[2].isEqualTo(KtGePoint3d(10, -laidOut, 0)));
    ASSERT_EQ(t->moveGripPointsAt(mtextEditIndices({2}), KtGeVector3d(2, -1, 0)), Tavo::eOk);
    EXPECT_FALSE(imp->hasFragments());
    EXPECT_DOUBLE_EQ(t->width(), 12.0);
    // The drag starts from the laid-out height, so pulling the corner down by 1 stores that height
    // plus 1 as the defined height.
    EXPECT_DOUBLE_EQ(t->height(), laidOut + 1.0);
    (void)t->close();
}
