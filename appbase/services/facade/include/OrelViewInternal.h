// The view service of the internal interface layer.
#pragma once

#include "IOrelViewInternal.h"

/// Reads the active document's graphics on every call; keeps nothing.
class PVAPPBASE_EXPORT OrelViewInternal : public IOrelViewInternal
{
public:
    OrelViewInternal();
    ~OrelViewInternal() override;
    TavoGraphics *getDrawingSurface() const override;
};
