// The write road of every save: the drawing goes into a temporary file beside the target, which
// is flushed to disk and then takes the target's place in one rename; the old file becomes the
// backup by a hard link (a copy across devices) before that rename. Until the rename the target
// is untouched, so any failure leaves it as it was and removes only the temporary file.

#include "KtDbDatabase.h"
#include "KtDbDate.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtEditorImp.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvKernel32.h"
#include "PvMorvaResource.h"
#include "PvProfile.h"
#include "PvProgramPaths.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoFlatUtil.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSaveDrawing.h"
#include "TavoSaveFileHelper.h"
#include "TavoSaveWriteSteps.h"
#include "TavoSelectSet.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"

namespace {

// Null until pvSetSaveSyncProc installs a replacement; writerSync then calls that instead of fsync
// for each flush in this writer, the temporary file, the backup copy and the folder alike.
PvSaveSyncProc g_syncProc = nullptr;
// Null means that saveCurrentDwg writes without a thumbnail step.
PvSaveThumbnailProc g_thumbnailProc = nullptr;

// The longest temporary name getTempPathName hands back.
const std::size_t kTempPathNameRoom = 1026;
// Room of the host's temporary folder.
const unsigned int kHostTempPathRoom = 1024;

// Follows the fsync contract for both roads: 0 is success, and callers read errno after any other
// value, so a replacement has to set errno when it fails.
int writerSync(int fd)
{
    return g_syncProc ? g_syncProc(fd) : ::fsync(fd);
}

// Flushes the file or folder at path; false with errno on failure.
bool writerSyncPath(const std::string &path, bool folder)
{
    // O_DIRECTORY makes the open fail when a folder was asked for and path is something else.
    // Reading rights are enough here, because the descriptor is only flushed.
    const int fd = ::open(path.c_str(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const int synced = writerSync(fd);
    // Taken before close, which may overwrite errno. After a successful flush the value means
    // nothing, so callers look at the return value first.
    const int error = errno;
    (void)::close(fd);
    errno = error;
    return synced == 0;
}

// Works on the text alone: "/a/b.dwg" gives "/a", "/b.dwg" gives "/" and a bare "b.dwg" gives ".",
// so the result can always be opened as a folder name.
std::string writerFolderOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// lstat looks at the entry itself, so a link that leads nowhere still counts as existing. Any
// failure of the lookup, not only a missing file, gives false.
bool writerExists(const std::string &path)
{
    struct stat info
    {};

    return ::lstat(path.c_str(), &info) == 0;
}

// The new file gets the permissions of the file it replaces, else those of a new file: the
// temporary file was made 0600 so that nobody could read it half-written.
void writerAdoptMode(const std::string &temp, const std::string &target)
{
    struct stat info
    {};

    // Must run before the rename, so that the target never appears under its final name with the
    // temporary 0600.
    mode_t mode = 0;
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        // The mask 07777 keeps the permission bits along with set-id and sticky bits, and drops
        // the file type.
        mode = info.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. With a mask of 022 a
        // new file gets 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        (void)::umask(mask);
        mode = 0666 & ~mask;
    }
    (void)::chmod(temp.c_str(), mode);
}

// Copies the bytes of from into the new file to (made exclusively), flushed; false with errno.
bool writerCopyFile(const std::string &from, const std::string &to)
{
    // O_EXCL refuses a name that exists with EEXIST; tavoSaveLinkToUnique relies on that code to
    // try another name.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0)
        return false;
    bool ok = pvCopyFileInto(from.c_str(), out);
    if (ok && writerSync(out) != 0)
        ok = false;
    // Kept across close and unlink so that the caller sees why the copy failed. On failure errno
    // is never left at 0: EIO stands in.
    const int error = errno;
    if (::close(out) != 0 && ok)
        ok = false;
    if (!ok) {
        (void)::unlink(to.c_str());
        errno = error ? error : EIO;
    }
    return ok;
}

// One rename(2) of temp over target, the folder flushed after it.
bool writerReplace(const std::string &temp, const std::string &target)
{
    if (std::rename(temp.c_str(), target.c_str()) != 0)
        return false;
    // Restored below so that a failed folder flush leaves no trace in errno after a rename that
    // succeeded.
    const int error = errno;
    // The rename happened: a folder that cannot be flushed does not undo it.
    (void)writerSyncPath(writerFolderOf(target), true);
    errno = error;
    return true;
}

TavoDocData *writerDocData()
{
    return GetTavoAppCtxActiveDocData();
}

CTavoDwgDoc *writerActiveDocument()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    return app ? app->ActiveTavoDocument() : nullptr;
}

} // namespace

