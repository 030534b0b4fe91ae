// SHAPE entities read from DWG and DXF.
#pragma once

// The first byte picks the form of the rest: bit 0 set, the groups of one SHAPE entity of a DXF
// file (the rest follows "0 SHAPE" in the ENTITIES section), read in the release-12 form when
// bit 1 is set as well; bit 0 clear, the DWG fields of one shape read by the file filer in the
// version that bits 1-3 pick. The shape read is audited, looked up by name, transformed by a
// mirror and written back to DXF (both forms) and DWG.

#include "KtDbAuditInfo.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbShape.h"
#include "KtDbShapeImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "PvDbObjectFuzzSupport.h"
#include "TavoMemory.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>

namespace PvDbShapeFuzz {

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1012, KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1018,
            KtDb::kDwgAC1021, KtDb::kDwgAC1024, KtDb::kDwgAC1027, KtDb::kDwgAC1013};
    return versions[(form >> 1) & 7];
}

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
    const std::string bytes =
            std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n")
            + (release12 ? "AC1009" : "AC1027") + "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nSHAPE\n"
            + std::string(reinterpret_cast<const char *>(data), size) + "\n0\nENDSEC\n0\nEOF\n";
    KtDbDxfInputStreamImp stream;
    stream.openBytes(bytes.data(), bytes.size());
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return;
    KtDbDxfInFiler filer(&stream, nullptr, &db);
    resbuf rb{};
    bool found = false;
    while (filer.readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 0 && rb.resval.rstring && std::wcscmp(rb.resval.rstring, L"SHAPE") == 0) {
            found = true;
            break;
        }
    }
    if (!found)
        return;
    filer.haltAtClassBoundries(true);
    KtDbShape shape;
    auto *imp = KtDbSystemInternals::getImpObject(&shape);
    (void)(release12 ? imp->dxfInFields_R12(&filer) : imp->dxfInFields(&filer));
    exercise(db, shape);
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    KtDbShape shape;
    PvDbObjectFuzz::readDwgBytes(db, dwgVersion(form), data, size,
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
