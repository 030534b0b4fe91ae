// A real polynomial with closed-form root finding up to degree four.
#pragma once

#include "KtArray.h"
#include "PvGeometryExport.h"

/// Coefficients in ascending powers: entry i belongs to x^i. Nothing is normalised implicitly;
/// trim a tiny leading coefficient with killDummyDegree before finding roots.
class PVGEOMETRY_EXPORT KtGePolynomial : public KtArray<double>
{
public:
    KtGePolynomial() = default;
    /// The first count coefficients of values.
    KtGePolynomial(int count, const double *values);

    /// The value at x; 0 for an empty polynomial.
    double operator()(double x) const;
    /// This becomes p + q (the shorter padded with zeros).
    KtGePolynomial &setToSum(const KtGePolynomial &p, const KtGePolynomial &q);
    /// This becomes p · q; empty when either is empty.
    KtGePolynomial &setToProduct(const KtGePolynomial &p, const KtGePolynomial &q);
    /// The derivative into out; empty for a constant or empty polynomial.
    void getDerivative(KtGePolynomial &out) const;
    /// Removes leading coefficients of magnitude below eps.
    KtGePolynomial &killDummyDegree(double eps);
    /// Divides by the leading coefficient; nothing for an empty polynomial.
    KtGePolynomial &standartize();
    /// The largest magnitude among the coefficients of x^1 and up; 0 below degree one.
    double norma() const;
    /// The real roots of a polynomial of degree 1 to 4, unsorted, as the closed formulas give
    /// them; none for any other degree. The leading coefficient must not be 0.
    void findRoots(KtArray<double> &roots) const;
};
