#pragma once

// A linear dimension measured along the line through its two extension-line origins.

#include "KtDbDimension.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"

class KtDbSystemInternals;

/// Measures the true distance between the origins of its two extension lines; its dimension line
/// runs parallel to the line through them, through the dimension-line point. The jog symbol of
/// the dimension line lives in the extended data of "ACAD_DSTYLE_DIMJAG_POSITION". Getters need
/// the dimension open for read, setters open for write; a setter marks the block for rebuilding
/// at the next close.
class PVDATABASE_EXPORT KtDbAlignedDimension : public KtDbDimension
{
    KTRX_DECLARE_CLASS(KtDbAlignedDimension)

public:
    /// No text, no style, both origins at (0,0,0).
    KtDbAlignedDimension();
    /// The dimension-line point becomes the defining point; text may be null.
    KtDbAlignedDimension(const KtGePoint3d &xLine1Point, const KtGePoint3d &xLine2Point,
                         const KtGePoint3d &dimLinePoint, const wchar_t *dimText = nullptr,
                         KtDbObjectId dimStyle = KtDbObjectId::kNull);
    /// Without an implementation, for a kind that attaches its own.
    explicit KtDbAlignedDimension(KtDbSystemInternals *);
    ~KtDbAlignedDimension() override;

    /// World coordinates.
    KtGePoint3d xLine1Point() const;
    Tavo::ErrorStatus setXLine1Point(const KtGePoint3d &point);
    KtGePoint3d xLine2Point() const;
    Tavo::ErrorStatus setXLine2Point(const KtGePoint3d &point);
    /// A point of the dimension line, where it meets the second extension line.
    KtGePoint3d dimLinePoint() const;
    Tavo::ErrorStatus setDimLinePoint(const KtGePoint3d &point);
    /// The angle between the extension lines and the dimension line; 0 for square ones.
    double oblique() const;
    Tavo::ErrorStatus setOblique(double angle);

    // The jog symbol.
    bool jogSymbolOn() const;
    /// Without a stored position the jog goes a quarter of the way from origin 1 to origin 2.
    Tavo::ErrorStatus setJogSymbolOn(bool on);
    /// (0,0,0) without jog data.
    KtGePoint3d jogSymbolPosition() const;
    Tavo::ErrorStatus setJogSymbolPosition(const KtGePoint3d &point);
    bool jogSymbolIsUserDefPos() const;
    /// Nothing without jog data.
    Tavo::ErrorStatus setJogSymbolIsUserDefPos(bool on);
    /// The stored height factor, else the style's jog height; 1.5 when the style does not open.
    double jogSymbolHeight() const;

    Tavo::ErrorStatus getClassID(GUID *classId) const override;
};
