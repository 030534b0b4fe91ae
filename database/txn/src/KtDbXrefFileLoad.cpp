// Finding, opening and reading the file of an xref. Xref paths come from drawings: a file is
// looked for only through the host's search, opened only for reading and only when it is a
// regular file of a size the stamp can hold; a path the host calls remote is never fetched.

#include "KtDbAuditDwgFile.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrefManager.h"
#include "KtDbXrefServices.h"
#include "KtDwgFileHandle.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvKernel32.h"
#include "TavoFlatUtil.h"
#include "TavoInternalServices.h"
#include "TavoMemory.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

/// The database strings: a damaged drawing, and one whose header cannot be recovered.
constexpr std::uint32_t kXrefLoadRepairMessageId = 1017;
constexpr std::uint32_t kXrefLoadHeaderDamageMessageId = 1018;
const wchar_t kXrefLoadRepairMessage[] =
        L"Unable to open this drawing:\n%ls\nIt contains incorrect or corrupted information.\nDo "
        L"you want to repair this file?";
const wchar_t kXrefLoadHeaderDamageMessage[] =
        L"\nXref file: %ls can't be recovered because of header damage!";
/// The message box type: Yes and No buttons with a warning icon; 6 is Yes.
constexpr unsigned int kXrefLoadMessageType = 0x14;
constexpr int kXrefLoadAnswerYes = 6;
/// A file of the share modes of the first read and of the recovery.
constexpr int kXrefLoadShareMode = 0x40;
constexpr int kXrefLoadRecoverShareMode = 0x20;
/// The value of the stamp formula for 1980 with month and day 0.
constexpr std::int64_t kXrefLoadStampBase = 63638784000LL;
/// The query open of the stamp: sharing read and write, a normal file.
constexpr DWORD kXrefLoadShareReadWrite = 0x1 | 0x2;
constexpr DWORD kXrefLoadNormalAttributes = 0x80;

/// What a path names on disk.
enum class XrefLoadFileKind { kMissing, kRegular, kUnusable };

/// Whether path may be opened for reading as an xref drawing: a regular file (no device, FIFO,
/// socket or folder) of at most INT32_MAX bytes. Asked before any open, so that nothing with a
/// side effect on open is ever touched.
XrefLoadFileKind xrefLoadFileKind(const wchar_t *path)
{
    if (!path || !*path)
        return XrefLoadFileKind::kMissing;
    struct stat st;
    if (::stat(pvWideToUtf8(path).c_str(), &st) != 0)
        return XrefLoadFileKind::kMissing;
    if (!S_ISREG(st.st_mode) || st.st_size < 0 || st.st_size > INT32_MAX)
        return XrefLoadFileKind::kUnusable;
    return XrefLoadFileKind::kRegular;
}

/// Whether the host application calls path remote (an address or the local copy of one).
bool xrefLoadIsRemote(const wchar_t *path)
{
    if (!s_pServices || !path || !*path)
        return false;
    wchar_t url[4096] = {0};
    return s_pServices->isURL(path) || s_pServices->isRemoteFile(path, url);
}

KtString xrefLoadString(std::uint32_t id, const wchar_t *fallback)
{
    KtString text;
    HINSTANCE strings = ktdbResourceHandle();
    if (!strings || !text.loadString(strings, id) || text.isEmpty())
        text = fallback;
    return text;
}

/// Shows the repair question for path; the button chosen (0 without internal services).
int xrefLoadAskRepair(TavoInternalServices *internal, const wchar_t *path)
{
    if (!internal)
        return 0;
    KtString message;
    message.format(xrefLoadString(kXrefLoadRepairMessageId, kXrefLoadRepairMessage).kwszPtr(),
                   path ? path : L"");
    return internal->pvMessageBox(message.kwszPtr(), kXrefLoadMessageType);
}

KtDbImpDatabase *xrefLoadDbImp(const KtDbDatabase *db)
{
    return db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
}

KtDbImpBlockTableRecord *xrefLoadRecordImp(KtDbBlockTableRecord *record)
{
    return record ? static_cast<KtDbImpBlockTableRecord *>(
                   KtDbSystemInternals::getImpObject(record))
                  : nullptr;
}

} // namespace

// ---- The file search ----------------------------------------------------------------------

