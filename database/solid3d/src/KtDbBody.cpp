// The body facade: its runtime class and its operations.

#include "KtDbBody.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbBody()
{
    return new KtDbBody;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbBody, KtDbEntity, L"AcDbBody", L"AcDbEntity", 19, 0, 0, makeKtDbBody, L"BODY",
                  L"VuzoduDED Classes")

KtDbBody::KtDbBody() = default;

KtDbBody::KtDbBody(KtDbSystemInternals *) {}

KtDbBody::~KtDbBody() = default;

Tavo::ErrorStatus KtDbBody::acisOut(const wchar_t *, const KtArray<KtDbEntity *> &)
{
    return Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDbBody::acisIn(const wchar_t *, KtArray<KtDbEntity *> &)
{
    return Tavo::eGeneralModelingFailure;
}

bool KtDbBody::worldDraw(KtGiWorldDraw *worldDraw)
{
    return KtDbEntity::worldDraw(worldDraw);
}

void KtDbBody::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    KtDbEntity::viewportDraw(viewportDraw);
}

Tavo::ErrorStatus KtDbBody::getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark,
                                                     const KtGePoint3d &pickPoint,
                                                     const KtGeMatrix3d &viewXform, int &numPaths,
                                                     KtDbFullSubentPath *&subentPaths,
                                                     int numInserts,
                                                     KtDbObjectId *entAndInsertStack) const
{
    return KtDbEntity::getSubentPathsAtGsMarker(type, gsMark, pickPoint, viewXform, numPaths,
                                                subentPaths, numInserts, entAndInsertStack);
}

Tavo::ErrorStatus KtDbBody::getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                                     KtArray<std::intptr_t> &gsMarkers) const
{
    return KtDbEntity::getGsMarkersAtSubentPath(path, gsMarkers);
}

KtDbEntity *KtDbBody::subentPtr(const KtDbFullSubentPath &) const
{
    return nullptr;
}

Tavo::ErrorStatus KtDbBody::getOsnapPoints(KtDb::OsnapMode, std::intptr_t, const KtGePoint3d &,
                                           const KtGePoint3d &, const KtGeMatrix3d &,
                                           KtArray<KtGePoint3d> &) const
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBody::getGripPoints(KtArray<KtGePoint3d> &, KtArray<int> &,
                                          KtArray<int> &) const
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus KtDbBody::transformBy(const KtGeMatrix3d &)
{
    return Tavo::eGeneralModelingFailure;
}

bool KtDbBody::isNull() const
{
    return true;
}

void *KtDbBody::body() const
{
    return nullptr;
}

Tavo::ErrorStatus KtDbBody::setBody(const void *)
{
    return Tavo::eInvalidInput;
}

KtDbSubentId KtDbBody::internalSubentId(void *) const
{
    return KtDbSubentId();
}

void *KtDbBody::internalSubentPtr(const KtDbSubentId &) const
{
    return nullptr;
}

std::uint32_t KtDbBody::numChanges() const
{
    return 0;
}
