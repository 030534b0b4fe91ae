// The clip levels of a world draw. No boundary is pushed yet, so nothing reaches them.

#include "PvGiClipStack.h"

PvGiClipStack::PvGiClipStack(PvGiClipStack *parent) : m_pParent(parent) {}

void PvGiClipStack::clip3DPolygon(PvGiWorldDrawImpl *, int, const KtGePoint3d *,
                                  const KtGeVector3d *, const KtGeVector3d *)
{}
