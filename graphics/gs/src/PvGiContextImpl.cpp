// The drawing context and the world draw's switches.

#include "PvGiContextImpl.h"

PvGiContextImpl::~PvGiContextImpl() = default;

PvGiWorldDrawImpl::~PvGiWorldDrawImpl() = default;

PvDoDisplayObject *PvGiWorldDrawImpl::internalDraw(KtGiDrawable *, unsigned int &flags, bool)
{
    flags = 0;
    return nullptr;
}
