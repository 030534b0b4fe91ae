// The internal interface layer's service of view and UCS transformation matrices.
#pragma once

#include "IOrelTransformer.h"

/// Keeps nothing.
class PVAPPBASE_EXPORT COrelTransformer : public IOrelTransformer
{
public:
    COrelTransformer();
    ~COrelTransformer() override;
};
