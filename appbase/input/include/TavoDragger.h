// The drag engine of a document.
#pragma once

#include "PvAppBaseExport.h"

/// Drags entities with the cursor for one document; embedded in the document's context. Nothing
/// is dragged yet.
class PVAPPBASE_EXPORT TavoDragger
{
public:
    TavoDragger() = default;
    TavoDragger(const TavoDragger &) = delete;
    TavoDragger &operator=(const TavoDragger &) = delete;
};
