// Layouts: the layout dictionary, names, paper borders, the preview bitmap and filing.

#include "KtDbLayout.h"

#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbFilerController.h"
#include "KtDbHeaderVar.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpIdMapping.h"
#include "KtDbImpXrecord.h"
#include "KtDbLayoutImp.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRegAppTable.h"
#include "KtDbSystemInternals.h"
#include "KtDbVXTable.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbXrecord.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvFlatMemBuf.h"
#include "PvStreamBuf.h"
#include "PvTestSupport.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// An unchecked cast to the layout's implementation object, which the layout keeps. The pointer is
// good only as long as the layout lives and lets tests reach members such as m_blockId directly.
KtDbLayoutImp *layoutImpOf(KtDbLayout *layout)
{
    return static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
}

// A drawing with a layout dictionary in its named objects and the two space blocks.
class LayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime is shared by the whole process, so it is started only if no earlier test did
        // so.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        m_db = std::make_unique<KtDbDatabase>(true, true);
        // A drawing made before the default contents existed gets its layout dictionary here.
        KtDbDictionary *layouts = nullptr;
        if (m_db->getLayoutDictionary(layouts, KtDb::kForRead) == Tavo::eOk) {
            (void)layouts->close();
        } else {
            // addKtDbObject gives the dictionary to the database, so it is closed and not deleted.
            // It is found later only because its id is then stored in the header.
            auto *dict = new KtDbDictionary;
            KtDbObjectId id;
            ASSERT_EQ(m_db->addKtDbObject(id, dict), Tavo::eOk);
            (void)dict->close();
            KtDbSystemInternals::getImpDatabase(m_db.get())->headerVar()._setlayoutDictionary(id);
        }
        KtDbBlockTable *blocks = nullptr;
        if (m_db->getBlockTable(blocks, KtDb::kForRead) == Tavo::eOk) {
            (void)blocks->close();
        } else {
            auto *table = new KtDbBlockTable;
            KtDbObjectId tableId;
            ASSERT_EQ(m_db->addKtDbObject(tableId, table), Tavo::eOk);
            (void)table->close();
            // The header must know the table before addBlock runs, since addBlock gets the table
            // through the database.
            KtDbSystemInternals::getImpDatabase(m_db.get())->headerVar()._setblockTable(tableId);
            addBlock(L"*Model_Space");
            addBlock(L"*Paper_Space");
        }
        // The table is opened once more because both branches above left it closed. The ids of the
        // two space blocks are then read from it.
        ASSERT_EQ(m_db->getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
        modelSpace = blocks->modelSpaceId();
        paperSpace = blocks->paperSpaceId();
        (void)blocks->close();
        ASSERT_FALSE(paperSpace.isNull());
    }

    // A new block record for a layout.
    KtDbObjectId addBlock(const wchar_t *name)
    {
        // Opens the table for writing, so a caller must not hold it open itself.
        KtDbBlockTable *blocks = nullptr;
        EXPECT_EQ(m_db->getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbBlockTableRecord;
        (void)record->setName(name);
        KtDbObjectId id;
        EXPECT_EQ(blocks->add(id, record), Tavo::eOk);
        (void)record->close();
        (void)blocks->close();
        return id;
    }

    // Removes every layout the new database may hold, so a test starts from an empty dictionary.
    void emptyLayouts()
    {
        KtDbDictionary *dict = nullptr;
        ASSERT_EQ(m_db->getLayoutDictionary(dict, KtDb::kForWrite), Tavo::eOk);
        // The keys are collected first and removed afterwards, because removing entries during the
        // walk would change the dictionary under its iterator.
        std::vector<std::wstring> keys;
        KtDbDictionaryIterator *it = dict->newIterator();
        for (; !it->done(); it->next())
            keys.push_back(it->name());
        delete it;
        for (const std::wstring &key : keys)
            (void)dict->remove(key.c_str());
        (void)dict->close();
    }

    // Adds a layout named name with the tab order (-1 places it last) on a new block.
    KtDbObjectId addLayout(const wchar_t *name, int tabOrder)
    {
        auto *layout = new KtDbLayout;
        // The name is set while the layout is still in no dictionary, so there is no entry yet to
        // move or to clash with.
        EXPECT_EQ(layout->setLayoutName(name), Tavo::eOk);
        (void)layout->setTabOrder(tabOrder);
        // The block name is built from the layout name, so different layouts get different blocks:
        // "A" gets "*Paper_Space_A".
        const std::wstring blockName = std::wstring(L"*Paper_Space_") + name;
        EXPECT_EQ(layout->addToLayoutDict(m_db.get(), addBlock(blockName.c_str())), Tavo::eOk);
        // The id is read after addToLayoutDict, which is what puts the layout into the database.
        const KtDbObjectId id = layout->objectId();
        (void)layout->close();
        return id;
    }

    // Opens the layout for reading, so a layout that a test still holds open for writing must be
    // asked directly.
    int tabOrderOf(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        const int order = KtDbLayout::cast(object)->getTabOrder();
        (void)object->close();
        return order;
    }

    // Owned by the fixture, so objects and ids taken from it must not be used beyond the test.
    std::unique_ptr<KtDbDatabase> m_db;
    KtDbObjectId modelSpace;
    KtDbObjectId paperSpace;
};

// Records the 2D points and ids as well.
class LayoutRecordingOutFiler : public PvDbDxfRecordingOutFiler
{
public:
    // A point becomes one group under its first code, with x and y as its two numbers; the
    // precision is ignored.
    Tavo::ErrorStatus writePoint2d(short code, const KtGePoint2d &value, int) override
    {
        groups.push_back({code, {value.x, value.y}, {}});
        return Tavo::eOk;
    }

    // Only the code is kept, not the id, which is enough to check where a reference stands in the
    // order.
    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &) override
    {
        groups.push_back({code, {}, {}});
        return Tavo::eOk;
    }
};

} // namespace

