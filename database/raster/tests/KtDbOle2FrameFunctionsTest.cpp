// The OLE2 frame functions: the attribute block in extended data, the hit test and the
// rotation matrix.

#include "KtDbOle2FrameFunctions.h"

#include "KtDbDatabase.h"
#include "KtDbOle2Frame.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "PvEntityTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>

namespace {

// A w by h rectangle in the XY plane with its lower-left corner at the origin, so the expected
// hits and the identity rotation can be read off directly.
CRectangle3d oleFnRectangle(double w, double h)
{
    CRectangle3d c;
    c.upLeft.set(0, h, 0);
    c.upRight.set(w, h, 0);
    c.lowLeft.set(0, 0, 0);
    c.lowRight.set(w, 0, 0);
    return c;
}

// Counts every link of the chain, the leading 1001 included. A null list counts as 0.
int oleFnCount(const resbuf *rb)
{
    int n = 0;
    for (; rb; rb = rb->rbnext)
        ++n;
    return n;
}

class KtDbOle2FrameFunctionsTest : public PvEntityDatabaseTest
{
protected:
    KtDbOle2FrameFunctionsTest() : PvEntityDatabaseTest(true) {}
};

} // namespace

TEST_F(KtDbOle2FrameFunctionsTest, SettersMakeTheWholeBlockAndGettersReadIt)
{
    KtDbOle2Frame frame;
    // Values that no getter would produce, so the checks after the failed calls can tell that the
    // arguments were left alone.
    int size = -1;
    double width = -1.0;
    double height = -1.0;
    wchar_t *font = nullptr;
    EXPECT_EQ(ktdbOleGetSelectedFontPointSize(&frame, size), Tavo::eInvalidInput);
    EXPECT_EQ(ktdbOleGetOriginalWidthHeight(&frame, width, height), Tavo::eInvalidInput);
    EXPECT_EQ(ktdbOleGetSelectedFontName(&frame, font), Tavo::eInvalidInput);
    EXPECT_EQ(size, -1);
    EXPECT_EQ(width, -1.0);
    EXPECT_EQ(font, nullptr);

    // Setting one value on a frame without a block writes all twelve pairs, with the others at
    // their defaults. That is why the width, height and font name can be read right after it.
    ASSERT_EQ(ktdbOleSetSelectedFontPointSize(&frame, 12), Tavo::eOk);
    // The list returned belongs to the caller and is released with ktutRelRb once counted.
    resbuf *xdata = frame.xData(L"ACAD");
    // 1001 "ACAD", "OLEBEGIN", twelve pairs, "OLEEND".
    EXPECT_EQ(oleFnCount(xdata), 27);
    (void)ktutRelRb(xdata);
    EXPECT_EQ(ktdbOleGetSelectedFontPointSize(&frame, size), Tavo::eOk);
    EXPECT_EQ(size, 12);
    EXPECT_EQ(ktdbOleGetOriginalWidthHeight(&frame, width, height), Tavo::eOk);
    EXPECT_EQ(width, 0.0);
    EXPECT_EQ(height, 0.0);
    // An unset name succeeds with an empty string, not null. The getter allocates it, so each
    // successful call needs its own free.
    ASSERT_EQ(ktdbOleGetSelectedFontName(&frame, font), Tavo::eOk);
    EXPECT_STREQ(font, L"");
    std::free(font);

    ASSERT_EQ(ktdbOleSetOriginalWidthHeight(&frame, 30.5, 20.25), Tavo::eOk);
    ASSERT_EQ(ktdbOleSetOriginalSelectedFontName(&frame, L"Arial"), Tavo::eOk);
    ASSERT_EQ(ktdbOleSetSelectedTextSizeInTavoUnits(&frame, 2.5), Tavo::eOk);
    EXPECT_EQ(ktdbOleGetOriginalWidthHeight(&frame, width, height), Tavo::eOk);
    // 30.5, 20.25 and 2.5 are exact in binary, so plain equality is right after the trip through
    // extended data.
    EXPECT_EQ(width, 30.5);
    EXPECT_EQ(height, 20.25);
    ASSERT_EQ(ktdbOleGetOriginalSelectedFontName(&frame, font), Tavo::eOk);
    EXPECT_STREQ(font, L"Arial");
    std::free(font);
    double text = 0.0;
    EXPECT_EQ(ktdbOleGetSelectedTextSizeInTavoUnits(&frame, text), Tavo::eOk);
    EXPECT_EQ(text, 2.5);
    EXPECT_EQ(ktdbOleGetOriginalSelectedFontPointSize(&frame, size), Tavo::eOk);
    // Still 0 although the selected point size was set to 12: the original and the selected size
    // are separate values.
    EXPECT_EQ(size, 0);
}

