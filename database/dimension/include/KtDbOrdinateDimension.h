#pragma once

// An ordinate (datum) dimension.

#include "KtDbDimension.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"

class KtDbSystemInternals;

/// Shows the X or the Y distance of a feature point (the defining point) from an origin, with a
/// leader from the feature to the text at the leader end point. Getters need the dimension open
/// for read, setters open for write; a setter marks the block for rebuilding at the next close.
class PVDATABASE_EXPORT KtDbOrdinateDimension : public KtDbDimension
{
    KTRX_DECLARE_CLASS(KtDbOrdinateDimension)

public:
    /// A Y datum, no text, no style, every point at (0,0,0).
    KtDbOrdinateDimension();
    /// Without a style the working database's current dimension settings become overrides.
    KtDbOrdinateDimension(bool useXAxis, const KtGePoint3d &definingPoint,
                          const KtGePoint3d &leaderEndPoint, const wchar_t *dimText = nullptr,
                          KtDbObjectId dimStyle = KtDbObjectId::kNull);
    /// Without an implementation, for the object factory.
    explicit KtDbOrdinateDimension(KtDbSystemInternals *);
    ~KtDbOrdinateDimension() override;

    bool isUsingXAxis() const;
    bool isUsingYAxis() const;
    Tavo::ErrorStatus useXAxis();
    Tavo::ErrorStatus useYAxis();
    /// World coordinates.
    KtGePoint3d origin() const;
    /// Stored only outside annotation scales other than the default one.
    Tavo::ErrorStatus setOrigin(const KtGePoint3d &point);
    /// The feature point.
    KtGePoint3d definingPoint() const;
    Tavo::ErrorStatus setDefiningPoint(const KtGePoint3d &point);
    KtGePoint3d leaderEndPoint() const;
    Tavo::ErrorStatus setLeaderEndPoint(const KtGePoint3d &point);

    Tavo::ErrorStatus getClassID(GUID *classId) const override;
};
