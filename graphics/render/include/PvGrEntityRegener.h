// What redraws one entity of a refresh helper.
#pragma once

#include "PvGraphicsExport.h"

class KtDbObject;
class PvGsViewImpl;

/// Supplied with each entity registered with a refresh helper: its caller decides what
/// regenerate draws into the helper's view and when regenerateOnRefresh is set.
class PVGRAPHICS_EXPORT PvGrEntityRegener
{
public:
    virtual ~PvGrEntityRegener() = default;
    /// Draws object again into view.
    virtual void regenerate(PvGsViewImpl *view, KtDbObject *object) = 0;

    /// Set: the next refresh regenerates the entity; clear: it keeps its display object.
    bool regenerateOnRefresh = false;
};
