// The multiline style: element order, limits, flags in DWG and the default style.

#include "KtDbMlineStyle.h"

#include "KtDbAuditInfo.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbHeaderVar.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpIdMapping.h"
#include "KtDbImpObject.h"
#include "KtDbMline.h"
#include "KtDbMlineStyleImp.h"
#include "KtDbPlaceHolder.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs on a database without the default drawing: it has no named-object dictionary and no ByLayer
// linetype record, which tests below depend on.
class KtDbMlineStyleTest : public PvEntityDatabaseTest
{};

/// A copy filer that also keeps the 16-bit values written.
class MlineStyleShortsFiler : public PvDbMemoryTestFiler
{
public:
    std::vector<short> shorts;

    Tavo::ErrorStatus writeInt16(short value) override
    {
        // The value is noted and then passed on, so the same filer can be rewound and read back
        // after the values have been inspected.
        shorts.push_back(value);
        return PvDbMemoryTestFiler::writeInt16(value);
    }
};

// Lists the offsets in the style's own element order, so comparing the result checks order and
// values together. A failed read is reported but does not stop the loop.
std::vector<double> mlineStyleOffsets(const KtDbMlineStyle &style)
{
    std::vector<double> out;
    for (int i = 0; i < style.numElements(); ++i) {
        double offset = 0.0;
        KtCmColor color;
        KtDbObjectId linetype;
        EXPECT_EQ(style.getElementAt(i, offset, color, linetype), Tavo::eOk);
        out.push_back(offset);
    }
    return out;
}

} // namespace

TEST_F(KtDbMlineStyleTest, ElementsStandByDecreasingOffsetNewestFirst)
{
    KtDbMlineStyle style;
    const KtCmColor color;

    struct Step
    {
        double offset;
        int index;
    };

    // The expected indices follow the list as it grows: 0.5 goes to 0, -0.5 behind it to 1, the
    // second 0.5 in front of its equal to 0, 1.0 to 0, and -2.0 behind the four others to 4.
    const Step steps[] = {{0.5, 0}, {-0.5, 1}, {0.5, 0}, {1.0, 0}, {-2.0, 4}};
    for (const Step &step : steps) {
        int index = -1;
        ASSERT_EQ(style.addElement(index, step.offset, color, KtDbObjectId()), Tavo::eOk);
        EXPECT_EQ(index, step.index) << step.offset;
    }
    EXPECT_EQ(mlineStyleOffsets(style), (std::vector<double>{1.0, 0.5, 0.5, -0.5, -2.0}));

    // setElement changes in place without sorting again.
    int index = 4;
    // Element 4 was -2.0. A sorted insert would move 3.0 to the front, but here it stays last.
    ASSERT_EQ(style.setElement(index, 3.0, color, KtDbObjectId()), Tavo::eOk);
    EXPECT_EQ(mlineStyleOffsets(style).back(), 3.0);
    index = 5;
    EXPECT_EQ(style.setElement(index, 3.0, color, KtDbObjectId()), Tavo::eInvalidInput);
    double offset = 0.0;
    KtCmColor got;
    KtDbObjectId linetype;
    EXPECT_EQ(style.getElementAt(-1, offset, got, linetype), Tavo::eInvalidInput);
    ASSERT_EQ(style.removeElementAt(0), Tavo::eOk);
    EXPECT_EQ(style.numElements(), 4);
}

