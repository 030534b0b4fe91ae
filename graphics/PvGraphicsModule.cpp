// What the graphics module exports besides its classes, and what runs when it is loaded.

#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvGraphics.h"

// The name lets a loader check that the module it opened is the graphics one.
extern "C" PVGRAPHICS_EXPORT const char *pvGraphicsModuleName()
{
    return "PvGraphics";
}

// --- The module's runtime classes: registered on load, deleted on unload ---
namespace {

// The module is loaded by name once the runtime system runs; a program that links the module
// starts before it, and then nothing is registered here.
struct PvGraphicsModuleClasses
{
    PvGraphicsModuleClasses()
    {
        if (!KtRxModuleGlobal::GetInstance())
            return;
        // A fatal registration clash thrown out of a library's initialiser would end the
        // process; the class stays what the registry already holds.
        try {
            (void)TavoGrid::rxInit();
        } catch (const wchar_t *) {
        }
        // The polyline adapters: the interface before the classes below it.
        try {
            (void)PvGiPolyline::rxInit();
            (void)PVGI_PLINE_HELPER::PvGiPolylineImpl::rxInit();
            (void)PVGI_PLINE_HELPER::PvGi2dPolylineImpl::rxInit();
        } catch (const wchar_t *) {
        }
        // The viewport object every view embeds.
        try {
            (void)PvGiViewport::rxInit();
        } catch (const wchar_t *) {
        }
    }

    ~PvGraphicsModuleClasses()
    {
        if (!KtRxModuleGlobal::GetInstance())
            return;
        deleteKtRxClass(TavoGrid::desc());
        deleteKtRxClass(PVGI_PLINE_HELPER::PvGi2dPolylineImpl::desc());
        deleteKtRxClass(PVGI_PLINE_HELPER::PvGiPolylineImpl::desc());
        deleteKtRxClass(PvGiPolyline::desc());
        deleteKtRxClass(PvGiViewport::desc());
    }
};

PvGraphicsModuleClasses s_pvGraphicsModuleClasses;

} // namespace

// --- end of the module's runtime classes ---

// The font engine of the database library makes its TrueType fonts through this export.
extern "C" PVGRAPHICS_EXPORT KtFont *CreateTrueTypeFont()
{
    return new KtTrueTypeFontFT;
}
