/*
 * Builds drawing databases in memory with GoogleTest and checks their default contents: symbol
 * tables, dictionaries, layouts, styles, materials and scales. The tests that need a drawing put
 * it in the fixture's db pointer, and the fixture's helpers look things up through it by id. Most
 * checks compare ids, which shows that an object was kept rather than replaced by an equal one, or
 * compare the highest handle before and after a call to count what was made. The repair tests
 * remove an entry or clear a header slot first and then run the matching check function. The
 * filing tests use no database: they write loose objects to a memory filer, rewind it and read
 * them back in the same order.
 */
#include "KtCmColor.h"
#include "KtDbAnnotationScale.h"
#include "KtDbAnnotationScaleCollectionImp.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbDimStyleTable.h"
#include "KtDbImpAnnotationScale.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayout.h"
#include "KtDbLinetypeTable.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbMaterial.h"
#include "KtDbMlineStyle.h"
#include "KtDbObjectContext.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRegAppTable.h"
#include "KtDbScale.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableStyle.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbViewportTable.h"
#include "KtDbVisualStyle.h"
#include "KtRxModuleGlobal.h"
#include "PvDbMemoryTestFiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A test must assign db before it uses imp(), nodEntry() or removeFromNod(), since these go
// through the pointer unchecked. The lookup helpers close what they open and hand back plain ids,
// so their results can be nested and compared with no object left open.
class DefaultContentsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs before each test, while the module global belongs to the whole process, so
        // the guard keeps the system from being initialized again once it exists. The call after
        // it has no guard and is repeated for each test.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
    }

    // The filing tests leave db null, and deleting a null pointer does nothing.
    void TearDown() override { delete db; }

    // Looked up from db on each call instead of being cached, so it stays right when a test
    // deletes db and builds another one.
    KtDbImpDatabase *imp() const { return KtDbSystemInternals::getImpDatabase(db); }

    // The id under key in the dictionary id; null when either is missing.
    static KtDbObjectId entry(KtDbObjectId dictId, const wchar_t *key)
    {
        KtDbObjectId id;
        KtDbObject *object = nullptr;
        // A null or unknown dictId ends here with a null id. That lets calls be nested:
        // entry(nodEntry(key), L"Standard") gives null when the outer dictionary is missing. Two
        // missing things therefore compare equal, so a test that compares results must also rule
        // out null somewhere.
        if (ktdbOpenKtDbObject(object, dictId, KtDb::kForRead) != Tavo::eOk)
            return id;
        // The object is opened through the base type and cast afterwards. A failed cast then just
        // skips the lookup, and the close below still runs through the base pointer.
        if (KtDbDictionary *dict = KtDbDictionary::cast(object))
            (void)dict->getAt(key, id);
        (void)object->close();
        return id;
    }

    // Number of entries, or -1 when the id does not open or is not a dictionary. A result of 0
    // therefore proves that the dictionary exists and is empty.
    static int entries(KtDbObjectId dictId)
    {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, dictId, KtDb::kForRead) != Tavo::eOk)
            return -1;
        KtDbDictionary *dict = KtDbDictionary::cast(object);
        // The count is taken before close, while the dictionary may still be read.
        const int count = dict ? dict->numEntries() : -1;
        (void)object->close();
        return count;
    }

    KtDbObjectId nodEntry(const wchar_t *key) const
    {
        return entry(db->namedObjectsDictionaryId(), key);
    }

    // The named record of the symbol table tableId; null when missing.
    static KtDbObjectId record(KtDbObjectId tableId, const wchar_t *name)
    {
        KtDbObjectId id;
        KtDbObject *object = nullptr;
        // Works as entry() does, but through the symbol table interface: a table that does not
        // open and a name that is not found both give the null id.
        if (ktdbOpenKtDbObject(object, tableId, KtDb::kForRead) != Tavo::eOk)
            return id;
        if (KtDbSymbolTable *table = KtDbSymbolTable::cast(object))
            (void)table->getAt(name, id);
        (void)object->close();
        return id;
    }

    // Removes key from the named-object dictionary; the entry's object stays alive.
    void removeFromNod(const wchar_t *key)
    {
        KtDbDictionary *nod = nullptr;
        // A failed ASSERT leaves just this helper, not the test that called it. Callers that
        // depend on the removal have to check the dictionary afterwards.
        ASSERT_EQ(db->getNamedObjectsDictionary(nod, KtDb::kForWrite), Tavo::eOk);
        // The removed id is not passed on, so a caller that wants to recognize the object later
        // has to fetch its id before calling.
        KtDbObjectId removed;
        EXPECT_EQ(nod->remove(key, removed), Tavo::eOk);
        // Closed before returning, because the callers go straight on to look up entries in this
        // dictionary or to run a check that may write to it.
        EXPECT_EQ(nod->close(), Tavo::eOk);
    }

    // Owned by the fixture and freed in TearDown. A test that assigns a second database has to
    // delete the first one itself.
    KtDbDatabase *db = nullptr;
};