TEST_F(KtDbMlineStyleTest, NameAndAngleLimits)
{
    KtDbMlineStyle style;
    // Thirty-one characters is the longest name accepted; one more is refused, and so is a space.
    const std::wstring thirtyOne(31, L'a');
    EXPECT_EQ(style.setName(thirtyOne.c_str()), Tavo::eOk);
    EXPECT_EQ(std::wstring(style.name()), thirtyOne);
    for (const std::wstring &bad : {std::wstring(32, L'a'), std::wstring(L"two words")}) {
        // setName reports a bad name by throwing the status, not by returning it, so reaching the
        // line after the call is the failure.
        try {
            (void)style.setName(bad.c_str());
            ADD_FAILURE() << "accepted";
        } catch (Tavo::ErrorStatus es) {
            EXPECT_EQ(es, Tavo::eInvalidInput);
        }
        EXPECT_EQ(std::wstring(style.name()), thirtyOne);
    }

    // 10 and 170 degrees in radians. Both limits are themselves accepted; 9.99 and 170.17 degrees,
    // the factors 0.999 and 1.001 applied, are not.
    const double ten = 0.17453292519943295;
    const double hundredSeventy = 2.9670597283903604;
    EXPECT_EQ(style.setStartAngle(ten), Tavo::eOk);
    EXPECT_EQ(style.setEndAngle(hundredSeventy), Tavo::eOk);
    EXPECT_EQ(style.setStartAngle(ten * 0.999), Tavo::eInvalidInput);
    EXPECT_EQ(style.setEndAngle(hundredSeventy * 1.001), Tavo::eInvalidInput);
    EXPECT_EQ(style.startAngle(), ten);
    EXPECT_EQ(style.endAngle(), hundredSeventy);

    // The fixed name has its spaces turned into underscores and is cut to the 31 characters that
    // setName accepts. It comes in an array the caller must release with delete[].
    wchar_t *fixed =
            getFixedStyleName(L"a long name with spaces that goes on and on", CPID_ANSI_1252);
    EXPECT_EQ(std::wstring(fixed), L"a_long_name_with_spaces_that_go");
    delete[] fixed;
}

TEST_F(KtDbMlineStyleTest, FlagsTakeTheirDwgLayoutAndComeBack)
{
    KtDbMlineStyle source;
    ASSERT_EQ(source.setName(L"Walls"), Tavo::eOk);
    ASSERT_EQ(source.setFilled(true), Tavo::eOk);
    ASSERT_EQ(source.setShowMiters(true), Tavo::eOk);
    ASSERT_EQ(source.setStartSquareCap(true), Tavo::eOk);
    ASSERT_EQ(source.setStartRoundCap(true), Tavo::eOk);
    ASSERT_EQ(source.setEndInnerArcs(true), Tavo::eOk);
    int index = 0;
    ASSERT_EQ(source.addElement(index, 0.25, KtCmColor(), KtDbObjectId()), Tavo::eOk);
    ASSERT_EQ(source.addElement(index, -0.25, KtCmColor(), KtDbObjectId()), Tavo::eOk);

    MlineStyleShortsFiler filer;
    ASSERT_EQ(source.dwgOutFields(&filer), Tavo::eOk);
    bool sawDwgFlags = false;
    // The flags are looked for among all 16-bit values, so the test does not depend on their place
    // in the record. 0x433 is 0x400 + 0x20 + 0x10 + 0x2 + 0x1, the five flags set above in their
    // DWG positions.
    for (short value : filer.shorts)
        sawDwgFlags = sawDwgFlags || value == 0x433;
    EXPECT_TRUE(sawDwgFlags);
    filer.rewindForRead();
    KtDbMlineStyle copy;
    ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
    auto *imp = static_cast<KtDbMlineStyleImp *>(KtDbSystemInternals::getImpObject(&copy));
    // The same five flags in memory are 0x200 + 0x40 + 0x10 + 0x2 + 0x1, so 0x253 shows that
    // reading turned the DWG positions back instead of storing 0x433 as it came.
    EXPECT_EQ(imp->m_flags, 0x253);
    EXPECT_TRUE(copy.filled() && copy.showMiters() && copy.startSquareCap() && copy.startRoundCap()
                && copy.endInnerArcs());
    EXPECT_FALSE(copy.startInnerArcs() || copy.endSquareCap() || copy.endRoundCap());
    EXPECT_EQ(std::wstring(copy.name()), L"Walls");
    EXPECT_EQ(mlineStyleOffsets(copy), (std::vector<double>{0.25, -0.25}));

    // Only the eight known bits cross, in both directions.
    EXPECT_EQ(KtDbMlineStyleImp::flagsFromDwg(0x8 | 0x2), 0x1);
    // The two lowest bits trade places between the layouts: 0x2 in DWG is 0x1 in memory, and 0x1
    // in memory is 0x2 in DWG. 0x8 is a flag in neither and is dropped.
    EXPECT_EQ(KtDbMlineStyleImp::flagsToDwg(0x8 | 0x1), 0x2);
}

