#pragma once

// Fuzz driver of the entity base's common data. The first byte picks the form of the rest: bit 0
// set, a DXF file (text or binary) whose objects are each read by a new plain entity through the
// input filer (R12 files in their own form); bit 0 clear, an entity's DWG fields read by the file
// filer in the version that bits 1-3 pick, by a spline when bit 4 is set. A DXF SPLINE is read
// by a spline, every other object by the plain entity. Every entity read is audited, listed into a host that
// drops the text, written back to DXF (both forms) and DWG, and closed.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbEntity.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbSpline.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbFuzzRuntime.h"
#include "PvDbTestHost.h"
#include "PvDwgFileStreamFiler.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "TavoResBuf.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbEntityFuzz {

using Services = PvDbFuzzServices;

// DXF entities read from one input at most.
constexpr int kMaxEntities = 64;

inline void startRuntime()
{
    pvDbFuzzStartRuntime();
}

/// A concrete entity: the base class is abstract only by its missing factory.
class Entity : public KtDbEntity
{};

using Sink = PvDbDxfSinkFiler;

// An audit that shows nothing.
class SilentAudit : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    void printError(const wchar_t *, const wchar_t *, const wchar_t *, const wchar_t *) override {}
};

// A host that takes the LIST text and drops it.
class ListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *, int) override { return Tavo::eOk; }
};

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1012, KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1018,
            KtDb::kDwgAC1021, KtDb::kDwgAC1024, KtDb::kDwgAC1027, KtDb::kDwgAC1013};
    return versions[(form >> 1) & 7];
}

// The entity (open for write, in db) is audited, listed, written back and closed.
inline void exercise(KtDbDatabase &db, KtDbEntity *entity)
{
    SilentAudit audit;
    audit.setFixErrors(true);
    (void)entity->audit(&audit);
    entity->list();

    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(entity);
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1009, KtDb::kDwgAC1027}) {
        Sink sink(version);
        (void)imp->dxfOut(&sink, true, nullptr);
    }
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1014, KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
        PvFlatMemBuf buf;
        PvDwgFileStreamFiler out;
        (void)out.setDatabase(&db);
        (void)out.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
        out.openW(&buf, nullptr);
        (void)entity->dwgOutFields(&out);
        out.close();
    }
    (void)entity->close();
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    KtDbEntity *entity = (form & 0x10) ? static_cast<KtDbEntity *>(new KtDbSpline) : new Entity;
    if (db.addKtDbObject(entity) != Tavo::eOk) {
        delete entity;
        return;
    }
    PvFlatMemBuf buf;
    if (size)
        buf.writeBytes(data, static_cast<std::uint32_t>(size));
    buf.rewind();
    // Only the file filer reads references as handles; the copy form holds addresses.
    PvDwgFileStreamFiler filer;
    (void)filer.setDatabase(&db);
    (void)filer.setDwgVer(dwgVersion(form), KtDb::kMaintenanceReleaseCurrent);
    filer.openR(&buf, nullptr);
    try {
        (void)entity->dwgInFields(&filer);
    } catch (const PvException &) {
        // A read past the stream's end is thrown; the loader turns it into a status.
    }
    exercise(db, entity);
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    KtDbDxfInputStreamImp stream;
    stream.openBytes(data, size);
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return;
    KtDbDxfInFiler filer(&stream, nullptr, &db);
    resbuf rb{};
    int entities = 0;
    // Bounded by the data: every pass reads at least one group or stops.
    while (entities < kMaxEntities && filer.readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype != 0 || !rb.resval.rstring)
            continue;
        if (std::wcscmp(rb.resval.rstring, L"EOF") == 0)
            break;
        if (std::wcscmp(rb.resval.rstring, L"SECTION") == 0
            || std::wcscmp(rb.resval.rstring, L"ENDSEC") == 0)
            continue;
        ++entities;
        KtDbEntity *entity = std::wcscmp(rb.resval.rstring, L"SPLINE") == 0
                                     ? static_cast<KtDbEntity *>(new KtDbSpline)
                                     : new Entity;
        if (db.addKtDbObject(entity) != Tavo::eOk) {
            delete entity;
            break;
        }
        (void)entity->dxfIn(&filer);
        exercise(db, entity);
        filer.resetFilerStatus();
        while (filer.readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
        }
        if (filer.filerStatus() != Tavo::eOk || rb.restype != 0)
            break;
        (void)filer.pushBackItem();
    }
}

} // namespace PvDbEntityFuzz

inline int pvFuzzDbEntity(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    PvDbEntityFuzz::startRuntime();
    PvDbEntityFuzz::Services services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    PvDbEntityFuzz::ListHost host;
    KtDbHostApplicationServices *formerHost = s_pServices;
    (void)ktdbSetHostApplicationServices(&host);
    {
        KtDbDatabase db(false, false);
        if (data[0] & 1)
            PvDbEntityFuzz::readDxf(db, data + 1, size - 1);
        else
            PvDbEntityFuzz::readDwg(db, data[0], data + 1, size - 1);
    }
    (void)ktdbSetHostApplicationServices(formerHost);
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}
