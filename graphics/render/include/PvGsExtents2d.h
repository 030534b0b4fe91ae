// Plain two-dimensional boxes of the spatial index.
#pragma once

/// A box in the x-y plane: minimum x, minimum y, maximum x, maximum y. The default box is
/// empty (minimum 1e20, maximum -1e20); a box is valid when no maximum is below its minimum.
/// Trivially copyable, so that entry lists may move it as bytes.
struct PvGsExtents2d
{
    static constexpr int kAxes = 2;

    constexpr PvGsExtents2d() = default;

    constexpr PvGsExtents2d(double minX, double minY, double maxX, double maxY)
        : minPoint{minX, minY}, maxPoint{maxX, maxY}
    {}

    /// False also when a coordinate is not a number: such a box cannot be placed anywhere.
    bool isValid() const { return maxPoint[0] >= minPoint[0] && maxPoint[1] >= minPoint[1]; }

    /// Grows to contain other; an empty other changes nothing, an empty box becomes other.
    void addExt(const PvGsExtents2d &other)
    {
        if (!other.isValid())
            return;
        if (!isValid()) {
            *this = other;
            return;
        }
        for (int i = 0; i < kAxes; ++i) {
            if (other.minPoint[i] < minPoint[i])
                minPoint[i] = other.minPoint[i];
            if (other.maxPoint[i] > maxPoint[i])
                maxPoint[i] = other.maxPoint[i];
        }
    }

    double minPoint[kAxes] = {1e20, 1e20};
    double maxPoint[kAxes] = {-1e20, -1e20};
};