TEST_F(DefaultContentsTest, NewDrawingHoldsTheSkeletonWithHandlesInCreationOrder)
{
    // With true as the first argument the constructor builds the default contents itself. Tests
    // that must set something before the build pass false and call buildDefaultDatabase() later.
    db = new KtDbDatabase(true, true);
    // The first three tables are pinned to exact handles. The longer list below is checked for
    // rising order, which leaves room for objects made in between that it does not name, such as
    // the styles inside the dictionaries.
    EXPECT_EQ(db->blockTableId().handle().value(), 1u);
    EXPECT_EQ(db->linetypeTableId().handle().value(), 2u);
    EXPECT_EQ(db->layerTableId().handle().value(), 3u);

    const KtDbObjectId layer0 = record(db->layerTableId(), L"0");
    const KtDbObjectId continuous = record(db->linetypeTableId(), L"Continuous");
    const KtDbObjectId layoutDict = db->layoutDictionaryId();
    // The objects in the order they are made; every one exists and takes the next handle.
    const std::vector<KtDbObjectId> order = {
            db->blockTableId(),
            db->linetypeTableId(),
            db->layerTableId(),
            db->viewTableId(),
            db->UCSTableId(),
            db->viewportTableId(),
            record(db->viewportTableId(), L"*Active"),
            db->regAppTableId(),
            record(db->regAppTableId(), L"ACAD"),
            db->textStyleTableId(),
            record(db->textStyleTableId(), L"Standard"),
            db->dimStyleTableId(),
            imp()->VXTableId(),
            db->byBlockLinetype(),
            db->byLayerLinetype(),
            continuous,
            layer0,
            db->namedObjectsDictionaryId(),
            nodEntry(L"ACAD_GROUP"),
            nodEntry(L"ACAD_PLOTSTYLENAME"),
            nodEntry(L"ACAD_MLINESTYLE"),
            nodEntry(L"ACAD_PLOTSETTINGS"),
            layoutDict,
            nodEntry(L"ACAD_MATERIAL"),
            nodEntry(L"ACAD_COLOR"),
            nodEntry(L"ACAD_TABLESTYLE"),
            nodEntry(L"ACAD_MLEADERSTYLE"),
            entry(layoutDict, L"Layout1"),
            entry(layoutDict, L"Model"),
            entry(layoutDict, L"Layout2"),
    };
    for (std::size_t i = 0; i < order.size(); ++i) {
        // A missing object shows up as a null id, and the ASSERT stops there before its handle is
        // compared. The index in the message is the position in the list above, so 6 means the
        // \*Active viewport record.
        ASSERT_FALSE(order[i].isNull()) << "object " << i;
        // The first object has no predecessor, and order[i - 1] would wrap below zero for it.
        if (i > 0) {
            EXPECT_GT(order[i].handle().value(), order[i - 1].handle().value()) << "object " << i;
        }
    }

    EXPECT_EQ(db->clayer(), layer0);
    EXPECT_EQ(db->celtype(), db->byLayerLinetype());
    EXPECT_EQ(db->textstyle(), record(db->textStyleTableId(), L"Standard"));
    // The header keeps its own copy of this id, so it is compared with the record found by name in
    // the table.
    EXPECT_EQ(imp()->continuousLinetype(), continuous);
    KtDbLayerTableRecord *layer = nullptr;
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, layer0, KtDb::kForRead), Tavo::eOk);
    layer = KtDbLayerTableRecord::cast(object);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->color().colorIndex(), 7);
    EXPECT_EQ(layer->linetypeObjectId(), continuous);
    EXPECT_EQ(layer->close(), Tavo::eOk);

    // The dimension-style table is empty; the dictionaries hold their standard entries.
    KtDbDimStyleTable *dimStyles = nullptr;
    ASSERT_EQ(db->getSymbolTable(dimStyles, KtDb::kForRead), Tavo::eOk);
    KtDbSymbolTableIterator *it = nullptr;
    ASSERT_EQ(dimStyles->newIterator(it), Tavo::eOk);
    // An iterator that is done before its first step has nothing to visit, which proves the table
    // empty.
    EXPECT_TRUE(it->done());
    // The caller owns the iterator and frees it here, while the table it walks is still open.
    delete it;
    EXPECT_EQ(dimStyles->close(), Tavo::eOk);
    EXPECT_EQ(entries(nodEntry(L"ACAD_GROUP")), 0);
    EXPECT_EQ(entries(nodEntry(L"ACAD_COLOR")), 0);
    EXPECT_EQ(entries(nodEntry(L"ACAD_PLOTSETTINGS")), 0);
    // Model, Layout1 and Layout2 were found by name above, so a count of 3 leaves no room for a
    // further layout.
    EXPECT_EQ(entries(layoutDict), 3);
    EXPECT_EQ(db->cmlstyleID(), entry(nodEntry(L"ACAD_MLINESTYLE"), L"Standard"));
    EXPECT_EQ(db->tablestyle(), entry(nodEntry(L"ACAD_TABLESTYLE"), L"Standard"));
    EXPECT_EQ(db->mleaderstyle(), entry(nodEntry(L"ACAD_MLEADERSTYLE"), L"Standard"));
    // The comparisons above would also pass if both sides were null. These two checks rule that
    // out for the table and multileader styles; the multiline style is proved to exist further
    // down, where it is opened.
    EXPECT_FALSE(db->tablestyle().isNull());
    EXPECT_FALSE(db->mleaderstyle().isNull());
    const KtDbObjectId materials = nodEntry(L"ACAD_MATERIAL");
    EXPECT_EQ(db->byLayerMaterial(), entry(materials, L"ByLayer"));
    EXPECT_EQ(imp()->byBlockMaterial(), entry(materials, L"ByBlock"));
    EXPECT_EQ(db->globalMaterial(), entry(materials, L"Global"));
    // ByLayer, ByBlock and Global, with nothing else in the dictionary.
    EXPECT_EQ(entries(materials), 3);

    KtDbDictionaryWithDefault *styleNames = nullptr;
    ASSERT_EQ(db->getPlotStyleNameDictionary(styleNames, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId normal;
    EXPECT_EQ(styleNames->getAt(L"Normal", normal), Tavo::eOk);
    EXPECT_EQ(styleNames->defaultId(), normal);
    EXPECT_EQ(styleNames->close(), Tavo::eOk);

    KtDbMlineStyle *mline = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, db->cmlstyleID(), KtDb::kForRead), Tavo::eOk);
    mline = KtDbMlineStyle::cast(object);
    ASSERT_NE(mline, nullptr);
    EXPECT_STREQ(mline->name(), L"Standard");
    EXPECT_EQ(mline->numElements(), 2);
    EXPECT_EQ(mline->close(), Tavo::eOk);
}

