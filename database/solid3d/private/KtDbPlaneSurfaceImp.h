#pragma once

// Not public: the implementation of plane surfaces.

#include "KtDbSurfaceImp.h"

/// A plane surface: the surface fields only, with no subclass marker of its own.
class PVDATABASE_EXPORT KtDbPlaneSurfaceImp : public KtDbSurfaceImp
{
public:
    explicit KtDbPlaneSurfaceImp(KtDbObject *owner) : KtDbSurfaceImp(owner) {}

    /// Prints nothing.
    void list() const override {}
};
