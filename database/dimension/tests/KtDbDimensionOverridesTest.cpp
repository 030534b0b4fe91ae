// The dimension variables of a dimension: its overrides in the "ACAD" extended data, the
// lookup through its style and the defaults without any style.

#include "KtDbAuditInfo.h"
#include "KtDbDimVarAccess.h"
#include "KtDbDimensionXData.h"
#include "KtDbFilerController.h"
#include "KtDbIdFiler.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "PvDimensionTestSupport.h"

#include <cmath>

using Items = std::vector<std::wstring>;

// Checks how a dimension answers for its variables: its own override is asked first, then its
// style, then built-in defaults. Overrides live as code and value pairs between braces behind a
// DSTYLE item in the "ACAD" extended data, so many tests compare that item list as well as the
// getters. Setters write through the same chain that the free find, set and remove functions walk.
// The fixture adds no state of its own. Database tests usually create a style first, then a
// dimension that refers to it, while PvTestDimension objects show the behaviour outside a
// database.
class KtDbDimensionOverridesTest : public PvDimensionTest
{};

// The style says 2.5 and the override says 3.0, so the getter shows which one answered. Setting
// the same variable again must change the existing pair, since a second pair for one code would
// leave two competing values.
TEST_F(KtDbDimensionOverridesTest, AnOverrideComesFirstAndReplacesItsOwnValue)
{
    addStandard();
    const KtDbObjectId styleId = addStyle(L"Big", 2.5);
    const KtDbObjectId id = addDimension(styleId);
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    EXPECT_TRUE(pvDimAcadItems(dimension).empty());
    EXPECT_EQ(dimension->dimtxt(), 2.5);

    EXPECT_EQ(dimension->setDimtxt(3.0), Tavo::eOk);
    EXPECT_EQ(dimension->dimtxt(), 3.0);
    // An override takes two items: a 1070 item with the variable's code, here 140 for the text
    // height, then the value with a type that suits it, 1040 for a real.
    EXPECT_EQ(pvDimAcadItems(dimension), (Items{L"1001:ACAD", L"1000:DSTYLE", L"1002:{",
                                                L"1070:140", L"1040:3.000000", L"1002:}"}));

    EXPECT_EQ(dimension->setDimasz(0.5), Tavo::eOk);
    EXPECT_EQ(dimension->setDimtxt(4.0), Tavo::eOk);
    // Code 41 was set after 140 yet stands before it, so a new pair is not simply appended at the
    // closing brace. The second write to 140 changed 3.0 to 4.0 in its own pair.
    EXPECT_EQ(pvDimAcadItems(dimension),
              (Items{L"1001:ACAD", L"1000:DSTYLE", L"1002:{", L"1070:41", L"1040:0.500000",
                     L"1070:140", L"1040:4.000000", L"1002:}"}));
    EXPECT_EQ(dimension->dimasz(), 0.5);
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    // The style itself is untouched.
    KtDbDimStyleTableRecord *style = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(styleId, style, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(style->dimtxt(), 2.5);
    EXPECT_EQ(style->close(), Tavo::eOk);
}

// No Standard style is added here, so once the referenced style is erased there is nothing left to
// fall back on. The getters must then return fixed defaults instead of failing or reading the
// erased record.
TEST_F(KtDbDimensionOverridesTest, WithTheStyleErasedAndNoStandardTheDefaultsAnswer)
{
    const KtDbObjectId styleId = addStyle(L"Gone", 2.5);
    // The dimension has to be created while the style still exists, so that it holds an id whose
    // object is erased later.
    const KtDbObjectId id = addDimension(styleId);
    KtDbObject *style = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(style, styleId, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(style->erase(true), Tavo::eOk);
    EXPECT_EQ(style->close(), Tavo::eOk);

    KtDbDimension *dimension = open(id, KtDb::kForRead);
    EXPECT_TRUE(dimension->dimtih());
    EXPECT_TRUE(dimension->dimtoh());
    EXPECT_EQ(dimension->dimasz(), 0.18);
    EXPECT_EQ(dimension->dimaltf(), 25.4);
    EXPECT_EQ(dimension->dimdsep(), L'.');
    EXPECT_EQ(dimension->dimlwd(), static_cast<KtDb::LineWeight>(-2));
    EXPECT_EQ(dimension->dimclrd().colorMethod(), KtCmEntityColor::kByBlock);
    // The angle is in radians: a quarter of pi, which is 45 degrees.
    EXPECT_EQ(dimension->dimjogang(), 0.7853981633974483);
    EXPECT_EQ(dimension->dimdec(), 4);
    EXPECT_EQ(dimension->dimmzf(), 100.0);
    EXPECT_TRUE(dimension->dimblk().isNull());
    EXPECT_STREQ(dimension->dimpost(), L"");
    EXPECT_EQ(dimension->dimfit(), 0);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

// Other data under the same "ACAD" name must survive the creation of the override block, which
// goes behind the items already there.
TEST_F(KtDbDimensionOverridesTest, TheFirstOverrideKeepsTheOtherAcadData)
{
    addStandard();
    KtDbDimension *dimension = open(addDimension(db->dimstyle()), KtDb::kForWrite);
    resbuf *own = ktutBuildList(1001, L"ACAD", 1000, L"KEEP", 1070, static_cast<short>(7), RB_NONE);
    // The dimension does not take over the list: it is still the caller's after the call and is
    // released next.
    ASSERT_EQ(dimension->setXData(own), Tavo::eOk);
    (void)ktutRelRb(own);

    EXPECT_EQ(dimension->setDimgap(0.25), Tavo::eOk);
    EXPECT_EQ(pvDimAcadItems(dimension),
              (Items{L"1001:ACAD", L"1000:KEEP", L"1070:7", L"1000:DSTYLE", L"1002:{", L"1070:147",
                     L"1040:0.250000", L"1002:}"}));
    EXPECT_EQ(dimension->dimgap(), 0.25);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

// Ownership of the value passes only when setDimVar succeeds. After a false return the caller must
// still release it, so it may be neither freed nor linked into the dimension's chain.
TEST_F(KtDbDimensionOverridesTest, ARefusedWriteLeavesTheValueWithTheCaller)
{
    addStandard();
    const KtDbObjectId id = addDimension(db->dimstyle());
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    EXPECT_EQ(dimension->setDimtxt(3.0), Tavo::eOk);
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    // Reopening for read is what makes the writes below fail; the override of 3.0 is already
    // stored by then.
    dimension = open(id, KtDb::kForRead);
    for (int code : {140, 41}) { // replacing an override, inserting a new one
        SCOPED_TRACE(code);
        resbuf *value = ktutNewRb(1040);
        value->resval.rreal = 9.0;
        EXPECT_FALSE(setDimVar(dimension, code, value));
        // A null next pointer shows that the refused item was not left hooked into the chain,
        // where releasing it would take other items along.
        EXPECT_EQ(value->rbnext, nullptr);
        EXPECT_EQ(value->resval.rreal, 9.0);
        (void)ktutRelRb(value); // still the caller's: the sanitizer finds a second free
    }
    EXPECT_NE(dimension->setDimexo(1.0), Tavo::eOk);
    // The attempt to write 9.0 over code 140 changed nothing, so the earlier override still
    // answers.
    EXPECT_EQ(dimension->dimtxt(), 3.0);
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    // A dimension with no "ACAD" data at all that refuses the write.
    dimension = open(addDimension(db->dimstyle()), KtDb::kForRead);
    EXPECT_NE(dimension->setDimtxt(3.0), Tavo::eOk);
    EXPECT_TRUE(pvDimAcadItems(dimension).empty());
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    // A null dimension is refused with false, even when the value is null too.
    EXPECT_FALSE(setDimVar(nullptr, 140, nullptr));
}

// Covers overrides that are not plain numbers: block ids, blocks given by name, colours and texts.
// Each is stored in its extended data form and must convert back when read.
TEST_F(KtDbDimensionOverridesTest, ValueFormsOfColoursIdsAndTexts)
{
    const KtDbObjectId standardId = addStandard();
    auto *arrow = new KtDbBlockTableRecord;
    ASSERT_EQ(arrow->setName(L"ARROW"), Tavo::eOk);
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId arrowId;
    ASSERT_EQ(blocks->add(arrowId, arrow), Tavo::eOk);
    EXPECT_EQ(arrow->close(), Tavo::eOk);
    EXPECT_EQ(blocks->close(), Tavo::eOk);
    KtDbDimStyleTableRecord *style = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(standardId, style, KtDb::kForWrite), Tavo::eOk);
    // Giving the style an arrow makes a null override distinguishable from a missing one.
    EXPECT_EQ(style->setDimblk(arrowId), Tavo::eOk);
    EXPECT_EQ(style->close(), Tavo::eOk);

    KtDbDimension *dimension = open(addDimension(standardId), KtDb::kForWrite);
    EXPECT_EQ(dimension->dimblk(), arrowId);
    EXPECT_EQ(dimension->setDimblk1(arrowId), Tavo::eOk);
    EXPECT_EQ(dimension->dimblk1(), arrowId);
    // A null id is a real override: it hides the style's arrow instead of removing the override
    // and letting the style answer again.
    EXPECT_EQ(dimension->setDimblk(KtDbObjectId()), Tavo::eOk);
    EXPECT_TRUE(dimension->dimblk().isNull());
    // By name: a block of the drawing, or the lookup's failure with nothing stored.
    EXPECT_EQ(dimension->setDimblk2(L"ARROW"), Tavo::eOk);
    EXPECT_EQ(dimension->dimblk2(), arrowId);
    EXPECT_NE(dimension->setDimldrblk(L"NO SUCH ARROW"), Tavo::eOk);
    EXPECT_TRUE(dimension->dimldrblk().isNull());

    KtCmColor trueColor;
    ASSERT_EQ(trueColor.setRGB(10, 20, 30), Tavo::eOk);
    EXPECT_EQ(dimension->setDimclrd(trueColor), Tavo::eOk);
    // The override keeps only a colour index. The colour set from 10, 20, 30 comes back as its
    // index and no longer counts as a true colour.
    EXPECT_EQ(dimension->dimclrd().colorIndex(), trueColor.colorIndex());
    EXPECT_FALSE(dimension->dimclrd().isByColor());

    EXPECT_EQ(dimension->setDimpost(L"<> mm"), Tavo::eOk);
    EXPECT_STREQ(dimension->dimpost(), L"<> mm");
    // An empty text is accepted as a value and replaces the earlier one.
    EXPECT_EQ(dimension->setDimpost(L""), Tavo::eOk);
    EXPECT_STREQ(dimension->dimpost(), L"");
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionOverridesTest, LinetypeOverridesFallBackToTheStyleOnly)
{
    addStandard();
    KtDbLinetypeTableRecord *dashed = new KtDbLinetypeTableRecord;
    KtDbSymbolTable *linetypes = nullptr;
    ASSERT_EQ(db->getLinetypeTable(linetypes, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(dashed->setName(L"DASHED"), Tavo::eOk);
    KtDbObjectId dashedId;
    // The record gets its id only when it is added to the table, and that id is needed for the
    // style and the override below.
    ASSERT_EQ(linetypes->add(dashedId, dashed), Tavo::eOk);
    EXPECT_EQ(dashed->close(), Tavo::eOk);
    EXPECT_EQ(linetypes->close(), Tavo::eOk);

    const KtDbObjectId styleId = addStyle(L"Lined");
    KtDbDimStyleTableRecord *style = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(styleId, style, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(style->setDimltex1(dashedId), Tavo::eOk);
    EXPECT_EQ(style->close(), Tavo::eOk);

    KtDbDimension *dimension = open(addDimension(styleId), KtDb::kForWrite);
    // No override exists yet, so this id comes from the style; the second extension line has
    // neither an override nor a style value and gives null.
    EXPECT_EQ(dimension->dimExt1Linetype(), dashedId);
    EXPECT_TRUE(dimension->dimExt2Linetype().isNull());
    EXPECT_EQ(dimension->setDimExt2Linetype(dashedId), Tavo::eOk);
    EXPECT_EQ(dimension->dimExt2Linetype(), dashedId);
    // Both getters read the same override, whichever setter wrote it.
    EXPECT_EQ(dimension->dimltex2(), dashedId);
    EXPECT_TRUE(dimension->dimLineLinetype().isNull());
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

// These two variables are not stored as overrides. Setting them through one dimension changes the
// shared style, so another dimension of that style sees the new values.
TEST_F(KtDbDimensionOverridesTest, FitAndUnitBelongToTheStyle)
{
    addStandard();
    const KtDbObjectId styleId = addStyle(L"Shared");
    const KtDbObjectId first = addDimension(styleId);
    const KtDbObjectId second = addDimension(styleId);
    KtDbDimension *dimension = open(first, KtDb::kForWrite);
    EXPECT_EQ(dimension->setDimfit(4), Tavo::eOk);
    EXPECT_EQ(dimension->setDimunit(6), Tavo::eOk);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    dimension = open(second, KtDb::kForRead);
    EXPECT_EQ(dimension->dimfit(), 4);
    EXPECT_EQ(dimension->dimunit(), 6);
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    PvTestDimension loose;
    // Without a style there is nowhere to store the value, so the setter reports that it does not
    // apply and the getter returns 0.
    EXPECT_EQ(loose.setDimfit(1), Tavo::eNotApplicable);
    EXPECT_EQ(loose.dimunit(), 0);
}

// The walk expects a 1070 code item at the start of each pair. In the first chain a 1040 stands
// there, so the search ends at once and the valid pair for 140 behind it is not found.
TEST_F(KtDbDimensionOverridesTest, TheOverrideWalkStopsAtTheFirstItemThatIsNoCode)
{
    resbuf *chain = ktutBuildList(1001, L"ACAD", 1000, L"DSTYLE", 1002, L"{", 1040, 1.0, 1070,
                                  static_cast<short>(140), 1040, 2.0, 1002, L"}", RB_NONE);
    resbuf *brace = findDimOverrides(chain);
    ASSERT_NE(brace, nullptr);
    EXPECT_EQ(findDimOverride(brace, 140), nullptr);
    EXPECT_EQ(findDimOverrideEx(brace, 140), nullptr);
    (void)ktutRelRb(chain);

    chain = ktutBuildList(1001, L"ACAD", 1000, L"DSTYLE", 1002, L"{", 1070, static_cast<short>(41),
                          1040, 1.0, 1070, static_cast<short>(140), 1040, 2.0, 1002, L"}", RB_NONE);
    brace = findDimOverrides(chain);
    // With well-formed pairs the walk steps over 41 and its value to reach 140.
    ASSERT_NE(findDimOverride(brace, 140), nullptr);
    EXPECT_EQ(findDimOverride(brace, 140)->resval.rreal, 2.0);
    // The Ex variant returns the code item itself, type 1070, while findDimOverride returns the
    // value item after it.
    EXPECT_EQ(findDimOverrideEx(brace, 41)->restype, 1070);
    EXPECT_EQ(findDimOverride(brace, 42), nullptr);
    (void)ktutRelRb(chain);

    // Pairs of a marker and a value behind the chain's first item.
    chain = ktutBuildList(1000, L"ACAD_DSTYLE_DIMRADIAL_EXTENSION", 1070, static_cast<short>(387),
                          1070, static_cast<short>(1), 1070, static_cast<short>(388), 1040, 0.5,
                          RB_NONE);
    ASSERT_NE(findDimXdataValue(chain, 388), nullptr);
    EXPECT_EQ(findDimXdataValue(chain, 388)->resval.rreal, 0.5);
    // The number 1 does occur in a 1070 item, but as the value of marker 387. The search moves by
    // whole pairs and must not take a value for a marker.
    EXPECT_EQ(findDimXdataValue(chain, 1), nullptr);
    EXPECT_EQ(findDimXdataValue(chain, 390), nullptr);
    (void)ktutRelRb(chain);
}

// Removal has to take the code and its value together, or the remaining pairs would be out of step
// for the walk.
TEST_F(KtDbDimensionOverridesTest, RemovingAnOverrideLeavesTheOthers)
{
    PvTestDimension dimension;
    EXPECT_EQ(dimension.setDimtxt(3.0), Tavo::eOk);
    EXPECT_EQ(dimension.setDimasz(0.5), Tavo::eOk);
    removeDimVar(&dimension, 140);
    EXPECT_EQ(pvDimAcadItems(&dimension), (Items{L"1001:ACAD", L"1000:DSTYLE", L"1002:{",
                                                 L"1070:41", L"1040:0.500000", L"1002:}"}));
    // Code 140 is already gone, so this call finds nothing and must leave the pair for 41 alone.
    removeDimVar(&dimension, 140);
    removeDimVar(&dimension, 41);
    // Removing the last pair leaves the DSTYLE item and its empty braces in place.
    EXPECT_EQ(pvDimAcadItems(&dimension),
              (Items{L"1001:ACAD", L"1000:DSTYLE", L"1002:{", L"1002:}"}));
    // With no override and no style, the arrow size is the default again, not the removed 0.5.
    EXPECT_EQ(dimension.dimasz(), 0.18);
}

// A whole style record can be applied to a dimension and read back from it. A null record is
// rejected as bad input in both directions, and a dimension without a style gives a different
// error.
TEST_F(KtDbDimensionOverridesTest, WholeStyleConversionChecksItsRecord)
{
    const KtDbObjectId standardId = addStandard();
    KtDbDimension *dimension = open(addDimension(standardId), KtDb::kForWrite);
    EXPECT_EQ(dimension->getDimstyleData(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(dimension->setDimstyleData(static_cast<KtDbDimStyleTableRecord *>(nullptr)),
              Tavo::eInvalidInput);

    KtDbDimStyleTableRecord wanted;
    EXPECT_EQ(wanted.setDimtxt(5.0), Tavo::eOk);
    EXPECT_EQ(dimension->setDimstyleData(&wanted), Tavo::eOk);
    EXPECT_EQ(dimension->dimtxt(), 5.0);
    // This record receives the dimension's resulting values, so it must show the 5.0 that was just
    // applied.
    KtDbDimStyleTableRecord effective;
    EXPECT_EQ(dimension->getDimstyleData(&effective), Tavo::eOk);
    EXPECT_EQ(effective.dimtxt(), 5.0);
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    PvTestDimension loose;
    KtDbDimStyleTableRecord record;
    EXPECT_EQ(loose.getDimstyleData(&record), Tavo::eInvalidDimStyle);
}

TEST_F(KtDbDimensionOverridesTest, AuditRepairsAMissingStyleWithStandard)
{
    const KtDbObjectId standardId = addStandard();
    const KtDbObjectId styleId = addStyle(L"Lost");
    const KtDbObjectId id = addDimension(styleId);
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    // A layer's id is valid but names no dimension style, which gives the audit exactly one error
    // to find.
    pvTestDimensionImp(dimension)->setDimStyleIdRaw(db->layerZero());
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    // The run without repair must come first: the repairing run replaces the bad id and would
    // leave no error for the other.
    for (const bool fix : {false, true}) {
        SCOPED_TRACE(fix);
        KtDbAuditInfo info;
        info.setFixErrors(fix);
        // Read access is enough for the caller, as the repair still reaches the dimension's style
        // id.
        dimension = open(id, KtDb::kForRead);
        EXPECT_EQ(dimension->audit(&info), fix ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed);
        EXPECT_EQ(info.numErrors(), 1);
        EXPECT_EQ(info.numFixes(), fix ? 1 : 0);
        EXPECT_EQ(dimension->dimensionStyle(), fix ? standardId : db->layerZero());
        EXPECT_EQ(dimension->close(), Tavo::eOk);
    }
}

// With compare set, a background equal to the style's is dropped from the dimension, so the style
// answers. Both mode and colour have to match for that, and without compare the value is kept even
// when it is equal.
TEST_F(KtDbDimensionOverridesTest, ATextBackgroundThatRepeatsTheStylesIsCleared)
{
    const KtDbObjectId styleId = addStandard();
    KtCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
    KtCmColor blue;
    ASSERT_EQ(blue.setColorIndex(5), Tavo::eOk);
    KtDbDimStyleTableRecord *style = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(styleId, style, KtDb::kForWrite), Tavo::eOk);
    ASSERT_TRUE(ktdbSetDimTextBackground(style, 2, &red, false));
    EXPECT_EQ(style->close(), Tavo::eOk);

    KtDbDimension *dimension = open(addDimension(styleId), KtDb::kForWrite);
    int mode = -1;
    KtCmColor color;

    const struct
    {
        int mode;
        const KtCmColor *color;
        bool compare;
        bool kept;
    } cases[] = {
            {2, &red, true, false}, // the style's own: cleared
            {2, &blue, true, true},
            {1, &red, true, true},
            {2, &red, false, true},
    };

    // The cases share one dimension, so each starts from what the previous one left. The last one
    // stores the same values that the first one cleared; only the compare flag differs.
    for (const auto &c : cases) {
        // The trace number joins mode and flag: 21 for mode 2 with compare, 20 for mode 2 without.
        SCOPED_TRACE(c.mode * 10 + (c.compare ? 1 : 0));
        EXPECT_TRUE(ktdbSetDimTextBackground(dimension, c.mode, c.color, c.compare));
        EXPECT_EQ(ktdbGetDimTextBackground(dimension, mode, color), c.kept);
    }
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionOverridesTest, AWriterThatFollowsReferencesHearsOfTheOverridesRecords)
{
    const KtDbObjectId standardId = addStandard();
    KtDbDimension *dimension = open(addDimension(standardId), KtDb::kForWrite);
    EXPECT_EQ(dimension->setDimtxsty(db->textstyle()), Tavo::eOk);
    // A null id among the overrides gives the reference walk an entry that leads to no object.
    EXPECT_EQ(dimension->setDimltype(KtDbObjectId()), Tavo::eOk);
    EXPECT_EQ(dimension->setDimtxt(2.0), Tavo::eOk);

    KtDbStub *styleStub = db->textstyle();
    KtDbStub *standardStub = standardId;
    // The bits are cleared after the setup, so that a set bit afterwards can come only from the
    // call under test.
    styleStub->clearBits(KtDbStub::kHardReferenced);
    standardStub->clearBits(KtDbStub::kHardReferenced);
    KtDbFilerController controller;
    // The controller is declared before the filer that is given its address, so it is destroyed
    // after it.
    KtDbIdFiler filer; // a filer that follows references
    filer.setController(&controller);
    KtDbDimObjBaseImp<KtDbEntityImp, KtDbEntity>::processOverrideReferences(&filer, dimension, 340,
                                                                            347);
    EXPECT_TRUE(styleStub->isSet(KtDbStub::kHardReferenced));
    // The dimension's own style is not one of its overrides, so this walk must not mark it.
    EXPECT_FALSE(standardStub->isSet(KtDbStub::kHardReferenced));
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}