// ---- Shared steps ------------------------------------------------------------------------------

short tavoSaveShortVar(const wchar_t *name, short fallback)
{
    // An unknown name, a failed read and a value of another type all end in the fallback, so
    // callers need no error path of their own.
    const PvSysvarLink *row = tavoFindSysvarData(name);
    resbuf value{};
    if (!row || tavoGetSysvar(row, &value, true) != RTNORM || value.restype != RTSHORT)
        return fallback;
    return value.resval.rint;
}

KtString tavoSaveTextVar(const wchar_t *name)
{
    const PvSysvarLink *row = tavoFindSysvarData(name);
    resbuf value{};
    if (!row || tavoGetSysvar(row, &value, true) != RTNORM)
        return KtString();
    KtString text;
    // The string belongs to this function after the read: text takes its content first, then the
    // buffer is freed. Freeing comes after the copy for that reason, and a null string yields
    // empty text.
    if (value.restype == RTSTR && value.resval.rstring)
        text = value.resval.rstring;
    if (value.restype == RTSTR)
        std::free(value.resval.rstring);
    return text;
}

bool tavoSaveIsDiskFull(DWORD error)
{
    // A used-up quota (EDQUOT) is told to the user with the same message as a full disk.
    return error == 112 || error == DWORD(ENOSPC) || error == DWORD(EDQUOT);
}

void tavoSaveReportFailure(DWORD error, const wchar_t *tempName)
{
    // The name is empty when the failure came before a temporary file was made. The error came in
    // by value, so this deletion cannot change which message is chosen below.
    if (tempName && *tempName)
        (void)DeleteFile(tempName);
    const KtString text = pvGetMorvaResourceString(tavoSaveIsDiskFull(error) ? 1064 : 1065);
    (void)ktutPrintf(L"%ls", text.kwszPtr());
}

// Without an editor nobody can object, so the answer is eOk. beginSaveFile gives up the save on
// any other answer.
Tavo::ErrorStatus tavoSaveFireBegin(KtDbDatabase *db, const wchar_t *name)
{
    KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    return editor ? editor->fire_beginSave(db, name) : Tavo::eOk;
}

void tavoSaveFireAbort(KtDbDatabase *db)
{
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_abortSave(db);
}

void tavoSaveFireComplete(KtDbDatabase *db, const wchar_t *name)
{
    TavoDocData *data = writerDocData();
    // The modified flags are read before the notice and written back after it, so whatever the
    // listeners do to _dbmod while they handle the event does not last.
    const std::int32_t modified = data ? data->_dbmod : 0;
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_saveComplete(db, name);
    if (data)
        data->_dbmod = modified;
}