TEST_F(KtDbMlineStyleTest, StandardStyleOfANewDatabase)
{
    KtDbObjectId id;
    // Without the named-object dictionary there is nowhere to file it.
    EXPECT_NE(ktdbCreateStandardMlineStyle(db.get(), id), Tavo::eOk);
    EXPECT_TRUE(id.isNull());
    // The dictionary must be in the database to have an id, and the header variable must hold that
    // id, before styles can be filed under it.
    auto *named = new KtDbDictionary;
    ASSERT_EQ(db->addKtDbObject(named), Tavo::eOk);
    KtDbSystemInternals::getImpDatabase(db.get())->headerVar()._setnamedObjectsDictionary(
            named->objectId());
    ASSERT_EQ(named->close(), Tavo::eOk);

    // The same call now succeeds, and besides the style it leaves the ACAD_MLINESTYLE dictionary
    // and the current style variable set, which the next checks read.
    ASSERT_EQ(ktdbCreateStandardMlineStyle(db.get(), id), Tavo::eOk);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(db->cmlstyleID(), id);
    KtDbObjectId stylesId;
    ASSERT_EQ(db->getIdFromNamedObjectsDictionary(L"ACAD_MLINESTYLE", stylesId), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    auto *style = dynamic_cast<KtDbMlineStyle *>(object);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(std::wstring(style->name()), L"Standard");
    EXPECT_EQ(mlineStyleOffsets(*style), (std::vector<double>{0.5, -0.5}));
    double offset = 0.0;
    KtCmColor color;
    KtDbObjectId linetype;
    ASSERT_EQ(style->getElementAt(1, offset, color, linetype), Tavo::eOk);
    EXPECT_EQ(color.colorIndex(), 256);
    EXPECT_EQ(linetype, db->byLayerLinetype());
    (void)style->close();
}

TEST_F(KtDbMlineStyleTest, AuditRepairsAnglesElementsLinetypesAndName)
{
    // Any object that opens stands in for a linetype record.
    auto *holder = new KtDbPlaceHolder;
    KtDbObjectId linetype;
    ASSERT_EQ(db->addKtDbObject(linetype, holder), Tavo::eOk);
    ASSERT_EQ(holder->close(), Tavo::eOk);

    struct Case
    {
        const char *name;
        std::function<void(KtDbMlineStyle &, KtDbMlineStyleImp &)> spoil;
        int errors;
        /// A repair to the ByLayer linetype of a database that has none (this one) is found
        /// again by the linetype check.
        int errorsWhenFixing;
        // Whether a second audit must find nothing left. It is false where the repaired linetype
        // still does not open in this database.
        bool cleanAfterFix;
        std::function<void(const KtDbMlineStyle &)> check;
    };

    // Adds elements with offsets 0, 1, 2 and so on directly through the implementation object,
    // which keeps the order of the calls instead of sorting by offset.
    auto addElements = [&](KtDbMlineStyleImp &imp, int count) {
        for (int i = 0; i < count; ++i)
            (void)imp.addElement(i, KtCmColor(), linetype, false);
    };
    const Case cases[] = {
            {"both cap angles out of range",
             [&](KtDbMlineStyle &, KtDbMlineStyleImp &imp) {
                 addElements(imp, 2);
                 // 0.1 is about 5.7 degrees and 3.0 about 172, one below and one above the range
                 // of 10 to 170; both count as errors and both are reset to 90 degrees.
                 imp.m_startAngle = 0.1;
                 imp.m_endAngle = 3.0;
             },
             2, 2, true,
             [](const KtDbMlineStyle &style) {
                 EXPECT_EQ(style.startAngle(), 3.141592653589793 / 2);
                 EXPECT_EQ(style.endAngle(), 3.141592653589793 / 2);
             }},
            {"twenty elements keep their first sixteen",
             [&](KtDbMlineStyle &, KtDbMlineStyleImp &imp) { addElements(imp, 20); }, 1, 1, true,
             [](const KtDbMlineStyle &style) {
                 // Offsets 0 to 19 were added, so keeping the first sixteen leaves 15.0 at the
                 // end. The surplus counts as one error, not four.
                 EXPECT_EQ(style.numElements(), 16);
                 EXPECT_EQ(mlineStyleOffsets(style).back(), 15.0);
             }},
            {"no element gets one at offset 0", [](KtDbMlineStyle &, KtDbMlineStyleImp &) {}, 1, 2,
             false,
             [](const KtDbMlineStyle &style) {
                 // The report alone finds one error. The repair adds an element with the ByLayer
                 // linetype, which this database lacks, and the linetype check then counts a
                 // second.
                 EXPECT_EQ(mlineStyleOffsets(style), std::vector<double>{0.0});
             }},
            {"an element whose linetype does not open",
             [&](KtDbMlineStyle &, KtDbMlineStyleImp &imp) {
                 addElements(imp, 1);
                 // A null id does not open. The repair is again the ByLayer linetype, which is why
                 // a clean second audit is not demanded.
                 imp.m_elements[0].linetypeId = KtDbObjectId();
             },
             1, 1, false, [](const KtDbMlineStyle &) {}},
            {"a name with spaces",
             [&](KtDbMlineStyle &, KtDbMlineStyleImp &imp) {
                 addElements(imp, 1);
                 // The name is written straight into the field because setName would refuse the
                 // space.
                 imp.m_name = KtString(L"my style");
             },
             1, 1, true,
             [](const KtDbMlineStyle &style) {
                 EXPECT_EQ(std::wstring(style.name()), L"my_style");
             }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both modes start from a fresh style, as a repairing audit changes the one it is given.
        for (bool fix : {false, true}) {
            KtDbMlineStyle style;
            auto *imp = static_cast<KtDbMlineStyleImp *>(KtDbSystemInternals::getImpObject(&style));
            imp->m_name = KtString(L"Walls");
            c.spoil(style, *imp);
            KtDbAuditInfo info;
            info.setFixErrors(fix);
            EXPECT_EQ(imp->audit(&info), fix ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed);
            const int errors = fix ? c.errorsWhenFixing : c.errors;
            EXPECT_EQ(info.numErrors(), errors);
            EXPECT_EQ(info.numFixes(), fix ? errors : 0);
            if (fix) {
                c.check(style);
                if (c.cleanAfterFix) {
                    KtDbAuditInfo again;
                    again.setFixErrors(true);
                    EXPECT_EQ(imp->audit(&again), Tavo::eOk);
                }
            }
        }
    }
}

TEST_F(KtDbMlineStyleTest, AuditRenamesTheDictionaryKeyToAFreeOne)
{
    // The valid form of the damaged key, my_style, is already used by another style, so the audit
    // has to go one step further and append a digit: my style becomes my_style, that is taken, and
    // my_style0 is free.
    auto *styles = new KtDbDictionary;
    KtDbObjectId stylesId;
    ASSERT_EQ(db->addKtDbObject(stylesId, styles), Tavo::eOk);
    auto *taken = new KtDbMlineStyle;
    auto *spoilt = new KtDbMlineStyle;
    KtDbObjectId takenId;
    KtDbObjectId spoiltId;
    ASSERT_EQ(styles->setAt(L"my_style", taken, takenId), Tavo::eOk);
    ASSERT_EQ(styles->setAt(L"my style", spoilt, spoiltId), Tavo::eOk);
    (void)taken->close();
    // The dictionary is closed before the audit, which has to change a key in it, while the
    // damaged style itself stays open for the audit to rename.
    ASSERT_EQ(styles->close(), Tavo::eOk);
    auto *imp = static_cast<KtDbMlineStyleImp *>(KtDbSystemInternals::getImpObject(spoilt));
    imp->m_name = KtString(L"my style");

    KtDbAuditInfo info;
    info.setFixErrors(true);
    (void)imp->audit(&info);
    EXPECT_EQ(std::wstring(spoilt->name()), L"my_style0");
    (void)spoilt->close();

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, stylesId, KtDb::kForRead), Tavo::eOk);
    auto *dict = static_cast<KtDbDictionary *>(object);
    KtDbObjectId found;
    EXPECT_EQ(dict->getAt(L"my_style0", found), Tavo::eOk);
    // The entry moved as a whole: the new key leads to the same object id and the old key is gone.
    EXPECT_EQ(found, spoiltId);
    EXPECT_FALSE(dict->has(L"my style"));
    (void)dict->close();
}

