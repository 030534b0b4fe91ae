/*
 * Joins a list of curves into one curve whose parameter is the arc length along the whole chain,
 * starting at 0. For each component, m_lengths and m_intervals cache its length and own range, and
 * globalToLocalParam() and localToGlobalParam() use them to convert between the two parameter
 * scales; evaluation, sampling and closest-point search all go through that pair. Any change to
 * the components has to be followed by updateLengths(), or by copying matching caches. m_owned
 * marks, index by index, which components this object must delete, and cached facades have to be
 * released before the component list changes.
 */
#include "KtGeCompositeCurve3dImp.h"

#include "KtGeCircArc3d.h"
#include "KtGeCurve2d.h"
#include "KtGeCurve3d.h"
#include "KtGeEllipArc3dImp.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGePosition3dImp.h"
#include "KtGeRay3d.h"

#include <cmath>

KtGeCompositeCurve3dImp::KtGeCompositeCurve3dImp() : m_interval(1e-12)
{
    KtGeImpEntity3d::setEntityType(*this, KtGe::kEntity3d, KtGe::kCompositeCurve3d);
    // The default composite is a segment of its own along X from 0 to 1. The ownership flag is
    // appended with it, since the destructor deletes only flagged components.
    m_curves.append(new KtGeLineSeg3dImp(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    m_owned.append(1);
    updateLengths();
}

KtGeCompositeCurve3dImp::KtGeCompositeCurve3dImp(const KtArray<KtGeCurve3dImp *> &curveList)
    : m_interval(1e-12)
{
    KtGeImpEntity3d::setEntityType(*this, KtGe::kEntity3d, KtGe::kCompositeCurve3d);
    setCurveList(curveList);
}

// Copies the given curves and owns the copies, unlike the constructor above, which borrows them.
KtGeCompositeCurve3dImp::KtGeCompositeCurve3dImp(const KtGeCurve3dImp *const *curves, int count)
    : m_interval(1e-12)
{
    KtGeImpEntity3d::setEntityType(*this, KtGe::kEntity3d, KtGe::kCompositeCurve3d);
    setCurveList(curves, count);
}

// The caches are copied rather than recomputed, because updateLengths() would reset m_interval to
// the full range and lose a narrowed one. Facades are not copied; the new object makes its own on
// demand.
KtGeCompositeCurve3dImp::KtGeCompositeCurve3dImp(const KtGeCompositeCurve3dImp &source)
    : KtGeCurve3dImp(source),
      m_lengths(source.m_lengths),
      m_intervals(source.m_intervals),
      m_interval(source.m_interval)
{
    copyCurveListFrom(source.m_curves);
}

KtGeCompositeCurve3dImp &KtGeCompositeCurve3dImp::operator=(const KtGeCompositeCurve3dImp &source)
{
    if (this == &source)
        return *this;
    KtGeCurve3dImp::operator=(source);
    // copyCurveListFrom() replaces the components but leaves the cached lengths and ranges alone,
    // so those must be taken from the source as well.
    copyCurveListFrom(source.m_curves);
    m_lengths = source.m_lengths;
    m_intervals = source.m_intervals;
    m_interval = source.m_interval;
    return *this;
}

KtGeCompositeCurve3dImp::~KtGeCompositeCurve3dImp()
{
    releaseComponents();
}

void KtGeCompositeCurve3dImp::releaseFacades()
{
    // Facades go before the curves they unbind from.
    for (KtGeCurve3d *facade : m_facades3d)
        delete facade;
    m_facades3d.removeAll();
    for (KtGeCurve2d *facade : m_facades2d)
        delete facade;
    m_facades2d.removeAll();
}

namespace {
// One lazily made non-owning facade per component, of either dimension.
template <class Facade>
Facade *componentFacade(const KtArray<KtGeCurve3dImp *> &curves, KtArray<Facade *> &facades,
                        int index)
{
    if (index < 0 || index >= curves.length() || !curves[index])
        return nullptr;
    // The cache is brought to the size of the component list on first use. The new slots are
    // cleared explicitly, since the test below reads them to decide whether a facade has to be
    // made.
    if (facades.length() != curves.length()) {
        const int old = facades.length();
        facades.setLogicalLength(curves.length());
        for (int i = old; i < facades.length(); ++i)
            facades[i] = nullptr;
    }
    if (!facades[index])
        facades[index] = new Facade(*curves[index], 0);
    return facades[index];
}
} // namespace

// The facade stays owned by this object and does not own its curve. It is found by position, so
// reordering or replacing components requires releaseFacades() first.
KtGeCurve3d *KtGeCompositeCurve3dImp::componentFacade3d(int index) const
{
    return componentFacade(m_curves, m_facades3d, index);
}

KtGeCurve2d *KtGeCompositeCurve3dImp::componentFacade2d(int index) const
{
    return componentFacade(m_curves, m_facades2d, index);
}

// Deletes only the components flagged as owned; borrowed ones are just forgotten. It leaves
// m_lengths and m_intervals untouched, so a caller that goes on using the object has to refresh
// them.
void KtGeCompositeCurve3dImp::releaseComponents()
{
    releaseFacades();
    for (int i = 0; i < m_curves.length(); ++i) {
        if (i < m_owned.length() && m_owned[i])
            delete m_curves[i];
    }
    m_curves.removeAll();
    m_owned.removeAll();
}

KtGeImpEntity3d *KtGeCompositeCurve3dImp::copy() const
{
    return new KtGeCompositeCurve3dImp(*this);
}

bool KtGeCompositeCurve3dImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (type() != other.type())
        return false;
    const auto *o = dynamic_cast<const KtGeCompositeCurve3dImp *>(&other);
    if (!o || m_curves.length() != o->m_curves.length())
        return false;
    for (int i = 0; i < m_curves.length(); ++i) {
        if (!m_curves[i] || !o->m_curves[i]) {
            // At least one of the two is null here, so the pointers differ exactly when only one
            // is. Two null slots count as equal.
            if (m_curves[i] != o->m_curves[i])
                return false;
            continue;
        }
        if (!m_curves[i]->isEqualTo(*o->m_curves[i], tol))
            return false;
    }
    const double eps = tol.pointTol();
    // The lengths must agree before the loops index both objects' arrays. Ownership flags are not
    // compared, so a composite of borrowed curves can equal one that owns copies.
    if (m_lengths.length() != o->m_lengths.length()
        || m_intervals.length() != o->m_intervals.length())
        return false;
    for (int i = 0; i < m_lengths.length(); ++i) {
        if (std::fabs(m_lengths[i] - o->m_lengths[i]) > eps)
            return false;
    }
    for (int i = 0; i < m_intervals.length(); ++i) {
        if (std::fabs(m_intervals[i].lowerBound() - o->m_intervals[i].lowerBound()) > eps
            || std::fabs(m_intervals[i].upperBound() - o->m_intervals[i].upperBound()) > eps)
            return false;
    }
    return std::fabs(m_interval.lowerBound() - o->m_interval.lowerBound()) <= eps
           && std::fabs(m_interval.upperBound() - o->m_interval.upperBound()) <= eps;
}

// Components are transformed in place, borrowed ones included, so the caller's curves move too.
KtGeImpEntity3d &KtGeCompositeCurve3dImp::transformBy(const KtGeMatrix3d &xform)
{
    for (KtGeCurve3dImp *curve : m_curves) {
        if (curve)
            curve->transformBy(xform);
    }
    // A transform can change lengths: scaling by 2 turns a component of length 3 into one of
    // length 6. Refreshing the caches also resets a narrowed interval to the full range.
    updateLengths();
    return *this;
}

void KtGeCompositeCurve3dImp::getInterval(KtGeInterval &range) const
{
    range = m_interval;
}

bool KtGeCompositeCurve3dImp::intersectWith(const KtGeCurve3dImp &curve,
                                            const KtGeVector3d &projDir, KtGeCurveIntData &data,
                                            const KtGeTol &tol) const
{
    if (curve.type() == KtGe::kCompositeCurve3d) {
        const auto *other = dynamic_cast<const KtGeCompositeCurve3dImp *>(&curve);
        if (!other)
            return true;
        for (int i = 0; i < m_curves.length(); ++i) {
            // Against itself, the composite tests each pair of components once and never a
            // component with itself: three components give (0,1), (0,2) and (1,2). Against another
            // composite, all pairs are tested and the hits gather in data.
            for (int j = other == this ? i + 1 : 0; j < other->m_curves.length(); ++j) {
                if (m_curves[i] && other->m_curves[j])
                    m_curves[i]->intersectWith(*other->m_curves[j], projDir, data, tol);
            }
        }
        return true;
    }
    if (curve.isKindOf(KtGe::kEllipArc3d, true) || curve.isKindOf(KtGe::kEllipArc2d, true)) {
        for (KtGeCurve3dImp *component : m_curves) {
            if (component)
                component->intersectWith(curve, projDir, data, tol);
        }
    }
    return true;
}

// Both the order and each component are reversed, so the chain stays connected: A then B becomes
// reversed B then reversed A. The ownership flags are reversed along with the curves, as they
// match by index; otherwise the wrong components would be deleted later.
KtGeCurve3dImp &KtGeCompositeCurve3dImp::reverseParam()
{
    releaseFacades();
    m_curves.reverse();
    m_owned.reverse();
    for (KtGeCurve3dImp *curve : m_curves) {
        if (curve)
            curve->reverseParam();
    }
    updateLengths();
    return *this;
}

KtGeCurve3dImp &KtGeCompositeCurve3dImp::setInterval()
{
    getBaseInterval(m_interval);
    return *this;
}

// Only an unbounded range is refused. The range is not checked against the full length, and
// components, lengths and the parameter mapping stay unchanged.
bool KtGeCompositeCurve3dImp::setInterval(const KtGeInterval &range)
{
    if (!range.isBounded())
        return false;
    m_interval = range;
    return true;
}

// Asks each component for its own closest parameter and keeps the one whose point lies nearest.
// The comparison is strict, so on a tie, such as a joint shared exactly by two components, the
// earlier one wins. With no usable component the result is 0.
double KtGeCompositeCurve3dImp::paramOf(const KtGePoint3d &point, const KtGeTol &tol) const
{
    int bestIndex = -1;
    double bestParam = 0.0;
    double bestDistance = 0.0;
    for (int i = 0; i < m_curves.length(); ++i) {
        if (!m_curves[i])
            continue;
        const double p = m_curves[i]->paramOf(point, tol);
        const double d = m_curves[i]->evalPoint(p).distanceTo(point);
        if (bestIndex < 0 || d < bestDistance) {
            bestIndex = i;
            bestParam = p;
            bestDistance = d;
        }
    }
    if (bestIndex < 0)
        return 0.0;
    // The result is mapped to the global scale and, for a closed composite, shifted by whole turns
    // towards the current interval rather than the full one.
    return validateParam(localToGlobalParam(bestParam, bestIndex), false);
}

bool KtGeCompositeCurve3dImp::isPeriodic(double &) const
{
    return false;
}

// The parameter is itself arc length, so the difference is the answer and no tolerance is needed.
// It is signed: from 5 to 2 gives -3.
double KtGeCompositeCurve3dImp::length(double fromParam, double toParam, double) const
{
    return toParam - fromParam;
}

// The same property makes this plain addition or subtraction. The result is not limited to the
// interval.
double KtGeCompositeCurve3dImp::paramAtLength(double datumParam, double length, bool posParamDir,
                                              double) const
{
    return posParamDir ? datumParam + length : datumParam - length;
}

// The composite is degenerate only if each non-null component is, so one sound component settles
// it. degenerateType is filled by the components, so it is not written for an empty composite.
bool KtGeCompositeCurve3dImp::isDegenerate(KtGe::EntityId &degenerateType, const KtGeTol &tol) const
{
    if (m_curves.isEmpty())
        return true;
    for (KtGeCurve3dImp *curve : m_curves) {
        if (!curve)
            continue;
        if (!curve->isDegenerate(degenerateType, tol))
            return false;
    }
    return true;
}

// On success the caller receives a newly allocated position at the start of the first component
// and must free it, as no pointer is kept here. An empty composite gives false, since there is no
// start point to build from, although the overload above returns true for it.
bool KtGeCompositeCurve3dImp::isDegenerate(KtGeImpEntity3d *&degenerateEntity,
                                           const KtGeTol &tol) const
{
    degenerateEntity = nullptr;
    if (m_curves.isEmpty() || !m_curves[0])
        return false;
    KtGePoint3d start;
    KtGe::EntityId type;
    if (!m_curves[0]->hasStartPoint(start) || !isDegenerate(type, tol))
        return false;
    auto *position = new KtGePosition3dImp(start);
    KtGeImpEntity3d::setEntityType(*position, KtGe::kEntity3d, KtGe::kPosition3d);
    degenerateEntity = position;
    return true;
}

bool KtGeCompositeCurve3dImp::hasStartPoint(KtGePoint3d &startPoint) const
{
    if (m_curves.isEmpty() || !m_curves.first())
        return false;
    return m_curves.first()->hasStartPoint(startPoint);
}

bool KtGeCompositeCurve3dImp::hasEndPoint(KtGePoint3d &endPoint) const
{
    if (m_curves.isEmpty() || !m_curves.last())
        return false;
    return m_curves.last()->hasEndPoint(endPoint);
}

KtGePoint3d KtGeCompositeCurve3dImp::evalPoint(double param) const
{
    int index = 0;
    const double local = globalToLocalParam(param, index);
    // For an empty composite the index comes back as 0, which this test catches before the array
    // is read. The origin is returned when there is nothing to evaluate.
    if (index >= m_curves.length() || !m_curves[index])
        return KtGePoint3d(0, 0, 0);
    return m_curves[index]->evalPoint(local);
}

KtGePoint3d KtGeCompositeCurve3dImp::evalPoint(double param, int numDeriv,
                                               KtArray<KtGeVector3d> &derivArray) const
{
    int index = 0;
    const double local = globalToLocalParam(param, index);
    if (index >= m_curves.length() || !m_curves[index]) {
        // Emptied so that the caller does not take derivatives left from an earlier call for
        // results.
        derivArray.removeAll();
        return KtGePoint3d(0, 0, 0);
    }
    return m_curves[index]->evalPoint(local, numDeriv, derivArray);
}

// Splits the global range at the joints, samples each touched component in its own parameters, and
// converts the collected parameters back to global ones. When paramArray is given it must have as
// many entries as pointArray on entry, because the clean-up at the end removes by the same index
// from both.
void KtGeCompositeCurve3dImp::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                                 KtArray<KtGePoint3d> &pointArray,
                                                 KtArray<double> *paramArray) const
{
    int i0 = 0;
    int i1 = 0;
    const double u0 = globalToLocalParam(fromParam, i0);
    const double u1 = globalToLocalParam(toParam, i1);
    if (m_curves.isEmpty() || i1 >= m_curves.length())
        return;

    auto sample = [&](int index, double from, double to) {
        if (!m_curves[index])
            return;
        // Remembers where this component's parameters begin. Earlier entries are already global
        // and would be spoiled by a second conversion.
        const int first = paramArray ? paramArray->length() : 0;
        m_curves[index]->appendSamplePoints(from, to, approxEps, pointArray, paramArray);
        if (paramArray) {
            for (int k = first; k < paramArray->length(); ++k)
                (*paramArray)[k] = localToGlobalParam((*paramArray)[k], index);
        }
    };
    // With lengths 2, 3 and 4 and a range from 1 to 7, this samples the first component from 1
    // unit in to its end, the second whole, and the third from its start to 2 units in. A range
    // that runs backwards adds nothing.
    if (i0 < i1) {
        sample(i0, u0, m_intervals[i0].upperBound());
        for (int i = i0 + 1; i < i1; ++i)
            sample(i, m_intervals[i].lowerBound(), m_intervals[i].upperBound());
        sample(i1, m_intervals[i1].lowerBound(), u1);
    } else if (i0 == i1 && u0 <= u1) {
        sample(i0, u0, u1);
    }

    // Neighbouring components both deliver their shared joint, so equal neighbours are merged.
    // Going backwards keeps the indexes still to be visited valid after a removal. The scan covers
    // the whole array, including points that were there before the call.
    for (int k = pointArray.length() - 1; k >= 1; --k) {
        if (pointArray[k].isEqualTo(pointArray[k - 1], KtGeContext::gTol)) {
            pointArray.removeAt(k);
            if (paramArray && k < paramArray->length())
                paramArray->removeAt(k);
        }
    }
}

