// Knot vectors of splines and NURBS surfaces.
#include "KtGeKnotVector.h"

#include "KtGeInterval.h"

#include <algorithm>
#include <cmath>

namespace {

// Writes through a bad index land here and are lost. Reset on every use so that a read through
// the same reference answers 0 as well.
thread_local double t_droppedKnot = 0.0;

bool within(double d, double tol)
{
    return -tol <= d && d <= tol;
}

} // namespace

KtGeKnotVector::KtGeKnotVector(double tolerance) : m_tolerance(tolerance) {}

KtGeKnotVector::KtGeKnotVector(int size, int growLength, double tolerance)
    : m_knots(size, growLength), m_tolerance(tolerance)
{}

KtGeKnotVector::KtGeKnotVector(int size, const double *values, double tolerance)
    : m_tolerance(tolerance)
{
    set(size, values, tolerance);
}

KtGeKnotVector::KtGeKnotVector(int repeat, const KtGeKnotVector &source)
    : m_tolerance(source.m_tolerance)
{
    if (repeat < 1 || source.isEmpty())
        return;
    m_knots.setPhysicalLength(repeat * source.length());
    for (double knot : source.m_knots)
        for (int r = 0; r < repeat; ++r)
            m_knots.append(knot);
}

KtGeKnotVector::KtGeKnotVector(const KtGeKnotVector &source)
    : m_knots(source.m_knots), m_tolerance(source.m_tolerance)
{}

KtGeKnotVector::KtGeKnotVector(const KtArray<double> &knots, double tolerance)
    : m_knots(knots), m_tolerance(tolerance)
{}

KtGeKnotVector::~KtGeKnotVector() = default;

KtGeKnotVector &KtGeKnotVector::operator=(const KtGeKnotVector &source)
{
    if (this == &source)
        return *this;
    *this = source.m_knots;
    m_tolerance = source.m_tolerance;
    return *this;
}

KtGeKnotVector &KtGeKnotVector::operator=(const KtArray<double> &knots)
{
    if (&knots == &m_knots)
        return *this;
    set(knots.length(), knots.asArrayPtr(), m_tolerance);
    return *this;
}

KtGeKnotVector &KtGeKnotVector::set(int size, const double *values, double tolerance)
{
    m_tolerance = tolerance;
    if (size < 0 || values == nullptr)
        size = 0;
    // Storage too small is replaced by exactly enough; larger storage and the grow length stay.
    m_knots.setLogicalLength(0);
    if (m_knots.physicalLength() < size)
        m_knots.setPhysicalLength(size);
    m_knots.setLogicalLength(size);
    std::copy(values, values + size, m_knots.asArrayPtr());
    return *this;
}

double KtGeKnotVector::operator[](int i) const
{
    return i >= 0 && i < length() ? m_knots[i] : 0.0;
}

double &KtGeKnotVector::operator[](int i)
{
    if (i >= 0 && i < length())
        return m_knots[i];
    t_droppedKnot = 0.0;
    return t_droppedKnot;
}

KtGeKnotVector &KtGeKnotVector::setTolerance(double tolerance)
{
    m_tolerance = tolerance;
    return *this;
}

KtGeKnotVector &KtGeKnotVector::setLogicalLength(int n)
{
    m_knots.setLogicalLength(n);
    return *this;
}

KtGeKnotVector &KtGeKnotVector::setPhysicalLength(int n)
{
    m_knots.setPhysicalLength(n);
    return *this;
}

KtGeKnotVector &KtGeKnotVector::setGrowLength(int n)
{
    m_knots.setGrowLength(n);
    return *this;
}

double KtGeKnotVector::startParam() const
{
    return isEmpty() ? 0.0 : m_knots.first();
}

double KtGeKnotVector::endParam() const
{
    return isEmpty() ? 0.0 : m_knots.last();
}

int KtGeKnotVector::multiplicityAt(int i) const
{
    const int n = length();
    if (i < 0 || i >= n)
        return 0;
    // Every knot is compared with knot i itself, so a slowly drifting run is cut where it
    // leaves the band around knot i.
    const double x = m_knots[i];
    int count = 0;
    for (int j = i; j < n && within(x - m_knots[j], m_tolerance); ++j)
        ++count;
    for (int j = i - 1; j >= 0 && within(x - m_knots[j], m_tolerance); --j)
        ++count;
    return count;
}

int KtGeKnotVector::numIntervals() const
{
    int count = 0;
    for (int i = 0; i + 1 < length(); ++i)
        if (!within(m_knots[i + 1] - m_knots[i], m_tolerance))
            ++count;
    return count;
}

