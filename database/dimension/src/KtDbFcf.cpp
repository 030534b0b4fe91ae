// The runtime class of KtDbFcf.

#include "KtDbFcf.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbFcf()
{
    return new KtDbFcf;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbFcf, KtDbEntity, L"AcDbFcf", L"AcDbEntity", 19, 0, 0, makeKtDbFcf,
                  L"TOLERANCE", L"VuzoduDED Classes")

void KtDbFcf::getBoundingPline(KtArray<KtGePoint3d> &points) const
{
    points.setLogicalLength(0);
}

KtGeVector3d KtDbFcf::normal() const
{
    return KtGeVector3d::kZAxis;
}

KtGePoint3d KtDbFcf::location() const
{
    return KtGePoint3d::kOrigin;
}

KtGeVector3d KtDbFcf::direction() const
{
    return KtGeVector3d::kXAxis;
}

void KtDbFcf::getBoundingPoints(KtArray<KtGePoint3d> &points) const
{
    points.setLogicalLength(0);
}
