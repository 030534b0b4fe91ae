// ARCALIGNEDTEXT entities read from DWG and DXF.
#pragma once

// The first byte picks the form of the rest: bit 0 set, a DXF file (text or binary) whose
// ARCALIGNEDTEXT entities are each read through the input filer; bit 0 clear, the DWG fields of
// one arc-aligned text read by the file filer in the version bits 1-3 pick. Every text read is
// listed (into a host that drops the text), written back to DXF of two versions and to DWG of
// three, and closed.

#include "KtDbArcAlignedText.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbArcTextFuzz {

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1012, KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1018,
            KtDb::kDwgAC1021, KtDb::kDwgAC1024, KtDb::kDwgAC1027, KtDb::kDwgAC1013};
    return versions[(form >> 1) & 7];
}

// The text (open for write, in db) is listed, written back and closed.
inline void exercise(KtDbDatabase &db, KtDbObject *object)
{
    KtDbArcAlignedText *text = KtDbArcAlignedText::cast(object);
    text->list();
    PvDbObjectFuzz::writeBack(db, text, {KtDb::kDwgAC1015, KtDb::kDwgAC1027},
                              {KtDb::kDwgAC1014, KtDb::kDwgAC1018, KtDb::kDwgAC1027});
    (void)text->close();
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    (void)PvDbObjectFuzz::addAndRead(db, new KtDbArcAlignedText, [&](KtDbObject *object) {
        PvDbObjectFuzz::readDwgBytes(db, dwgVersion(form), data, size, [&](KtDbDwgFiler *filer) {
            (void)object->dwgInFields(filer);
        });
        exercise(db, object);
    });
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    PvDbObjectFuzz::readDxfObjects(db, data, size, [&](KtDbDxfFiler *filer, const wchar_t *name) {
        if (std::wcscmp(name, L"ARCALIGNEDTEXT") != 0)
            return true;
        return PvDbObjectFuzz::addAndRead(db, new KtDbArcAlignedText, [&](KtDbObject *object) {
            (void)object->dxfIn(filer);
            exercise(db, object);
        });
    });
}

} // namespace PvDbArcTextFuzz

inline int pvFuzzDbArcText(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::runListing(data, size, PvDbArcTextFuzz::readDxf,
                                      PvDbArcTextFuzz::readDwg);
}