TEST_F(DefaultContentsTest, SpacesSitInTheBlockTableSlotsWithTheirLayouts)
{
    db = new KtDbDatabase(true, true);
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db->getSymbolTable(blocks, KtDb::kForRead), Tavo::eOk);
    // The table gives the two main spaces through slots of their own. Their ids are taken first so
    // that the loop below can tell them apart from the other records.
    const KtDbObjectId model = blocks->modelSpaceId();
    const KtDbObjectId paper = blocks->paperSpaceId();
    // The second paper space is an ordinary entry.
    std::vector<KtDbObjectId> ordinary;
    KtDbBlockTableIterator *it = nullptr;
    ASSERT_EQ(blocks->newIterator(it), Tavo::eOk);
    for (; !it->done(); it->step()) {
        KtDbObjectId id;
        ASSERT_EQ(it->getRecordId(id), Tavo::eOk);
        // Filters by id instead of by name, so the second paper space is found whatever its block
        // is called.
        if (id != model && id != paper)
            ordinary.push_back(id);
    }
    delete it;
    EXPECT_EQ(blocks->close(), Tavo::eOk);
    ASSERT_FALSE(model.isNull());
    ASSERT_FALSE(paper.isNull());
    // Must stop the test when it fails, because ordinary[0] is read below. Exactly one block may
    // remain besides the two main spaces.
    ASSERT_EQ(ordinary.size(), 1u);
    EXPECT_EQ(imp()->headerVar().modelSpace(), model);
    EXPECT_EQ(imp()->headerVar().paperSpace(), paper);

    // One layout and the block it has to belong to. A null blockName means that the name is not
    // checked, as for the second paper space, which is known here by its id alone.
    struct Expected
    {
        const wchar_t *layout;
        int tabOrder;
        KtDbObjectId block;
        const wchar_t *blockName;
    };

    const Expected expected[] = {{L"Model", 0, model, L"*Model_Space"},
                                 {L"Layout1", 1, paper, L"*Paper_Space"},
                                 {L"Layout2", 2, ordinary[0], nullptr}};
    // The link is followed both ways: the layout must name the block, and the block must name the
    // layout that the dictionary holds under the same key. A change that sets one side alone fails
    // here.
    for (const Expected &e : expected) {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, entry(db->layoutDictionaryId(), e.layout),
                                     KtDb::kForRead),
                  Tavo::eOk)
                << e.layout;
        KtDbLayout *layout = KtDbLayout::cast(object);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->getTabOrder(), e.tabOrder) << e.layout;
        EXPECT_EQ(layout->getBlockTableRecordId(), e.block) << e.layout;
        EXPECT_EQ(layout->close(), Tavo::eOk);
        // The same base pointer is used again, which is fine because the layout was closed on the
        // line above.
        ASSERT_EQ(ktdbOpenKtDbObject(object, e.block, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->getLayoutId(), entry(db->layoutDictionaryId(), e.layout));
        EXPECT_EQ(block->ownerId(), db->blockTableId());
        if (e.blockName) {
            const wchar_t *name = nullptr;
            EXPECT_EQ(block->getName(name), Tavo::eOk);
            // Compared before the record that supplied the pointer is closed.
            EXPECT_STREQ(name, e.blockName);
        }
        EXPECT_EQ(block->close(), Tavo::eOk);
    }
}

TEST_F(DefaultContentsTest, MetricMeasurementGivesTheStandardTableStyleMetricValues)
{
    // Expected sizes for one measurement setting. The margin is used for both directions, and data
    // covers the header row as well as the data rows.
    struct Case
    {
        KtDb::MeasurementValue measurement;
        double margin;
        double title;
        double data;
    };

    // A style built on its own, outside a database, supplies the expected values for the English
    // case. That case thus says that the build leaves the constructor's values as they are,
    // without repeating the numbers here.
    KtDbTableStyle defaults;
    const Case cases[] = {{KtDb::kMetric, 1.5, 6.0, 4.5},
                          {KtDb::kEnglish, defaults.horzCellMargin(),
                           defaults.textHeight(KtDbTableStyle::kTitleRow),
                           defaults.textHeight(KtDbTableStyle::kDataRow)}};
    for (const Case &c : cases) {
        // Frees the database of the previous round. In the first round db is still null and
        // nothing happens.
        delete db;
        // Built with false so that the contents do not exist yet. The measurement has to be set
        // before buildDefaultDatabase() makes the table style; with true the style would already
        // be there when it is set.
        db = new KtDbDatabase(false, true);
        ASSERT_EQ(db->setMeasurement(c.measurement), Tavo::eOk);
        ASSERT_EQ(imp()->buildDefaultDatabase(true), Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, db->tablestyle(), KtDb::kForRead), Tavo::eOk);
        KtDbTableStyle *style = KtDbTableStyle::cast(object);
        ASSERT_NE(style, nullptr);
        EXPECT_STREQ(style->description(), L"Standard");
        EXPECT_EQ(style->bitFlags() & 8u, 0u);
        EXPECT_DOUBLE_EQ(style->horzCellMargin(), c.margin);
        EXPECT_DOUBLE_EQ(style->vertCellMargin(), c.margin);
        EXPECT_DOUBLE_EQ(style->textHeight(KtDbTableStyle::kTitleRow), c.title);
        EXPECT_DOUBLE_EQ(style->textHeight(KtDbTableStyle::kHeaderRow), c.data);
        EXPECT_DOUBLE_EQ(style->textHeight(KtDbTableStyle::kDataRow), c.data);
        // The text style of the three row types must be the drawing's current one, which ties the
        // table style to the text style made in the same build.
        for (int row :
             {KtDbTableStyle::kTitleRow, KtDbTableStyle::kHeaderRow, KtDbTableStyle::kDataRow})
            EXPECT_EQ(style->textStyle(row), db->textstyle());
        EXPECT_EQ(style->close(), Tavo::eOk);
    }

    KtDbObject *object = nullptr;
    // The loop ends with its last case, so db is now the English drawing and the multileader style
    // is checked for that one alone.
    ASSERT_EQ(ktdbOpenKtDbObject(object, db->mleaderstyle(), KtDb::kForRead), Tavo::eOk);
    KtDbMLeaderStyle *leaderStyle = KtDbMLeaderStyle::cast(object);
    ASSERT_NE(leaderStyle, nullptr);
    EXPECT_STREQ(leaderStyle->description(), L"Standard");
    EXPECT_EQ(leaderStyle->textStyleId(), db->textstyle());
    EXPECT_EQ(leaderStyle->leaderLineTypeId(), db->byBlockLinetype());
    EXPECT_EQ(leaderStyle->textAttachmentType(KtDbMLeaderStyle::kDirectionRight), 1);
    EXPECT_EQ(leaderStyle->close(), Tavo::eOk);
}

