#pragma once

// Fuzz driver of data table input. The first byte picks the form of the rest: bit 0 set, a DXF
// file (text or binary) whose objects are each read by a data table through the input filer;
// bit 0 clear, the DWG fields of one data table read by the file filer in the version that bits
// 1-3 pick. Every table read is written back to DXF and to DWG in an old and a new version and
// closed.

#include "KtDbDataTable.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace PvDbDataTableFuzz {

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    (void)PvDbObjectFuzz::addAndRead(db, new KtDbDataTable, [&](KtDbObject *object) {
        PvDbObjectFuzz::readDwgBytes(
                db, PvDbObjectFuzz::dwgVersion(form), data, size,
                [&](KtDbDwgFiler *filer) { (void)object->dwgInFields(filer); });
        PvDbObjectFuzz::writeBack(db, object);
        (void)object->close();
    });
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    PvDbObjectFuzz::readDxfObjects(db, data, size, [&](KtDbDxfFiler *filer, const wchar_t *) {
        return PvDbObjectFuzz::addAndRead(db, new KtDbDataTable, [&](KtDbObject *object) {
            (void)object->dxfIn(filer);
            PvDbObjectFuzz::writeBack(db, object);
            (void)object->close();
        });
    });
}

} // namespace PvDbDataTableFuzz

inline int pvFuzzDbDataTable(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::run(data, size, PvDbDataTableFuzz::readDxf, PvDbDataTableFuzz::readDwg);
}
