#pragma once

// Fuzz driver of xrecord input. The first byte chooses the form: bit 1 clear, the rest is the
// xrecord's own DWG data (bit 0: the pre-2007 or the 2007 string form; bit 2: the byte count
// comes from the data instead of its size); bit 1 set, the rest is a DXF file whose XRECORD and
// ACDBPLACEHOLDER objects are read. Every xrecord read is converted back to resbufs, to DXF
// groups and to the other string form.

#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbPlaceHolder.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbXrecord.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbFuzzRuntime.h"
#include "PvXrecTestFiler.h"
#include "TavoResBuf.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>

namespace PvDbXrecordFuzz {

using Services = PvDbFuzzServices;

inline void startRuntime()
{
    pvDbFuzzStartRuntime();
}

// What a loaded xrecord goes through after its read.
inline void exercise(const KtDbXrecord &xrecord, KtDbDatabase *db)
{
    resbuf *chain = nullptr;
    if (xrecord.rbChain(&chain, db) == Tavo::eOk)
        ktutRelRb(chain);
    PvDbDxfFilerStub dxf;
    (void)xrecord.dxfOutFields(&dxf);
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
        PvXrecTestFiler out(KtDb::kCopyFiler, version);
        (void)xrecord.dwgOutFields(&out);
    }
}

inline void readDwg(std::uint8_t mode, const std::uint8_t *data, std::size_t size)
{
    PvXrecTestFiler filer(KtDb::kCopyFiler, (mode & 1) ? KtDb::kDwgAC1018 : KtDb::kDwgAC1027);
    if (KtDbObject().dwgOutFields(&filer) != Tavo::eOk)
        return;
    if (!(mode & 4))
        (void)filer.writeInt32(static_cast<int>(size));
    if (size > 0)
        (void)filer.writeBytes(data, static_cast<unsigned>(size));
    (void)filer.writeInt16(1);
    filer.rewindForRead();
    KtDbXrecord xrecord;
    (void)xrecord.dwgInFields(&filer);
    exercise(xrecord, nullptr);
}

inline void readDxf(const std::uint8_t *data, std::size_t size)
{
    KtDbDxfInputStreamImp stream;
    stream.openBytes(data, size);
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return;
    KtDbDatabase db(false, true);
    KtDbDxfInFiler filer(&stream, nullptr, &db);
    resbuf rb{};
    // Bounded by the data: every pass reads at least one group or stops.
    while (filer.readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype != 0 || !rb.resval.rstring)
            continue;
        if (std::wcscmp(rb.resval.rstring, L"EOF") == 0)
            break;
        const bool xrecord = std::wcscmp(rb.resval.rstring, L"XRECORD") == 0;
        const bool placeHolder = std::wcscmp(rb.resval.rstring, L"ACDBPLACEHOLDER") == 0;
        if (!xrecord && !placeHolder)
            continue;
        KtDbObject *object = xrecord ? static_cast<KtDbObject *>(new KtDbXrecord)
                                     : static_cast<KtDbObject *>(new KtDbPlaceHolder);
        if (db.addKtDbObject(object) != Tavo::eOk) {
            delete object;
            break;
        }
        (void)object->dxfIn(&filer);
        if (xrecord)
            exercise(*static_cast<KtDbXrecord *>(object), &db);
        (void)object->close();
        filer.resetFilerStatus();
        while (filer.readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
        }
        if (filer.filerStatus() != Tavo::eOk || rb.restype != 0)
            break;
        (void)filer.pushBackItem();
    }
}

} // namespace PvDbXrecordFuzz

inline int pvFuzzDbXrecord(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    PvDbXrecordFuzz::startRuntime();
    PvDbXrecordFuzz::Services services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    if (data[0] & 2)
        PvDbXrecordFuzz::readDxf(data + 1, size - 1);
    else
        PvDbXrecordFuzz::readDwg(data[0], data + 1, size - 1);
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}
