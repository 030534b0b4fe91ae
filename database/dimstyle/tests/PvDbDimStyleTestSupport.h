#pragma once

// Support for the dimension style tests: a database holding a dimension style table, records
// added to other symbol tables, a DWG memory filer of a given version, a DXF recorder that also
// keeps ids and flags, and an audit that keeps the lines it prints.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbFunctions.h"
#include "KtDbImpDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "PvDbRegStyleTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

/// Adds record, called name, to the symbol table tableId and closes both; the record's id.
inline KtDbObjectId pvDbDimStyleAddRecord(KtDbObjectId tableId, KtDbSymbolTableRecord *record,
                                          const wchar_t *name)
{
    KtDbObject *object = nullptr;
    EXPECT_EQ(ktdbOpenKtDbObject(object, tableId, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(record->setName(name), Tavo::eOk);
    KtDbObjectId id;
    EXPECT_EQ(KtDbSymbolTable::cast(object)->add(id, record), Tavo::eOk);
    EXPECT_EQ(record->close(), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
    return id;
}

/// Keeps every line printed by name, its four parts joined by blanks as the audit log shows them.
class PvDbDimStyleAuditLog : public KtDbAuditInfo
{
public:
    explicit PvDbDimStyleAuditLog(bool fix) { setFixErrors(fix); }

    using KtDbAuditInfo::printError;

    void printError(const wchar_t *name, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        lines.push_back(std::wstring(name) + L" " + value + L" " + validation + L" "
                        + defaultValue);
    }

    std::vector<std::wstring> lines;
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

/// The groups a record wrote, as DXF text; references are left out (they name handles of another
/// file) and characters past ASCII read "?".
inline std::string pvDbDimStyleGroupsText(const PvDbRegStyleDxfRecorder &out)
{
    std::string text;
    for (const PvDbRegStyleGroup &group : out.groups) {
        if (group.code == 0 || group.code == 330 || (group.code >= 340 && group.code <= 347))
            continue;
        text += std::to_string(group.code) + "\n";
        const KtDb::DwgDataType type = ktdbGroupCodeToType(group.code);
        if (type == KtDb::kDataReal) {
            char number[64];
            const double value =
                    group.code == 50 ? group.real * 180.0 / 3.141592653589793 : group.real;
            std::snprintf(number, sizeof number, "%.17g", value);
            text += number;
        } else if (type == KtDb::kDataInt16 || type == KtDb::kDataInt32
                   || type == KtDb::kDataInt8) {
            text += std::to_string(group.integer);
        } else {
            for (wchar_t c : group.text)
                text += c < 0x80 ? static_cast<char>(c) : '?';
        }
        text += "\n";
    }
    return text;
}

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