TEST_F(LayoutTest, NewLayoutsGoToTheLastTabAndLinkTheirBlock)
{
    // The default drawing brings layouts of its own. Without them the tab orders below depend on
    // this test alone.
    emptyLayouts();
    addLayout(L"A", 0);
    addLayout(L"B", 1);
    addLayout(L"C", 2);
    // Tabs 0, 1 and 2 are taken, so the -1 is replaced by 3 when the layout joins the dictionary.
    const KtDbObjectId last = addLayout(L"D", -1);
    EXPECT_EQ(tabOrderOf(last), 3);
    // A tab order already set is kept.
    EXPECT_EQ(tabOrderOf(addLayout(L"E", 7)), 7);

    KtDbObject *object = nullptr;
    // Follows the link from the layout to its block and from the block back to the layout; adding
    // it to the dictionary must have set both ends.
    ASSERT_EQ(ktdbOpenKtDbObject(object, last, KtDb::kForRead), Tavo::eOk);
    const KtDbObjectId block = KtDbLayout::cast(object)->getBlockTableRecordId();
    (void)object->close();
    ASSERT_EQ(ktdbOpenKtDbObject(object, block, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(KtDbBlockTableRecord::cast(object)->getLayoutId(), last);
    (void)object->close();
}

TEST_F(LayoutTest, ClonedNameInUseBecomesTheNextFreeLayoutNumber)
{
    emptyLayouts();
    addLayout(L"Layout1", 0);
    addLayout(L"Other", 1);
    addLayout(L"Third", 2);
    KtDbDictionary *dict = nullptr;
    ASSERT_EQ(m_db->getLayoutDictionary(dict, KtDb::kForWrite), Tavo::eOk);
    auto *copy = new KtDbLayout;
    // Accepted although the name is taken, because the copy is in no dictionary yet. The clash is
    // dealt with only when it is added.
    ASSERT_EQ(copy->setLayoutName(L"Layout1"), Tavo::eOk);
    (void)copy->setTabOrder(0);
    // The caller passes the dictionary open for writing and keeps it open; the name, the tab and
    // the entry are all settled in this one call.
    EXPECT_EQ(
            layoutImpOf(copy)->addToLayoutDictHandleNameConflict(dict, addBlock(L"*Paper_Space9")),
            Tavo::eOk);
    const wchar_t *name = nullptr;
    (void)copy->getLayoutName(name);
    // The generated name has a blank before the number, unlike the "Layout1" of the drawing. The
    // tab order 0 given above is replaced by 3, the first place after the three existing tabs.
    EXPECT_STREQ(name, L"Layout 3");
    EXPECT_EQ(copy->getTabOrder(), 3);
    EXPECT_TRUE(dict->has(L"Layout 3"));
    (void)copy->close();
    (void)dict->close();
}

TEST_F(LayoutTest, RenamingKeepsTheDictionaryEntryAndRefusesWhatItMust)
{
    emptyLayouts();
    addLayout(L"Taken", 0);
    const KtDbObjectId id = addLayout(L"Mine", 1);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    auto *layout = KtDbLayout::cast(object);
    // Once the layout is in the dictionary, a new name is checked against the other entries, and a
    // refused one leaves "Mine" in place.
    EXPECT_EQ(layout->setLayoutName(L"Taken"), Tavo::eRenameLayoutAlreadyExists);
    EXPECT_EQ(layout->setLayoutName(L"a<b"), Tavo::eInvalidInput);
    // Setting the name also renames the key in the dictionary: afterwards "Renamed" leads to the
    // same id and "Mine" is gone.
    EXPECT_EQ(layout->setLayoutName(L"Renamed"), Tavo::eOk);
    const wchar_t *name = nullptr;
    (void)layout->getLayoutName(name);
    EXPECT_STREQ(name, L"Renamed");
    (void)layout->close();

    KtDbDictionary *dict = nullptr;
    ASSERT_EQ(m_db->getLayoutDictionary(dict, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId found;
    EXPECT_EQ(dict->getAt(L"Renamed", found), Tavo::eOk);
    EXPECT_EQ(found, id);
    EXPECT_FALSE(dict->has(L"Mine"));
    (void)dict->close();

    // The model layout keeps its name.
    auto *model = new KtDbLayout;
    ASSERT_EQ(model->setLayoutName(L"Model"), Tavo::eOk);
    // The dictionary was emptied at the start, so the name "Model" is free for this layout on the
    // model space block.
    ASSERT_EQ(model->addToLayoutDict(m_db.get(), modelSpace), Tavo::eOk);
    EXPECT_EQ(model->setLayoutName(L"Other"), Tavo::eRenameIsModelSpace);
    (void)model->close();
}

// Checks the border arithmetic on layouts that belong to no database, with the lower-left corner
// of the printable area as origin.
TEST(KtDbLayoutBorders, PaperAndPrintableAreaFollowUnitsRotationAndScale)
{
    struct Case
    {
        short units;
        short rotation;
        double scale;
        double paper[4];
        double printable[4];
    };

    // A4 portrait with margins left 7.5, bottom 20, right 7.5, top 20 (millimetres).
    const Case cases[] = {
            {1, 0, 1.0, {-7.5, -20, 202.5, 277}, {0, 0, 195, 257}},
            {1, 1, 1.0, {-20, -7.5, 277, 202.5}, {0, 0, 257, 195}},
            {1, 2, 1.0, {-7.5, -20, 202.5, 277}, {0, 0, 195, 257}},
            {1, 0, 2.0, {-3.75, -10, 101.25, 138.5}, {0, 0, 97.5, 128.5}},
            {0,
             0,
             1.0,
             {-7.5 / 25.4, -20 / 25.4, 202.5 / 25.4, 277 / 25.4},
             {0, 0, 195 / 25.4, 257 / 25.4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "units " << c.units << " rotation " << c.rotation << " scale " << c.scale);
        KtDbLayout layout;
        KtDbLayoutImp *imp = layoutImpOf(&layout);
        (void)imp->setPlotPaperSize(210, 297);
        (void)imp->setPlotPaperMargins(7.5, 20, 7.5, 20);
        (void)imp->setPlotPaperUnits(c.units);
        imp->m_plotRotation = c.rotation;
        // With the standard scale in force the custom one would not count, so the flag is cleared
        // before the row's scale is set.
        imp->setFlag(KtDbPlotSettingsImp::kUseStandardScale, false);
        (void)imp->setCustomPrintScale(c.scale, 1.0);
        double paperLow[2], paperHigh[2], printLow[2], printHigh[2];
        ASSERT_EQ(imp->getBorders(paperLow, paperHigh, printLow, printHigh), Tavo::eOk);
        // Flattened so that one loop serves both rectangles: entries 0 to 3 are the paper, 4 to 7
        // the printable area.
        const double got[8] = {paperLow[0], paperLow[1], paperHigh[0], paperHigh[1],
                               printLow[0], printLow[1], printHigh[0], printHigh[1]};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(got[i], c.paper[i], 1e-9) << i;
            EXPECT_NEAR(got[4 + i], c.printable[i], 1e-9) << i;
        }
    }
}

namespace {
// A device-independent bitmap header for a 24-bit image of imageBytes bytes, followed by them.
std::vector<unsigned char> layoutTestBitmap(std::uint32_t imageBytes, std::uint32_t claimed)
{
    // Value-initialised, so the header fields not set below are zero.
    std::vector<unsigned char> bytes(40 + imageBytes);
    // The header starts with its own size, and the bit count stands at offset 14. Both values fit
    // in the low byte of their little-endian fields.
    bytes[0] = 40;
    bytes[14] = 24;
    // Writes the image size field at offset 20, low byte first: 260 becomes 4, 1, 0, 0. The
    // claimed size is separate from the real one so that a test can make them disagree.
    for (int i = 0; i < 4; ++i)
        bytes[20 + i] = static_cast<unsigned char>(claimed >> (8 * i));
    // Neighbouring bytes differ, so a chunk that is shifted or lost shows up in the comparison.
    for (std::size_t i = 40; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    return bytes;
}
} // namespace

TEST_F(LayoutTest, ThumbnailIsStoredInChunksAndBoundByItsBuffer)
{
    const KtDbObjectId id = addLayout(L"Thumb", -1);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbLayoutImp *imp = layoutImpOf(KtDbLayout::cast(object));
    unsigned char *out = nullptr;
    std::size_t size = 0;
    // A layout that never had a thumbnail answers eNotApplicable, whereas one whose thumbnail was
    // taken away answers eOk with a null buffer, as the end of this test shows.
    EXPECT_EQ(imp->getThumbnail(out, size), Tavo::eNotApplicable);

    // 300 bytes: three items of 127, 127 and 46.
    const std::vector<unsigned char> bitmap = layoutTestBitmap(260, 260);
    ASSERT_EQ(imp->setThumbnail(bitmap.data(), bitmap.size()), Tavo::eOk);
    ASSERT_EQ(imp->getThumbnail(out, size), Tavo::eOk);
    ASSERT_EQ(size, bitmap.size());
    EXPECT_EQ(std::memcmp(out, bitmap.data(), size), 0);
    // getThumbnail allocates the buffer and the caller frees it. ktutDelBuffer takes a void
    // pointer variable, hence the extra one.
    void *buffer = out;
    ktutDelBuffer(buffer);

    // A header that claims more than the buffer holds is refused and nothing is read past it.
    const std::vector<unsigned char> lying = layoutTestBitmap(16, 0x7FFFFFF0u);
    // The buffer has 40 + 16 = 56 bytes, far fewer than the header claims, so the size given by
    // the caller decides.
    EXPECT_EQ(imp->setThumbnail(lying.data(), lying.size()), Tavo::eInvalidInput);
    // Twenty bytes end just before the image size field, so the length must be checked before the
    // header is read.
    EXPECT_EQ(imp->setThumbnail(lying.data(), 20), Tavo::eInvalidInput);
    // After both refusals the first bitmap is still stored: a rejected one replaces nothing.
    ASSERT_EQ(imp->getThumbnail(out, size), Tavo::eOk);
    EXPECT_EQ(size, bitmap.size());
    buffer = out;
    ktutDelBuffer(buffer);

    // No bitmap empties the record.
    EXPECT_EQ(imp->setThumbnail(nullptr, 0), Tavo::eOk);
    ASSERT_EQ(imp->getThumbnail(out, size), Tavo::eOk);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(size, 0u);
    (void)object->close();
}

TEST_F(LayoutTest, DwgFieldsComeBackForCopyFilersOfEveryVersion)
{
    // Each version is written and read with a filer of its own, so the field order must agree
    // between dwgOutFields and dwgInFields for all three.
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgCurrent}) {
        SCOPED_TRACE(static_cast<int>(version));
        KtDbLayout source;
        KtDbLayoutImp *in = layoutImpOf(&source);
        // The values differ from field to field, so two fields read in the wrong order would not
        // go unnoticed.
        in->m_layoutName = L"Sheet";
        in->m_blockId = paperSpace;
        in->m_tabOrder = 4;
        in->m_layoutFlags = 3;
        in->m_insertionBase.set(1, 2, 3);
        in->m_limitsMin.set(-1, -2);
        in->m_limitsMax.set(100, 200);
        in->m_extentsMin.set(4, 5, 6);
        in->m_extentsMax.set(7, 8, 9);
        in->m_ucsOrigin.set(10, 11, 12);
        in->m_ucsXAxis.set(1, 0, 0);
        in->m_ucsYAxis.set(0, 1, 0);
        in->m_ucsOrthoType = 2;
        in->m_elevation = 2.5;
        PvDbMemoryTestFiler filer;
        // Set before writing, since the layout may choose its fields by the filer's version; the
        // same filer then serves for reading.
        filer.m_version = version;
        ASSERT_EQ(in->dwgOutFields(&filer), Tavo::eOk);
        // Goes back to the first value; without it, reading would begin behind the last one
        // written.
        filer.rewindForRead();
        KtDbLayout back;
        KtDbLayoutImp *out = layoutImpOf(&back);
        ASSERT_EQ(out->dwgInFields(&filer), Tavo::eOk);
        EXPECT_STREQ(out->m_layoutName.kwszPtr(), L"Sheet");
        EXPECT_EQ(out->m_blockId, paperSpace);
        EXPECT_EQ(out->m_tabOrder, 4);
        EXPECT_EQ(out->m_layoutFlags, 3);
        EXPECT_EQ(out->m_insertionBase, KtGePoint3d(1, 2, 3));
        EXPECT_EQ(out->m_limitsMax, KtGePoint2d(100, 200));
        EXPECT_EQ(out->m_extentsMax, KtGePoint3d(7, 8, 9));
        EXPECT_EQ(out->m_ucsOrigin, KtGePoint3d(10, 11, 12));
        EXPECT_EQ(out->m_ucsOrthoType, 2);
        EXPECT_EQ(out->m_elevation, 2.5);
    }
}

TEST_F(LayoutTest, DxfGroupsAreWrittenInOrderAndReadBack)
{
    auto *layout = new KtDbLayout;
    // Added to the database only, not to the layout dictionary, so it has an id but takes part in
    // no tab order.
    ASSERT_EQ(m_db->addKtDbObject(layout), Tavo::eOk);
    KtDbLayoutImp *imp = layoutImpOf(layout);
    imp->m_layoutName = L"Sheet";
    imp->m_tabOrder = 2;
    imp->m_limitsMax.set(420, 297);
    imp->m_elevation = 1.5;
    LayoutRecordingOutFiler out;
    ASSERT_EQ(imp->dxfOutFields(&out), Tavo::eOk);
    std::vector<short> codes;
    bool mine = false;
    // The plot settings come first under their own marker, so codes are collected only from the
    // "AcDbLayout" marker on. The flag stays set from there to the end.
    for (const PvDbDxfGroup &group : out.groups) {
        mine = mine || (group.code == 100 && group.text == L"AcDbLayout");
        if (mine)
            codes.push_back(group.code);
    }
    // The order is not ascending: 146 stands between 15 and 13. Each point counts once because the
    // recorder notes one group per point, and 330 is there because the recorder also takes ids.
    EXPECT_EQ(codes,
              (std::vector<short>{100, 1, 70, 71, 10, 11, 12, 14, 15, 146, 13, 16, 17, 76, 330}));
    (void)layout->close();

    // A LAYOUT record read from text.
    const std::string text = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1018\n  0\nENDSEC\n"
                             "  0\nSECTION\n  2\nOBJECTS\n  0\nLAYOUT\n  5\n2A\n100\nAcDbLayout\n"
                             "  1\nSheet 2\n 70\n1\n 71\n5\n 10\n-1.0\n 20\n-2.0\n 11\n420.0\n"
                             " 21\n297.0\n146\n3.25\n 76\n4\n 72\n1\n  0\nENDSEC\n  0\nEOF\n";
    KtDbDxfInputStreamImp stream;
    // The text must outlive the stream and the filer that read from it.
    stream.openBytes(text.data(), text.size());
    ASSERT_EQ(stream.setUp(), Tavo::eOk);
    ASSERT_EQ(stream.preParseHeader(false), Tavo::eOk);
    KtDbDxfInFiler filer(&stream, nullptr, m_db.get());
    resbuf rb{};
    // Reads up to and including the group 0 LAYOUT, so that dxfIn starts on the first group of the
    // record. The loop also ends when reading fails, and found then stays false.
    bool found = false;
    while (!found && filer.readResBuf(&rb) == Tavo::eOk)
        found = rb.restype == 0 && rb.resval.rstring
                && std::wcscmp(rb.resval.rstring, L"LAYOUT") == 0;
    ASSERT_TRUE(found);
    auto *read = new KtDbLayout;
    ASSERT_EQ(m_db->addKtDbObject(read), Tavo::eOk);
    EXPECT_EQ(read->dxfIn(&filer), Tavo::eOk);
    const wchar_t *name = nullptr;
    (void)read->getLayoutName(name);
    EXPECT_STREQ(name, L"Sheet 2");
    EXPECT_EQ(read->getTabOrder(), 5);
    KtGePoint2d low, high;
    read->getLimits(low, high);
    // Groups 10 and 20 make up one point, so the limits' lower corner is (-1, -2).
    EXPECT_EQ(low, KtGePoint2d(-1, -2));
    EXPECT_EQ(high, KtGePoint2d(420, 297));
    // Group 72 belongs to the plot settings but stands after the AcDbLayout marker in this text;
    // it is still expected to be taken, with 1 giving millimetres.
    EXPECT_EQ(read->plotPaperUnits(), KtDbPlotSettings::kMillimeters);
    EXPECT_EQ(layoutImpOf(read)->m_ucsOrthoType, 4);
    EXPECT_EQ(layoutImpOf(read)->m_elevation, 3.25);
    (void)read->close();
}

namespace {
// Notes every finding's value.
class LayoutAuditLog : public KtDbAuditInfo
{
public:
    // The flag decides whether the audit only reports or also repairs, so one log class serves
    // both runs.
    explicit LayoutAuditLog(bool fix) { setFixErrors(fix); }

    using KtDbAuditInfo::printError;

    // Overriding one overload hides the base class's others; the using declaration above keeps
    // them visible.
    void printError(const KtDbObject *, const wchar_t *value, const wchar_t *,
                    const wchar_t *) override
    {
        // The text is copied into a std::wstring, so it stays valid after the call.
        values.push_back(value);
    }

    std::vector<std::wstring> values;
};
} // namespace

TEST_F(LayoutTest, AuditFindsAnOverallViewportThatIsNoViewportOfTheBlock)
{
    const KtDbObjectId id = addLayout(L"Audited", -1);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbLayoutImp *imp = layoutImpOf(KtDbLayout::cast(object));
    // No list, nothing to find.
    LayoutAuditLog clean(false);
    // A layout that has not been given any viewports yet must pass, or each new layout would be
    // reported.
    EXPECT_EQ(imp->audit(&clean), Tavo::eOk);
    EXPECT_EQ(clean.numErrors(), 0);

    // The id is a valid one, but it belongs to a block record and not to a viewport, so the first
    // entry of the list is wrong.
    imp->m_viewports.append(paperSpace);
    LayoutAuditLog report(false);
    // Without repair the finding is counted and the status says that errors remain; the list still
    // has its one entry afterwards.
    EXPECT_EQ(imp->audit(&report), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(report.numErrors(), 1);
    ASSERT_EQ(report.values.size(), 1u);
    // rfind with start position 0 asks whether the text begins this way. The rest depends on the
    // id and is not compared.
    EXPECT_EQ(report.values[0].rfind(L"Overall viewport Id ", 0), 0u);
    EXPECT_EQ(imp->m_viewports.length(), 1);

    LayoutAuditLog fix(true);
    // With repair on, the same finding removes the bad entry and leaves the list empty.
    EXPECT_EQ(imp->audit(&fix), Tavo::eFixedAllErrors);
    EXPECT_EQ(fix.numFixes(), 1);
    EXPECT_TRUE(imp->m_viewports.isEmpty());
    (void)object->close();
}

TEST_F(LayoutTest, OlderVersionsCarryTheBlockLinkAndThumbnailInXrecords)
{
    const KtDbObjectId id = addLayout(L"Old", -1);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbLayout *layout = KtDbLayout::cast(object);
    KtDbLayoutImp *imp = layoutImpOf(layout);
    const KtDbObjectId block = imp->m_blockId;
    // 300 bytes need more than one chunk, and the values wrap after 255.
    for (int i = 0; i < 300; ++i)
        imp->m_previewBitmap.append(static_cast<unsigned char>(i));
    // Kept for the comparison after loading, since the layout's own bitmap is emptied in between.
    const KtArray<unsigned char> bitmap = imp->m_previewBitmap;

    KtDbObject *replaceObj = nullptr;
    KtDbObjectId replaceId;
    bool exchange = false;
    // Nothing replaces the layout; the base says so in its own way.
    (void)imp->decomposeForSave(KtDb::kDwgAC1014, replaceObj, replaceId, exchange);
    EXPECT_EQ(replaceObj, nullptr);
    // The record hangs in the layout's extension dictionary, which this layout did not have
    // before, so the save must have made it.
    KtDbXrecord *self =
            KtDbImpXrecord::open(layout, KtString(L"ACAD_LAYOUTSELFREF"), 0, KtDb::kDrcIgnore);
    ASSERT_NE(self, nullptr);
    resbuf *chain = nullptr;
    ASSERT_EQ(self->rbChain(&chain, m_db.get()), Tavo::eOk);
    ASSERT_NE(chain, nullptr);
    // Group 340 refers to an object. Its value is a name pair that ktdbGetObjectId turns back into
    // the id of the layout's block.
    EXPECT_EQ(chain->restype, 340);
    KtDbObjectId named;
    EXPECT_EQ(ktdbGetObjectId(named, chain->resval.rlname), Tavo::eOk);
    EXPECT_EQ(named, block);
    (void)ktutRelRb(chain);
    (void)self->close();
    KtDbXrecord *thumb = KtDbImpXrecord::open(layout, KtString(L"ADSK_XREC_LAYOUTTHUMBNAIL"), 0,
                                              KtDb::kDrcIgnore);
    ASSERT_NE(thumb, nullptr);
    ASSERT_EQ(thumb->rbChain(&chain), Tavo::eOk);
    std::vector<int> lengths;
    for (const resbuf *rb = chain; rb; rb = rb->rbnext)
        lengths.push_back(rb->resval.rbinary.clen);
    // 300 bytes are split into 127 + 127 + 46, so no chunk is longer than 127 bytes.
    EXPECT_EQ(lengths, (std::vector<int>{127, 127, 46}));
    (void)ktutRelRb(chain);
    (void)thumb->close();

    // Loading takes both back, links the block and leaves no dictionary behind.
    imp->m_previewBitmap.removeAll();
    // The bitmap was emptied just before, so equality with the copy proves that it came back from
    // the xrecord.
    ASSERT_EQ(imp->composeForLoad(layout, 0, KtDb::kDwgAC1014), Tavo::eOk);
    EXPECT_TRUE(imp->m_previewBitmap == bitmap);
    // Both records were taken out, and a dictionary that the save itself made goes with them.
    EXPECT_TRUE(layout->extensionDictionary().isNull());
    (void)object->close();
    ASSERT_EQ(ktdbOpenKtDbObject(object, block, KtDb::kForRead), Tavo::eOk);
    // The block record must point back to the layout; the layout is closed first because its
    // variable is used again for the block.
    EXPECT_EQ(KtDbBlockTableRecord::cast(object)->getLayoutId(), id);
    (void)object->close();
}

TEST_F(LayoutTest, AnR14FileNotesThatTheLayoutsEmptyDictionaryIsItsOwn)
{
    const KtDbObjectId id = addLayout(L"Own", -1);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbLayout *layout = KtDbLayout::cast(object);
    KtDbLayoutImp *imp = layoutImpOf(layout);
    // Made before the save, so this dictionary belongs to the layout and must outlive the round
    // trip even though it is empty.
    ASSERT_EQ(layout->createExtensionDictionary(), Tavo::eOk);

    KtDbObject *replaceObj = nullptr;
    KtDbObjectId replaceId;
    bool exchange = false;
    (void)imp->decomposeForSave(KtDb::kDwgAC1014, replaceObj, replaceId, exchange);
    KtDbXrecord *self =
            KtDbImpXrecord::open(layout, KtString(L"ACAD_LAYOUTSELFREF"), 0, KtDb::kDrcIgnore);
    ASSERT_NE(self, nullptr);
    resbuf *chain = nullptr;
    ASSERT_EQ(self->rbChain(&chain, m_db.get()), Tavo::eOk);
    std::vector<int> groups;
    for (const resbuf *rb = chain; rb; rb = rb->rbnext)
        groups.push_back(rb->restype);
    // The block reference is followed by a 280 group, which is the note. Without it, loading could
    // not tell this dictionary from one made by the save.
    EXPECT_EQ(groups, (std::vector<int>{340, 280}));
    (void)ktutRelRb(chain);
    (void)self->close();

    // A load (no save being taken back) reads the note: the entry goes, the dictionary stays.
    ASSERT_EQ(imp->composeForLoad(layout, 0, KtDb::kDwgAC1014), Tavo::eOk);
    // The xrecord is gone after loading while the extension dictionary is still there, now as
    // empty as before the save.
    EXPECT_EQ(KtDbImpXrecord::open(layout, KtString(L"ACAD_LAYOUTSELFREF"), 0, KtDb::kDrcIgnore),
              nullptr);
    EXPECT_FALSE(layout->extensionDictionary().isNull());
    (void)object->close();
}

// After R14 the thumbnail's xrecord carries the note: a layout's own dictionary, empty once the
// thumbnail has left it, stays on loading; one the save made for the thumbnail goes.
TEST_F(LayoutTest, AThumbnailNotesThatTheLayoutsDictionaryIsItsOwn)
{
    // Both rounds work on the same drawing, hence the two layout names. They differ only in
    // whether a dictionary exists before the save.
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own);
        const KtDbObjectId id = addLayout(own ? L"Own" : L"Made", -1);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        KtDbLayout *layout = KtDbLayout::cast(object);
        KtDbLayoutImp *imp = layoutImpOf(layout);
        if (own)
            ASSERT_EQ(layout->createExtensionDictionary(), Tavo::eOk);
        // 200 bytes split into 127 + 73, which gives the two 310 groups expected below.
        for (int i = 0; i < 200; ++i)
            imp->m_previewBitmap.append(static_cast<unsigned char>(i));
        const KtArray<unsigned char> bitmap = imp->m_previewBitmap;

        KtDbObject *replaceObj = nullptr;
        KtDbObjectId replaceId;
        bool exchange = false;
        (void)imp->decomposeForSave(KtDb::kDwgAC1024, replaceObj, replaceId, exchange);
        KtDbXrecord *thumb = KtDbImpXrecord::open(layout, KtString(L"ADSK_XREC_LAYOUTTHUMBNAIL"), 0,
                                                  KtDb::kDrcIgnore);
        ASSERT_NE(thumb, nullptr);
        resbuf *chain = nullptr;
        ASSERT_EQ(thumb->rbChain(&chain), Tavo::eOk);
        std::vector<int> groups;
        for (const resbuf *rb = chain; rb; rb = rb->rbnext)
            groups.push_back(rb->restype);
        // The note follows the chunks, so it appears as a third group in the first round only.
        std::vector<int> expected{310, 310};
        if (own)
            expected.push_back(280);
        EXPECT_EQ(groups, expected);
        (void)ktutRelRb(chain);
        (void)thumb->close();

        imp->m_previewBitmap.removeAll();
        // Loads for the version that was saved, so the layout looks for its thumbnail where the
        // save put it.
        ASSERT_EQ(imp->composeForLoad(layout, 0, KtDb::kDwgAC1024), Tavo::eOk);
        EXPECT_TRUE(imp->m_previewBitmap == bitmap);
        EXPECT_EQ(KtDbImpXrecord::open(layout, KtString(L"ADSK_XREC_LAYOUTTHUMBNAIL"), 0,
                                       KtDb::kDrcIgnore),
                  nullptr);
        // The dictionary is null exactly when the save made it: it stays in the first round and
        // goes in the second.
        EXPECT_EQ(layout->extensionDictionary().isNull(), !own);
        (void)object->close();
    }
}

TEST_F(LayoutTest, NewerVersionsCarryTheThumbnailInTheDataStorage)
{
    const KtDbObjectId id = addLayout(L"New", -1);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbLayout *layout = KtDbLayout::cast(object);
    KtDbLayoutImp *imp = layoutImpOf(layout);
    for (int i = 0; i < 300; ++i)
        imp->m_previewBitmap.append(static_cast<unsigned char>(i * 7));
    const KtArray<unsigned char> bitmap = imp->m_previewBitmap;
    KtDbImpDatabase *db = KtDbImpDatabase::of(m_db.get());
    // The data storage keeps its records by handle, so the layout's own handle is what finds the
    // thumbnail again.
    const KtDbHandle handle = id.handle();

    // One record under the layout's handle, however often the layout is saved; no xrecord.
    KtDbObject *replaceObj = nullptr;
    KtDbObjectId replaceId;
    bool exchange = false;
    // Saving twice must replace the record and not add a second one, so the length checked next is
    // 1 and not 2.
    for (int save = 0; save < 2; ++save)
        (void)imp->decomposeForSave(KtDb::kDwgAC1027, replaceObj, replaceId, exchange);
    ASSERT_EQ(db->getDsRecords(handle).length(), 1);
    // The bitmap is stored whole, all 300 bytes in one record, and is not cut into chunks of 127
    // as in an xrecord.
    EXPECT_EQ(db->getDsRecords(handle).first()->length(), 300u);
    EXPECT_EQ(KtDbImpXrecord::open(layout, KtString(L"ADSK_XREC_LAYOUTTHUMBNAIL"), 0,
                                   KtDb::kDrcIgnore),
              nullptr);

    // Loading takes the record out into the bitmap.
    imp->m_previewBitmap.removeAll();
    // Loading moves the data: the bitmap is filled and the record is taken out of the storage.
    ASSERT_EQ(imp->composeForLoad(layout, 0, KtDb::kDwgAC1027), Tavo::eOk);
    EXPECT_TRUE(imp->m_previewBitmap == bitmap);
    EXPECT_FALSE(db->hasDsRecords(handle));
    // Without a record the bitmap stays as it is.
    ASSERT_EQ(imp->composeForLoad(layout, 0, KtDb::kDwgAC1027), Tavo::eOk);
    // The first load used up the record, so this second one finds nothing and must not empty the
    // bitmap.
    EXPECT_TRUE(imp->m_previewBitmap == bitmap);
    (void)object->close();
}

TEST_F(LayoutTest, DefaultSettingsPutAMetricLayoutOnA4TurnedAQuarter)
{
    // The measurement decides which default paper is chosen, so it is set before the defaults are
    // built.
    ASSERT_EQ(m_db->setMeasurement(KtDb::kMetric), Tavo::eOk);
    const KtDbObjectId id = addLayout(L"Fresh", -1);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbLayout *layout = KtDbLayout::cast(object);
    ASSERT_EQ(layoutImpOf(layout)->buildDefaultSettings(), Tavo::eOk);
    double width = 0, height = 0;
    (void)layout->getPlotPaperSize(width, height);
    // The paper size is kept unturned, 210 by 297; the quarter turn is kept separately as the
    // rotation.
    EXPECT_EQ(width, 210.0);
    EXPECT_EQ(height, 297.0);
    EXPECT_EQ(layout->plotRotation(), KtDbPlotSettings::k90degrees);
    EXPECT_EQ(layout->plotPaperUnits(), KtDbPlotSettings::kMillimeters);
    KtGePoint2d low, high;
    layout->getLimits(low, high);
    // The limits follow the turned sheet: from (-20, -7.5) to (297 - 20, 210 - 7.5) = (277,
    // 202.5), with the origin at the printable area's corner.
    EXPECT_EQ(low, KtGePoint2d(-20, -7.5));
    EXPECT_EQ(high, KtGePoint2d(277, 202.5));
    // The same limits also reach the database's paper space variables, so the header and the
    // layout agree.
    EXPECT_EQ(m_db->plimmin(), low);
    EXPECT_EQ(m_db->plimmax(), high);
    // A layout with its paper keeps it.
    (void)layoutImpOf(layout)->setPlotPaperSize(100, 50);
    // A paper size that is already set stops the defaults, so 100 is not replaced by 210.
    ASSERT_EQ(layoutImpOf(layout)->buildDefaultSettings(), Tavo::eOk);
    (void)layout->getPlotPaperSize(width, height);
    EXPECT_EQ(width, 100.0);
    (void)object->close();
}

TEST_F(LayoutTest, LayoutVariablesGoBetweenTheLayoutAndTheDatabase)
{
    const KtDbObjectId id = addLayout(L"Vars", -1);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbLayoutImp *imp = layoutImpOf(KtDbLayout::cast(object));
    (void)m_db->setPinsbase(KtGePoint3d(1, 2, 3));
    (void)m_db->setPlimmin(KtGePoint2d(-5, -6));
    (void)m_db->setPlimmax(KtGePoint2d(50, 60));
    (void)m_db->setPelevation(4.5);
    // Takes the paper space variables over into the layout.
    ASSERT_EQ(imp->setLayoutVariablesFromDb(), Tavo::eOk);
    EXPECT_EQ(imp->m_insertionBase, KtGePoint3d(1, 2, 3));
    EXPECT_EQ(imp->m_limitsMax, KtGePoint2d(50, 60));
    EXPECT_EQ(imp->m_elevation, 4.5);

    (void)m_db->setPinsbase(KtGePoint3d::kOrigin);
    (void)m_db->setPlimmax(KtGePoint2d(1, 1));
    (void)m_db->setPelevation(0.0);
    // Some of the variables were changed in between, so finding the old values again shows that
    // they were written back from the layout.
    ASSERT_EQ(imp->restoreLayoutVariablesToDb(), Tavo::eOk);
    EXPECT_EQ(m_db->pinsbase(), KtGePoint3d(1, 2, 3));
    EXPECT_EQ(m_db->plimmin(), KtGePoint2d(-5, -6));
    EXPECT_EQ(m_db->plimmax(), KtGePoint2d(50, 60));
    EXPECT_EQ(m_db->pelevation(), 4.5);
    (void)object->close();
}

TEST_F(LayoutTest, ViewportListsFollowTheBlockAndKeepTheActiveViewportFirst)
{
    const KtDbObjectId id = addLayout(L"Viewports", -1);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbLayoutImp *imp = layoutImpOf(KtDbLayout::cast(object));
    KtDbObject *blockObject = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(blockObject, imp->m_blockId, KtDb::kForWrite), Tavo::eOk);
    auto *block = KtDbBlockTableRecord::cast(blockObject);
    KtDbObjectId viewports[3];
    // The order of appending matters: the first viewport in the block counts as the overall one.
    for (KtDbObjectId &vp : viewports) {
        auto *viewport = new KtDbViewport;
        ASSERT_EQ(block->appendKtDbEntity(vp, viewport), Tavo::eOk);
        (void)viewport->close();
    }
    (void)block->close();
    // This viewport is in the database but in no block, so it can never be in the layout's lists.
    auto *stray = new KtDbViewport;
    ASSERT_EQ(m_db->addKtDbObject(stray), Tavo::eOk);

    // The lists were not filled by hand: asking for the overall viewport is enough to get them
    // from the block.
    EXPECT_EQ(imp->overallVportId(), viewports[0]);
    KtDbObject *first = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(first, viewports[0], KtDb::kForRead), Tavo::eOk);
    // Numbers start at 1 with the overall viewport. A viewport outside the list gets -1, as the
    // stray one shows.
    EXPECT_EQ(imp->vpNumber(KtDbViewport::cast(first)), 1);
    (void)first->close();
    EXPECT_EQ(imp->vpNumber(stray), -1);

    ASSERT_EQ(imp->setActiveViewportId(viewports[1]), Tavo::eOk);
    ASSERT_EQ(imp->validateLists(), Tavo::eOk);
    // A reference to the layout's own array, so it shows the list as it is at the time of reading.
    const KtArray<KtDbObjectId> &stack = imp->viewportStack();
    // Making the second viewport active moves it to the front without doubling it, so the length
    // is still 3 and each viewport occurs.
    ASSERT_EQ(stack.length(), 3);
    EXPECT_EQ(stack[0], viewports[1]);
    for (const KtDbObjectId &vp : viewports)
        EXPECT_TRUE(stack.contains(vp));
    EXPECT_EQ(imp->activeViewportId(), viewports[1]);
    // An id outside the list changes nothing.
    ASSERT_EQ(imp->setActiveViewportId(stray->objectId()), Tavo::eOk);
    EXPECT_EQ(imp->activeViewportId(), viewports[1]);
    (void)stray->close();
    (void)object->close();
}

