// The database's side of reading and saving DXF and DWG files: the DXF entry points, the DWG
// writer's, the conversions between versions and the input file.
#include "KtDbArc.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryVar.h"
#include "KtDbDictionaryVarImp.h"
#include "KtDbDxfInController.h"
#include "KtDbDxfOutController.h"
#include "KtDbEntityImp.h"
#include "KtDbFilerController.h"
#include "KtDbFunctions.h"
#include "KtDbHandleTable.h"
#include "KtDbHatch.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbImpText.h"
#include "KtDbLayout.h"
#include "KtDbLine.h"
#include "KtDbObject.h"
#include "KtDbObjectContextDataManager.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPlaceHolder.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtDbProxyConversion.h"
#include "KtDbProxyInfo.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbUndoController.h"
#include "KtDbVXTable.h"
#include "KtDbVbaProject.h"
#include "KtDbXrecord.h"
#include "KtDwgFileHandle.h"
#include "KtGePoint3d.h"
#include "KtRxEvent.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvCrtShims.h"
#include "PvDbCaughtStatus.h"
#include "PvDoublyLinkedList.h"
#include "PvDwgFileWriter.h"
#include "PvException.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <malloc.h>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Text 1016 of the database string module: a DXF file older than R13 is refused (the DWG
// loader reads those generations, so the text speaks of DXF alone).
constexpr std::uint32_t kFilesR12MessageId = 1016;
const wchar_t kFilesR12Message[] = L"\nThe version of this file is too low (R12 or before). MORVA "
                                   L"reads DXF files of R13 to 2013.\n";

// Clears a flag of the database on every way out of a scope.
class FilesFlagGuard
{
public:
    explicit FilesFlagGuard(bool &flag) : m_flag(flag) { m_flag = true; }

    ~FilesFlagGuard() { m_flag = false; }

    FilesFlagGuard(const FilesFlagGuard &) = delete;
    FilesFlagGuard &operator=(const FilesFlagGuard &) = delete;

private:
    bool &m_flag;
};

