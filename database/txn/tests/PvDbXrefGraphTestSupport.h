#pragma once

// A host drawing with xref drawings held in memory: xref blocks, loaded drawings, inserts, and
// xrefs nested inside loaded drawings as the block merger leaves them (the nested block's stub
// stands for the host's block of the same xref).

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtGePoint3d.h"
#include "PvDbXrefTestHost.h"
#include "PvDwgTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

inline KtDbImpBlockTableRecord *pvXrefImp(KtDbBlockTableRecord *record)
{
    return static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
}

/// Opens the block record id for write, hands it to change, closes it.
template <typename Change> void pvXrefChangeRecord(KtDbObjectId id, Change change)
{
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite, true), Tavo::eOk);
    auto *record = KtDbBlockTableRecord::cast(object);
    ASSERT_NE(record, nullptr);
    change(record);
    (void)record->close();
}

class PvXrefWorld
{
public:
    PvXrefWorld() : host(new KtDbDatabase(true, true))
    {
        KtDbImpDatabase::of(host)->setIsRootXref(true);
    }

    ~PvXrefWorld() { delete host; }

    PvXrefWorld(const PvXrefWorld &) = delete;
    PvXrefWorld &operator=(const PvXrefWorld &) = delete;

    /// A new block record name of db.
    static KtDbObjectId addBlock(KtDbDatabase *db, const wchar_t *name)
    {
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbBlockTableRecord();
        (void)record->setName(name);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
        return id;
    }

    /// An insert of block in db's model space, listed with the block it resolves to.
    static KtDbObjectId insert(KtDbDatabase *db, KtDbObjectId block)
    {
        KtDbObjectId space = db->currentSpaceId();
        KtDbObjectId reference;
        pvXrefChangeRecord(space, [&](KtDbBlockTableRecord *owner) {
            auto *ref = new KtDbBlockReference(KtGePoint3d(0, 0, 0), block);
            ASSERT_EQ(owner->appendKtDbEntity(reference, ref), Tavo::eOk);
            (void)ref->close();
        });
        pvXrefChangeRecord(block, [&](KtDbBlockTableRecord *record) {
            (void)KtDbImpBlockTableRecord::addReferenceId(record, reference);
        });
        return reference;
    }

    /// The xref block name of the host; with loaded, a drawing in memory shows it.
    KtDbObjectId addXref(const wchar_t *name, bool loaded = true)
    {
        const KtDbObjectId id = addBlock(host, name);
        KtDbDatabase *drawing = loaded ? new KtDbDatabase(true, true) : nullptr;
        pvXrefChangeRecord(id, [&](KtDbBlockTableRecord *record) {
            KtDbImpBlockTableRecord *imp = pvXrefImp(record);
            (void)imp->setFlags(imp->flags() | KtDbImpBlockTableRecord::kFromXref);
            if (drawing)
                (void)imp->setXrefDatabase(drawing);
        });
        if (drawing) {
            (void)KtDbImpDatabase::of(host)->setXrefDatabase(drawing);
            drawings[name] = drawing;
        }
        blocks[name] = id;
        return id;
    }

    /// Inside outer's drawing: a block for inner that stands for the host's block of inner,
    /// inserted once in that drawing's model space. The id of the nested block.
    KtDbObjectId nest(const wchar_t *outer, const wchar_t *inner)
    {
        KtDbDatabase *drawing = drawings[outer];
        const KtDbObjectId nested = addBlock(drawing, inner);
        EXPECT_EQ(static_cast<KtDbStub *>(nested)->setRedirectedStub(
                          static_cast<KtDbStub *>(blocks[inner]), false),
                  Tavo::eOk);
        (void)insert(drawing, nested);
        return nested;
    }

    KtDbDatabase *host;
    std::map<std::wstring, KtDbDatabase *> drawings;
    std::map<std::wstring, KtDbObjectId> blocks;
};

/// A test with a PvXrefTestHost as the host services; the former ones come back afterwards.
class PvXrefHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDwgTestStartRuntime();
        former = s_pServices;
        s_pServices = &services;
    }

    void TearDown() override { s_pServices = former; }

    PvXrefTestHost services;
    KtDbHostApplicationServices *former = nullptr;
};
