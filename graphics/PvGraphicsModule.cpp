// What the graphics module exports besides its classes, and what runs when it is loaded.

#include "KtRxClass.h"
#include "KtRxClassImp.h"
#include "KtRxModuleGlobal.h"
#include "PvGraphics.h"
#include "PvGsHostServices.h"
#include "PvGsModelImpl.h"
#include "PvGsModule.h"
#include "TavoGraphics.h"
#include "TavoGsAttach.h"
#include "TavoSpaceIndexTree.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

// The name lets a loader check that the module it opened is the graphics one.
extern "C" PVGRAPHICS_EXPORT const char *pvGraphicsModuleName()
{
    return "PvGraphics";
}

// --- The module object: its runtime classes, registered on load and deleted on unload ---

namespace {

// The module's runtime classes, each parent before its children.
struct PvGsModuleClass
{
    const wchar_t *name;
    KtRxClass *(*rxInit)();
};

const PvGsModuleClass kPvGsModuleClasses[] = {
        // The viewport object every view embeds, then the grid.
        {L"PvGiViewport", &PvGiViewport::rxInit},
        {L"TavoGrid", &TavoGrid::rxInit},
        // The polyline adapters: the interface before the classes below it.
        {L"PvGiPolyline", &PvGiPolyline::rxInit},
        {L"PvGiPolylineImpl", &PVGI_PLINE_HELPER::PvGiPolylineImpl::rxInit},
        {L"PvGi2dPolylineImpl", &PVGI_PLINE_HELPER::PvGi2dPolylineImpl::rxInit},
        // The linetype pattern walker's interface.
        {L"KtGiLinetypeApplier", &KtGiLinetypeApplier::rxInit},
};

constexpr std::size_t kPvGsModuleClassCount = std::size(kPvGsModuleClasses);

// What this copy of the module registered, and so deletes when it goes. A class registered
// already under the name (by the database, or by another copy of the module) stays its owner's.
KtRxClass *s_pvGsOwnClasses[kPvGsModuleClassCount] = {};

// The parents the module's classes derive from come with the database library's start-up.
bool pvGsModuleParentsRegistered()
{
    return ktrxFindClass(L"AcGiViewport") && ktrxFindClass(L"AcGiDrawable");
}

bool registerPvGsModuleClasses()
{
    if (!KtRxModuleGlobal::GetInstance() || !pvGsModuleParentsRegistered())
        return false;
    for (std::size_t i = 0; i < kPvGsModuleClassCount; ++i) {
        const PvGsModuleClass &entry = kPvGsModuleClasses[i];
        KtRxClass *registered = ktrxFindClass(entry.name);
        if (registered && registered == s_pvGsOwnClasses[i])
            continue;
        s_pvGsOwnClasses[i] = nullptr;
        if (registered)
            continue;
        // A fatal registration error thrown out of a library's initialiser would end the
        // process; the class is then left unregistered.
        try {
            s_pvGsOwnClasses[i] = entry.rxInit();
        } catch (const wchar_t *) {
        }
    }
    try {
        ktrxBuildClassHierarchy();
    } catch (const wchar_t *) {
    }
    return true;
}

} // namespace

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
    // Loaded by name, the module comes after the runtime system and the database's classes and
    // registers at once. A program that links the module runs this before either exists; the
    // classes then register with the database's start-up.
    (void)ktrxRegisterClassesWhenReady(&registerPvGsModuleClasses);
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
    ktrxForgetPendingClasses(&registerPvGsModuleClasses);
    if (!KtRxModuleGlobal::GetInstance()) {
        std::fill(std::begin(s_pvGsOwnClasses), std::end(s_pvGsOwnClasses), nullptr);
        return;
    }
    bool doomed = false;
    for (std::size_t i = kPvGsModuleClassCount; i-- > 0;) {
        KtRxClass *own = s_pvGsOwnClasses[i];
        s_pvGsOwnClasses[i] = nullptr;
        if (own && ktrxFindClass(kPvGsModuleClasses[i].name) == own) {
            deleteKtRxClass(own);
            doomed = true;
        }
    }
    // The classes go now, not with the next plug-in unload: the module's code, which their
    // cached descriptors live in, goes with this library, and a later load of it registers the
    // same names afresh.
    if (!doomed)
        return;
    try {
        KtRxClassImp::destroyDoomedRxClasses(true);
    } catch (const wchar_t *) {
    }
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
