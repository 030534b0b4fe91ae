#pragma once

// Fuzz driver of the colour object's reading: the bytes as a DWG object record of a chosen
// version, or (starting with a digit or space) as a DXF file whose DBCOLOR objects are read.

#include "KtDbColor.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"
#include "PvDbFuzzRuntime.h"
#include "PvDwgFileStreamFiler.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbColorObjectFuzz {

using Services = PvDbFuzzServices;

inline void startRuntime()
{
    pvDbFuzzStartRuntime();
}

// The first byte picks the version; the rest is the object's fields.
inline void dwgRecord(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    static const KtDb::KtDbDwgVersion versions[] = {KtDb::kDwgAC1015, KtDb::kDwgAC1018,
                                                    KtDb::kDwgAC1024, KtDb::kDwgAC1027};
    const KtDb::KtDbDwgVersion version = versions[data[0] % 4];
    PvFlatMemBuf buf;
    buf.open(data + 1, static_cast<std::uint32_t>(std::min<std::size_t>(size - 1, 1u << 16)), 0);
    PvDwgFileStreamFiler filer;
    filer.openR(&buf, nullptr);
    (void)filer.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
    auto *color = new KtDbColor;
    if (db.addKtDbObject(color) != Tavo::eOk) {
        delete color;
        return;
    }
    try {
        (void)color->dwgInFields(&filer);
    } catch (const PvException &) {
        // The stream's end is thrown; the loader turns it into a status.
    }
    KtCmColor value;
    color->getColor(value);
    (void)color->close();
}

inline void dxfFile(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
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
        if (std::wcscmp(rb.resval.rstring, L"DBCOLOR") != 0)
            continue;
        auto *color = new KtDbColor;
        if (db.addKtDbObject(color) == Tavo::eOk) {
            (void)color->dxfIn(&filer);
            (void)color->close();
        } else {
            delete color;
        }
        filer.resetFilerStatus();
        while (filer.readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
        }
        if (filer.filerStatus() != Tavo::eOk || rb.restype != 0)
            break;
        (void)filer.pushBackItem();
    }
}

} // namespace PvDbColorObjectFuzz

inline int pvFuzzDbColorObject(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    PvDbColorObjectFuzz::startRuntime();
    PvDbColorObjectFuzz::Services services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    {
        KtDbDatabase db(false, true);
        const bool text = (data[0] >= '0' && data[0] <= '9') || data[0] == ' ';
        if (text)
            PvDbColorObjectFuzz::dxfFile(db, data, size);
        else
            PvDbColorObjectFuzz::dwgRecord(db, data, size);
    }
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}
