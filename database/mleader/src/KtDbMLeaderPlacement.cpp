// Placing a multileader: moves, plane, connection points and the entity protocol.

#include "KtDbMLeaderImp.h"

Tavo::ErrorStatus KtDbMLeaderImp::moveMLeader(const KtGeVector3d &, KtDbMLeader::MoveType, bool)
{
    return Tavo::eNotImplementedYet;
}

KtGePlane KtDbMLeaderImp::plane() const
{
    return KtGePlane::kXYPlane;
}

void KtDbMLeaderImp::setPlane(const KtGePlane &) {}

Tavo::ErrorStatus KtDbMLeaderImp::connectionPoint(const KtGeVector3d &, KtGePoint3d &,
                                                  KtDbMLeaderStyle::TextAttachmentDirection) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::connectionPoint(const KtGeVector3d &, KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setBlockPosition(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setTextLocation(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setToleranceLocation(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getToleranceLocation(KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getContentGeomExtents(KtDbExtents &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getTransformedCopy(const KtGeMatrix3d &xform,
                                                     KtDbEntity *&copy) const
{
    return KtDbEntityImp::getTransformedCopy(xform, copy);
}

void KtDbMLeaderImp::gripStatus(KtDb::GripStat) {}

Tavo::ErrorStatus KtDbMLeaderImp::getGripEntityUCS(const void *, KtGeVector3d &, KtGePoint3d &,
                                                   KtGeVector3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::highlight(const KtDbFullSubentPath &, bool) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::unhighlight(const KtDbFullSubentPath &, bool) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getClassID(_GUID *classId) const
{
    return KtDbEntityImp::getClassID(classId);
}

Tavo::ErrorStatus KtDbMLeaderImp::subGetClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setContextDataManager(void *)
{
    return Tavo::eNotImplementedYet;
}

void *KtDbMLeaderImp::getContextDataManager() const
{
    return m_contextDataManager;
}

Tavo::ErrorStatus KtDbMLeaderImp::setContextObjectBlockPosition(const KtGeVector3d &,
                                                                KtDbMLeader::MoveType,
                                                                KtDbMLeaderObjectContextData *,
                                                                bool)
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbMLeaderImp::getToleranceLocation(KtDbMLeaderObjectContextData *) const
{
    return KtGePoint3d::kOrigin;
}

KtGePoint3d KtDbMLeaderImp::recomputePosition(KtDbMLeaderObjectContextData *) const
{
    return KtGePoint3d::kOrigin;
}

Tavo::ErrorStatus KtDbMLeaderImp::calcBlockReferenceWidth(KtGePoint3d &, KtGePoint3d &,
                                                          KtDbMLeaderObjectContextData *,
                                                          bool) const
{
    return Tavo::eNotImplementedYet;
}

KtCmColor KtDbMLeaderImp::getLayerColor(const KtCmColor &color, const KtDbObjectId &) const
{
    return color;
}

KtCmEntityColor KtDbMLeaderImp::ktcmGetLayerColorTableColor(KtDbGlobals *, int,
                                                            const KtDbObjectId &)
{
    return KtCmEntityColor();
}

void KtDbMLeaderImp::resolveColor(KtCmEntityColor &out, const KtCmEntityColor &in)
{
    out = in;
}