void KtGeCompositeCurve3dImp::getComplementaryCurves(KtArray<KtGeCurve3d *> &curves,
                                                     ESideToComplement side) const
{
    // Results are added only to an empty list. The curves appended below are new objects that are
    // not tracked here, so the caller has to delete them.
    if (!curves.isEmpty() || m_curves.isEmpty())
        return;
    const KtGeCurve3dImp *curve = nullptr;
    if (side == 2)
        curve = m_curves.last();
    else if (side == 1)
        curve = m_curves.first();
    if (!curve)
        return;
    if (curve->type() == KtGe::kLineSeg3d) {
        const auto *segment = dynamic_cast<const KtGeLineSeg3dImp *>(curve);
        if (!segment)
            return;
        const KtGeVector3d direction = segment->direction();
        curves.append(new KtGeRay3d(segment->startPoint(), side == 2 ? direction : -direction));
    } else if (curve->type() == KtGe::kCircArc3d) {
        // A circular arc is held by the elliptical arc implementation, so the cast goes to that
        // class and the major radius serves as the radius.
        const auto *arc = dynamic_cast<const KtGeEllipArc3dImp *>(curve);
        if (!arc)
            return;
        // Start and end angles are swapped to get the rest of the circle: an arc from 0.5 to 2
        // yields one that runs from 2 to 0.5.
        curves.append(new KtGeCircArc3d(arc->center(), arc->normal(), arc->majorAxis(),
                                        arc->majorRadius(), arc->endAng(), arc->startAng()));
    }
}

