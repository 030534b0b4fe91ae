// Parameter intervals: the implementation with the rules and the public facade over it.
#include "KtGeInterval.h"

#include "KtGeImpInterval.h"

#include <algorithm>
#include <cmath>

namespace {

// Equality of two intervals uses a fixed band, not their own tolerances.
constexpr double kEqualBand = 1.e-10;

} // namespace

// Unbounded on both sides; the zeros are mere fillers that the flags mark as not in force.
KtGeImpInterval::KtGeImpInterval(double tol)
    : m_tol(tol), m_upper(0.0), m_lower(0.0), m_boundedAbove(false), m_boundedBelow(false)
{}

KtGeImpInterval::KtGeImpInterval(double lower, double upper, double tol)
    : m_tol(tol), m_upper(upper), m_lower(lower), m_boundedAbove(true), m_boundedBelow(true)
{}

// The given bound goes into m_upper in either case: (true, 5) stores 5 and 5 with the upper side
// open, (false, 5) stores upper 5 and lower 0 with the lower side open.
KtGeImpInterval::KtGeImpInterval(bool boundedBelow, double bound, double tol)
    : m_tol(tol),
      m_upper(bound),
      m_lower(boundedBelow ? bound : 0.0),
      m_boundedAbove(!boundedBelow),
      m_boundedBelow(boundedBelow)
{}

// The tolerance survives, so results written into an existing interval keep that interval's own
// tolerance.
void KtGeImpInterval::reset()
{
    m_upper = 0.0;
    m_lower = 0.0;
    m_boundedAbove = false;
    m_boundedBelow = false;
}

// Some value within the interval: the upper bound if there is one, else the lower, and 0 when both
// sides are open.
double KtGeImpInterval::element() const
{
    if (m_boundedAbove)
        return m_upper;
    if (m_boundedBelow)
        return m_lower;
    return 0.0;
}

// Hands out the stored numbers even for an open side, where they mean nothing; ask the bounded
// flags first.
void KtGeImpInterval::getBounds(double &lower, double &upper) const
{
    lower = m_lower;
    upper = m_upper;
}

// -1 stands for an infinite length.
double KtGeImpInterval::length() const
{
    return isBounded() ? m_upper - m_lower : -1.0;
}

// The bounds are stored as given, without swapping them into order.
KtGeImpInterval &KtGeImpInterval::set(double lower, double upper)
{
    m_lower = lower;
    m_upper = upper;
    m_boundedAbove = true;
    m_boundedBelow = true;
    return *this;
}

// Starting from [2, 8], set(true, 5) stores lower 5 and upper 5 with the upper side open, while
// set(false, 5) stores upper 5 and leaves the 2 behind the now open lower side.
KtGeImpInterval &KtGeImpInterval::set(bool boundedBelow, double bound)
{
    // The bound on the open side keeps whatever it held.
    m_upper = bound;
    if (boundedBelow)
        m_lower = bound;
    m_boundedBelow = boundedBelow;
    m_boundedAbove = !boundedBelow;
    return *this;
}

KtGeImpInterval &KtGeImpInterval::set()
{
    reset();
    return *this;
}

// Leaves the lower side as it is, so that getMerge() and intersectWith() can fill a reset result
// one side at a time.
KtGeImpInterval &KtGeImpInterval::setUpper(double upper)
{
    m_upper = upper;
    m_boundedAbove = true;
    return *this;
}

KtGeImpInterval &KtGeImpInterval::setLower(double lower)
{
    m_lower = lower;
    m_boundedBelow = true;
    return *this;
}

KtGeImpInterval &KtGeImpInterval::setTolerance(double tol)
{
    m_tol = tol;
    return *this;
}

// The smallest interval covering both, including a gap between them: [0, 2] and [5, 9] give [0,
// 9]. A side is bounded only if it is bounded in both.
void KtGeImpInterval::getMerge(const KtGeImpInterval &other, KtGeImpInterval &result) const
{
    const KtGeImpInterval a = *this; // result may be this or other
    const KtGeImpInterval b = other;
    result.reset();
    if (a.m_boundedAbove && b.m_boundedAbove)
        result.setUpper(std::max(a.m_upper, b.m_upper));
    if (a.m_boundedBelow && b.m_boundedBelow)
        result.setLower(std::min(a.m_lower, b.m_lower));
}

