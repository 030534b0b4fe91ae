// The per-dimension settings in extended data: their readers and writers on dimensions and
// dimension style records, and when a writer clears a setting instead of writing it.

#include "KtDbDimensionXData.h"

#include "KtCmColor.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbRadialDimension.h"
#include "KtDbRegAppTable.h"
#include "PvDimensionTestSupport.h"

#include <string>
#include <vector>

namespace {

// Checks the free functions that read and write single dimension settings in extended data, on
// dimensions, on style records and on objects that have no such settings. A writer takes a value
// and, for most settings, a compare flag; with the flag set it may remove the dimension's own
// entry when its style already says the same. A writer's true therefore means that the request was
// carried out, not that data is stored, so the tests follow it with a reader or with the raw
// items. Readers return whether a setting was found, and outputs are preset to odd values to show
// whether they were written.
class KtDbDimensionXDataTest : public PvDimensionTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because addStandard works on the fixture it prepares.
        PvDimensionTest::SetUp();
        styleId = addStandard();
    }

    KtDbDimStyleTableRecord *openStyle(KtDb::OpenMode mode)
    {
        KtDbDimStyleTableRecord *style = nullptr;
        // EXPECT and not ASSERT, since ASSERT needs a function returning void. The caller closes
        // the record.
        EXPECT_EQ(ktdbOpenObjectAs(styleId, style, mode), Tavo::eOk);
        return style;
    }

    KtDbObjectId addLinetype(const wchar_t *name)
    {
        KtDbLinetypeTable *table = nullptr;
        EXPECT_EQ(db->getLinetypeTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbLinetypeTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        // Record and table are both closed before the id is handed out, so that the linetype can
        // be opened through it.
        EXPECT_EQ(record->close(), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    KtDbObjectId styleId;
};

} // namespace

TEST_F(KtDbDimensionXDataTest, AStyleRecordDropsALengthOfOneAndKeepsAnyOther)
{
    KtDbDimStyleTableRecord *style = openStyle(KtDb::kForWrite);
    ASSERT_TRUE(ktdbSetDimExtensionLength(style, 2.5, false));
    EXPECT_EQ(pvDimXDataItems(style, L"ACAD_DSTYLE_DIMEXT_LENGTH"),
              (std::vector<std::wstring>{L"1001:ACAD_DSTYLE_DIMEXT_LENGTH", L"1070:378",
                                         L"1040:2.500000"}));
    double length = -1.0;
    EXPECT_TRUE(ktdbGetDimExtensionLength(style, length));
    EXPECT_EQ(length, 2.5);

    // The difference of 1e-12 counts as equal to one. The writer succeeds by removing the 2.5
    // stored above, not by adding an entry.
    ASSERT_TRUE(ktdbSetDimExtensionLength(style, 1.0 + 1e-12, false));
    EXPECT_TRUE(pvDimXDataItems(style, L"ACAD_DSTYLE_DIMEXT_LENGTH").empty());
    length = -1.0;
    EXPECT_FALSE(ktdbGetDimExtensionLength(style, length));
    // A reader that finds nothing still sets its output, here from -1 to 0, and not to the length
    // of one that was dropped.
    EXPECT_EQ(length, 0.0);
    EXPECT_EQ(style->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionXDataTest, WithTheCompareFlagADimensionDropsWhatItsStyleHolds)
{
    KtDbDimStyleTableRecord *style = openStyle(KtDb::kForWrite);
    ASSERT_TRUE(ktdbSetArcLengthSymbolPlacement(style, 2, false));
    ASSERT_TRUE(ktdbSetLargeRadDimJogAngle(style, 0.5, false));
    // Closed before the dimension is written, because the compare flag makes the writers look at
    // the style's values.
    EXPECT_EQ(style->close(), Tavo::eOk);

    KtDbDimension *dimension = open(addDimension(styleId), KtDb::kForWrite);

    struct Case
    {
        int placement;
        bool compare;
        bool kept;
    };

    // The cases run in order on one dimension whose style holds 2. Writing 2 is dropped with the
    // flag and kept without it; 1 and 0 differ from the style and stay even with the flag.
    for (const Case &c :
         {Case{2, true, false}, Case{2, false, true}, Case{1, true, true}, Case{0, true, true}}) {
        // Gives the trace a number for each case: 21, 20, 11 and 1.
        SCOPED_TRACE(c.placement * 10 + c.compare);
        ASSERT_TRUE(ktdbSetArcLengthSymbolPlacement(dimension, c.placement, c.compare));
        int placement = -1;
        EXPECT_EQ(ktdbGetArcLengthSymbolPlacement(dimension, placement), c.kept);
        // A cleared setting also reads as 0, so the reader's result is what separates it from a
        // stored 0 as in the last case.
        EXPECT_EQ(placement, c.kept ? c.placement : 0);
    }
    // A jog angle is cleared only when it repeats the style's exactly.
    ASSERT_TRUE(ktdbSetLargeRadDimJogAngle(dimension, 0.5, true));
    double angle = -1.0;
    EXPECT_FALSE(ktdbGetLargeRadDimJogAngle(dimension, angle));
    ASSERT_TRUE(ktdbSetLargeRadDimJogAngle(dimension, 0.25, true));
    EXPECT_TRUE(ktdbGetLargeRadDimJogAngle(dimension, angle));
    EXPECT_EQ(angle, 0.25);
    // The switch of the fixed length is cleared only against a style that holds it.
    ASSERT_TRUE(ktdbSetFixedLengthExtLineEnabled(dimension, 0, true));
    int enabled = -1;
    EXPECT_TRUE(ktdbGetFixedLengthExtLineEnabled(dimension, enabled));
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionXDataTest, AStylelessDimensionRefusesALengthToCompareAndWritesTheRest)
{
    auto *dimension = new PvTestDimension(nullptr, KtDbObjectId());
    // Comparing needs a style. Without one the length writer refuses and stores nothing, while the
    // same value without the flag is written; a dimension keeps a length of one that a style
    // record would drop.
    EXPECT_FALSE(ktdbSetDimExtensionLength(dimension, 1.0, true));
    EXPECT_TRUE(pvDimXDataItems(dimension, L"ACAD_DSTYLE_DIMEXT_LENGTH").empty());
    EXPECT_TRUE(ktdbSetDimExtensionLength(dimension, 1.0, false));
    double length = 0.0;
    EXPECT_TRUE(ktdbGetDimExtensionLength(dimension, length));
    EXPECT_EQ(length, 1.0);
    // Unlike the length, the arrow flip is written when there is no style to compare with.
    EXPECT_TRUE(ktdbSetDimFlipArrow(dimension, 0, true));
    int flip = -1;
    EXPECT_TRUE(ktdbGetDimFlipArrow(dimension, flip));
    EXPECT_EQ(flip, 0);
    // This writer reports success, yet the reader finds no entry afterwards. With a style that
    // lacks the switch, the same call does store the 0.
    EXPECT_TRUE(ktdbSetFixedLengthExtLineEnabled(dimension, 0, true));
    EXPECT_FALSE(ktdbGetFixedLengthExtLineEnabled(dimension, flip));
    // Not appended to a database, so the test still owns it.
    delete dimension;
}

TEST_F(KtDbDimensionXDataTest, EachObjectOfADrawingTakesItsSettingOnceTheNameIsRegistered)
{
    KtDbDimension *first = open(addDimension(styleId), KtDb::kForWrite);
    KtDbDimension *second = open(addDimension(styleId), KtDb::kForWrite);
    // Both dimensions are in one drawing and use the same application name. The second write meets
    // a name that is already registered and still has to store its own value, 2 beside the first
    // one's 1.
    EXPECT_TRUE(ktdbSetDimFlipArrowWhich(first, 1, false));
    EXPECT_TRUE(ktdbSetDimFlipArrowWhich(second, 2, false));
    int which = 0;
    EXPECT_TRUE(ktdbGetDimFlipArrowWhich(first, which));
    EXPECT_EQ(which, 1);
    EXPECT_TRUE(ktdbGetDimFlipArrowWhich(second, which));
    EXPECT_EQ(which, 2);
    EXPECT_EQ(first->close(), Tavo::eOk);
    EXPECT_EQ(second->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionXDataTest, LinetypesAreKeptByHandleAndNeedADrawingThatKnowsIt)
{
    const KtDbObjectId dashed = addLinetype(L"DASHED");
    KtDbDimension *dimension = open(addDimension(styleId), KtDb::kForWrite);
    ASSERT_TRUE(ktdbSetDimExt1Linetype(dimension, dashed, false));
    wchar_t handle[32];
    dashed.handle().getIntoAsciiBuffer(handle);
    // The linetype is stored as the text of its handle, so the expected item is built from the
    // handle at run time.
    EXPECT_EQ(pvDimXDataItems(dimension, L"ACAD_DSTYLE_DIM_EXT1_LINETYPE"),
              (std::vector<std::wstring>{L"1001:ACAD_DSTYLE_DIM_EXT1_LINETYPE", L"1070:381",
                                         std::wstring(L"1005:") + handle}));
    KtDbObjectId read;
    EXPECT_TRUE(ktdbGetDimExt1Linetype(dimension, read));
    EXPECT_EQ(read, dashed);
    // The second extension line has no entry. Its reader also resets the output, which still held
    // the dashed linetype from the call before.
    EXPECT_FALSE(ktdbGetDimExt2Linetype(dimension, read));
    EXPECT_TRUE(read.isNull());

    // A handle the drawing does not know, or an empty one, names nothing.
    ASSERT_TRUE(ktdbSetDimLineLinetype(dimension, dashed, false));
    for (const wchar_t *text : {L"FFFFFF", L"", L"0"}) {
        SCOPED_TRACE(std::wstring(text));
        resbuf *data =
                ktutBuildList(1001, L"ACAD_DSTYLE_DIM_LINETYPE", 1070, 380, 1005, text, RB_NONE);
        EXPECT_EQ(dimension->setXData(data), Tavo::eOk);
        (void)ktutRelRb(data);
        // Set to a valid id on every pass, so that a null id afterwards must come from the reader.
        read = dashed;
        EXPECT_FALSE(ktdbGetDimLineLinetype(dimension, read));
        EXPECT_TRUE(read.isNull());
    }
    // The same as the style (which has none): cleared.
    ASSERT_TRUE(ktdbSetDimLineLinetype(dimension, KtDbObjectId(), true));
    EXPECT_TRUE(pvDimXDataItems(dimension, L"ACAD_DSTYLE_DIM_LINETYPE").empty());
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    PvTestDimension loose(nullptr, styleId);
    // Writing works without a drawing, but reading does not: a handle can be turned back into an
    // id only by a database.
    ASSERT_TRUE(ktdbSetDimLineLinetype(&loose, dashed, false));
    EXPECT_FALSE(ktdbGetDimLineLinetype(&loose, read));
}

TEST_F(KtDbDimensionXDataTest, AnExplicitFillModeZeroReadsAsNoBackground)
{
    KtDbDimension *dimension = open(addDimension(styleId), KtDb::kForWrite);
    KtCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
    ASSERT_TRUE(ktdbSetDimTextBackground(dimension, 0, &red, false));
    // Mode 0 is stored like any other mode, with its colour, so the false below does not mean that
    // data is missing.
    EXPECT_EQ(pvDimXDataItems(dimension, L"ACAD_DSTYLE_DIMTEXT_FILL").size(), 5u);
    int mode = -1;
    KtCmColor found;
    EXPECT_FALSE(ktdbGetDimTextBackground(dimension, mode, found));
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionXDataTest, AFilledBackgroundReadsBackWithItsColour)
{
    KtDbDimension *dimension = open(addDimension(styleId), KtDb::kForWrite);
    KtCmColor colour;
    ASSERT_EQ(colour.setRGB(10, 200, 30), Tavo::eOk);
    ASSERT_TRUE(ktdbSetDimTextBackground(dimension, 2, &colour, false));
    int mode = -1;
    KtCmColor found;
    EXPECT_TRUE(ktdbGetDimTextBackground(dimension, mode, found));
    EXPECT_EQ(mode, 2);
    // An RGB colour is used here and compared by its packed value, so a loss in any of the three
    // components is noticed.
    EXPECT_EQ(found.color(), colour.color());
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionXDataTest, TheRadialArcIsWrittenToRadialKindsOnly)
{
    KtDbRadialDimension radial(KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0), 1.0);
    radial.setDatabaseDefaults(db.get());
    ASSERT_TRUE(ktdbSetRadialExtensionAngles(&radial, 1, 0.5, 1.5));
    EXPECT_EQ(pvDimXDataItems(&radial, L"ACAD_DSTYLE_DIMRADIAL_EXTENSION"),
              (std::vector<std::wstring>{L"1001:ACAD_DSTYLE_DIMRADIAL_EXTENSION", L"1070:387",
                                         L"1070:1", L"1070:388", L"1040:0.500000", L"1070:390",
                                         L"1040:1.500000"}));
    // Switching the arc off removes both angles, even though the call passes them again; a single
    // pair with the value 0 remains.
    ASSERT_TRUE(ktdbSetRadialExtensionAngles(&radial, 0, 0.5, 1.5));
    EXPECT_EQ(pvDimXDataItems(&radial, L"ACAD_DSTYLE_DIMRADIAL_EXTENSION"),
              (std::vector<std::wstring>{L"1001:ACAD_DSTYLE_DIMRADIAL_EXTENSION", L"1070:387",
                                         L"1070:0"}));
    int on = 7;
    double start = 7.0;
    double end = 7.0;
    EXPECT_FALSE(ktdbGetRadialExtensionAngles(&radial, on, start, end));
    // With the arc off the reader leaves this output at 7, unlike the length and linetype readers
    // above, which reset theirs.
    EXPECT_EQ(on, 7);

    PvTestDimension plain(nullptr, styleId);
    // A dimension of another kind is refused before anything is stored.
    EXPECT_FALSE(ktdbSetRadialExtensionAngles(&plain, 1, 0.5, 1.5));
    EXPECT_TRUE(pvDimXDataItems(&plain, L"ACAD_DSTYLE_DIMRADIAL_EXTENSION").empty());
}

TEST_F(KtDbDimensionXDataTest, OtherObjectsAndTheSettingsKeptNowhereAnswerFalse)
{
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    int value = 7;
    double real = 7.0;
    KtDbObjectId id;
    // A line is neither a dimension nor a style record, so readers and writers turn it down, as
    // they do a null object.
    EXPECT_FALSE(ktdbSetDimFlipArrow(&line, 1, false));
    EXPECT_FALSE(ktdbGetDimFlipArrow(&line, value));
    EXPECT_FALSE(ktdbSetDimExtensionLength(nullptr, 2.0, false));
    EXPECT_FALSE(ktdbGetDimLineLinetype(nullptr, id));
    EXPECT_TRUE(pvDimXDataItems(&line, L"ACAD_DSTYLE_DIMFLIPARROW_SYMBOL").empty());

    PvTestDimension dimension(nullptr, styleId);
    // Set again because the flip arrow reader above was given the same variable and may have
    // changed it.
    value = 7;
    KtGePoint3d point(7, 7, 7);
    // From here on, readers and writers of these settings answer false even for a dimension with a
    // style. The checks at the end confirm that the readers left the value, the real and the point
    // at 7.
    EXPECT_FALSE(ktdbGetExemptCheckFlag(&dimension, value));
    EXPECT_FALSE(ktdbSetExemptCheckFlag(&dimension, 1));
    EXPECT_FALSE(ktdbGetDimJogSymbolSize(&dimension, value, real));
    EXPECT_FALSE(ktdbSetDimJogSymbolSize(&dimension, 1, 1.0, false));
    EXPECT_FALSE(ktdbGetDimJogSymbolPosition(&dimension, value, point));
    EXPECT_FALSE(ktdbSetDimJogSymbolPosition(&dimension, value, point, false));
    EXPECT_FALSE(ktdbGetDimAngExtOn(&dimension, value));
    EXPECT_FALSE(ktdbSetDimAngExtOn(&dimension, 1));
    EXPECT_FALSE(ktdbGetDimTolAlign(&dimension, value));
    EXPECT_FALSE(ktdbSetDimTolAlign(&dimension, 1, false));
    EXPECT_FALSE(ktdbGetDimBreakSize(&dimension, real));
    EXPECT_FALSE(ktdbSetDimBreakSize(&dimension, 1.0, false));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(real, 7.0);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(7, 7, 7)));
}
