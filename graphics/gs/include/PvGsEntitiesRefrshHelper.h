// The helper that redraws a few registered entities in place of a whole view.
#pragma once

#include "PvGraphicsExport.h"

/// Installed with an entities-refresh renderer while registered entities are redrawn in place.
/// The graphics system gives refresh its work; here it redraws nothing and answers false.
class PVGRAPHICS_EXPORT PvGsEntitiesRefrshHelper
{
public:
    PvGsEntitiesRefrshHelper() = default;
    virtual ~PvGsEntitiesRefrshHelper() = default;
    PvGsEntitiesRefrshHelper(const PvGsEntitiesRefrshHelper &) = delete;
    PvGsEntitiesRefrshHelper &operator=(const PvGsEntitiesRefrshHelper &) = delete;

    /// Redraws the registered entities (true), or answers the decorated renderer's invalidate
    /// when it cannot redraw them alone.
    virtual bool refresh() { return false; }
};
