#pragma once

// Support for the dimension style tests: a database holding a dimension style table, a DWG
// memory filer of a given version and a DXF recorder that also keeps ids and flags.

#include "KtDbDatabase.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbImpDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "PvDbRegStyleTestSupport.h"

#include <gtest/gtest.h>

/// A database whose header names an empty dimension style table.
class PvDbDimStyleDatabase
{
public:
    PvDbDimStyleDatabase()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = new KtDbDatabase(false, false);
        auto *table = new KtDbDimStyleTable;
        EXPECT_EQ(db->addKtDbObject(tableId, table), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        KtDbSystemInternals::getImpDatabase(db)->headerVar()._setdimStyleTable(tableId);
    }

    ~PvDbDimStyleDatabase() { delete db; }

    PvDbDimStyleDatabase(const PvDbDimStyleDatabase &) = delete;
    PvDbDimStyleDatabase &operator=(const PvDbDimStyleDatabase &) = delete;

    /// Adds a style called name, open for write when record is given (else closed).
    KtDbObjectId add(const wchar_t *name, KtDbDimStyleTableRecord **record = nullptr)
    {
        KtDbDimStyleTable *table = nullptr;
        EXPECT_EQ(db->getDimStyleTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *style = new KtDbDimStyleTableRecord;
        EXPECT_EQ(style->setName(name), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, style), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        if (record)
            *record = style;
        else
            EXPECT_EQ(style->close(), Tavo::eOk);
        return id;
    }

    KtDbDatabase *db = nullptr;
    KtDbObjectId tableId;
};

inline KtDbDimStyleTableRecordImp *pvDbDimStyleImp(KtDbDimStyleTableRecord *record)
{
    return static_cast<KtDbDimStyleTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
}

/// A DWG memory filer of a given version that keeps the bytes written as UInt8.
class PvDbDimStyleDwgFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    explicit PvDbDimStyleDwgFiler(KtDb::KtDbDwgVersion version, int type = KtDb::kFileFiler)
        : m_version(version), m_type(type)
    {}

    int filerType() const override { return m_type; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeUInt8(unsigned char value) override
    {
        bytes.push_back(value);
        return KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeUInt8(value);
    }

    void rewind() { (void)buffer().setPosition(0); }

    std::vector<unsigned char> bytes;

private:
    KtDb::KtDbDwgVersion m_version;
    int m_type;
};

/// The text recorder, also keeping object ids (as 0 or 1 for null or not) and flags.
class PvDbDimStyleDxfRecorder : public PvDbRegStyleDxfRecorder
{
public:
    using PvDbRegStyleDxfRecorder::PvDbRegStyleDxfRecorder;

    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &id) override
    {
        ids.push_back(id);
        return writeInt32(code, id.isNull() ? 0 : 1);
    }

    Tavo::ErrorStatus writeBool(short code, bool value) override
    {
        return writeInt16(code, value ? 1 : 0);
    }

    std::vector<KtDbObjectId> ids;
};
