#pragma once

// The clip boundary of a block reference, kept as "SPATIAL" in its "ACAD_FILTER" dictionary.

#include "KtDbFilter.h"

class KtDbSpatialFilterImp;

/// A polygon in a plane with optional front and back clip planes along its normal; it limits
/// what a block reference shows of its block. The definition is set and read through the
/// implementation (KtDbSpatialFilterImp).
class PVDATABASE_EXPORT KtDbSpatialFilter : public KtDbFilter
{
    KTRX_DECLARE_CLASS(KtDbSpatialFilter)
public:
    /// Enabled, with an empty boundary and no clip planes.
    KtDbSpatialFilter();
    ~KtDbSpatialFilter() override;

    /// The runtime class of KtDbSpatialFilter.
    KtRxClass *indexClass() const override;

private:
    KtDbSpatialFilterImp *imp() const;
};
