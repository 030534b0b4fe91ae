// The section manager: the scan of the drawing before a DWG write, which rebuilds the list
// rather than adding to it, the lists files give it, and its DXF groups.

#include "KtDbSectionManager.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbHandle.h"
#include "KtDbLine.h"
#include "KtDbSection.h"
#include "KtDbSectionManagerImp.h"
#include "KtDbSystemInternals.h"
#include "PvDwgTestSupport.h"
#include "PvEntityHostedTest.h"
#include "PvSectionTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs a section manager through its DWG and DXF field functions and checks the flag, the ids and
// the count that come out. In-memory filers record the writes, and a helper picks the manager's
// own items off the end of a recording; the last test goes through real DWG files instead. The
// kind of filer matters: a file filer makes a flagged manager look through the drawing and drops
// erased ids, while the default one acts as a copy and keeps them. The four sections of the
// fixture are listed in the order a scan must find them.
const KtDbSectionManagerImp &managerImp(const KtDbSectionManager &manager)
{
    return *static_cast<const KtDbSectionManagerImp *>(KtDbSystemInternals::getImpObject(&manager));
}

/// What a DWG write of the manager gave after the object base fields.
struct ManagerDwg
{
    // The defaults mark a tail that was not recognised: a count of -1 matches no expected count,
    // so such a write fails the test even where a set flag is expected.
    bool needsScan = true;
    std::vector<KtDbObjectId> ids;
    long long count = -1;
};

/// Reads the manager's own items back from the end of a file write: the flag, the ids, their
/// count.
ManagerDwg managerDwgTail(const PvSectionDwgFiler &filer)
{
    ManagerDwg tail;
    const auto &items = filer.items;
    // A file write ends with the count. If the last item is of another kind, the defaults go back
    // unchanged.
    if (items.empty() || items.back().kind != 'I')
        return tail;
    tail.count = items.back().number;
    // Walks back from the count over the run of ids. With a flag, four ids and a count as items 10
    // to 15, i goes from 15 to 11, the first id, and item 10 is the flag. The flag also keeps ids
    // of the base fields out of the run.
    std::size_t i = items.size() - 1;
    while (i > 0 && items[i - 1].kind == 'p')
        --i;
    // Stops before the last item, which is the count. With no ids, i is already there and the list
    // stays empty.
    for (std::size_t k = i; k + 1 < items.size(); ++k)
        tail.ids.push_back(items[k].id);
    if (i > 0 && items[i - 1].kind == 'b')
        tail.needsScan = items[i - 1].number != 0;
    return tail;
}

std::string managerHandle(const KtDbObjectId &id)
{
    // Null is not handled as a special case; the tests pass ids of objects in a database. The text
    // serves as a DXF group value and for comparing ids across databases.
    wchar_t text[32];
    id.handle().getIntoAsciiBuffer(text);
    std::string narrow;
    for (const wchar_t *p = text; *p; ++p)
        narrow += static_cast<char>(*p);
    return narrow;
}

class KtDbSectionManagerTest : public PvEntityHostedTest
{
protected:
    KtDbSectionManager *newManager()
    {
        auto *manager = new KtDbSectionManager;
        // The database owns the manager from here on. It stays open, so each test has to close it,
        // and it is placed in no dictionary.
        EXPECT_EQ(db->addKtDbObject(manager), Tavo::eOk);
        return manager;
    }

    /// A manager read from its own groups, open for write.
    KtDbSectionManager *readManager(const std::string &own)
    {
        // The subclass marker is put in front, so callers pass just the groups that follow it. The
        // filer's text ends with this call, after the manager has been read.
        PvSectionDxfText text(db.get(), "SECTION_MANAGER", "100\nAcDbSectionManager\n" + own);
        KtDbSectionManager *manager = newManager();
        EXPECT_EQ(manager->dxfInFields(text.filer()), Tavo::eOk);
        return manager;
    }