TEST_F(KtDbMlineStyleTest, XrefBindCloneTakesTheValidFormOfItsKey)
{
    auto *styles = new KtDbDictionary;
    KtDbObjectId stylesId;
    ASSERT_EQ(db->addKtDbObject(stylesId, styles), Tavo::eOk);
    auto *style = new KtDbMlineStyle;
    KtDbObjectId styleId;
    // The part before the bar is kept in the valid form; just the space is replaced, giving
    // site|bound_style.
    ASSERT_EQ(styles->setAt(L"site|bound style", style, styleId), Tavo::eOk);
    auto *imp = static_cast<KtDbMlineStyleImp *>(KtDbSystemInternals::getImpObject(style));

    // Only an xref bind (context 3) renames; a wblock keeps the style's own name.
    const struct
    {
        KtDb::DeepCloneType context;
        const wchar_t *name;
    } cases[] = {{KtDb::kDcWblkObjects, L"Plain"}, {KtDb::kDcReserved3, L"site|bound_style"}};

    for (const auto &c : cases) {
        imp->m_name = KtString(L"Plain");
        KtDbIdMapping idMap;
        KtDbSystemInternals::getImpIdMapping(&idMap)->setDeepCloneContext(c.context);
        // The pair maps the style to itself and marks it as cloned, so the style stands for its
        // own clone and no deep clone has to run.
        KtDbIdPair pair(styleId, styleId, true);
        EXPECT_EQ(imp->appendToOwner(pair, styles, idMap), Tavo::eOk) << c.context;
        EXPECT_EQ(std::wstring(style->name()), c.name) << c.context;
    }
    (void)style->close();
    (void)styles->close();
}