bool KtDbXrefManager::findXrefFile(const wchar_t *storedPath, const wchar_t *referencingPath,
                                   const wchar_t *blockName, KtString &found)
{
    TavoInternalServices *internal = KtDbXrefServices::getTavoInternalServices();
    return internal
           && internal->xrefFindFile(m_host, storedPath, referencingPath, blockName, found);
}

KtDbXrefManager::FileStaus
KtDbXrefManager::findXrefFile(KtDbBlockTableRecord *record, KtDbXrefPathInfo *pathInfo,
                              const KtString &searchName, const KtString &hostDrawingName,
                              KtDbDatabase *&xrefDb, KtString &foundPath, bool copyName)
{
    const KtString &name = searchName.isEmpty() ? m_pathInfo->m_pathName : searchName;
    TavoInternalServices *internal = KtDbXrefServices::getTavoInternalServices();
    const bool found =
            internal
            && internal->xrefFindFile(m_host, name.kwszPtr(),
                                      pathInfo ? pathInfo->m_foundPath.kwszPtr() : nullptr,
                                      hostDrawingName.kwszPtr(), foundPath)
            && !foundPath.isEmpty();
    if (xrefFileNotModify(record, m_pathInfo->m_pathName.kwszPtr(),
                          found ? foundPath.kwszPtr() : nullptr)) {
        xrefDb = record->xrefDatabase(false);
        return kXrefReused;
    }
    if (copyName) {
        foundPath = name;
        return kXrefFileRead;
    }
    return found ? kXrefFileRead : kXrefNotFound;
}

// ---- Opening ------------------------------------------------------------------------------

KtDbXrefManager::FileStaus KtDbXrefManager::openXrefFile(bool existing, KtDbXrefPathInfo *pathInfo,
                                                         KtDbDatabase *&xrefDb,
                                                         KtDbBlockTableRecord *&record)
{
    if (!pathInfo) {
        if (record && getBlockTableRecordInfo(record) != Tavo::eOk)
            return kXrefUnusable;
        if (m_currentXrefBlock.isNull() || !record)
            return kXrefFileRead;
        xrefLoadRecordImp(record)->setBlockFlag(KtDbImpBlockTableRecord::kXrefProcessed, true);
        return record->isUnloaded() ? kXrefUnloaded : kXrefFileRead;
    }

    xrefDb = nullptr;
    TavoInternalServices *internal = KtDbXrefServices::getTavoInternalServices();
    KtString hostDrawingName;
    if (m_host && s_pServices && m_host == s_pServices->workingDatabase()) {
        wchar_t *drawing = nullptr;
        if (internal && internal->getDrawingPath(drawing) == Tavo::eOk && drawing)
            hostDrawingName = drawing;
        void *buffer = drawing;
        ktutDelBuffer(buffer);
    } else if (m_host) {
        const wchar_t *name = nullptr;
        if (m_host->getFilename(name) == Tavo::eOk && name)
            hostDrawingName = name;
    }

    if (existing) {
        if (!record || getBlockTableRecordInfo(record) != Tavo::eOk)
            return kXrefUnusable;
        // The path is not fetched from a remote place: a remote xref stays unresolved below.
    } else {
        m_currentXrefBlock = KtDbObjectId();
        m_pathInfo->m_pathName = pathInfo->m_pathName;
        m_pathInfo->m_blockName = pathInfo->m_blockName;
        if (internal) {
            const KtString copy = m_pathInfo->m_pathName;
            internal->setLastDirInXref(copy.kwszPtr());
            m_pathInfo->m_pathName = copy;
        }
        const KtDbSymbolUtilities::Services *names = KtDbSymbolUtilities::servicesPtr106();
        wchar_t *derived = nullptr;
        Tavo::ErrorStatus es =
                names->getBlockNameFromInsertPathName(derived, m_pathInfo->m_blockName.kwszPtr());
        if (es == Tavo::eOk && derived)
            es = names->preValidateSymbolName(derived, true);
        if (es == Tavo::eOk && derived)
            m_pathInfo->m_blockName = derived;
        void *buffer = derived;
        ktutDelBuffer(buffer);
        if (es != Tavo::eOk
            || names->validateSymbolName(m_pathInfo->m_blockName.kwszPtr(), false) != Tavo::eOk)
            return kXrefUnusable;

        record = nullptr;
        KtDbBlockTable *table = nullptr;
        if (!m_host || m_host->getBlockTable(table, KtDb::kForRead) != Tavo::eOk || !table)
            return kXrefUnusable;
        KtDbBlockTableRecord *named = nullptr;
        es = table->getAt(m_pathInfo->m_blockName.kwszPtr(), named, KtDb::kForWrite);
        (void)table->close();
        // The host's own file is refused under any name: read in, it would merge the host
        // into itself.
        const bool hostFile =
                KtDbXrefServices::isHostDbFileName(m_pathInfo->m_pathName.kwszPtr(), m_host);
        if (es == Tavo::eKeyNotFound) {
            if (hostFile)
                return kXrefUnusable;
        } else if (es != Tavo::eOk || !named) {
            return kXrefUnusable;
        } else if (!named->isFromExternalReference() || hostFile) {
            (void)named->close();
            return kXrefUnusable;
        } else {
            record = named;
            m_currentXrefBlock = named->objectId();
        }
    }

    if (!m_currentXrefBlock.isNull() && record) {
        KtDbImpBlockTableRecord *imp = xrefLoadRecordImp(record);
        if (!imp->hasBlockReference())
            return kXrefNoReference;
        imp->setBlockFlag(KtDbImpBlockTableRecord::kXrefProcessed, true);
        if (record->isUnloaded())
            return kXrefUnloaded;
    }

    // A remote path is never fetched: the xref stays unresolved, as for a missing file.
    if (xrefLoadIsRemote(m_pathInfo->m_pathName.kwszPtr())) {
        if (record && !m_currentXrefBlock.isNull())
            xrefLoadRecordImp(record)->setBlockFlag(KtDbImpBlockTableRecord::kXrefFileNotFound,
                                                    true);
        return kXrefNotFound;
    }
    KtString found;
    const FileStaus status =
            findXrefFile(record, pathInfo, KtString(), hostDrawingName, xrefDb, found, false);
    if (status == kXrefReused || status == kXrefNotFound)
        return status;
    if (xrefLoadIsRemote(found.kwszPtr())) {
        if (record && !m_currentXrefBlock.isNull())
            xrefLoadRecordImp(record)->setBlockFlag(KtDbImpBlockTableRecord::kXrefFileNotFound,
                                                    true);
        return kXrefNotFound;
    }
    return readXrefFile(found.kwszPtr(), xrefDb);
}

