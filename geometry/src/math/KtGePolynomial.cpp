// Real polynomials and their closed-form real roots up to degree four.
#include "KtGePolynomial.h"

#include "KtGeConvert.h"

#include <algorithm>
#include <cmath>

namespace {

// A discriminant this close to zero is a double root.
constexpr double kZeroDiscriminant = 1e-10;
// Below this the cubic's B term is dropped rather than divided by a vanishing A.
constexpr double kTinyCubicA = 1e-10;
// A complex pair of the cubic whose A - B differs by less than this is reported as a real
// root: it is a double root blurred by rounding.
constexpr double kCubicPairAsReal = 0.1;

// Real roots of x^3 + a x^2 + b x + c into roots[0..2]; answers the count.
int root3(double a, double b, double c, double *roots)
{
    const double q = (a * a - 3.0 * b) / 9.0;
    const double r = (2.0 * a * a * a - 9.0 * a * b + 27.0 * c) / 54.0;
    const double q3 = q * q * q;
    const double r2 = r * r;
    const double shift = a / 3.0;
    if (q3 > r2) {
        const double x = r / (q * std::sqrt(q));
        const double theta = x <= -1.0 ? kPi : (x >= 1.0 ? 0.0 : std::acos(x));
        const double m = -2.0 * std::sqrt(q);
        roots[0] = m * std::cos(theta / 3.0) - shift;
        roots[1] = m * std::cos(theta / 3.0 + 2.0 * kPi / 3.0) - shift;
        roots[2] = m * std::cos(theta / 3.0 - 2.0 * kPi / 3.0) - shift;
        return 3;
    }
    const double sign = r < 0.0 ? -1.0 : 1.0;
    const double bigA = -sign * std::cbrt(std::sqrt(r2 - q3) + std::fabs(r));
    const double bigB = std::fabs(bigA) > kTinyCubicA ? q / bigA : 0.0;
    roots[0] = bigA + bigB - shift;
    if (std::fabs(bigA - bigB) < kCubicPairAsReal) {
        roots[1] = -(bigA + bigB) / 2.0 - shift;
        return 2;
    }
    return 1;
}

// Writes the roots of one quadratic factor: its double root when the discriminant is about
// zero, its two roots when positive, nothing when negative. Answers how many it wrote.
int quadraticFactor(double disc, double single, double first, double second, double *roots)
{
    if (std::fabs(disc) < kZeroDiscriminant) {
        roots[0] = single;
        return 1;
    }
    if (disc >= 0.0) {
        roots[0] = first;
        roots[1] = second;
        return 2;
    }
    return 0;
}

// Real roots of the depressed quartic x^4 + a x^2 + b x + c into roots[0..3]; answers the count.
int root4s(double a, double b, double c, double *roots)
{
    const double d = a * a - 4.0 * c;
    int count = 0;
    if (b == 0.0) { // exact: the biquadratic case, a quadratic in z = x^2
        double z[2];
        int nz = 0;
        if (std::fabs(d) < kZeroDiscriminant) {
            z[nz++] = -a / 2.0;
        } else if (d >= 0.0) {
            z[nz++] = (std::sqrt(d) - a) / 2.0;
            z[nz++] = (-a - std::sqrt(d)) / 2.0;
        }
        for (int i = 0; i < nz; ++i) {
            if (z[i] >= 0.0) {
                roots[count++] = std::sqrt(z[i]);
                roots[count++] = -std::sqrt(z[i]);
            }
        }
        return count;
    }

    // Ferrari: the largest root e of the resolvent splits the quartic into two quadratics.
    double resolvent[3];
    const int nr = root3(2.0 * a, d, -b * b, resolvent);
    double e = resolvent[0];
    if (nr == 3)
        e = std::max({resolvent[0], resolvent[1], resolvent[2]});
    if (e < 0.0)
        return 0;
    const double f = std::sqrt(e);
    const double g = f * f - 2.0 * (a + e - b / f);
    const double sg = g > 0.0 ? std::sqrt(g) : 0.0;
    count += quadraticFactor(g, -f / 2.0, (sg - f) / 2.0, (-f - sg) / 2.0, roots + count);
    const double h = f * f - 2.0 * (a + e + b / f);
    const double sh = h > 0.0 ? std::sqrt(h) : 0.0;
    count += quadraticFactor(h, f / 2.0, (f + sh) / 2.0, (f - sh) / 2.0, roots + count);
    return count;
}

} // namespace

KtGePolynomial::KtGePolynomial(int count, const double *values)
{
    for (int i = 0; i < count; ++i)
        append(values[i]);
}

