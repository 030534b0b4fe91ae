// How a 2D or 3D facade holds its implementation: the rules both facade roots share.
#pragma once

#include "KtArray.h"
#include "KtGeImpEntity3d.h"
#include "PvAssert.h"

#include <utility>

namespace KtGeFacadeBinding {

/// Lets go of the held implementation: deletes it when owned and held by nothing else (an
/// offset curve may still refer to it, and then deletes it in the end), otherwise only forgets
/// that this facade stands for it. The pointer becomes null.
template <class Facade> void release(Facade *facade, KtGeImpEntity3d *&impl, int ownImpl)
{
    if (impl) {
        impl->unbindApiGeEntity(facade);
        if (ownImpl == 1)
            KtGeImpEntity3d::releaseOwned(impl);
    }
    impl = nullptr;
}

/// Binds an owned copy of source's implementation to the facade; nothing when source has none.
template <class Facade>
void bindCopy(Facade *facade, KtGeImpEntity3d *&impl, int &ownImpl, const KtGeImpEntity3d *source)
{
    if (!source)
        return;
    impl = source->copy();
    impl->setApiGeEntity(facade);
    ownImpl = 1;
}

/// Binds a freshly made implementation to the facade: stamps its type id, records the facade and
/// makes the facade its owner. Returns made.
template <class Facade, class Imp>
Imp *adopt(Facade *facade, KtGeImpEntity3d *&impl, int &ownImpl, KtGe::EntityId type, Imp *made)
{
    made->setApiGeEntityAndTypeId(facade, type);
    impl = made;
    ownImpl = 1;
    return made;
}

/// Makes an Imp from args and binds it to the facade as adopt() does. Returns the new Imp.
template <class Imp, class Facade, class... Args>
Imp *bindNew(Facade *facade, KtGeImpEntity3d *&impl, int &ownImpl, KtGe::EntityId type,
             Args &&...args)
{
    return adopt(facade, impl, ownImpl, type, new Imp(std::forward<Args>(args)...));
}

/// A facade's implementation as the Imp class that the facade's type guarantees (the typed
/// accessor of every facade source).
template <class Imp> Imp *imp(KtGeImpEntity3d *impl)
{
    PV_ASSERT(impl && "geometry facade without an implementation");
    return static_cast<Imp *>(impl);
}

template <class Imp> const Imp *imp(const KtGeImpEntity3d *impl)
{
    PV_ASSERT(impl && "geometry facade without an implementation");
    return static_cast<const Imp *>(impl);
}

/// The implementation of another facade, as the Imp class its type guarantees; null when that
/// facade has none.
template <class Imp, class Facade> Imp *impOf(Facade &facade)
{
    return static_cast<Imp *>(KtGeImpEntity3d::getImpl(&facade));
}

template <class Imp, class Facade> const Imp *impOf(const Facade &facade)
{
    return static_cast<const Imp *>(KtGeImpEntity3d::getImpl(&facade));
}

/// Wraps the implementations appended from index first on in new owning facades of kind Entity.
template <class Entity> void wrapCreated(KtArray<void *> &list, int first)
{
    for (int i = first; i < list.length(); ++i) {
        auto *imp = static_cast<KtGeImpEntity3d *>(list[i]);
        list[i] = imp ? new Entity(imp) : nullptr;
    }
}

/// Replaces the implementations that an explode() appended from index first on with facades of
/// kind Entity: a new piece gets an owning facade; an existing one the facade that
/// existingFacade(imp) names or, when it names none, a wrapper that does not own the piece,
/// flagged so that the caller frees the wrapper (an owning one would delete the piece under its
/// owner).
template <class Entity, class ExistingFacade>
void wrapExploded(KtArray<void *> &curves, KtArray<int> &isNew, int first,
                  ExistingFacade existingFacade)
{
    for (int i = first; i < curves.length(); ++i) {
        auto *imp = static_cast<KtGeImpEntity3d *>(curves[i]);
        if (!imp)
            continue;
        if (i < isNew.length() && isNew[i] != 0) {
            curves[i] = new Entity(imp);
            continue;
        }
        if (void *facade = existingFacade(imp)) {
            curves[i] = facade;
            continue;
        }
        curves[i] = new Entity(*imp, 0);
        if (i < isNew.length())
            isNew[i] = 1;
    }
}

} // namespace KtGeFacadeBinding