TEST_F(LayoutTest, BorderRectanglesGiveAPaperlessMetricLayoutA4)
{
    (void)m_db->setMeasurement(KtDb::kMetric);
    const KtDbObjectId id = addLayout(L"Rects", -1);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbLayoutImp *imp = layoutImpOf(KtDbLayout::cast(object));
    KtGePoint3d border[4], margin[4];
    // The layout has no paper size yet, so this call first gives it default settings and then
    // works out the rectangles. It therefore changes the layout and needs it open for writing.
    ASSERT_EQ(imp->getBorderMarginRotatedRects(border, margin, nullptr), Tavo::eOk);
    EXPECT_EQ(imp->m_plotRotation, 1);
    EXPECT_EQ(imp->m_plotType, 5);
    EXPECT_EQ(imp->m_stdScaleType, 0);
    EXPECT_EQ(imp->m_paperWidth, 210.0);
    EXPECT_EQ(imp->m_paperHeight, 297.0);
    // The limits are those of the turned sheet, and the database's variables receive them as well.
    EXPECT_EQ(imp->m_limitsMin, KtGePoint2d(-20.0, -7.5));
    EXPECT_EQ(imp->m_limitsMax, KtGePoint2d(277.0, 202.5));
    EXPECT_EQ(m_db->plimmax(), KtGePoint2d(277.0, 202.5));
    // Turned a quarter: 297 wide, 210 high, margins top and left at the lower-left.
    const double expectBorder[4][2] = {{-20, -7.5}, {-20, 202.5}, {277, 202.5}, {277, -7.5}};
    // The printable area starts at the origin and measures 297 - 40 = 257 by 210 - 15 = 195.
    const double expectMargin[4][2] = {{0, 0}, {0, 195}, {257, 195}, {257, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(border[i].x, expectBorder[i][0], 1e-9) << i;
        EXPECT_NEAR(border[i].y, expectBorder[i][1], 1e-9) << i;
        EXPECT_NEAR(margin[i].x, expectMargin[i][0], 1e-9) << i;
        EXPECT_NEAR(margin[i].y, expectMargin[i][1], 1e-9) << i;
    }
    // With a paper size the settings stay as they are.
    imp->m_plotRotation = 0;
    // The layout has paper now, so the rotation of 0 is kept and only the rectangles change: the
    // upper-right corner becomes (210 - 7.5, 297 - 20).
    ASSERT_EQ(imp->getBorderMarginRotatedRects(border, margin, nullptr), Tavo::eOk);
    EXPECT_EQ(imp->m_plotRotation, 0);
    EXPECT_NEAR(border[2].x, 202.5, 1e-9);
    EXPECT_NEAR(border[2].y, 277.0, 1e-9);
    (void)object->close();
}

TEST_F(LayoutTest, AnnotationVisibilityLivesInExtendedData)
{
    // Extended data belongs to a registered application name, so the drawing needs its table of
    // applications before the flag can be stored.
    KtDbSymbolTable *apps = nullptr;
    if (m_db->getRegAppTable(apps, KtDb::kForRead) == Tavo::eOk) {
        (void)apps->close();
    } else {
        auto *table = new KtDbRegAppTable;
        KtDbObjectId tableId;
        ASSERT_EQ(m_db->addKtDbObject(tableId, table), Tavo::eOk);
        (void)table->close();
        KtDbSystemInternals::getImpDatabase(m_db.get())->headerVar()._setregAppTable(tableId);
    }
    const KtDbObjectId id = addLayout(L"Anno", -1);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    auto *layout = KtDbLayout::cast(object);
    // Without extended data the answer is false, so a new layout needs no entry.
    EXPECT_FALSE(layout->annoAllVisible());
    ASSERT_EQ(layout->setAnnoAllVisible(true), Tavo::eOk);
    EXPECT_TRUE(layout->annoAllVisible());
    ASSERT_EQ(layout->setAnnoAllVisible(false), Tavo::eOk);
    EXPECT_FALSE(layout->annoAllVisible());
    // The application name alone takes its data away.
    resbuf *xdata = layout->xData(L"AcadAnnoAV");
    // Either nothing is left, or just the first item of the chain with the application's name and
    // no data behind it. The chain belongs to the caller and is released next.
    EXPECT_TRUE(xdata == nullptr || xdata->rbnext == nullptr);
    (void)ktutRelRb(xdata);
    (void)object->close();

    // A layout outside a database has no place to register the application, so setting the flag is
    // refused.
    KtDbLayout loose;
    EXPECT_EQ(loose.setAnnoAllVisible(true), Tavo::eNoDatabase);
}

TEST_F(LayoutTest, ViewportsOfOldFilesComeFromTheVXTableCurrentRecordFirst)
{
    const KtDbObjectId id = addLayout(L"OldVports", -1);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbLayoutImp *imp = layoutImpOf(KtDbLayout::cast(object));
    // Before a table is named the call ends with eNullObjectId, so a layout can be asked without
    // checking first.
    EXPECT_EQ(imp->buildVPsFromVXTab(), Tavo::eNullObjectId);

    KtDbVXTable *table = nullptr;
    if (m_db->getVXTable(table, KtDb::kForWrite) != Tavo::eOk) {
        auto *fresh = new KtDbVXTable;
        KtDbObjectId tableId;
        ASSERT_EQ(m_db->addKtDbObject(tableId, fresh), Tavo::eOk);
        (void)fresh->close();
        // The database finds the table through its header, so the id must be stored there before
        // getVXTable can succeed.
        KtDbSystemInternals::getImpDatabase(m_db.get())->headerVar()._setvxTable(tableId);
        ASSERT_EQ(m_db->getVXTable(table, KtDb::kForWrite), Tavo::eOk);
    }
    KtDbObject *blockObject = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(blockObject, imp->m_blockId, KtDb::kForWrite), Tavo::eOk);
    auto *block = KtDbBlockTableRecord::cast(blockObject);
    KtDbObjectId viewports[3], records[3];
    // Record i refers to viewport i, which lets the expected order below be read off the indexes.
    for (int i = 0; i < 3; ++i) {
        auto *viewport = new KtDbViewport;
        ASSERT_EQ(block->appendKtDbEntity(viewports[i], viewport), Tavo::eOk);
        (void)viewport->close();
        auto *record = new KtDbVXTableRecord;
        record->setViewportEntityId(viewports[i]);
        ASSERT_EQ(table->add(records[i], record), Tavo::eOk);
        (void)record->close();
    }
    // A second record of the first viewport adds nothing.
    auto *twice = new KtDbVXTableRecord;
    twice->setViewportEntityId(viewports[0]);
    ASSERT_EQ(table->add(twice), Tavo::eOk);
    (void)twice->close();
    (void)block->close();
    // The id is taken while the table is still open, because the pointer is not to be used after
    // close.
    const KtDbObjectId tableId = table->objectId();
    (void)table->close();
    // Makes the third record the current one, so that the expected order differs from the table's
    // own.
    KtDbSystemInternals::getImpDatabase(m_db.get())->headerVar()._settopvpind(records[2]);

    imp->setVXTable(tableId);
    // The stack starts empty, so whatever it holds afterwards was put there by the build.
    imp->m_viewportStack.removeAll();
    ASSERT_EQ(imp->buildVPsFromVXTab(), Tavo::eOk);
    const KtArray<KtDbObjectId> &list = imp->viewportArray();
    // Four records name only three different viewports, and each viewport is listed once.
    ASSERT_EQ(list.length(), 3);
    // The current record's viewport comes first and the others follow in table order, which gives
    // 2, 0, 1. The same viewport is also the active one.
    EXPECT_EQ(list[0], viewports[2]);
    EXPECT_EQ(list[1], viewports[0]);
    EXPECT_EQ(list[2], viewports[1]);
    EXPECT_EQ(imp->getActiveVpId(), viewports[2]);
    EXPECT_EQ(imp->viewportStack().length(), 3);
    (void)object->close();
}

