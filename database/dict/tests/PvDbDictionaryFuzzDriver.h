#pragma once

// Fuzz driver of dictionary input. The first byte picks the form of the rest: even, a DXF file
// (text or binary) whose DICTIONARY, ACDBDICTIONARYWDFLT, DICTIONARYVAR, IDBUFFER, LAYOUT and
// PLOTSETTINGS objects are read as a drawing's objects are; odd, the DWG fields of a dictionary,
// a dictionary with default, a dictionary variable, an id buffer, a layout and a page setup read
// from the same bit stream by the file filer, in the version that the first byte's upper bits
// pick. A variable read is then read as every type it can hold.

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryVar.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbIdBuffer.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLayout.h"
#include "KtDbPlotSettings.h"
#include "KtDbPredefinedClasses.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtRxModuleGlobal.h"
#include "PvDbFuzzRuntime.h"
#include "PvDwgFileStreamFiler.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbDictionaryFuzz {

using Services = PvDbFuzzServices;

inline void startRuntime()
{
    pvDbFuzzStartRuntime();
}

// Every typed reading of a variable's text.
inline void readValues(KtDbObject *object)
{
    const KtDbDictionaryVar *var = KtDbDictionaryVar::cast(object);
    if (!var)
        return;
    int number = 0;
    bool flag = false;
    double real = 0.0;
    KtGePoint2d point2d;
    KtGePoint3d point3d;
    (void)var->valueAs(number);
    (void)var->valueAs(flag);
    (void)var->valueAs(real);
    (void)var->valueAs(point2d);
    (void)var->valueAs(point3d);
}

inline void readDxf(KtDbDatabase &db, const uint8_t *data, size_t size)
{
    KtDbDxfInputStreamImp stream;
    stream.openBytes(data, size);
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return;
    KtDbDxfInFiler filer(&stream, nullptr, &db);
    resbuf rb{};
    // Bounded by the data: every pass reads at least one group or stops.
    while (filer.readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype != 0 || !rb.resval.rstring)
            continue;
        if (std::wcscmp(rb.resval.rstring, L"EOF") == 0)
            break;
        KtDbObject *object = nullptr;
        if (std::wcscmp(rb.resval.rstring, L"DICTIONARY") == 0)
            object = new KtDbDictionary;
        else if (std::wcscmp(rb.resval.rstring, L"ACDBDICTIONARYWDFLT") == 0)
            object = new KtDbDictionaryWithDefault;
        else if (std::wcscmp(rb.resval.rstring, L"DICTIONARYVAR") == 0)
            object = new KtDbDictionaryVar;
        else if (std::wcscmp(rb.resval.rstring, L"IDBUFFER") == 0)
            object = new KtDbIdBuffer;
        else if (std::wcscmp(rb.resval.rstring, L"LAYOUT") == 0)
            object = new KtDbLayout;
        else if (std::wcscmp(rb.resval.rstring, L"PLOTSETTINGS") == 0)
            object = new KtDbPlotSettings;
        if (object) {
            if (db.addKtDbObject(object) == Tavo::eOk) {
                (void)object->dxfIn(&filer);
                readValues(object);
                (void)object->close();
            } else {
                delete object;
            }
        }
        filer.resetFilerStatus();
        while (filer.readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
        }
        if (filer.filerStatus() != Tavo::eOk || rb.restype != 0)
            break;
        (void)filer.pushBackItem();
    }
}

inline void readDwg(KtDbDatabase &db, uint8_t form, const uint8_t *data, size_t size)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1012, KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1018,
            KtDb::kDwgAC1021, KtDb::kDwgAC1024, KtDb::kDwgAC1027, KtDb::kDwgAC1013};
    const KtDb::KtDbDwgVersion version = versions[(form >> 1) & 7];
    KtDbObject *objects[] = {new KtDbDictionary,    new KtDbDictionaryWithDefault,
                             new KtDbDictionaryVar, new KtDbIdBuffer,
                             new KtDbLayout,        new KtDbPlotSettings};
    for (KtDbObject *object : objects) {
        if (db.addKtDbObject(object) != Tavo::eOk) {
            delete object;
            continue;
        }
        PvFlatMemBuf buf;
        if (size)
            buf.writeBytes(data, static_cast<std::uint32_t>(size));
        buf.rewind();
        // The file filer reads references as handles; the copy form holds addresses.
        PvDwgFileStreamFiler filer;
        (void)filer.setDatabase(&db);
        (void)filer.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
        filer.openR(&buf, nullptr);
        try {
            (void)object->dwgInFields(&filer);
        } catch (const PvException &) {
            // A read past the stream's end is thrown; the loader turns it into a status.
        }
        readValues(object);
        (void)object->close();
    }
}

} // namespace PvDbDictionaryFuzz

inline int pvFuzzDbDictionary(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    PvDbDictionaryFuzz::startRuntime();
    PvDbDictionaryFuzz::Services services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    {
        KtDbDatabase db(false, true);
        if (data[0] & 1)
            PvDbDictionaryFuzz::readDwg(db, data[0], data + 1, size - 1);
        else
            PvDbDictionaryFuzz::readDxf(db, data + 1, size - 1);
    }
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}