// The folder part of a path, split on "/" or "\"; "." for a bare name.
std::string filesFolderOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string filesNameOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool filesFolderExists(const std::string &path)
{
    struct stat info
    {};

    return ::stat(filesFolderOf(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A file written beside its target under a unique name and moved over the target only when
// the writing succeeded; otherwise removed, so the target stays as it was.
class FilesSaveBeside
{
public:
    FilesSaveBeside(const wchar_t *target, const char *suffix) : m_target(pvWideToUtf8(target))
    {
        const std::string folder = filesFolderOf(m_target);
        std::string name = folder;
        if (name.back() != '/')
            name += '/';
        name += '.';
        name += filesNameOf(m_target);
        name += ".XXXXXX";
        name += suffix;
        const int fd = ::mkstemps(&name[0], static_cast<int>(std::strlen(suffix)));
        if (fd < 0)
            return;

        // The new file gets the mode the target has, else the usual one for new files.
        struct stat info
        {};

        mode_t mode = 0;
        if (::stat(m_target.c_str(), &info) == 0) {
            mode = info.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            (void)::umask(mask);
            mode = 0666 & ~mask;
        }
        (void)::fchmod(fd, mode);
        (void)::close(fd);
        m_temp = name;
        m_wideTemp = pvUtf8ToWide(m_temp.c_str());
    }

    ~FilesSaveBeside()
    {
        if (!m_temp.empty())
            (void)std::remove(m_temp.c_str());
    }

    FilesSaveBeside(const FilesSaveBeside &) = delete;
    FilesSaveBeside &operator=(const FilesSaveBeside &) = delete;

    bool made() const { return !m_temp.empty(); }

    const wchar_t *path() const { return m_wideTemp.c_str(); }

    /// Moves the written file over the target; false (the file removed) when that fails.
    bool commit()
    {
        if (m_temp.empty() || std::rename(m_temp.c_str(), m_target.c_str()) != 0)
            return false;
        m_temp.clear();
        return true;
    }

private:
    std::string m_target;
    std::string m_temp;
    std::wstring m_wideTemp;
};

wchar_t *filesCopyText(const wchar_t *text)
{
    if (text == nullptr)
        return nullptr;
    const std::size_t length = std::wcslen(text) + 1;
    auto *copy = static_cast<wchar_t *>(std::malloc(length * sizeof(wchar_t)));
    if (copy != nullptr)
        std::wmemcpy(copy, text, length);
    return copy;
}

TavoInternalServices *filesInternalServices()
{
    return s_pServices ? s_pServices->tavoInternalServices() : nullptr;
}

// Keeps undo recording off for as long as it lives, when it was on: what a save takes apart for
// an older file and puts together again afterwards is none of the user's to undo, and a replay
// of it would bring back the stand-ins the save made and lose the objects it handed back.
class FilesUndoOffScope
{
public:
    explicit FilesUndoOffScope(KtDbDatabase *db)
        : m_controller(db != nullptr ? db->undoController() : nullptr),
          m_stopped(m_controller != nullptr && m_controller->isUndoRecording())
    {
        if (m_stopped)
            m_controller->stopUndoRecording();
    }

    ~FilesUndoOffScope()
    {
        if (m_stopped)
            m_controller->enableUndoRecording();
    }

    FilesUndoOffScope(const FilesUndoOffScope &) = delete;
    FilesUndoOffScope &operator=(const FilesUndoOffScope &) = delete;

private:
    KtDbUndoController *m_controller;
    bool m_stopped;
};

} // namespace

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpDatabase::dxfIn(const wchar_t *path, const wchar_t *logPath,
                                         KtDbAuditInfo *recoverInfo)
{
    if (path == nullptr || *path == L'\0')
        return Tavo::eInvalidInput;
    FilesFlagGuard loading(m_loading);

    std::wstring localCopy;
    if (s_pServices && s_pServices->isURL(path)) {
        wchar_t local[1024] = {};
        const Tavo::ErrorStatus fetched = s_pServices->getRemoteFile(path, local, false);
        if (fetched != Tavo::eInetOk && fetched != Tavo::eInetInCache)
            return fetched;
        localCopy = local;
        path = localCopy.c_str();
    }

    Tavo::ErrorStatus es = Tavo::eOk;
    KtDb::KtDbDwgVersion version = KtDb::kDwgVersionUnknown;
    KtDb::MaintenanceReleaseVersion maintenance = KtDb::kMaintenanceReleaseCurrent;
    m_readingDxf = true;
    try {
        KtDbDxfInController controller(path, m_pOwner);
        controller.setAuditInfo(recoverInfo);
        es = controller.dxfInStream(m_dxfProgress, logPath, nullptr, false);
        version = controller.version();
        maintenance = controller.maintenanceRelease();
    } catch (const PvException &error) {
        // A thrown status, or a read past the end of a buffer.
        es = pvDbCaughtStatus(error, Tavo::eBadDxfFile);
    }
    m_dxfProgress = true;
    m_readingDxf = false;

    // A drawing the file leaves without a table, a space or the framing of a block is made
    // whole; one that cannot be is not handed out as read.
    if (es == Tavo::eOk && completeLoadedDatabase(version, 1) != Tavo::eOk)
        es = Tavo::eBadDxfFile;
    if (es == Tavo::eOk) {
        setFileName(path);
        setOriginalFileVersion(version, maintenance);
        m_inputKind = 1;
        return Tavo::eOk;
    }
    if (es == Tavo::eUnsupportedFileFormat && version <= KtDb::kDwgAC1009) {
        if (TavoInternalServices *internal = filesInternalServices()) {
            // The text of the database's own string module (the host's default module numbers
            // its texts otherwise), its own wording when the module is not there; after the
            // file's name, since the box is all the user learns of the refusal.
            KtString text;
            HINSTANCE strings = ktdbResourceHandle();
            if (!strings || !text.loadString(strings, kFilesR12MessageId) || text.isEmpty())
                text = kFilesR12Message;
            KtString message(path);
            message.append(text.kwszPtr());
            (void)internal->pvMessageBox(message.kwszPtr(), 0);
        }
    }
    return es;
}

namespace {

// Marks the writing of a DXF file as under way for as long as it lives; nothing is noted for
// it before or after.
class FilesWritingDxfScope
{
public:
    FilesWritingDxfScope(bool &writing, bool &noted) : m_writing(writing), m_noted(noted)
    {
        m_writing = true;
        m_noted = false;
    }

    ~FilesWritingDxfScope()
    {
        m_writing = false;
        m_noted = false;
    }

    FilesWritingDxfScope(const FilesWritingDxfScope &) = delete;
    FilesWritingDxfScope &operator=(const FilesWritingDxfScope &) = delete;

private:
    bool &m_writing;
    bool &m_noted;
};

} // namespace

bool KtDbImpDatabase::notedStandardTextStyle(KtDbObjectId &id) const
{
    if (!m_standardStyleNoted || !m_writingDxf || isSavingObjects() || !m_reactors.isEmpty())
        return false;
    KtDbStub *table = textStyleTableId();
    if (table == nullptr
        || table->isSet(KtDbStub::kErased | KtDbStub::kUnappended | KtDbStub::kLongTransaction
                        | KtDbStub::kStillInFile | KtDbStub::kHasReactors | KtDbStub::kRedirected))
        return false;
    auto *object = static_cast<KtDbObject *>(table->pointer());
    KtDbImpObject *imp = object != nullptr ? KtDbSystemInternals::getImpObject(object) : nullptr;
    if (imp == nullptr || imp->isReadEnabled() || imp->isTransactionResident()
        || imp->hasReactorList())
        return false;
    KtDbStub *noted = m_notedStandardStyle;
    if (noted != nullptr && noted->isSet(KtDbStub::kErased))
        return false;
    id = m_notedStandardStyle;
    return true;
}

void KtDbImpDatabase::noteStandardTextStyle(const KtDbObjectId &id) const
{
    if (!m_writingDxf || isSavingObjects())
        return;
    m_notedStandardStyle = id;
    m_standardStyleNoted = true;
}

Tavo::ErrorStatus KtDbImpDatabase::dxfOut(const wchar_t *path, int precision,
                                          KtDb::KtDbDwgVersion version, bool saveThumbnail)
{
    if (path == nullptr || *path == L'\0' || m_partiallyOpened)
        return Tavo::eInvalidInput;
    // The DXF writer knows six versions; a file of any other would name none that a reader
    // knows, so none is made.
    switch (static_cast<int>(version)) {
    case KtDb::kDwgAC1009:
    case KtDb::kDwgAC1015:
    case KtDb::kDwgAC1018:
    case KtDb::kDwgAC1021:
    case KtDb::kDwgAC1024:
    case KtDb::kDwgAC1027:
        break;
    default:
        return Tavo::eInvalidDwgVersion;
    }

    // A URL is written into a temporary file and sent afterwards.
    std::wstring url;
    std::wstring urlTemp;
    if (s_pServices && s_pServices->isURL(path)) {
        url = path;
        const char *folder = std::getenv("TMPDIR");
        std::string name = (folder && *folder) ? folder : "/tmp";
        name += "/PV$XXXXXX.dxf";
        if (name.size() > 1022)
            return Tavo::eInetFileGenericError;
        const int fd = ::mkstemps(&name[0], 4);
        if (fd < 0)
            return Tavo::eInetFileGenericError;
        (void)::close(fd);
        urlTemp = pvUtf8ToWide(name.c_str());
        path = urlTemp.c_str();
    } else if (!filesFolderExists(pvWideToUtf8(path))) {
        return Tavo::eCreateFailed;
    }

    FilesSaveBeside file(path, ".dxf");
    if (!file.made()) {
        if (!urlTemp.empty())
            (void)std::remove(pvWideToUtf8(urlTemp).c_str());
        return url.empty() ? Tavo::eCreateFailed : Tavo::eInetFileGenericError;
    }

    KtDbGlobals *globals = s_pServices ? s_pServices->workingGlobals() : nullptr;
    Tavo::ErrorStatus es = Tavo::eOk;
    // What the writer takes apart for an older file and gives back afterwards leaves nothing
    // to undo.
    const FilesUndoOffScope undoOff(m_pOwner);
    {
        const FilesWritingDxfScope writing(m_writingDxf, m_standardStyleNoted);
        try {
            KtDbDxfOutController controller(file.path(), m_pOwner, precision, version,
                                            saveThumbnail);
            es = controller.dxfOutStream();
        } catch (const PvException &error) {
            es = pvDbCaughtStatus(error, Tavo::eFilerError);
        }
    }
    restoreAfterSave(version);
    if (s_pServices)
        s_pServices->setWorkingGlobals(globals);
    if (es == Tavo::eOk && !file.commit())
        es = Tavo::eCreateFailed;

    if (!url.empty()) {
        const std::string local = pvWideToUtf8(urlTemp);
        Tavo::ErrorStatus sent = es;
        if (es == Tavo::eOk) {
            sent = s_pServices->putRemoteFile(url.c_str(), urlTemp.c_str());
            if (sent == Tavo::eInetInCache)
                sent = Tavo::eOk;
        }
        (void)std::remove(local.c_str());
        return sent == Tavo::eInetOk ? Tavo::eOk : sent;
    }
    return es;
}

// ---- DWG writing ----------------------------------------------------------------------------

int KtDbImpDatabase::maintenanceReleaseFor(int version)
{
    static const int kReleases[] = {9, 8, 20, 8, 39, 8, 25, 8, 109};
    if (version >= 21 && version <= 29)
        return kReleases[version - 21];
    return 8;
}

std::int32_t KtDbImpDatabase::setSaveFileTypeFormat(std::int32_t type)
{
    const std::int32_t previous = m_saveFileType;
    m_saveFileType = type;
    return previous;
}

Tavo::ErrorStatus KtDbImpDatabase::saveAs(const wchar_t *path, bool backupAndRename,
                                          KtDb::KtDbDwgVersion version,
                                          const SecurityParams *securityParams)
{
    if (path == nullptr || *path == L'\0')
        return Tavo::eInvalidInput;
    const bool isUrl = s_pServices && s_pServices->isURL(path);
    if (!isUrl && !filesFolderExists(pvWideToUtf8(path)))
        return Tavo::eInvalidInput;
    const int target = static_cast<int>(version);
    // Saving with a backup of the old file is the host's business.
    if (backupAndRename) {
        if (s_pServices == nullptr)
            return Tavo::eNotImplementedYet;
        if (s_pServices->workingDatabase() != m_pOwner) {
            (void)m_headerVar.setExtmax(KtGePoint3d(-1e20, -1e20, -1e20));
            (void)m_headerVar.setExtmin(KtGePoint3d(1e20, 1e20, 1e20));
        }
        TavoInternalServices *internal = s_pServices->tavoInternalServices();
        if (internal == nullptr)
            return Tavo::eNotImplementedYet;
        return internal->pvSaveAs(m_pOwner, path, target, maintenanceReleaseFor(target),
                                  securityParams);
    }

    // What the save changes in the drawing for the file and gives back afterwards leaves
    // nothing to undo.
    const FilesUndoOffScope undoOff(m_pOwner);
    // The header variables an older file has no field for go into objects it carries; they
    // are the file's only, and the drawing gets its dictionaries back after the write.
    keepDictionariesForSave();
    if (target <= KtDb::kDwgAC1015)
        KtDbVXTable::updateVxTable(m_pOwner);
    if (target >= 17 && target <= 21)
        (void)KtDbDictionaryVarImp::updateSomeVarDictFromHeaderVarForR14(&m_headerVar);
    if (target <= 24)
        (void)KtDbDictionaryVarImp::updateSomeVarDictFromHeaderVarForR15(&m_headerVar);

    startConversionMeter(nullptr);
    const std::int32_t formerType = setSaveFileTypeFormat(0);
    if (target == KtDb::kDwgAC1027)
        (void)decomposeSomeObject(version);
    else
        (void)decomposeAllObject(version);
    if (target >= 17 && target <= 23)
        createSummaryInfoForR15();
    if (target <= KtDb::kDwgAC1014)
        decomposePlaceholders(version);
    stopConversionMeter();
    addClassesForSave(version);
    if (target >= 24)
        HeaderForR18(m_pOwner);

    Tavo::ErrorStatus es = Tavo::eOk;
    {
        FilesSaveBeside file(path, ".dwg");
        KtDwgFileHandle *handle = file.made() ? createDwgFileHandle() : nullptr;
        if (handle == nullptr) {
            es = Tavo::eFileNotFound;
        } else {
            try {
                es = handle->prepareDwgWriting(file.path(), target, maintenanceReleaseFor(target));
                if (es == Tavo::eOk)
                    es = writeDwgFile(handle, securityParams);
            } catch (const PvException &error) {
                es = pvDbCaughtStatus(error, Tavo::eFilerError);
            }
            // Closing the handle closes the file before it takes the target's place.
            (void)KtDwgFileHandle::close(handle);
            // A file written without the objects that could not be opened still takes the
            // target's place; the caller learns of them from the status.
            const bool complete = es == Tavo::eOk || es == Tavo::eSomeInputDataLeftUnread;
            if (complete && !file.commit())
                es = Tavo::eFileNotFound;
        }
    }
    takeBackDictionariesAfterSave();
    restoreAfterSave(version);
    m_saveHandlesTaken = false;
    (void)setSaveFileTypeFormat(formerType);
    if (es != Tavo::eOk && es != Tavo::eSomeInputDataLeftUnread)
        return es;
    ++m_numberOfSaves;
    if (target >= 22) {
        m_lastSavedAsVersion = target;
        m_lastSavedAsMaintenanceVersion = maintenanceReleaseFor(target);
    }
    return es;
}

Tavo::ErrorStatus KtDbImpDatabase::writeDwgFile(KtDwgFileHandle *handle, const SecurityParams *)
{
    PvDwgFileWriter *writer = handle ? PvDwgFileWriter::cast(handle->fileWriter()) : nullptr;
    if (writer == nullptr)
        return Tavo::eFilerError;
    forgetSaveQuietClasses();
    KtDbHostApplicationProgressMeter *meter =
            s_pServices ? s_pServices->newProgressMeter() : nullptr;
    Tavo::ErrorStatus es = writer->openW(handle->fileStream(), &m_thumbnail);
    if (es == Tavo::eOk)
        es = writer->startDbSaving(m_pOwner, meter);
    if (es == Tavo::eOk)
        es = writer->writeDatabase();
    const Tavo::ErrorStatus ended = writer->endDbSaving();
    if (es == Tavo::eOk)
        es = ended;
    delete meter;
    return es;
}

// ---- Conversions ----------------------------------------------------------------------------

namespace {

using FilesTableOpener = Tavo::ErrorStatus (KtDbDatabase::*)(KtDbSymbolTable *&,
                                                             KtDb::OpenMode) const;

// The tables in the order the conversions walk them.
const FilesTableOpener kFilesSaveOrder[] = {
        &KtDbDatabase::getBlockTable,     &KtDbDatabase::getLayerTable,
        &KtDbDatabase::getTextStyleTable, &KtDbDatabase::getLinetypeTable,
        &KtDbDatabase::getViewTable,      &KtDbDatabase::getUCSTable,
        &KtDbDatabase::getViewportTable,  &KtDbDatabase::getDimStyleTable,
        &KtDbDatabase::getRegAppTable};

const FilesTableOpener kFilesLoadOrder[] = {
        &KtDbDatabase::getBlockTable,     &KtDbDatabase::getLayerTable,
        &KtDbDatabase::getTextStyleTable, &KtDbDatabase::getLinetypeTable,
        &KtDbDatabase::getViewTable,      &KtDbDatabase::getUCSTable,
        &KtDbDatabase::getViewportTable,  &KtDbDatabase::getRegAppTable,
        &KtDbDatabase::getDimStyleTable};

// Marks one of the save's decomposing walks as under way for as long as it lives.
class FilesDecomposingScope
{
public:
    explicit FilesDecomposingScope(bool &flag) : m_flag(flag), m_was(flag) { m_flag = true; }

    ~FilesDecomposingScope() { m_flag = m_was; }

    FilesDecomposingScope(const FilesDecomposingScope &) = delete;
    FilesDecomposingScope &operator=(const FilesDecomposingScope &) = delete;

private:
    bool &m_flag;
    bool m_was;
};

} // namespace

Tavo::ErrorStatus KtDbImpDatabase::decomposeAllObject(KtDb::KtDbDwgVersion version)
{
    forgetSaveQuietClasses();
    const FilesDecomposingScope decomposing(m_decomposingForSave);
    if (!m_saveHandlesTaken) {
        if (m_pHandleTable != nullptr)
            m_saveFirstHandle = m_pHandleTable->getMaxHandle().value();
        m_saveHandseed = m_headerVar.handseed();
    }
    KtDbObject *replaceObject = nullptr;
    KtDbObjectId replaceId;
    bool exchangeXData = true;
    for (FilesTableOpener opener : kFilesSaveOrder) {
        KtDbSymbolTable *table = nullptr;
        if ((m_pOwner->*opener)(table, KtDb::kForWrite) != Tavo::eOk || table == nullptr)
            continue;
        (void)table->decomposeForSave(version, replaceObject, replaceId, exchangeXData);
        (void)table->downgradeOpen();
        (void)decomposeTableRecords(table, version, replaceObject, replaceId, exchangeXData);
        if (table != nullptr)
            (void)table->close();
    }
    if (static_cast<int>(version) > KtDb::kDwgAC1009) {
        KtDbDictionary *dict = nullptr;
        if (m_pOwner->getNamedObjectsDictionary(dict, KtDb::kForWrite) == Tavo::eOk) {
            (void)dict->decomposeForSave(version, replaceObject, replaceId, exchangeXData);
            (void)dict->close();
        }
        decomposeLayouts(version);
        // The named-object dictionary is closed again: the file may list what it composes.
        writeRecomposeListForSave();
    }
    return Tavo::eOk;
}

void KtDbImpDatabase::decomposeLayouts(KtDb::KtDbDwgVersion version)
{
    // The layouts keep their thumbnails and the plot settings the older file has no field for
    // in their extension dictionaries; the restore step takes them back, as loading does.
    KtDbObjectIdArray layouts;
    KtDbDictionary *dict = nullptr;
    if (m_pOwner->getLayoutDictionary(dict, KtDb::kForRead) != Tavo::eOk)
        return;
    if (KtDbDictionaryIterator *it = dict->newIterator()) {
        for (; !it->done(); it->next())
            layouts.append(it->objectId());
        delete it;
    }
    (void)dict->close();
    KtDbObject *replaceObject = nullptr;
    KtDbObjectId replaceId;
    bool exchangeXData = false;
    for (const KtDbObjectId &id : layouts) {
        // The walk of the named-objects dictionary may have reached the layout already.
        KtDbObject *layout = nullptr;
        if (isInRecomposeSet(id) || ktdbOpenKtDbObject(layout, id, KtDb::kForWrite) != Tavo::eOk)
            continue;
        (void)layout->decomposeForSave(version, replaceObject, replaceId, exchangeXData);
        (void)layout->close();
        addToRecompose(id);
    }
}

Tavo::ErrorStatus KtDbImpDatabase::decomposeTableRecords(KtDbSymbolTable *&table,
                                                         KtDb::KtDbDwgVersion version,
                                                         KtDbObject *&replaceObject,
                                                         KtDbObjectId &replaceId,
                                                         bool &exchangeXData)
{
    if (table == nullptr)
        return Tavo::eOk;
    KtDbSymbolTableIterator *iterator = nullptr;
    (void)table->newIterator(iterator, true, true);
    (void)table->close();
    table = nullptr;
    if (iterator == nullptr)
        return Tavo::eNullIterator;
    for (; !iterator->done(); iterator->step(true, true)) {
        KtDbSymbolTableRecord *record = nullptr;
        if (iterator->getRecord(record, KtDb::kForWrite, false) != Tavo::eOk)
            continue;
        if (KtDbImpObject *imp = KtDbSystemInternals::getImpObject(record))
            (void)imp->decomposeForSave(version, replaceObject, replaceId, exchangeXData);
        (void)record->downgradeOpen();
        (void)record->close();
    }
    delete iterator;
    return Tavo::eOk;
}

namespace {

// The classes whose open for read and close may go unheard, as a save tells them apart.
enum class DbFilesQuietKind { kNone, kPlain, kPolyline, kText, kReference };

// The kind of the objects of class cls, as far as their class tells it (a block reference's
// attributes aside); kNone for a null class.
DbFilesQuietKind dbFilesClassKind(const KtRxClass *cls)
{
    if (cls == nullptr)
        return DbFilesQuietKind::kNone;
    if (cls == KtDbLine::desc() || cls == KtDbCircle::desc() || cls == KtDbArc::desc())
        return DbFilesQuietKind::kPlain;
    if (cls == KtDbPolyline::desc())
        return DbFilesQuietKind::kPolyline;
    if (cls == KtDbText::desc())
        return DbFilesQuietKind::kText;
    if (cls == KtDbBlockReference::desc())
        return DbFilesQuietKind::kReference;
    return DbFilesQuietKind::kNone;
}

// The kind of the object of stub when opening it for read and closing it again would tell
// nobody and change nothing (see readOpenUnheard); kNone otherwise. dbHeard: the database has
// reactors. object and imp are set for any kind but kNone.
DbFilesQuietKind dbFilesQuietKind(bool dbHeard, KtDbStub *stub, KtDbObject *&object,
                                  KtDbImpObject *&imp)
{
    if (stub == nullptr || dbHeard
        || stub->isSet(KtDbStub::kErased | KtDbStub::kUnappended | KtDbStub::kLongTransaction
                       | KtDbStub::kStillInFile | KtDbStub::kHasReactors | KtDbStub::kRedirected
                       | KtDbStub::kSpaceStub))
        return DbFilesQuietKind::kNone;
    object = static_cast<KtDbObject *>(stub->pointer());
    imp = object != nullptr ? KtDbSystemInternals::getImpObject(object) : nullptr;
    if (imp == nullptr || imp->isTransactionResident() || imp->hasReactorList())
        return DbFilesQuietKind::kNone;
    const DbFilesQuietKind kind = dbFilesClassKind(object->isA());
    // A reference with attributes completes its sequence end when it closes.
    if (kind == DbFilesQuietKind::kReference
        && static_cast<KtDbBlockReferenceImp *>(imp)->hasAttributes())
        return DbFilesQuietKind::kNone;
    return kind;
}

} // namespace

bool KtDbImpDatabase::readOpenUnheard(KtDbStub *stub) const
{
    KtDbObject *object = nullptr;
    KtDbImpObject *imp = nullptr;
    return dbFilesQuietKind(!m_reactors.isEmpty(), stub, object, imp) != DbFilesQuietKind::kNone;
}

bool KtDbImpDatabase::savePassesBy(KtDbStub *stub, KtDb::KtDbDwgVersion version,
                                   bool decomposing) const
{
    // The questions of readOpenUnheard, the cheap ones first, with a write open's besides: the
    // object is closed and old, without undo data or per-scale data.
    if (stub == nullptr || !m_reactors.isEmpty()
        || stub->isSet(KtDbStub::kErased | KtDbStub::kUnappended | KtDbStub::kLongTransaction
                       | KtDbStub::kStillInFile | KtDbStub::kHasReactors | KtDbStub::kRedirected
                       | KtDbStub::kSpaceStub))
        return false;
    auto *object = static_cast<KtDbObject *>(stub->pointer());
    const KtDbImpObject *imp =
            object != nullptr ? KtDbSystemInternals::getImpObject(object) : nullptr;
    if (imp == nullptr || imp->isTransactionResident() || imp->isReadEnabled() || imp->isNewObject()
        || imp->hasReactorList()
        || ((imp->presenceBits() & KtDbImpObject::kHasUndoFiler)
            && imp->getUndoFilerPtr() != nullptr))
        return false;
    // The classes are taken once and kept.
    const KtRxClass *const *quiet = m_saveQuietClasses;
    if (quiet[0] == nullptr) {
        m_saveQuietClasses[0] = KtDbLine::desc();
        m_saveQuietClasses[1] = KtDbCircle::desc();
        m_saveQuietClasses[2] = KtDbArc::desc();
        m_saveQuietClasses[3] = KtDbPolyline::desc();
        m_saveQuietClasses[4] = KtDbText::desc();
        m_saveQuietClasses[5] = KtDbBlockReference::desc();
    }
    const KtRxClass *cls = object->isA();
    DbFilesQuietKind kind = DbFilesQuietKind::kNone;
    if (cls == nullptr)
        return false;
    if (cls == quiet[0] || cls == quiet[1] || cls == quiet[2])
        kind = DbFilesQuietKind::kPlain;
    else if (cls == quiet[3])
        kind = DbFilesQuietKind::kPolyline;
    else if (cls == quiet[4])
        kind = DbFilesQuietKind::kText;
    else if (cls == quiet[5])
        kind = DbFilesQuietKind::kReference;
    if (kind == DbFilesQuietKind::kNone
        || (kind == DbFilesQuietKind::kReference
            && static_cast<const KtDbBlockReferenceImp *>(imp)->hasAttributes())
        || imp->isAnnotative())
        return false;
    // An old object's fields are held in its extension dictionary.
    if (kind == DbFilesQuietKind::kText && (imp->presenceBits() & KtDbImpObject::kHasXDictionary)
        && imp->hasFields())
        return false;
    if (!decomposing)
        return true;
    switch (kind) {
    case DbFilesQuietKind::kPolyline:
        return static_cast<const KtDbPolylineImp *>(imp)->leftAloneBySave(version);
    case DbFilesQuietKind::kText:
        return static_cast<const KtDbImpText *>(imp)->leftAloneBySave(version);
    case DbFilesQuietKind::kReference:
        return static_cast<const KtDbBlockReferenceImp *>(imp)->leftAloneBySave(version);
    default:
        return static_cast<const KtDbEntityImp *>(imp)->leftAloneBySave(version);
    }
}

namespace {

// Opens every object of the handle table that is not erased for write, lets decompose prepare
// it for the save in version and closes it; with skipQuiet, an object that decompose leaves
// alone and whose open nobody would hear of is passed by.
template <class Decompose>
void dbFilesDecomposeEach(KtDbImpDatabase *db, KtDbHandleTable *table, KtDb::KtDbDwgVersion version,
                          bool skipQuiet, Decompose decompose)
{
    if (table == nullptr)
        return;
    KtDbObject *replaceObject = nullptr;
    KtDbObjectId replaceId;
    bool exchangeXData = true;
    KtDbStubTableIterator iterator(table);
    for (KtDbStub *stub = iterator.stub(); stub != nullptr; stub = iterator.next()) {
        if (stub->isSet(KtDbStub::kErased))
            continue;
        if (skipQuiet && db->savePassesBy(stub, version, false))
            continue;
        KtDbObject *object = nullptr;
        if (stub->openObject(object, KtDb::kForWrite, false, true, true) != Tavo::eOk)
            continue;
        if (decompose(object))
            (void)object->decomposeForSave(version, replaceObject, replaceId, exchangeXData);
        (void)object->close();
    }
}
} // namespace

Tavo::ErrorStatus KtDbImpDatabase::decomposeSomeObject(KtDb::KtDbDwgVersion version)
{
    forgetSaveQuietClasses();
    const FilesDecomposingScope decomposing(m_decomposingForSave);
    if (!m_saveHandlesTaken) {
        if (m_pHandleTable != nullptr)
            m_saveFirstHandle = m_pHandleTable->getMaxHandle().value();
        m_saveHandseed = m_headerVar.handseed();
    }
    // A DXF record of a table style holds only its three standard rows, at any version.
    const bool dxf = m_saveFileType != 0;
    // The classes passed by quietly are none of those decomposed below and hold no per-scale
    // data.
    dbFilesDecomposeEach(this, m_pHandleTable, version, true, [dxf](KtDbObject *object) {
        // The file holds the per-scale data of annotative objects as their extension
        // dictionaries carry it: records added since the drawing was read are filed first.
        KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
        if (imp != nullptr && imp->isAnnotative())
            if (KtDbObjectContextDataManager *manager = imp->contextDataManager())
                (void)manager->saveToExtensionDictionary(object);
        const KtRxClass *cls = object->isA();
        const wchar_t *name = cls ? cls->name() : nullptr;
        return name != nullptr
               && (std::wcscmp(name, L"AcDbAttributeDefinition") == 0
                   || std::wcscmp(name, L"AcDbAttribute") == 0
                   // A file of any version has no field for an inverted clip, nor for a
                   // material's channel textures, differing tilings and advanced values.
                   || std::wcscmp(name, L"AcDbSpatialFilter") == 0
                   || std::wcscmp(name, L"AcDbMaterial") == 0
                   // Nor for the columns of a multiline text.
                   || std::wcscmp(name, L"AcDbMText") == 0
                   || (dxf && std::wcscmp(name, L"AcDbTableStyle") == 0));
    });
    // The file lists what it carries set aside, so that its load takes it back.
    writeRecomposeListForSave();
    return Tavo::eOk;
}

void KtDbImpDatabase::decomposePlaceholders(KtDb::KtDbDwgVersion version)
{
    const FilesDecomposingScope decomposing(m_decomposingForSave);
    // A placeholder the walk of the tables reached already keeps what it attached.
    dbFilesDecomposeEach(this, m_pHandleTable, version, false, [](KtDbObject *object) {
        const KtDbProxyInfo *info = pvDbProxyInfoOf(object);
        return info != nullptr && !info->isRoundTripAttached();
    });
}

void KtDbImpDatabase::recomposeAfterSave(KtDb::KtDbDwgVersion version)
{
    const std::set<KtDbStub *> recompose = m_recomposeSet;
    m_recomposeSet.clear();
    for (KtDbStub *stub : recompose) {
        KtDbObject *object = nullptr;
        if (stub->openObject(object, KtDb::kForWrite, false, true, true) != Tavo::eOk)
            continue;
        // A placeholder takes back its class and extended data; it does not turn into an
        // object of its class here.
        if (KtDbProxyInfo *info = pvDbProxyInfoOf(object))
            info->takeBackRoundTripData(object);
        else if (KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object))
            (void)imp->composeForLoad(object, 0, version);
        (void)object->close();
    }
}

void KtDbImpDatabase::restoreAfterSave(KtDb::KtDbDwgVersion version)
{
    // Entities the file holds as other objects take their ids back first: what the composing
    // below finds is then the drawing's own.
    handBackTurnedAfterSave();
    restoreRecomposeListAfterSave();
    if (static_cast<int>(version) >= KtDb::kDwgCurrent) {
        // Objects that lent the current file something take it back; what was made for the
        // file alone (the stand-ins of annotative attributes in a DXF file, their layers and
        // applications) goes.
        m_takingBackSave = true;
        recomposeAfterSave(version);
        m_takingBackSave = false;
        // Only a decomposing for the file registers applications the drawing has no use for.
        const bool madeForFile = !m_annoMadeForSave.empty();
        eraseMadeForAnnotativeSave();
        const std::uint64_t firstMade = m_saveFirstHandle;
        if (madeForFile)
            eraseRegAppsMadeForSave();
        m_saveFirstHandle = 0;
        eraseMadeForTurnedSave();
        restoreHandseedAfterSave(firstMade);
        return;
    }
    // What the tables, records and the named-object dictionary put aside for the older file
    // (renamed records, round-trip records) is taken back by the same composing that reads
    // an older file; a drawing with nothing put aside is left as it is. An R12 file's own
    // naming of the spaces is no part of it: the R12 writer puts the names back itself, and
    // that composing would rename user blocks named as R12 names the spaces.
    m_takingBackSave = true;
    (void)dbComposeForLoad(0, std::max(version, KtDb::kDwgAC1012));
    // Objects that put values aside for the older file take them back.
    recomposeAfterSave(version);
    m_takingBackSave = false;
    eraseMadeForAnnotativeSave();
    removeSummaryInfoForR15();
    const std::uint64_t firstMade = m_saveFirstHandle;
    eraseRegAppsMadeForSave();
    KtDbBlockTable *blocks = nullptr;
    if (m_pOwner->getBlockTable(blocks, KtDb::kForWrite) == Tavo::eOk) {
        static_cast<KtDbBlockTableImp *>(KtDbSystemInternals::getImpObject(blocks))
                ->restoreAfterR12DxfSave();
        (void)blocks->close();
    }
    eraseMadeForTurnedSave();
    restoreHandseedAfterSave(firstMade);
}

namespace {

// The entries of the dictionary id as they are now; empty when it does not open.
KtDbImpDatabase::SaveKeptDictionary filesKeepDictionary(KtDbObjectId id)
{
    KtDbImpDatabase::SaveKeptDictionary kept;
    kept.id = id;
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return kept;
    if (const KtDbDictionary *dict = KtDbDictionary::cast(object)) {
        KtDbDictionaryIterator *it = dict->newIterator();
        for (; it != nullptr && !it->done(); it->next()) {
            KtDbImpDatabase::SaveKeptEntry entry;
            entry.key = it->name();
            entry.id = it->objectId();
            KtDbObject *value = nullptr;
            if (it->getObject(value, KtDb::kForRead) == Tavo::eOk && value != nullptr) {
                if (const KtDbDictionaryVar *var = KtDbDictionaryVar::cast(value)) {
                    entry.isVariable = true;
                    entry.value = var->value();
                }
                (void)value->close();
            }
            kept.entries.push_back(entry);
        }
        delete it;
    }
    (void)object->close();
    return kept;
}

// Gives dict the entries of kept: entries it holds beside them are taken out (and erased when
// made from handle firstMade on), kept ones it lost come back, erased ones are unerased and
// variables take their kept value.
void filesTakeBackDictionary(KtDbDictionary *dict, const KtDbImpDatabase::SaveKeptDictionary &kept,
                             std::uint64_t firstMade)
{
    auto isKept = [&kept](const KtString &key, KtDbObjectId id) {
        return std::any_of(kept.entries.begin(), kept.entries.end(),
                           [&](const KtDbImpDatabase::SaveKeptEntry &entry) {
                               return entry.id == id && entry.key.compareNoCase(key) == 0;
                           });
    };
    std::vector<std::pair<KtString, KtDbObjectId>> now;
    if (KtDbDictionaryIterator *it = dict->newIterator()) {
        for (; !it->done(); it->next())
            now.emplace_back(KtString(it->name()), it->objectId());
        delete it;
    }
    for (const auto &entry : now) {
        if (isKept(entry.first, entry.second))
            continue;
        (void)dict->remove(entry.first.kwszPtr());
        KtDbObject *made = nullptr;
        if (firstMade != 0 && entry.second.handle().value() >= firstMade
            && ktdbOpenKtDbObject(made, entry.second, KtDb::kForWrite) == Tavo::eOk) {
            (void)made->erase(true);
            (void)made->close();
        }
    }
    for (const KtDbImpDatabase::SaveKeptEntry &entry : kept.entries) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, entry.id, KtDb::kForWrite, true) != Tavo::eOk)
            continue;
        if (object->isErased())
            (void)object->erase(false);
        if (!dict->has(entry.key.kwszPtr())) {
            KtDbObjectId stored;
            (void)dict->setAt(entry.key.kwszPtr(), object, stored);
        }
        KtDbDictionaryVar *var = entry.isVariable ? KtDbDictionaryVar::cast(object) : nullptr;
        if (var != nullptr && var->value().compare(entry.value) != 0)
            var->setValue(entry.value);
        (void)object->close();
    }
}

} // namespace