namespace {

/// A database with the default drawing, so that the linetype table holds its standard records.
class KtDbMlineStyleDrawingTest : public PvEntityDatabaseTest
{
protected:
    KtDbMlineStyleDrawingTest() : PvEntityDatabaseTest(true) {}
};

} // namespace

TEST_F(KtDbMlineStyleDrawingTest, DxfElementsTakeOffsetAndLinetypeByPosition)
{
    // The second group of an element is its offset and the one after the colour its linetype,
    // whatever their codes; an unknown linetype becomes "CONTINUOUS".
    PvEntityDxfGroups groups(db.get(),
                             "100\nAcDbMlineStyle\n2\nWalls\n70\n0\n3\n\n62\n256\n51\n90\n52\n90\n"
                             "71\n3\n40\n0.5\n62\n1\n7\nBYBLOCK\n49\n-0.5\n62\n2\n6\nNOSUCH\n"
                             "49\n-1\n62\n3\n6\nBYLAYER\n",
                             false, "MLINESTYLE");
    groups.filer->haltAtClassBoundries(true);
    KtDbMlineStyle style;
    ASSERT_EQ(style.dxfInFields(groups.filer.get()), Tavo::eOk);
    EXPECT_EQ(std::wstring(style.name()), L"Walls");
    ASSERT_EQ(style.numElements(), 3);

    // The first element writes its offset as group 40 and its linetype as group 7, where the
    // others use 49 and 6, and still reads as 0.5 and ByBlock.
    const struct
    {
        double offset;
        short color;
        KtDbObjectId linetype;
    } want[] = {{0.5, 1, db->byBlockLinetype()},
                {-0.5, 2, db->continuousLinetype()},
                {-1.0, 3, db->byLayerLinetype()}};

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        double offset = 0.0;
        KtCmColor color;
        KtDbObjectId linetype;
        ASSERT_EQ(style.getElementAt(i, offset, color, linetype), Tavo::eOk);
        EXPECT_DOUBLE_EQ(offset, want[i].offset);
        EXPECT_EQ(color.colorIndex(), want[i].color);
        EXPECT_EQ(linetype, want[i].linetype);
    }
}

