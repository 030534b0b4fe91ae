// The internal interface layer's service of drawing into a bitmap for previews.
#pragma once

#include "IOrelDCDrawSupportInternal.h"

/// Keeps nothing.
class PVAPPBASE_EXPORT COrelDCDrawSupportInternal : public IOrelDCDrawSupportInternal
{
public:
    COrelDCDrawSupportInternal();
    ~COrelDCDrawSupportInternal() override;
};
