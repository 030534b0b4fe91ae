// TABLETEMPLATE objects read from DWG and DXF.
#pragma once

// The first byte picks the form of the rest: bit 0 set, a DXF file whose objects are each read
// by a new table template; bit 0 clear, the DWG fields of one template in the version that bits
// 1-3 pick. Every template read is written back to DXF and DWG.

#include "KtDbTableTemplate.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace PvDbTableTemplateFuzz {

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    (void)PvDbObjectFuzz::addAndRead(db, new KtDbTableTemplate, [&](KtDbObject *object) {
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
        return PvDbObjectFuzz::addAndRead(db, new KtDbTableTemplate, [&](KtDbObject *object) {
            (void)object->dxfInFields(filer);
            PvDbObjectFuzz::writeBack(db, object);
            (void)object->close();
        });
    });
}

} // namespace PvDbTableTemplateFuzz

inline int pvFuzzDbTableTemplate(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::run(data, size, PvDbTableTemplateFuzz::readDxf,
                               PvDbTableTemplateFuzz::readDwg);
}