TEST_F(KtDbMlineStyleTest, IsReferencedOnlyInsideADatabase)
{
    // Outside a database no multiline can use the style; inside one that keeps no style
    // dictionary its use cannot be ruled out.
    auto *style = new KtDbMlineStyle;
    auto *imp = static_cast<KtDbMlineStyleImp *>(KtDbSystemInternals::getImpObject(style));
    EXPECT_FALSE(imp->isReferenced());
    int index = -1;
    // The last argument asks addElement to refuse a style in use. It passes here because the style
    // is in no database yet, and the same kind of call below fails with eObjectIsReferenced.
    EXPECT_EQ(style->addElement(index, 1.0, KtCmColor(), KtDbObjectId(), true), Tavo::eOk);
    EXPECT_EQ(index, 0);
    ASSERT_EQ(db->addKtDbObject(style), Tavo::eOk);
    EXPECT_TRUE(imp->isReferenced());
    EXPECT_EQ(style->addElement(index, 2.0, KtCmColor(), KtDbObjectId(), true),
              Tavo::eObjectIsReferenced);
    (void)style->close();
}

namespace {

class KtDbMlineStyleInDrawingTest : public PvEntityDatabaseTest
{
protected:
    KtDbMlineStyleInDrawingTest() : PvEntityDatabaseTest(true) {}
};

} // namespace

TEST_F(KtDbMlineStyleInDrawingTest, AStyleCountsAsUsedUnlessNoMultilineCanUseIt)
{
    // Standard is on file and no multiline uses it. A name that is not on file gives true, since
    // nothing shows that the style is unused.
    EXPECT_FALSE(ktdbIsMlStyleReferenced(db.get(), L"Standard"));
    EXPECT_TRUE(ktdbIsMlStyleReferenced(db.get(), L"NotAStyle"));

    // A multiline without a style uses none; one of the style uses it.
    KtDbObject *space = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(space, db->currentSpaceId(), KtDb::kForWrite), Tavo::eOk);
    KtDbBlockTableRecord *model = KtDbBlockTableRecord::cast(space);
    ASSERT_NE(model, nullptr);
    auto *mline = new KtDbMline;
    KtDbObjectId mlineId;
    ASSERT_EQ(model->appendKtDbEntity(mlineId, mline), Tavo::eOk);
    EXPECT_EQ(mline->close(), Tavo::eOk);
    EXPECT_EQ(model->close(), Tavo::eOk);
    EXPECT_FALSE(ktdbIsMlStyleReferenced(db.get(), L"Standard"));
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, mlineId, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId standard;
    KtDbDictionary *styles = nullptr;
    ASSERT_EQ(db->getMLStyleDictionary(styles, KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(styles->getAt(L"Standard", standard), Tavo::eOk);
    ASSERT_EQ(styles->close(), Tavo::eOk);
    ASSERT_EQ(KtDbMline::cast(opened)->setStyle(standard), Tavo::eOk);
    EXPECT_EQ(opened->close(), Tavo::eOk);
    EXPECT_TRUE(ktdbIsMlStyleReferenced(db.get(), L"Standard"));
}