// The options come from the active document's data, not from the caller; beginSaveFile therefore
// stores version and maintenance there before it writes. Flag 0x1 selects precision -1, 0x2 only
// the selected objects, 0x4 the preview. Flags 0x5, for example, write the whole database with
// precision -1 and a preview.
bool tavoSaveWriteDxf(const wchar_t *name, KtDbDatabase *db)
{
    if (!db || !name || !*name)
        return false;
    TavoDocData *data = writerDocData();
    const std::uint8_t flags = data ? data->_dxfOutFlags : 0;
    // Without document data the flags are 0 and the precision is 16; a stored version of 0 falls
    // back to kDwgCurrent in the same way.
    const int precision = (flags & 0x1) ? -1 : (data ? data->_dxfOutPrecision : 16);
    const KtDb::KtDbDwgVersion version = data && data->_dxfOutVersion
                                                 ? KtDb::KtDbDwgVersion(data->_dxfOutVersion)
                                                 : KtDb::kDwgCurrent;
    const bool preview = (flags & 0x4) != 0;
    // An exception becomes a plain failure, so that the callers still reach the code that deletes
    // the temporary file.
    try {
        if (flags & 0x2)
            return dxfOutSelectSetObj(name, precision, GetActiveSelectionSet(), version,
                                      data ? data->_dxfOutMaintenance : 0, preview)
                   == Tavo::eOk;
        return db->dxfOut(name, precision, version, preview) == Tavo::eOk;
    } catch (...) {
        return false;
    }
}

// Empty input gives an empty name, which tavoSaveTempBeside turns into EINVAL. A name that is no
// link, or does not exist yet, comes back unchanged.
KtString tavoSaveResolvedTarget(const wchar_t *target)
{
    if (!target || !*target)
        return KtString();
    const std::string path = pvWideToUtf8(target);

    struct stat info
    {};

    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return KtString(target);
    // A linked drawing is saved where the link leads, so that the link stays a link.
    char *real = ::realpath(path.c_str(), nullptr);
    // realpath fails for a link whose goal does not exist; the name of the link itself is used
    // then.
    if (!real)
        return KtString(target);
    const KtString resolved(pvUtf8ToWide(real).c_str());
    std::free(real);
    return resolved;
}

// The folder is taken from the resolved name: for a link "/a/p.dwg" leading to "/b/p.dwg" the
// temporary file is made in "/b". The later rename needs this, since rename cannot cross file
// systems. On success an empty file of that name already exists and is the caller's to remove.
bool tavoSaveTempBeside(const wchar_t *target, KtString &tempName, DWORD &error)
{
    tempName.setEmpty();
    const KtString resolved = tavoSaveResolvedTarget(target);
    CKtUiPathname path;
    if (resolved.isEmpty() || path.Parse(resolved.kwszPtr()) != kPathOk) {
        error = DWORD(EINVAL);
        return false;
    }
    CKtUiPathname parent;
    path.GetParent(parent);
    CStdStr<wchar_t> folder;
    if (!parent.GetFullPath(folder))
        folder.clear();
    // Cleared so that a failure which sets no errno is reported as EIO and not as some older,
    // unrelated error.
    errno = 0;
    if (getMorvaTmpFileName(L"pvsave", folder.c_str(), tempName) != Tavo::eOk) {
        tempName.setEmpty();
        error = errno ? DWORD(errno) : DWORD(EIO);
        return false;
    }
    return true;
}

// Writes the temporary file only; the caller still has to call the rename. After a failed write
// tempName stays filled, so that the caller can delete the file. The version and the security
// parameters count only for DWG, as tavoSaveWriteDxf reads its own version.
bool tavoSaveThroughTemp(const wchar_t *target, KtString &tempName, bool dxf, KtDbDatabase *db,
                         KtDb::KtDbDwgVersion version, const SecurityParams *securityParams,
                         DWORD &error)
{
    if (!tavoSaveTempBeside(target, tempName, error))
        return false;
    errno = 0;
    bool written = false;
    if (dxf) {
        written = tavoSaveWriteDxf(tempName.kwszPtr(), db);
    } else if (db) {
        try {
            written = db->saveAs(tempName.kwszPtr(), false, version, securityParams) == Tavo::eOk;
        } catch (...) {
            written = false;
        }
    }
    // error is 0 exactly when the write succeeded. A null db writes nothing, leaves errno at 0 and
    // is therefore reported as EIO.
    error = written ? 0 : (errno ? DWORD(errno) : DWORD(EIO));
    return written;
}

// ---- Free functions --------------------------------------------------------------------------