TEST_F(LayoutTest, ClonedLayoutsJoinTheDictionaryOnTheLastTabOrMapOntoTheModel)
{
    emptyLayouts();
    const KtDbObjectId model = addLayout(L"Model", 0);
    const KtDbObjectId first = addLayout(L"Layout1", 1);
    (void)addLayout(L"Layout2", 2);
    KtDbDictionary *dict = nullptr;
    ASSERT_EQ(m_db->getLayoutDictionary(dict, KtDb::kForWrite), Tavo::eOk);

    KtDbIdMapping idMap;
    ASSERT_EQ(idMap.setDestDb(m_db.get()), Tavo::eOk);
    KtDbImpIdMapping *mapping = KtDbSystemInternals::getImpIdMapping(&idMap);
    mapping->setDeepCloneContext(KtDb::kDcReserved2);
    const KtDbObjectId sourceBlock = addBlock(L"*Paper_Space_Source");
    const KtDbObjectId clonedBlock = addBlock(L"*Paper_Space_Clone");
    // Tells the mapping that the source block was cloned; appendToOwner uses this to lead the
    // clone from the old block to the new one.
    ASSERT_EQ(idMap.assign(KtDbIdPair(sourceBlock, clonedBlock, true)), Tavo::eOk);

    // A taken name becomes the next free "Layout %d" on the last tab, linked to the cloned block.
    auto *clone = new KtDbLayout;
    ASSERT_EQ(clone->setLayoutName(L"Layout1"), Tavo::eOk);
    KtDbLayoutImp *imp = layoutImpOf(clone);
    // A clone still refers to the block of its source and has its tab order; both are corrected on
    // joining the dictionary.
    imp->m_blockId = sourceBlock;
    imp->m_tabOrder = 1;
    // The pair has the source layout as key and no value yet, the state in which appendToOwner
    // receives it.
    KtDbIdPair pair(first, KtDbObjectId(), true);
    ASSERT_EQ(imp->appendToOwner(pair, dict, idMap), Tavo::eOk);
    const wchar_t *name = nullptr;
    ASSERT_EQ(clone->getLayoutName(name), Tavo::eOk);
    EXPECT_STREQ(name, L"Layout 3");
    // Tabs 0 to 2 are in use, so the copied tab order 1 gives way to 3.
    EXPECT_EQ(clone->getTabOrder(), 3);
    EXPECT_EQ(clone->getBlockTableRecordId(), clonedBlock);
    EXPECT_TRUE(dict->has(L"Layout 3"));
    (void)clone->close();

    // The model layout is never doubled: the clone stands for the one there.
    auto *modelClone = new KtDbLayout;
    ASSERT_EQ(modelClone->setLayoutName(L"Model"), Tavo::eOk);
    layoutImpOf(modelClone)->m_blockId = sourceBlock;
    KtDbIdPair modelPair(model, KtDbObjectId(), true);
    ASSERT_EQ(layoutImpOf(modelClone)->appendToOwner(modelPair, dict, idMap), Tavo::eOk);
    // The pair now leads to the model layout that was already there and is marked as not cloned,
    // so references to the source end up at that one.
    EXPECT_EQ(modelPair.value(), model);
    EXPECT_FALSE(modelPair.isCloned());
    // Three layouts plus "Layout 3" make four: the model clone has added no entry.
    EXPECT_EQ(dict->numEntries(), 4);
    // The dictionary did not take this clone, so it still belongs to the test and is deleted here,
    // not closed.
    delete modelClone;
    (void)dict->close();

    KtDbLayout loose;
    KtDbObject *cloned = nullptr;
    // Without an owner there is no database to clone into, so the call is refused before the
    // mapping matters.
    EXPECT_EQ(layoutImpOf(&loose)->wblockClone(nullptr, cloned, idMap, true),
              Tavo::eInvalidOwnerObject);
    mapping->setDeepCloneContext(KtDb::kDcReserved3);
    EXPECT_EQ(layoutImpOf(&loose)->wblockClone(m_db.get(), cloned, idMap, true),
              Tavo::eNotImplementedYet);
    // Neither refused call wrote a clone, so the pointer is still null and there is nothing to
    // release.
    EXPECT_EQ(cloned, nullptr);
    KtDbIdPair nowhere(first, KtDbObjectId(), true);
    EXPECT_EQ(layoutImpOf(&loose)->appendToOwner(nowhere, nullptr, idMap),
              Tavo::eInvalidOwnerObject);
}

