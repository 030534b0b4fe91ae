#pragma once

// A linear dimension whose dimension line runs in a fixed direction: horizontal, vertical or
// rotated.

#include "KtDbDimension.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"

class KtDbSystemInternals;

/// Measures the distance between its two extension-line origins projected onto the direction of
/// its rotation (0 horizontal, pi/2 vertical, radians in the dimension plane). Getters need the
/// dimension open for read, setters open for write; a setter marks the block for rebuilding at
/// the next close.
class PVDATABASE_EXPORT KtDbRotatedDimension : public KtDbDimension
{
    KTRX_DECLARE_CLASS(KtDbRotatedDimension)

public:
    /// Rotation 0, no text, no style, every point at (0,0,0).
    KtDbRotatedDimension();
    /// Without a style the working database's current dimension settings become overrides.
    KtDbRotatedDimension(double rotation, const KtGePoint3d &xLine1Point,
                         const KtGePoint3d &xLine2Point, const KtGePoint3d &dimLinePoint,
                         const wchar_t *dimText = nullptr,
                         KtDbObjectId dimStyle = KtDbObjectId::kNull);
    /// Without an implementation, for the object factory.
    explicit KtDbRotatedDimension(KtDbSystemInternals *);
    ~KtDbRotatedDimension() override;

    /// World coordinates.
    KtGePoint3d xLine1Point() const;
    Tavo::ErrorStatus setXLine1Point(const KtGePoint3d &point);
    KtGePoint3d xLine2Point() const;
    Tavo::ErrorStatus setXLine2Point(const KtGePoint3d &point);
    /// A point of the dimension line, where it meets the second extension line.
    KtGePoint3d dimLinePoint() const;
    Tavo::ErrorStatus setDimLinePoint(const KtGePoint3d &point);
    /// Measured from the dimension-line direction; 0 for square extension lines.
    double oblique() const;
    Tavo::ErrorStatus setOblique(double angle);
    double rotation() const;
    Tavo::ErrorStatus setRotation(double angle);

    // The jog symbol.
    bool jogSymbolOn() const;
    /// Without a stored position the jog goes a quarter of the way from origin 1 to origin 2.
    Tavo::ErrorStatus setJogSymbolOn(bool on);
    /// (0,0,0) without jog data.
    KtGePoint3d jogSymbolPosition() const;
    Tavo::ErrorStatus setJogSymbolPosition(const KtGePoint3d &point);

    Tavo::ErrorStatus getClassID(GUID *classId) const override;
};
