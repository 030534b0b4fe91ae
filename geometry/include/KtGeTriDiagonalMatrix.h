// The band of a tridiagonal system as the Thomas solver reads it.
#pragma once

/// n rows and a band of 3n - 2 doubles without the two corner zeros: b0, c0, then a_i, b_i,
/// c_i for every middle row, then a_(n-1), b_(n-1) (a below, b on, c above the diagonal).
/// The caller builds and owns the band.
struct KtGeTriDiagonalMatrix
{
    int n = 0;
    const double *band = nullptr;
};
