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
#include "KtDbSun.h"
#include "KtGiBackgroundTraits.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace PvDbSunFuzz {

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

    PvDbObjectFuzz::writeBack(db, object, {KtDb::kDwgAC1015, KtDb::kDwgAC1027});
    (void)object->close();
}

inline void readDwg(KtDbDatabase &db, std::uint8_t form, const std::uint8_t *data, std::size_t size)
{
    (void)PvDbObjectFuzz::addAndRead(db, newForDwg(form), [&](KtDbObject *object) {
        PvDbObjectFuzz::readDwgBytes(db, dwgVersion(form), data, size, [&](KtDbDwgFiler *filer) {
            (void)object->dwgInFields(filer);
        });
        exercise(db, object);
    });
}

inline void readDxf(KtDbDatabase &db, const std::uint8_t *data, std::size_t size)
{
    PvDbObjectFuzz::readDxfObjects(db, data, size, [&](KtDbDxfFiler *filer, const wchar_t *name) {
        KtDbObject *object = newForDxf(name);
        if (!object)
            return true;
        return PvDbObjectFuzz::addAndRead(db, object, [&](KtDbObject *read) {
            (void)read->dxfIn(filer);
            exercise(db, read);
        });
    });
}

} // namespace PvDbSunFuzz

inline int pvFuzzDbSun(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::runListing(data, size, PvDbSunFuzz::readDxf, PvDbSunFuzz::readDwg);
}