PvSaveSyncProc pvSetSaveSyncProc(PvSaveSyncProc sync)
{
    // The former procedure is handed back so that a caller can put it back afterwards; null
    // restores plain fsync.
    const PvSaveSyncProc former = g_syncProc;
    g_syncProc = sync;
    return former;
}

PvSaveThumbnailProc pvSetSaveThumbnailProc(PvSaveThumbnailProc thumbnail)
{
    const PvSaveThumbnailProc former = g_thumbnailProc;
    g_thumbnailProc = thumbnail;
    return former;
}

// The codes matched here are errno values. Since 0 maps to eOk, a caller that knows of a failure
// must check for 0 itself, as getMorvaTmpFileName does after mkstemps.
Tavo::ErrorStatus getTavoErrorFromWinErr(DWORD error)
{
    switch (error) {
    case 0:
        return Tavo::eOk;
    case ENOENT:
    case ENOTDIR:
        return Tavo::eFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST:
        return Tavo::eFileAccessErr;
    case ENAMETOOLONG:
    case EINVAL:
        return Tavo::eInvalidInput;
    default:
        return Tavo::eFilerError;
    }
}

Tavo::ErrorStatus getMorvaTmpFileName(const wchar_t *prefix, const wchar_t *folder, KtString &name)
{
    std::wstring base;
    if (folder && *folder) {
        base = folder;
    } else {
        wchar_t room[kHostTempPathRoom] = {};
        // A length of 0 means no folder, and one that reaches the room means it did not fit. errno
        // is set by hand because tavoSaveTempBeside passes it on as the reason.
        const unsigned int length =
                s_pServices ? s_pServices->getTempPath(kHostTempPathRoom, room) : 0;
        if (length == 0 || length >= kHostTempPathRoom) {
            errno = ENOENT;
            return Tavo::eFilerError;
        }
        base = room;
    }
    if (base.back() != L'/' && base.back() != L'\\')
        base += L'/';
    // As the platform's temporary names: prefix, six unique characters and ".tmp", created
    // exclusively with mode 0600 and kept. Made here, because the platform's names stop at
    // MAX_PATH characters, and a drawing in a deeper folder must still be saved beside itself.
    static const char kSuffix[] = ".tmp";
    // Folder "/d/plan" and prefix "pvsave" give "/d/plan/pvsaveXXXXXX.tmp"; mkstemps then replaces
    // the six X in place.
    std::string pattern = pvWideToUtf8(base.c_str());
    pattern += pvWideToUtf8(prefix ? prefix : L"");
    pattern += "XXXXXX";
    pattern += kSuffix;
    // PATH_MAX counts the closing null, so a pattern of exactly that size is already too long. The
    // size is measured in UTF-8 bytes, where one character may take several.
    if (pattern.size() >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return getTavoErrorFromWinErr(ENAMETOOLONG);
    }
    errno = 0;
    // The second argument is the length of the suffix after the X run: sizeof counts the closing
    // null, so 5 - 1 = 4.
    const int fd = ::mkstemps(&pattern[0], int(sizeof kSuffix - 1));
    if (fd < 0) {
        const int error = errno;
        return error ? getTavoErrorFromWinErr(DWORD(error)) : Tavo::eFilerError;
    }
    (void)::close(fd);
    name = pvUtf8ToWide(pattern.c_str()).c_str();
    return Tavo::eOk;
}

