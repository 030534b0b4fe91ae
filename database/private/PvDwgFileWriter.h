#pragma once

// Not public: The writer of R13 to 2000 files.

#include "PvDwgFileController.h"

/// The writer of R13 to 2000 files. Until its writer is built, writing answers eNotImplementedYet and writes
/// nothing.
class PVDATABASE_EXPORT PvDwgFileWriter : public PvDwgFileController
{
public:
    KTRX_DECLARE_CLASS(PvDwgFileWriter)

    PvDwgFileWriter();
    ~PvDwgFileWriter() override;

    /// Writes the database opened with startDbSaving; eNotImplementedYet.
    virtual Tavo::ErrorStatus writeDatabase();
};
