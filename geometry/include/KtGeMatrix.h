// A dense square matrix of doubles for the linear solvers of spline fitting.
#pragma once

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "PvGeometryExport.h"

/// An n by n matrix stored row by row: the entry in row r and column c is element r·n + c.
class PVGEOMETRY_EXPORT KtGeMatrix
{
public:
    /// A matrix of dimension 0.
    KtGeMatrix();
    /// n by n entries, not set to any particular value: call MakeI or write every entry.
    explicit KtGeMatrix(int n);
    virtual ~KtGeMatrix();

    int dim() const { return m_dim; }

    /// Column i of row j (storage index i + j·n). Not checked.
    double at(int i, int j) const { return m_data[i + j * m_dim]; }

    double &at(int i, int j) { return m_data[i + j * m_dim]; }

    /// Makes this the identity.
    KtGeMatrix &MakeI();
    /// Element-wise sum; nothing when the dimensions differ.
    KtGeMatrix &operator+=(const KtGeMatrix &other);
    /// Inverts in place by Gauss-Jordan elimination with full pivoting. False for a singular
    /// matrix, which is then left with 1e300 in every row and column not yet used as pivot.
    bool inverse();
    /// out(i) = sum over j of (row i, column j) · in(j), coordinate by coordinate. False, with
    /// nothing written, unless both arrays already hold exactly n points.
    bool mult(const KtArray<KtGePoint3d> &in, KtArray<KtGePoint3d> &out) const;

private:
    KtArray<double> m_data;
    int m_dim;
};
