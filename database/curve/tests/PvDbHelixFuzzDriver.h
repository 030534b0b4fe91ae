// HELIX entities read from DWG and DXF.
#pragma once

// The first byte picks the form of the rest: bit 0 set, the groups of one HELIX entity of a DXF
// file (the rest follows "0 HELIX" in the ENTITIES section); bit 0 clear, the DWG fields of one
// helix read by the file filer in the version that bits 1-3 pick. The helix read is listed,
// measured, gripped, transformed, regenerated from its parameters and written back to DXF (a
// current and a release-12 filer) and DWG.

#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbHelix.h"
#include "KtGeMatrix3d.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>

namespace PvDbHelixFuzz {

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1024,
            KtDb::kDwgAC1027, KtDb::kDwgAC1027, KtDb::kDwgAC1021, KtDb::kDwgAC1018};
    return versions[(form >> 1) & 7];
}

inline void exercise(KtDbDatabase &db, KtDbHelix &helix)
{
    helix.list();
    (void)helix.totalLength();
    (void)helix.turnSlope();
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    (void)helix.getGripPoints(grips, modes, ids);
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1027, KtDb::kDwgAC1009}) {
        PvDbDxfSinkFiler sink(version);
        (void)helix.dxfOutFields(&sink);
    }
    PvDbObjectFuzz::writeDwg(db, {KtDb::kDwgAC1027},
                             [&](KtDbDwgFiler *out) { (void)helix.dwgOutFields(out); });
    // The parameters read now make the curve.
    (void)helix.transformBy(
            KtGeMatrix3d::rotation(0.5, KtGeVector3d::kXAxis, KtGePoint3d::kOrigin));
    (void)helix.setTopRadius(helix.topRadius());
    KtArray<int> indices;
    indices.append(0);
    (void)helix.moveGripPointsAt(indices, KtGeVector3d(0.5, 0.25, 0.0));
    (void)helix.setHeight(-helix.height());
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    const std::string bytes = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n0\nENDSEC\n0\n"
                              "SECTION\n2\nENTITIES\n0\nHELIX\n"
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
        if (rb.restype == 0 && rb.resval.rstring && std::wcscmp(rb.resval.rstring, L"HELIX") == 0) {
            found = true;
            break;
        }
    }
    if (!found)
        return;
    filer.haltAtClassBoundries(true);
    KtDbHelix helix;
    (void)helix.dxfInFields(&filer);
    exercise(db, helix);
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    KtDbHelix helix;
    PvDbObjectFuzz::readDwgBytes(db, dwgVersion(form), data, size,
                                 [&](KtDbDwgFiler *filer) { (void)helix.dwgInFields(filer); });
    exercise(db, helix);
}

} // namespace PvDbHelixFuzz

inline int pvFuzzDbHelix(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::runListing(data, size, PvDbHelixFuzz::readDxf, PvDbHelixFuzz::readDwg);
}
