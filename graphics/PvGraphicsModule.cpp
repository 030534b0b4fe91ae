// What the graphics module exports besides its classes, and what runs when it is loaded.

#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvGraphics.h"
#include "PvGsHostServices.h"
#include "PvGsModelImpl.h"
#include "PvGsModule.h"
#include "TavoGraphics.h"
#include "TavoGsAttach.h"
#include "TavoSpaceIndexTree.h"

// The name lets a loader check that the module it opened is the graphics one.
extern "C" PVGRAPHICS_EXPORT const char *pvGraphicsModuleName()
{
    return "PvGraphics";
}

// --- The module object: its runtime classes, registered on load and deleted on unload ---

void PvGsModule::initializeModule()
{
    // The GS model gives database viewports their views, and takes them away, through the
    // application's attach functions.
    PvGsModelImpl::ViewAttachFunctions attach;
    attach.attachRecord = [](KtDbViewportTableRecord *record, KtDbDatabase *db,
                             ITavoGraphics *graphics) { AttachToGS(record, db, graphics); };
    attach.attachViewport = [](KtDbViewport *viewport, KtDbDatabase *db, ITavoGraphics *graphics) {
        AttachToGS(viewport, db, graphics);
    };
    attach.detachRecord = [](KtDbViewportTableRecord *record, ITavoGraphics *graphics) {
        DetachGSView(record, graphics);
    };
    attach.detachViewport = [](KtDbViewport *viewport, ITavoGraphics *graphics) {
        DetachGSView(viewport, graphics);
    };
    PvGsModelImpl::setViewAttachFunctions(attach);
    // What the views and devices ask of the application's graphics objects.
    TavoGraphics::fillHostServices(PvGsHostServices::instance());
    // The module is loaded by name once the runtime system runs; a program that links the
    // module starts before it, and then nothing is registered here.
    if (!KtRxModuleGlobal::GetInstance())
        return;
    // A fatal registration clash thrown out of a library's initialiser would end the process;
    // the class stays what the registry already holds.
    // The viewport object every view embeds, then the grid.
    try {
        (void)PvGiViewport::rxInit();
    } catch (const wchar_t *) {
    }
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
    // The linetype pattern walker's interface.
    try {
        (void)KtGiLinetypeApplier::rxInit();
    } catch (const wchar_t *) {
    }
    ktrxBuildClassHierarchy();
}

void PvGsModule::uninitializeModule()
{
    PvGsModelImpl::setViewAttachFunctions(PvGsModelImpl::ViewAttachFunctions());
    PvGsHostServices &host = PvGsHostServices::instance();
    host.syncCursorState = nullptr;
    host.activeGsView = nullptr;
    host.invalidateActiveGraphics = nullptr;
    host.maximizedViewportPadding = nullptr;
    host.selectSetSelect = nullptr;
    host.selectSetIsUnique = nullptr;
    host.selectSetCount = nullptr;
    host.selectSetInfoAt = nullptr;
    TavoSpaceIndexManager::releaseInstance();
    if (!KtRxModuleGlobal::GetInstance())
        return;
    deleteKtRxClass(KtGiLinetypeApplier::desc());
    deleteKtRxClass(TavoGrid::desc());
    deleteKtRxClass(PVGI_PLINE_HELPER::PvGi2dPolylineImpl::desc());
    deleteKtRxClass(PVGI_PLINE_HELPER::PvGiPolylineImpl::desc());
    deleteKtRxClass(PvGiPolyline::desc());
    deleteKtRxClass(PvGiViewport::desc());
}

namespace {

PvGsModule s_pvGsModule;

} // namespace

// --- end of the module object ---

// The application makes the graphics manager of each drawing view through this export.
extern "C" PVGRAPHICS_EXPORT ITavoGsManager *CreateTavoGsManager()
{
    return new PvGsManagerImpl;
}

// The application measures MText extents with the world draw this export makes.
extern "C" PVGRAPHICS_EXPORT KtGiWorldDraw *CreateGlobalWorldDrawForMtext()
{
    return new PvGiWorldDrawImpl;
}

// The font engine of the database library makes its TrueType fonts through this export.
extern "C" PVGRAPHICS_EXPORT KtFont *CreateTrueTypeFont()
{
    return new KtTrueTypeFontFT;
}

// The application reaches the drawing settings of a device it drives (the plot manager's print
// device) through this export: the device's "Environment" property, stored with the defaults
// first when the device has none. Null for null or a device of no kind made here.
extern "C" PVGRAPHICS_EXPORT PvGsEnvironment *EnsureDeviceEnvironment(ITavoGsDevice *device)
{
    auto *impl = dynamic_cast<PvGsDeviceImpl *>(device);
    return impl ? &PvGsEnsureEnvironment(impl->properties()) : nullptr;
}
