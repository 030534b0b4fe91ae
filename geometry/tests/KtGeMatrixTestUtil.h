// Builds the matrices of the linear-algebra tests.
#pragma once

#include "KtGeMatrix.h"

#include <initializer_list>

/// Row-major initialisation; at() takes the column first.
inline KtGeMatrix makeMatrix(int n, std::initializer_list<double> rowMajor)
{
    KtGeMatrix m(n);
    int k = 0;
    for (double v : rowMajor) {
        m.at(k % n, k / n) = v;
        ++k;
    }
    return m;
}
