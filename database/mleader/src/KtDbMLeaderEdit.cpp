// Editing a multileader: leaders, leader lines, vertices and their properties.

#include "KtDbMLeaderImp.h"

Tavo::ErrorStatus KtDbMLeaderImp::getLeaderIndexes(KtArray<int> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::addLeader(int &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::removeLeader(int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getLeaderLineIndexes(KtArray<int> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getLeaderIndex(int, int &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getLeaderLineIndexes(int, KtArray<int> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::addLeaderLine(int, int &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::addLeaderLine(const KtGePoint3d &, int &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::removeLeaderLine(int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::removeLeaderLineRefAssoc(int) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::addFirstVertex(int, const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::removeFirstVertex(int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getFirstVertex(int, KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setFirstVertex(int, const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::addLastVertex(int, const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::removeLastVertex(int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getLastVertex(int, KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setLastVertex(int, const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::numVertices(int, int &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setVertex(int, int, const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getVertex(int, int, KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setDoglegDirection(int, const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getDoglegDirection(int, KtGeVector3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setLandingGap(double)
{
    return Tavo::eNotImplementedYet;
}

double KtDbMLeaderImp::landingGap() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbMLeaderImp::setEnableLanding(bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setEnableDogleg(bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setDoglegLength(double)
{
    return Tavo::eNotImplementedYet;
}

double KtDbMLeaderImp::doglegLength() const
{
    return m_doglegLength;
}

Tavo::ErrorStatus KtDbMLeaderImp::setDoglegLength(int, double)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::doglegLength(int, double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setLeaderLineType(KtDbMLeaderStyle::LeaderType)
{
    return Tavo::eNotImplementedYet;
}

KtDbMLeaderStyle::LeaderType KtDbMLeaderImp::leaderLineType() const
{
    return m_leaderLineType;
}

Tavo::ErrorStatus KtDbMLeaderImp::setLeaderLineType(int, KtDbMLeaderStyle::LeaderType)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getLeaderLineType(int, KtDbMLeaderStyle::LeaderType &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setLeaderLineColor(const KtCmColor &)
{
    return Tavo::eNotImplementedYet;
}

KtCmColor KtDbMLeaderImp::leaderLineColor() const
{
    return m_leaderLineColor;
}

Tavo::ErrorStatus KtDbMLeaderImp::setLeaderLineColor(int, const KtCmColor &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getLeaderLineColor(int, KtCmColor &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setLeaderLineTypeId(KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}

KtDbObjectId KtDbMLeaderImp::leaderLineTypeId() const
{
    return m_leaderLineTypeId;
}

Tavo::ErrorStatus KtDbMLeaderImp::setLeaderLineTypeId(int, KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getLeaderLineTypeId(int, KtDbObjectId &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setLeaderLineWeight(KtDb::LineWeight)
{
    return Tavo::eNotImplementedYet;
}

KtDb::LineWeight KtDbMLeaderImp::leaderLineWeight() const
{
    return m_leaderLineWeight;
}

Tavo::ErrorStatus KtDbMLeaderImp::setLeaderLineWeight(int, KtDb::LineWeight)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getLeaderLineWeight(int, KtDb::LineWeight &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setArrowSymbolId(KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}

KtDbObjectId KtDbMLeaderImp::arrowSymbolId() const
{
    return m_arrowSymbolId;
}

Tavo::ErrorStatus KtDbMLeaderImp::setArrowSymbolId(int, KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getArrowSymbolId(int, KtDbObjectId &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setArrowSize(double)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setArrowSize(int, double)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getArrowSize(int, double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::addLeader(KtDbMLeaderObjectContextData *, int &leaderIndex,
                                            KtDbMLeaderStyle::TextAttachmentDirection)
{
    leaderIndex = -1;
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::removeLeader(KtDbMLeaderObjectContextData *, ML_LeaderRoot *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::setLeaderLineBaseVector(KtDbMLeaderObjectContextData *,
                                                          ML_LeaderRoot *, const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

KtDbMLeaderStyle::LeaderDirectionType
KtDbMLeaderImp::baseVectorAxisDirectionReleation(const ML_LeaderRoot *) const
{
    return KtDbMLeaderStyle::kDirectionUnknown;
}

KtDbMLeaderStyle::LeaderDirectionType
KtDbMLeaderImp::calcLeaderType(const KtDbMLeaderObjectContextData *,
                               KtDbMLeaderStyle::TextAttachmentDirection,
                               const KtGeVector3d &) const
{
    return KtDbMLeaderStyle::kDirectionUnknown;
}

KtGeVector3d KtDbMLeaderImp::getXDirection(KtDbMLeaderStyle::LeaderDirectionType) const
{
    return KtGeVector3d::kXAxis;
}

bool KtDbMLeaderImp::isCodirectionalToAxis(const KtGeVector3d &) const
{
    return false;
}

bool KtDbMLeaderImp::dotAxis(const KtGeVector3d &) const
{
    return false;
}

KtGeVector3d KtDbMLeaderImp::lastVertexOffset(const ML_LeaderRoot *) const
{
    return KtGeVector3d(0.0, 0.0, 0.0);
}