// The load state set before the build and the false passed to it stand for reading an old drawing.
// The build then omits the records and dictionaries checked below, which the full build makes.
TEST_F(DefaultContentsTest, PreR13DwgReadingBuildsTheReducedSet)
{
    db = new KtDbDatabase(false, true);
    // Has to be in place before the build and is switched off again right after it, so that the
    // lookups below run on a database that is no longer loading.
    imp()->setLoadState(true, 0, 16);
    ASSERT_EQ(imp()->buildDefaultDatabase(false), Tavo::eOk);
    imp()->setLoadState(false, 0, 16);

    EXPECT_TRUE(record(db->layerTableId(), L"0").isNull());
    EXPECT_TRUE(record(db->regAppTableId(), L"ACAD").isNull());
    EXPECT_TRUE(record(db->textStyleTableId(), L"Standard").isNull());
    EXPECT_TRUE(record(db->linetypeTableId(), L"Continuous").isNull());
    EXPECT_TRUE(record(db->viewportTableId(), L"*Active").isNull());
    // Leaving out Continuous does not take the ByLayer linetype with it.
    EXPECT_FALSE(db->byLayerLinetype().isNull());
    for (const wchar_t *key : {L"ACAD_MATERIAL", L"ACAD_TABLESTYLE", L"ACAD_MLEADERSTYLE"})
        EXPECT_TRUE(nodEntry(key).isNull()) << key;
    for (const wchar_t *key : {L"ACAD_GROUP", L"ACAD_PLOTSTYLENAME", L"ACAD_MLINESTYLE",
                               L"ACAD_PLOTSETTINGS", L"ACAD_LAYOUT", L"ACAD_COLOR"})
        EXPECT_FALSE(nodEntry(key).isNull()) << key;
    // Two layouts here against three in the full build; Layout2 is the one left out.
    EXPECT_EQ(entries(db->layoutDictionaryId()), 2);
    EXPECT_TRUE(entry(db->layoutDictionaryId(), L"Layout2").isNull());

    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db->getSymbolTable(blocks, KtDb::kForRead), Tavo::eOk);
    // The ids are copied out so that the block table can be closed before its records are opened.
    const KtDbObjectId spaces[] = {blocks->modelSpaceId(), blocks->paperSpaceId()};
    EXPECT_EQ(blocks->close(), Tavo::eOk);
    // Same order as spaces. The names begin with a dollar sign here, where the full build uses an
    // asterisk.
    const wchar_t *const names[] = {L"$MODEL_SPACE", L"$PAPER_SPACE"};
    for (int i = 0; i < 2; ++i) {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, spaces[i], KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
        ASSERT_NE(block, nullptr);
        const wchar_t *name = nullptr;
        EXPECT_EQ(block->getName(name), Tavo::eOk);
        EXPECT_STREQ(name, names[i]);
        EXPECT_EQ(block->close(), Tavo::eOk);
    }
}

TEST_F(DefaultContentsTest, ColorCheckPutsTheHeadersDictionaryBackUnderItsKey)
{
    db = new KtDbDatabase(true, true);
    // Taken before the removal, because the id cannot be found under the key afterwards.
    const KtDbObjectId colors = nodEntry(L"ACAD_COLOR");
    removeFromNod(L"ACAD_COLOR");
    // Confirms that the entry is really gone; otherwise the check below would find it in place and
    // the test would prove nothing.
    ASSERT_TRUE(nodEntry(L"ACAD_COLOR").isNull());
    EXPECT_EQ(imp()->openCheckColorTable(), Tavo::eOk);
    // The header slot still holds the old id after the removal, so the check can put back the same
    // dictionary. An equal id shows that it was not replaced by a new one.
    EXPECT_EQ(nodEntry(L"ACAD_COLOR"), colors);
    EXPECT_EQ(imp()->colorDictionaryId(), colors);

    // Neither key nor header slot: a new dictionary.
    removeFromNod(L"ACAD_COLOR");
    imp()->setColorDictionaryId(KtDbObjectId());
    EXPECT_EQ(imp()->openCheckColorTable(), Tavo::eOk);
    EXPECT_FALSE(nodEntry(L"ACAD_COLOR").isNull());
    // The old dictionary is still in the database outside the named-object dictionary, so its id
    // is not free for reuse and a different id means a new object.
    EXPECT_NE(nodEntry(L"ACAD_COLOR"), colors);
    EXPECT_EQ(imp()->colorDictionaryId(), nodEntry(L"ACAD_COLOR"));
}

