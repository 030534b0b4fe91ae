// An n-dimensional vector of doubles for the dense linear solvers.
#pragma once

#include "KtArray.h"
#include "PvGeometryExport.h"

class KtGeMatrix;

/// A vector of doubles whose length is its array's logical length. Element access is not
/// checked; the operators with a second operand refuse operands that are too short.
class PVGEOMETRY_EXPORT KtGeVector
{
public:
    KtGeVector();
    /// n elements, all 0.
    explicit KtGeVector(int n);
    virtual ~KtGeVector();

    int length() const { return m_data.logicalLength(); }

    /// Sets the number of elements; new elements are 0.
    KtGeVector &setLength(int n);

    double &operator[](int i) { return m_data[i]; }

    double operator[](int i) const { return m_data[i]; }

    /// Element by element over this vector's length; nothing when other is shorter.
    KtGeVector &operator+=(const KtGeVector &other);
    KtGeVector &operator-=(const KtGeVector &other);
    KtGeVector &operator*=(double factor);
    KtGeVector &operator/=(double divisor);
    /// This becomes m times this; nothing when m's dimension differs from the length.
    KtGeVector &operator*=(const KtGeMatrix &m);

private:
    KtArray<double> m_data;
};
