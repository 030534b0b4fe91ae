#pragma once

// A jogged radius dimension.

#include "KtDbDimension.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtRxClass.h"

class KtDbSystemInternals;

/// A radius dimension of a large arc: its dimension line runs from the chord point toward the
/// centre (the defining point), breaks into a jog through the jog point and ends at the override
/// centre placed instead of the real one. The jog angle is the dimension's DIMJOGANG. Getters
/// need the dimension open for read, setters open for write; a setter marks the block for
/// rebuilding at the next close.
class PVDATABASE_EXPORT KtDbRadialDimensionLarge : public KtDbDimension
{
    KTRX_DECLARE_CLASS(KtDbRadialDimensionLarge)

public:
    /// As rxInit, registering the class with an application-name callback; a class registered
    /// already stands as it is.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// No text, no style, every point at (0,0,0).
    KtDbRadialDimensionLarge();
    /// Text may be null; the jog angle becomes the dimension's DIMJOGANG override.
    KtDbRadialDimensionLarge(const KtGePoint3d &center, const KtGePoint3d &chordPoint,
                             const KtGePoint3d &overrideCenter, const KtGePoint3d &jogPoint,
                             double jogAngle, const wchar_t *dimText = nullptr,
                             KtDbObjectId dimStyle = KtDbObjectId::kNull);
    /// Without an implementation, for a kind that attaches its own.
    explicit KtDbRadialDimensionLarge(KtDbSystemInternals *);
    ~KtDbRadialDimensionLarge() override;

    /// World coordinates.
    KtGePoint3d center() const;
    Tavo::ErrorStatus setCenter(const KtGePoint3d &point);
    KtGePoint3d chordPoint() const;
    Tavo::ErrorStatus setChordPoint(const KtGePoint3d &point);
    KtGePoint3d overrideCenter() const;
    Tavo::ErrorStatus setOverrideCenter(const KtGePoint3d &point);
    KtGePoint3d jogPoint() const;
    Tavo::ErrorStatus setJogPoint(const KtGePoint3d &point);
    /// The effective DIMJOGANG, radians; pi/4 when none is found.
    double jogAngle() const;
    /// eInvalidInput for an angle outside (1e-10, pi - 1e-10): the jog is undefined there.
    Tavo::ErrorStatus setJogAngle(double angle);

    /// The measured arc's angles for the extension arc, radians; 0 without them.
    double extArcStartAngle() const;
    Tavo::ErrorStatus setExtArcStartAngle(double angle);
    double extArcEndAngle() const;
    Tavo::ErrorStatus setExtArcEndAngle(double angle);

    /// Not applicable to this kind: eNotApplicable.
    Tavo::ErrorStatus setOverrideCenterPP(const KtGePoint3d &point);
    Tavo::ErrorStatus setJogPointPP(const KtGePoint3d &point);
    Tavo::ErrorStatus setTextPositionPP(const KtGePoint3d &point);

    Tavo::ErrorStatus getClassID(GUID *classId) const override;
};
