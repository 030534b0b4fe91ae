#pragma once

// The file factory service through which the database library opens its plain files.

#include "KtRxService.h"
#include "PvDatabaseExport.h"

#include "IPvFile.h"

/// Makes file objects; registered in the system registry's "ServiceDictionary" under
/// "FileFactoryService". The virtual order is part of the interface.
class PVDATABASE_EXPORT IPvFileFactory : public KtRxService
{
public:
    KTRX_DECLARE_CLASS(IPvFileFactory)

    IPvFileFactory();
    ~IPvFileFactory() override;

    /// Opens name as a file of the usage hint (0 disk file, 1 memory file, other the buffered
    /// disk file) into file; 0, or the file's failure status with file null (6 when it did not
    /// open).
    virtual int create(IPvFile *&file, const wchar_t *name, int createMode,
                       std::uint32_t accessMode, std::uint32_t shareMode, int usageHint) = 0;
    /// Deletes the file object and clears the pointer.
    virtual void destory(IPvFile *&file) = 0;
};

/// The factory of this platform.
class PVDATABASE_EXPORT PvUnixFileFactory : public IPvFileFactory
{
public:
    KTRX_DECLARE_CLASS(PvUnixFileFactory)

    PvUnixFileFactory();
    ~PvUnixFileFactory() override;

    int create(IPvFile *&file, const wchar_t *name, int createMode, std::uint32_t accessMode,
               std::uint32_t shareMode, int usageHint) override;
    void destory(IPvFile *&file) override;

    /// Registers the one factory when there is none; the runtime must be started.
    static void initialize();
    /// Removes the registered factory and deletes it.
    static void uninitialize();
};

/// The registered file factory, or null.
PVDATABASE_EXPORT IPvFileFactory *pvFileFactory();
