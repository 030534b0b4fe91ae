// Not public: shared by the geometry library, its tests and the libraries built on it.
// The numbers and rules behind KtGeInterval.
#pragma once

#include "PvGeometryExport.h"

/// x is within an interval when (open below or x >= lower - tol) and (open above or
/// x <= upper + tol). No invariant ties the bounds together.
class PVGEOMETRY_EXPORT KtGeImpInterval
{
public:
    explicit KtGeImpInterval(double tol = 1.e-12);
    KtGeImpInterval(double lower, double upper, double tol = 1.e-12);
    KtGeImpInterval(bool boundedBelow, double bound, double tol = 1.e-12);
    KtGeImpInterval(const KtGeImpInterval &source) = default;
    KtGeImpInterval &operator=(const KtGeImpInterval &source) = default;

    double lowerBound() const { return m_lower; }

    double upperBound() const { return m_upper; }

    double element() const;
    void getBounds(double &lower, double &upper) const;
    double length() const;

    double tolerance() const { return m_tol; }

    KtGeImpInterval &set(double lower, double upper);
    KtGeImpInterval &set(bool boundedBelow, double bound);
    KtGeImpInterval &set();
    KtGeImpInterval &setUpper(double upper);
    KtGeImpInterval &setLower(double lower);
    KtGeImpInterval &setTolerance(double tol);

    void getMerge(const KtGeImpInterval &other, KtGeImpInterval &result) const;
    int subtract(const KtGeImpInterval &other, KtGeImpInterval &first,
                 KtGeImpInterval &second) const;
    bool intersectWith(const KtGeImpInterval &other, KtGeImpInterval &result) const;
    /// Not disjoint.
    bool intersectWith(const KtGeImpInterval &other) const;

    bool isBounded() const { return m_boundedAbove && m_boundedBelow; }

    bool isBoundedAbove() const { return m_boundedAbove; }

    bool isBoundedBelow() const { return m_boundedBelow; }

    bool isUnBounded() const { return !m_boundedAbove || !m_boundedBelow; }

    bool isSingleton() const;

    bool isDisjoint(const KtGeImpInterval &other) const;
    bool contains(const KtGeImpInterval &other) const;
    bool contains(double value) const;

    bool isContinuousAtUpper(const KtGeImpInterval &other) const;
    bool isOverlapAtUpper(const KtGeImpInterval &other, KtGeImpInterval &overlap) const;

    bool operator==(const KtGeImpInterval &other) const;
    bool operator!=(const KtGeImpInterval &other) const;
    bool isEqualAtUpper(const KtGeImpInterval &other) const;
    bool isEqualAtUpper(double value) const;
    bool isEqualAtLower(const KtGeImpInterval &other) const;
    bool isEqualAtLower(double value) const;
    bool isPeriodicallyOn(double period, double &value);

    bool operator>(double value) const;
    bool operator>=(double value) const;
    bool operator<(double value) const;
    bool operator<=(double value) const;
    bool operator>(const KtGeImpInterval &other) const;
    bool operator>=(const KtGeImpInterval &other) const;
    bool operator<(const KtGeImpInterval &other) const;
    bool operator<=(const KtGeImpInterval &other) const;

private:
    // Resets the bounds and flags to unbounded, keeping the tolerance.
    void reset();

    double m_tol;
    double m_upper;
    double m_lower;
    bool m_boundedAbove;
    bool m_boundedBelow;
};
