// The transformation type of the graphics layer: a 4 by 4 matrix with class bits.
#pragma once

#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "PvGrPoint2d.h"
#include "PvGraphicsExport.h"

#include <cstddef>

/// A KtGeMatrix3d together with bits that tell which parts of it differ from the identity, so
/// that point transforms and products can skip what the bits show to be unnecessary. The bits
/// describe the entries as they were when analyse() last ran: code that writes the entries
/// directly must call analyse() before the value is used. A plain value owning nothing.
class PVGRAPHICS_EXPORT PvGrMatrix3d
{
public:
    /// Class bits; they combine by OR, 0 is the identity.
    enum ClassBits : unsigned int {
        kTranslation = 1, ///< a translation entry is not 0
        kScale = 2,       ///< a diagonal entry of the 3 by 3 block is not 1
        kOffDiagonal = 4, ///< an off-diagonal entry of the 3 by 3 block (or (3,0), (3,1)) is not 0
        kProjective = 8   ///< the bottom row is not (0, 0, 0, 1)
    };

    /// Every test of analyse() compares with this fixed tolerance, strictly (2^-52).
    static constexpr double kTolerance = 2.220446049250313e-16;

    PvGrMatrix3d() = default;
    /// Copies the entries and analyses them.
    explicit PvGrMatrix3d(const KtGeMatrix3d &matrix);
    PvGrMatrix3d &operator=(const KtGeMatrix3d &matrix);

    /// Recomputes the class bits from the entries, stores and returns them.
    unsigned int analyse();

    unsigned int classBits() const { return m_class; }

    double operator()(unsigned int row, unsigned int col) const { return m_matrix(row, col); }

    KtGeMatrix3d m_matrix;
    unsigned int m_class = 0;
};

/// The point transformed along the path the class bits choose.
PVGRAPHICS_EXPORT KtGePoint3d operator*(const PvGrMatrix3d &m, const KtGePoint3d &p);
/// out[i] = m * in[i] for the count points, the path chosen once for all of them; out may be
/// in itself. Null arrays do nothing.
PVGRAPHICS_EXPORT void PvGrTransformPoints(const PvGrMatrix3d &m, const KtGePoint3d *in,
                                           std::size_t count, KtGePoint3d *out);
/// The product l r (r applies first), analysed.
PVGRAPHICS_EXPORT PvGrMatrix3d operator*(const PvGrMatrix3d &l, const PvGrMatrix3d &r);
/// The 2D transform of (x, y); the third row and column are not read, and a projective matrix
/// gives (0, 0).
PVGRAPHICS_EXPORT PvGrPoint2d<double> operator*(const PvGrMatrix3d &m,
                                                const PvGrPoint2d<double> &p);

/// Replaces the box (min, max) by the 2D bounding rectangle of its image under m; both z
/// values become 0.
PVGRAPHICS_EXPORT void PvGrGetPlanarBoundary(const PvGrMatrix3d &m, KtGePoint3d &min,
                                             KtGePoint3d &max);
