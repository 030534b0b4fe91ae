#pragma once

// Not public: The writer of 2007 files.

#include "PvDwgFileWriter.h"

/// The writer of 2007 files. Until its writer is built, writing answers eNotImplementedYet and writes
/// nothing.
class PVDATABASE_EXPORT PvDwgR21FileWriter : public PvDwgFileWriter
{
public:
    KTRX_DECLARE_CLASS(PvDwgR21FileWriter)

    PvDwgR21FileWriter();
    ~PvDwgR21FileWriter() override;
};
