#pragma once

// Fuzz driver of proxy records. The first byte chooses the form: even, the rest is a DXF file
// whose objects are read by placeholders (objects and entities by turns) through the input
// filer; odd, the rest is one DWG object record (its data-end word, data and handles) read as a
// placeholder's proxy part, the second byte choosing the version and the class number the
// record is announced under. A class record numbered 500 is in place for either form.

#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbFilerController.h"
#include "KtDbImpDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbProxyInfo.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgClasses.h"
#include "PvDbFuzzRuntime.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbProxyFuzz {

inline void startRuntime()
{
    pvDbFuzzStartRuntime();
    static const bool dwgClasses = (ktdbRxInitDwgClasses(), true);
    (void)dwgClasses;
}

inline void addRecord(KtDbDatabase &db)
{
    if (KtDbImpDatabase *imp = KtDbImpDatabase::of(&db); imp && imp->classDictionary())
        (void)imp->classDictionary()->addClass(500, L"PvFuzzThing", L"PV_FUZZ_THING", L"PvFuzz",
                                               0x2, false, true, 25, 0, false);
}

inline void readDxf(const uint8_t *data, size_t size)
{
    KtDbDxfInputStreamImp stream;
    stream.openBytes(data, size);
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return;
    KtDbDatabase db(false, true);
    addRecord(db);
    KtDbDxfInFiler filer(&stream, nullptr, &db);
    resbuf rb{};
    bool entity = false;
    // Bounded by the data: every pass reads at least one group or stops.
    while (filer.readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype != 0 || !rb.resval.rstring)
            continue;
        if (std::wcscmp(rb.resval.rstring, L"EOF") == 0)
            break;
        KtDbObject *placeholder = nullptr;
        if (entity)
            placeholder = new KtDbUndeadEntity;
        else
            placeholder = new KtDbUndeadObject;
        entity = !entity;
        if (db.addKtDbObject(placeholder) == Tavo::eOk) {
            // A placeholder that turned back into its class has handed its id over, whatever the
            // rest of the read answers; one whose conversion failed answers eObjectToBeDeleted.
            // The reader deletes either, as a drawing's reader does.
            if (placeholder->dxfIn(&filer) == Tavo::eObjectToBeDeleted
                || placeholder->objectId().isNull())
                delete placeholder;
            else
                (void)placeholder->close();
        } else {
            delete placeholder;
        }
        filer.resetFilerStatus();
        while (filer.readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
        }
        if (filer.filerStatus() != Tavo::eOk || rb.restype != 0)
            break;
        (void)filer.pushBackItem();
    }
}

inline void readDwg(uint8_t choice, const uint8_t *data, size_t size)
{
    static const int versions[] = {21, 23, 25, 27, 29, 31};
    const int version = versions[(choice & 0x0F) % 6];
    const unsigned short announced = (choice & 0x10) ? 499 : (choice & 0x20) ? 498 : 500;
    KtDbDatabase db(false, true);
    addRecord(db);
    PvFlatMemBuf buffer;
    if (size)
        buffer.writeBytes(data, static_cast<std::uint32_t>(size));
    buffer.rewind();
    KtDbFilerController controller;
    controller.setDatabase(&db);
    controller.setDwgVersion(version);
    controller.setMaintenanceRelease((choice & 0x40) ? 3 : 0);
    PvDwgFSplitStreamFiler filer;
    (void)filer.setDatabase(&db);
    filer.openR(&buffer, &controller);
    (void)filer.setController(&controller);
    filer.readInitData();
    pvDbAnnounceObjectClass(&filer, announced);
    // A read past the stream's end is thrown; the loader turns it into a status.
    try {
        if (choice & 0x80) {
            KtDbUndeadEntity placeholder;
            (void)placeholder.proxyInfo().dwgIn(&filer, &placeholder);
        } else {
            KtDbUndeadObject placeholder;
            (void)placeholder.proxyInfo().dwgIn(&filer, &placeholder);
        }
    } catch (const PvException &) {
    }
    pvDbAnnounceObjectClass(&filer, 0xFFFF);
}

} // namespace PvDbProxyFuzz

inline int pvFuzzDbProxy(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    PvDbProxyFuzz::startRuntime();
    if (data[0] % 2 == 0)
        PvDbProxyFuzz::readDxf(data + 1, size - 1);
    else
        PvDbProxyFuzz::readDwg(data[1], data + 2, size - 2);
    return 0;
}
