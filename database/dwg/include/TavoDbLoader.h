#pragma once

// The document layer's entry for loading a drawing file into a new database.

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDwgFileHandle;

/// A load request of the document layer.
struct TavoDbLoaderCtx
{
    enum Flags : unsigned char {
        kDisableUndo = 0x2, ///< load with undo recording disabled
        kSkipPostLoad = 0x4 ///< leave out the post-load step
    };

    unsigned char flags = 0;
};

/// Loads a drawing from a handle opened for reading. Holds no state.
class PVDATABASE_EXPORT TavoDbLoader
{
public:
    TavoDbLoader() = default;
    ~TavoDbLoader() = default;

    /// verifyVersion, tryToLoad and, unless the context says otherwise, postDbLoad. The first
    /// failing status; eUnsupportedFileFormat for an unknown generation.
    Tavo::ErrorStatus loadDb(KtDbDatabase *db, KtDwgFileHandle *handle,
                             const TavoDbLoaderCtx &context);
    /// The version check and tryToLoad, nothing after.
    Tavo::ErrorStatus justDbload(KtDbDatabase *db, KtDwgFileHandle *handle, bool disableUndo);
    /// The handle's generation and maintenance release into the non-null out-parameters; the
    /// handle's status, eUnsupportedFileFormat for the unknown generation (32766), eNullPtr
    /// without a handle.
    Tavo::ErrorStatus verifyVersion(KtDwgFileHandle *handle, int *version = nullptr,
                                    int *maintenanceRelease = nullptr);
    /// Recovers through ktdbAuditDwgFile while the host is recovering (clearing that state),
    /// else reads through the database's readDwgFile.
    Tavo::ErrorStatus tryToLoad(KtDbDatabase *db, KtDwgFileHandle *handle, bool disableUndo);
    /// With db as the working database for the time of the step; eOk.
    Tavo::ErrorStatus postDbLoad(KtDbDatabase *db);

    /// The status number unchanged.
    int mapErrorToInt(Tavo::ErrorStatus status) const { return static_cast<int>(status); }
};