// Returns how many pieces of this interval remain, 0 to 2. [0, 10] minus [3, 6] gives [0, 3] and
// [6, 10]; minus [-1, 6] it gives just [6, 10], in first. Only the stored bounds are compared and
// the bounded flags are not read, so both intervals have to be bounded and overlap. Outputs that
// receive no piece stay unchanged.
int KtGeImpInterval::subtract(const KtGeImpInterval &other, KtGeImpInterval &first,
                              KtGeImpInterval &second) const
{
    // The bounds are read into locals before first or second is written, since either may be one
    // of the inputs.
    const double lo = m_lower, up = m_upper, t = m_tol;
    const double loB = other.m_lower, upB = other.m_upper;
    if (std::fabs(up - upB) <= t && std::fabs(lo - loB) <= t)
        return 0;
    int count = 0;
    // A remainder no wider than the tolerance is not reported as a piece.
    if (std::fabs(lo - loB) > t && loB > lo) {
        first.set(lo, loB);
        ++count;
    }
    if (std::fabs(up - upB) > t && up > upB) {
        (count == 0 ? first : second).set(upB, up);
        ++count;
    }
    return count;
}

// On false, result is left untouched. The comparisons are exact, so [0, 2] and [2, 5] meet in [2,
// 2].
bool KtGeImpInterval::intersectWith(const KtGeImpInterval &other, KtGeImpInterval &result) const
{
    const KtGeImpInterval a = *this; // result may be this or other
    const KtGeImpInterval b = other;
    if (a.m_boundedAbove && b.m_boundedBelow && b.m_lower > a.m_upper)
        return false;
    if (a.m_boundedBelow && b.m_boundedAbove && a.m_lower > b.m_upper)
        return false;
    result.reset();
    // A side open in one interval takes the bound of the other: [0, ∞) and (-∞, 4] give [0, 4].
    if (a.m_boundedAbove && b.m_boundedAbove)
        result.setUpper(std::min(a.m_upper, b.m_upper));
    else if (a.m_boundedAbove)
        result.setUpper(a.m_upper);
    else if (b.m_boundedAbove)
        result.setUpper(b.m_upper);
    if (a.m_boundedBelow && b.m_boundedBelow)
        result.setLower(std::max(a.m_lower, b.m_lower));
    else if (a.m_boundedBelow)
        result.setLower(a.m_lower);
    else if (b.m_boundedBelow)
        result.setLower(b.m_lower);
    return true;
}

// Goes through isDisjoint() and so counts a gap within the tolerance as a meeting, where the
// overload with a result compares exactly.
bool KtGeImpInterval::intersectWith(const KtGeImpInterval &other) const
{
    return !isDisjoint(other);
}

bool KtGeImpInterval::isSingleton() const
{
    return isBounded() && std::fabs(m_upper - m_lower) <= m_tol;
}

// Each bound is widened by the tolerance, and an open side admits everything: with tolerance 0.1,
// [0, 2] contains 2.05 but not 2.2.
bool KtGeImpInterval::contains(double value) const
{
    return (!m_boundedBelow || value >= m_lower - m_tol)
           && (!m_boundedAbove || value <= m_upper + m_tol);
}

bool KtGeImpInterval::contains(const KtGeImpInterval &other) const
{
    // The larger tolerance serves the half-open cases below; with both sides bounded, the test of
    // single values applies this interval's own tolerance.
    const double band = std::max(m_tol, other.m_tol);
    if (!m_boundedAbove && !m_boundedBelow)
        return true;
    if (!m_boundedAbove)
        return other.m_boundedBelow && other.m_lower > m_lower - band;
    if (!m_boundedBelow)
        return other.m_boundedAbove && m_upper + band > other.m_upper;
    // A bounded interval cannot hold one that is open on a side, so other must be bounded before
    // its ends are tested.
    return other.isBounded() && contains(other.m_lower) && contains(other.m_upper);
}

// Two intervals meet exactly when an end of one lies in the other, so the four possible ends are
// tried in turn. For [0, 10] and [3, 4] the hit is 4 lying in [0, 10].
bool KtGeImpInterval::isDisjoint(const KtGeImpInterval &other) const
{
    // An interval open on both sides has no end to try and meets everything, so it is settled
    // first.
    if ((!m_boundedAbove && !m_boundedBelow) || (!other.m_boundedAbove && !other.m_boundedBelow))
        return false;
    if (m_boundedAbove && other.contains(m_upper))
        return false;
    if (other.m_boundedAbove && contains(other.m_upper))
        return false;
    if (m_boundedBelow && other.contains(m_lower))
        return false;
    if (other.m_boundedBelow && contains(other.m_lower))
        return false;
    return true;
}

