#pragma once

// Not public: The writer of 2004 files.

#include "PvDwgFileWriter.h"

/// The writer of 2004 files. Until its writer is built, writing answers eNotImplementedYet and writes
/// nothing.
class PVDATABASE_EXPORT PvDwgR18FileWriter : public PvDwgFileWriter
{
public:
    KTRX_DECLARE_CLASS(PvDwgR18FileWriter)

    PvDwgR18FileWriter();
    ~PvDwgR18FileWriter() override;
};