Tavo::ErrorStatus getTempPathName(KtString &name)
{
    wchar_t folder[1024] = {};
    const DWORD length = GetTempPath(1023, folder);
    if (length == 0 || length > 1023)
        return Tavo::eInetFileGenericError;
    // The configured prefix replaces this one only when it is set and holds no slash, which would
    // move the file into another folder. Both buffers have 64 places, so the copy fits.
    wchar_t prefix[64] = L"pv$";
    wchar_t configured[64] = {};
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    if (internal && internal->ktedGetEnvVar(L"TMPFILEXT", configured, 64) == RTNORM && configured[0]
        && !std::wcschr(configured, L'/'))
        std::wcscpy(prefix, configured);
    // The name is kept: made exclusively here, it cannot be taken by anybody else before the
    // caller writes it.
    std::string pattern = pvWideToUtf8(folder);
    if (pattern.empty())
        return Tavo::eInetFileGenericError;
    if (pattern.back() != '/')
        pattern += '/';
    pattern += pvWideToUtf8(prefix);
    pattern += "XXXXXX.dwg";
    if (pattern.size() > kTempPathNameRoom)
        return Tavo::eInetFileGenericError;
    // The 4 is the length of ".dwg" and must change together with the suffix in the pattern.
    const int fd = ::mkstemps(&pattern[0], 4);
    if (fd < 0)
        return Tavo::eInetFileGenericError;
    (void)::fchmod(fd, 0600);
    (void)::close(fd);
    name = pvUtf8ToWide(pattern.c_str()).c_str();
    return Tavo::eOk;
}

// Writes the working database straight to name, with no temporary file of its own, which is why
// beginSaveFile passes the temporary name. The unnamed parameters have no effect.
bool saveCurrentDwg(const wchar_t *name, bool saveThumb, bool withThumbnail, bool, const wchar_t *,
                    KtDb::KtDbDwgVersion version, const SecurityParams *securityParams)
{
    KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    if (!db || !name || !*name)
        return false;
    try {
        // The thumbnail procedure runs before saveAs, so its result can go into the file. It needs
        // saveThumb false and withThumbnail true, the pair beginSaveFile passes.
        if (!saveThumb && withThumbnail && g_thumbnailProc)
            g_thumbnailProc(db, true);
        return db->saveAs(name, false, version, securityParams) == Tavo::eOk;
    } catch (...) {
        return false;
    }
}

// The selected objects are first copied by wblock into a database of their own, and that one is
// exported. An empty selection is refused before anything is created.
Tavo::ErrorStatus dxfOutSelectSetObj(const wchar_t *name, int precision,
                                     const TavoSelectSet *selection, KtDb::KtDbDwgVersion version,
                                     std::int32_t, bool preview)
{
    KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    if (!db || !selection || selection->length() == 0 || !name || !*name)
        return Tavo::eInvalidInput;
    KtArray<KtDbObjectId> ids(0, 16);
    for (int i = 0; i < selection->length(); ++i) {
        KtDbObjectId id;
        // An entry that yields no id is left out and the export goes on with the rest.
        if (selection->getAt(i, id))
            ids.append(id);
    }
    KtDbDatabase *out = nullptr;
    Tavo::ErrorStatus es = db->wblock(out, ids, KtGePoint3d(0, 0, 0));
    if (es == Tavo::eOk && out) {
        KtDbImpDatabase *from = KtDbImpDatabase::of(db);
        KtDbImpDatabase *to = KtDbImpDatabase::of(out);
        // The new database takes over the tilemode of the drawing it was cut from, before the
        // export reads its header.
        if (from && to)
            (void)to->headerVar().setTilemodeOnlyDbValue(from->headerVar().tilemode(), false);
        es = out->dxfOut(name, precision, version, preview);
    } else if (es == Tavo::eOk) {
        es = Tavo::eInvalidInput;
    }
    // The new database belongs to this function and is deleted on success and failure alike;
    // deleting null does nothing.
    delete out;
    return es;
}

