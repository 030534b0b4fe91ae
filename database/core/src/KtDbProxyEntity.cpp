// The interface of proxy entities.

#include "KtDbProxyEntity.h"

#include "KtRxClass.h"

// Registers the proxy entity class without a factory function, unlike the classes that pass a make
// function here, and answers explode, transformBy and getGeomExtents with eNotImplementedYet,
// leaving their arguments untouched.
KTRX_DEFINE_CLASS(KtDbProxyEntity, KtDbEntity, L"AcDbProxyEntity", L"AcDbEntity", 0, 0, 0, nullptr,
                  nullptr, nullptr)

KtDbProxyEntity::KtDbProxyEntity() = default;

KtDbProxyEntity::~KtDbProxyEntity() = default;

Tavo::ErrorStatus KtDbProxyEntity::explode(KtArray<KtRxObject *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbProxyEntity::transformBy(const KtGeMatrix3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbProxyEntity::getGeomExtents(KtDbExtents &) const
{
    return Tavo::eNotImplementedYet;
}
