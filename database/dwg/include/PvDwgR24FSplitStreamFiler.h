#pragma once

// The object filer of 2010-and-later files.

#include "PvDwgR21FSplitStreamFiler.h"

/// The 2007 object filer with the record form of 2010 and later files; so far it files as its
/// parent does.
class PVDATABASE_EXPORT PvDwgR24FSplitStreamFiler : public PvDwgR21FSplitStreamFiler
{
public:
    KTRX_DECLARE_CLASS(PvDwgR24FSplitStreamFiler)

    PvDwgR24FSplitStreamFiler();
    ~PvDwgR24FSplitStreamFiler() override;
};