void KtDbImpDatabase::keepDictionariesForSave()
{
    if (m_pHandleTable != nullptr)
        m_saveFirstHandle = m_pHandleTable->getMaxHandle().value();
    m_saveHandseed = m_headerVar.handseed();
    m_saveHandlesTaken = true;
    m_saveKeptDictionaries.clear();
    KtDbDictionary *named = nullptr;
    if (m_pOwner->getNamedObjectsDictionary(named, KtDb::kForRead) != Tavo::eOk)
        return;
    const KtDbObjectId namedId = named->objectId();
    KtDbObjectId roundTrip;
    (void)named->getAt(L"ACDBHEADERROUNDTRIPXREC", roundTrip);
    (void)named->close();
    KtDbObjectId variables;
    KtDbDictionary *dict = nullptr;
    if (KtDbDictionaryVarImp::getVariableDictionary(m_pOwner, dict, KtDb::kForRead, false)
                == Tavo::eOk
        && dict != nullptr) {
        variables = dict->objectId();
        (void)dict->close();
    }
    // The named-objects dictionary comes first: it gives back the other two when the save
    // replaced them.
    for (const KtDbObjectId &id : {namedId, roundTrip, variables})
        if (!id.isNull())
            m_saveKeptDictionaries.push_back(filesKeepDictionary(id));
}

