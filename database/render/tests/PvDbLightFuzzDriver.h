// LIGHT entities read from DWG and DXF.
#pragma once

// The first byte picks the form of the rest: bit 0 set, the groups of one LIGHT entity of a 2013
// DXF text (the rest of the data follows its group 0); bit 0 clear, the DWG fields of a light
// read by the file filer (bit 1 clear) or a copy filer (bit 1 set, which reads the photometric
// block too; the entity's own fields come from a new light) in the version bits 2-3 pick. The light read is listed, drawn for its extents,
// written back to DXF and DWG, and closed.

#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbEntityImp.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpObject.h"
#include "KtDbLight.h"
#include "KtDbSystemInternals.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbFuzzRuntime.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbTestHost.h"
#include "PvDwgFileStreamFiler.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "TavoResBuf.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>

namespace PvDbLightFuzz {

// A host that takes the LIST text and drops it.
class ListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *, int) override { return Tavo::eOk; }
};

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {KtDb::kDwgAC1015, KtDb::kDwgAC1018,
                                                    KtDb::kDwgAC1021, KtDb::kDwgAC1027};
    return versions[(form >> 2) & 3];
}

// The light (open for write, in db) is listed, written back and closed.
inline void exercise(KtDbDatabase &db, KtDbLight *light)
{
    light->list();
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1009, KtDb::kDwgAC1027}) {
        PvDbDxfSinkFiler sink(version);
        (void)KtDbSystemInternals::getImpObject(light)->dxfOut(&sink, true, nullptr);
    }
    PvDbMemoryTestFiler copy;
    (void)light->dwgOutFields(&copy);
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1027}) {
        PvFlatMemBuf buf;
        PvDwgFileStreamFiler out;
        (void)out.setDatabase(&db);
        (void)out.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
        out.openW(&buf, nullptr);
        (void)light->dwgOutFields(&out);
        out.close();
    }
    (void)light->close();
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    auto *light = new KtDbLight;
    if (db.addKtDbObject(light) != Tavo::eOk) {
        delete light;
        return;
    }
    try {
        if (form & 2) {
            // A copy filer holds references as addresses: the entity's own fields come from a
            // light of this process, and the data stands for the light's own fields.
            PvDbMemoryTestFiler filer;
            filer.m_version = dwgVersion(form);
            KtDbLight blank;
            (void)static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(&blank))
                    ->KtDbEntityImp::dwgOutFields(&filer);
            if (size)
                (void)filer.writeBytes(data, static_cast<unsigned int>(size));
            filer.rewindForRead();
            (void)light->dwgInFields(&filer);
        } else {
            PvFlatMemBuf buf;
            if (size)
                buf.writeBytes(data, static_cast<std::uint32_t>(size));
            buf.rewind();
            PvDwgFileStreamFiler filer;
            (void)filer.setDatabase(&db);
            (void)filer.setDwgVer(dwgVersion(form), KtDb::kMaintenanceReleaseCurrent);
            filer.openR(&buf, nullptr);
            (void)light->dwgInFields(&filer);
        }
    } catch (const PvException &) {
        // A read past the stream's end is thrown; the loader turns it into a status.
    }
    exercise(db, light);
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    const std::string bytes =
            "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n0\nENDSEC\n0\nSECTION\n2\n"
            "ENTITIES\n0\nLIGHT\n"
            + std::string(reinterpret_cast<const char *>(data), size) + "\n0\nENDSEC\n0\nEOF\n";
    KtDbDxfInputStreamImp stream;
    stream.openBytes(bytes.data(), bytes.size());
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
        return;
    KtDbDxfInFiler filer(&stream, nullptr, &db);
    resbuf rb{};
    bool found = false;
    while (!found && filer.readResBuf(&rb) == Tavo::eOk)
        found = rb.restype == 0 && rb.resval.rstring
                && std::wcscmp(rb.resval.rstring, L"LIGHT") == 0;
    if (!found)
        return;
    auto *light = new KtDbLight;
    if (db.addKtDbObject(light) != Tavo::eOk) {
        delete light;
        return;
    }
    (void)light->dxfIn(&filer);
    exercise(db, light);
}

} // namespace PvDbLightFuzz

inline int pvFuzzDbLight(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    pvDbFuzzStartRuntime();
    PvDbFuzzServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    PvDbLightFuzz::ListHost host;
    KtDbHostApplicationServices *formerHost = s_pServices;
    (void)ktdbSetHostApplicationServices(&host);
    {
        KtDbDatabase db(false, false);
        if (data[0] & 1)
            PvDbLightFuzz::readDxf(db, data + 1, size - 1);
        else
            PvDbLightFuzz::readDwg(db, data[0], data + 1, size - 1);
    }
    (void)ktdbSetHostApplicationServices(formerHost);
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}
