// R12 drawings saved in a newer format and read back: what the loader builds must come through
// a save whole (an insert's attributes, a dimension's own block).
#include "KtDbAttribute.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDimension.h"
#include "KtDbDimensionImp.h"
#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbObjectIterator.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbVXTable.h"
#include "KtDbVXTableRecord.h"
#include "PvDbSpaceContents.h"
#include "PvDwgR12TestFile.h"
#include "PvDwgTestSupport.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

namespace r12s = pvr12test;

namespace {

// The product's services: they number the drawing's classes as a DWG save needs them.
class PvDwgR12Saves : public PvEntityDatabaseTest
{
protected:
    PvDwgR12Saves() : PvEntityDatabaseTest(false, true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        pvDwgTestStartRuntime();
        const std::string stem = "pv-r12-save-" + std::to_string(::getpid());
        m_r12Path = (std::filesystem::temp_directory_path() / (stem + "-r12.dwg")).string();
        m_savedPath = (std::filesystem::temp_directory_path() / (stem + "-2000.dwg")).string();
    }

    void TearDown() override
    {
        std::filesystem::remove(m_r12Path);
        std::filesystem::remove(m_savedPath);
        PvEntityDatabaseTest::TearDown();
    }

    std::string m_r12Path;
    std::string m_savedPath;
};

r12s::Entity r12SaveRecord(unsigned type, unsigned flags, const r12s::Bytes &fields,
                           unsigned option = 0)
{
    r12s::Entity entity;
    entity.type = type;
    entity.layer = -1;
    entity.flags = flags;
    entity.option = option;
    entity.body.append(fields);
    return entity;
}

// The names of the block table's records.
std::set<std::wstring> r12SaveBlockNames(KtDbDatabase &db)
{
    std::set<std::wstring> names;
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return names;
    KtDbBlockTableIterator *it = nullptr;
    (void)table->newIterator(it);
    for (; it && !it->done(); it->step()) {
        KtDbBlockTableRecord *record = nullptr;
        if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk)
            continue;
        const wchar_t *name = nullptr;
        (void)record->getName(name);
        names.insert(name ? name : L"");
        (void)record->close();
    }
    delete it;
    (void)table->close();
    return names;
}

// The live block begins and ends of the database, wherever they are.
int r12SaveLiveBlockMarkers(KtDbDatabase &db)
{
    KtDbHandleTable *table = KtDbSystemInternals::getImpDatabase(&db)->handleTable();
    if (!table)
        return -1;
    std::vector<KtDbHandle> handles;
    KtDbStubTableIterator it(table);
    for (KtDbStub *stub = it.stub(); stub != nullptr; stub = it.next())
        if (!stub->isSet(KtDbStub::kErased))
            handles.push_back(stub->handle());
    int markers = 0;
    for (const KtDbHandle &handle : handles) {
        KtDbObjectId id;
        KtDbObject *object = nullptr;
        if (db.getKtDbObjectId(id, false, handle) != Tavo::eOk
            || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (KtDbBlockBegin::cast(object) || KtDbBlockEnd::cast(object))
            ++markers;
        (void)object->close();
    }
    return markers;
}

struct R12SaveFindings
{
    int attributes = 0;
    std::wstring dimensionBlock;
    bool recompute = true;
};

R12SaveFindings r12SaveFindings(KtDbDatabase &db)
{
    R12SaveFindings found;
    pvForEachSpaceEntity(pvSpaceId(db), [&](KtDbEntity *entity) {
        if (auto *reference = KtDbBlockReference::cast(entity)) {
            std::unique_ptr<KtDbObjectIterator> it(reference->attributeIterator());
            for (; it && !it->done(); it->step())
                ++found.attributes;
        } else if (auto *dimension = KtDbDimension::cast(entity)) {
            found.recompute = KtDbDimensionImp::of(dimension)->recomputeFlag();
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, dimension->dimBlockId(), KtDb::kForRead) != Tavo::eOk)
                return;
            const wchar_t *name = nullptr;
            if (auto *record = KtDbBlockTableRecord::cast(object))
                (void)record->getName(name);
            found.dimensionBlock = name ? name : L"";
            (void)object->close();
        }
    });
    return found;
}

} // namespace

