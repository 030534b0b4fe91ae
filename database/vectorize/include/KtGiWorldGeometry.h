// The geometry sink of a world draw.
#pragma once

#include "KtGiGeometry.h"

/// Adds the drawable's own extents and the start of an attribute segment.
class PVDATABASE_EXPORT KtGiWorldGeometry : public KtGiGeometry
{
    KTRX_DECLARE_CLASS(KtGiWorldGeometry)
public:
    ~KtGiWorldGeometry() override;

    /// Tells the vectoriser the drawable's extents: the two corners extents[0] and extents[1].
    virtual void setExtents(const KtGePoint3d *extents) const = 0;

    /// Does nothing here.
    virtual void startAttributesSegment() {}
};
