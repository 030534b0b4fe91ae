#pragma once

// Fuzz driver of formatted table data input. The first byte picks the form of the rest: bit 0
// set, a DXF file (text or binary) whose objects are each read through the input filer as
// formatted table data; bit 0 clear, the DWG fields of one object read by the file filer in the
// version that bits 1-3 pick, in the form embedded in a table when bit 5 is set. Every object
// read is written back to DXF and to DWG in an old and a new version, also in the embedded form,
// and closed.

#include "KtDbFormattedTableData.h"
#include "KtDbFormattedTableDataImp.h"
#include "KtDbSystemInternals.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace PvDbFormattedTableFuzz {

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1027, KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1024,
            KtDb::kDwgAC1015, KtDb::kDwgAC1014, KtDb::kDwgAC1027, KtDb::kDwgAC1024};
    return versions[(form >> 1) & 7];
}

inline KtDbFormattedTableDataImp *tableImp(KtDbObject *object)
{
    return static_cast<KtDbFormattedTableDataImp *>(KtDbSystemInternals::getImpObject(object));
}

// The object (open for write, in db) is written back, its lookups asked, and closed.
inline void exercise(KtDbDatabase &db, KtDbObject *object)
{
    PvDbObjectFuzz::writeBack(db, object);
    auto *table = KtDbFormattedTableData::cast(object);
    if (table) {
        PvDbMemoryTestFiler embedded;
        (void)tableImp(object)->dwgOut(&embedded, true);
        embedded.rewindForRead();
        KtDbFormattedTableData copy;
        (void)tableImp(&copy)->dwgIn(&embedded, true);
        const int rows = table->numRows();
        const int cols = table->numColumns();
        for (int r = -1; r < rows && r < 4; ++r) {
            for (int c = -1; c < cols && c < 4; ++c) {
                (void)table->textHeight(r, c);
                (void)table->margin(r, c, KtDb::kCellMarginLeft);
                (void)table->getMergeRange(r, c);
                (void)table->gridColor(r, c, KtDb::kHorzTop);
            }
        }
    }
    (void)object->close();
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    (void)PvDbObjectFuzz::addAndRead(db, new KtDbFormattedTableData, [&](KtDbObject *object) {
        PvDbObjectFuzz::readDwgBytes(db, dwgVersion(form), data, size, [&](KtDbDwgFiler *filer) {
            if ((form & 0x20) != 0)
                (void)tableImp(object)->dwgIn(filer, true);
            else
                (void)object->dwgInFields(filer);
        });
        exercise(db, object);
    });
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    PvDbObjectFuzz::readDxfObjects(db, data, size, [&](KtDbDxfFiler *filer, const wchar_t *) {
        return PvDbObjectFuzz::addAndRead(db, new KtDbFormattedTableData, [&](KtDbObject *object) {
            (void)object->dxfIn(filer);
            exercise(db, object);
        });
    });
}

} // namespace PvDbFormattedTableFuzz

inline int pvFuzzDbFormattedTable(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::run(data, size, PvDbFormattedTableFuzz::readDxf,
                               PvDbFormattedTableFuzz::readDwg);
}
