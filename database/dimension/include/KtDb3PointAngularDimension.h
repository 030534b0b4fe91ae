#pragma once

// An angular dimension given by a vertex and two points.

#include "KtDbDimension.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"

class KtDbSystemInternals;

/// Measures the angle at its centre point between the rays through its two extension-line
/// origins; the dimension arc about the centre passes through the arc point, whose side picks
/// which of the two angles is meant. Getters need the dimension open for read, setters open for
/// write; a setter marks the block for rebuilding at the next close.
class PVDATABASE_EXPORT KtDb3PointAngularDimension : public KtDbDimension
{
    KTRX_DECLARE_CLASS(KtDb3PointAngularDimension)

public:
    /// No text, no style, every point at (0,0,0).
    KtDb3PointAngularDimension();
    /// The arc point becomes the defining point; text may be null.
    KtDb3PointAngularDimension(const KtGePoint3d &centerPoint, const KtGePoint3d &xLine1Point,
                               const KtGePoint3d &xLine2Point, const KtGePoint3d &arcPoint,
                               const wchar_t *dimText = nullptr,
                               KtDbObjectId dimStyle = KtDbObjectId::kNull);
    /// Without an implementation, for a kind that attaches its own.
    explicit KtDb3PointAngularDimension(KtDbSystemInternals *);
    ~KtDb3PointAngularDimension() override;

    /// World coordinates.
    KtGePoint3d arcPoint() const;
    Tavo::ErrorStatus setArcPoint(const KtGePoint3d &point);
    KtGePoint3d xLine1Point() const;
    Tavo::ErrorStatus setXLine1Point(const KtGePoint3d &point);
    KtGePoint3d xLine2Point() const;
    Tavo::ErrorStatus setXLine2Point(const KtGePoint3d &point);
    /// The vertex of the angle.
    KtGePoint3d centerPoint() const;
    Tavo::ErrorStatus setCenterPoint(const KtGePoint3d &point);

    /// An extension arc carries the dimension arc on to text placed beyond its ends.
    bool extArcOn() const;
    Tavo::ErrorStatus setExtArcOn(bool on);

    Tavo::ErrorStatus getClassID(GUID *classId) const override;
};
