// What a view's caller sees of the helper that redraws a few entities in place.
#pragma once

#include "PvGraphicsExport.h"

class KtDbObject;
class PvGrEntityRegener;

/// Redraws a registered set of entities of one view instead of repainting the whole view. Made
/// by the view's createRefreshHelper and deleted through releaseRefreshHelper.
class PVGRAPHICS_EXPORT ITavoGsEntitiesRefrshHelper
{
public:
    virtual ~ITavoGsEntitiesRefrshHelper() = default;
    /// Redraws the registered entities; true when they were redrawn alone.
    virtual bool refresh() = 0;
    /// Registers object with the regenerator that redraws it; an object already registered
    /// keeps its first regenerator. Neither is owned.
    virtual void addEntity(KtDbObject *object, PvGrEntityRegener *regenerator) = 0;
    /// Forgets object; nothing for one never registered.
    virtual void eraseEntity(KtDbObject *object) = 0;
};
