// The internal interface layer's service of view and UCS transformation matrices.
#pragma once

#include "PvAppBaseExport.h"

/// View and UCS transformation matrices.
class PVAPPBASE_EXPORT IOrelTransformer
{
public:
    virtual ~IOrelTransformer();
};
