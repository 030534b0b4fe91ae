#pragma once

// Fuzz driver of symbol table record input. The first byte picks the record kind (bit 7 clear,
// its low three bits: layer, linetype, text style, registered application, plain record, UCS,
// view, dimension style; bit 7 set, its lowest bit: viewport, viewport cross-reference) and the
// form:
// bit 3 set, the rest is a DXF file (text or binary) whose objects are each read by a new record
// of that kind through the input filer (R12 files in their own form); bit 3 clear, the rest is
// the record's DWG fields, read by the file filer in the version that bits 4-6 pick. Every record
// read joins its table in a fresh database, is audited, written back to DXF (both forms) and DWG,
// and closed; the table is audited last.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbUCSTable.h"
#include "KtDbUCSTableRecord.h"
#include "KtDbVXTable.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewTable.h"
#include "KtDbViewTableRecord.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbFuzzRuntime.h"
#include "PvDwgFileStreamFiler.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "TavoResBuf.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbSymbolRecordFuzz {

using Services = PvDbFuzzServices;

// DXF records read from one input at most; each costs a record, an audit and three writes.
constexpr int kMaxRecords = 64;

inline void startRuntime()
{
    pvDbFuzzStartRuntime();
}

using Sink = PvDbDxfSinkFiler;

// An audit that shows nothing.
class SilentAudit : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    void printError(const wchar_t *, const wchar_t *, const wchar_t *, const wchar_t *) override {}
};

enum Kind {
    kLayer,
    kLinetype,
    kTextStyle,
    kRegApp,
    kPlain,
    kUcs,
    kView,
    kDimStyle,
    kViewport,
    kVX,
    kKindCount
};

static_assert(kKindCount == 10, "the first byte picks every kind");

/// The kind the first byte picks.
inline Kind kindOf(std::uint8_t first)
{
    return (first & 0x80) ? static_cast<Kind>(kViewport + (first & 1))
                          : static_cast<Kind>(first & 7);
}

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1012, KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1018,
            KtDb::kDwgAC1021, KtDb::kDwgAC1024, KtDb::kDwgAC1027, KtDb::kDwgAC1013};
    return versions[(form >> 4) & 7];
}

inline KtDbSymbolTableRecord *newRecord(Kind kind)
{
    switch (kind) {
    case kLayer:
        return new KtDbLayerTableRecord;
    case kLinetype:
        return new KtDbLinetypeTableRecord;
    case kTextStyle:
        return new KtDbTextStyleTableRecord;
    case kRegApp:
        return new KtDbRegAppTableRecord;
    case kUcs:
        return new KtDbUCSTableRecord;
    case kView:
        return new KtDbViewTableRecord;
    case kDimStyle:
        return new KtDbDimStyleTableRecord;
    case kViewport:
        return new KtDbViewportTableRecord;
    case kVX:
        return new KtDbVXTableRecord;
    default:
        return new KtDbSymbolTableRecord;
    }
}

// A database holding the nine tables in its header and a plain table beside them.
class Tables
{
public:
    Tables() : db(false, false)
    {
        KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(&db)->headerVar();
        header._setlayerTable(place(kLayer, new KtDbLayerTable));
        header._setlinetypeTable(place(kLinetype, new KtDbLinetypeTable));
        header._settextStyleTable(place(kTextStyle, new KtDbTextStyleTable));
        header._setregAppTable(place(kRegApp, new KtDbRegAppTable));
        header._setucsTable(place(kUcs, new KtDbUCSTable));
        header._setviewTable(place(kView, new KtDbViewTable));
        header._setdimStyleTable(place(kDimStyle, new KtDbDimStyleTable));
        header._setviewportTable(place(kViewport, new KtDbViewportTable));
        header._setvxTable(place(kVX, new KtDbVXTable));
        place(kPlain, new KtDbSymbolTable);
    }

    KtDbObjectId tableOf(Kind kind) const { return m_tables[kind]; }

    KtDbDatabase db{false, false};

private:
    KtDbObjectId place(Kind kind, KtDbSymbolTable *table)
    {
        if (db.addKtDbObject(m_tables[kind], table) != Tavo::eOk) {
            delete table;
            return KtDbObjectId();
        }
        (void)table->close();
        return m_tables[kind];
    }

    KtDbObjectId m_tables[kKindCount];
};

