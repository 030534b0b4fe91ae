#include "TavoDrawableGrips.h"

TavoDrawableGripHooks &tavoDrawableGripHooks()
{
    static TavoDrawableGripHooks hooks;
    return hooks;
}

Tavo::ErrorStatus AddDrawableGrips(const TavoSelectSet *set, bool clearFirst)
{
    const TavoDrawableGripHooks &hooks = tavoDrawableGripHooks();
    return hooks.addSet ? hooks.addSet(set, clearFirst) : Tavo::eOk;
}

Tavo::ErrorStatus AddDrawableGrips(KtGiDrawable *drawable)
{
    const TavoDrawableGripHooks &hooks = tavoDrawableGripHooks();
    return hooks.addDrawable ? hooks.addDrawable(drawable) : Tavo::eOk;
}

Tavo::ErrorStatus AddDrawableGrips(const KtDbObjectId &id)
{
    const TavoDrawableGripHooks &hooks = tavoDrawableGripHooks();
    return hooks.addId ? hooks.addId(id) : Tavo::eOk;
}

Tavo::ErrorStatus RemoveDrawableGrips(const TavoSelectSet *set)
{
    const TavoDrawableGripHooks &hooks = tavoDrawableGripHooks();
    return hooks.removeSet ? hooks.removeSet(set) : Tavo::eOk;
}

Tavo::ErrorStatus RemoveDrawableGrips(KtGiDrawable *drawable)
{
    const TavoDrawableGripHooks &hooks = tavoDrawableGripHooks();
    return hooks.removeDrawable ? hooks.removeDrawable(drawable) : Tavo::eOk;
}

Tavo::ErrorStatus RemoveDrawableGrips(const KtDbObjectId &id)
{
    const TavoDrawableGripHooks &hooks = tavoDrawableGripHooks();
    return hooks.removeId ? hooks.removeId(id) : Tavo::eOk;
}