// Copies pointers only; the curves still belong to whoever owned them before.
void KtGeCompositeCurve3dImp::getCurveList(KtArray<KtGeCurve3dImp *> &curveList) const
{
    curveList = m_curves;
}

// Adopts the pointers without copying the curves. A component that was owned and is listed again
// stays owned, and a new one is borrowed until takeOwnership() is called. With owned A and B and
// the new list {B, C}, A is deleted, B keeps its flag and C gets 0.
KtGeCompositeCurve3dImp &
KtGeCompositeCurve3dImp::setCurveList(const KtArray<KtGeCurve3dImp *> &curveList)
{
    // Taking a list that already holds our own components must not free them first.
    KtArray<KtGeCurve3dImp *> keep(curveList);
    releaseFacades();
    for (int i = 0; i < m_curves.length(); ++i) {
        if (m_owned[i] && !keep.contains(m_curves[i]))
            delete m_curves[i];
    }
    KtArray<int> owned;
    for (KtGeCurve3dImp *curve : keep) {
        int index = 0;
        // Looks up the flag by the old position, so m_curves and m_owned must still hold the
        // previous list here. Only pointer values are compared; deleted curves are not touched.
        owned.append(m_curves.find(curve, index) && m_owned[index] ? 1 : 0);
    }
    m_curves = keep;
    m_owned = owned;
    updateLengths();
    return *this;
}

