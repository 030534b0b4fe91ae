// The vertex base: flags, position, the subclass marker and intersection as a point.

#include "KtDbVertex.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbPoint.h"
#include "KtDbSystemInternals.h"
#include "KtDbVertexImp.h"
#include "KtGePlane.h"
#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbVertex, KtDbEntity, L"AcDbVertex", L"AcDbEntity", 0, 0, 0, nullptr, nullptr,
                  nullptr)

KtDbVertex::KtDbVertex() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbVertexImp(this));
}

KtDbVertex::KtDbVertex(KtDbSystemInternals *)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbVertex::~KtDbVertex() = default;

KtDbVertexImp::KtDbVertexImp(KtDbObject *facade) : KtDbEntityImp(facade) {}

KtDbVertexImp::~KtDbVertexImp() = default;

Tavo::ErrorStatus KtDbVertexImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->atSubclassData(L"AcDbVertex");
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbVertexImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbVertex");
    return filer->filerStatus();
}

void KtDbVertexImp::dwgInFlagsAndPosition(KtDbDwgFiler *filer)
{
    unsigned char flags = 0;
    (void)filer->readUInt8(&flags);
    m_vertexFlags = flags;
    KtGePoint3d position;
    (void)filer->readPoint3d(&position);
    m_position = position;
}

void KtDbVertexImp::dwgOutFlagsAndPosition(KtDbDwgFiler *filer) const
{
    (void)filer->writeUInt8(m_vertexFlags);
    (void)filer->writePoint3d(m_position);
}

Tavo::ErrorStatus KtDbVertexImp::intersectAsPoint(const KtGePoint3d &worldPoint,
                                                  const KtDbEntity *other, KtDb::Intersect intType,
                                                  const KtGePlane *projPlane,
                                                  KtArray<KtGePoint3d> &points,
                                                  std::intptr_t thisGsMarker,
                                                  std::intptr_t otherGsMarker) const
{
    KtDbPoint point(worldPoint);
    if (projPlane)
        return point.intersectWith(other, intType, *projPlane, points, thisGsMarker, otherGsMarker);
    return point.intersectWith(other, intType, points, thisGsMarker, otherGsMarker);
}

Tavo::ErrorStatus KtDbVertexImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                               KtDb::Intersect intType, int, int,
                                               KtArray<KtGePoint3d> &points,
                                               std::intptr_t thisGsMarker,
                                               std::intptr_t otherGsMarker) const
{
    assertReadEnabled();
    if (!database())
        return Tavo::eNoDatabase;
    return intersectAsPoint(m_position, other, intType, nullptr, points, thisGsMarker,
                            otherGsMarker);
}

Tavo::ErrorStatus
KtDbVertexImp::intersectWith(const KtDbEntity *, const KtDbEntity *other, KtDb::Intersect intType,
                             int, int, const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                             std::intptr_t thisGsMarker, std::intptr_t otherGsMarker, bool) const
{
    assertReadEnabled();
    if (!database())
        return Tavo::eNoDatabase;
    return intersectAsPoint(m_position, other, intType, &projPlane, points, thisGsMarker,
                            otherGsMarker);
}
