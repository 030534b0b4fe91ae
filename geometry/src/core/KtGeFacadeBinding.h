// How a 2D or 3D facade holds its implementation: the rules both facade roots share.
#pragma once

#include "KtGeImpEntity3d.h"

namespace KtGeFacadeBinding {

/// Lets go of the held implementation: deletes it when owned, otherwise only forgets that this
/// facade stands for it. The pointer becomes null.
template <class Facade> void release(Facade *facade, KtGeImpEntity3d *&impl, int ownImpl)
{
    if (impl) {
        if (ownImpl == 1)
            delete impl;
        else
            impl->unbindApiGeEntity(facade);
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

} // namespace KtGeFacadeBinding
