// The ellipse's curve extension: its runtime class and the answers given before one is attached.

#include "KtDbEllipseCurvePE.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbEllipseCurvePE()
{
    return new KtDbEllipseCurvePE;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbEllipseCurvePE, KtRxObject, L"KtDbEllipseCurvePE", L"VuRuVuvuvu", 0, 0, 0,
                  makeKtDbEllipseCurvePE, nullptr, nullptr)

KtDbEllipseCurvePE::~KtDbEllipseCurvePE() = default;

Tavo::ErrorStatus KtDbEllipseCurvePE::getOffsetCurves(const KtDbCurve *, double,
                                                      KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEllipseCurvePE::extend(KtDbCurve *, double) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEllipseCurvePE::extend(KtDbCurve *, bool, const KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEllipseCurvePE::getOffsetCurvesGivenPlaneNormal(const KtDbCurve *,
                                                                      const KtGeVector3d &, double,
                                                                      KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}