// An insert with one attribute and a dimension drawn by an anonymous block of the file, saved as
// 2000 and read back: the attribute is still the insert's, and the dimension still shows the
// file's block, with no block made for it at the save.
TEST_F(PvDwgR12Saves, AttributesAndDimensionBlocksComeThroughASave)
{
    r12s::File file;
    file.addBlock("*D1", 0, 0x01);
    file.addEntity(file.blocks(), r12SaveRecord(12, 0, r12s::Bytes().pt2(0, 0)));
    file.addEntity(file.blocks(), r12SaveRecord(1, 0, r12s::Bytes().pt3(0, 0, 0).pt3(10, 0, 0)));
    file.addEntity(file.blocks(), r12SaveRecord(13, 0, r12s::Bytes()));
    file.addBlock("B", static_cast<std::uint32_t>(file.blocks().data.size()));
    file.addEntity(file.blocks(), r12SaveRecord(12, 0, r12s::Bytes().pt2(0, 0)));
    file.addEntity(file.blocks(), r12SaveRecord(13, 0, r12s::Bytes()));

    file.addEntity(file.entityList(), r12SaveRecord(14, 0, r12s::Bytes().i16(1).pt2(2, 2), 0x80));
    file.addEntity(
            file.entityList(),
            r12SaveRecord(16, 0, r12s::Bytes().dbl(2).dbl(2).dbl(0.1).str("4").str("TAG").u8(0)));
    file.addEntity(file.entityList(), r12SaveRecord(17, 0, r12s::Bytes().i32(0)));
    r12s::Bytes dimension;
    dimension.i16(0).pt3(10, 2, 0).pt2(5, 3).u8(0x00).pt3(0, 0, 0).pt3(10, 0, 0);
    file.addEntity(file.entityList(), r12SaveRecord(23, 0x02 | 0x08 | 0x10, dimension));
    (void)file.writeTo(m_r12Path);

    KtDbDatabase loaded(false, true);
    ASSERT_EQ(pvDwgReadAndClose(loaded, m_r12Path).read, Tavo::eOk);
    const std::set<std::wstring> blocks = r12SaveBlockNames(loaded);
    EXPECT_EQ(blocks.size(), 4u);
    const R12SaveFindings before = r12SaveFindings(loaded);
    EXPECT_EQ(before.attributes, 1);
    EXPECT_EQ(before.dimensionBlock.rfind(L"*D", 0), 0u);
    EXPECT_FALSE(before.recompute);

    const std::wstring wide(m_savedPath.begin(), m_savedPath.end());
    ASSERT_EQ(loaded.saveAs(wide.c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
    EXPECT_EQ(r12SaveBlockNames(loaded), blocks);
    KtDbDatabase saved(false, true);
    ASSERT_EQ(pvDwgReadAndClose(saved, m_savedPath).read, Tavo::eOk);
    EXPECT_EQ(r12SaveBlockNames(saved), blocks);
    const R12SaveFindings after = r12SaveFindings(saved);
    EXPECT_EQ(after.attributes, 1);
    EXPECT_EQ(after.dimensionBlock, before.dimensionBlock);
}

// A deleted block record that nothing uses is purged at load together with its block begin and
// end: none of them is left live for a save to drop.
TEST_F(PvDwgR12Saves, APurgedBlockTakesItsBeginAndEnd)
{
    r12s::File file;
    file.addBlock("GONE", 0, 0x80);
    file.addEntity(file.blocks(), r12SaveRecord(12, 0, r12s::Bytes().pt2(0, 0)));
    file.addEntity(file.blocks(), r12SaveRecord(13, 0, r12s::Bytes()));
    file.addBlock("KEPT", static_cast<std::uint32_t>(file.blocks().data.size()));
    file.addEntity(file.blocks(), r12SaveRecord(12, 0, r12s::Bytes().pt2(0, 0)));
    file.addEntity(file.blocks(), r12SaveRecord(13, 0, r12s::Bytes()));
    (void)file.writeTo(m_r12Path);
    KtDbDatabase loaded(false, true);
    ASSERT_EQ(pvDwgReadAndClose(loaded, m_r12Path).read, Tavo::eOk);
    const std::set<std::wstring> blocks = r12SaveBlockNames(loaded);
    EXPECT_EQ(blocks, (std::set<std::wstring>{L"*Model_Space", L"*Paper_Space", L"KEPT"}));
    // One begin and one end for each block left.
    EXPECT_EQ(r12SaveLiveBlockMarkers(loaded), 2 * static_cast<int>(blocks.size()));
}

// The paper-space viewport of the header's current viewport number joins its VX record, and the
// database's VX table stays the table that owns the record, before a save and after it.
TEST_F(PvDwgR12Saves, TheCurrentViewportLeavesTheVXTableInPlace)
{
    r12s::File file;
    file.setInt16(0x635, 2);
    file.addVX("2", static_cast<std::int32_t>(file.entityListStart()), 2, 0x01);
    r12s::Entity viewport = r12SaveRecord(24, 0, r12s::Bytes(), 0x40);
    viewport.extraFlags = 0x04;
    viewport.body.i16(1).pt3(5, 5, 0).dbl(10).dbl(8).i16(2);
    file.addEntity(file.entityList(), viewport);
    (void)file.writeTo(m_r12Path);
    // The VX table of the drawing and the number of its live records; -1 when the header's id
    // is not a VX table.
    auto vxRecords = [](KtDbDatabase &db) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, db.VXTableId(), KtDb::kForRead) != Tavo::eOk)
            return -1;
        int records = -1;
        if (auto *table = KtDbVXTable::cast(object)) {
            records = 0;
            KtDbSymbolTableIterator *it = nullptr;
            (void)table->newIterator(it);
            for (; it && !it->done(); it->step())
                ++records;
            delete it;
        }
        (void)object->close();
        return records;
    };
    KtDbDatabase loaded(false, true);
    ASSERT_EQ(pvDwgReadAndClose(loaded, m_r12Path).read, Tavo::eOk);
    const int records = vxRecords(loaded);
    EXPECT_GE(records, 1);
    const std::wstring wide(m_savedPath.begin(), m_savedPath.end());
    ASSERT_EQ(loaded.saveAs(wide.c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
    KtDbDatabase saved(false, true);
    ASSERT_EQ(pvDwgReadAndClose(saved, m_savedPath).read, Tavo::eOk);
    EXPECT_EQ(vxRecords(saved), records);
}