void KtDbImpDatabase::takeBackDictionariesAfterSave()
{
    const std::vector<SaveKeptDictionary> kept = std::move(m_saveKeptDictionaries);
    m_saveKeptDictionaries.clear();
    const FilesUndoOffScope undoOff(m_pOwner);
    for (const SaveKeptDictionary &dictionary : kept) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, dictionary.id, KtDb::kForWrite, true) != Tavo::eOk)
            continue;
        if (object->isErased())
            (void)object->erase(false);
        if (KtDbDictionary *dict = KtDbDictionary::cast(object))
            filesTakeBackDictionary(dict, dictionary, m_saveFirstHandle);
        (void)object->close();
    }
}

void KtDbImpDatabase::keepAnnotativeStandIn(KtDbObjectId home, KtDbObjectId away)
{
    if (!home.isNull())
        m_annoStandIns[static_cast<KtDbStub *>(home)] = away;
}

KtDbObjectId KtDbImpDatabase::takeAnnotativeStandIn(KtDbObjectId home)
{
    const auto found = home.isNull() ? m_annoStandIns.end()
                                     : m_annoStandIns.find(static_cast<KtDbStub *>(home));
    if (found == m_annoStandIns.end())
        return KtDbObjectId();
    const KtDbObjectId away = found->second;
    m_annoStandIns.erase(found);
    return away;
}

