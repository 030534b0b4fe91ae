// HELIX entities read from DWG and DXF.
#pragma once

// The first byte picks the form of the rest: bit 0 set, the groups of one HELIX entity of a DXF
// file (the rest follows "0 HELIX" in the ENTITIES section); bit 0 clear, the DWG fields of one
// helix read by the file filer in the version that bits 1-3 pick. The helix read is listed,
// measured, gripped, transformed, regenerated from its parameters and written back to DXF (a
// current and a release-12 filer) and DWG.

#include "KtDbHelix.h"
#include "KtGeMatrix3d.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>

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
    PvDbObjectFuzz::readDxfEntity(db, "AC1027", "HELIX", data, size, [&](KtDbDxfFiler *filer) {
        KtDbHelix helix;
        (void)helix.dxfInFields(filer);
        exercise(db, helix);
    });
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
