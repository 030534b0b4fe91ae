/*
 * Provides the 2D and 3D facades of a composite curve, both running on KtGeCompositeCurve3dImp.
 * Incoming facade lists are turned into lists of implementations, either borrowed from the caller
 * or, where an owner flag is set, copied and handed over. The remaining methods forward to the
 * implementation, which keeps the component order, the ownership flags and the parameter mapping.
 * Curves passed without a flag must outlive their use in the composite.
 */
#include "KtGeCompositeCurve2d.h"
#include "KtGeCompositeCurve3d.h"
#include "KtGeCompositeCurve3dImp.h"
#include "KtGeFacadeBinding.h"

namespace {
// The caller's curves stay theirs; null facades and facades without a curve are skipped.
// Curve is the 2D or the 3D curve facade; both run on the same implementations.
template <class Curve> KtArray<KtGeCurve3dImp *> implementations(const KtArray<Curve *> &curveList)
{
    // Skipped entries close up, so positions may shift: {A, null, B} becomes {A, B}, and B is
    // component 1 rather than 2.
    KtArray<KtGeCurve3dImp *> result;
    for (Curve *curve : curveList) {
        auto *imp =
                curve ? dynamic_cast<KtGeCurve3dImp *>(KtGeImpEntity3d::getImpl(curve)) : nullptr;
        if (imp)
            result.append(imp);
    }
    return result;
}

// Flagged curves are copied into the composite, which owns the copies, and the caller's facades
// (with the implementations they own) are deleted, so the composite never holds a curve that
// a facade of the caller could still free.
template <class Curve>
void setCurves(KtGeCompositeCurve3dImp &composite, const KtArray<Curve *> &curveList,
               const KtArray<int> *ownerFlags)
{
    // These two arrays run in step with each other, not with curveList, because skipped entries
    // are added to neither. For {null, A} with A flagged, imps holds one copy and handed holds a
    // single 1, so ownership is taken at index 0.
    KtArray<KtGeCurve3dImp *> imps;
    KtArray<int> handed;
    for (int i = 0; i < curveList.length(); ++i) {
        Curve *curve = curveList[i];
        auto *imp =
                curve ? dynamic_cast<KtGeCurve3dImp *>(KtGeImpEntity3d::getImpl(curve)) : nullptr;
        if (!imp)
            continue;
        // A flag array shorter than the curve list is allowed; curves beyond its end count as not
        // flagged and stay borrowed.
        const bool flagged = ownerFlags && i < ownerFlags->length() && (*ownerFlags)[i] != 0;
        if (flagged) {
            imps.append(static_cast<KtGeCurve3dImp *>(imp->copy()));
            handed.append(1);
        } else {
            imps.append(imp);
            handed.append(0);
        }
    }
    // The list must be in place before takeOwnership() is called. setCurveList() treats curves it
    // did not already own as borrowed, so flags set earlier would be lost, and without the calls
    // below the copies would never be freed.
    composite.setCurveList(imps);
    for (int i = 0; i < handed.length(); ++i) {
        if (handed[i])
            composite.takeOwnership(i);
    }
    if (ownerFlags) {
        for (int i = 0; i < curveList.length(); ++i) {
            // A facade listed twice is deleted once.
            int first = 0;
            if (i < ownerFlags->length() && (*ownerFlags)[i] != 0 && curveList[i]
                && KtGeImpEntity3d::getImpl(curveList[i]) && curveList.find(curveList[i], first)
                && first == i)
                delete curveList[i];
        }
    }
}

// The default composite's own unit segment is a 2D segment when the composite is.
void makeComponentsPlanar(KtGeCompositeCurve3dImp &composite)
{
    // This receives a copy of the pointer array, not of the curves, so the change below reaches
    // the composite's own components. Each keeps its type id; only the dimension argument differs.
    KtArray<KtGeCurve3dImp *> components;
    composite.getCurveList(components);
    for (KtGeCurve3dImp *component : components) {
        if (component)
            KtGeImpEntity3d::setEntityType(*component, KtGe::kEntity2d, component->type());
    }
}
} // namespace

KtGeCompositeCurve3d::KtGeCompositeCurve3d()
{
    KtGeFacadeBinding::bindNew<KtGeCompositeCurve3dImp>(this, m_pImpl, m_nOwnImpl,
                                                        KtGe::kCompositeCurve3d);
}

// The curves are borrowed, not copied: the new composite starts without components, so
// setCurveList() finds none it already owns and marks them all as not owned.
KtGeCompositeCurve3d::KtGeCompositeCurve3d(const KtArray<KtGeCurve3d *> &curveList)
{
    KtGeFacadeBinding::bindNew<KtGeCompositeCurve3dImp>(
            this, m_pImpl, m_nOwnImpl, KtGe::kCompositeCurve3d, implementations(curveList));
}

KtGeCompositeCurve3d::KtGeCompositeCurve3d(const KtArray<KtGeCurve3d *> &curveList,
                                           const KtArray<int> &isOwnerOfCurves)
{
    // Passing an empty list avoids the default constructor, which would create a unit segment only
    // for it to be dropped. The implementation is bound to the facade first and filled afterwards
    // through the same pointer.
    auto *imp = new KtGeCompositeCurve3dImp(KtArray<KtGeCurve3dImp *>());
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kCompositeCurve3d, imp);
    setCurves(*imp, curveList, &isOwnerOfCurves);
}

KtGeCompositeCurve3d::KtGeCompositeCurve3d(const KtGeCompositeCurve3d &source) = default;

