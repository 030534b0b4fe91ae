#pragma once

// A drawing file opened for reading through the loader of its generation, or for writing
// through the writer of a chosen generation.

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDbFilerController;
class PvStreamBuf;

/// An open drawing file with its stream and its loader or writer, which it owns. Made by open or
/// openForWrite, destroyed by close. The virtual order is part of the interface.
class PVDATABASE_EXPORT KtDwgFileHandle
{
public:
    KtDwgFileHandle() = default;
    KtDwgFileHandle(const KtDwgFileHandle &) = delete;
    KtDwgFileHandle &operator=(const KtDwgFileHandle &) = delete;
    virtual ~KtDwgFileHandle();

    /// Opens fileName and picks its loader. shareMode: 0x10 exclusive (read-write stream, the
    /// handle is writeable), 0x20 read with others reading, 0x30 and 0x40 read with others
    /// writing. eInvalidInput (no name, another share mode), the stream's status (eFileAccessErr,
    /// eFileSharingViolation, eFilerError), eBadDwgHeader, eUnsupportedFileFormat.
    virtual Tavo::ErrorStatus prepareDwgReading(const wchar_t *fileName, int shareMode,
                                                bool convertCodePage, const wchar_t *password) = 0;
    /// Creates fileName and the writer of version. eFileNotFound (the file cannot be created),
    /// eInvalidDwgVersion (no writer for the version).
    virtual Tavo::ErrorStatus prepareDwgWriting(const wchar_t *fileName, int version,
                                                int maintenanceRelease) = 0;
    /// True once a loader exists.
    virtual bool isReadyToRead() const = 0;
    virtual KtDbFilerController *controller() = 0;
    virtual const KtDbFilerController *controller() const = 0;
    virtual KtDbFilerController *fileWriter() = 0;
    virtual const KtDbFilerController *fileWriter() const = 0;
    /// The loader's generation and maintenance release; eOk, or eNotOpenForRead without a loader
    /// (a handle opened for writing), leaving both as they were.
    virtual Tavo::ErrorStatus getDwgVersion(int &version, int &maintenanceRelease) const = 0;
    virtual const wchar_t *getFileName() const = 0;
    /// Null.
    virtual const wchar_t *getComment() const = 0;
    /// True when opened for reading with exclusive share mode.
    virtual bool isWriteable() const = 0;
    /// The loader's database; null without a loader.
    virtual KtDbDatabase *getDatabase() const = 0;

    /// The stream of the open file, owned by the handle.
    PvStreamBuf *fileStream() const { return m_pStream; }

    /// A new handle in handle, read through prepareDwgReading; on failure handle is null and the
    /// status is answered.
    static Tavo::ErrorStatus open(const wchar_t *fileName, KtDwgFileHandle *&handle, int shareMode,
                                  bool convertCodePage = false, const wchar_t *password = nullptr);
    /// The same for writing, through prepareDwgWriting.
    static Tavo::ErrorStatus openForWrite(const wchar_t *fileName, KtDwgFileHandle *&handle,
                                          int version, int maintenanceRelease);
    /// Destroys a non-null handle and clears the pointer; eOk.
    static Tavo::ErrorStatus close(KtDwgFileHandle *&handle);

protected:
    PvStreamBuf *m_pStream = nullptr;
};

/// A new handle that has opened nothing yet; the caller owns it.
PVDATABASE_EXPORT KtDwgFileHandle *createDwgFileHandle();
