// The clip levels of a world draw. No boundary is pushed yet, so nothing reaches them.

#include "PvGiClipStack.h"

PvGiClipStack::PvGiClipStack(PvGiClipStack *parent) : m_pParent(parent) {}

int PvGiClipStack::clipTextExtent(int, const KtGePoint3d *, const KtGeVector3d *,
                                  const KtGeVector3d *, int)
{
    return 1;
}