TEST_F(LayoutTest, BorderRectanglesOfAPaperlessLayoutWithDrawingPlotItsExtents)
{
    (void)m_db->setMeasurement(KtDb::kMetric);
    const KtDbObjectId id = addLayout(L"Drawn", -1);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbLayoutImp *imp = layoutImpOf(KtDbLayout::cast(object));
    KtDbObject *blockObject = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(blockObject, imp->m_blockId, KtDb::kForWrite), Tavo::eOk);
    // The paper viewport, then a second viewport: something besides the paper is drawn.
    for (int i = 0; i < 2; ++i) {
        auto *viewport = new KtDbViewport;
        KtDbObjectId vp;
        ASSERT_EQ(KtDbBlockTableRecord::cast(blockObject)->appendKtDbEntity(vp, viewport),
                  Tavo::eOk);
        (void)viewport->close();
    }
    (void)blockObject->close();
    KtGePoint3d border[4], margin[4];
    ASSERT_EQ(imp->getBorderMarginRotatedRects(border, margin, nullptr), Tavo::eOk);
    // This is 1 here, where the same call gives 5 for a layout without viewports; the paper and
    // its limits are the same in both cases.
    EXPECT_EQ(imp->m_plotType, 1);
    EXPECT_EQ(imp->m_paperImageOriginX, -1e20);
    EXPECT_EQ(imp->m_limitsMin, KtGePoint2d(-20.0, -7.5));
    EXPECT_EQ(imp->m_limitsMax, KtGePoint2d(277.0, 202.5));
    (void)object->close();
}

