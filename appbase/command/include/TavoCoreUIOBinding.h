// The application's end of the user-input module: its factory bound through the module's
// exports, and the hooks the application lends the input objects so that a document fiber
// waits in the application fiber and is resumed from it.
#pragma once

#include "ITavoCoreUserIO.h"
#include "PvAppBaseExport.h"

/// Sets the hooks every input object uses, or clears them with null; a bound factory takes them
/// at once. The runtime contexts install them: waiting leaves the document fiber for the
/// application fiber, resuming switches back to the active document's fiber.
PVAPPBASE_EXPORT void tavoSetCoreUIOHooks(const TavoCoreUIO::Hooks *hooks);

/// The hooks set last (all null at first).
PVAPPBASE_EXPORT const TavoCoreUIO::Hooks &tavoCoreUIOHooks();

/// The application's hooks, through the active document's runtime context: only its document
/// fiber waits, leaving for the application fiber; resuming switches back from the application
/// fiber to it. Without an active document's runtime context nothing waits or resumes.
PVAPPBASE_EXPORT TavoCoreUIO::Hooks tavoRuntimeContextCoreUIOHooks();

/// Calls the module's "GetTavoCoreUIOFactory" export and lends the factory the hooks. Null when
/// the export is null or answers null. The factory is the one `tavoBoundCoreUIOFactory` gives
/// until it is unbound.
PVAPPBASE_EXPORT ITavoCoreUIOFactory *tavoBindCoreUIOFactory(PvGetTavoCoreUIOFactoryFn getFactory);

/// The bound factory, null when none is.
PVAPPBASE_EXPORT ITavoCoreUIOFactory *tavoBoundCoreUIOFactory();

/// Ends a factory at shut-down: its hooks are withdrawn and "DestroyTavoCoreUIOFactory" is
/// called when the module has it. Null changes nothing.
PVAPPBASE_EXPORT void tavoUnbindCoreUIOFactory(ITavoCoreUIOFactory *factory,
                                               PvDestroyTavoCoreUIOFactoryFn destroyFactory);

/// Lets the reading fiber of the active document read what was just queued (the resume hook).
/// False when no factory is bound or it has no resume hook.
PVAPPBASE_EXPORT bool tavoResumeCoreUIOReader();
