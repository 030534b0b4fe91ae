// The current annotation scale of the header.

#include "KtDbAnnotationScale.h"
#include "KtDbHeaderVar.h"

KtDbAnnotationScale *KtDbHeaderVar::cannoscale() const
{
    auto *scale = new KtDbAnnotationScale;
    if (m_pCannoscale)
        (void)scale->copyFrom(m_pCannoscale);
    return scale;
}

Tavo::ErrorStatus KtDbHeaderVar::setCannoscale(KtDbAnnotationScale *scale)
{
    if (!scale)
        return Tavo::eInvalidInput;
    if (scale == m_pCannoscale)
        return Tavo::eOk;
    // The header keeps a copy of its own, so the caller may delete its object at once.
    if (!m_pCannoscale)
        m_pCannoscale = new KtDbAnnotationScale;
    return m_pCannoscale->copyFrom(scale);
}
