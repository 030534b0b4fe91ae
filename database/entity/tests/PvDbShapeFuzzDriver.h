// SHAPE entities read from DWG and DXF.
#pragma once

// The first byte picks the form of the rest: bit 0 set, the groups of one SHAPE entity of a DXF
// file (the rest follows "0 SHAPE" in the ENTITIES section), read in the release-12 form when
// bit 1 is set as well; bit 0 clear, the DWG fields of one shape read by the file filer in the
// version that bits 1-3 pick. The shape read is audited, looked up by name, transformed by a
// mirror and written back to DXF (both forms) and DWG.

#include "KtDbAuditInfo.h"
#include "KtDbShape.h"
#include "KtDbShapeImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "PvDbObjectFuzzSupport.h"
#include "TavoMemory.h"

#include <cstddef>
#include <cstdint>

namespace PvDbShapeFuzz {

/// An audit that shows nothing and repairs.
class Audit : public KtDbAuditInfo
{
public:
    Audit() { setFixErrors(true); }

    using KtDbAuditInfo::printError;

    void printError(const wchar_t *, const wchar_t *, const wchar_t *, const wchar_t *) override {}
};

inline void exercise(KtDbDatabase &db, KtDbShape &shape)
{
    auto *imp = static_cast<KtDbShapeImp *>(KtDbSystemInternals::getImpObject(&shape));
    wchar_t *name = shape.name();
    void *buffer = name;
    ktutDelBuffer(buffer);
    (void)shape.transformBy(
            KtGeMatrix3d::mirroring(KtGePlane(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis)));
    // The shape is no object of db, so its own fields are written, not the whole entity.
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1009, KtDb::kDwgAC1027}) {
        PvDbDxfSinkFiler sink(version);
        (void)(version == KtDb::kDwgAC1009 ? imp->dxfOutFields_R12(&sink)
                                           : imp->dxfOutFields(&sink));
    }
    PvDbObjectFuzz::writeDwg(db, {KtDb::kDwgAC1015, KtDb::kDwgAC1027},
                             [&](KtDbDwgFiler *out) { (void)shape.dwgOutFields(out); });
    Audit audit;
    (void)imp->audit(&audit);
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size, bool release12)
{
    PvDbObjectFuzz::readDxfEntity(
            db, release12 ? "AC1009" : "AC1027", "SHAPE", data, size, [&](KtDbDxfFiler *filer) {
                KtDbShape shape;
                auto *imp = KtDbSystemInternals::getImpObject(&shape);
                (void)(release12 ? imp->dxfInFields_R12(filer) : imp->dxfInFields(filer));
                exercise(db, shape);
            });
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    KtDbShape shape;
    PvDbObjectFuzz::readDwgBytes(db, PvDbObjectFuzz::dwgVersion(form), data, size,
                                 [&](KtDbDwgFiler *filer) { (void)shape.dwgInFields(filer); });
    exercise(db, shape);
}

} // namespace PvDbShapeFuzz

inline int pvFuzzDbShape(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool release12 = (data[0] & 2) != 0;
    return PvDbObjectFuzz::runListing(
            data, size,
            [release12](KtDbDatabase &db, const std::uint8_t *rest, std::size_t length) {
                PvDbShapeFuzz::readDxf(db, rest, length, release12);
            },
            PvDbShapeFuzz::readDwg);
}
