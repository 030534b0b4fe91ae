// RTEXT entities read from DWG and DXF.
#pragma once

// The first byte picks the form of the rest: bit 0 set, the groups of one RTEXT entity of a
// DXF file (the rest follows "0 RTEXT" in the ENTITIES section); bit 0 clear, the DWG fields of
// one RText read by the file filer in the version that bits 1-3 pick. The entity read is
// written back to DXF and DWG and its text is laid out (a file it names is looked for with no
// drawing folder and a host that finds nothing).

#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbRText.h"
#include "KtDbRTextImp.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>

namespace PvDbRTextFuzz {

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1012, KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1018,
            KtDb::kDwgAC1021, KtDb::kDwgAC1024, KtDb::kDwgAC1027, KtDb::kDwgAC1013};
    return versions[(form >> 1) & 7];
}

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
    const std::string bytes = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n0\nENDSEC\n0\n"
                              "SECTION\n2\nENTITIES\n0\nRTEXT\n"
                              + std::string(reinterpret_cast<const char *>(data), size)
                              + "\n0\nENDSEC\n0\nEOF\n";
    KtDbDxfInputStreamImp stream;
    stream.openBytes(bytes.data(), bytes.size());
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return;
    KtDbDxfInFiler filer(&stream, nullptr, &db);
    resbuf rb{};
    bool found = false;
    while (filer.readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 0 && rb.resval.rstring && std::wcscmp(rb.resval.rstring, L"RTEXT") == 0) {
            found = true;
            break;
        }
    }
    if (!found)
        return;
    filer.haltAtClassBoundries(true);
    RText text;
    (void)text.dxfInFields(&filer);
    exercise(db, &text);
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    RText text;
    PvDbObjectFuzz::readDwgBytes(db, dwgVersion(form), data, size,
                                 [&](KtDbDwgFiler *filer) { (void)text.dwgInFields(filer); });
    exercise(db, &text);
}

} // namespace PvDbRTextFuzz

inline int pvFuzzDbRText(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::runListing(data, size, PvDbRTextFuzz::readDxf, PvDbRTextFuzz::readDwg);
}