    /// Three sections and a line in model space, one section in a block definition.
    std::vector<KtDbObjectId> drawSections()
    {
        // The order matters: indexes 0 to 2 are the model space sections and index 3 is the one in
        // the block, and the tests compare a scan's list with this order. The line is there to be
        // passed over.
        std::vector<KtDbObjectId> ids;
        for (int i = 0; i < 3; ++i)
            ids.push_back(appendToModelSpace(new KtDbSection));
        (void)appendToModelSpace(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *block = new KtDbBlockTableRecord;
        EXPECT_EQ(block->setName(L"CUTS"), Tavo::eOk);
        KtDbObjectId blockId;
        EXPECT_EQ(table->add(blockId, block), Tavo::eOk);
        // The table is closed as soon as it holds the new record. The record itself stays open
        // until its section has been appended.
        EXPECT_EQ(table->close(), Tavo::eOk);
        auto *inBlock = new KtDbSection;
        KtDbObjectId id;
        EXPECT_EQ(block->appendKtDbEntity(id, inBlock), Tavo::eOk);
        EXPECT_EQ(inBlock->close(), Tavo::eOk);
        EXPECT_EQ(block->close(), Tavo::eOk);
        ids.push_back(id);
        return ids;
    }
};

} // namespace

TEST_F(KtDbSectionManagerTest, ANewManagerFindsEverySectionOnceAndWritesThemTwice)
{
    const std::vector<KtDbObjectId> sections = drawSections();
    KtDbSectionManager *manager = newManager();
    // The first write scans and clears the flag, the second writes the list that was kept. A scan
    // that added to the list would give 8 in the second pass instead of 4.
    for (int write = 0; write < 2; ++write) {
        SCOPED_TRACE(write);
        PvSectionDwgFiler filer(KtDb::kFileFiler);
        ASSERT_EQ(manager->dwgOutFields(&filer), Tavo::eOk);
        const ManagerDwg tail = managerDwgTail(filer);
        EXPECT_FALSE(tail.needsScan);
        EXPECT_EQ(tail.count, 4);
        EXPECT_EQ(tail.ids, sections);
    }
    ASSERT_EQ(manager->close(), Tavo::eOk);
}

TEST_F(KtDbSectionManagerTest, AScanRebuildsTheListItWasGiven)
{
    const std::vector<KtDbObjectId> sections = drawSections();
    // A file that asks for a scan and already names one of the sections.
    KtDbSectionManager *manager =
            readManager("70\n1\n90\n1\n330\n" + managerHandle(sections[1]) + "\n");
    // Makes sure the list starts with one id, as otherwise the count below would prove nothing.
    ASSERT_EQ(managerImp(*manager).sections().length(), 1);
    PvSectionDwgFiler filer(KtDb::kFileFiler);
    ASSERT_EQ(manager->dwgOutFields(&filer), Tavo::eOk);
    const ManagerDwg tail = managerDwgTail(filer);
    // Four and not five: the id named by the file is found again by the scan and must not be
    // listed twice.
    EXPECT_EQ(tail.count, 4);
    EXPECT_EQ(tail.ids, sections);
    ASSERT_EQ(manager->close(), Tavo::eOk);
}