void KtDbImpDatabase::keepAnnotativeXData(KtDbObjectId id, resbuf *chain)
{
    if (id.isNull()) {
        (void)ktutRelRb(chain);
        return;
    }
    resbuf *&kept = m_annoXDataKept[static_cast<KtDbStub *>(id)];
    (void)ktutRelRb(kept);
    kept = chain;
}

resbuf *KtDbImpDatabase::takeAnnotativeXData(KtDbObjectId id)
{
    const auto found =
            id.isNull() ? m_annoXDataKept.end() : m_annoXDataKept.find(static_cast<KtDbStub *>(id));
    if (found == m_annoXDataKept.end())
        return nullptr;
    resbuf *chain = found->second;
    m_annoXDataKept.erase(found);
    return chain;
}

void KtDbImpDatabase::addMadeForAnnotativeSave(KtDbObjectId id)
{
    if (!id.isNull())
        m_annoMadeForSave.push_back(id);
}

void KtDbImpDatabase::addRenamedForAnnotativeSave(KtDbObjectId id, const KtString &formerName)
{
    if (!id.isNull())
        m_annoRenamedForSave.emplace_back(id, formerName);
}

void KtDbImpDatabase::eraseMadeForAnnotativeSave()
{
    const std::vector<KtDbObjectId> made = std::move(m_annoMadeForSave);
    m_annoMadeForSave.clear();
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        KtDbObject *object = nullptr;
        if (it->isErased() || ktdbOpenKtDbObject(object, *it, KtDb::kForWrite) != Tavo::eOk)
            continue;
        (void)object->erase(true);
        (void)object->close();
    }
    const std::vector<std::pair<KtDbObjectId, KtString>> renamed = std::move(m_annoRenamedForSave);
    m_annoRenamedForSave.clear();
    for (auto it = renamed.rbegin(); it != renamed.rend(); ++it) {
        KtDbSymbolTableRecord *record = nullptr;
        if (ktdbOpenObjectAs(it->first, record, KtDb::kForWrite) != Tavo::eOk)
            continue;
        (void)record->setName(it->second.kwszPtr());
        (void)record->close();
    }
    m_annoStandIns.clear();
    for (auto &kept : m_annoXDataKept)
        (void)ktutRelRb(kept.second);
    m_annoXDataKept.clear();
}

