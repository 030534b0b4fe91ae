// SUN, SKYLIGHT_BACKGROUND and CAMERA records read from DWG and DXF.
#pragma once

// Fuzz driver of the sun, the sky background and the camera. The first byte picks the form of
// the rest: bit 0 set, a DXF file (text or binary) whose SUN, SKYLIGHT_BACKGROUND and CAMERA
// objects are each read through the input filer by their class, other objects passed by; bit 0
// clear, the DWG fields of one object read by the file filer, the object picked by bits 1-2
// (sun, sky background, camera, sun) and the version by bits 3-5. Every object read is asked
// for its position (the sun), handed traits (the sky background) or listed (the camera), made
// ready for and back from an older save, written back to DXF and DWG, and closed.

#include "KtDbBackground.h"
#include "KtDbCamera.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpObject.h"
#include "KtDbSun.h"
#include "KtDbSystemInternals.h"
#include "KtGiBackgroundTraits.h"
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

namespace PvDbSunFuzz {

// DXF objects read from one input at most.
constexpr int kMaxObjects = 64;

// A host that takes the LIST text and drops it.
class ListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *, int) override { return Tavo::eOk; }
};

// Sky traits that take nothing.
class SkyTraits : public KtGiSkyBackgroundTraits
{
public:
    void setSkyParameters(const KtGiSkyParameters &) override {}

    void skyParameters(KtGiSkyParameters &) const override {}
};

inline KtDb::KtDbDwgVersion dwgVersion(std::uint8_t form)
{
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1024,
            KtDb::kDwgAC1027, KtDb::kDwgAC1014, KtDb::kDwgAC1018, KtDb::kDwgAC1027};
    return versions[(form >> 3) & 7];
}

inline KtDbObject *newForDwg(std::uint8_t form)
{
    switch ((form >> 1) & 3) {
    case 1:
        return new KtDbSkyBackground;
    case 2:
        return new KtDbCamera;
    default:
        return new KtDbSun;
    }
}

// The object that reads a DXF object of that name; null for any other.
inline KtDbObject *newForDxf(const wchar_t *name)
{
    if (std::wcscmp(name, L"SUN") == 0)
        return new KtDbSun;
    if (std::wcscmp(name, L"SKYLIGHT_BACKGROUND") == 0)
        return new KtDbSkyBackground;
    if (std::wcscmp(name, L"CAMERA") == 0)
        return new KtDbCamera;
    return nullptr;
}

// The object (open for write, in db) is used, saved back and closed.
inline void exercise(KtDbDatabase &db, KtDbObject *object)
{
    if (KtDbSun *sun = KtDbSun::cast(object)) {
        (void)sun->altitude();
        (void)sun->azimuth();
        (void)sun->setSunDirection(sun->sunDirection());
        (void)sun->setAltitude(45.0);
    } else if (KtDbSkyBackground *sky = KtDbSkyBackground::cast(object)) {
        SkyTraits traits;
        (void)sky->setAttributes(&traits);
    } else if (KtDbCamera *camera = KtDbCamera::cast(object)) {
        camera->list();
    }

    // A save to the 2004 format and the drawing's state after it.
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    (void)object->decomposeForSave(KtDb::kDwgAC1018, replacement, replacementId, exchange);
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    (void)imp->composeForLoad(object, 0, KtDb::kDwgAC1018);

    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
        PvDbDxfSinkFiler sink(version);
        (void)imp->dxfOut(&sink, true, nullptr);
    }
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1027}) {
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
    KtDbObject *object = newForDwg(form);
    if (db.addKtDbObject(object) != Tavo::eOk) {
        delete object;
        return;
    }
    PvFlatMemBuf buf;
    if (size)
        buf.writeBytes(data, static_cast<std::uint32_t>(size));
    buf.rewind();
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
        KtDbObject *object = newForDxf(rb.resval.rstring);
        if (!object)
            continue;
        ++objects;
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

} // namespace PvDbSunFuzz

inline int pvFuzzDbSun(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    pvDbFuzzStartRuntime();
    PvDbFuzzServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    PvDbSunFuzz::ListHost host;
    KtDbHostApplicationServices *formerHost = s_pServices;
    (void)ktdbSetHostApplicationServices(&host);
    {
        KtDbDatabase db(false, false);
        if (data[0] & 1)
            PvDbSunFuzz::readDxf(db, data + 1, size - 1);
        else
            PvDbSunFuzz::readDwg(db, data[0], data + 1, size - 1);
    }
    (void)ktdbSetHostApplicationServices(formerHost);
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}
