#pragma once

// Support shared by the symbol table tests: the runtime, a database holding one table open for
// write, memory DWG and stub DXF filers of a given type and version, a DXF filer writing and
// reading groups as text, and an audit that keeps its findings.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbFunctions.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSymbolTableRecord.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvDbDxfFilerStub.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <deque>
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

/// DXF groups written as "code=value" texts (ids as "id"), and groups queued for reading: a
/// subclass marker ends the groups of the part before it.
class PvDbSymtabTextDxfFiler : public PvDbDxfFilerStub
{
public:
    explicit PvDbSymtabTextDxfFiler(KtDb::KtDbDwgVersion version = KtDb::kDwgAC1027)
        : m_version(version)
    {}

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &) override
    {
        return put(code, L"id");
    }

    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        return put(code, text ? text : L"");
    }

    Tavo::ErrorStatus writeString(short code, const KtString &text) override
    {
        return put(code, text.kwszPtr());
    }

    Tavo::ErrorStatus writeInt16(short code, short value) override
    {
        return put(code, std::to_wstring(value));
    }

    Tavo::ErrorStatus writeUInt8(short code, unsigned char value) override
    {
        return put(code, std::to_wstring(value));
    }

    Tavo::ErrorStatus writeDouble(short code, double value, int) override
    {
        return put(code, std::to_wstring(value));
    }

    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        if (queue.empty() || queue.front().restype == 100)
            return Tavo::eEndOfFile;
        if (rb != nullptr)
            *rb = queue.front();
        queue.pop_front();
        return Tavo::eOk;
    }

    bool atEndOfObject() override { return queue.empty(); }

    bool atSubclassData(const wchar_t *className) override
    {
        if (queue.empty() || queue.front().restype != 100
            || std::wcscmp(queue.front().resval.rstring, className) != 0)
            return false;
        queue.pop_front();
        return true;
    }

    void text(short code, const wchar_t *value)
    {
        resbuf rb{};
        rb.restype = code;
        rb.resval.rstring = const_cast<wchar_t *>(value);
        queue.push_back(rb);
    }

    void marker(const wchar_t *className) { text(100, className); }

    void integer(short code, short value)
    {
        resbuf rb{};
        rb.restype = code;
        rb.resval.rint = value;
        queue.push_back(rb);
    }

    void real(short code, double value)
    {
        resbuf rb{};
        rb.restype = code;
        rb.resval.rreal = value;
        queue.push_back(rb);
    }

    /// The value written with code, or "-" when there is none.
    std::wstring value(short code) const
    {
        const std::wstring prefix = std::to_wstring(code) + L"=";
        for (const std::wstring &line : lines) {
            if (line.compare(0, prefix.size(), prefix) == 0)
                return line.substr(prefix.size());
        }
        return L"-";
    }

    std::vector<std::wstring> lines;
    std::deque<resbuf> queue;

private:
    Tavo::ErrorStatus put(short code, const std::wstring &text)
    {
        lines.push_back(std::to_wstring(code) + L"=" + text);
        return Tavo::eOk;
    }

    KtDb::KtDbDwgVersion m_version;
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