TEST_F(KtDbOle2FrameFunctionsTest, OwnExtendedDataStaysAheadOfTheBlock)
{
    KtDbOle2Frame frame;
    resbuf *own = ktutBuildList(1001, L"ACAD", 1000, L"MINE", 0);
    ASSERT_EQ(frame.setXData(own), Tavo::eOk);
    (void)ktutRelRb(own);
    // The application's list already holds data that is not the block's, so the setter has to add
    // the block behind it and not replace the list.
    ASSERT_EQ(ktdbOleSetSelectedFontName(&frame, L"Courier"), Tavo::eOk);
    resbuf *xdata = frame.xData(L"ACAD");
    ASSERT_NE(xdata, nullptr);
    // Each link is asserted before it is followed. The order expected is the 1001 entry, MINE,
    // then OLEBEGIN.
    ASSERT_NE(xdata->rbnext, nullptr);
    EXPECT_STREQ(xdata->rbnext->resval.rstring, L"MINE");
    ASSERT_NE(xdata->rbnext->rbnext, nullptr);
    EXPECT_STREQ(xdata->rbnext->rbnext->resval.rstring, L"OLEBEGIN");
    (void)ktutRelRb(xdata);
    wchar_t *font = nullptr;
    // The getter has to step over MINE to find the start of the block.
    ASSERT_EQ(ktdbOleGetSelectedFontName(&frame, font), Tavo::eOk);
    EXPECT_STREQ(font, L"Courier");
    std::free(font);
}

TEST_F(KtDbOle2FrameFunctionsTest, HitTestAndRotation)
{
    KtDbOle2Frame frame;
    frame.setPosition(oleFnRectangle(4, 3));
    const KtGeVector3d down(0, 0, -1);
    // The point is the lower-left corner itself: the border counts as a hit.
    EXPECT_EQ(ktdbOleHitTest(&frame, KtGePoint3d(0, 0, 0), down), Tavo::eOk);
    // The point lies 5 above the frame and is carried along the view direction to (2, 1.5, 0),
    // inside the 4 by 3 rectangle.
    EXPECT_EQ(ktdbOleHitTest(&frame, KtGePoint3d(2, 1.5, 5), down), Tavo::eOk);
    // Just 0.01 left of the side is already a miss. The next point misses across the top, with y =
    // 3.5 against a height of 3.
    EXPECT_EQ(ktdbOleHitTest(&frame, KtGePoint3d(-0.01, 1, 0), down), Tavo::eOutOfRange);
    EXPECT_EQ(ktdbOleHitTest(&frame, KtGePoint3d(2, 3.5, 0), down), Tavo::eOutOfRange);
    // Seen along its bottom side, the frame has no width.
    EXPECT_EQ(ktdbOleHitTest(&frame, KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0)),
              Tavo::eInvalidInput);
    EXPECT_EQ(ktdbOleHitTest(nullptr, KtGePoint3d(0, 0, 0), down), Tavo::eNullEntityPointer);

    KtGeMatrix3d matrix;
    EXPECT_EQ(ktdbOleGetRotationMatrix(&frame, matrix), Tavo::eOk);
    EXPECT_TRUE(matrix.isEqualTo(KtGeMatrix3d::kIdentity));
    // The same 4 by 3 frame after a quarter turn anticlockwise about its lower-left corner: the
    // bottom runs along +Y and the left side along -X.
    CRectangle3d turned;
    turned.lowLeft.set(0, 0, 0);
    turned.lowRight.set(0, 4, 0);
    turned.upRight.set(-3, 4, 0);
    turned.upLeft.set(-3, 0, 0);
    frame.setPosition(turned);
    EXPECT_EQ(ktdbOleGetRotationMatrix(&frame, matrix), Tavo::eOk);
    // The X axis has to land on the direction of the bottom side, (0, 4, 0) brought to unit
    // length, so the matrix turns without scaling.
    const KtGePoint3d x = matrix * KtGePoint3d(1, 0, 0);
    EXPECT_TRUE(x.isEqualTo(KtGePoint3d(0, 1, 0)));
}
