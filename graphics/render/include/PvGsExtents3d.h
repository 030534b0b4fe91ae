// Plain three-dimensional boxes of the spatial index.
#pragma once

#include "PvGsExtents2d.h"

/// A box in space: minimum x, y, z, maximum x, y, z. The default box is empty (minimum 1e20,
/// maximum -1e20); a box is valid when no maximum is below its minimum. Trivially copyable.
struct PvGsExtents3d
{
    static constexpr int kAxes = 3;

    constexpr PvGsExtents3d() = default;

    constexpr PvGsExtents3d(double minX, double minY, double minZ, double maxX, double maxY,
                            double maxZ)
        : minPoint{minX, minY, minZ}, maxPoint{maxX, maxY, maxZ}
    {}

    /// The box of a two-dimensional one, z 0 at both corners.
    explicit constexpr PvGsExtents3d(const PvGsExtents2d &flat)
        : minPoint{flat.minPoint[0], flat.minPoint[1], 0.0},
          maxPoint{flat.maxPoint[0], flat.maxPoint[1], 0.0}
    {}

    /// False also when a coordinate is not a number.
    bool isValid() const
    {
        return maxPoint[0] >= minPoint[0] && maxPoint[1] >= minPoint[1]
               && maxPoint[2] >= minPoint[2];
    }

    /// Grows to contain other; an empty other changes nothing, an empty box becomes other.
    void addExt(const PvGsExtents3d &other)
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

    double minPoint[kAxes] = {1e20, 1e20, 1e20};
    double maxPoint[kAxes] = {-1e20, -1e20, -1e20};
};