// Null entries are dropped, and a null array gives an empty composite.
KtGeCompositeCurve3dImp &KtGeCompositeCurve3dImp::setCurveList(const KtGeCurve3dImp *const *curves,
                                                               int count)
{
    KtArray<KtGeCurve3dImp *> copies;
    for (int i = 0; curves && i < count; ++i) {
        if (curves[i])
            copies.append(static_cast<KtGeCurve3dImp *>(curves[i]->copy()));
    }
    // The copies are made before this release, because the array passed in may refer to this
    // object's own components.
    releaseComponents();
    m_curves = copies;
    m_owned.setLogicalLength(copies.length());
    for (int i = 0; i < m_owned.length(); ++i)
        m_owned[i] = 1;
    updateLengths();
    return *this;
}

// Walks along the chain until the running length reaches the global value, then turns the
// remaining distance into the component's own parameter. With lengths 2 and 3, the value 4 passes
// component 0 and lands in component 1, 2 units from its start. The value 2 lies on the joint and
// belongs to the end of component 0.
double KtGeCompositeCurve3dImp::globalToLocalParam(double param, int &index) const
{
    index = 0;
    const double g = validateParam(param, true);
    const int count =
            m_curves.length() < m_lengths.length() ? m_curves.length() : m_lengths.length();
    double before = 0.0;
    for (int i = 0; i < count; ++i) {
        double end = before + m_lengths[i];
        // The last end is widened by the point tolerance, so that rounding in the sum does not
        // push the end of the curve out of range.
        if (i == count - 1)
            end += KtGeContext::gTol.pointTol();
        if (end >= g) {
            int j = i;
            // Moves past components without length when others follow: with lengths 0, 0 and 5,
            // the value 0 gives component 2 rather than a point-like one.
            while (j < count - 1 && m_lengths[j] == 0.0)
                ++j;
            // Components skipped for having no length add nothing to the running sum.
            index = j;
            if (!m_curves[j])
                return 0.0;
            return m_curves[j]->paramAtLength(m_intervals[j].lowerBound(), g - before, true,
                                              KtGeContext::gTol.pointTol());
        }
        before += m_lengths[i];
    }
    // Reached when there are no components or the value lies beyond the widened end; index is
    // still 0 then.
    return 0.0;
}