KtGeCompositeCurve3d &KtGeCompositeCurve3d::operator=(const KtGeCompositeCurve3d &source)
{
    KtGeCurve3d::operator=(source);
    return *this;
}

// The facades returned belong to the composite and must not be deleted by the caller. They stay
// valid only until the component list is replaced or reversed, or the implementation is destroyed.
void KtGeCompositeCurve3d::getCurveList(KtArray<KtGeCurve3d *> &curveList) const
{
    curveList.removeAll();
    const KtGeCompositeCurve3dImp *imp = KtGeFacadeBinding::imp<KtGeCompositeCurve3dImp>(m_pImpl);
    for (int i = 0; i < imp->numComponents(); ++i) {
        if (KtGeCurve3d *facade = imp->componentFacade3d(i))
            curveList.append(facade);
    }
}

// Without flags nothing is copied and no caller facade is deleted by setCurves(). Components the
// composite already owns stay owned if they are listed again, but facades obtained from
// getCurveList() are destroyed by the call, so those pointers must be fetched anew.
KtGeCompositeCurve3d &KtGeCompositeCurve3d::setCurveList(const KtArray<KtGeCurve3d *> &curveList)
{
    setCurves(*KtGeFacadeBinding::imp<KtGeCompositeCurve3dImp>(m_pImpl), curveList, nullptr);
    return *this;
}

KtGeCompositeCurve3d &KtGeCompositeCurve3d::setCurveList(const KtArray<KtGeCurve3d *> &curveList,
                                                         const KtArray<int> &isOwnerOfCurves)
{
    setCurves(*KtGeFacadeBinding::imp<KtGeCompositeCurve3dImp>(m_pImpl), curveList,
              &isOwnerOfCurves);
    return *this;
}

// crvNum is an output: it receives the index of the component that the returned local parameter
// belongs to. Both values are needed to get back through localToGlobalParam().
double KtGeCompositeCurve3d::globalToLocalParam(double param, int &crvNum) const
{
    return KtGeFacadeBinding::imp<KtGeCompositeCurve3dImp>(m_pImpl)->globalToLocalParam(param,
                                                                                        crvNum);
}

double KtGeCompositeCurve3d::localToGlobalParam(double param, int crvNum) const
{
    return KtGeFacadeBinding::imp<KtGeCompositeCurve3dImp>(m_pImpl)->localToGlobalParam(param,
                                                                                        crvNum);
}

KtGeCompositeCurve2d::KtGeCompositeCurve2d()
{
    // The implementation's constructor stamps the 3D composite type and builds a 3D segment. The
    // segment is therefore retagged here, and the 2D id is handed over with the binding.
    auto *imp = new KtGeCompositeCurve3dImp();
    makeComponentsPlanar(*imp);
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kCompositeCurve2d, imp);
}

KtGeCompositeCurve2d::KtGeCompositeCurve2d(const KtArray<KtGeCurve2d *> &curveList)
{
    KtGeFacadeBinding::bindNew<KtGeCompositeCurve3dImp>(
            this, m_pImpl, m_nOwnImpl, KtGe::kCompositeCurve2d, implementations(curveList));
}

KtGeCompositeCurve2d::KtGeCompositeCurve2d(const KtArray<KtGeCurve2d *> &curveList,
                                           const KtArray<int> &isOwnerOfCurves)
{
    auto *imp = new KtGeCompositeCurve3dImp(KtArray<KtGeCurve3dImp *>());
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kCompositeCurve2d, imp);
    setCurves(*imp, curveList, &isOwnerOfCurves);
}

KtGeCompositeCurve2d::KtGeCompositeCurve2d(const KtGeCompositeCurve2d &source) = default;

KtGeCompositeCurve2d &KtGeCompositeCurve2d::operator=(const KtGeCompositeCurve2d &source)
{
    KtGeCurve2d::operator=(source);
    return *this;
}

// The 2D facades are cached in an array separate from the 3D ones, under the same lifetime rule:
// they belong to the composite and go when its components change.
void KtGeCompositeCurve2d::getCurveList(KtArray<KtGeCurve2d *> &curveList) const
{
    curveList.removeAll();
    const KtGeCompositeCurve3dImp *imp = KtGeFacadeBinding::imp<KtGeCompositeCurve3dImp>(m_pImpl);
    for (int i = 0; i < imp->numComponents(); ++i) {
        if (KtGeCurve2d *facade = imp->componentFacade2d(i))
            curveList.append(facade);
    }
}

KtGeCompositeCurve2d &KtGeCompositeCurve2d::setCurveList(const KtArray<KtGeCurve2d *> &curveList)
{
    setCurves(*KtGeFacadeBinding::imp<KtGeCompositeCurve3dImp>(m_pImpl), curveList, nullptr);
    return *this;
}

KtGeCompositeCurve2d &KtGeCompositeCurve2d::setCurveList(const KtArray<KtGeCurve2d *> &curveList,
                                                         const KtArray<int> &isOwnerOfCurves)
{
    setCurves(*KtGeFacadeBinding::imp<KtGeCompositeCurve3dImp>(m_pImpl), curveList,
              &isOwnerOfCurves);
    return *this;
}

double KtGeCompositeCurve2d::globalToLocalParam(double param, int &crvNum) const
{
    return KtGeFacadeBinding::imp<KtGeCompositeCurve3dImp>(m_pImpl)->globalToLocalParam(param,
                                                                                        crvNum);
}

double KtGeCompositeCurve2d::localToGlobalParam(double param, int crvNum) const
{
    return KtGeFacadeBinding::imp<KtGeCompositeCurve3dImp>(m_pImpl)->localToGlobalParam(param,
                                                                                        crvNum);
}
