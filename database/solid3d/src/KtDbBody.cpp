// The body facade: its runtime class and its operations, forwarded to the implementation.

#include "KtDbBody.h"

#include "KtDbBodyImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

namespace {
// Handed to KTRX_DEFINE_CLASS below, so that a body can be made from its runtime class without
// naming the C++ type.
KtRxObject *makeKtDbBody()
{
    return new KtDbBody;
}
} // namespace

// The const_cast lets const methods reach the implementation through the same expression. The
// static_cast does not check the type, so the object attached must really be a KtDbBodyImp.
#define PV_BODY_IMP                                                                                \
    static_cast<KtDbBodyImp *>(KtDbSystemInternals::getImpObject(const_cast<KtDbBody *>(this)))

KTRX_DEFINE_CLASS(KtDbBody, KtDbEntity, L"AcDbBody", L"AcDbEntity", 19, 0, 0, makeKtDbBody, L"BODY",
                  L"VuzoduDED Classes")

KtDbBody::KtDbBody() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base class is built with a null argument, and the implementation is attached here. The
    // methods below all go through it, so it has to be in place before any of them is called.
    KtDbSystemInternals::setImpObject(this, new KtDbBodyImp(this));
}

// Attaches no implementation. Whoever uses this constructor must call setImpObject() before a
// forwarded method runs, or PV_BODY_IMP has nothing to work on.
KtDbBody::KtDbBody(KtDbSystemInternals *) : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbBody::~KtDbBody() = default;

bool KtDbBody::worldDraw(KtGiWorldDraw *worldDraw)
{
    return PV_BODY_IMP->worldDraw(worldDraw);
}

void KtDbBody::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    PV_BODY_IMP->viewportDraw(viewportDraw);
}

Tavo::ErrorStatus KtDbBody::getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark,
                                                     const KtGePoint3d &pickPoint,
                                                     const KtGeMatrix3d &viewXform, int &numPaths,
                                                     KtDbFullSubentPath *&subentPaths,
                                                     int numInserts,
                                                     KtDbObjectId *entAndInsertStack) const
{
    return PV_BODY_IMP->getSubentPathsAtGsMarker(type, gsMark, pickPoint, viewXform, numPaths,
                                                 subentPaths, numInserts, entAndInsertStack);
}

Tavo::ErrorStatus KtDbBody::getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                                     KtArray<std::intptr_t> &gsMarkers) const
{
    return PV_BODY_IMP->getGsMarkersAtSubentPath(path, gsMarkers);
}

KtDbEntity *KtDbBody::subentPtr(const KtDbFullSubentPath &path) const
{
    return PV_BODY_IMP->subentPtr(path);
}

Tavo::ErrorStatus KtDbBody::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                           const KtGePoint3d &pickPoint,
                                           const KtGePoint3d &lastPoint,
                                           const KtGeMatrix3d &viewXform,
                                           KtArray<KtGePoint3d> &snapPoints) const
{
    return PV_BODY_IMP->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                       snapPoints);
}

Tavo::ErrorStatus KtDbBody::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                          KtArray<int> &osnapModes, KtArray<int> &geomIds) const
{
    return PV_BODY_IMP->getGripPoints(gripPoints, osnapModes, geomIds);
}

Tavo::ErrorStatus KtDbBody::transformBy(const KtGeMatrix3d &xform)
{
    return PV_BODY_IMP->transformBy(xform);
}

bool KtDbBody::isNull() const
{
    return PV_BODY_IMP->isNull();
}

// The body comes back untyped; a caller has to cast it to the modeler's body type, as
// solidOpsBody() does for regions.
void *KtDbBody::body() const
{
    return PV_BODY_IMP->body();
}

// The status is that of the implementation, so a caller must check it before taking the body as
// stored.
Tavo::ErrorStatus KtDbBody::setBody(const void *modelerBody)
{
    return PV_BODY_IMP->setBody(modelerBody);
}

// Goes from a modeler entity to its subentity id; internalSubentPtr() goes the opposite way.
KtDbSubentId KtDbBody::internalSubentId(void *modelerEntity) const
{
    return PV_BODY_IMP->internalSubentId(modelerEntity);
}

void *KtDbBody::internalSubentPtr(const KtDbSubentId &id) const
{
    return PV_BODY_IMP->internalSubentPtr(id);
}

std::uint32_t KtDbBody::numChanges() const
{
    return PV_BODY_IMP->numChanges();
}

#undef PV_BODY_IMP