KtDbImpDatabase::SaveTurnedEntities::~SaveTurnedEntities()
{
    for (SaveTurnedEntity &entry : entries)
        delete entry.original;
}

void KtDbImpDatabase::noteTurnedForSave(KtDbObjectId id, KtDbObject *original, bool keepXData,
                                        bool keepExtDict)
{
    if (id.isNull())
        return;
    std::vector<SaveTurnedEntity> &entries = m_turnedForSave.entries;
    const auto noted = std::find_if(entries.begin(), entries.end(),
                                    [&](const SaveTurnedEntity &entry) { return entry.id == id; });
    if (noted == entries.end()) {
        SaveTurnedEntity entry;
        entry.id = id;
        entry.original = original;
        entry.keepXData = keepXData;
        entry.keepExtDict = keepExtDict;
        entries.push_back(std::move(entry));
        return;
    }
    // The first entity handed over is the drawing's; a later one is a stand-in of it.
    if (noted->original == nullptr) {
        noted->original = original;
        noted->keepXData = keepXData;
        noted->keepExtDict = keepExtDict;
    } else if (original != nullptr && original != noted->original) {
        delete original;
    }
}

void KtDbImpDatabase::noteMadeForTurnedSave(KtDbObjectId id, KtDbObjectId made)
{
    if (id.isNull() || made.isNull())
        return;
    if (!isTurnedForSave(id))
        noteTurnedForSave(id, nullptr, false, false);
    for (SaveTurnedEntity &entry : m_turnedForSave.entries)
        if (entry.id == id)
            entry.made.push_back(made);
}