namespace {

// A filer over a DXF text of version 2004 whose OBJECTS or ENTITIES section holds records, left
// on the first group after the 0 group of type.
struct LayoutDxfRecord
{
    // Builds a small file around the given records and reads ahead to the wanted one. The EXPECTs
    // do not stop the test, so callers check found before using the filer.
    LayoutDxfRecord(KtDbDatabase *db, const std::string &records, const wchar_t *type)
        : text("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1018\n  0\nENDSEC\n  0\nSECTION\n"
               "  2\nOBJECTS\n"
               + records + "  0\nENDSEC\n  0\nEOF\n")
    {
        stream.openBytes(text.data(), text.size());
        EXPECT_EQ(stream.setUp(), Tavo::eOk);
        EXPECT_EQ(stream.preParseHeader(false), Tavo::eOk);
        filer = std::make_unique<KtDbDxfInFiler>(&stream, nullptr, db);
        resbuf rb{};
        // Stops right after the 0 group that names the type, so the next group read is the
        // record's first. When the type does not occur, the loop ends with the input.
        while (!found && filer->readResBuf(&rb) == Tavo::eOk)
            found = rb.restype == 0 && rb.resval.rstring
                    && std::wcscmp(rb.resval.rstring, type) == 0;
    }

    // Held as a member so that the bytes given to the stream live as long as the stream. The filer
    // points to the stream member, so the whole record has to stay in place while it is used.
    std::string text;
    KtDbDxfInputStreamImp stream;
    std::unique_ptr<KtDbDxfInFiler> filer;
    bool found = false;
};

// Makes a std::vector of the array, so that a whole list can be compared in one EXPECT_EQ.
std::vector<KtDbObjectId> layoutIds(const KtArray<KtDbObjectId> &ids)
{
    return std::vector<KtDbObjectId>(ids.asArrayPtr(), ids.asArrayPtr() + ids.length());
}

// Gives the handle as DXF text. The wide characters are narrowed one by one, which loses nothing
// because a handle consists of hexadecimal digits.
std::string layoutHandleText(KtDbObjectId id)
{
    wchar_t handle[32] = {};
    id.handle().getIntoAsciiBuffer(handle);
    return std::string(handle, handle + std::wcslen(handle));
}

} // namespace

