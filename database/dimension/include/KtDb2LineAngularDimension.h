#pragma once

// An angular dimension between two lines.

#include "KtDbDimension.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"

class KtDbSystemInternals;

/// Measures the angle between two lines, each given by a start and an end point; the vertex is
/// where the lines (extended) meet, and the arc point picks which of the four angles is meant and
/// the radius of the dimension arc. Files hold the arc point in the dimension's plane, the
/// object in world coordinates. Getters need the dimension open for read, setters open for
/// write; a setter marks the block for rebuilding at the next close.
class PVDATABASE_EXPORT KtDb2LineAngularDimension : public KtDbDimension
{
    KTRX_DECLARE_CLASS(KtDb2LineAngularDimension)

public:
    /// No text, no style, every point at (0,0,0).
    KtDb2LineAngularDimension();
    /// The end of the second line becomes the defining point; text may be null.
    KtDb2LineAngularDimension(const KtGePoint3d &xLine1Start, const KtGePoint3d &xLine1End,
                              const KtGePoint3d &xLine2Start, const KtGePoint3d &xLine2End,
                              const KtGePoint3d &arcPoint, const wchar_t *dimText = nullptr,
                              KtDbObjectId dimStyle = KtDbObjectId::kNull);
    /// Without an implementation, for a kind that attaches its own.
    explicit KtDb2LineAngularDimension(KtDbSystemInternals *);
    ~KtDb2LineAngularDimension() override;

    /// World coordinates.
    KtGePoint3d arcPoint() const;
    Tavo::ErrorStatus setArcPoint(const KtGePoint3d &point);
    KtGePoint3d xLine1Start() const;
    Tavo::ErrorStatus setXLine1Start(const KtGePoint3d &point);
    KtGePoint3d xLine1End() const;
    Tavo::ErrorStatus setXLine1End(const KtGePoint3d &point);
    KtGePoint3d xLine2Start() const;
    Tavo::ErrorStatus setXLine2Start(const KtGePoint3d &point);
    KtGePoint3d xLine2End() const;
    Tavo::ErrorStatus setXLine2End(const KtGePoint3d &point);

    /// An extension arc carries the dimension arc on to text placed beyond its ends.
    bool extArcOn() const;
    Tavo::ErrorStatus setExtArcOn(bool on);

    Tavo::ErrorStatus getClassID(GUID *classId) const override;
};
