// The document service of the internal interface layer.
#pragma once

#include "IOrelDocInternal.h"

/// Reads the active document on every call; keeps nothing.
class PVAPPBASE_EXPORT OrelDocInternal : public IOrelDocInternal
{
public:
    OrelDocInternal();
    ~OrelDocInternal() override;
    KtDbDatabase *database() const override;
};
