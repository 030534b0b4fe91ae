// RTEXT entities read from DWG and DXF.
#pragma once

// The first byte picks the form of the rest: bit 0 set, the groups of one RTEXT entity of a
// DXF file (the rest follows "0 RTEXT" in the ENTITIES section); bit 0 clear, the DWG fields of
// one RText read by the file filer in the version that bits 1-3 pick. The entity read is
// written back to DXF and DWG and its text is laid out (a file it names is looked for with no
// drawing folder and a host that finds nothing).

#include "KtDbRText.h"
#include "KtDbRTextImp.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace PvDbRTextFuzz {

inline void exercise(KtDbDatabase &db, RText *text)
{
    // The text is no object of db, so its own fields are written, not the whole entity.
    PvDbDxfSinkFiler sink(KtDb::kDwgAC1027);
    (void)text->dxfOutFields(&sink);
    PvDbObjectFuzz::writeDwg(db, {KtDb::kDwgAC1027},
                             [&](KtDbDwgFiler *out) { (void)text->dwgOutFields(out); });
    auto *imp = static_cast<RTextImp *>(KtDbSystemInternals::getImpObject(text));
    (void)imp->loadString();
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    PvDbObjectFuzz::readDxfEntity(db, "AC1027", "RTEXT", data, size, [&](KtDbDxfFiler *filer) {
        RText text;
        (void)text.dxfInFields(filer);
        exercise(db, &text);
    });
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    RText text;
    PvDbObjectFuzz::readDwgBytes(db, PvDbObjectFuzz::dwgVersion(form), data, size,
                                 [&](KtDbDwgFiler *filer) { (void)text.dwgInFields(filer); });
    exercise(db, &text);
}

} // namespace PvDbRTextFuzz

inline int pvFuzzDbRText(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::runListing(data, size, PvDbRTextFuzz::readDxf, PvDbRTextFuzz::readDwg);
}