TEST_F(LayoutTest, ListsRebuiltAfterDxfFollowTheViewportsNumbersAndStackPlaces)
{
    const KtDbObjectId id = addLayout(L"Sheet", -1);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbLayoutImp *imp = layoutImpOf(KtDbLayout::cast(object));
    KtDbObject *blockObject = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(blockObject, imp->m_blockId, KtDb::kForWrite), Tavo::eOk);
    auto *block = KtDbBlockTableRecord::cast(blockObject);

    // In entity order: stack places (68) and numbers (69) as a file gives them; number 0 (off
    // screen) sorts last.
    const struct
    {
        int place;
        int number;
    } read[] = {{2, 3}, {1, 0}, {3, 1}};

    // Other entities stand between the viewports and after them.
    const auto appendOther = [block](KtDbEntity *entity) {
        KtDbObjectId other;
        ASSERT_EQ(block->appendKtDbEntity(other, entity), Tavo::eOk);
        (void)entity->close();
    };
    KtDbObjectId vp[3];
    for (int i = 0; i < 3; ++i) {
        // The line before each viewport makes entity positions differ from viewport positions, so
        // a list built from the wrong count would show.
        appendOther(new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0)));
        auto *viewport = new KtDbViewport;
        ASSERT_EQ(block->appendKtDbEntity(vp[i], viewport), Tavo::eOk);
        // Each viewport gets its place and number through dxfIn, the way a file would supply them,
        // after it was appended to the block.
        LayoutDxfRecord record(m_db.get(),
                               "  0\nVIEWPORT\n100\nAcDbEntity\n100\nAcDbViewport\n 68\n"
                                       + std::to_string(read[i].place) + "\n 69\n"
                                       + std::to_string(read[i].number) + "\n",
                               L"VIEWPORT");
        ASSERT_TRUE(record.found);
        EXPECT_EQ(viewport->dxfIn(record.filer.get()), Tavo::eOk);
        (void)viewport->close();
    }
    appendOther(new KtDbCircle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 1.0));
    (void)block->close();

    // Drops the lists that appending may have filled, so the next call has to rebuild them from
    // the values just read.
    imp->invalidateLists();
    imp->buildListsFromDXF();
    // Sorted by number: 1 is vp[2], 3 is vp[0], and 0 goes last with vp[1].
    EXPECT_EQ(layoutIds(imp->viewportArray()), (std::vector<KtDbObjectId>{vp[2], vp[0], vp[1]}));
    // Sorted by place: 1 is vp[1], 2 is vp[0], 3 is vp[2]. The two lists thus follow different
    // keys.
    EXPECT_EQ(layoutIds(imp->viewportStack()), (std::vector<KtDbObjectId>{vp[1], vp[0], vp[2]}));
    // The active viewport read from the file (group 331) goes first.
    imp->invalidateLists();
    // Only the first entry is set, as a file would do it. This relies on the stack still having an
    // entry after invalidateLists.
    imp->m_viewportStack[0] = vp[2];
    imp->buildListsFromDXF();
    // vp[2] leads although its place is 3; the other two keep their order by place behind it.
    EXPECT_EQ(layoutIds(imp->viewportStack()), (std::vector<KtDbObjectId>{vp[2], vp[1], vp[0]}));
    (void)object->close();
}

