#pragma once

// Shared by the block tests: a database with a block table, records added to it, an audit
// information object that notes every finding, and a world draw over a recording geometry.

#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbEntity.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtGePoint3d.h"
#include "KtGiWorldDraw.h"
#include "PvBlockWorldDraw.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDwgFileStreamFiler.h"
#include "PvEntityTestSupport.h"
#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

/// Notes every finding as "message|validation|repair".
class PvBlockAuditLog : public KtDbAuditInfo
{
public:
    explicit PvBlockAuditLog(bool fix) { setFixErrors(fix); }

    using KtDbAuditInfo::printError;

    void printError(const KtDbObject *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *repair) override
    {
        lines.push_back(std::wstring(value) + L"|" + validation + L"|" + repair);
    }

    std::vector<std::wstring> lines;
};

/// Draws the entities of record into owner, as a drawing engine draws a nested block.
inline void pvBlockDrawEntities(KtDbBlockTableRecord *record, KtGiWorldDraw *owner)
{
    KtDbBlockTableRecordIterator *it = nullptr;
    if (record->newIterator(it) != Tavo::eOk || !it)
        return;
    for (; !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
            continue;
        (void)entity->worldDraw(owner);
        (void)entity->close();
    }
    delete it;
}

/// A database with an empty block table; records are added to it by name.
class PvBlockDatabaseTest : public PvEntityDatabaseTest
{
protected:
    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        auto *table = new KtDbBlockTable;
        KtDbObjectId tableId;
        ASSERT_EQ(db->addKtDbObject(tableId, table), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        KtDbSystemInternals::getImpDatabase(db.get())->headerVar()._setblockTable(tableId);
    }

    /// Adds record (a new one when null) under name to the block table, left open for write.
    KtDbBlockTableRecord *addRecord(const wchar_t *name, KtDbBlockTableRecord *record = nullptr)
    {
        if (!record)
            record = new KtDbBlockTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return record;
    }

    /// Adds a new record under name with base point base and closes it; its id.
    KtDbObjectId addClosedRecord(const wchar_t *name,
                                 const KtGePoint3d &base = KtGePoint3d::kOrigin)
    {
        KtDbBlockTableRecord *record = addRecord(name);
        EXPECT_EQ(record->setOrigin(base), Tavo::eOk);
        const KtDbObjectId id = record->objectId();
        EXPECT_EQ(record->close(), Tavo::eOk);
        return id;
    }

    /// Opens the record of id; null when it is none.
    static KtDbBlockTableRecord *openRecord(KtDbObjectId id, KtDb::OpenMode mode)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, mode, false), Tavo::eOk);
        return KtDbBlockTableRecord::cast(object);
    }

    static KtDbImpBlockTableRecord *recordImp(KtDbBlockTableRecord *record)
    {
        return static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
    }

    /// Whether the record of recordId lists reference among its block references.
    static bool listsReference(KtDbObjectId recordId, KtDbObjectId reference)
    {
        KtDbBlockTableRecord *record = openRecord(recordId, KtDb::kForRead);
        if (!record)
            return false;
        const bool listed = recordImp(record)->blockReferenceIds().contains(reference);
        EXPECT_EQ(record->close(), Tavo::eOk);
        return listed;
    }

    /// Writes source to a DWG file stream of version and reads it into copy (source itself
    /// included).
    static void dwgRoundTrip(const KtDbObject &source, KtDbObject &copy,
                             KtDb::KtDbDwgVersion version, KtDbDatabase *db)
    {
        PvFlatMemBuf buf;
        {
            PvDwgFileStreamFiler out;
            (void)out.setDatabase(db);
            (void)out.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
            out.openW(&buf, nullptr);
            ASSERT_EQ(source.dwgOutFields(&out), Tavo::eOk);
            out.close();
        }
        buf.rewind();
        PvDwgFileStreamFiler in;
        (void)in.setDatabase(db);
        (void)in.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
        in.openR(&buf, nullptr);
        ASSERT_EQ(copy.dwgInFields(&in), Tavo::eOk);
    }

    /// Appends entity to the record of recordId and closes both; the entity's id.
    static KtDbObjectId appendClosed(KtDbObjectId recordId, KtDbEntity *entity)
    {
        KtDbBlockTableRecord *record = openRecord(recordId, KtDb::kForWrite);
        KtDbObjectId id;
        EXPECT_EQ(record->appendKtDbEntity(id, entity), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        EXPECT_EQ(entity->close(), Tavo::eOk);
        return id;
    }
};

/// A test over the text DXF files of the corpus: the runtime started and the test services in
/// place for the test's life; skipped when there is no corpus.
class PvBlockCorpusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvEntityStartRuntime();
        if (!pvDbHasCorpus())
            GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
        m_former = KtDbImpObject::setDatabaseServices(&m_services);
        m_servicesSet = true;
    }

    void TearDown() override
    {
        if (m_servicesSet)
            (void)KtDbImpObject::setDatabaseServices(m_former);
    }

    /// Whether file is written in the R12 form: older than R13 and without subclass markers.
    static bool isR12(const PvDbCorpusDxfFile &file)
    {
        return file.version < "AC1012" && file.bytes.find("AcDbEntity") == std::string::npos;
    }

private:
    PvEntityTestServices m_services;
    KtDbObjectDatabaseServices *m_former = nullptr;
    bool m_servicesSet = false;
};
