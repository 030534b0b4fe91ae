#pragma once

// A diameter dimension.

#include "KtDbDimension.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"

class KtDbSystemInternals;

/// Measures the diameter of a circle or arc between two opposite points on it, the chord point
/// and the far chord point (the defining point); the centre is their midpoint. Getters need the
/// dimension open for read, setters open for write; a setter marks the block for rebuilding at
/// the next close.
class PVDATABASE_EXPORT KtDbDiametricDimension : public KtDbDimension
{
    KTRX_DECLARE_CLASS(KtDbDiametricDimension)

public:
    /// No text, no style, both chord points at (0,0,0), leader length 0.
    KtDbDiametricDimension();
    /// Text may be null.
    KtDbDiametricDimension(const KtGePoint3d &chordPoint, const KtGePoint3d &farChordPoint,
                           double leaderLength, const wchar_t *dimText = nullptr,
                           KtDbObjectId dimStyle = KtDbObjectId::kNull);
    /// Without an implementation, for a kind that attaches its own.
    explicit KtDbDiametricDimension(KtDbSystemInternals *);
    ~KtDbDiametricDimension() override;

    /// World coordinates.
    KtGePoint3d chordPoint() const;
    Tavo::ErrorStatus setChordPoint(const KtGePoint3d &point);
    KtGePoint3d farChordPoint() const;
    Tavo::ErrorStatus setFarChordPoint(const KtGePoint3d &point);
    /// A one-shot value that the next rebuild turns into a user text position.
    double leaderLength() const;
    Tavo::ErrorStatus setLeaderLength(double length);

    /// The measured arc's angles for the extension arc, radians; 0 without them.
    double extArcStartAngle() const;
    Tavo::ErrorStatus setExtArcStartAngle(double angle);
    double extArcEndAngle() const;
    Tavo::ErrorStatus setExtArcEndAngle(double angle);

    Tavo::ErrorStatus getClassID(GUID *classId) const override;
};
