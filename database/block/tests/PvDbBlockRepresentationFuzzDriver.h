// Block representation data and purge preventers read from DWG and DXF.
#pragma once

// The first byte picks the form of the rest: bit 0 set, the groups of the objects of a DXF
// OBJECTS section (the rest follows the group 0 of the first); an object named as the files name
// a purge preventer is read as one, any other as representation data. Bit 0 clear, the DWG
// fields of representation data (bit 1 clear) or a purge preventer (bit 1 set) read by the file
// filer in the version bits 2-3 pick. Each object read is written back to DXF and DWG.

#include "KtDbBlockRepresentationData.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>

namespace PvDbBlockRepresentationFuzz {

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {KtDb::kDwgAC1015, KtDb::kDwgAC1018,
                                                    KtDb::kDwgAC1021, KtDb::kDwgAC1027};
    return versions[(form >> 2) & 3];
}

inline KtDbBlockRepresentationData *make(bool preventer)
{
    return preventer ? new KtDbDynamicBlockPurgePreventer : new KtDbBlockRepresentationData;
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    (void)PvDbObjectFuzz::addAndRead(db, make(form & 2), [&](KtDbObject *object) {
        PvDbObjectFuzz::readDwgBytes(db, dwgVersion(form), data, size, [&](KtDbDwgFiler *filer) {
            (void)object->dwgInFields(filer);
        });
        PvDbObjectFuzz::writeBack(db, object);
        (void)object->close();
    });
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    const std::string bytes = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n0\nENDSEC\n0\n"
                              "SECTION\n2\nOBJECTS\n0\n"
                              + std::string(reinterpret_cast<const char *>(data), size)
                              + "\n0\nENDSEC\n0\nEOF\n";
    auto readObject = [&](KtDbDxfFiler *filer, const wchar_t *name) {
        const bool preventer = std::wcscmp(name, L"ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION") == 0;
        return PvDbObjectFuzz::addAndRead(db, make(preventer), [&](KtDbObject *object) {
            (void)object->dxfIn(filer);
            PvDbObjectFuzz::writeBack(db, object);
            (void)object->close();
        });
    };
    PvDbObjectFuzz::readDxfObjects(db, reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                   bytes.size(), readObject);
}

} // namespace PvDbBlockRepresentationFuzz

inline int pvFuzzDbBlockRepresentation(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::run(data, size, PvDbBlockRepresentationFuzz::readDxf,
                               PvDbBlockRepresentationFuzz::readDwg);
}
