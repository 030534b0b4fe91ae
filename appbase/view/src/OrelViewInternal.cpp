/*
 * Stands in the place of a view behind the internal view interface, with only a drawing surface of
 * its own. Its queries answer false or null and its notifications do nothing, so callers can go
 * through the interface without a separate case.
 */
#include "OrelViewInternal.h"

#include "UdGsDrawingSurface.h"

IOrelViewInternal::~IOrelViewInternal() = default;

OrelViewInternal::OrelViewInternal() : m_pSurface(new UdGsDrawingSurfaceImpl()) {}

OrelViewInternal::~OrelViewInternal()
{
    delete m_pSurface;
}

// The surface belongs to this object and is deleted in its destructor, so the pointer must not
// outlive the view.
UdGsDrawingSurface *OrelViewInternal::getDrawingSurface()
{
    return m_pSurface;
}

void OrelViewInternal::switchToPSpaceVP() {}

void OrelViewInternal::switchToMViewVP() {}

IOrelDocInternal *OrelViewInternal::getDocInternalInterface()
{
    return nullptr;
}

bool OrelViewInternal::isDraggingMode()
{
    return false;
}

bool OrelViewInternal::loadDragger(IOrelDragger *)
{
    return false;
}

bool OrelViewInternal::isCurrentDragger(IOrelDragger *)
{
    return false;
}

IOrelDragger *OrelViewInternal::getCurrentDragger()
{
    return nullptr;
}

KtDbObjectId OrelViewInternal::lastActiveViewport()
{
    return KtDbObjectId::kNull;
}

IOrelGripPointManager *OrelViewInternal::getGripPointManager()
{
    return nullptr;
}

bool OrelViewInternal::isActive()
{
    return false;
}

// The point is not written, so it may be read only after a result of true.
bool OrelViewInternal::getLastLBDownPoint(KtGsDCPoint &)
{
    return false;
}

// Both arguments keep the values the caller gave them, so they should be initialised beforehand.
void OrelViewInternal::getSize(int &, int &) {}

void OrelViewInternal::setNeedRedraw(bool) {}

bool OrelViewInternal::needRedraw()
{
    return false;
}

void OrelViewInternal::fireViewChanged() {}

void OrelViewInternal::postUpdateUIControls() {}

void OrelViewInternal::asynhSelectiveRegen(KtDbBlockTableRecord *, const KtDbObjectId &,
                                           UdSelectiveRegenEvent)
{}

void OrelViewInternal::synhSelectiveRegen(KtDbBlockTableRecord *, const KtDbObjectId &,
                                          UdSelectiveRegenEvent)
{}

void OrelViewInternal::getLastCursorPosition() {}
