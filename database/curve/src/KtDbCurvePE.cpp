// The runtime classes of the curve protocol extensions, and the answers their declared
// operations give until the working extensions arrive.

#include "KtDbCurvePE.h"

#include "KtDbArcCurvePE.h"
#include "KtDbEllipseCurvePE.h"
#include "KtDbSplineCurvePE.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbArcCurvePE()
{
    return new KtDbArcCurvePE;
}

KtRxObject *makeKtDbEllipseCurvePE()
{
    return new KtDbEllipseCurvePE;
}

KtRxObject *makeKtDbSplineCurvePE()
{
    return new KtDbSplineCurvePE;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbCurvePE, KtRxObject, L"KtDbCurvePE", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)
KTRX_DEFINE_CLASS(KtDbArcCurvePE, KtDbCurvePE, L"KtDbArcCurvePE", L"KtDbCurvePE", 0, 0, 0,
                  makeKtDbArcCurvePE, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbEllipseCurvePE, KtDbCurvePE, L"KtDbEllipseCurvePE", L"KtDbCurvePE", 0, 0, 0,
                  makeKtDbEllipseCurvePE, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbSplineCurvePE, KtDbCurvePE, L"KtDbSplineCurvePE", L"KtDbCurvePE", 0, 0, 0,
                  makeKtDbSplineCurvePE, nullptr, nullptr)

KtDbCurvePE::~KtDbCurvePE() = default;

// The arc's extension.

KtDbArcCurvePE::~KtDbArcCurvePE() = default;

Tavo::ErrorStatus KtDbArcCurvePE::getOffsetCurves(const KtDbCurve *, double,
                                                  KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbArcCurvePE::extend(KtDbCurve *, double) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbArcCurvePE::extend(KtDbCurve *, bool, const KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbArcCurvePE::getSplitCurves(const KtDbCurve *, const KtArray<double> &,
                                                 KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbArcCurvePE::getOffsetCurvesGivenPlaneNormal(const KtDbCurve *,
                                                                  const KtGeVector3d &, double,
                                                                  KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbArcCurvePE::getSpline(const KtDbCurve *, KtDbSpline *&) const
{
    return Tavo::eNotImplementedYet;
}

// The ellipse's extension.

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

// The spline's extension.

KtDbSplineCurvePE::~KtDbSplineCurvePE() = default;

Tavo::ErrorStatus KtDbSplineCurvePE::getOffsetCurves(const KtDbCurve *, double,
                                                     KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSplineCurvePE::extend(KtDbCurve *, double) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSplineCurvePE::extend(KtDbCurve *, bool, const KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSplineCurvePE::getOffsetCurvesGivenPlaneNormal(const KtDbCurve *,
                                                                     const KtGeVector3d &, double,
                                                                     KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}