double KtGeCompositeCurve3dImp::localToGlobalParam(double param, int index) const
{
    // An index that cannot be resolved returns the parameter unconverted instead of failing.
    if (index < 0 || index >= m_curves.length() || index >= m_lengths.length() || !m_curves[index])
        return param;
    double before = 0.0;
    for (int i = 0; i < index; ++i)
        before += m_lengths[i];
    const double l = m_curves[index]->length(m_intervals[index].lowerBound(), param,
                                             KtGeContext::gTol.pointTol());
    // Capped so that a local parameter past the component's end does not run into the next one.
    // With lengths 2 and 3, a point 1 unit into component 1 maps to 3, and anything past its end
    // maps to 5.
    return before + (m_lengths[index] < l ? m_lengths[index] : l);
}

// Rebuilds the caches that the parameter mapping relies on, keeping them the same length as
// m_curves.
void KtGeCompositeCurve3dImp::updateLengths()
{
    const int count = m_curves.length();
    m_lengths.setLogicalLength(count);
    m_intervals.setLogicalLength(count);
    for (int i = 0; i < count; ++i) {
        if (!m_curves[i]) {
            // A null component keeps its slot with no length, so the arrays stay aligned by index
            // and it adds nothing to the running sums.
            m_lengths[i] = 0.0;
            m_intervals[i] = KtGeInterval(0.0, 0.0);
            continue;
        }
        m_curves[i]->getInterval(m_intervals[i]);
        double lower = 0.0;
        double upper = 0.0;
        m_intervals[i].getBounds(lower, upper);
        m_lengths[i] = m_curves[i]->length(lower, upper, KtGeContext::gTol.pointTol());
    }
    // This discards any narrower interval set earlier, so a caller that needs one has to set it
    // again after changing components.
    m_interval.set(0.0, totalLength());
    m_interval.setTolerance(0.0);
}

