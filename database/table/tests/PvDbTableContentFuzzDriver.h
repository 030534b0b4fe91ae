#pragma once

// Fuzz driver of table content and table geometry input. The first byte picks the form of the
// rest: bit 0 set, a DXF file (text or binary) whose objects are each read through the input
// filer, TABLEGEOMETRY by a table geometry and every other name by table content; bit 0 clear,
// the DWG fields of one object read by the file filer in the version that bits 1-3 pick: a table
// geometry when bit 4 is set, else table content, in the form embedded in a table when bit 5 is
// set. Every object read is written back to DXF and to DWG in an old and a new version, table
// content also in the embedded form, and closed.

#include "KtDbTableContent.h"
#include "KtDbTableContentImp.h"
#include "KtDbTableGeometry.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbTableContentFuzz {

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1027, KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1024,
            KtDb::kDwgAC1015, KtDb::kDwgAC1014, KtDb::kDwgAC1027, KtDb::kDwgAC1024};
    return versions[(form >> 1) & 7];
}

inline KtDbObject *newObject(bool geometry)
{
    if (geometry)
        return new KtDbTableGeometry;
    return new KtDbTableContent;
}

inline KtDbTableContentImp *contentImp(KtDbObject *object)
{
    return static_cast<KtDbTableContentImp *>(KtDbSystemInternals::getImpObject(object));
}

// The object (open for write, in db) is written back and closed.
inline void exercise(KtDbDatabase &db, KtDbObject *object)
{
    PvDbObjectFuzz::writeBack(db, object);
    if (KtDbTableContent::cast(object)) {
        PvDbMemoryTestFiler embedded;
        (void)contentImp(object)->dwgOut(&embedded, true);
        embedded.rewindForRead();
        KtDbTableContent copy;
        (void)contentImp(&copy)->dwgIn(&embedded, true);
    }
    (void)object->close();
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    const bool geometry = (form & 0x10) != 0;
    (void)PvDbObjectFuzz::addAndRead(db, newObject(geometry), [&](KtDbObject *object) {
        PvDbObjectFuzz::readDwgBytes(db, dwgVersion(form), data, size, [&](KtDbDwgFiler *filer) {
            if (!geometry && (form & 0x20) != 0)
                (void)contentImp(object)->dwgIn(filer, true);
            else
                (void)object->dwgInFields(filer);
        });
        exercise(db, object);
    });
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    PvDbObjectFuzz::readDxfObjects(db, data, size, [&](KtDbDxfFiler *filer, const wchar_t *name) {
        return PvDbObjectFuzz::addAndRead(db, newObject(std::wcscmp(name, L"TABLEGEOMETRY") == 0),
                                          [&](KtDbObject *object) {
                                              (void)object->dxfIn(filer);
                                              exercise(db, object);
                                          });
    });
}

} // namespace PvDbTableContentFuzz

inline int pvFuzzDbTableContent(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::run(data, size, PvDbTableContentFuzz::readDxf,
                               PvDbTableContentFuzz::readDwg);
}