TEST_F(KtDbSectionManagerTest, AListReadFromAFileIsWrittenWithoutAScan)
{
    const std::vector<KtDbObjectId> sections = drawSections();
    // Two of the four sections, in reverse order and with the flag at 0. A scan would show at
    // once, as it would give all four in drawing order.
    KtDbSectionManager *manager = readManager("70\n0\n90\n2\n330\n" + managerHandle(sections[3])
                                              + "\n330\n" + managerHandle(sections[0]) + "\n");
    EXPECT_FALSE(managerImp(*manager).needsScan());
    PvSectionDwgFiler filer(KtDb::kFileFiler);
    ASSERT_EQ(manager->dwgOutFields(&filer), Tavo::eOk);
    const ManagerDwg tail = managerDwgTail(filer);
    EXPECT_EQ(tail.count, 2);
    EXPECT_EQ(tail.ids, (std::vector<KtDbObjectId>{sections[3], sections[0]}));

    // An erased section is left out of a file and counted no more; a copy keeps it.
    KtDbObject *erased = nullptr;
    // Erasing does not touch the manager, whose list still holds the id. Only the write decides
    // whether it goes out.
    ASSERT_EQ(ktdbOpenKtDbObject(erased, sections[3], KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(erased->erase(), Tavo::eOk);
    ASSERT_EQ(erased->close(), Tavo::eOk);
    PvSectionDwgFiler again(KtDb::kFileFiler);
    ASSERT_EQ(manager->dwgOutFields(&again), Tavo::eOk);
    const ManagerDwg fewer = managerDwgTail(again);
    EXPECT_EQ(fewer.count, 1);
    EXPECT_EQ(fewer.ids, (std::vector<KtDbObjectId>{sections[0]}));
    // The default filer is not a file filer, so this write takes the erased id along.
    PvSectionDwgFiler copy;
    ASSERT_EQ(manager->dwgOutFields(&copy), Tavo::eOk);
    auto *back = newManager();
    ASSERT_EQ(back->dwgInFields(&copy), Tavo::eOk);
    EXPECT_FALSE(managerImp(*back).needsScan());
    // Two ids, the erased one included, although the file write just before gave one.
    EXPECT_EQ(managerImp(*back).sections().length(), 2);
    ASSERT_EQ(back->close(), Tavo::eOk);
    ASSERT_EQ(manager->close(), Tavo::eOk);
}

TEST_F(KtDbSectionManagerTest, DxfOfANewManagerAsksForAScanAndListsNothing)
{
    (void)drawSections();
    KtDbSectionManager *manager = newManager();
    PvSectionDxfOut dxf;
    ASSERT_EQ(manager->dxfOutFields(&dxf), Tavo::eOk);
    const std::vector<PvDbDxfGroup> own = pvDbDxfOwnGroups(dxf.groups, L"AcDbSectionManager");
    // The flag is 1 and the count 0 although the drawing holds four sections: a DXF write neither
    // scans nor clears the flag.
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].code, 70);
    EXPECT_EQ(own[0].numbers[0], 1.0);
    EXPECT_EQ(own[1].code, 90);
    EXPECT_EQ(own[1].numbers[0], 0.0);
    ASSERT_EQ(manager->close(), Tavo::eOk);
}

TEST_F(KtDbSectionManagerTest, AHugeAnnouncedCountReservesLittle)
{
    KtDbSectionManager *manager = readManager("70\n0\n90\n2000000000\n");
    EXPECT_EQ(managerImp(*manager).sections().length(), 0);
    // Two billion ids are announced and none follows. The memory set aside must not follow the
    // announced count, so the physical length is checked as well as the empty list.
    EXPECT_LE(managerImp(*manager).sections().physicalLength(), 1024);
    // Without its subclass marker the manager reads nothing and keeps asking for a scan.
    PvSectionDxfText text(db.get(), "SECTION_MANAGER", "70\n0\n");
    KtDbSectionManager *plain = newManager();
    EXPECT_EQ(plain->dxfInFields(text.filer()), Tavo::eOk);
    EXPECT_TRUE(managerImp(*plain).needsScan());
    ASSERT_EQ(plain->close(), Tavo::eOk);
    ASSERT_EQ(manager->close(), Tavo::eOk);
}

TEST_F(KtDbSectionManagerTest, AListCutShortInDwgIsRebuiltAtTheNextWrite)
{
    const std::vector<KtDbObjectId> sections = drawSections();
    KtDbSectionManager *source =
            readManager("70\n0\n90\n1\n330\n" + managerHandle(sections[2]) + "\n");
    // A copy is used because its items can be changed and then read back by another manager.
    PvSectionDwgFiler copy;
    ASSERT_EQ(source->dwgOutFields(&copy), Tavo::eOk);
    ASSERT_EQ(source->close(), Tavo::eOk);
    // The count says a million ids, the record holds one.
    for (PvSectionItem &item : copy.items)
        if (item.kind == 'i' && item.number == 1)
            item.number = 1000000;
    KtDbSectionManager *manager = newManager();
    // The read still reports success. The short list shows only in the manager's state, checked
    // next.
    EXPECT_EQ(manager->dwgInFields(&copy), Tavo::eOk);
    // The record itself said 0. The flag is set on reading because the list cannot be relied on,
    // and the one id that was there is not kept.
    EXPECT_TRUE(managerImp(*manager).needsScan());
    EXPECT_EQ(managerImp(*manager).sections().length(), 0);
    PvSectionDwgFiler file(KtDb::kFileFiler);
    ASSERT_EQ(manager->dwgOutFields(&file), Tavo::eOk);
    // The set flag makes the file write scan, so all four sections come back and not just the one
    // the record named.
    EXPECT_EQ(managerDwgTail(file).ids, sections);
    ASSERT_EQ(manager->close(), Tavo::eOk);
}

