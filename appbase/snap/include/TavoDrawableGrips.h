// Showing and taking off the grips of drawables: what the pickfirst process asks whenever its set
// changes.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

#include <functional>

class KtDbObjectId;
class KtGiDrawable;
class TavoSelectSet;

/// Shows the grips of the entities of set (clearFirst: every grip is taken off first).
PVAPPBASE_EXPORT Tavo::ErrorStatus AddDrawableGrips(const TavoSelectSet *set, bool clearFirst);
/// Shows the grips of drawable.
PVAPPBASE_EXPORT Tavo::ErrorStatus AddDrawableGrips(KtGiDrawable *drawable);
/// Shows the grips of the object id.
PVAPPBASE_EXPORT Tavo::ErrorStatus AddDrawableGrips(const KtDbObjectId &id);
/// Takes the grips of the entities of set off.
PVAPPBASE_EXPORT Tavo::ErrorStatus RemoveDrawableGrips(const TavoSelectSet *set);
/// Takes the grips of drawable off.
PVAPPBASE_EXPORT Tavo::ErrorStatus RemoveDrawableGrips(KtGiDrawable *drawable);
/// Takes the grips of the object id off.
PVAPPBASE_EXPORT Tavo::ErrorStatus RemoveDrawableGrips(const KtDbObjectId &id);

/// Until the views keep grips, each function above answers through its hook here when one is
/// set, and otherwise eOk without drawing anything. Tests set the hooks they need and clear them
/// again.
struct PVAPPBASE_EXPORT TavoDrawableGripHooks
{
    std::function<Tavo::ErrorStatus(const TavoSelectSet *, bool)> addSet;
    std::function<Tavo::ErrorStatus(KtGiDrawable *)> addDrawable;
    std::function<Tavo::ErrorStatus(const KtDbObjectId &)> addId;
    std::function<Tavo::ErrorStatus(const TavoSelectSet *)> removeSet;
    std::function<Tavo::ErrorStatus(KtGiDrawable *)> removeDrawable;
    std::function<Tavo::ErrorStatus(const KtDbObjectId &)> removeId;
};

/// The hooks of the grip functions; all empty at start.
PVAPPBASE_EXPORT TavoDrawableGripHooks &tavoDrawableGripHooks();
