// Opening a drawing file for reading or writing and the loader or writer it gets.
#include "KtDwgFileHandle.h"

#include "KtDbFilerController.h"
#include "KtDwgFileHandleImp.h"
#include "PvDbNameCopy.h"
#include "PvFileStreamBuf.h"

#include <cwchar>

KtDwgFileHandle::~KtDwgFileHandle() = default;

KtDwgFileHandle *createDwgFileHandle()
{
    return new KtDwgFileHandleImp;
}

// Creates a handle and prepares it for reading. On failure the handle is deleted and the caller's
// pointer set to null, so a non-null handle belongs to the caller, who gives it back through
// close.
Tavo::ErrorStatus KtDwgFileHandle::open(const wchar_t *fileName, KtDwgFileHandle *&handle,
                                        int shareMode, bool convertCodePage,
                                        const wchar_t *password)
{
    handle = createDwgFileHandle();
    const Tavo::ErrorStatus es =
            handle->prepareDwgReading(fileName, shareMode, convertCodePage, password);
    if (es != Tavo::eOk) {
        delete handle;
        handle = nullptr;
    }
    return es;
}

// Follows the same ownership rule as open, with prepareDwgWriting doing the work.
Tavo::ErrorStatus KtDwgFileHandle::openForWrite(const wchar_t *fileName, KtDwgFileHandle *&handle,
                                                int version, int maintenanceRelease)
{
    handle = createDwgFileHandle();
    const Tavo::ErrorStatus es = handle->prepareDwgWriting(fileName, version, maintenanceRelease);
    if (es != Tavo::eOk) {
        delete handle;
        handle = nullptr;
    }
    return es;
}

// Deleting null does nothing and the pointer is cleared, so closing the same variable twice has no
// further effect.
Tavo::ErrorStatus KtDwgFileHandle::close(KtDwgFileHandle *&handle)
{
    delete handle;
    handle = nullptr;
    return Tavo::eOk;
}

// The loader and the writer work on m_pStream, so both are deleted before the stream is destroyed.
KtDwgFileHandleImp::~KtDwgFileHandleImp()
{
    delete[] m_pFileName;
    delete m_pController;
    delete m_pWriter;
    destoryFileIOStreamBuf(m_pStream);
}

Tavo::ErrorStatus KtDwgFileHandleImp::prepareDwgReading(const wchar_t *fileName, int shareMode,
                                                        bool, const wchar_t *)
{
    if (!fileName || !*fileName)
        return Tavo::eInvalidInput;
    // Four modes are accepted: 0x10 opens for reading and writing while others may read, 0x20
    // opens for reading while others may read, and 0x30 and 0x40 open for reading while others may
    // read and write.
    if (shareMode != 0x10 && shareMode != 0x20 && shareMode != 0x30 && shareMode != 0x40)
        return Tavo::eInvalidInput;
    Tavo::ErrorStatus es = Tavo::eOk;
    PvStreamBuf *stream = nullptr;
    try {
        if (shareMode == 0x10) {
            stream = createFileIOStreamBuf(fileName, &es, PvIO::eReadWrite, PvIO::eShareRead,
                                           PvIO::eOpenExisting);
            m_writeable = true;
        } else {
            stream = createFileIStreamBuf(fileName, &es, PvIO::eRead,
                                          shareMode == 0x20 ? PvIO::eShareRead
                                                            : PvIO::eShareReadWrite,
                                          PvIO::eOpenExisting);
        }
    } catch (Tavo::ErrorStatus thrown) {
        // The stream layer throws for a folder and other names it cannot open at all.
        es = thrown;
    } catch (...) {
        // Turns any other exception into a status, so that callers have the returned status alone
        // to look at when the open fails.
        es = Tavo::eFilerError;
    }
    // The new stream is judged before the stream and loader members are replaced, so a failed open
    // keeps those of an earlier preparation.
    if (es != Tavo::eOk || !stream) {
        destoryFileIOStreamBuf(stream);
        m_writeable = false;
        return es != Tavo::eOk ? es : Tavo::eFilerError;
    }
    // A loader of an earlier preparation reads the stream about to go.
    delete m_pController;
    // Cleared at once, because the return below for a missing loader would otherwise leave a
    // pointer to the deleted one.
    m_pController = nullptr;
    destoryFileIOStreamBuf(m_pStream);
    m_pStream = stream;

    KtDbFilerController *controller =
            KtDbFilerController::createFilerController(m_pStream, es, false);
    // The reason comes back through es. The new stream stays in m_pStream, where the destructor
    // releases it, and isReadyToRead gives false.
    if (!controller)
        return es;
    m_pController = controller;
    m_pController->setFileName(fileName);
    delete[] m_pFileName;
    m_pFileName = pvDbNameCopy(fileName);
    return Tavo::eOk;
}

