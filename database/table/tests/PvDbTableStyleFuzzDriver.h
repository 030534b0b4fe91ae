#pragma once

// Fuzz driver of table style input. The first byte picks the form of the rest: bit 0 set, a DXF
// file whose TABLESTYLE objects are read by a table style and whose other objects are read as
// the CELLSTYLE and TABLEFORMAT blocks of one cell style; bit 0 clear, DWG fields read by the
// file filer in the version that bits 1-2 pick (2004, 2007, 2013, 2013), as a table style record
// (bit 3 clear) or as one cell style record (bit 3 set). Every style read is written back to DXF
// and to DWG at the three versions.

#include "KtDbCellStyle.h"
#include "KtDbTableStyle.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbTableStyleFuzz {

constexpr KtDb::KtDbDwgVersion kVersions[] = {KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1027,
                                              KtDb::kDwgAC1027};

template <class Write> void writeDwg(KtDbDatabase &db, Write write)
{
    PvDbObjectFuzz::writeDwg(db, {KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1027}, write);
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
    (void)style->close();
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
    const KtDb::KtDbDwgVersion version = kVersions[(form >> 1) & 3];
    if (form & 8) {
        KtDbCellStyle cell;
        PvDbObjectFuzz::readDwgBytes(db, version, data, size,
                                     [&](KtDbDwgFiler *filer) { (void)cell.dwgIn(filer); });
        exercise(db, cell);
        return;
    }
    (void)PvDbObjectFuzz::addAndRead(db, new KtDbTableStyle, [&](KtDbObject *object) {
        auto *style = static_cast<KtDbTableStyle *>(object);
        PvDbObjectFuzz::readDwgBytes(db, version, data, size,
                                     [&](KtDbDwgFiler *filer) { (void)style->dwgInFields(filer); });
        exercise(db, style);
    });
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    PvDbObjectFuzz::readDxfObjects(db, data, size, [&](KtDbDxfFiler *filer, const wchar_t *name) {
        if (std::wcscmp(name, L"TABLESTYLE") == 0) {
            return PvDbObjectFuzz::addAndRead(db, new KtDbTableStyle, [&](KtDbObject *object) {
                auto *style = static_cast<KtDbTableStyle *>(object);
                (void)style->dxfIn(filer);
                exercise(db, style);
            });
        }
        KtDbCellStyle cell;
        (void)cell.dxfIn(filer);
        (void)cell.dxfInTABLEFORMAT(filer);
        exercise(db, cell);
        return true;
    });
}

} // namespace PvDbTableStyleFuzz

inline int pvFuzzDbTableStyle(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::run(data, size, PvDbTableStyleFuzz::readDxf,
                               PvDbTableStyleFuzz::readDwg);
}
