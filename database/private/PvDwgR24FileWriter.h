#pragma once

// Not public: The writers of 2010 and 2013 files.

#include "PvDwgR18FileWriter.h"

/// The writers of 2010 and 2013 files. Until its writer is built, writing answers eNotImplementedYet and writes
/// nothing.
class PVDATABASE_EXPORT PvDwgR24FileWriter : public PvDwgR18FileWriter
{
public:
    KTRX_DECLARE_CLASS(PvDwgR24FileWriter)

    PvDwgR24FileWriter();
    ~PvDwgR24FileWriter() override;
};

/// The writer of 2013 files.
class PVDATABASE_EXPORT PvDwgR27FileWriter : public PvDwgR24FileWriter
{
public:
    KTRX_DECLARE_CLASS(PvDwgR27FileWriter)

    PvDwgR27FileWriter();
    ~PvDwgR27FileWriter() override;
};