TEST_F(DefaultContentsTest, MaterialCheckMakesOnlyTheMissingGlobalMaterial)
{
    db = new KtDbDatabase(true, true);
    const KtDbObjectId materials = nodEntry(L"ACAD_MATERIAL");
    const KtDbObjectId byLayer = db->byLayerMaterial();
    const KtDbObjectId byBlock = imp()->byBlockMaterial();
    KtDbDictionary *dict = nullptr;
    // Opened for write because remove() changes the dictionary, and closed again before the check
    // has to work on it.
    ASSERT_EQ(db->getMaterialDictionary(dict, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId removed;
    ASSERT_EQ(dict->remove(L"Global", removed), Tavo::eOk);
    EXPECT_EQ(dict->close(), Tavo::eOk);
    // Taken after the removal, so the difference measured below comes from the check alone.
    const std::uint64_t nextHandle = imp()->getMaxHandle().value();

    EXPECT_EQ(imp()->openCheckMaterialTable(), Tavo::eOk);
    EXPECT_EQ(nodEntry(L"ACAD_MATERIAL"), materials);
    // Two materials were left after the removal, and one new one brings the count back to 3.
    EXPECT_EQ(entries(materials), 3);
    EXPECT_EQ(db->byLayerMaterial(), byLayer);
    EXPECT_EQ(imp()->byBlockMaterial(), byBlock);
    const KtDbObjectId global = entry(materials, L"Global");
    EXPECT_EQ(db->globalMaterial(), global);
    // The check makes a new material here. The removed one is not put back, unlike the color
    // dictionary, which the header still knew by its id.
    EXPECT_NE(global, removed);
    // One object made, nothing else.
    EXPECT_EQ(imp()->getMaxHandle().value(), nextHandle + 1);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, global, KtDb::kForRead), Tavo::eOk);
    KtDbMaterial *material = KtDbMaterial::cast(object);
    ASSERT_NE(material, nullptr);
    EXPECT_STREQ(material->name(), L"Global");
    EXPECT_EQ(material->close(), Tavo::eOk);
}

TEST_F(DefaultContentsTest, StyleChecksKeepAPresentDictionaryAndRefillTheHeader)
{
    db = new KtDbDatabase(true, true);
    const KtDbObjectId tableStyles = nodEntry(L"ACAD_TABLESTYLE");
    const KtDbObjectId standard = db->tablestyle();
    // Both header slots are cleared while the dictionary stays in place. The check thus has to
    // fill them from the dictionary, the opposite direction to the color test.
    imp()->setTableStyleDictionaryId(KtDbObjectId());
    ASSERT_EQ(db->setTablestyle(KtDbObjectId()), Tavo::eOk);
    const std::uint64_t nextHandle = imp()->getMaxHandle().value();
    EXPECT_EQ(imp()->openCheckDictionarys(), Tavo::eOk);
    EXPECT_EQ(imp()->tableStyleDictionaryId(), tableStyles);
    EXPECT_EQ(db->tablestyle(), standard);
    // An unchanged highest handle shows that refilling the header made no object.
    EXPECT_EQ(imp()->getMaxHandle().value(), nextHandle);

    // A missing multileader-style dictionary the header does not know either is made anew.
    removeFromNod(L"ACAD_MLEADERSTYLE");
    imp()->setMLeaderStyleDictionaryId(KtDbObjectId());
    EXPECT_EQ(imp()->openCheckMLeaderStyleTable(), Tavo::eOk);
    EXPECT_FALSE(nodEntry(L"ACAD_MLEADERSTYLE").isNull());
    // The new dictionary must come with a Standard style, and the header must move on to it from
    // the style of the removed dictionary.
    EXPECT_EQ(db->mleaderstyle(), entry(nodEntry(L"ACAD_MLEADERSTYLE"), L"Standard"));
}

TEST_F(DefaultContentsTest, ScaleListGetsTheStandardScalesOnce)
{
    db = new KtDbDatabase(true, true);
    // A new drawing has no scale list yet. Asking for it with true makes and fills it.
    EXPECT_TRUE(db->scaleListDictionaryId().isNull());
    const KtDbObjectId list = imp()->scaleListDictionaryId(true);
    ASSERT_FALSE(list.isNull());
    EXPECT_EQ(entries(list), 33);

    struct Row
    {
        const wchar_t *key;
        const wchar_t *name;
        double paper;
        double drawing;
        bool unit;
    };

    // The keys count in tens by letter: A0 is entry 0, B7 is 17 and D2 is 32, the last of 33. In
    // B7 the paper side is 1/128 = 0.0078125 and the drawing side is one foot, 12 inches. D2 has
    // the ratio 12:12 and is still no unit scale, so the flag does not follow from the ratio.
    const Row rows[] = {{L"A0", L"1:1", 1, 1, true},
                        {L"B1", L"1:100", 1, 100, false},
                        {L"B7", L"1/128\" = 1'-0\"", 0.0078125, 12, false},
                        {L"D2", L"1'-0\" = 1'-0\"", 12, 12, false}};
    for (const Row &row : rows) {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, entry(list, row.key), KtDb::kForRead), Tavo::eOk)
                << row.key;
        KtDbScale *scale = KtDbScale::cast(object);
        ASSERT_NE(scale, nullptr);
        EXPECT_STREQ(scale->scaleName(), row.name);
        EXPECT_DOUBLE_EQ(scale->paperUnits(), row.paper);
        EXPECT_DOUBLE_EQ(scale->drawingUnits(), row.drawing);
        EXPECT_EQ(scale->isUnitScale(), row.unit);
        EXPECT_FALSE(scale->isTemporaryScale());
        EXPECT_EQ(scale->close(), Tavo::eOk);
    }
    // The caller owns the returned scale, which is why it is deleted further down.
    KtDbAnnotationScale *current = imp()->headerVar().cannoscale();
    ASSERT_NE(current, nullptr);
    KtString name;
    EXPECT_EQ(current->getName(name), Tavo::eOk);
    EXPECT_EQ(std::wstring(name.kwszPtr()), L"1:1");
    EXPECT_EQ(current->scaleId(), entry(list, L"A0"));
    delete current;

    // A list with entries is left alone.
    const std::uint64_t nextHandle = imp()->getMaxHandle().value();
    // Called directly on the filled list. The count would also stay 33 if entries were replaced,
    // so the handle is compared too.
    ktdbInitializeAnnotationScales(db);
    EXPECT_EQ(entries(list), 33);
    EXPECT_EQ(imp()->getMaxHandle().value(), nextHandle);
}

