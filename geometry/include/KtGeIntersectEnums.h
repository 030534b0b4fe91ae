// Status and configuration values of the curve/surface and surface/surface intersection queries.
#pragma once

namespace KtGe {

/// Status out-parameter of the intersection queries.
enum KtGeIntersectError : int {
    kXXOk = 0,
    kXXIndexOutOfRange = 1,
    kXXWrongDimensionAtIndex = 2,
    kXXUnknown = 3
};

/// Which side of the surface a curve lies on next to an intersection point.
enum csiConfig : int {
    kXUnknown = 0,
    kXOut = 1,
    kXIn = 2,
    kXTanOut = 3,
    kXTanIn = 4,
    kXCoincident = 5,
    kXCoincidentUnbounded = 6
};

/// How two surfaces meet along an intersection.
enum ssiType : int { kSSITransverse = 0, kSSITangent = 1, kSSIAntiTangent = 2 };

/// Which side of one surface the other lies on next to an intersection.
enum ssiConfig : int { kSSIUnknown = 0, kSSIOut = 1, kSSIIn = 2, kSSICoincident = 3 };

} // namespace KtGe