void KtDbImpDatabase::noteContextDataTakenForSave(KtDbObjectId id, KtDbObjectId data)
{
    for (SaveTurnedEntity &entry : m_turnedForSave.entries)
        if (entry.id == id && !id.isNull())
            entry.contextData = data;
}

namespace {
/// Puts the annotation-scale data back under its key in the extension dictionary of entity.
void turnedSaveRestoreContextData(const KtDbObject *entity, KtDbObjectId data)
{
    KtDbObject *dictObject = nullptr;
    if (data.isNull() || data.isErased() || entity->extensionDictionary().isNull()
        || ktdbOpenKtDbObject(dictObject, entity->extensionDictionary(), KtDb::kForWrite)
                   != Tavo::eOk)
        return;
    KtDbObject *object = nullptr;
    if (auto *dict = KtDbDictionary::cast(dictObject);
        dict != nullptr && !dict->has(L"AcDbContextDataManager")
        && ktdbOpenKtDbObject(object, data, KtDb::kForWrite) == Tavo::eOk) {
        KtDbObjectId kept;
        (void)dict->setAt(L"AcDbContextDataManager", object, kept);
        (void)object->close();
    }
    (void)dictObject->close();
}
} // namespace

bool KtDbImpDatabase::isTurnedForSave(KtDbObjectId id) const
{
    return !id.isNull()
           && std::any_of(m_turnedForSave.entries.begin(), m_turnedForSave.entries.end(),
                          [&](const SaveTurnedEntity &entry) { return entry.id == id; });
}

void KtDbImpDatabase::handBackTurnedAfterSave()
{
    std::vector<SaveTurnedEntity> &entries = m_turnedForSave.entries;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (KtDbObject *original = entry->original) {
            entry->original = nullptr;
            KtDbObject *standIn = nullptr;
            const bool handedBack =
                    ktdbOpenKtDbObject(standIn, entry->id, KtDb::kForWrite, true) == Tavo::eOk
                    && standIn->handOverTo(original, entry->keepXData, entry->keepExtDict)
                               == Tavo::eObjectToBeDeleted;
            if (handedBack) {
                delete standIn;
                if (entry->keepExtDict)
                    turnedSaveRestoreContextData(original, entry->contextData);
                (void)original->close();
            } else {
                // The id stays with what holds it; the drawing loses the entity rather than
                // keep a second one nobody owns.
                if (standIn != nullptr)
                    (void)standIn->close();
                delete original;
            }
        }
    }
}

void KtDbImpDatabase::eraseMadeForTurnedSave()
{
    std::vector<SaveTurnedEntity> entries = std::move(m_turnedForSave.entries);
    m_turnedForSave.entries.clear();
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        // What was made for the file alone goes, the last made first; a block made for the
        // pieces of an entity goes with them.
        for (auto made = entry->made.rbegin(); made != entry->made.rend(); ++made) {
            KtDbObject *object = nullptr;
            if (made->isErased() || ktdbOpenKtDbObject(object, *made, KtDb::kForWrite) != Tavo::eOk)
                continue;
            if (auto *block = KtDbBlockTableRecord::cast(object)) {
                KtDbBlockTableRecordIterator *it = nullptr;
                (void)block->newIterator(it);
                for (; it != nullptr && !it->done(); it->step()) {
                    KtDbEntity *piece = nullptr;
                    if (it->getEntity(piece, KtDb::kForWrite) != Tavo::eOk)
                        continue;
                    (void)piece->erase(true);
                    (void)piece->close();
                }
                delete it;
                KtDbBlockBegin *begin = nullptr;
                if (block->openBlockBegin(begin, KtDb::kForWrite) == Tavo::eOk) {
                    (void)begin->erase(true);
                    (void)begin->close();
                }
                KtDbBlockEnd *end = nullptr;
                if (block->openBlockEnd(end, KtDb::kForWrite) == Tavo::eOk) {
                    (void)end->erase(true);
                    (void)end->close();
                }
            }
            (void)object->erase(true);
            (void)object->close();
        }
    }
}

void KtDbImpDatabase::restoreHandseedAfterSave(std::uint64_t firstMade)
{
    // The handles the save spent stay spent; only when nothing it made is left does the drawing
    // show the seed it had.
    if (m_pHandleTable == nullptr || firstMade == 0)
        return;
    KtDbStubTableIterator iterator(m_pHandleTable);
    for (const KtDbStub *stub = iterator.stub(); stub != nullptr; stub = iterator.next())
        if (stub->handle().value() >= firstMade && !stub->isSet(KtDbStub::kErased))
            return;
    (void)m_headerVar._setHandseed(m_saveHandseed);
}