// The end of this one and the start of other may differ either way, as a small gap or a small
// overlap, by up to this interval's tolerance.
bool KtGeImpInterval::isContinuousAtUpper(const KtGeImpInterval &other) const
{
    return m_boundedAbove && other.m_boundedBelow && std::fabs(m_upper - other.m_lower) <= m_tol;
}

// True when this interval runs into the start of other and ends inside it: [0, 5] and [3, 8]
// overlap in [3, 5]. On false, overlap is not written.
bool KtGeImpInterval::isOverlapAtUpper(const KtGeImpInterval &other, KtGeImpInterval &overlap) const
{
    if (!m_boundedAbove || !other.m_boundedBelow)
        return false;
    if (isSingleton() || other.isSingleton())
        return false;
    if (!other.contains(m_upper) || !contains(other.m_lower))
        return false;
    // Starting inside other too means lying wholly within it, as [4, 5] does in [3, 8], which is
    // no overlap at the upper end.
    if (m_boundedBelow && other.contains(m_lower))
        return false;
    overlap.set(other.m_lower, m_upper);
    return true;
}

// The flags must agree, and both stored bounds are compared, on an open side as well.
bool KtGeImpInterval::operator==(const KtGeImpInterval &other) const
{
    return m_boundedAbove == other.m_boundedAbove && m_boundedBelow == other.m_boundedBelow
           && std::fabs(m_lower - other.m_lower) <= kEqualBand
           && std::fabs(m_upper - other.m_upper) <= kEqualBand;
}

bool KtGeImpInterval::operator!=(const KtGeImpInterval &other) const
{
    return !(*this == other);
}

// Two open upper sides count as equal, an open and a bounded one do not. Bounds are compared with
// the larger of the two tolerances.
bool KtGeImpInterval::isEqualAtUpper(const KtGeImpInterval &other) const
{
    if (!m_boundedAbove && !other.m_boundedAbove)
        return true;
    if (m_boundedAbove != other.m_boundedAbove)
        return false;
    return std::fabs(m_upper - other.m_upper) <= std::max(m_tol, other.m_tol);
}

// An open upper side equals no value.
bool KtGeImpInterval::isEqualAtUpper(double value) const
{
    return m_boundedAbove && std::fabs(m_upper - value) <= m_tol;
}

bool KtGeImpInterval::isEqualAtLower(const KtGeImpInterval &other) const
{
    if (!m_boundedBelow && !other.m_boundedBelow)
        return true;
    if (m_boundedBelow != other.m_boundedBelow)
        return false;
    return std::fabs(m_lower - other.m_lower) <= std::max(m_tol, other.m_tol);
}

bool KtGeImpInterval::isEqualAtLower(double value) const
{
    return m_boundedBelow && std::fabs(m_lower - value) <= m_tol;
}

// Shifts value by whole periods towards the interval and tells whether it then lies in it. value
// is overwritten even when the answer is false: in [0, 90] with period 360, 200 becomes -160 and
// fails. An interval with an open side accepts the value unshifted. The period must be positive,
// as it divides the distance.
bool KtGeImpInterval::isPeriodicallyOn(double period, double &value)
{
    if (!isBounded())
        return true;
    double x = value;
    // Truncation of the quotient then one more period lands x just inside the lower side.
    if (x < m_lower - m_tol) {
        // For [0, 360] with period 360, -30 lies 30 below, so n is 0 and one period brings it to
        // 330.
        const auto n = static_cast<long long>((m_lower - x) / period);
        x += static_cast<double>(n + 1) * period;
    } else if (x > m_upper + m_tol) {
        // For the same range 750 lies 390 above, so n is 1 and two periods bring it to 30.
        const auto n = static_cast<long long>((x - m_upper) / period);
        x -= static_cast<double>(n + 1) * period;
    }
    value = x;
    return x >= m_lower - m_tol && x <= m_upper + m_tol;
}

// The whole interval lies above value, clear of the tolerance; one without a lower bound cannot.
bool KtGeImpInterval::operator>(double value) const
{
    return m_boundedBelow && m_lower - m_tol > value;
}

bool KtGeImpInterval::operator>=(double value) const
{
    return m_boundedBelow && (m_lower - m_tol > value || std::fabs(m_lower - value) <= m_tol);
}

bool KtGeImpInterval::operator<(double value) const
{
    return m_boundedAbove && value > m_upper + m_tol;
}

