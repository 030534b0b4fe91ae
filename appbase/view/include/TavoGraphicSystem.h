// The graphics module as the application binds it: loaded by name at run time and reached only
// through the objects its factories make.
#pragma once

#include "PvAppBaseExport.h"

class ITavoDynLoadedModule;
class ITavoGsDevice;
class ITavoGsManager;
class KtFont;
class KtGiWorldDraw;
class PvGsEnvironment;

/// The process-wide binding of the graphics module and its entry points. Everything runs on
/// the UI thread; nothing is locked.
class PVAPPBASE_EXPORT TavoGraphicSystem
{
public:
    TavoGraphicSystem() = delete;

    /// Binds the module registered (or loadable as an internal module) under name, through the
    /// dynamic module manager. True when this call leaves a module bound; false for a null or
    /// empty name, while a module is bound already (the first binding stays), without a module
    /// manager, or when the module cannot be loaded.
    static bool initialize(const wchar_t *name);
    /// Unloads the bound module through the module manager and forgets it with the factories'
    /// entry points; nothing while none is bound.
    static void uninitialize();
    /// Whether a module is bound.
    static bool isInitialized();

    /// A new GS manager of the bound module, owned by the caller; null when no module is bound
    /// or it has no such factory.
    static ITavoGsManager *createTavoGsManager();
    /// The module's world draw for measuring MText, owned by the caller; null likewise.
    static KtGiWorldDraw *createKtGiWorldDrawForMText();
    /// The module's TrueType font object, owned by the caller; null likewise.
    static KtFont *createKtTrueTypeFont();
    /// The drawing-settings environment of a device of the bound module (its "Environment"
    /// property), which the module first stores with its defaults when the device has none;
    /// owned by the device. Null for null, when no module is bound or it has no such entry.
    static PvGsEnvironment *ensureDeviceEnvironment(ITavoGsDevice *device);

private:
    /// The bound module while the module manager still holds it under the bound name; a module
    /// unloaded behind the binding's back releases the binding.
    static ITavoDynLoadedModule *boundModule();

    static ITavoDynLoadedModule *s_module;
    static wchar_t *s_moduleName;
};
