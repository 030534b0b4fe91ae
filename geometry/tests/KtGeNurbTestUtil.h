// Builders and checks shared by the NURBS curve tests.
#pragma once

#include "KtArray.h"
#include "KtGeKnotVector.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <initializer_list>

namespace KtGeNurbTest {

inline KtGeKnotVector knotsOf(std::initializer_list<double> values)
{
    KtGeKnotVector knots(1e-9);
    for (double v : values)
        knots.append(v);
    return knots;
}

template <class T> KtArray<T> arrayOf(std::initializer_list<T> values)
{
    KtArray<T> array;
    for (const T &v : values)
        array.append(v);
    return array;
}

inline KtArray<KtGePoint3d> pointsOf(std::initializer_list<KtGePoint3d> values)
{
    return arrayOf<KtGePoint3d>(values);
}

inline KtArray<double> weightsOf(std::initializer_list<double> values)
{
    return arrayOf<double>(values);
}

// For EXPECT_TRUE: within tol of each other, printing both when not.
inline ::testing::AssertionResult near(const KtGePoint3d &a, const KtGePoint3d &b,
                                       double tol = 1e-9)
{
    if ((a - b).length() <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

inline ::testing::AssertionResult near(const KtGeVector3d &a, const KtGeVector3d &b,
                                       double tol = 1e-9)
{
    return near(KtGePoint3d(a.x, a.y, a.z), KtGePoint3d(b.x, b.y, b.z), tol);
}

// True when f throws the degenerate-geometry status, false when it throws another or none.
inline bool throwsDegenerate(const std::function<void()> &f)
{
    try {
        f();
    } catch (const wchar_t *status) {
        return std::wcscmp(status, L"eDegenerateGeometry") == 0;
    }
    return false;
}

} // namespace KtGeNurbTest
