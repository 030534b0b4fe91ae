// Library-wide geometry defaults.
#pragma once

#include "KtGeTol.h"
#include "PvGeometryExport.h"

class KtGeVector3d;

/// The globals every geometry operation falls back to. Both are constant-initialised, so other
/// libraries' static initialisers may use them; change them only before other threads compute.
class PVGEOMETRY_EXPORT KtGeContext
{
public:
    /// The default tolerance: 1e-10 for points, 1e-12 for vectors.
    static KtGeTol gTol;
    /// Writes into its second argument a unit vector perpendicular to the first; the caller zeroes
    /// the output first. Defaults to ortho_vector.
    static void (*gOrthoVector)(const KtGeVector3d &v, KtGeVector3d &out);
};

/// Default perpendicular rule: a unit vector in the XY plane, or in the XZ plane when the input is
/// within 1/64 of the Z axis (the same choice as the arbitrary-axis plane frame).
PVGEOMETRY_EXPORT void ortho_vector(const KtGeVector3d &v, KtGeVector3d &out);