void KtDbImpDatabase::eraseRegAppsMadeForSave()
{
    const std::uint64_t first = m_saveFirstHandle;
    m_saveFirstHandle = 0;
    KtDbSymbolTable *table = nullptr;
    if (first == 0 || m_pOwner->getRegAppTable(table, KtDb::kForRead) != Tavo::eOk)
        return;
    KtDbSymbolTableIterator *iterator = nullptr;
    (void)table->newIterator(iterator, true, true);
    (void)table->close();
    if (iterator == nullptr)
        return;
    for (; !iterator->done(); iterator->step(true, true)) {
        KtDbObjectId id;
        if (iterator->getRecordId(id) != Tavo::eOk || id.handle().value() < first)
            continue;
        KtDbObject *record = nullptr;
        if (ktdbOpenKtDbObject(record, id, KtDb::kForWrite) != Tavo::eOk)
            continue;
        (void)record->erase(true);
        (void)record->close();
    }
    delete iterator;
}

Tavo::ErrorStatus KtDbImpDatabase::dbComposeForLoad(int fileType, KtDb::KtDbDwgVersion version)
{
    KtDbDictionary *dict = nullptr;
    if (m_pOwner->getNamedObjectsDictionary(dict, KtDb::kForWrite) == Tavo::eOk) {
        if (KtDbImpObject *imp = KtDbSystemInternals::getImpObject(dict))
            (void)imp->composeForLoad(dict, fileType, version);
        (void)dict->close();
    }
    Tavo::ErrorStatus es = Tavo::eOk;
    for (FilesTableOpener opener : kFilesLoadOrder) {
        KtDbSymbolTable *table = nullptr;
        es = (m_pOwner->*opener)(table, KtDb::kForWrite);
        if (es != Tavo::eOk || table == nullptr)
            continue;
        if (KtDbImpObject *imp = KtDbSystemInternals::getImpObject(table))
            es = imp->composeForLoad(table, fileType, version);
        (void)table->close();
    }
    return es;
}

Tavo::ErrorStatus KtDbImpDatabase::composeloadAllObjectForR12(KtDb::KtDbDwgVersion version)
{
    startConversionMeter(nullptr);
    (void)dbComposeForLoad(0, static_cast<KtDb::KtDbDwgVersion>(m_inputFileVersion));
    addClassesForSave(version);
    stopConversionMeter();
    return Tavo::eOk;
}

void KtDbImpDatabase::addClassesForSave(KtDb::KtDbDwgVersion version)
{
    const int target = static_cast<int>(version);
    if (target <= KtDb::kDwgAC1009 || m_pClassDictionary == nullptr)
        return;
    KtArray<KtRxClass *> classes(0, 8);
    if (target == KtDb::kDwgAC1012 || target == KtDb::kDwgAC1014) {
        classes.append(KtDbXrecord::desc());
        classes.append(KtDbPolyline::desc());
        classes.append(KtDbHatch::desc());
    }
    if (target == KtDb::kDwgAC1012 || target == KtDb::kDwgAC1014 || target == KtDb::kDwgAC1015) {
        classes.append(KtDbPlaceHolder::desc());
        classes.append(KtDbLayout::desc());
    }
    KtDbDictionary *named = nullptr;
    if (m_pOwner->getNamedObjectsDictionary(named, KtDb::kForRead) == Tavo::eOk) {
        if (named->has(L"ACAD_VBA"))
            classes.append(KtDbVbaProject::desc());
        (void)named->close();
    }
    try {
        // A class numbered before (by an earlier save, or read from the file) keeps its number.
        for (KtRxClass *cls : classes)
            (void)m_pClassDictionary->ownClassRecord(cls);
    } catch (const wchar_t *) {
        // The fixed classes are not registered: there is no class map to number against.
    }
}

void KtDbImpDatabase::postponedBlockContainerTrans()
{
    m_blockContainersPostponed = false;
    if (m_inputFileVersion < KtDb::kDwgAC1010 || m_inputFileVersion > KtDb::kDwgAC1015)
        return;
    KtDbBlockTable *table = nullptr;
    if (m_pOwner->getBlockTable(table, KtDb::kForRead) != Tavo::eOk || table == nullptr)
        return;
    KtDbBlockTableIterator *walk = nullptr;
    if (table->newIterator(walk, true, true) != Tavo::eOk)
        walk = nullptr;
    std::unique_ptr<KtDbBlockTableIterator> records(walk);
    for (; records && !records->done(); records->step(true, true)) {
        KtDbBlockTableRecord *record = nullptr;
        if (records->getRecord(record, KtDb::kForRead) != Tavo::eOk || record == nullptr)
            continue;
        auto *imp =
                static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
        if (imp != nullptr && imp->entityListPostponed())
            imp->takePostponedEntityChain();
        (void)record->close();
    }
    (void)table->close();
}

// ---- The input file -------------------------------------------------------------------------

bool KtDbImpDatabase::isPerObjectConverting() const
{
    return m_pInputFile != nullptr && m_pInputFile->controller() != nullptr;
}

Tavo::ErrorStatus KtDbImpDatabase::setAllObjectDirty()
{
    if (m_pHandleTable == nullptr)
        return Tavo::eOk;
    KtDbStubTableIterator iterator(m_pHandleTable);
    for (KtDbStub *stub = iterator.stub(); stub != nullptr; stub = iterator.next()) {
        KtDbStub *final = stub->resolved();
        if (final == nullptr || final->isSet(KtDbStub::kModified))
            continue;
        // Opened for read and closed, in place when nobody holds it open.
        if (final->openAndCloseForRead() != Tavo::eOk)
            continue;
        final->setBits(KtDbStub::kModified);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabase::releaseInputFile(bool closeFile)
{
    if (m_partiallyOpened)
        return Tavo::eOk;
    KtDwgFileHandle *file = m_pInputFile;
    const bool owned = m_ownsInputFile;
    detachInputFile();
    if (file != nullptr && (closeFile || owned))
        (void)KtDwgFileHandle::close(file);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabase::closeInput(bool closeFile)
{
    if (m_pInputFile == nullptr)
        return Tavo::eOk;
    // The owned objects the loader queued while it read their owners are read by the walk
    // below with every other object, and the queue goes with the file: its entries would only
    // take room while the objects are made.
    if (KtDbFilerController *controller = m_pInputFile->controller())
        controller->referenceList().clear();
    // What the read left free in the C library's heap (the queue's blocks among others) lies
    // between blocks still in use and would stay resident under the objects about to be made.
    (void)malloc_trim(0);
    const Tavo::ErrorStatus es = setAllObjectDirty();
    if (es != Tavo::eOk)
        return es;
    (void)releaseInputFile(closeFile);
    (void)ktdbSendInitialDwgFileOpenComplete(m_pOwner);
    clearDsRecords();
    return Tavo::eOk;
}

// ---- File names -----------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpDatabase::getFilename(const wchar_t *&name) const
{
    name = m_fileName;
    if (m_fileName == nullptr || *m_fileName == L'\0')
        return Tavo::eNotApplicable;
    return Tavo::eOk;
}

void KtDbImpDatabase::setFileName(const wchar_t *name)
{
    wchar_t *copy = filesCopyText(name);
    std::free(m_fileName);
    m_fileName = copy;
}

void KtDbImpDatabase::setOriginalFileName(const wchar_t *name)
{
    wchar_t *copy = filesCopyText(name);
    std::free(m_originalFileName);
    m_originalFileName = copy;
}
