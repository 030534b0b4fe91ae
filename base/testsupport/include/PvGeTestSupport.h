// Point and vector comparisons for tests of programs that link the geometry library.
#pragma once

#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>

/// The tolerance of the comparisons below when a test names none.
constexpr double kPvGeTestTol = 1e-9;

/// Where survey drawings sit: tests that must hold far from the origin run each figure moved by
/// each of these offsets (the origin first).
constexpr double kPvGeSurveyOffsets[] = {0.0, 1e5, 1e6, 1e7};

namespace PvGeTestDetail {

// Enough digits that two values that differ print differently.
class FullPrecision
{
public:
    explicit FullPrecision(std::ostream &os)
        : m_os(os), m_precision(os.precision(std::numeric_limits<double>::max_digits10))
    {}

    ~FullPrecision() { m_os.precision(m_precision); }

private:
    std::ostream &m_os;
    std::streamsize m_precision;
};

inline void print(std::ostream &os, const double *c, int n)
{
    FullPrecision full(os);
    os << '(';
    for (int i = 0; i < n; ++i)
        os << (i ? ", " : "") << c[i];
    os << ')';
}

// Each coordinate within tol of its counterpart, as EXPECT_NEAR checks a double; NaN never is.
inline ::testing::AssertionResult near(const double *actual, const double *expected, int n,
                                       double tol)
{
    int worst = -1;
    double worstDiff = 0;
    for (int i = 0; i < n; ++i) {
        const double diff = std::fabs(actual[i] - expected[i]);
        if (!(diff <= tol) && (worst < 0 || !(diff <= worstDiff))) {
            worst = i;
            worstDiff = diff;
        }
    }
    if (worst < 0)
        return ::testing::AssertionSuccess();
    std::ostringstream text;
    print(text, actual, n);
    text << " is not within " << tol << " of ";
    print(text, expected, n);
    text << ": "
         << "xyz"[worst] << " differs by " << worstDiff;
    return ::testing::AssertionFailure() << text.str();
}

} // namespace PvGeTestDetail

// How gtest prints the values in a failed EXPECT_EQ or a parameterised test's name.

inline void PrintTo(const KtGePoint2d &p, std::ostream *os)
{
    const double c[] = {p.x, p.y};
    PvGeTestDetail::print(*os, c, 2);
}

inline void PrintTo(const KtGePoint3d &p, std::ostream *os)
{
    const double c[] = {p.x, p.y, p.z};
    PvGeTestDetail::print(*os, c, 3);
}

inline void PrintTo(const KtGeVector2d &v, std::ostream *os)
{
    const double c[] = {v.x, v.y};
    PvGeTestDetail::print(*os, c, 2);
}

inline void PrintTo(const KtGeVector3d &v, std::ostream *os)
{
    const double c[] = {v.x, v.y, v.z};
    PvGeTestDetail::print(*os, c, 3);
}

/// For EXPECT_TRUE and ASSERT_TRUE: every coordinate of actual within tol of expected's, and
/// both values in the message when not.
inline ::testing::AssertionResult pvGeNear(const KtGePoint2d &actual, const KtGePoint2d &expected,
                                           double tol = kPvGeTestTol)
{
    const double a[] = {actual.x, actual.y}, e[] = {expected.x, expected.y};
    return PvGeTestDetail::near(a, e, 2, tol);
}

inline ::testing::AssertionResult pvGeNear(const KtGePoint3d &actual, const KtGePoint3d &expected,
                                           double tol = kPvGeTestTol)
{
    const double a[] = {actual.x, actual.y, actual.z}, e[] = {expected.x, expected.y, expected.z};
    return PvGeTestDetail::near(a, e, 3, tol);
}

inline ::testing::AssertionResult pvGeNear(const KtGeVector2d &actual, const KtGeVector2d &expected,
                                           double tol = kPvGeTestTol)
{
    const double a[] = {actual.x, actual.y}, e[] = {expected.x, expected.y};
    return PvGeTestDetail::near(a, e, 2, tol);
}

inline ::testing::AssertionResult pvGeNear(const KtGeVector3d &actual, const KtGeVector3d &expected,
                                           double tol = kPvGeTestTol)
{
    const double a[] = {actual.x, actual.y, actual.z}, e[] = {expected.x, expected.y, expected.z};
    return PvGeTestDetail::near(a, e, 3, tol);
}

// The expect forms fail at the caller's line, as a macro would: the file and line arguments
// default to the call site. Expected values may be written in braces: {1, 2, 3}.

inline void expectPointNear(const KtGePoint2d &actual, const KtGePoint2d &expected,
                            double tol = kPvGeTestTol, const char *file = __builtin_FILE(),
                            int line = __builtin_LINE())
{
    if (::testing::AssertionResult r = pvGeNear(actual, expected, tol); !r)
        ADD_FAILURE_AT(file, line) << r.message();
}

inline void expectPointNear(const KtGePoint3d &actual, const KtGePoint3d &expected,
                            double tol = kPvGeTestTol, const char *file = __builtin_FILE(),
                            int line = __builtin_LINE())
{
    if (::testing::AssertionResult r = pvGeNear(actual, expected, tol); !r)
        ADD_FAILURE_AT(file, line) << r.message();
}

inline void expectVectorNear(const KtGeVector2d &actual, const KtGeVector2d &expected,
                             double tol = kPvGeTestTol, const char *file = __builtin_FILE(),
                             int line = __builtin_LINE())
{
    if (::testing::AssertionResult r = pvGeNear(actual, expected, tol); !r)
        ADD_FAILURE_AT(file, line) << r.message();
}

inline void expectVectorNear(const KtGeVector3d &actual, const KtGeVector3d &expected,
                             double tol = kPvGeTestTol, const char *file = __builtin_FILE(),
                             int line = __builtin_LINE())
{
    if (::testing::AssertionResult r = pvGeNear(actual, expected, tol); !r)
        ADD_FAILURE_AT(file, line) << r.message();
}