// ---- Reading ------------------------------------------------------------------------------

KtDbXrefManager::FileStaus KtDbXrefManager::readXrefFile(const wchar_t *path, KtDbDatabase *&xrefDb)
{
    xrefDb = nullptr;
    TavoInternalServices *internal = KtDbXrefServices::getTavoInternalServices();
    switch (xrefLoadFileKind(path)) {
    case XrefLoadFileKind::kMissing:
        return kXrefNoReference;
    case XrefLoadFileKind::kUnusable:
        return kXrefUnusable;
    case XrefLoadFileKind::kRegular:
        break;
    }

    KtDwgFileHandle *opened = nullptr;
    Tavo::ErrorStatus es = KtDwgFileHandle::open(path, opened, kXrefLoadShareMode);
    if (es == Tavo::eBadDwgHeader && xrefLoadAskRepair(internal, path) == kXrefLoadAnswerYes) {
        KtString message;
        message.format(xrefLoadString(kXrefLoadHeaderDamageMessageId, kXrefLoadHeaderDamageMessage)
                               .kwszPtr(),
                       path);
        (void)ktutPrintf(L"%ls", message.kwszPtr());
    }
    if (!opened)
        return kXrefNoReference;

    KtDwgFileHandle *reading = opened;
    bool keepInput = false;
    int version = 0;
    int maintenance = 0;
    if (opened->getDwgVersion(version, maintenance) == Tavo::eOk
        && (version > 19 || (version == 19 && maintenance > 127))
        && KtDbXrefServices::xrefLoadControl() != 0 && internal) {
        // Under load control the drawing is read from the host's copy of it; a host that
        // gives none leaves nothing to read from.
        HANDLE mapped = nullptr;
        if (!internal->getMappingXrefDwgFileHandle(mapped, reinterpret_cast<HANDLE>(opened))
            || !mapped) {
            (void)KtDwgFileHandle::close(opened);
            return kXrefNoReference;
        }
        reading = reinterpret_cast<KtDwgFileHandle *>(mapped);
        keepInput = true;
    }

    m_pathInfo->m_foundPath = path;
    auto *db = new KtDbDatabase(false, false);
    xrefDb = db;
    es = db->readDwgFile(reading, false, nullptr);
    if (es != Tavo::eOk) {
        (void)db->closeInput(false);
        delete db;
        xrefDb = nullptr;
        if (reading != opened)
            (void)KtDwgFileHandle::close(reading);
        (void)KtDwgFileHandle::close(opened);
        if (xrefLoadAskRepair(internal, path) != kXrefLoadAnswerYes)
            return kXrefUnusable;
        // The repair reads the file again, from the start, into a fresh database.
        if (xrefLoadFileKind(path) != XrefLoadFileKind::kRegular)
            return kXrefUnusable;
        db = new KtDbDatabase(false, false);
        KtDwgFileHandle *recovering = nullptr;
        if (KtDwgFileHandle::open(path, recovering, kXrefLoadRecoverShareMode) != Tavo::eOk
            || !recovering) {
            delete db;
            return kXrefUnusable;
        }
        if (ktdbAuditDwgFile(db, recovering, 1, true, false, nullptr, kXrefLoadRecoverShareMode,
                             false, nullptr)
            != Tavo::eOk) {
            (void)xrefLoadDbImp(db)->closeInput(false);
            xrefLoadDbImp(db)->detachInputFile();
            delete db;
            (void)KtDwgFileHandle::close(recovering);
            return kXrefUnusable;
        }
        xrefLoadDbImp(db)->attachInputFile(recovering);
        xrefDb = db;
        opened = recovering;
        reading = recovering;
        keepInput = false;
    }

    KtDbImpDatabase *imp = xrefLoadDbImp(db);
    if (KtDwgFileHandle *input = imp->inputFiler())
        (void)imp->loadAllObjectFromDisk(input);
    if (!keepInput)
        (void)imp->closeInput(false);
    std::int64_t stamp = 0;
    std::int32_t size = 0;
    (void)getXrefFileInfo(path, stamp, size);
    imp->setXrefFileModifyData(stamp);
    imp->setXrefFileSize(size);
    imp->setOriginalXrefFullPath(path);
    imp->setOriginalFileName(path);
    if (imp->inputFiler() && imp->inputFiler() == reading) {
        // The database still reads through its handle, the file's or the host's copy of it: it
        // keeps it and closes it.
        imp->takeInputFile();
        if (reading != opened)
            (void)KtDwgFileHandle::close(opened);
    } else {
        if (reading != opened)
            (void)KtDwgFileHandle::close(reading);
        (void)KtDwgFileHandle::close(opened);
    }

    if (m_host && (xrefLoadDbImp(m_host)->headerVar().fieldEval() & 1) != 0)
        (void)db->evaluateFields(1, nullptr, m_host, nullptr, nullptr);
    return kXrefFileRead;
}

