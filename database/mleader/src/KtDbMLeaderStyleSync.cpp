// A multileader following its style: synchronisation, overrides and scale.

#include "KtDbMLeaderImp.h"

Tavo::ErrorStatus
KtDbMLeaderImp::setTextAttachmentDirection(KtDbMLeaderStyle::TextAttachmentDirection)
{
    return Tavo::eNotImplementedYet;
}

KtDbMLeaderStyle::TextAttachmentDirection KtDbMLeaderImp::textAttachmentDirection() const
{
    return m_textAttachmentDirection;
}

Tavo::ErrorStatus KtDbMLeaderImp::setMLeaderStyle(KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}

KtDbObjectId KtDbMLeaderImp::MLeaderStyle() const
{
    return m_mleaderStyleId;
}

Tavo::ErrorStatus KtDbMLeaderImp::getOverridedMLeaderStyle(KtDbMLeaderStyle &)
{
    return Tavo::eNotImplementedYet;
}

void KtDbMLeaderImp::modified(const KtDbObject *dbObj)
{
    KtDbEntityImp::modified(dbObj);
}

Tavo::ErrorStatus KtDbMLeaderImp::setScale(double)
{
    return Tavo::eNotImplementedYet;
}

double KtDbMLeaderImp::scale() const
{
    return m_scale;
}

Tavo::ErrorStatus KtDbMLeaderImp::updateContentScale(KtDbMLeaderObjectContextData *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::postMLeaderToDb(KtDbDatabase *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::updateLeaderLinePosition()
{
    return Tavo::eNotImplementedYet;
}
