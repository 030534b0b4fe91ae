#pragma once

// Not public: a double read from a file turned into a 32-bit whole number without undefined
// behaviour. Values beyond the range saturate and NaN gives 0; others truncate toward zero.

#include <limits>

inline int ktdbWholeNumber(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
