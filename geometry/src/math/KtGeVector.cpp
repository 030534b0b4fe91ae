// n-dimensional vector of the dense solvers.
#include "KtGeVector.h"

#include "KtGeMatrix.h"

KtGeVector::KtGeVector() = default;

KtGeVector::KtGeVector(int n)
{
    setLength(n);
}

KtGeVector::~KtGeVector() = default;

KtGeVector &KtGeVector::setLength(int n)
{
    const int old = m_data.logicalLength();
    m_data.setLogicalLength(n);
    // Elements below the old length are not touched here, so growing from 2 to 4 writes zeros to
    // indexes 2 and 3, and shrinking skips the loop.
    for (int i = old; i < m_data.logicalLength(); ++i)
        m_data[i] = 0.0;
    return *this;
}

KtGeVector &KtGeVector::operator+=(const KtGeVector &other)
{
    // A shorter operand leaves this vector unchanged without any signal; a longer one is accepted
    // and its extra elements are ignored.
    if (other.length() < length())
        return *this;
    for (int i = 0; i < length(); ++i)
        m_data[i] += other.m_data[i];
    return *this;
}

KtGeVector &KtGeVector::operator-=(const KtGeVector &other)
{
    if (other.length() < length())
        return *this;
    for (int i = 0; i < length(); ++i)
        m_data[i] -= other.m_data[i];
    return *this;
}

KtGeVector &KtGeVector::operator*=(double factor)
{
    for (double &v : m_data)
        v *= factor;
    return *this;
}

KtGeVector &KtGeVector::operator/=(double divisor)
{
    for (double &v : m_data)
        v /= divisor;
    return *this;
}

KtGeVector &KtGeVector::operator*=(const KtGeMatrix &m)
{
    const int n = m.dim();
    if (n != length())
        return *this;
    // The vector is taken as a column, so element i is row i of m times the old values. Writing
    // straight into m_data would feed finished sums into later rows, hence the separate array.
    KtArray<double> product(n);
    product.setLogicalLength(n);
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int j = 0; j < n; ++j)
            sum += m.at(j, i) * m_data[j]; // at(column, row)
        product[i] = sum;
    }
    m_data = product;
    return *this;
}
