// The multileader's layout: content position, landing points and transformation.

#include "KtDbMLeaderImp.h"

Tavo::ErrorStatus KtDbMLeaderImp::transformBy(const KtGeMatrix3d &)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbMLeaderImp::hasContent() const
{
    return false;
}

Tavo::ErrorStatus KtDbMLeaderImp::recomputeBreakPoints()
{
    return Tavo::eNotImplementedYet;
}

bool KtDbMLeaderImp::enableDogleg() const
{
    return m_enableDogleg;
}

KtDbMLeaderStyle::ContentType KtDbMLeaderImp::contentType() const
{
    return m_contentType;
}

int KtDbMLeaderImp::numLeaderLines() const
{
    return 0;
}

Tavo::ErrorStatus KtDbMLeaderImp::getTextLocation(KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getBlockPosition(KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}