TEST_F(LayoutTest, TheModelLayoutReadFromDxfKeepsNoActiveViewportInItsStack)
{
    auto *layout = new KtDbLayout;
    ASSERT_EQ(m_db->addKtDbObject(layout), Tavo::eOk);
    // Group 330 names the layout's block and 331 its active viewport. The handle after 331 belongs
    // to the paper space block, which is enough here because only the id is compared.
    LayoutDxfRecord record(m_db.get(),
                           "  0\nLAYOUT\n100\nAcDbPlotSettings\n100\nAcDbLayout\n  1\nModel\n330\n"
                                   + layoutHandleText(modelSpace) + "\n331\n"
                                   + layoutHandleText(paperSpace) + "\n",
                           L"LAYOUT");
    ASSERT_TRUE(record.found);
    EXPECT_EQ(layout->dxfIn(record.filer.get()), Tavo::eOk);
    KtDbLayoutImp *imp = layoutImpOf(layout);
    EXPECT_EQ(layout->getBlockTableRecordId(), modelSpace);
    // The id from group 331 is remembered as the active viewport, yet it must not show up in the
    // model layout's stack.
    EXPECT_EQ(imp->getActiveVpId(), paperSpace);
    EXPECT_TRUE(imp->viewportStack().isEmpty() || imp->viewportStack().first().isNull());
    (void)layout->close();
}

namespace {

// Appends two viewports to the block record blockId.
void layoutAppendViewports(KtDbObjectId blockId, KtDbObjectId (&vp)[2])
{
    // Takes exactly two ids by reference and fills them in block order. A failed ASSERT leaves
    // only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    KtDbObject *blockObject = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(blockObject, blockId, KtDb::kForWrite), Tavo::eOk);
    for (KtDbObjectId &viewportId : vp) {
        auto *viewport = new KtDbViewport;
        ASSERT_EQ(KtDbBlockTableRecord::cast(blockObject)->appendKtDbEntity(viewportId, viewport),
                  Tavo::eOk);
        (void)viewport->close();
    }
    (void)blockObject->close();
}

} // namespace

TEST_F(LayoutTest, AFileWithoutViewportsOrActiveViewportRebuildsTheListsFromTheBlock)
{
    struct FileFiler : PvDbMemoryTestFiler
    {
        // Makes the memory filer pass for a file filer, so that the layout takes the path it uses
        // for drawings and not the one for copies.
        int filerType() const override { return KtDb::kFileFiler; }
    };

    const KtDbObjectId id = addLayout(L"Later", -1);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    FileFiler filer;
    filer.m_version = KtDb::kDwgAC1018;
    // Written while the block holds no viewport, so the data carries neither a list nor an active
    // one.
    ASSERT_EQ(layoutImpOf(KtDbLayout::cast(object))->dwgOutFields(&filer), Tavo::eOk);
    const KtDbObjectId blockId = layoutImpOf(KtDbLayout::cast(object))->m_blockId;
    (void)object->close();

    // The block gains its viewports after the layout was written without any.
    KtDbObjectId vp[2];
    ASSERT_NO_FATAL_FAILURE(layoutAppendViewports(blockId, vp));

    filer.rewindForRead();
    KtDbLayout back;
    KtDbLayoutImp *read = layoutImpOf(&back);
    // The new layout belongs to no database, but the block id it reads leads to the block, from
    // which both lists are filled.
    ASSERT_EQ(read->dwgInFields(&filer), Tavo::eOk);
    EXPECT_EQ(layoutIds(read->viewportArray()), (std::vector<KtDbObjectId>{vp[0], vp[1]}));
    EXPECT_EQ(read->viewportStack().length(), 2);
}

TEST_F(LayoutTest, ViewportsOfAFileRecordComeFromItsHandleStream)
{
    // In a file record the viewport count is the last value of the data and the viewports are
    // references in the handle stream that follows: the data has nothing left after the count.
    const KtDbObjectId id = addLayout(L"Sheet", -1);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    const KtDbObjectId blockId = layoutImpOf(KtDbLayout::cast(object))->m_blockId;
    (void)object->close();
    // The viewports are added before writing, so that this time the record itself refers to them.
    KtDbObjectId vp[2];
    ASSERT_NO_FATAL_FAILURE(layoutAppendViewports(blockId, vp));

    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1021}) {
        SCOPED_TRACE(static_cast<int>(version));
        KtDbFilerController controller;
        controller.setDatabase(m_db.get());
        controller.setDwgVersion(version);
        // Values and references are written to separate buffers. They must outlive the writer, and
        // the first one the reader as well.
        PvFlatMemBuf data;
        PvFlatMemBuf handles;
        PvDwgFSplitStreamFiler writer;
        (void)writer.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
        writer.openW(&data, &handles, &controller);
        // The object and the space for the data size are announced before the first field; from
        // separateIds on, references go to the handle stream.
        writer.setObjectId(id);
        writer.reserveDataSizePos();
        writer.separateIds(true);
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        ASSERT_EQ(layoutImpOf(KtDbLayout::cast(object))->dwgOutFields(&writer), Tavo::eOk);
        (void)object->close();
        // Closing completes the record. The reader below is given the data buffer alone, so the
        // references have to be in it by then.
        writer.close();
        data.rewind();

        PvDwgFSplitStreamFiler reader;
        (void)reader.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
        reader.openR(&data, &controller);
        reader.setObjectId(id);
        // Reads what the writer put ahead of the fields, so it must come before dwgInFields.
        reader.readInitData();
        KtDbLayout back;
        KtDbLayoutImp *read = layoutImpOf(&back);
        ASSERT_EQ(read->dwgInFields(&reader), Tavo::eOk);
        // Both ids come back in block order although the data ends with the count.
        EXPECT_EQ(layoutIds(read->viewportArray()), (std::vector<KtDbObjectId>{vp[0], vp[1]}));
    }
}

// An R13 or R14 DXF drawing keeps its paper space's paper as the header's limits alone; its
// layout, made after the read, lies its sheet on them (before, a 0 x 0 paper that showed a grey
// view with no sheet). One paper unit is one drawing unit: millimetres in a metric drawing (the
// R14 one), inches otherwise (R13 files keep no MEASUREMENT).
TEST(KtDbLayoutCorpus, AnR14PaperSpaceLayoutHasItsSheetOnTheHeadersLimits)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    for (const char *name : {"dxf/libredwg/test__test-data__example_r13.dxf",
                             "dxf/libredwg/test__test-data__example_r14.dxf"}) {
        SCOPED_TRACE(name);
        const std::string path = pvCorpusPath(name);
        // A skip leaves the whole test, not just this round of the loop, so the second drawing is
        // not tried either.
        if (!std::ifstream(path))
            GTEST_SKIP() << "corpus drawing missing";
        // The first flag is false here, unlike in the fixture, so that the contents come from the
        // file being read.
        KtDbDatabase db(false, true);
        ASSERT_EQ(db.dxfIn(pvWiden(path).c_str()), Tavo::eOk);
        KtDbDictionary *layouts = nullptr;
        ASSERT_EQ(db.getLayoutDictionary(layouts, KtDb::kForRead), Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(layouts->getAt(L"Layout1", object, KtDb::kForRead), Tavo::eOk);
        (void)layouts->close();
        auto *layout = KtDbLayout::cast(object);
        ASSERT_NE(layout, nullptr);
        double width = 0.0;
        double height = 0.0;
        (void)layout->getPlotPaperSize(width, height);
        KtGePoint2d low;
        KtGePoint2d high;
        layout->getLimits(low, high);
        double paperLow[2] = {0.0, 0.0};
        double paperHigh[2] = {0.0, 0.0};
        // Only the paper corners are wanted, so the printable area is passed as null. The status
        // is kept and checked after the layout is closed.
        const Tavo::ErrorStatus borders =
                static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout))
                        ->getBorders(paperLow, paperHigh, nullptr, nullptr);
        (void)layout->close();
        const KtGePoint2d headerLow = db.plimmin();
        const KtGePoint2d headerHigh = db.plimmax();
        // Without real limits in the header the comparisons below would also accept a sheet of no
        // size.
        ASSERT_GT(headerHigh.x - headerLow.x, 1.0);
        // The paper size is kept in millimetres, so limits in inches are multiplied: a width of 12
        // gives 304.8, whereas 420 in a metric drawing stays 420.
        const double unit = db.measurement() == KtDb::kMetric ? 1.0 : 25.4;
        EXPECT_NEAR(width, (headerHigh.x - headerLow.x) * unit, 1e-9);
        EXPECT_NEAR(height, (headerHigh.y - headerLow.y) * unit, 1e-9);
        EXPECT_TRUE(low.isEqualTo(headerLow) && high.isEqualTo(headerHigh))
                << low.x << "," << low.y << " " << high.x << "," << high.y;
        // The sheet the view draws is the paper: it covers the limits.
        ASSERT_EQ(borders, Tavo::eOk);
        // The borders are in drawing units, so no factor is needed. fabs, and min below, make the
        // check independent of which corner comes first.
        EXPECT_NEAR(std::fabs(paperHigh[0] - paperLow[0]), headerHigh.x - headerLow.x, 1e-6);
        EXPECT_NEAR(std::fabs(paperHigh[1] - paperLow[1]), headerHigh.y - headerLow.y, 1e-6);
        EXPECT_NEAR(std::min(paperLow[0], paperHigh[0]), headerLow.x, 1e-6);
        EXPECT_NEAR(std::min(paperLow[1], paperHigh[1]), headerLow.y, 1e-6);
    }
}