bool KtGeImpInterval::operator<=(double value) const
{
    return m_boundedAbove && (value > m_upper + m_tol || std::fabs(m_upper - value) <= m_tol);
}

bool KtGeImpInterval::operator>(const KtGeImpInterval &other) const
{
    return other.m_boundedAbove && m_boundedBelow && m_lower - m_tol > other.m_upper;
}

// Uses the tolerance of other, the interval lying higher, just as operator> uses its own, so a < b
// and b > a agree.
bool KtGeImpInterval::operator<(const KtGeImpInterval &other) const
{
    return m_boundedAbove && other.m_boundedBelow && other.m_lower - other.m_tol > m_upper;
}

bool KtGeImpInterval::operator>=(const KtGeImpInterval &other) const
{
    // The touching test takes the tolerance of the lower interval, here other; operator<= takes
    // its own for the same reason, so a >= b and b <= a agree.
    return other.m_boundedAbove && m_boundedBelow
           && (m_lower - m_tol > other.m_upper
               || std::fabs(other.m_upper - m_lower) <= other.m_tol);
}

bool KtGeImpInterval::operator<=(const KtGeImpInterval &other) const
{
    return m_boundedAbove && other.m_boundedBelow
           && (other.m_lower - other.m_tol > m_upper
               || std::fabs(m_upper - other.m_lower) <= m_tol);
}

KtGeInterval::KtGeInterval(double tol) : m_pImpl(new KtGeImpInterval(tol)), m_nOwnImpl(1) {}

KtGeInterval::KtGeInterval(double lower, double upper, double tol)
    : m_pImpl(new KtGeImpInterval(lower, upper, tol)), m_nOwnImpl(1)
{}

KtGeInterval::KtGeInterval(bool boundedBelow, double bound, double tol)
    : m_pImpl(new KtGeImpInterval(boundedBelow, bound, tol)), m_nOwnImpl(1)
{}

KtGeInterval::KtGeInterval(const KtGeInterval &source)
    : m_pImpl(new KtGeImpInterval(*source.m_pImpl)), m_nOwnImpl(1)
{}

// Refers to imp without owning it: the setters write straight through to it, and it must outlive
// its use here. The int only selects this overload.
KtGeInterval::KtGeInterval(KtGeImpInterval &imp, int) : m_pImpl(&imp), m_nOwnImpl(0) {}

KtGeInterval::~KtGeInterval()
{
    if (m_nOwnImpl != 0)
        delete m_pImpl;
    m_pImpl = nullptr;
    m_nOwnImpl = 0;
}

// Rebinds the facade to a copy of its own instead of writing into the old implementation, so a
// facade that referred to a foreign interval leaves that one unchanged and no longer follows it.
KtGeInterval &KtGeInterval::operator=(const KtGeInterval &source)
{
    if (this == &source)
        return *this;
    // Copy first: source may refer to the very implementation this facade owns.
    auto *copy = new KtGeImpInterval(*source.m_pImpl);
    // A referred implementation belongs to someone else and is only dropped.
    if (m_nOwnImpl > 0)
        delete m_pImpl;
    m_pImpl = copy;
    m_nOwnImpl = 1;
    return *this;
}

double KtGeInterval::lowerBound() const
{
    return m_pImpl->lowerBound();
}

double KtGeInterval::upperBound() const
{
    return m_pImpl->upperBound();
}

double KtGeInterval::element() const
{
    return m_pImpl->element();
}

void KtGeInterval::getBounds(double &lower, double &upper) const
{
    m_pImpl->getBounds(lower, upper);
}

double KtGeInterval::length() const
{
    return m_pImpl->length();
}

double KtGeInterval::tolerance() const
{
    return m_pImpl->tolerance();
}

// Changes the implementation in place, so other facades referring to it see the new bounds;
// returning the facade allows chaining.
KtGeInterval &KtGeInterval::set(double lower, double upper)
{
    m_pImpl->set(lower, upper);
    return *this;
}

KtGeInterval &KtGeInterval::set(bool boundedBelow, double bound)
{
    m_pImpl->set(boundedBelow, bound);
    return *this;
}

KtGeInterval &KtGeInterval::set()
{
    m_pImpl->set();
    return *this;
}

KtGeInterval &KtGeInterval::setUpper(double upper)
{
    m_pImpl->setUpper(upper);
    return *this;
}

KtGeInterval &KtGeInterval::setLower(double lower)
{
    m_pImpl->setLower(lower);
    return *this;
}

KtGeInterval &KtGeInterval::setTolerance(double tol)
{
    m_pImpl->setTolerance(tol);
    return *this;
}