// ---- The file stamp -----------------------------------------------------------------------

int KtDbXrefManager::getXrefFileInfo(const wchar_t *path, int64_t &stamp, int32_t &size)
{
    stamp = 0;
    // Only a regular file is opened, even for a query: a FIFO or a device could block or act.
    if (xrefLoadFileKind(path) != XrefLoadFileKind::kRegular)
        return -1;
    HANDLE file = CreateFile(path, 0, kXrefLoadShareReadWrite, nullptr, OPEN_EXISTING,
                             kXrefLoadNormalAttributes, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    FILETIME written;
    FILETIME local;
    SYSTEMTIME fields;
    if (GetFileTime(file, nullptr, nullptr, &written) && FileTimeToLocalFileTime(&written, &local)
        && FileTimeToSystemTime(&local, &fields)) {
        const std::int64_t days =
                (static_cast<std::int64_t>(fields.wYear) * 12 + fields.wMonth) * 31 + fields.wDay;
        const std::int64_t seconds =
                ((days * 24 + fields.wHour) * 60 + fields.wMinute) * 60 + (fields.wSecond & ~1);
        stamp = seconds - kXrefLoadStampBase;
    }
    size = static_cast<int32_t>(GetFileSize(file, nullptr));
    (void)CloseHandle(file);
    return 0;
}
