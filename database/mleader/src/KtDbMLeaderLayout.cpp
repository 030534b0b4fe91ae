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

Tavo::ErrorStatus KtDbMLeaderImp::recomputeContentPosition(KtDbMLeaderObjectContextData *,
                                                           KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbMLeaderImp::recomputeTextLocation(KtDbObjectContextData *) const
{
    return KtGePoint3d::kOrigin;
}

void KtDbMLeaderImp::recomputeMultiLeaderLine(KtDbMLeaderObjectContextData *) {}

void KtDbMLeaderImp::recomputeLayout(KtDbMLeaderObjectContextData *) {}

Tavo::ErrorStatus
KtDbMLeaderImp::setObjectContextTextAttachmentType(KtDbMLeaderObjectContextData *,
                                                   KtDbMLeaderStyle::TextAttachmentType,
                                                   KtDbMLeaderStyle::LeaderDirectionType)
{
    return Tavo::eNotImplementedYet;
}

double KtDbMLeaderImp::calcContentWidth(KtDbMLeaderObjectContextData *) const
{
    return 0.0;
}

double KtDbMLeaderImp::getLandingGapRelateToTextAlignmentDir(KtDbMLeaderObjectContextData *) const
{
    return 0.0;
}

int KtDbMLeaderImp::adjustAttachmentPoint(KtDbMLeaderObjectContextData *) const
{
    return 1;
}
