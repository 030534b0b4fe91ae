// LIGHT entities read from DWG and DXF.
#pragma once

// The first byte picks the form of the rest: bit 0 set, the groups of one LIGHT entity of a 2013
// DXF text (the rest of the data follows its group 0); bit 0 clear, the DWG fields of a light
// read by the file filer (bit 1 clear) or a copy filer (bit 1 set, which reads the photometric
// block too; the entity's own fields come from a new light) in the version bits 2-3 pick. The light read is listed, drawn for its extents,
// written back to DXF and DWG, and closed.

#include "KtDbEntityImp.h"
#include "KtDbLight.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>

namespace PvDbLightFuzz {

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {KtDb::kDwgAC1015, KtDb::kDwgAC1018,
                                                    KtDb::kDwgAC1021, KtDb::kDwgAC1027};
    return versions[(form >> 2) & 3];
}

// The light (open for write, in db) is listed, written back and closed.
inline void exercise(KtDbDatabase &db, KtDbLight *light)
{
    light->list();
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1009, KtDb::kDwgAC1027}) {
        PvDbDxfSinkFiler sink(version);
        (void)KtDbSystemInternals::getImpObject(light)->dxfOut(&sink, true, nullptr);
    }
    PvDbMemoryTestFiler copy;
    (void)light->dwgOutFields(&copy);
    PvDbObjectFuzz::writeDwg(db, {KtDb::kDwgAC1015, KtDb::kDwgAC1027},
                             [&](KtDbDwgFiler *filer) { (void)light->dwgOutFields(filer); });
    (void)light->close();
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    (void)PvDbObjectFuzz::addAndRead(db, new KtDbLight, [&](KtDbObject *object) {
        auto *light = static_cast<KtDbLight *>(object);
        if (form & 2) {
            // A copy filer holds references as addresses: the entity's own fields come from a
            // light of this process, and the data stands for the light's own fields.
            PvDbMemoryTestFiler filer;
            filer.m_version = dwgVersion(form);
            KtDbLight blank;
            try {
                (void)static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(&blank))
                        ->KtDbEntityImp::dwgOutFields(&filer);
                if (size)
                    (void)filer.writeBytes(data, static_cast<unsigned int>(size));
                filer.rewindForRead();
                (void)light->dwgInFields(&filer);
            } catch (const PvException &) {
                // A read past the stream's end is thrown; the loader turns it into a status.
            }
        } else {
            PvDbObjectFuzz::readDwgBytes(
                    db, dwgVersion(form), data, size,
                    [&](KtDbDwgFiler *filer) { (void)light->dwgInFields(filer); });
        }
        exercise(db, light);
    });
}

// The data follows the group 0 of a LIGHT in the entities of a 2013 file.
inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    const std::string bytes =
            "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n0\nENDSEC\n0\nSECTION\n2\n"
            "ENTITIES\n0\nLIGHT\n"
            + std::string(reinterpret_cast<const char *>(data), size) + "\n0\nENDSEC\n0\nEOF\n";
    // Only the first light is read.
    auto readLight = [&](KtDbDxfFiler *filer, const wchar_t *name) {
        if (std::wcscmp(name, L"LIGHT") != 0)
            return true;
        (void)PvDbObjectFuzz::addAndRead(db, new KtDbLight, [&](KtDbObject *object) {
            (void)object->dxfIn(filer);
            exercise(db, static_cast<KtDbLight *>(object));
        });
        return false;
    };
    PvDbObjectFuzz::readDxfObjects(db, reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                   bytes.size(), readLight);
}

} // namespace PvDbLightFuzz

inline int pvFuzzDbLight(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::runListing(data, size, PvDbLightFuzz::readDxf, PvDbLightFuzz::readDwg);
}