TEST_F(DefaultContentsTest, ScaleListWithOneEntryGetsNothing)
{
    db = new KtDbDatabase(true, true);
    KtDbDictionary *nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KtDb::kForWrite), Tavo::eOk);
    auto *list = new KtDbDictionary;
    KtDbObjectId listId;
    // The list is put into the drawing before anything is added to it. It stays open afterwards,
    // which is why the scale can be set in it and why it needs its own close.
    ASSERT_EQ(nod->setAt(L"ACAD_SCALELIST", list, listId), Tavo::eOk);
    auto *scale = new KtDbScale;
    KtDbObjectId scaleId;
    ASSERT_EQ(list->setAt(L"A0", scale, scaleId), Tavo::eOk);
    // Closed from the inside out: the scale, then its list, then the named-object dictionary. The
    // lookups below need them closed.
    EXPECT_EQ(scale->close(), Tavo::eOk);
    EXPECT_EQ(list->close(), Tavo::eOk);
    EXPECT_EQ(nod->close(), Tavo::eOk);
    EXPECT_EQ(imp()->scaleListDictionaryId(true), listId);
    ktdbInitializeAnnotationScales(db);
    // One entry is enough to stop the filling, even though the other standard scales are missing.
    // Visual styles behave differently and get their gaps filled.
    EXPECT_EQ(entries(listId), 1);
}

TEST_F(DefaultContentsTest, VisualStylesFillInAroundAPresentDefault)
{
    db = new KtDbDatabase(true, true);
    const KtDbObjectId styles = imp()->visualStyleDictionaryId(true);
    ASSERT_FALSE(styles.isNull());
    EXPECT_EQ(entries(styles), 24);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, entry(styles, L"3D Hidden"), KtDb::kForRead), Tavo::eOk);
    KtDbVisualStyle *hidden = KtDbVisualStyle::cast(object);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->type(), 6);
    EXPECT_FALSE(hidden->isInternalUseOnly());
    EXPECT_EQ(hidden->close(), Tavo::eOk);

    // A dictionary holding only its own "REALISTIC" keeps it and gets the 23 others.
    removeFromNod(L"ACAD_VISUALSTYLE");
    KtDbDictionary *nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KtDb::kForWrite), Tavo::eOk);
    // A second dictionary under the same key. Its id differs from that of the full one just
    // removed, so the checks below look at ownId and not at styles.
    auto *own = new KtDbDictionary;
    KtDbObjectId ownId;
    ASSERT_EQ(nod->setAt(L"ACAD_VISUALSTYLE", own, ownId), Tavo::eOk);
    EXPECT_EQ(nod->close(), Tavo::eOk);
    // Type 8 is the type that belongs to Realistic, so the entry differs from the standard one in
    // the case of its name alone.
    ASSERT_EQ(createVisualStyle(own, 8, L"REALISTIC", false), Tavo::eOk);
    EXPECT_EQ(own->close(), Tavo::eOk);
    const KtDbObjectId realistic = entry(ownId, L"REALISTIC");
    ASSERT_FALSE(realistic.isNull());
    ktdbVerifyDefVisualStyles(imp());
    EXPECT_EQ(entries(ownId), 24);
    // The lookup ignores case, and the same id shows that the style made above was kept instead of
    // being replaced or doubled.
    EXPECT_EQ(entry(ownId, L"Realistic"), realistic);
    // Complete now: a second pass adds nothing.
    ktdbVerifyDefVisualStyles(imp());
    EXPECT_EQ(entries(ownId), 24);
}

TEST_F(DefaultContentsTest, DefaultVisualStyleNamesAreShortAsciiLookups)
{
    struct Case
    {
        const wchar_t *name;
        bool isDefault;
        int type;
    };

    // Pairs such as Wireframe and 3dWireframe share one type, so a type does not identify a name.
    // The misses are a known name with a non-ASCII letter added, strings of 23 and 24 characters
    // and the empty string.
    const Case cases[] = {{L"Realistic", true, 8},
                          {L"sHaDeD WITH edges", true, 26},
                          {L"Wireframe", true, 5},
                          {L"3dWireframe", true, 5},
                          {L"3D HIDDEN", true, 6},
                          {L"Hidden", true, 6},
                          {L"Realistic\u00e9", false, 0},
                          {L"Flat", true, 0},
                          {L"shades of grayshades of", false, 0},
                          {L"abcdefghijklmnopqrstuvwx", false, 0},
                          {L"", false, 0}};
    for (const Case &c : cases) {
        // Starts at -1 so that a hit which leaves the type unset is noticed. Flat needs this,
        // since its expected type is 0.
        int type = -1;
        EXPECT_EQ(checkDefVisualStyleName(KtString(c.name), type), c.isDefault) << c.name;
        // The type is compared for hits alone; the 0 in the rows of the misses is just a filler.
        if (c.isDefault) {
            EXPECT_EQ(type, c.type) << c.name;
        }
    }
}

