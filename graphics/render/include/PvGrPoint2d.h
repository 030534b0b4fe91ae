// A two-dimensional point of the display records' integer and double forms.
#pragma once

/// x then y, both of the coordinate type.
template <class T> struct PvGrPoint2d
{
    T x;
    T y;
};