double KtGePolynomial::operator()(double x) const
{
    const int n = length();
    if (n == 0)
        return 0.0;
    // Two terms per round: x^i and x^(i+1) from one running power.
    double sum = (*this)[0];
    double power = x;
    int i = 1;
    for (; i + 1 < n; i += 2) {
        const double next = power * x;
        sum += (*this)[i] * power + (*this)[i + 1] * next;
        power = next * x;
    }
    if (i < n)
        sum += (*this)[i] * power;
    return sum;
}

KtGePolynomial &KtGePolynomial::setToSum(const KtGePolynomial &p, const KtGePolynomial &q)
{
    const int n = std::max(p.length(), q.length());
    KtGePolynomial sum; // p or q may be this polynomial
    sum.setLogicalLength(n);
    for (int i = 0; i < n; ++i)
        sum[i] = (i < p.length() ? p[i] : 0.0) + (i < q.length() ? q[i] : 0.0);
    static_cast<KtArray<double> &>(*this) = sum;
    return *this;
}

KtGePolynomial &KtGePolynomial::setToProduct(const KtGePolynomial &p, const KtGePolynomial &q)
{
    KtGePolynomial product;
    if (!p.isEmpty() && !q.isEmpty()) {
        product.setLogicalLength(p.length() + q.length() - 1);
        for (double &v : product)
            v = 0.0;
        for (int i = 0; i < p.length(); ++i)
            for (int j = 0; j < q.length(); ++j)
                product[i + j] += p[i] * q[j];
    }
    static_cast<KtArray<double> &>(*this) = product;
    return *this;
}

void KtGePolynomial::getDerivative(KtGePolynomial &out) const
{
    KtGePolynomial derivative; // out may be this polynomial
    const int n = length();
    if (n > 1) {
        derivative.setLogicalLength(n - 1);
        for (int i = 1; i < n; ++i)
            derivative[i - 1] = i * (*this)[i];
    }
    static_cast<KtArray<double> &>(out) = derivative;
}

KtGePolynomial &KtGePolynomial::killDummyDegree(double eps)
{
    int n = length();
    while (n > 0 && std::fabs((*this)[n - 1]) < eps)
        --n;
    setLogicalLength(n);
    return *this;
}

KtGePolynomial &KtGePolynomial::standartize()
{
    const int n = length();
    if (n == 0)
        return *this;
    const double lead = (*this)[n - 1];
    for (int i = 0; i < n - 1; ++i)
        (*this)[i] /= lead;
    (*this)[n - 1] = 1.0;
    return *this;
}

double KtGePolynomial::norma() const
{
    double largest = 0.0;
    for (int i = 1; i < length(); ++i)
        largest = std::max(largest, std::fabs((*this)[i]));
    return largest;
}

void KtGePolynomial::findRoots(KtArray<double> &roots) const
{
    roots.setLogicalLength(4);
    double *out = roots.asArrayPtr();
    const KtGePolynomial &c = *this;
    int count = 0;
    switch (length()) {
    case 2:
        out[count++] = -c[0] / c[1];
        break;
    case 3: {
        const double d = c[1] / c[2];
        const double disc = d * d - 4.0 * c[0] / c[2];
        if (std::fabs(disc) < kZeroDiscriminant) {
            out[count++] = -d / 2.0;
        } else if (disc >= 0.0) {
            out[count++] = (std::sqrt(disc) - d) / 2.0;
            out[count++] = (-d - std::sqrt(disc)) / 2.0;
        }
        break;
    }
    case 4:
        count = root3(c[2] / c[3], c[1] / c[3], c[0] / c[3], out);
        break;
    case 5: {
        const double a3 = c[3] / c[4], a2 = c[2] / c[4], a1 = c[1] / c[4], a0 = c[0] / c[4];
        if (a3 == 0.0) { // exact: already depressed
            count = root4s(a2, a1, a0, out);
        } else if (a0 == 0.0) { // exact: x·(x^3 + a3 x^2 + a2 x + a1)
            out[count++] = 0.0;
            count += root3(a3, a2, a1, out + 1);
        } else {
            const double s = a3 / 4.0;
            const double s2 = s * s;
            count = root4s(a2 - 6.0 * s2, a1 - 2.0 * s * a2 + 8.0 * s2 * s,
                           a0 - s * a1 + s2 * a2 - 3.0 * s2 * s2, out);
            for (int i = 0; i < count; ++i)
                out[i] -= s;
        }
        break;
    }
    default:
        break;
    }
    roots.setLogicalLength(count);
}