TEST_F(DefaultContentsTest, ScaleMaterialAndVisualStyleComeBackThroughDwgFiling)
{
    // One filer takes the three objects in a row. Their fields carry no names, so they must be
    // read back in the order they were written, and an object that reads too little or too much
    // spoils the next one.
    PvDbMemoryTestFiler filer;
    KtDbScale scale;
    scale.setScaleName(L"1:50");
    ASSERT_EQ(scale.setPaperUnits(1.0), Tavo::eOk);
    ASSERT_EQ(scale.setDrawingUnits(50.0), Tavo::eOk);
    // Set on a 1:50 scale on purpose: the flag has to come back as it was stored, not as the ratio
    // would suggest.
    ASSERT_EQ(scale.setIsUnitScale(true), Tavo::eOk);
    KtDbMaterial material;
    ASSERT_EQ(material.setName(L"Global"), Tavo::eOk);
    KtDbVisualStyle style;
    ASSERT_EQ(style.setDescription(L"Conceptual"), Tavo::eOk);
    style.setType(9);
    ASSERT_EQ(scale.dwgOutFields(&filer), Tavo::eOk);
    ASSERT_EQ(material.dwgOutFields(&filer), Tavo::eOk);
    ASSERT_EQ(style.dwgOutFields(&filer), Tavo::eOk);
    // Moves from writing to reading; the reads below start again at the first object.
    filer.rewindForRead();

    KtDbScale scaleBack;
    KtDbMaterial materialBack;
    KtDbVisualStyle styleBack;
    ASSERT_EQ(scaleBack.dwgInFields(&filer), Tavo::eOk);
    ASSERT_EQ(materialBack.dwgInFields(&filer), Tavo::eOk);
    ASSERT_EQ(styleBack.dwgInFields(&filer), Tavo::eOk);
    EXPECT_STREQ(scaleBack.scaleName(), L"1:50");
    // Worked out from the two filed units: 1 / 50 = 0.02.
    EXPECT_DOUBLE_EQ(scaleBack.scale(), 0.02);
    EXPECT_TRUE(scaleBack.isUnitScale());
    // A filed scale is never temporary.
    EXPECT_FALSE(scaleBack.isTemporaryScale());
    EXPECT_STREQ(materialBack.name(), L"Global");
    EXPECT_STREQ(styleBack.description(), L"Conceptual");
    EXPECT_EQ(styleBack.type(), 9);
}

// A material filed to a DWG file holds the whole record after its name, as a new material's
// values: a reader of the full layout ends at the record's end, with the fields of 2007 and
// later only there.
TEST_F(DefaultContentsTest, AMaterialFiledToAFileHoldsTheWholeRecord)
{
    // Reports filer type 0, so that the material files itself as it does to a DWG file. The plain
    // memory filer at the end of the test covers the other case.
    struct FileFiler : PvDbMemoryTestFiler
    {
        int filerType() const override { return 0; }
    };

    const auto expectColor = [](FileFiler &filer) {
        // Starts at a value that is not expected, so a read that stores nothing fails the
        // comparison.
        unsigned char method = 9;
        double factor = 0.0;
        EXPECT_EQ(filer.readUInt8(&method), Tavo::eOk);
        EXPECT_EQ(filer.readDouble(&factor), Tavo::eOk);
        EXPECT_EQ(method, 0);
        EXPECT_EQ(factor, 1.0);
    };
    // Reads one map in filing order: blend factor, three mapper bytes, a 4 by 4 transform, the
    // source byte and, for source 1, a file name. The caller passes the expected source, which
    // also decides whether a string is read.
    const auto expectMap = [](FileFiler &filer, unsigned char source) {
        double value = 0.0;
        EXPECT_EQ(filer.readDouble(&value), Tavo::eOk);
        EXPECT_EQ(value, 1.0) << "blend factor";
        for (int field = 0; field < 3; ++field) {
            unsigned char byte = 0;
            EXPECT_EQ(filer.readUInt8(&byte), Tavo::eOk);
            EXPECT_EQ(byte, 1) << "mapper field " << field;
        }
        for (int cell = 0; cell < 16; ++cell) {
            EXPECT_EQ(filer.readDouble(&value), Tavo::eOk);
            // The identity matrix cell by cell: cells 0, 5, 10 and 15 lie on the diagonal and hold
            // 1, the others 0.
            EXPECT_EQ(value, cell % 5 == 0 ? 1.0 : 0.0) << "transform cell " << cell;
        }
        unsigned char read = 9;
        EXPECT_EQ(filer.readUInt8(&read), Tavo::eOk);
        EXPECT_EQ(read, source);
        // Filled beforehand so that the empty string must come from the read itself.
        KtString file(L"x");
        // With another source no file name follows. Reading one anyway would shift the fields
        // after it.
        if (source == 1) {
            EXPECT_EQ(filer.readString(file), Tavo::eOk);
            EXPECT_TRUE(file.isEmpty());
        }
    };
    // One version from before the extra fields at the end of the record and one that has them.
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1021}) {
        SCOPED_TRACE(static_cast<int>(version));
        FileFiler filer;
        // Set before writing, because the version decides whether the last fields are filed.
        filer.m_version = version;
        KtDbMaterial material;
        ASSERT_EQ(material.setName(L"ByLayer"), Tavo::eOk);
        ASSERT_EQ(material.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDbMaterial back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        EXPECT_STREQ(back.name(), L"ByLayer");
        // The material's own reader must use up exactly what was written, with nothing left over.
        EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
        // Once more by hand, past the common object data and the name.
        filer.rewindForRead();
        // A plain object reads the common data and so moves the filer to the first field that
        // belongs to the material.
        KtDbObject common;
        ASSERT_EQ(common.dwgInFields(&filer), Tavo::eOk);
        KtString name;
        EXPECT_EQ(filer.readString(name), Tavo::eOk);
        EXPECT_STREQ(name.kwszPtr(), L"ByLayer");
        KtString description(L"x");
        EXPECT_EQ(filer.readString(description), Tavo::eOk);
        EXPECT_TRUE(description.isEmpty());
        double value = 0.0;
        expectColor(filer); // ambient
        expectColor(filer); // diffuse
        expectMap(filer, 1);
        expectColor(filer); // specular
        expectMap(filer, 1);
        EXPECT_EQ(filer.readDouble(&value), Tavo::eOk);
        EXPECT_EQ(value, 0.5) << "gloss";
        expectMap(filer, 1); // reflection
        EXPECT_EQ(filer.readDouble(&value), Tavo::eOk);
        EXPECT_EQ(value, 1.0) << "opacity";
        expectMap(filer, 1); // opacity
        expectMap(filer, 1); // bump
        EXPECT_EQ(filer.readDouble(&value), Tavo::eOk);
        EXPECT_EQ(value, 1.0) << "refraction index";
        // The refraction map is the one with source 0, so no file name follows it and the record
        // goes straight on.
        expectMap(filer, 0); // refraction
        // The newer layout adds three doubles and three integers here. For the older version these
        // reads are skipped, and the position check below shows that nothing was left unread.
        if (version >= 26) {
            for (int field = 0; field < 3; ++field) {
                EXPECT_EQ(filer.readDouble(&value), Tavo::eOk);
                EXPECT_EQ(value, 0.0);
            }
            for (const int expected : {0, 127, 0}) {
                int read = -1;
                EXPECT_EQ(filer.readInt32(&read), Tavo::eOk);
                EXPECT_EQ(read, expected);
            }
        }
        EXPECT_EQ(filer.buffer().position(), filer.buffer().length()) << "the record ends here";
    }

    // The plain memory filer keeps its own type and version. The field layout is not checked here,
    // just that reader and writer agree on its length.
    PvDbMemoryTestFiler copy;
    KtDbMaterial material;
    ASSERT_EQ(material.setName(L"Global"), Tavo::eOk);
    ASSERT_EQ(material.dwgOutFields(&copy), Tavo::eOk);
    copy.rewindForRead();
    KtDbMaterial back;
    ASSERT_EQ(back.dwgInFields(&copy), Tavo::eOk);
    EXPECT_EQ(copy.buffer().position(), copy.buffer().length());
}

} // namespace

