#pragma once

// Fuzz driver of field input. The first byte picks the form of the rest: bit 0 set, a DXF file
// (text or binary) whose objects are each read through the input filer, FIELDLIST by a field
// list and every other name by a field; bit 0 clear, the DWG fields of one object read by the
// file filer in the version that bits 1-3 pick, a field list when bit 4 is set, else a field. Every object read is written back to DXF and to
// DWG in an old and a new version, and closed.

#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbField.h"
#include "KtDbFieldList.h"
#include "KtDbImpObject.h"
#include "KtDbSystemInternals.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbFuzzRuntime.h"
#include "PvDwgFileStreamFiler.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "TavoResBuf.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbFieldFuzz {

// DXF objects read from one input at most.
constexpr int kMaxObjects = 64;

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1024,
            KtDb::kDwgAC1027, KtDb::kDwgAC1014, KtDb::kDwgAC1012, KtDb::kDwgAC1024};
    return versions[(form >> 1) & 7];
}

inline KtDbObject *newObject(bool list)
{
    if (list)
        return new KtDbFieldList;
    return new KtDbField;
}

// The object (open for write, in db) is written back and closed.
inline void exercise(KtDbDatabase &db, KtDbObject *object)
{
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
        PvDbDxfSinkFiler sink(version);
        (void)imp->dxfOut(&sink, true, nullptr);
    }
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
        PvFlatMemBuf buf;
        PvDwgFileStreamFiler out;
        (void)out.setDatabase(&db);
        (void)out.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
        out.openW(&buf, nullptr);
        (void)object->dwgOutFields(&out);
        out.close();
    }
    (void)object->close();
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    KtDbObject *object = newObject((form & 0x10) != 0);
    if (db.addKtDbObject(object) != Tavo::eOk) {
        delete object;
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
        (void)object->dwgInFields(&filer);
    } catch (const PvException &) {
        // A read past the stream's end is thrown; the loader turns it into a status.
    }
    exercise(db, object);
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    KtDbDxfInputStreamImp stream;
    stream.openBytes(data, size);
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return;
    KtDbDxfInFiler filer(&stream, nullptr, &db);
    resbuf rb{};
    int objects = 0;
    // Bounded by the data: every pass reads at least one group or stops.
    while (objects < kMaxObjects && filer.readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype != 0 || !rb.resval.rstring)
            continue;
        if (std::wcscmp(rb.resval.rstring, L"EOF") == 0)
            break;
        if (std::wcscmp(rb.resval.rstring, L"SECTION") == 0
            || std::wcscmp(rb.resval.rstring, L"ENDSEC") == 0)
            continue;
        ++objects;
        KtDbObject *object = newObject(std::wcscmp(rb.resval.rstring, L"FIELDLIST") == 0);
        if (db.addKtDbObject(object) != Tavo::eOk) {
            delete object;
            break;
        }
        (void)object->dxfIn(&filer);
        exercise(db, object);
        filer.resetFilerStatus();
        while (filer.readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
        }
        if (filer.filerStatus() != Tavo::eOk || rb.restype != 0)
            break;
        (void)filer.pushBackItem();
    }
}

} // namespace PvDbFieldFuzz

inline int pvFuzzDbField(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    pvDbFuzzStartRuntime();
    PvDbFuzzServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    {
        KtDbDatabase db(false, false);
        if (data[0] & 1)
            PvDbFieldFuzz::readDxf(db, data + 1, size - 1);
        else
            PvDbFieldFuzz::readDwg(db, data[0], data + 1, size - 1);
    }
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}
