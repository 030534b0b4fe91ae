#pragma once

// Fuzz driver of field input. The first byte picks the form of the rest: bit 0 set, a DXF file
// (text or binary) whose objects are each read through the input filer, FIELDLIST by a field
// list and every other name by a field; bit 0 clear, the DWG fields of one object read by the
// file filer in the version that bits 1-3 pick, a field list when bit 4 is set, else a field. Every object read is written back to DXF and to
// DWG in an old and a new version, and closed.

#include "KtDbField.h"
#include "KtDbFieldList.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbFieldFuzz {

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1024,
            KtDb::kDwgAC1027, KtDb::kDwgAC1014, KtDb::kDwgAC1012, KtDb::kDwgAC1024};
    return versions[(form >> 1) & 7];
}

inline KtDbObject *newObject(bool list)
{
    if (list)
        return new KtDbFieldList;
    return new KtDbField;
}

// The object (open for write, in db) is written back and closed.
inline void exercise(KtDbDatabase &db, KtDbObject *object)
{
    PvDbObjectFuzz::writeBack(db, object);
    (void)object->close();
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    (void)PvDbObjectFuzz::addAndRead(db, newObject((form & 0x10) != 0), [&](KtDbObject *object) {
        PvDbObjectFuzz::readDwgBytes(db, dwgVersion(form), data, size, [&](KtDbDwgFiler *filer) {
            (void)object->dwgInFields(filer);
        });
        exercise(db, object);
    });
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    PvDbObjectFuzz::readDxfObjects(db, data, size, [&](KtDbDxfFiler *filer, const wchar_t *name) {
        return PvDbObjectFuzz::addAndRead(db, newObject(std::wcscmp(name, L"FIELDLIST") == 0),
                                          [&](KtDbObject *object) {
                                              (void)object->dxfIn(filer);
                                              exercise(db, object);
                                          });
    });
}

} // namespace PvDbFieldFuzz

inline int pvFuzzDbField(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::run(data, size, PvDbFieldFuzz::readDxf, PvDbFieldFuzz::readDwg);
}
