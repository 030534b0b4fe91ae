/*
 * Each of these draw objects is its own geometry sink: the accessors cast away const and return
 * the object they are called on.
 */
#include "PvGiWorldDrawBase.h"

PvGiWorldDrawBase::~PvGiWorldDrawBase() = default;

KtGiWorldGeometry &PvGiWorldDrawBase::geometry() const
{
    return tavoGeometry();
}

TavoGiWorldGeometry &PvGiWorldDrawBase::tavoGeometry() const
{
    return *const_cast<PvGiWorldDrawBase *>(this);
}

PvGiViewportDrawBase::~PvGiViewportDrawBase() = default;

KtGiViewportGeometry &PvGiViewportDrawBase::geometry() const
{
    return *const_cast<PvGiViewportDrawBase *>(this);
}
