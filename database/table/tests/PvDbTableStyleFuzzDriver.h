#pragma once

// Fuzz driver of table style input. The first byte picks the form of the rest: bit 0 set, a DXF
// file whose TABLESTYLE objects are read by a table style and whose other objects are read as
// the CELLSTYLE and TABLEFORMAT blocks of one cell style; bit 0 clear, DWG fields read by the
// file filer in the version that bits 1-2 pick (2004, 2007, 2013, 2013), as a table style record
// (bit 3 clear) or as one cell style record (bit 3 set). Every style read is written back to DXF
// and to DWG at the three versions.

#include "KtDbCellStyle.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpObject.h"
#include "KtDbTableStyle.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbFuzzRuntime.h"
#include "PvDwgFileStreamFiler.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "TavoResBuf.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbTableStyleFuzz {

// DXF objects read from one input at most.
constexpr int kMaxObjects = 64;

constexpr KtDb::KtDbDwgVersion kVersions[] = {KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1027,
                                              KtDb::kDwgAC1027};

template <class Write> void writeDwg(KtDbDatabase &db, Write write)
{
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1027}) {
        PvFlatMemBuf buf;
        PvDwgFileStreamFiler out;
        (void)out.setDatabase(&db);
        (void)out.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
        out.openW(&buf, nullptr);
        write(&out);
        out.close();
    }
}

inline void exercise(KtDbDatabase &db, KtDbTableStyle *style)
{
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
        PvDbDxfSinkFiler sink(version);
        (void)style->dxfOutFields(&sink);
    }
    writeDwg(db, [&](KtDbDwgFiler *filer) { (void)style->dwgOutFields(filer); });
    KtArray<KtString> names;
    (void)style->getCellStyles(names);
    (void)style->createCellStyle();
}

inline void exercise(KtDbDatabase &db, const KtDbCellStyle &cell)
{
    PvDbDxfSinkFiler sink(KtDb::kDwgAC1027);
    (void)cell.dxfOut(&sink);
    (void)cell.dxfOutTABLEFORMAT(&sink);
    writeDwg(db, [&](KtDbDwgFiler *filer) { (void)cell.dwgOut(filer); });
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    PvFlatMemBuf buf;
    if (size)
        buf.writeBytes(data, static_cast<std::uint32_t>(size));
    buf.rewind();
    PvDwgFileStreamFiler filer;
    (void)filer.setDatabase(&db);
    (void)filer.setDwgVer(kVersions[(form >> 1) & 3], KtDb::kMaintenanceReleaseCurrent);
    filer.openR(&buf, nullptr);
    if (form & 8) {
        KtDbCellStyle cell;
        try {
            (void)cell.dwgIn(&filer);
        } catch (const PvException &) {
            // A read past the stream's end is thrown; the loader turns it into a status.
        }
        exercise(db, cell);
        return;
    }
    auto *style = new KtDbTableStyle;
    if (db.addKtDbObject(style) != Tavo::eOk) {
        delete style;
        return;
    }
    try {
        (void)style->dwgInFields(&filer);
    } catch (const PvException &) {
    }
    exercise(db, style);
    (void)style->close();
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    KtDbDxfInputStreamImp stream;
    stream.openBytes(data, size);
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return;
    KtDbDxfInFiler filer(&stream, nullptr, &db);
    resbuf rb{};
    int objects = 0;
    // Bounded by the data: every pass reads at least one group or stops.
    while (objects < kMaxObjects && filer.readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype != 0 || !rb.resval.rstring)
            continue;
        if (std::wcscmp(rb.resval.rstring, L"EOF") == 0)
            break;
        if (std::wcscmp(rb.resval.rstring, L"SECTION") == 0
            || std::wcscmp(rb.resval.rstring, L"ENDSEC") == 0)
            continue;
        ++objects;
        if (std::wcscmp(rb.resval.rstring, L"TABLESTYLE") == 0) {
            auto *style = new KtDbTableStyle;
            if (db.addKtDbObject(style) != Tavo::eOk) {
                delete style;
                break;
            }
            (void)style->dxfIn(&filer);
            exercise(db, style);
            (void)style->close();
        } else {
            KtDbCellStyle cell;
            (void)cell.dxfIn(&filer);
            (void)cell.dxfInTABLEFORMAT(&filer);
            exercise(db, cell);
        }
        filer.resetFilerStatus();
        while (filer.readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
        }
        if (filer.filerStatus() != Tavo::eOk || rb.restype != 0)
            break;
        (void)filer.pushBackItem();
    }
}

} // namespace PvDbTableStyleFuzz

inline int pvFuzzDbTableStyle(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    pvDbFuzzStartRuntime();
    PvDbFuzzServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    {
        KtDbDatabase db(false, false);
        if (data[0] & 1)
            PvDbTableStyleFuzz::readDxf(db, data + 1, size - 1);
        else
            PvDbTableStyleFuzz::readDwg(db, data[0], data + 1, size - 1);
    }
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}