bool saveFileToDxf(const wchar_t *name, const wchar_t *extensions)
{
    CKtUiPathname path;
    if (!name || !*name || path.Parse(name) != kPathOk)
        return false;
    // A null or empty list of extensions accepts every name; beginSaveFile calls it that way.
    if (extensions && *extensions && !path.VerifyExtension(extensions))
        return false;
    CStdStr<wchar_t> full;
    if (!path.GetFullPath(full))
        return false;
    KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    // The target changes only by the final rename, also for the selected objects.
    KtString temp;
    DWORD error = 0;
    const bool written =
            tavoSaveThroughTemp(full.c_str(), temp, true, db, KtDb::kDwgCurrent, nullptr, error);
    if (!written) {
        if (!temp.isEmpty())
            (void)DeleteFile(temp.kwszPtr());
        // Set last, because DeleteFile may change errno and the caller should learn why the write
        // failed.
        errno = int(error);
        return false;
    }
    if (!tavoSaveRename(temp.kwszPtr(), full.c_str())) {
        // Read before DeleteFile, which could replace it with an error of its own.
        error = GetLastError();
        (void)DeleteFile(temp.kwszPtr());
        errno = int(error);
        return false;
    }
    return true;
}

bool saveDrawing(const wchar_t *name, KtDbDatabase *db, int fileType, KtDb::KtDbDwgVersion version)
{
    TavoSaveAsFileHelper helper(db);
    return helper.saveDrawing(name, fileType, version);
}

// ---- The rename with backup --------------------------------------------------------------------

bool tavoSaveRename(const wchar_t *tempName, const wchar_t *target)
{
    if (!tempName || !target || !*tempName || !*target) {
        errno = EINVAL;
        return false;
    }
    const KtString resolved = tavoSaveResolvedTarget(target);
    // From here target points into resolved, which must live as long as target is used.
    target = resolved.kwszPtr();
    const std::string temp = pvWideToUtf8(tempName);
    const std::string to = pvWideToUtf8(target);
    // What the rename publishes must be on the disk first.
    if (!writerSyncPath(temp, false))
        return false;
    writerAdoptMode(temp, to);
    // With nothing to replace there is nothing to back up, and ISAVEBAK is not asked.
    if (!writerExists(to))
        return writerReplace(temp, to);
    // A variable that cannot be read counts as 1, so in doubt a backup is kept; only 0 turns it
    // off.
    const short keepBackup = tavoSaveShortVar(L"ISAVEBAK", 1);
    if (keepBackup == 0)
        return writerReplace(temp, to);
    CKtUiPathname targetPath;
    if (targetPath.Parse(target) != kPathOk) {
        errno = EINVAL;
        return false;
    }
    CKtUiPathname backup(targetPath);
    backup.ReplaceExtensionAlways(L"bak");
    // A target that is itself a backup file keeps no backup of itself.
    if (!backup.PathMatch(&targetPath) && !tavoSaveMakeBackup(target))
        return false;
    return writerReplace(temp, to);
}