void KtGeCompositeCurve3dImp::fixParamArray(double *params, int count, int index) const
{
    for (int i = 0; params && i < count; ++i)
        params[i] = localToGlobalParam(params[i], index);
}

void KtGeCompositeCurve3dImp::copyCurveListFrom(const KtArray<KtGeCurve3dImp *> &curveList)
{
    KtArray<KtGeCurve3dImp *> copies;
    // Null entries are kept, unlike in the array overload of setCurveList(), because the caches
    // copied from the source match by index.
    for (const KtGeCurve3dImp *curve : curveList)
        copies.append(curve ? static_cast<KtGeCurve3dImp *>(curve->copy()) : nullptr);
    releaseComponents();
    m_curves = copies;
    m_owned.setLogicalLength(copies.length());
    for (int i = 0; i < m_owned.length(); ++i)
        m_owned[i] = 1;
}

// Shifts a parameter of a closed composite by whole turns towards the chosen window; open or
// zero-length composites get it back unchanged. With a total of 10 and a window from 0 to 10, 23
// is 13 above the top, so two turns are taken off and 3 remains, while -3 becomes 7. The value 10
// itself is left alone.
double KtGeCompositeCurve3dImp::validateParam(double param, bool useBaseInterval) const
{
    KtGeTol closedTol;
    closedTol.setPointTol(1e-5);
    closedTol.setVectorTol(1e-5);
    const double total = totalLength();
    // Written as a negated comparison so that a NaN total is turned away too. It also keeps the
    // divisions below from dividing by zero.
    if (!(total > 0.0) || !isClosed(closedTol))
        return param;
    KtGeInterval window;
    if (useBaseInterval)
        getBaseInterval(window);
    else
        window = m_interval;
    // Whole turns are counted rather than stepped so that a far-away or non-finite value
    // cannot keep the loop going.
    if (!std::isfinite(param))
        return param;
    if (window.lowerBound() > param)
        param += std::ceil((window.lowerBound() - param) / total) * total;
    if (param > window.upperBound())
        param -= std::ceil((param - window.upperBound()) / total) * total;
    return param;
}

void KtGeCompositeCurve3dImp::getBaseInterval(KtGeInterval &range) const
{
    range.set(0.0, totalLength());
    range.setTolerance(0.0);
}

// Only sets the flag. The component will be deleted with this object, so nothing else may still
// free it; an index out of range is ignored.
void KtGeCompositeCurve3dImp::takeOwnership(int index)
{
    if (index >= 0 && index < m_owned.length())
        m_owned[index] = 1;
}

bool KtGeCompositeCurve3dImp::ownsComponent(int index) const
{
    return index >= 0 && index < m_owned.length() && m_owned[index] != 0;
}

int KtGeCompositeCurve3dImp::numComponents() const
{
    return m_curves.length();
}

// Sums the cached lengths, so it is only as current as the last updateLengths() call or cache
// copy.
double KtGeCompositeCurve3dImp::totalLength() const
{
    double sum = 0.0;
    for (double l : m_lengths)
        sum += l;
    return sum;
}
