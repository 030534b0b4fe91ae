/*
 * Gathers host system variables and drawing settings into an environment record kept among a
 * device's properties. The update routine finds or creates the record, reads the variables one
 * after another, then takes the remaining values from host callbacks and the drawing's raster
 * variables. A variable that cannot be read leaves its field at the value it had before.
 */
#include "PvGsEnvironment.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbRasterVariables.h"
#include "KtRxModuleGlobal.h"
#include "PvGsDeviceImpl.h"
#include "PvGsHostServices.h"
#include "PvGsLineweightScale.h"
#include "TavoResBuf.h"

#include <cstdlib>

// The record is created on the first request and stored under its key, so that later calls find
// the same one. An entry of another type under that key counts as absent.
PvGsEnvironment &PvGsEnsureEnvironment(PvGsProperties &properties)
{
    if (auto *found = dynamic_cast<PvGsEnvironment *>(properties.getAt(L"Environment")))
        return *found;
    auto *created = new PvGsEnvironment;
    properties.putAt(L"Environment", created);
    return *created;
}

int PvGsDrawingImageQuality(KtDbDatabase *database)
{
    // This is the answer whenever the dictionary or the raster variables cannot be reached.
    int quality = 1;
    KtDbDictionary *named = nullptr;
    if (!database || database->getNamedObjectsDictionary(named, KtDb::kForRead) != Tavo::eOk
        || !named)
        return quality;
    KtDbObject *object = nullptr;
    if (named->getAt(L"ACAD_IMAGE_VARS", object, KtDb::kForRead) == Tavo::eOk && object) {
        if (const KtDbRasterVariables *vars = KtDbRasterVariables::cast(object))
            quality = vars->imageQuality();
        (void)object->close();
    }
    (void)named->close();
    return quality;
}

// Turns real, angle and integer answers into a double. On false, value is left untouched, which is
// what lets a caller keep its old setting.
bool PvGsReadSystemVariable(const wchar_t *name, double &value)
{
    const auto &getVar = PvGsHostServices::instance().ktedGetVar;
    if (!name || !getVar)
        return false;
    resbuf rb = {};
    rb.restype = RB_SHORT;
    if (getVar(name, &rb) != RS_NORMAL)
        return false;
    switch (rb.restype) {
    case RB_REAL:
    case RB_ANGLE:
    case RB_ORIENT:
        value = rb.resval.rreal;
        return true;
    case RB_SHORT:
        value = rb.resval.rint;
        return true;
    case RB_LONG:
        value = rb.resval.rlong;
        return true;
    case RB_STRING:
        // A string is no number, and the caller never sees the buffer, so it has to be freed here.
        std::free(rb.resval.rstring);
        return false;
    default:
        return false;
    }
}

KtDbDatabase *PvGsWorkingDatabase()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

// A null database means the working one. If there is none either, the lineweight scale and the
// image quality keep their values, while the system variables are still read.
void ktgsUpdateSystemVars(PvGsDeviceImpl *device, KtDbDatabase *database)
{
    if (!device)
        return;
    PvGsEnvironment &env = PvGsEnsureEnvironment(device->properties());
    if (!database)
        database = PvGsWorkingDatabase();

    double value = 0.0;
    if (PvGsReadSystemVariable(L"LTSCALE", value))
        env.ltScale = value;
    if (PvGsReadSystemVariable(L"FILLMODE", value))
        env.fillMode = value != 0.0;
    if (PvGsReadSystemVariable(L"LWDEFAULT", value))
        env.lineWeightDefault = static_cast<int>(value);
    if (PvGsReadSystemVariable(L"RTDISPLAY", value))
        env.realTimeDisplay = value != 0.0;
    if (PvGsReadSystemVariable(L"ZOOMDISPHATCH", value))
        env.zoomDisplayHatch = value != 0.0;
    if (PvGsReadSystemVariable(L"TILEMODE", value))
        env.tileMode = static_cast<int>(value);
    if (PvGsReadSystemVariable(L"CVPORT", value))
        env.currentViewport = static_cast<int>(value);
    if (PvGsReadSystemVariable(L"LAYLOCKFADECTL", value))
        env.layerLockFade = PvGsLayerLockFade(static_cast<int>(value));

    const PvGsHostServices &host = PvGsHostServices::instance();
    if (database) {
        env.lineWeightDisplayScale = host.tavoGetLWDISPSCALE ? host.tavoGetLWDISPSCALE() : 1.0;
        env.imageQuality = PvGsDrawingImageQuality(database);
    }
    // Unlike the variables above, this flag does not keep an old value: without the callback it
    // becomes false.
    env.panOrZoomActive = host.tavoCurPanOrZoom && host.tavoCurPanOrZoom();
}
