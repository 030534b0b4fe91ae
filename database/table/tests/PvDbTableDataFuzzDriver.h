#pragma once

// Fuzz driver of table data and data link input. The first byte picks the form of the rest:
// bit 0 set, a DXF file (text or binary) whose objects are each read through the input filer,
// DATALINK by a data link and every other name by linked table data; bit 0 clear, the DWG fields
// of one object read by the file filer in the version that bits 1-3 pick: a data link when bit 4
// is set, else linked table data, in the form embedded in a table when bit 5 is set. Every object
// read is written back to DXF and to DWG in an old and a new version, linked table data also in
// the embedded form through a deep-clone filer, and closed.

#include "KtDbDataLink.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpObject.h"
#include "KtDbLinkedTableData.h"
#include "KtDbLinkedTableDataImp.h"
#include "KtDbSystemInternals.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbFuzzRuntime.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDwgFileStreamFiler.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "TavoResBuf.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbTableDataFuzz {

// DXF objects read from one input at most.
constexpr int kMaxObjects = 64;

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1027, KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1024,
            KtDb::kDwgAC1015, KtDb::kDwgAC1014, KtDb::kDwgAC1027, KtDb::kDwgAC1024};
    return versions[(form >> 1) & 7];
}

inline KtDbObject *newObject(bool link)
{
    if (link)
        return new KtDbDataLink;
    return new KtDbLinkedTableData;
}

// A memory filer that answers as a deep-clone filer, the one the embedded form files fields to.
class CloneFiler : public PvDbMemoryTestFiler
{
public:
    int filerType() const override { return KtDb::kDeepCloneFiler; }
};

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
    if (KtDbLinkedTableData::cast(object)) {
        CloneFiler clone;
        (void)static_cast<KtDbLinkedTableDataImp *>(imp)->dwgOut(&clone, true);
        clone.rewindForRead();
        KtDbLinkedTableData copy;
        auto *copyImp =
                static_cast<KtDbLinkedTableDataImp *>(KtDbSystemInternals::getImpObject(&copy));
        (void)copyImp->dwgIn(&clone, true);
    }
    (void)object->close();
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    const bool link = (form & 0x10) != 0;
    KtDbObject *object = newObject(link);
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
        if (!link && (form & 0x20) != 0)
            (void)static_cast<KtDbLinkedTableDataImp *>(KtDbSystemInternals::getImpObject(object))
                    ->dwgIn(&filer, true);
        else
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
        KtDbObject *object = newObject(std::wcscmp(rb.resval.rstring, L"DATALINK") == 0);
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

} // namespace PvDbTableDataFuzz

inline int pvFuzzDbTableData(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    pvDbFuzzStartRuntime();
    PvDbFuzzServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    {
        KtDbDatabase db(false, false);
        if (data[0] & 1)
            PvDbTableDataFuzz::readDxf(db, data + 1, size - 1);
        else
            PvDbTableDataFuzz::readDwg(db, data[0], data + 1, size - 1);
    }
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}