TEST_F(DefaultContentsTest, AnnotationScalesCarryTheirRowsAndTheViewUnitScale)
{
    db = new KtDbDatabase(true, true);
    KtDbObjectContextManager *manager = db->objectContextManager();
    ASSERT_NE(manager, nullptr);
    KtDbAnnotationScaleCollectionImp *scales = KtDbAnnotationScaleCollectionImp::getImpl(
            manager->contextCollection(L"ACDB_ANNOTATIONSCALES"));
    KtDbAnnotationScaleCollectionImp *views = KtDbAnnotationScaleCollectionImp::getImpl(
            manager->contextCollection(L"ACDB_ANNOTATIONSCALE_VIEW_COLLECTION"));
    ASSERT_NE(scales, nullptr);
    ASSERT_NE(views, nullptr);
    // The contexts are matched to scales by object id, so the list has to exist before they can be
    // looked up.
    const KtDbObjectId list = imp()->scaleListDictionaryId(true);
    ASSERT_EQ(scales->m_contexts.size(), 33u);
    ASSERT_EQ(views->m_contexts.size(), 33u);
    // The context of a collection that stands for the SCALE object id.
    const auto contextOf = [](KtDbAnnotationScaleCollectionImp *collection,
                              const KtDbObjectId &id) -> const KtDbImpAnnotationScale * {
        // Inside this loop entry is the key and value pair and hides the fixture's helper of the
        // same name.
        for (const auto &entry : collection->m_contexts) {
            const KtDbImpAnnotationScale *values = KtDbImpAnnotationScale::of(
                    static_cast<const KtDbAnnotationScale *>(entry.second));
            if (values->m_scaleId == id)
                return values;
        }
        return nullptr;
    };

    // The index is the scale's place in the standard order. It labels failures and picks out the
    // first scale for the unit check, while the lookup itself goes by key.
    struct Row
    {
        std::size_t index;
        const wchar_t *key;
        double paper;
        double drawing;
    };

    const Row rows[] = {{0, L"A0", 1, 1}, {12, L"B2", 2, 1}, {17, L"B7", 0.0078125, 12}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.index);
        for (KtDbAnnotationScaleCollectionImp *collection : {scales, views}) {
            // The same scale must be found in both collections with the same values, apart from
            // the unit flag checked at the end of the loop.
            const KtDbImpAnnotationScale *values = contextOf(collection, entry(list, row.key));
            ASSERT_NE(values, nullptr);
            EXPECT_DOUBLE_EQ(values->m_paperUnits, row.paper);
            EXPECT_DOUBLE_EQ(values->m_drawingUnits, row.drawing);
            EXPECT_FALSE(values->m_isTemporary);
            EXPECT_EQ(values->m_scaleId, entry(list, row.key));
            // Only the first scale of the viewport collection is the unit scale.
            EXPECT_EQ(values->m_isUnitScale, collection == views && row.index == 0);
        }
    }
    KtDbAnnotationScale *current = imp()->headerVar().cannoscale();
    ASSERT_NE(current, nullptr);
    EXPECT_FALSE(KtDbImpAnnotationScale::of(current)->m_isTemporary);
    // The current scale is 1:1 and still has no unit flag, so it agrees with the plain collection
    // and not with the viewport one.
    EXPECT_FALSE(KtDbImpAnnotationScale::of(current)->m_isUnitScale);
    delete current;
}

TEST_F(DefaultContentsTest, VerifyingCompleteVisualStylesKeepsEveryStyle)
{
    db = new KtDbDatabase(true, true);
    const KtDbObjectId styles = imp()->visualStyleDictionaryId(true);
    ASSERT_EQ(entries(styles), 24);
    std::vector<KtDbObjectId> before;
    // The ids are stored in the order of this name list. The loop below repeats the same list, and
    // the two must stay alike because they are matched by position.
    for (const wchar_t *name : {L"2dWireframe", L"3dWireframe", L"3D Hidden", L"Shaded"})
        before.push_back(entry(styles, name));
    const std::uint64_t nextHandle = imp()->getMaxHandle().value();
    ktdbVerifyDefVisualStyles(imp());
    EXPECT_EQ(entries(styles), 24);
    std::size_t at = 0;
    for (const wchar_t *name : {L"2dWireframe", L"3dWireframe", L"3D Hidden", L"Shaded"}) {
        EXPECT_EQ(entry(styles, name), before[at]) << name;
        // The index moves on here, at its last use in the round. The comparison above reads the
        // same element and must stay before it.
        EXPECT_FALSE(before[at++].isErased()) << name;
    }
    // Erasing a style and making it again would keep the count at 24 but raise the highest handle,
    // so this check covers the styles not named above as well.
    EXPECT_EQ(imp()->getMaxHandle().value(), nextHandle);
}
