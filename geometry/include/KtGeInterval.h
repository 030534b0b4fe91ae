// Parameter interval of curves and surfaces.
#pragma once

#include "PvGeometryExport.h"

class KtGeImpInterval;

/// A range of parameter values, each side bounded or open, with its own tolerance that almost
/// every test uses. Bounds are not checked against each other. The stored value of an open side
/// is kept and reported anyway.
class PVGEOMETRY_EXPORT KtGeInterval
{
public:
    /// Unbounded on both sides, stored bounds 0.
    explicit KtGeInterval(double tol = 1.e-12);
    /// Bounded on both sides.
    KtGeInterval(double lower, double upper, double tol = 1.e-12);
    /// Bounded below at bound (below true) or above at bound (below false) only.
    KtGeInterval(bool boundedBelow, double bound, double tol = 1.e-12);
    KtGeInterval(const KtGeInterval &source);
    /// Refers to imp without owning it; the int only selects this form.
    KtGeInterval(KtGeImpInterval &imp, int);
    ~KtGeInterval();

    /// Makes this facade own a copy of the source; a referred implementation is left untouched.
    KtGeInterval &operator=(const KtGeInterval &source);

    double lowerBound() const;
    double upperBound() const;
    /// The upper bound when bounded above, else the lower bound when bounded below, else 0.
    double element() const;
    void getBounds(double &lower, double &upper) const;
    /// upper - lower when bounded on both sides, else -1.
    double length() const;
    double tolerance() const;

    KtGeInterval &set(double lower, double upper);
    KtGeInterval &set(bool boundedBelow, double bound);
    KtGeInterval &set();
    KtGeInterval &setUpper(double upper);
    KtGeInterval &setLower(double lower);
    KtGeInterval &setTolerance(double tol);

    /// B's range merged with this one; a side either leaves open stays open.
    void getMerge(const KtGeInterval &other, KtGeInterval &result) const;
    /// Removes other (assumed to lie within this interval); answers the number of pieces written
    /// to first and second (0, 1 or 2).
    int subtract(const KtGeInterval &other, KtGeInterval &first, KtGeInterval &second) const;
    /// False, with result untouched, when the intervals are apart (no tolerance used).
    bool intersectWith(const KtGeInterval &other, KtGeInterval &result) const;

    bool isBounded() const;
    bool isBoundedAbove() const;
    bool isBoundedBelow() const;
    bool isUnBounded() const;
    bool isSingleton() const;

    bool isDisjoint(const KtGeInterval &other) const;
    bool contains(const KtGeInterval &other) const;
    bool contains(double value) const;

    bool isContinuousAtUpper(const KtGeInterval &other) const;
    /// On true, overlap becomes [other's lower, this upper].
    bool isOverlapAtUpper(const KtGeInterval &other, KtGeInterval &overlap) const;

    /// Bounds and flags equal, bounds compared within a fixed 1e-10.
    bool operator==(const KtGeInterval &other) const;
    bool operator!=(const KtGeInterval &other) const;
    bool isEqualAtUpper(const KtGeInterval &other) const;
    bool isEqualAtUpper(double value) const;
    bool isEqualAtLower(const KtGeInterval &other) const;
    bool isEqualAtLower(double value) const;
    /// Shifts value by whole periods into the interval when it lies outside; true when it then
    /// lies within. Always true, value untouched, for an interval open on a side.
    bool isPeriodicallyOn(double period, double &value);

    bool operator>(double value) const;
    bool operator>=(double value) const;
    bool operator<(double value) const;
    bool operator<=(double value) const;
    bool operator>(const KtGeInterval &other) const;
    bool operator>=(const KtGeInterval &other) const;
    bool operator<(const KtGeInterval &other) const;
    bool operator<=(const KtGeInterval &other) const;

    /// The implementation, for the library's own classes.
    KtGeImpInterval *impl() const { return m_pImpl; }

private:
    KtGeImpInterval *m_pImpl;
    int m_nOwnImpl;
};

PVGEOMETRY_EXPORT bool operator>(double value, const KtGeInterval &interval);
PVGEOMETRY_EXPORT bool operator>=(double value, const KtGeInterval &interval);
PVGEOMETRY_EXPORT bool operator<(double value, const KtGeInterval &interval);
PVGEOMETRY_EXPORT bool operator<=(double value, const KtGeInterval &interval);
