// Drawing a multileader: content, leader lines, arrowheads and doglegs.

#include "KtDbMLeaderImp.h"

bool KtDbMLeaderImp::worldDraw(KtGiWorldDraw *)
{
    return true;
}

void KtDbMLeaderImp::viewportDraw(KtGiViewportDraw *) {}

Tavo::ErrorStatus KtDbMLeaderImp::setEnableAnnotationScale(bool)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbMLeaderImp::enableAnnotationScale() const
{
    return m_enableAnnotationScale;
}

KtGeVector3d KtDbMLeaderImp::normal() const
{
    return KtGeVector3d::kZAxis;
}
