#pragma once

// A radius dimension.

#include "KtDbDimension.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"

class KtDbSystemInternals;

/// Measures the distance from the centre of a circle or arc (the defining point) to a chord point
/// on it. The leader length is a one-shot value: the next rebuild turns it into a user text
/// position and sets it back to 0. Getters need the dimension open for read, setters open for
/// write; a setter marks the block for rebuilding at the next close.
class PVDATABASE_EXPORT KtDbRadialDimension : public KtDbDimension
{
    KTRX_DECLARE_CLASS(KtDbRadialDimension)

public:
    /// No text, no style, centre and chord point at (0,0,0), leader length 0.
    KtDbRadialDimension();
    /// Text may be null.
    KtDbRadialDimension(const KtGePoint3d &center, const KtGePoint3d &chordPoint,
                        double leaderLength, const wchar_t *dimText = nullptr,
                        KtDbObjectId dimStyle = KtDbObjectId::kNull);
    /// Without an implementation, for a kind that attaches its own.
    explicit KtDbRadialDimension(KtDbSystemInternals *);
    ~KtDbRadialDimension() override;

    /// World coordinates.
    KtGePoint3d center() const;
    Tavo::ErrorStatus setCenter(const KtGePoint3d &point);
    KtGePoint3d chordPoint() const;
    Tavo::ErrorStatus setChordPoint(const KtGePoint3d &point);
    double leaderLength() const;
    Tavo::ErrorStatus setLeaderLength(double length);

    // The extension arc of a dimension of an arc whose chord point lies beyond the arc: the
    // arc's angles, radians; 0 without them.
    double extArcStartAngle() const;
    Tavo::ErrorStatus setExtArcStartAngle(double angle);
    double extArcEndAngle() const;
    Tavo::ErrorStatus setExtArcEndAngle(double angle);

    Tavo::ErrorStatus getClassID(GUID *classId) const override;
};