// Gives the target's content a second, unused name; the target keeps its own name throughout.
// movedPath is filled only on success.
bool tavoSaveLinkToUnique(const wchar_t *target, CKtUiPathname &movedPath)
{
    movedPath.Empty();
    CKtUiPathname path;
    if (!target || path.Parse(target) != kPathOk) {
        errno = EINVAL;
        return false;
    }
    const std::string from = pvWideToUtf8(target);
    // A few tries: another process may take the free name between the lookup and the link.
    for (int attempt = 0; attempt < 8; ++attempt) {
        CKtUiPathname unique;
        if (!path.GetUniqueName(unique, true)) {
            errno = EEXIST;
            return false;
        }
        CStdStr<wchar_t> uniqueText;
        if (!unique.GetFullPath(uniqueText)) {
            errno = EINVAL;
            return false;
        }
        const std::string to = pvWideToUtf8(uniqueText.c_str());
        // The copy is tried after any failed link. If the name was taken meanwhile, the copy fails
        // with EEXIST too, and the loop looks for another name; any other error ends it. After
        // eight lost tries errno is still EEXIST.
        if (::link(from.c_str(), to.c_str()) == 0 || writerCopyFile(from, to)) {
            movedPath.AssignCopy(unique);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Needs two steps because link cannot replace an existing file: "plan.dwg" gets a unique second
// name first, and that name is then renamed to "plan.bak".
bool tavoSaveMakeBackup(const wchar_t *target)
{
    CKtUiPathname path;
    if (!target || path.Parse(target) != kPathOk) {
        errno = EINVAL;
        return false;
    }
    CKtUiPathname copy;
    if (!tavoSaveLinkToUnique(target, copy))
        return false;
    CKtUiPathname backup(path);
    backup.ReplaceExtensionAlways(L"bak");
    CStdStr<wchar_t> copyText, backupText;
    if (!copy.GetFullPath(copyText) || !backup.GetFullPath(backupText)) {
        errno = EINVAL;
        return false;
    }
    const std::string from = pvWideToUtf8(copyText.c_str());
    // The older backup is replaced in the same rename that puts the new one in place.
    if (std::rename(from.c_str(), pvWideToUtf8(backupText.c_str()).c_str()) != 0) {
        // The second name is removed again so that no stray file stays behind; the target still
        // has its own name, so the drawing is not lost.
        const int error = errno;
        (void)::unlink(from.c_str());
        errno = error;
        return false;
    }
    return true;
}

// ---- The base helper's write -------------------------------------------------------------------

bool TavoSaveFileBaseHelper::renameTempFileName(const wchar_t *tempName, const wchar_t *target)
{
    return tavoSaveRename(tempName, target);
}

// Unlike tavoSaveRename, this keeps no backup and does not follow a link at the target. The last
// argument has no effect.
bool TavoSaveFileBaseHelper::renameFile(const wchar_t *target, const wchar_t *tempName, bool)
{
    // rename(2) replaces the target in one step: it is never removed first, so a failed rename
    // leaves it in place.
    if (!tempName || !target) {
        errno = EINVAL;
        return false;
    }
    const std::string temp = pvWideToUtf8(tempName);
    if (!writerSyncPath(temp, false))
        return false;
    const std::string to = pvWideToUtf8(target);
    writerAdoptMode(temp, to);
    return writerReplace(temp, to);
}

bool TavoSaveFileBaseHelper::hasUniqueName(const wchar_t *target, CKtUiPathname &movedPath)
{
    return tavoSaveLinkToUnique(target, movedPath);
}

// Makes the backup rather than asking about one; true means that it is in place.
bool TavoSaveFileBaseHelper::hasRenameFile(const wchar_t *target)
{
    return tavoSaveMakeBackup(target);
}

// File type 1 is written as DXF, any other as DWG. No save events are sent and the document's
// state is not touched; the backup rule still applies through the rename.
bool TavoSaveFileBaseHelper::saveDrawing(const wchar_t *name, int fileType,
                                         KtDb::KtDbDwgVersion version)
{
    KtString temp;
    DWORD error = 0;
    bool done =
            tavoSaveThroughTemp(name, temp, fileType == 1, m_pDatabase, version, nullptr, error);
    if (done && !renameTempFileName(temp.kwszPtr(), name)) {
        error = GetLastError();
        done = false;
    }
    if (!done)
        tavoSaveReportFailure(error, temp.kwszPtr());
    return done;
}

// Returns false without any event when there is no database. Later steps depend on the order here:
// format and version first, then the begin event, then the write, then postForSaveFile.
bool TavoSaveFileBaseHelper::beginSaveFile()
{
    if (!m_pDatabase)
        return false;
    m_dwgVersion = KtDb::kDwgAC1027;
    m_maintenance = 8;
    m_dwgVersion = getDwgVerBySaveFmt();
    const bool dxf = getFileFormatBySaveType() == 1;
    TavoDocData *data = writerDocData();
    if (dxf && data) {
        // Must happen before the write: tavoSaveWriteDxf takes the version from here and not from
        // the argument passed to tavoSaveThroughTemp.
        data->_dxfOutVersion = std::int32_t(m_dwgVersion);
        data->_dxfOutMaintenance = m_maintenance;
    }
    setDocSaveFormat();
    KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase);
    // The progress meter names the target while the save runs.
    if (imp)
        imp->setProgressName(m_path.GetPathString() ? m_path.GetPathString() : L"");

    // Only the selected objects: a file of its own, the document stays as it is.
    if (dxf && data && (data->_dxfOutFlags & 0x2))
        return saveFileToDxf(m_fileName.kwszPtr(), L"");

    if (imp) {
        // Set before the write so that the saved file carries the new time.
        KtDbDate now;
        now.getUniversalTime();
        (void)imp->headerVar().setTduUpdate(now);
    }
    CTavoDwgDoc *active = writerActiveDocument();
    // Both states are noted before the begin event, whose listeners may change them.
    const bool wasNamed = m_pDocument && m_pDocument->IsNamedDrawing();
    const bool hadInputFile = imp && imp->inputFiler() != nullptr;

    // A refusal costs nothing to undo: no temporary file has been made yet.
    if (tavoSaveFireBegin(m_pDatabase, m_fileName.kwszPtr()) != Tavo::eOk)
        return false;
    // If the drawing became a named one during the begin event, that is taken back, so it is still
    // treated as unnamed while it is written.
    if (!wasNamed && m_pDocument && m_pDocument->IsNamedDrawing() && m_pDocument == active)
        m_pDocument->SetIsNamedDrawing(false);

    KtString temp;
    DWORD error = 0;
    bool written = false;
    if (dxf) {
        written = tavoSaveThroughTemp(m_fileName.kwszPtr(), temp, true, m_pDatabase, m_dwgVersion,
                                      nullptr, error);
    } else if (tavoSaveTempBeside(m_fileName.kwszPtr(), temp, error)) {
        // DWG makes the temporary file and writes it in two calls, because the write goes through
        // saveCurrentDwg with its thumbnail step. A failure without errno again becomes EIO.
        errno = 0;
        written = saveCurrentDwg(temp.kwszPtr(), false, true, false, m_fileName.kwszPtr(),
                                 m_dwgVersion, nullptr);
        error = written ? 0 : (errno ? DWORD(errno) : DWORD(EIO));
    }
    // errno carries the reason into postForSaveFile, which reads it through GetLastError, so no
    // call that may change errno belongs between these two lines.
    errno = int(error);
    return postForSaveFile(written, hadInputFile, temp.kwszPtr());
}

bool TavoSaveFileBaseHelper::postForSaveFile(bool written, bool hadInputFile,
                                             const wchar_t *tempName)
{
    bool renamed = false;
    // Without a finished write the rename is skipped, and the error reported below is the one
    // beginSaveFile left; otherwise it is that of the rename.
    if (written)
        renamed = renameTempFileName(tempName, m_fileName.kwszPtr());
    if (!renamed) {
        // The target is as it was and the database keeps its input file.
        tavoSaveReportFailure(GetLastError(), tempName);
        // Closes the begin event sent by beginSaveFile; a successful save goes on to
        // processDocSaveEnd instead.
        tavoSaveFireAbort(m_pDatabase);
        return false;
    }
    (void)tavoSaveShortVar(L"RECOVERYMODE", 2);
    KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase);
    // The write read every object: the database lets go of the file it was loaded from,
    // closing it when the handle is its own; the document's handle is the document's to close.
    if (hadInputFile && imp) {
        TavoDocData *docData = writerDocData();
        if (docData && imp->inputFiler() == docData->_pendingDwgFile)
            imp->detachInputFile();
        else
            (void)imp->releaseInputFile(false);
    }
    // After a rename over the drawing's own file, a handle opened earlier still refers to the
    // replaced file, so it is closed before processDocSaveEnd runs.
    if (m_ownFile) {
        if (CTavoDwgDoc *active = writerActiveDocument())
            active->CloseCurrentFileHandle();
    }
    if (CTavoApp *app = GetTavoAppInternal())
        app->AddToRecentFileList(m_fileName.kwszPtr());
    // The filer may be gone by now, so the state noted before the write is passed on. The result
    // of this step is the result of the whole save.
    return processDocSaveEnd(hadInputFile);
}
