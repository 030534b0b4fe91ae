// The knot sequence of a spline with the tolerance that decides when two knots are equal.
#pragma once

#include "KtArray.h"
#include "PvGeometryExport.h"

class KtGeInterval;

/// Knots are expected in non-decreasing order; only insert keeps that order by itself. Two knots
/// are equal when they differ by no more than the tolerance. Indexes are checked: a bad index
/// reads 0, and writes through it are ignored.
class PVGEOMETRY_EXPORT KtGeKnotVector
{
public:
    /// Empty, no storage, grow length 8.
    explicit KtGeKnotVector(double tolerance = 1e-9);
    /// Empty, with storage for size knots.
    KtGeKnotVector(int size, int growLength, double tolerance);
    /// The first size values.
    KtGeKnotVector(int size, const double *values, double tolerance);
    /// Every knot of source written repeat times in a row; the tolerance of source.
    KtGeKnotVector(int repeat, const KtGeKnotVector &source);
    KtGeKnotVector(const KtGeKnotVector &source);
    KtGeKnotVector(const KtArray<double> &knots, double tolerance);
    ~KtGeKnotVector();

    /// Copies knots and tolerance; the grow length stays.
    KtGeKnotVector &operator=(const KtGeKnotVector &source);
    /// Copies the values; the tolerance stays.
    KtGeKnotVector &operator=(const KtArray<double> &knots);
    KtGeKnotVector &set(int size, const double *values, double tolerance);

    /// Knot i; 0 for an index outside the vector.
    double operator[](int i) const;
    /// Knot i for writing; for an index outside the vector a scratch value that is dropped.
    double &operator[](int i);

    const double *asArrayPtr() const { return m_knots.asArrayPtr(); }

    const KtArray<double> &getArray() const { return m_knots; }

    double tolerance() const { return m_tolerance; }

    KtGeKnotVector &setTolerance(double tolerance);

    int length() const { return m_knots.logicalLength(); }

    int logicalLength() const { return m_knots.logicalLength(); }

    bool isEmpty() const { return m_knots.isEmpty(); }

    KtGeKnotVector &setLogicalLength(int n);

    int physicalLength() const { return m_knots.physicalLength(); }

    /// Storage of exactly n knots (none for 0), keeping the first min(n, length).
    KtGeKnotVector &setPhysicalLength(int n);

    int growLength() const { return m_knots.growLength(); }

    KtGeKnotVector &setGrowLength(int n);

    /// The first and the last knot; 0 for an empty vector.
    double startParam() const;
    double endParam() const;
    /// The number of knots equal to knot i (compared with knot i itself); 0 for a bad index.
    int multiplicityAt(int i) const;
    /// The number of adjacent pairs that differ by more than the tolerance.
    int numIntervals() const;
    /// The span holding param for a spline of the given order, its knots written to interval;
    /// -1, with interval untouched, when there is none.
    int getInterval(int order, double param, KtGeInterval &interval) const;
    /// Appends the distinct knots to out without clearing it.
    void getDistinctKnots(KtArray<double> &out) const;
    /// param within [first knot, last knot] widened by the tolerance.
    bool contains(double param) const;
    /// param strictly within the tolerance of some knot.
    bool isOn(double param) const;
    /// Same count and each pair within this vector's tolerance.
    bool isEqualTo(const KtGeKnotVector &other) const;

    /// Reverses the order and negates: over [a, b] becomes over [-b, -a].
    KtGeKnotVector &reverse();
    /// Nothing for a bad index.
    KtGeKnotVector &removeAt(int i);
    /// Removes knots first to last inclusive; nothing unless 0 <= first <= last < length.
    KtGeKnotVector &removeSubVector(int first, int last);
    /// Inserts value multiplicity times before index i; nothing unless 0 <= i <= length and
    /// multiplicity >= 1.
    KtGeKnotVector &insertAt(int i, double value, int multiplicity = 1);
    /// Inserts value before the first knot that is >= value.
    KtGeKnotVector &insert(double value);
    /// Always 0.
    int append(double value);
    /// Appends every knot of tail; ratio has no effect.
    KtGeKnotVector &append(KtGeKnotVector &tail, double ratio = 0.0);
    /// head gets the knots below param and param headMultiplicity times; tail gets param
    /// tailMultiplicity times and the knots above it. Knots equal to param go nowhere. Nothing
    /// when head or tail is null. Always 0.
    int split(double param, KtGeKnotVector *head, int headMultiplicity, KtGeKnotVector *tail,
              int tailMultiplicity) const;
    /// Maps the knots linearly onto [lower, upper]; nothing unless lower < upper, the vector is
    /// not empty and its first and last knots differ.
    KtGeKnotVector &setRange(double lower, double upper);

private:
    KtArray<double> m_knots;
    double m_tolerance;
};