// result may be this facade or other, because the implementation copies both inputs before
// writing.
void KtGeInterval::getMerge(const KtGeInterval &other, KtGeInterval &result) const
{
    m_pImpl->getMerge(*other.m_pImpl, *result.m_pImpl);
}

int KtGeInterval::subtract(const KtGeInterval &other, KtGeInterval &first,
                           KtGeInterval &second) const
{
    return m_pImpl->subtract(*other.m_pImpl, *first.m_pImpl, *second.m_pImpl);
}

bool KtGeInterval::intersectWith(const KtGeInterval &other, KtGeInterval &result) const
{
    return m_pImpl->intersectWith(*other.m_pImpl, *result.m_pImpl);
}

bool KtGeInterval::isBounded() const
{
    return m_pImpl->isBounded();
}

bool KtGeInterval::isBoundedAbove() const
{
    return m_pImpl->isBoundedAbove();
}

bool KtGeInterval::isBoundedBelow() const
{
    return m_pImpl->isBoundedBelow();
}

bool KtGeInterval::isUnBounded() const
{
    return m_pImpl->isUnBounded();
}

bool KtGeInterval::isSingleton() const
{
    return m_pImpl->isSingleton();
}

bool KtGeInterval::isDisjoint(const KtGeInterval &other) const
{
    return m_pImpl->isDisjoint(*other.m_pImpl);
}

bool KtGeInterval::contains(const KtGeInterval &other) const
{
    return m_pImpl->contains(*other.m_pImpl);
}

bool KtGeInterval::contains(double value) const
{
    return m_pImpl->contains(value);
}

bool KtGeInterval::isContinuousAtUpper(const KtGeInterval &other) const
{
    return m_pImpl->isContinuousAtUpper(*other.m_pImpl);
}

bool KtGeInterval::isOverlapAtUpper(const KtGeInterval &other, KtGeInterval &overlap) const
{
    return m_pImpl->isOverlapAtUpper(*other.m_pImpl, *overlap.m_pImpl);
}

bool KtGeInterval::operator==(const KtGeInterval &other) const
{
    return *m_pImpl == *other.m_pImpl;
}

bool KtGeInterval::operator!=(const KtGeInterval &other) const
{
    return *m_pImpl != *other.m_pImpl;
}

bool KtGeInterval::isEqualAtUpper(const KtGeInterval &other) const
{
    return m_pImpl->isEqualAtUpper(*other.m_pImpl);
}

bool KtGeInterval::isEqualAtUpper(double value) const
{
    return m_pImpl->isEqualAtUpper(value);
}

bool KtGeInterval::isEqualAtLower(const KtGeInterval &other) const
{
    return m_pImpl->isEqualAtLower(*other.m_pImpl);
}

bool KtGeInterval::isEqualAtLower(double value) const
{
    return m_pImpl->isEqualAtLower(value);
}

// value is both input and output and comes back shifted.
bool KtGeInterval::isPeriodicallyOn(double period, double &value)
{
    return m_pImpl->isPeriodicallyOn(period, value);
}

bool KtGeInterval::operator>(double value) const
{
    return *m_pImpl > value;
}

bool KtGeInterval::operator>=(double value) const
{
    return *m_pImpl >= value;
}

bool KtGeInterval::operator<(double value) const
{
    return *m_pImpl < value;
}

bool KtGeInterval::operator<=(double value) const
{
    return *m_pImpl <= value;
}

bool KtGeInterval::operator>(const KtGeInterval &other) const
{
    return *m_pImpl > *other.m_pImpl;
}

bool KtGeInterval::operator>=(const KtGeInterval &other) const
{
    return *m_pImpl >= *other.m_pImpl;
}

bool KtGeInterval::operator<(const KtGeInterval &other) const
{
    return *m_pImpl < *other.m_pImpl;
}

bool KtGeInterval::operator<=(const KtGeInterval &other) const
{
    return *m_pImpl <= *other.m_pImpl;
}

// With the number on the left the comparison is mirrored: 9 > [5, 8] asks whether [5, 8] < 9, so
// the interval's tolerance applies in the same way.
bool operator>(double value, const KtGeInterval &interval)
{
    return interval < value;
}

bool operator>=(double value, const KtGeInterval &interval)
{
    return interval <= value;
}

bool operator<(double value, const KtGeInterval &interval)
{
    return interval > value;
}

bool operator<=(double value, const KtGeInterval &interval)
{
    return interval >= value;
}