TEST_F(KtDbSectionManagerTest, ASectionOpenElsewhereKeepsTheScanAskedFor)
{
    const std::vector<KtDbObjectId> sections = drawSections();
    KtDbSectionManager *manager = newManager();
    KtDbObject *editing = nullptr;
    // A section open for write cannot be opened for read at the same time, and the scan needs to
    // read it.
    ASSERT_EQ(ktdbOpenKtDbObject(editing, sections[1], KtDb::kForWrite), Tavo::eOk);
    PvSectionDwgFiler first(KtDb::kFileFiler);
    ASSERT_EQ(manager->dwgOutFields(&first), Tavo::eOk);
    const ManagerDwg partial = managerDwgTail(first);
    // Closed before the checks and the second write, so that the next scan can open all four.
    ASSERT_EQ(editing->close(), Tavo::eOk);
    // The section open for write does not open for read: it is missing from this list.
    EXPECT_TRUE(partial.needsScan);
    // Three of four were found. The flag stays set together with the partial list, so the gap is
    // not taken as final.
    EXPECT_EQ(partial.count, 3);
    PvSectionDwgFiler second(KtDb::kFileFiler);
    // No new request is needed: the flag left by the first write makes this one scan again and
    // complete the list.
    ASSERT_EQ(manager->dwgOutFields(&second), Tavo::eOk);
    const ManagerDwg whole = managerDwgTail(second);
    EXPECT_FALSE(whole.needsScan);
    EXPECT_EQ(whole.ids, sections);
    ASSERT_EQ(manager->close(), Tavo::eOk);
}

TEST_F(KtDbSectionManagerTest, ADrawingSavedToDwgCarriesTheSectionsTheScanFound)
{
    const std::vector<KtDbObjectId> sections = drawSections();
    KtDbDictionary *named = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId managerId;
    auto *manager = new KtDbSectionManager;
    // The database looks for its manager under this name in the named objects dictionary. The call
    // also adds the manager to the database and leaves it open.
    ASSERT_EQ(named->setAt(L"ACAD_SECTION_MANAGER", manager, managerId), Tavo::eOk);
    ASSERT_EQ(manager->close(), Tavo::eOk);
    ASSERT_EQ(named->close(), Tavo::eOk);
    PvTempDir temp("pvsectionmanager");
    ASSERT_TRUE(temp.isValid());
    // Ids of the saved drawing mean nothing in the one read back, while handles are stored in the
    // file, so the lists are compared by handle.
    std::vector<std::string> handles;
    for (const KtDbObjectId &id : sections)
        handles.push_back(managerHandle(id));
    // The first save lists what the scan found and the second the list already kept. Both files
    // must name the same four sections.
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        const std::string path = temp.path("saved" + std::to_string(save) + ".dwg");
        ASSERT_EQ(db->saveAs(pvWiden(path).c_str(), false, KtDb::kDwgAC1027), Tavo::eOk);
        KtDbDatabase read(false, true);
        ASSERT_EQ(pvDwgReadAndClose(read, path).read, Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, read.getSectionManager(), KtDb::kForRead), Tavo::eOk);
        const KtDbSectionManager *back = KtDbSectionManager::cast(object);
        ASSERT_NE(back, nullptr);
        EXPECT_FALSE(managerImp(*back).needsScan());
        std::vector<std::string> readHandles;
        for (int i = 0; i < managerImp(*back).sections().length(); ++i)
            readHandles.push_back(managerHandle(managerImp(*back).sections()[i]));
        // The order is compared too, so the file has to keep the sequence of the scan.
        EXPECT_EQ(readHandles, handles);
        (void)object->close();
    }
}
