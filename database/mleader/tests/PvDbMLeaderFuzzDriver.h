// MULTILEADER entities and their context data read from DWG and DXF.
#pragma once

// The first byte picks the form of the rest: bit 0 set, DXF groups following "0 MULTILEADER" in
// the ENTITIES section of a file whose version bit 1 picks (2007 or 2013); bit 0 clear, DWG
// fields read by the file filer in the version that bits 1-3 pick. Bit 4 set reads a context
// data object of its own (its object fields), clear a multileader (its entity fields, with the
// context data inline). What was read is written back to DXF and DWG in an old and a new
// version, and a multileader read is also composed as one of an older file.

#include "KtDbMLeader.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbSystemInternals.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace PvDbMLeaderFuzz {

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1024,
            KtDb::kDwgAC1027, KtDb::kDwgAC1027, KtDb::kDwgAC1021, KtDb::kDwgAC1024};
    return versions[(form >> 1) & 7];
}

template <class T> void writeBack(KtDbDatabase &db, T &object)
{
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1021, KtDb::kDwgAC1027}) {
        PvDbDxfSinkFiler sink(version);
        (void)object.dxfOutFields(&sink);
    }
    PvDbObjectFuzz::writeDwg(db, {KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1027},
                             [&](KtDbDwgFiler *out) { (void)object.dwgOutFields(out); });
}

inline void exercise(KtDbDatabase &db, KtDbMLeader &mleader)
{
    writeBack(db, mleader);
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(&mleader);
    (void)imp->composeForLoad(&mleader, 0, KtDb::kDwgAC1021);
}

inline void readDxf(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    const char *version = (form & 2) ? "AC1027" : "AC1021";
    if (form & 16) {
        PvDbObjectFuzz::readDxfEntity(db, version, "ACDB_MLEADEROBJECTCONTEXTDATA_CLASS", data,
                                      size, [&](KtDbDxfFiler *filer) {
                                          KtDbMLeaderObjectContextData context;
                                          (void)context.dxfInFields(filer);
                                          writeBack(db, context);
                                      });
        return;
    }
    PvDbObjectFuzz::readDxfEntity(db, version, "MULTILEADER", data, size, [&](KtDbDxfFiler *filer) {
        KtDbMLeader mleader;
        (void)mleader.dxfInFields(filer);
        exercise(db, mleader);
    });
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    if (form & 16) {
        KtDbMLeaderObjectContextData context;
        PvDbObjectFuzz::readDwgBytes(db, dwgVersion(form), data, size, [&](KtDbDwgFiler *filer) {
            (void)context.dwgInFields(filer);
        });
        writeBack(db, context);
        return;
    }
    KtDbMLeader mleader;
    PvDbObjectFuzz::readDwgBytes(db, dwgVersion(form), data, size,
                                 [&](KtDbDwgFiler *filer) { (void)mleader.dwgInFields(filer); });
    exercise(db, mleader);
}

} // namespace PvDbMLeaderFuzz

inline int pvFuzzDbMLeader(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t form = data[0];
    return PvDbObjectFuzz::runListing(
            data, size,
            [form](KtDbDatabase &db, const std::uint8_t *rest, std::size_t length) {
                PvDbMLeaderFuzz::readDxf(db, form, rest, length);
            },
            PvDbMLeaderFuzz::readDwg);
}
