// TOLERANCE entities read from DWG and DXF.
#pragma once

// The first byte picks the form of the rest: bit 0 set, the groups of one TOLERANCE entity of a
// DXF file (the rest follows "0 TOLERANCE" in the ENTITIES section); bit 0 clear, the DWG fields
// of one frame read by the file filer in the version that bits 1-3 pick (R13 and R14 among
// them, whose records carry the height). The frame read is laid out, drawn, measured, gripped,
// snapped, listed, transformed and written back to DXF (a current and a release-12 filer) and
// DWG.

#include "KtDbFcf.h"
#include "KtGeMatrix3d.h"
#include "PvDbObjectFuzzSupport.h"
#include "PvGiRecordingWorldDraw.h"
#include "TavoMemory.h"

#include <cstddef>
#include <cstdint>

namespace PvDbFcfFuzz {

inline void exercise(KtDbDatabase &db, KtDbFcf &frame)
{
    frame.list();
    void *text = frame.text(0);
    ktutDelBuffer(text);
    PvGiRecordingWorldDraw draw(&db);
    (void)frame.worldDraw(&draw);
    KtArray<KtGePoint3d> points;
    frame.getBoundingPline(points);
    frame.getBoundingPoints(points);
    KtArray<int> modes;
    KtArray<int> ids;
    (void)frame.getGripPoints(points, modes, ids);
    for (KtDb::OsnapMode mode : {KtDb::kOsModeEnd, KtDb::kOsModeMid, KtDb::kOsModeIns}) {
        KtArray<KtGePoint3d> snaps;
        (void)frame.getOsnapPoints(mode, 0, KtGePoint3d(), KtGePoint3d(), KtGeMatrix3d(), snaps);
    }
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1027, KtDb::kDwgAC1009}) {
        PvDbDxfSinkFiler sink(version);
        (void)frame.dxfOutFields(&sink);
    }
    PvDbObjectFuzz::writeDwg(db, {KtDb::kDwgAC1014, KtDb::kDwgAC1027},
                             [&](KtDbDwgFiler *out) { (void)frame.dwgOutFields(out); });
    (void)frame.transformBy(KtGeMatrix3d::scaling(2.0));
    KtArray<int> indices;
    indices.append(0);
    (void)frame.moveGripPointsAt(indices, KtGeVector3d(0.5, 0.25, 0.0));
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    PvDbObjectFuzz::readDxfEntity(db, "AC1027", "TOLERANCE", data, size, [&](KtDbDxfFiler *filer) {
        KtDbFcf frame;
        (void)frame.dxfInFields(filer);
        exercise(db, frame);
    });
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    KtDbFcf frame;
    PvDbObjectFuzz::readDwgBytes(db, PvDbObjectFuzz::dwgVersion(form), data, size,
                                 [&](KtDbDwgFiler *filer) { (void)frame.dwgInFields(filer); });
    exercise(db, frame);
}

} // namespace PvDbFcfFuzz

inline int pvFuzzDbFcf(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::runListing(data, size, PvDbFcfFuzz::readDxf, PvDbFcfFuzz::readDwg);
}