int KtGeKnotVector::getInterval(int order, double param, KtGeInterval &interval) const
{
    const int n = length();
    if (order <= 0 || 2 * order >= n || param < m_knots[order - 1] - m_tolerance)
        return -1;
    const double a = m_knots[order - 1];
    const double b = m_knots[n - order];
    int lo = order - 1;
    int hi = n - order;
    double x = param;
    if (x < a) {
        if (x >= m_knots[0])
            lo = 0;
        else
            x = a;
    }
    // No tolerance on this side: a parameter past the last knot is simply taken as the end.
    if (x > b) {
        if (x <= m_knots[n - 1])
            hi = n - 1;
        else
            x = b;
    }
    int span = -1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (m_knots[mid] > x) {
            hi = mid - 1;
        } else if (x >= m_knots[mid + 1]) {
            lo = mid + 1;
        } else {
            span = mid;
            break;
        }
    }
    if (span < 0)
        span = (lo + hi) / 2;
    span = std::max(0, std::min(span, n - 2));
    interval.set(m_knots[span], m_knots[span + 1]);
    return span;
}

void KtGeKnotVector::getDistinctKnots(KtArray<double> &out) const
{
    if (isEmpty())
        return;
    const KtArray<double> knots(m_knots); // out may be this vector's own array
    out.append(knots[0]);
    for (int i = 1; i < knots.length(); ++i)
        if (!within(knots[i] - knots[i - 1], m_tolerance))
            out.append(knots[i]);
}

bool KtGeKnotVector::contains(double param) const
{
    return !isEmpty() && m_knots.first() - m_tolerance <= param
           && param <= m_knots.last() + m_tolerance;
}

bool KtGeKnotVector::isOn(double param) const
{
    const int n = length();
    const int h = int(std::lower_bound(m_knots.begin(), m_knots.end(), param) - m_knots.begin());
    return (h > 0 && std::fabs(param - m_knots[h - 1]) < m_tolerance)
           || (h < n && m_knots[h] - param < m_tolerance);
}

bool KtGeKnotVector::isEqualTo(const KtGeKnotVector &other) const
{
    if (length() != other.length())
        return false;
    for (int i = 0; i < length(); ++i)
        if (!within(m_knots[i] - other.m_knots[i], m_tolerance))
            return false;
    return true;
}

KtGeKnotVector &KtGeKnotVector::reverse()
{
    m_knots.reverse();
    for (double &knot : m_knots)
        knot = -knot;
    return *this;
}

KtGeKnotVector &KtGeKnotVector::removeAt(int i)
{
    if (i >= 0 && i < length())
        m_knots.removeAt(i);
    return *this;
}

KtGeKnotVector &KtGeKnotVector::removeSubVector(int first, int last)
{
    const int n = length();
    if (first < 0 || first > last || last >= n)
        return *this;
    const int removed = last - first + 1;
    std::copy(m_knots.begin() + last + 1, m_knots.end(), m_knots.begin() + first);
    m_knots.setLogicalLength(n - removed);
    return *this;
}

KtGeKnotVector &KtGeKnotVector::insertAt(int i, double value, int multiplicity)
{
    if (i < 0 || i > length() || multiplicity < 1)
        return *this;
    for (int k = 0; k < multiplicity; ++k)
        m_knots.insertAt(i, value);
    return *this;
}

KtGeKnotVector &KtGeKnotVector::insert(double value)
{
    const int at = int(std::lower_bound(m_knots.begin(), m_knots.end(), value) - m_knots.begin());
    m_knots.insertAt(at, value);
    return *this;
}

int KtGeKnotVector::append(double value)
{
    m_knots.append(value);
    return 0;
}

KtGeKnotVector &KtGeKnotVector::append(KtGeKnotVector &tail, double ratio)
{
    (void)ratio; // kept for callers; the tail's knots are appended unchanged
    if (tail.isEmpty())
        return *this;
    const KtArray<double> added(tail.m_knots); // tail may be this vector
    const int old = length();
    const int count = old + added.length();
    if (m_knots.physicalLength() < count)
        m_knots.setPhysicalLength(count);
    m_knots.setLogicalLength(count);
    std::copy(added.begin(), added.end(), m_knots.begin() + old);
    return *this;
}

int KtGeKnotVector::split(double param, KtGeKnotVector *head, int headMultiplicity,
                          KtGeKnotVector *tail, int tailMultiplicity) const
{
    if (head == nullptr || tail == nullptr)
        return 0;
    const KtArray<double> knots(m_knots); // head or tail may be this vector
    head->m_knots.setLogicalLength(0);
    tail->m_knots.setLogicalLength(0);
    int stop = 0;
    while (stop < knots.length() && knots[stop] < param)
        head->m_knots.append(knots[stop++]);
    for (int k = 0; k < headMultiplicity; ++k)
        head->m_knots.append(param);
    for (int k = 0; k < tailMultiplicity; ++k)
        tail->m_knots.append(param);
    for (int i = stop; i < knots.length(); ++i)
        if (knots[i] > param)
            tail->m_knots.append(knots[i]);
    return 0;
}

KtGeKnotVector &KtGeKnotVector::setRange(double lower, double upper)
{
    if (!(lower < upper) || isEmpty())
        return *this;
    const double first = m_knots.first();
    const double span = m_knots.last() - first;
    // Exact zero only: any other span still maps onto the range, however badly conditioned.
    if (span == 0.0)
        return *this;
    const double scale = (upper - lower) / span;
    const double shift = lower - first * scale;
    for (double &knot : m_knots)
        knot = knot * scale + shift;
    return *this;
}
