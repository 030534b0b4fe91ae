#pragma once

// Fuzz driver of cell style map input. The first byte picks the form of the rest: bit 0 set, a
// DXF file (text or binary) whose objects are each read by a cell style map; bit 0 clear, the
// DWG fields of one map read by the file filer in the version that bits 1-3 pick. Every map read
// is written back to DXF and to DWG in an old and a new version, read back from its DWG form,
// and closed.

#include "KtDbCellStyleMap.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace PvDbCellStyleMapFuzz {

// The map (open for write, in db) is written back, its DWG form read into a second map, and
// closed.
inline void exercise(KtDbDatabase &db, KtDbObject *map)
{
    PvDbObjectFuzz::writeBack(db, map);
    PvDbMemoryTestFiler filer;
    (void)map->dwgOutFields(&filer);
    filer.rewindForRead();
    KtDbCellStyleMap copy;
    (void)copy.dwgInFields(&filer);
    (void)map->close();
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    (void)PvDbObjectFuzz::addAndRead(db, new KtDbCellStyleMap, [&](KtDbObject *map) {
        PvDbObjectFuzz::readDwgBytes(db, PvDbObjectFuzz::dwgVersion(form), data, size,
                                     [&](KtDbDwgFiler *filer) { (void)map->dwgInFields(filer); });
        exercise(db, map);
    });
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    PvDbObjectFuzz::readDxfObjects(db, data, size, [&](KtDbDxfFiler *filer, const wchar_t *) {
        return PvDbObjectFuzz::addAndRead(db, new KtDbCellStyleMap, [&](KtDbObject *map) {
            (void)map->dxfIn(filer);
            exercise(db, map);
        });
    });
}

} // namespace PvDbCellStyleMapFuzz

inline int pvFuzzDbCellStyleMap(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::run(data, size, PvDbCellStyleMapFuzz::readDxf,
                               PvDbCellStyleMapFuzz::readDwg);
}
