// Keeps the linetype and the fill type of a world draw's traits for the span of a scope.
#include "CAutoSaveLineType.h"

#include "KtGiSubEntityTraits.h"
#include "KtGiTypes.h"
#include "KtGiWorldDraw.h"

CAutoSaveLineType::CAutoSaveLineType(KtGiWorldDraw *worldDraw)
    : m_pWorldDraw(worldDraw), m_savedFillType(kKtGiFillNever)
{
    if (!m_pWorldDraw)
        return;
    KtGiSubEntityTraits &traits = m_pWorldDraw->subEntityTraits();
    m_savedLineType = traits.lineTypeId();
    if (!m_savedLineType.isNull())
        traits.setLineType(KtDbObjectId());
    m_savedFillType = traits.fillType();
}

CAutoSaveLineType::~CAutoSaveLineType()
{
    if (!m_pWorldDraw)
        return;
    KtGiSubEntityTraits &traits = m_pWorldDraw->subEntityTraits();
    if (!m_savedLineType.isNull())
        traits.setLineType(m_savedLineType);
    // Text output switches the fill type on and off; undo that too.
    traits.setFillType(static_cast<KtGiFillType>(m_savedFillType));
}