// Reports two kinds of failure: a missing name or a stream that cannot be opened gives
// eFileNotFound, while trouble in creating or opening the writer gives eInvalidDwgVersion.
Tavo::ErrorStatus KtDwgFileHandleImp::prepareDwgWriting(const wchar_t *fileName, int version,
                                                        int maintenanceRelease)
{
    if (!fileName || !*fileName)
        return Tavo::eFileNotFound;
    Tavo::ErrorStatus es = Tavo::eOk;
    PvStreamBuf *stream = nullptr;
    try {
        stream = createFileOStreamBuf(fileName, &es, PvIO::eReadWrite,
                                      static_cast<PvIO::ShareMode>(16), PvIO::eCreateAlways,
                                      PvFileOStreamBuf::kWriteBehindSize);
    } catch (...) {
        es = Tavo::eFileNotFound;
    }
    if (es != Tavo::eOk || !stream) {
        destoryFileIOStreamBuf(stream);
        return Tavo::eFileNotFound;
    }
    // An earlier writer still refers to the old stream, so it goes first.
    delete m_pWriter;
    m_pWriter = nullptr;
    destoryFileIOStreamBuf(m_pStream);
    m_pStream = stream;

    // Declared outside the try block so that the catch can delete a writer whose setup threw; if
    // its creation threw, the pointer is still null and the delete does nothing.
    KtDbFilerController *writer = nullptr;
    try {
        writer = KtDbFilerController::createFilerControllerForWrite(version);
        if (!writer)
            return Tavo::eInvalidDwgVersion;
        writer->setFileName(fileName);
        if (writer->openR(m_pStream) != Tavo::eOk) {
            delete writer;
            return Tavo::eInvalidDwgVersion;
        }
    } catch (...) {
        delete writer;
        return Tavo::eInvalidDwgVersion;
    }
    writer->setDwgVersion(version);
    writer->setMaintenanceRelease(maintenanceRelease);
    // Stored after every step has succeeded, so fileWriter gives null after a failed writer setup.
    m_pWriter = writer;
    delete[] m_pFileName;
    m_pFileName = pvDbNameCopy(fileName);
    return Tavo::eOk;
}

// Looks at the loader alone: a handle prepared just for writing gives false, since its controller
// is kept in m_pWriter.
bool KtDwgFileHandleImp::isReadyToRead() const
{
    return m_pController != nullptr;
}

KtDbFilerController *KtDwgFileHandleImp::controller()
{
    return m_pController;
}

const KtDbFilerController *KtDwgFileHandleImp::controller() const
{
    return m_pController;
}

KtDbFilerController *KtDwgFileHandleImp::fileWriter()
{
    return m_pWriter;
}

const KtDbFilerController *KtDwgFileHandleImp::fileWriter() const
{
    return m_pWriter;
}

Tavo::ErrorStatus KtDwgFileHandleImp::getDwgVersion(int &version, int &maintenanceRelease) const
{
    // Without a loader there is no file generation to report.
    if (!m_pController)
        return Tavo::eNotOpenForRead;
    version = m_pController->dwgVersion();
    maintenanceRelease = m_pController->maintenanceRelease();
    return Tavo::eOk;
}

// The handle owns the name. The pointer becomes invalid when the handle is deleted or a later
// preparation succeeds.
const wchar_t *KtDwgFileHandleImp::getFileName() const
{
    return m_pFileName;
}

const wchar_t *KtDwgFileHandleImp::getComment() const
{
    return nullptr;
}

bool KtDwgFileHandleImp::isWriteable() const
{
    return m_writeable;
}

KtDbDatabase *KtDwgFileHandleImp::getDatabase() const
{
    return m_pController ? m_pController->database() : nullptr;
}
