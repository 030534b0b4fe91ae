// Point references read from DWG and DXF as an associativity object carries them.
#pragma once

// The first byte picks the form of the rest: bit 0 set, the DXF groups of one reference (its
// group 1 class name first), read as they follow an object's name in a DXF file; bit 0 clear,
// the DWG fields of one reference behind its class name, read by the file filer in the version
// that bits 1-3 pick. The reference read is written back to DXF and DWG, cloned, tested for
// erased geometry, rebound and evaluated.

#include "KtDbPointRef.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace PvDbPointRefFuzz {

inline void exercise(KtDbDatabase &db, KtDbPointRef *ref)
{
    if (ref == nullptr)
        return;
    PvDbDxfSinkFiler sink(KtDb::kDwgAC1027);
    (void)KtDbPointRef::dxfOutFields(&sink, &db, ref);
    PvDbObjectFuzz::writeDwg(db, {KtDb::kDwgAC1018, KtDb::kDwgAC1027}, [&](KtDbDwgFiler *out) {
        (void)KtDbPointRef::dwgOutFields(out, &db, ref);
    });
    const std::unique_ptr<KtRxObject> copy(ref->clone());
    KtArray<KtDbFullSubentPath> paths;
    (void)ref->getEntities(paths, true);
    (void)ref->isGeomErased();
    (void)ref->updateXrefSubentPath();
    KtGePoint3d point;
    (void)ref->evalPoint(point);
    if (const KtDbOsnapPointRef *osnap = KtDbOsnapPointRef::cast(ref))
        (void)osnap->nearPoint();
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    PvDbObjectFuzz::readDxfEntity(db, "AC1027", "DIMASSOC", data, size, [&](KtDbDxfFiler *filer) {
        KtDbPointRef *ref = nullptr;
        (void)KtDbPointRef::dxfInFields(filer, &db, ref);
        const std::unique_ptr<KtDbPointRef> owned(ref);
        exercise(db, ref);
    });
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    KtDbPointRef *ref = nullptr;
    PvDbObjectFuzz::readDwgBytes(
            db, PvDbObjectFuzz::dwgVersion(form), data, size,
            [&](KtDbDwgFiler *filer) { (void)KtDbPointRef::dwgInFields(filer, &db, ref); });
    const std::unique_ptr<KtDbPointRef> owned(ref);
    exercise(db, ref);
}

} // namespace PvDbPointRefFuzz

inline int pvFuzzDbPointRef(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::run(data, size, PvDbPointRefFuzz::readDxf, PvDbPointRefFuzz::readDwg);
}
