#pragma once

// Fuzz driver of material input. The first byte picks the form of the rest: bit 0 set, a DXF
// file whose objects are read one by one: MATERIAL by a material, and an object named after one
// of the material's records ("ACAD_XREC_ROUNDTRIP", "ADVMATERIAL", "DIFFUSE" … "REFRACTION" and
// their "…TILE" forms) becomes that record, its groups the record's items, in the extension
// dictionary of the material read last; bit 0 clear, the DWG fields of one material read by the
// file filer in the version that bits 1-3 pick. Every material read is composed as after a load
// in the 2004 and the current format, decomposed as before a save in both, written back to DXF
// and DWG, and closed.

#include "KtDbImpXrecord.h"
#include "KtDbMaterial.h"
#include "KtDbMaterialImp.h"
#include "KtDbXrecDxfFiler.h"
#include "KtDbXrecord.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbMaterialFuzz {

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1024,
            KtDb::kDwgAC1027, KtDb::kDwgAC1014, KtDb::kDwgAC1012, KtDb::kDwgAC1009};
    return versions[(form >> 1) & 7];
}

// The names under which a material keeps records.
inline bool isRecordName(const wchar_t *name)
{
    static const wchar_t *const names[] = {L"ACAD_XREC_ROUNDTRIP",
                                           L"ADVMATERIAL",
                                           L"DIFFUSE",
                                           L"SPECULAR",
                                           L"REFLECTION",
                                           L"OPACITY",
                                           L"BUMP",
                                           L"REFRACTION",
                                           L"DIFFUSETILE",
                                           L"SPECULARTILE",
                                           L"REFLECTIONTILE",
                                           L"OPACITYTILE",
                                           L"BUMPTILE",
                                           L"REFRACTIONTILE"};
    for (const wchar_t *known : names)
        if (std::wcscmp(known, name) == 0)
            return true;
    return false;
}

// Loads and saves the material (open for write) as the drawing files do, then writes it back.
inline void exercise(KtDbDatabase &db, KtDbObject *object)
{
    auto *imp = static_cast<KtDbMaterialImp *>(KtDbSystemInternals::getImpObject(object));
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
        (void)imp->composeForLoad(object, 0, version);
        KtDbObject *replacement = nullptr;
        KtDbObjectId replacementId;
        bool exchange = false;
        (void)imp->decomposeForSave(version, replacement, replacementId, exchange);
        PvDbObjectFuzz::writeBack(db, object);
        // The composing after the write takes the drawing's own state back.
        (void)imp->composeForLoad(object, 0, version);
    }
}

// The groups up to the next group 0 become the items of the record name of the material.
inline void readRecord(KtDbDatabase &db, KtDbDxfFiler *filer, KtDbObjectId materialId,
                       const wchar_t *name)
{
    KtDbObject *material = nullptr;
    if (materialId.isNull()
        || ktdbOpenKtDbObject(material, materialId, KtDb::kForWrite) != Tavo::eOk)
        return;
    if (KtDbXrecord *xrecord = createXrecord(material, name)) {
        {
            KtDbXrecDxfFiler out(xrecord, &db);
            resbuf rb{};
            while (filer->readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
                switch (ktdbGroupCodeToType(rb.restype)) {
                case KtDb::kDataReal:
                    (void)out.writeDouble(rb.restype, rb.resval.rreal);
                    break;
                case KtDb::kDataInt32:
                    (void)out.writeInt32(rb.restype, rb.resval.rlong);
                    break;
                case KtDb::kDataInt16:
                case KtDb::kDataInt8:
                    (void)out.writeInt16(rb.restype, rb.resval.rint);
                    break;
                case KtDb::kDataText:
                    (void)out.writeString(rb.restype, rb.resval.rstring ? rb.resval.rstring : L"");
                    break;
                default:
                    break;
                }
            }
            if (rb.restype == 0)
                (void)filer->pushBackItem();
        }
        (void)xrecord->close();
    }
    (void)material->close();
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    (void)PvDbObjectFuzz::addAndRead(db, new KtDbMaterial, [&](KtDbObject *object) {
        PvDbObjectFuzz::readDwgBytes(db, dwgVersion(form), data, size, [&](KtDbDwgFiler *filer) {
            (void)object->dwgInFields(filer);
        });
        exercise(db, object);
        (void)object->close();
    });
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    KtDbObjectId last;
    PvDbObjectFuzz::readDxfObjects(db, data, size, [&](KtDbDxfFiler *filer, const wchar_t *name) {
        if (isRecordName(name)) {
            readRecord(db, filer, last, name);
            return true;
        }
        if (std::wcscmp(name, L"MATERIAL") != 0)
            return true;
        return PvDbObjectFuzz::addAndRead(db, new KtDbMaterial, [&](KtDbObject *object) {
            (void)object->dxfIn(filer);
            last = object->objectId();
            (void)object->close();
        });
    });
    // The records read after a material reach it through its composing.
    KtDbObject *object = nullptr;
    if (!last.isNull() && ktdbOpenKtDbObject(object, last, KtDb::kForWrite) == Tavo::eOk) {
        exercise(db, object);
        (void)object->close();
    }
}

} // namespace PvDbMaterialFuzz

inline int pvFuzzDbMaterial(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::run(data, size, PvDbMaterialFuzz::readDxf, PvDbMaterialFuzz::readDwg);
}
