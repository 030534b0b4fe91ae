#pragma once

// Support shared by the symbol table tests: the runtime, a database holding one table open for
// write, memory DWG and stub DXF filers of a given type and version, and an audit that keeps its
// findings.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbFunctions.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSymbolTableRecord.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfFilerStub.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// Starts the runtime and registers the predefined classes (once).
inline void pvDbSymtabStartRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
}

/// A memory filer that files as the given filer type and drawing version do; rewind() before
/// reading back what was written.
class PvDbSymtabMemoryFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    explicit PvDbSymtabMemoryFiler(int type = KtDb::kFileFiler,
                                   KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent)
        : m_type(type), m_version(version)
    {}

    int filerType() const override { return m_type; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    void rewind() { (void)buffer().setPosition(0); }

private:
    int m_type;
    KtDb::KtDbDwgVersion m_version;
};

/// A DXF filer that answers the given drawing version and filer type and otherwise does
/// nothing; tests add the groups they write or read.
class PvDbSymtabDxfFiler : public PvDbDxfFilerStub
{
public:
    explicit PvDbSymtabDxfFiler(KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent,
                                int type = KtDb::kFileFiler)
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

private:
    KtDb::KtDbDwgVersion m_version;
    int m_type;
};

/// Audit findings as "value|validation|default" lines.
class PvDbSymtabAudit : public KtDbAuditInfo
{
public:
    std::vector<std::wstring> lines;

    void printError(const KtDbObject *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        lines.push_back(std::wstring(value ? value : L"") + L"|" + (validation ? validation : L"")
                        + L"|" + (defaultValue ? defaultValue : L""));
    }
};

/// A fresh database (no default contents) holding a table of kind Table, left open for write;
/// addRecord adds records of kind Record to it.
template <class Table, class Record> class PvDbSymtabTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbSymtabStartRuntime();
        db = new KtDbDatabase(false, false);
        table = new Table;
        ASSERT_EQ(db->addKtDbObject(tableId, table), Tavo::eOk);
    }

    void TearDown() override
    {
        if (table)
            (void)table->close();
        delete db;
    }

    /// A new record of that name added to the table, closed; its id.
    KtDbObjectId addRecord(const wchar_t *name)
    {
        auto *record = new Record;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        return id;
    }

    /// The name of the record id (erased ones too); "?" when it cannot be opened.
    static std::wstring nameOf(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, true) != Tavo::eOk)
            return L"?";
        const wchar_t *name = nullptr;
        (void)KtDbSymbolTableRecord::cast(object)->getName(name);
        std::wstring out = name ? name : L"";
        (void)object->close();
        return out;
    }

    KtDbDatabase *db = nullptr;
    Table *table = nullptr;
    KtDbObjectId tableId;
};