// The record (open for write, in the database) joins its table, or is erased when the table
// refuses it; then it is audited, written back and closed.
inline void exercise(Tables &tables, Kind kind, KtDbSymbolTableRecord *record)
{
    KtDbObject *tableObject = nullptr;
    if (ktdbOpenKtDbObject(tableObject, tables.tableOf(kind), KtDb::kForWrite) == Tavo::eOk) {
        if (KtDbSymbolTable *table = KtDbSymbolTable::cast(tableObject)) {
            if (table->add(record) != Tavo::eOk)
                (void)record->erase();
        }
        (void)tableObject->close();
    }
    SilentAudit audit;
    audit.setFixErrors(true);
    (void)record->audit(&audit);

    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(record);
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1009, KtDb::kDwgAC1027}) {
        Sink sink(version);
        (void)imp->dxfOut(&sink, true, nullptr);
    }
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1014, KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
        PvFlatMemBuf buf;
        PvDwgFileStreamFiler out;
        (void)out.setDatabase(&tables.db);
        (void)out.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
        out.openW(&buf, nullptr);
        (void)record->dwgOutFields(&out);
        out.close();
    }
    (void)record->close();
}

inline void auditTable(Tables &tables, Kind kind)
{
    KtDbObject *tableObject = nullptr;
    if (ktdbOpenKtDbObject(tableObject, tables.tableOf(kind), KtDb::kForWrite) != Tavo::eOk)
        return;
    SilentAudit audit;
    audit.setFixErrors(true);
    (void)tableObject->audit(&audit);
    (void)tableObject->close();
}

inline void readDwg(Tables &tables, Kind kind, std::uint8_t form, const std::uint8_t *data,
                    std::size_t size)
{
    KtDbSymbolTableRecord *record = newRecord(kind);
    if (tables.db.addKtDbObject(record) != Tavo::eOk) {
        delete record;
        return;
    }
    PvFlatMemBuf buf;
    if (size)
        buf.writeBytes(data, static_cast<std::uint32_t>(size));
    buf.rewind();
    // Only the file filer reads references as handles; the copy form holds addresses.
    PvDwgFileStreamFiler filer;
    (void)filer.setDatabase(&tables.db);
    (void)filer.setDwgVer(dwgVersion(form), KtDb::kMaintenanceReleaseCurrent);
    filer.openR(&buf, nullptr);
    try {
        (void)record->dwgInFields(&filer);
    } catch (const PvException &) {
        // A read past the stream's end is thrown; the loader turns it into a status.
    }
    exercise(tables, kind, record);
}

inline void readDxf(Tables &tables, Kind kind, const std::uint8_t *data, std::size_t size)
{
    KtDbDxfInputStreamImp stream;
    stream.openBytes(data, size);
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return;
    KtDbDxfInFiler filer(&stream, nullptr, &tables.db);
    resbuf rb{};
    int records = 0;
    // Bounded by the data: every pass reads at least one group or stops.
    while (records < kMaxRecords && filer.readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype != 0 || !rb.resval.rstring)
            continue;
        if (std::wcscmp(rb.resval.rstring, L"EOF") == 0)
            break;
        if (std::wcscmp(rb.resval.rstring, L"SECTION") == 0
            || std::wcscmp(rb.resval.rstring, L"ENDSEC") == 0
            || std::wcscmp(rb.resval.rstring, L"TABLE") == 0
            || std::wcscmp(rb.resval.rstring, L"ENDTAB") == 0)
            continue;
        ++records;
        KtDbSymbolTableRecord *record = newRecord(kind);
        if (tables.db.addKtDbObject(record) != Tavo::eOk) {
            delete record;
            break;
        }
        (void)record->dxfIn(&filer);
        exercise(tables, kind, record);
        filer.resetFilerStatus();
        while (filer.readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
        }
        if (filer.filerStatus() != Tavo::eOk || rb.restype != 0)
            break;
        (void)filer.pushBackItem();
    }
}

} // namespace PvDbSymbolRecordFuzz

inline int pvFuzzDbSymbolRecord(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    PvDbSymbolRecordFuzz::startRuntime();
    PvDbSymbolRecordFuzz::Services services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    {
        const PvDbSymbolRecordFuzz::Kind kind = PvDbSymbolRecordFuzz::kindOf(data[0]);
        PvDbSymbolRecordFuzz::Tables tables;
        if (data[0] & 8)
            PvDbSymbolRecordFuzz::readDxf(tables, kind, data + 1, size - 1);
        else
            PvDbSymbolRecordFuzz::readDwg(tables, kind, data[0], data + 1, size - 1);
        PvDbSymbolRecordFuzz::auditTable(tables, kind);
    }
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}
