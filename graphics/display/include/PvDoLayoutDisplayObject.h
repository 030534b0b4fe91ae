#pragma once

// The display object of a layout, which holds the entities of a whole space.

#include "PvDoComplexDisplayObject.h"

/// Keeps its children in the list-and-map container, whose drawing culls and degrades them.
class PVGRAPHICS_EXPORT PvDoLayoutDisplayObject : public PvDoComplexDisplayObject
{
public:
    PvDoLayoutDisplayObject() = default;
    ~PvDoLayoutDisplayObject() override;

    /// Deep, as for every complex display object.
    PvDoDisplayObject *copy() override;
    /// Creates an empty map container when there is none.
    void initializeSubDoData() override;
};
