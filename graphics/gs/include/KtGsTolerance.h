// Sign tests of doubles within a tolerance.
#pragma once

/// The value lies above the tolerance.
inline bool KtPositive(double value, double tolerance)
{
    return value > tolerance;
}

/// The value lies below minus the tolerance.
inline bool KtNegative(double value, double tolerance)
{
    return value < -tolerance;
}

/// The value lies within the tolerance of 0, both ends included.
inline bool KtZero(double value, double tolerance)
{
    return !KtPositive(value, tolerance) && !KtNegative(value, tolerance);
}
