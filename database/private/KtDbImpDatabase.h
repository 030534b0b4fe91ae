#pragma once

// Not public: the implementation of one drawing database behind KtDbDatabase.

#include "KtArray.h"
#include "KtDbConversionMeter.h"
#include "KtDbDatabase.h"
#include "KtDbHandle.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpObject.h"
#include "KtDbObjectId.h"
#include "KtGeMatrix3d.h"
#include "KtHeapOperators.h"
#include "KtString.h"
#include "PvBinaryData.h"
#include "PvCodePage.h"
#include "PvDatabaseExport.h"
#include "PvThumbnailImage.h"
#include "TavoErrorStatus.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class KtDbAppAware;
class KtDbAuditInfo;
class KtDbAuditFiler;
class KtDbClassDictionaryEx;
class KtDbDatabase;
class KtDbDatabaseReactor;
class KtDbDictionary;
class KtDbDictionaryWithDefault;
class KtDbBlockTableRecord;
class KtDbIdMapping;
class KtDbDsRecords;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbFileDependencyManager;
class KtDbGlobals;
class KtDbGoodbyeBlockReactor;
class KtDbHandleTable;
class KtDbImpDatabaseSummaryInfo;
class KtDbIdMapping;
class KtDbLayerStateManager;
class KtDbLayerTable;
class KtDbLayout;
class KtDbRegAppTable;
class KtDbTransactionManager;
class KtGePoint3d;
class KtDbLinetypeTable;
class KtDbLock;
class KtDbMLeaderStyle;
class KtDbMlineStyle;
class KtDbObject;
class KtDbObjectContextManager;
class KtDbPurgeController;
class KtDbMemoryBlockBuffer;
class KtDbObjectIdGraph;
class KtDbStub;
struct resbuf;
class KtDbSymbolTable;
class KtDbTableStyle;
class KtDbTextStyleTableRecord;
class KtDbUndoController;
class KtGsModel;
class KtDbVXTable;
class KtDwgFileHandle;
class KtLyLayerFilterManagerImp;
class KtRxClass;
class PvStreamBuf;
struct SecurityParams;

class TavoLayerStateDiffMagager;

/// What bound objects ask of their database, answered by the database's implementation. The
/// first database built installs one while no other services are installed, and the last one
/// torn down removes it again.
class PVDATABASE_EXPORT KtDbImpDatabaseServices : public KtDbObjectDatabaseServices
{
public:
    bool isLockViolation(KtDbDatabase *db) override;
    bool notificationsEnabled(KtDbDatabase *db) override;
    bool isRollingBack(KtDbDatabase *db) override;
    bool isReadingFromFile(KtDbDatabase *db) override;
    bool isReadingDxf(KtDbDatabase *db) override;
    /// False without a class dictionary, which a database does not have yet.
    bool addClassInstance(KtDbDatabase *db, const KtRxClass *cls) override;
    void removeClassInstance(KtDbDatabase *db, const KtRxClass *cls) override;
    void objectOpenedForModify(KtDbDatabase *db, const KtDbObject *object) override;
    void objectAppended(KtDbDatabase *db, const KtDbObject *object) override;
    void objectModified(KtDbDatabase *db, const KtDbObject *object) override;
    void objectErased(KtDbDatabase *db, const KtDbObject *object, bool erased) override;
    KtDbUndoController *undoController(KtDbDatabase *db) override;
    /// No reactor of the database and no undo recording (these services never roll back). A
    /// class derived from them that hears the object events or answers the undo and rollback
    /// questions otherwise answers this as well.
    bool isQuiet(KtDbDatabase *db) override;
    /// The active transactions of the undo controller's transaction manager.
    int transactionDepth(KtDbDatabase *db) override;
    /// Through the controller when it is the database layer's own.
    Tavo::ErrorStatus rollbackObject(KtDbDatabase *db, KtDbStub *stub, KtDbMemoryBlockBuffer &data,
                                     int stopOffset, int *stoppedAt) override;
    KtGsModel *gsModel(KtDbDatabase *db) override;
    int saveFileTypeFormat(KtDbDatabase *db) override;
};

/// The process-wide list of the databases announced as constructed and not yet torn down.
PVDATABASE_EXPORT KtArray<KtDbDatabase *> &ktdbActiveDatabaseArray();

/// One drawing: its handle table, class dictionary, header variables and the housekeeping of
/// its life. It lives exactly as long as its facade, which alone builds and deletes it.
class PVDATABASE_EXPORT KtDbImpDatabase : public KtHeapOperators
{
public:
    /// Builds an empty database (no tables) for owner. With attachHostUndo and host services,
    /// the host's default undo controller is taken.
    KtDbImpDatabase(KtDbDatabase *owner, bool attachHostUndo);
    /// Says goodbye to reactors, deletes every object in memory, then the members.
    ~KtDbImpDatabase();

    KtDbImpDatabase(const KtDbImpDatabase &) = delete;
    KtDbImpDatabase &operator=(const KtDbImpDatabase &) = delete;

    KtDbDatabase *owner() const { return m_pOwner; }

    KtDbHeaderVar &headerVar() { return m_headerVar; }

    /// The drawing's document properties; owned.
    KtDbImpDatabaseSummaryInfo *summaryInfo() const { return m_pSummaryInfo; }

    /// The manager of the context collections, made with the database.
    KtDbObjectContextManager *objectContextManager() const { return m_pContextManager; }

    /// Loads the linetypes of fileName whose names match names; a linetype already here takes
    /// the file's definition, or is handled as duplicates says (the modes of
    /// ktdbLoadLinetypeFromFile).
    Tavo::ErrorStatus loadLineTypeFile(const wchar_t *names, const wchar_t *fileName);
    Tavo::ErrorStatus loadLineTypeFile(const wchar_t *names, const wchar_t *fileName,
                                       int duplicates);

    /// Takes ownership of info and deletes the former properties.
    void setSummaryInfo(KtDbImpDatabaseSummaryInfo *info);

    const KtDbHeaderVar &headerVar() const { return m_headerVar; }

    KtDbHandleTable *handleTable() const { return m_pHandleTable; }

    /// Null until the class dictionary is built for the database.
    KtDbClassDictionaryEx *classDictionary() const { return m_pClassDictionary; }

    KtDbDatabase *xrefDatabase() const { return m_pXrefDatabase; }

    /// Forgets the xref chain without deleting any of it.
    void cleanXrefDatabase() { m_pXrefDatabase = nullptr; }

    KtDbUndoController *undoController() const { return m_pUndoController; }

    KtGsModel *gsModel() const { return m_pGsModel; }

    /// Gives the database its graphics model (null for none) and keeps the count of databases
    /// with one.
    void setGsModel(KtGsModel *model);

    /// Whether any database has a graphics model: while none has, an entity's close has no
    /// model to tell and need not look for its database's.
    static bool anyGsModel() { return smGsModels.load(std::memory_order_relaxed) != 0; }

    KtDbObjectId xrefBlockId() const { return m_xrefBlockId; }

    void setXrefBlockId(KtDbObjectId id) { m_xrefBlockId = id; }

    /// Whether the reactor-list entry stands for a persistent reactor (an object id); false for
    /// null.
    static bool isPersistentReactor(const void *entry);
    /// The id of a persistent reactor-list entry; the null id for null, a transient entry or an
    /// entry without id.
    static KtDbObjectId persistentReactorObjectId(const void *entry);

    /// Keeps the first controller set; later ones are ignored.
    void setUndoController(KtDbUndoController *controller);

    /// Forgets controller when it is the database's undo controller (it is going away).
    void clearUndoController(const KtDbUndoController *controller)
    {
        if (m_pUndoController == controller)
            m_pUndoController = nullptr;
    }

    void setFullSaveRequired() { m_fullSaveRequired = true; }

    bool fullSaveRequired() const { return m_fullSaveRequired; }

    /// Clears the redirection of every redirected stub read from the file. eInvalidInput when no
    /// iterator can be made, else eOk.
    Tavo::ErrorStatus cleanRedirectedStubs();

    /// The layer state difference manager; with create, an empty one is made when missing.
    TavoLayerStateDiffMagager *getLayerStateDiffManager(bool create);

    static void disposeSecurityParams(const SecurityParams *params);

    code_page_id drawingCodePage() const { return m_drawingCodePage; }

    void setDrawingCodePage(code_page_id page) { m_drawingCodePage = page; }

    code_page_id loadCodePage() const { return m_loadCodePage; }

    /// A drawing being read keeps the code page its file names for its 8-bit text when that is
    /// one the text conversions know (an 8-bit page with its table), under the id of its
    /// Windows code page (ANSI_932 for dos932_m, ANSI_1252 for iso8859-1): false, and the code
    /// page left as it is, for any other (undefined, ascii, UTF-16, a number outside the list).
    bool adoptFileCodePage(int id);

    KtDbGlobals *workingGlobals() const { return m_pWorkingGlobals; }

    int originalFileVersion() const { return m_originalFileVersion; }

    int originalFileMaintenanceVersion() const { return m_originalFileMaintenanceVersion; }

    /// Set by the file readers from the version of the file being read.
    void setOriginalFileVersion(int version, int release)
    {
        m_originalFileVersion = version;
        m_originalFileMaintenanceVersion = release;
    }

    bool isDatabaseLoading() const { return m_loading; }

    bool isReadingDxf() const { return m_readingDxf; }

    /// Whether the next dxfIn shows a progress meter; each dxfIn sets it back to true.
    void setDxfProgress(bool show) { m_dxfProgress = show; }

    /// The block record whose entities a DXF load is reading; null outside a block.
    KtDbStub *currentDxfBlockStub() const { return m_pCurrentDxfBlockStub; }

    void setCurrentDxfBlockStub(KtDbStub *stub) { m_pCurrentDxfBlockStub = stub; }

    /// The kind of file a save in progress writes: 0 none or DWG, 1 text DXF, 2 binary DXF.
    std::int32_t saveFileType() const { return m_saveFileType; }

    void setSaveFileType(std::int32_t type) { m_saveFileType = type; }

    /// The name the save progress meter shows for a save in progress.
    const KtString &progressName() const { return m_progressName; }

    void setProgressName(const wchar_t *name) { m_progressName = name ? name : L""; }

    KtDwgFileHandle *inputFile() const { return m_pInputFile; }

    /// The input file, as inputFile().
    KtDwgFileHandle *inputFiler() const { return m_pInputFile; }

    KtDwgFileHandle *getFileHandl() const { return m_pInputFile; }

    /// The file being read while a load runs (not owned); null when none.
    void setInputFile(KtDwgFileHandle *file) { m_pInputFile = file; }

    // Object addition and ids.
    /// Adds object with a throw-away id.
    Tavo::ErrorStatus addKtDbObject(KtDbObject *object);
    /// Gives object a new handle and its id; the database owns it afterwards and it stays open as
    /// it was. eLockViolation, eInvalidInput (object null, already elsewhere, or not bindable: no
    /// handle is used up), eOutOfMemory when the handle table cannot grow, eOk.
    Tavo::ErrorStatus addKtDbObject(KtDbObjectId &id, KtDbObject *object);
    /// Places object (or only a stub, for a null object) at handle, as the file readers do;
    /// HANDSEED is left alone. eAlreadyInDb, eUnknownHandle, eHandleInUse, eOk.
    Tavo::ErrorStatus addKtDbObjectAtKtDbHandle(KtDbObjectId *id, KtDbObject *object,
                                                const KtDbHandle &handle, bool unused = false);
    /// id = the valid stub of handle, made when missing with createIfMissing. eUnknownHandle (id
    /// null) or eOk.
    Tavo::ErrorStatus getKtDbObjectId(KtDbObjectId &id, bool createIfMissing,
                                      const KtDbHandle &handle, std::uint32_t xrefId = 0);
    /// The handle table's count of stubs in use.
    std::int32_t approxNumObjects() const;
    /// The next handle the table will hand out.
    KtDbHandle getMaxHandle() const;

    // Preparing a save for an older version (the DXF writer asks for these).
    /// Lets every table, record and the named-object dictionary convert itself for version.
    /// eOk.
    Tavo::ErrorStatus decomposeAllObject(KtDb::KtDbDwgVersion version);
    /// Converts only the attributes and attribute definitions for version. eOk or the
    /// walk's status.
    Tavo::ErrorStatus decomposeSomeObject(KtDb::KtDbDwgVersion version);
    /// True when opening the object of stub for read and closing it again would tell nobody and
    /// change nothing: the database has no reactors; the object is in memory, outside
    /// transactions, without reactors, and a line, circle, arc, light polyline, text or block
    /// reference without attributes (none of a derived class), whose open and close for read do
    /// nothing else.
    bool readOpenUnheard(KtDbStub *stub) const;
    /// True when a save may leave the object of stub unopened: opening it for write and closing
    /// it untouched would change nothing and tell nobody (the database has no reactors; the
    /// object is in memory, closed, old, outside transactions, without reactors, fields, undo
    /// data, attributes or per-scale data) and it is a line, circle, arc, light polyline, text
    /// or block reference, none of a derived class; with decomposing, also when its
    /// decomposeForSave in version would leave it as it is.
    bool savePassesBy(KtDbStub *stub, KtDb::KtDbDwgVersion version, bool decomposing) const;
    /// Lets every layout convert itself for version and marks it for the restore step.
    void decomposeLayouts(KtDb::KtDbDwgVersion version);
    /// Lets every placeholder of the drawing that the walk of the tables left (objects of
    /// dictionaries, sub-entities of placeholders) put its round-trip data aside for an R14 or
    /// older version; objects still in the file are read in.
    void decomposePlaceholders(KtDb::KtDbDwgVersion version);
    /// Keeps the document properties where an R2000 file carries them.
    void createSummaryInfoForR15();
    /// Takes the "DWGPROPS" xrecord out of the named-object dictionary again when
    /// createSummaryInfoForR15 made it: the drawing's properties live in its summary info.
    void removeSummaryInfoForR15();
    /// The data-storage section of a DXF file. The writer's status.
    Tavo::ErrorStatus writeDsPrototypeInfo(KtDbDxfFiler *filer);
    /// Replaces the summary information by one read from filer; that read's status
    /// (eNullObjectPointer without filer).
    Tavo::ErrorStatus readSummaryInfo(KtDbDxfFiler *filer);
    /// Writes the summary information as header variables; eOk without one.
    Tavo::ErrorStatus saveSummaryInfo(KtDbDxfFiler *filer);
    /// Audits the drawing and prints the totals through auditInfo; a fixing run without undo
    /// controller tells the host's internal services (setRecoverCmdFixed). eNullObjectPointer
    /// without audit information, eNoDatabase without owner, else eOk.
    Tavo::ErrorStatus auditDatabase(KtDbAuditInfo *auditInfo);

    // The checks of the drawing as a whole that run before the objects are walked. Each finding
    // is counted and printed through the audit information and repaired only when fixing.
    /// The default objects (counted at once), then the header variables, DIMLFAC, the layouts
    /// and the variable dictionary, whose findings reach the totals as one sum at the end.
    /// eInvalidInput without audit information, else eOk.
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo);
    /// The objects every drawing has: linetypes, text style, dimension style, viewport "*Active",
    /// named-object and group dictionaries, the multiline, multileader and table styles and the
    /// regapps. The audit information's fix flag replaces fix; without audit information nothing
    /// is counted or printed and fix alone decides the repairs.
    void auditDefaultObjects(KtDbAuditInfo *auditInfo, bool fix);
    // The single checks of auditDefaultObjects, with its rule for auditInfo and fix. A table or
    // dictionary that does not open ends its check silently; a finding counts as fixed only when
    // what was made is stored.
    void auditLinetype(KtDbAuditInfo *auditInfo, bool fix);
    void auditTextStyle(KtDbAuditInfo *auditInfo, bool fix);
    void auditDimStyle(KtDbAuditInfo *auditInfo, bool fix);
    /// The record it makes holds no saved view (KtDbViewportTableRecordImp::holdsNoSavedView).
    void auditViewport(KtDbAuditInfo *auditInfo, bool fix);
    void auditNamedObjectDict(KtDbAuditInfo *auditInfo, bool fix);
    void auditGroup(KtDbAuditInfo *auditInfo, bool fix);
    void auditMLineStyle(KtDbAuditInfo *auditInfo, bool fix);
    /// Also points CMLEADERSTYLE, when fixing, at "Standard" when it is null or no entry.
    void auditMLeaderStyle(KtDbAuditInfo *auditInfo, bool fix);
    /// Also points CTABLESTYLE, when fixing, at "Standard" when it is null or no entry.
    void auditTableStyle(KtDbAuditInfo *auditInfo, bool fix);
    void auditRegApp(KtDbAuditInfo *auditInfo, bool fix);
    /// Layouts and their block records must name each other. A layout whose record does not
    /// open is linked to the record that names it, and leaves the layout dictionary only when
    /// no record does; one whose record names another listed layout leaves it. Each finding adds
    /// one to counter instead of being counted.
    void auditLayout(KtDbAuditInfo *auditInfo, bool fix, std::uint32_t &counter);
    /// An "AcDbVariableDictionary" entry that is no dictionary leaves the named-object
    /// dictionary; then counter is reported as found and, when fixing, as fixed.
    void auditVariableDict(KtDbAuditInfo *auditInfo, bool fix, std::uint32_t &counter);
    /// eNotImplementedYet: extended data is audited with its object.
    static Tavo::ErrorStatus auditXData(KtDbAuditInfo *auditInfo);

    // Reading and saving drawing files. The loading flag is set while a read runs and cleared on
    // every exit; a PvErrorStatus thrown inside reaches the caller as its status.
    /// Opens path and reads it. The opening status (eFileAccessErr for a missing file,
    /// eBadDwgHeader, eUnsupportedFileFormat ...) or the read's; the file is released on failure.
    Tavo::ErrorStatus readDwgFile(const wchar_t *path, int shareMode, bool allowCodePageConversion,
                                  const wchar_t *password);
    /// Reads the drawing of handle (not taken over). eFilerError for no handle or one not ready,
    /// else the loader's status; on failure the database does not keep the handle.
    Tavo::ErrorStatus readDwgFile(KtDwgFileHandle *handle, KtDbAuditInfo *auditInfo,
                                  bool auditAfterRead, bool allowCodePageConversion,
                                  const wchar_t *password);
    /// Lets the controller of handle read the objects it has pending, then opens and closes
    /// every object still in the input file. eOk, or the status of the last failed open when no
    /// later object opened.
    Tavo::ErrorStatus loadAllObjectFromDisk(KtDwgFileHandle *handle);
    /// Pulls every object into memory, marks it modified, lets go of the input file (closed
    /// with closeFile), announces the completed open (initialDwgFileOpenComplete) and drops the
    /// data-storage streams. eOk without input file.
    Tavo::ErrorStatus closeInput(bool closeFile);
    /// Opens and closes every object and marks its stub modified. eOk.
    Tavo::ErrorStatus setAllObjectDirty();
    /// Forgets the input file (closed with closeFile) unless partially opened. eOk.
    Tavo::ErrorStatus releaseInputFile(bool closeFile);

    void detachInputFile()
    {
        m_pInputFile = nullptr;
        m_ownsInputFile = false;
    }

    void attachInputFile(KtDwgFileHandle *handle) { m_pInputFile = handle; }

    /// The database closes its input file when it lets go of it.
    void takeInputFile() { m_ownsInputFile = m_pInputFile != nullptr; }

    bool isPartiallyOpened() const { return m_partiallyOpened; }

    bool isPerObjectConverting() const;
    /// Writes the drawing as a DWG file of version. The new file is written beside path and
    /// takes its place only when the writer succeeded: a failed save leaves the old file as it
    /// was. eInvalidInput (no path, missing folder), the writer's status. With backupAndRename
    /// the host saves (TavoInternalServices::pvSaveAs, its answer): eNotImplementedYet without
    /// host or internal services.
    Tavo::ErrorStatus saveAs(const wchar_t *path, bool backupAndRename,
                             KtDb::KtDbDwgVersion version, const SecurityParams *securityParams);
    /// Runs the writer of a handle prepared for writing; its status.
    Tavo::ErrorStatus writeDwgFile(KtDwgFileHandle *handle, const SecurityParams *securityParams);

    static Tavo::ErrorStatus save() { return Tavo::eNotImplementedYet; }

    /// Reads a DXF file. eInvalidInput, the reader's status (an R12 file: eUnsupportedFileFormat
    /// and message 1016 shown once through the host). With the audit information of a recover
    /// the readers report what they find and, fixing, mend what keeps the file from loading.
    Tavo::ErrorStatus dxfIn(const wchar_t *path, const wchar_t *logPath,
                            KtDbAuditInfo *recoverInfo = nullptr);
    /// Writes a DXF file (precision -1 binary) as saveAs does: beside the target, renamed over
    /// it on success. The drawing is as before afterwards. eInvalidInput, eInvalidDwgVersion
    /// for a version the writer does not know (nothing is made), the writer's status.
    Tavo::ErrorStatus dxfOut(const wchar_t *path, int precision, KtDb::KtDbDwgVersion version,
                             bool saveThumbnail);
    /// The named-object dictionary and the symbol tables compose themselves after a read of an
    /// older file; the dimension-style table's status.
    Tavo::ErrorStatus dbComposeForLoad(int fileType, KtDb::KtDbDwgVersion version);
    /// After a pre-R13 read: composes the drawing and adds the class records version needs
    /// (addClassesForSave). eOk.
    Tavo::ErrorStatus composeloadAllObjectForR12(KtDb::KtDbDwgVersion version);
    /// Numbers in the drawing's own class records the classes that a file of version lists in
    /// its class section: for 19 and 21 those of xrecords, light polylines and hatches, for 19,
    /// 21 and 23 those of placeholders and layouts, and for any version above 16 that of the VBA
    /// project when the named-object dictionary has "ACAD_VBA". A class that has its own record
    /// already keeps it.
    void addClassesForSave(KtDb::KtDbDwgVersion version);
    /// After a read of an R13 to R2000 file: every block record whose entity list was left
    /// with only its first and last entity follows its entities' chain links to complete it.
    void postponedBlockContainerTrans();

    /// True from the start of a DWG read until postponedBlockContainerTrans has run: a block
    /// record read meanwhile leaves its entity list to it.
    bool blockContainersPostponed() const { return m_blockContainersPostponed; }

    void setBlockContainersPostponed(bool postponed) { m_blockContainersPostponed = postponed; }

    /// Every record of table converts itself; table is closed and cleared. eNullIterator.
    Tavo::ErrorStatus decomposeTableRecords(KtDbSymbolTable *&table, KtDb::KtDbDwgVersion version,
                                            KtDbObject *&replaceObject, KtDbObjectId &replaceId,
                                            bool &exchangeXData);
    /// Gives the live drawing back what decomposeAllObject changed for a save in version: the
    /// tables, records and named-object dictionary take their own state back through their
    /// composing (round-trip records read and removed). Nothing for the current version.
    void restoreAfterSave(KtDb::KtDbDwgVersion version);
    /// Composes the objects that asked to be after the save (takeBackAfterSave).
    void recomposeAfterSave(KtDb::KtDbDwgVersion version);

    /// Whether restoreAfterSave is composing the objects back: what they find then was either
    /// put aside by the save or is the drawing's own.
    bool isTakingBackSave() const { return m_takingBackSave; }

    /// Whether a save is preparing the objects for its file (decomposeAllObject,
    /// decomposeSomeObject, decomposePlaceholders) or giving them back their own state: what an
    /// object is given then is no edit of the drawing.
    bool isSavingObjects() const { return m_decomposingForSave || m_takingBackSave; }

    /// The Standard text style noted while a DXF file is written, so that its texts need not
    /// look it up each: false when the look-up must be made (nothing noted, no file being
    /// written, a decomposing walk under way, the noted record erased, or somebody who would
    /// hear the text style table opened and closed for it: reactors on the database or the
    /// table, the table open or in a transaction).
    bool notedStandardTextStyle(KtDbObjectId &id) const;
    /// Notes id, just looked up, as the Standard text style while a DXF file is written
    /// (outside the decomposing walks); ignored otherwise.
    void noteStandardTextStyle(const KtDbObjectId &id) const;

    /// Erases the application ids registered since decomposeAllObject began: the extended
    /// data that used them was only the older file's and is taken back by then.
    void eraseRegAppsMadeForSave();
    /// Gives HANDSEED back the value it had before decomposeAllObject when every object from
    /// handle firstMade on is erased again.
    void restoreHandseedAfterSave(std::uint64_t firstMade);

    /// The entries of a dictionary as a save found them: key, id and, for a dictionary
    /// variable, its value.
    struct SaveKeptEntry
    {
        KtString key;
        KtDbObjectId id;
        bool isVariable = false;
        KtString value;
    };

    struct SaveKeptDictionary
    {
        KtDbObjectId id;
        std::vector<SaveKeptEntry> entries;
    };

    /// Notes the dictionaries that the header variables' round trip of a save changes (the
    /// named-objects dictionary, the variable dictionary and the round-trip dictionary) and
    /// the handle the save's new objects start from; before the round trip's writers run.
    void keepDictionariesForSave();
    /// Gives those dictionaries back the entries and variable values they had: what the save
    /// added to them goes, and what it made is erased.
    void takeBackDictionariesAfterSave();
    /// Sets the kind of file a save writes; the previous kind.
    std::int32_t setSaveFileTypeFormat(std::int32_t type);
    /// The maintenance release written for version.
    static int maintenanceReleaseFor(int version);

    // File names and versions.
    /// eNotApplicable without a name, else eOk with it.
    Tavo::ErrorStatus getFilename(const wchar_t *&name) const;
    /// Copies name (null leaves none).
    void setFileName(const wchar_t *name);

    const wchar_t *originalFileName() const { return m_originalFileName; }

    void setOriginalFileName(const wchar_t *name);

    std::int32_t numberOfSaves() const { return m_numberOfSaves; }

    /// Set by the file readers from the save count the file keeps.
    void setNumberOfSaves(std::int32_t count) { m_numberOfSaves = count; }

    /// The aux header's word after the handle seed, as the file read last held it; written back
    /// by the next save.
    std::uint32_t auxHeaderValue() const { return m_auxHeaderValue; }

    void setAuxHeaderValue(std::uint32_t value) { m_auxHeaderValue = value; }

    std::int32_t originalFileSavedByVersion() const { return m_savedByVersion; }

    /// Set by the file readers from the writing application's version bytes of the file header.
    void setOriginalFileSavedByVersion(std::int32_t version, std::int32_t release)
    {
        m_savedByVersion = version;
        m_savedByMaintenanceVersion = release;
    }

    std::int32_t originalFileSavedByMaintenanceVersion() const
    {
        return m_savedByMaintenanceVersion;
    }

    std::int32_t lastSavedAsVersion() const { return m_lastSavedAsVersion; }

    std::int32_t lastSavedAsMaintenanceVersion() const { return m_lastSavedAsMaintenanceVersion; }

    std::int32_t inputKind() const { return m_inputKind; }

    // Database-level settings.
    /// The thumbnail image written into the file's preview.
    PvThumbnailImage &thumbnail() { return m_thumbnail; }

    /// The bitmap bytes; null when there are none.
    const void *thumbnailBitmap() const;
    /// eNotImplementedYet.
    static Tavo::ErrorStatus setThumbnailBitmap(const void *bitmap);
    /// Null empties the bitmap (the header block stays); else copies length bytes and sets the
    /// header block to 80 zero bytes. eOk.
    Tavo::ErrorStatus setThumbnailBitmap(const void *bitmap, std::size_t length);

    bool retainOriginalThumbnailBitmap() const { return m_retainOriginalThumbnail; }

    void setRetainOriginalThumbnailBitmap(bool retain) { m_retainOriginalThumbnail = retain; }

    /// Null: true and nothing changes. Else keeps a copy; whether the copy was made.
    bool setSecurityParams(const SecurityParams *params, bool setModified = true);
    /// A new copy of the stored parameters (null when none); free it with disposeSecurityParams.
    SecurityParams *cloneSecurityParams() const;

    static int maintenanceReleaseVersion() { return 8; }

    bool dwgFileWasSavedByBelnikSoftware() const { return m_savedByOwnSoftware; }

    static Tavo::ErrorStatus applyPartialOpenFilters(const void *, const void *)
    {
        return Tavo::eNotImplementedYet;
    }

    void disablePartialOpen() { m_partialOpenDisabled = true; }

    static void setGsHighlightModel(const void *) {}

    static KtGsModel *gsHighlightModel() { return nullptr; }

    static Tavo::ErrorStatus evaluateFields() { return Tavo::eNotImplementedYet; }

    static Tavo::ErrorStatus getVisualStyleList(KtArray<const wchar_t *> &)
    {
        return Tavo::eNotImplementedYet;
    }

    static Tavo::ErrorStatus getTimeZoneInfo(int, double &, KtString &)
    {
        return Tavo::eNotImplementedYet;
    }

    static Tavo::ErrorStatus setTimeZoneAsUtcOffset(double) { return Tavo::eNotImplementedYet; }

    // The checksum tail behind the header section record.
    /// Reads and drops the tail (from version 19 four 16-bit values, from 24 two 32-bit values
    /// and a flag); a failed read is swallowed.
    void dwgInChecksum(KtDbDwgFiler *filer);
    /// Writes the tail; nothing below version 20. The last write's status.
    Tavo::ErrorStatus dwgOutChecksum(KtDbDwgFiler *filer) const;

    // The header record through the audit filer.
    /// The header's object references into the audit filer (KtDbHeaderVar::dwgOutForAudit).
    Tavo::ErrorStatus dwgOutForAudit(KtDbAuditFiler *filer) const;
    /// The header record read back through the audit filer (KtDbHeaderVar::dwgInForAudit).
    Tavo::ErrorStatus dwgInForAudit(KtDbAuditFiler *filer);

    // Symbol table and dictionary ids held by the header.
    KtDbObjectId blockTableId() const { return m_headerVar.blockTable(); }

    KtDbObjectId layerTableId() const { return m_headerVar.layerTable(); }

    KtDbObjectId textStyleTableId() const { return m_headerVar.textStyleTable(); }

    KtDbObjectId linetypeTableId() const { return m_headerVar.linetypeTable(); }

    KtDbObjectId viewTableId() const { return m_headerVar.viewTable(); }

    KtDbObjectId UCSTableId() const { return m_headerVar.ucsTable(); }

    KtDbObjectId viewportTableId() const { return m_headerVar.viewportTable(); }

    KtDbObjectId regAppTableId() const { return m_headerVar.regAppTable(); }

    KtDbObjectId dimStyleTableId() const { return m_headerVar.dimStyleTable(); }

    KtDbObjectId VXTableId() const { return m_headerVar.vxTable(); }

    KtDbObjectId namedObjectsDictionaryId() const { return m_headerVar.namedObjectsDictionary(); }

    KtDbObjectId groupDictionaryId() const { return m_headerVar.groupDictionary(); }

    KtDbObjectId mLStyleDictionaryId() const { return m_headerVar.mlStyleDictionary(); }

    KtDbObjectId materialDictionaryId() const { return m_headerVar.materialDictionary(); }

    KtDbObjectId colorDictionaryId() const { return m_headerVar.colorDictionary(); }

    /// Stores the colour dictionary's id in the header; nothing else changes.
    void setColorDictionaryId(const KtDbObjectId &id) { m_headerVar._setcolorDictionary(id); }

    KtDbObjectId layoutDictionaryId() const { return m_headerVar.layoutDictionary(); }

    KtDbObjectId plotSettingsDictionaryId() const { return m_headerVar.plotSettingsDictionary(); }

    KtDbObjectId plotStyleNameDictionaryId() const { return m_headerVar.plotStyleNameDictionary(); }

    KtDbObjectId tableStyleDictionaryId() const { return m_headerVar.tableStyleDictionary(); }

    KtDbObjectId mleaderStyleDictionaryId() const { return m_headerVar.mleaderStyleDictionary(); }

    KtDbObjectId continuousLinetype() const { return m_headerVar.getContinuousLinetypeId(); }

    KtDbObjectId byLayerLinetype() const { return m_headerVar.getByLayerLinetypeId(); }

    KtDbObjectId byBlockLinetype() const { return m_headerVar.getByBlockLinetypeId(); }

    /// Data links are not kept: null.
    KtDbObjectId dataLinkDictionaryId() const { return KtDbObjectId(); }

    // Class map.
    /// The number of cls's class record, else of a custom record bound to cls now; 0xFFFF when
    /// there is none or no class dictionary.
    unsigned short classId(const KtRxClass *cls) const;

    /// Removes from ids every id something refers to: controller (a default one when null) runs
    /// the walk, then every id whose stub carries the referenced mark leaves the array, the order
    /// of the rest kept. eOk.
    Tavo::ErrorStatus purge(KtArray<KtDbObjectId> &ids, KtDbPurgeController *controller = nullptr);
    /// Adds to counts[i] the number of hard pointers to ids[i] that controller (a default one when
    /// null) meets; erased ids are not counted, and counts grows with zeros to the length of ids.
    /// An id given twice counts in its last slot. The controller's status.
    Tavo::ErrorStatus countHardReferences(const KtArray<KtDbObjectId> &ids,
                                          KtArray<unsigned int> &counts,
                                          KtDbPurgeController *controller = nullptr);
    /// The purge of a graph of candidates (see KtDbDatabase::purge); objects still in the drawing
    /// file are walked only when allowStillInFile. eOk.
    Tavo::ErrorStatus purge(KtDbObjectIdGraph &graph, bool allowStillInFile);

    // Deep clone and wblock clone of objects: the steps of one clone operation, every state of
    // which lives in its id mapping.
    /// See KtDbDatabase::deepCloneObjects.
    Tavo::ErrorStatus deepCloneObjects(const KtArray<KtDbObjectId> &ids, KtDbObjectId owner,
                                       KtDbIdMapping &idMap, bool deferTranslation);
    /// The same into owner, which the caller holds open for write and closes itself; the
    /// translation runs while it is open. eNullObjectPointer, eOwnerNotSet for an owner without
    /// id, eWrongDatabase, eNotOpenForWrite, else as the form above.
    Tavo::ErrorStatus deepCloneObjects(const KtArray<KtDbObjectId> &ids, KtDbObject *owner,
                                       KtDbIdMapping &idMap, bool deferTranslation);
    /// See KtDbDatabase::wblockCloneObjects.
    Tavo::ErrorStatus wblockCloneObjects(const KtArray<KtDbObjectId> &ids, KtDbObjectId owner,
                                         KtDbIdMapping &idMap,
                                         KtDb::DuplicateRecordCloning duplicateRule,
                                         bool deferTranslation);
    /// Opens a clone operation on idMap: eInvalidIdMap when it is cloning already, else the
    /// cloning flag is set, the destination (this database for null) and origin are stored and
    /// the editor hears beginDeepClone. The status of setting the destination.
    Tavo::ErrorStatus beginDeepClone(KtDbIdMapping &idMap, KtDbDatabase *origin,
                                     KtDbDatabase *destination);
    /// As beginDeepClone.
    Tavo::ErrorStatus beginWblockClone(KtDbIdMapping &idMap, KtDbDatabase *origin,
                                       KtDbDatabase *destination);
    /// Clones each object of ids into owner (open for write), deep (objects of db) or wblock
    /// (objects of other databases); a primary clone without owner is appended to ownerBlock or
    /// set under an anonymous key of ownerDictionary when one is given. A filer or class that
    /// throws while filing a copy answers the status it carries (eFilerError by default).
    Tavo::ErrorStatus doDeepCloneObjects(KtDbDatabase *db, const KtArray<KtDbObjectId> &ids,
                                         KtDbObject *owner, KtDbIdMapping &idMap, bool deep,
                                         KtDbBlockTableRecord *ownerBlock,
                                         KtDbDictionary *ownerDictionary);
    /// The part of deepCloneObjects that runs with the owner open: classify it, begin unless
    /// cloning already, clone; abortDeepClone after a failure past the classification.
    Tavo::ErrorStatus cloneIntoOpenOwner(const KtArray<KtDbObjectId> &ids, KtDbObject *owner,
                                         KtDbIdMapping &idMap);
    /// Translates the references of every clone of idMap, merging named-object dictionary
    /// entries where the clone kind asks for it; flag goes to every xlateObjReferenceShip.
    Tavo::ErrorStatus endDeepClone(KtDbIdMapping &idMap, bool flag);
    /// Appends every clone to its translated owner, then translates every clone's references;
    /// the cloning flag is cleared first.
    Tavo::ErrorStatus endWblockClone(KtDbIdMapping &idMap, bool flag);
    /// Erases the clones of idMap; nothing when it is not cloning. No event.
    void abortDeepClone(KtDbIdMapping &idMap);
    /// As abortDeepClone.
    void abortWblockClone(KtDbIdMapping &idMap);

    // Notifications (the database reactors hear them through the database notifier).
    bool notificationsEnabled() const { return m_notificationSwitch; }

    void setEnableNotification(bool enable) { m_notificationSwitch = enable; }

    KtArray<KtDbDatabaseReactor *> &reactors() { return m_reactors; }

    /// Appends reactor unless it is already in the list; a null reactor is ignored. The database
    /// never deletes its reactors.
    void addReactor(KtDbDatabaseReactor *reactor);
    /// Removes the first occurrence of reactor, keeping the order of the rest.
    void removeReactor(KtDbDatabaseReactor *reactor);

    // The one reactor told last, when the database goes away; not owned.
    void addGoodbyeReactor(KtDbDatabaseReactor *reactor) { m_pGoodbyeReactor = reactor; }

    void removeGoodbyeReactor() { m_pGoodbyeReactor = nullptr; }

    KtDbDatabaseReactor *getGoodbyeReactor() const { return m_pGoodbyeReactor; }

    void fire_objectAppended(const KtDbObject *object);
    void fire_objectUnAppended(const KtDbObject *object);
    void fire_objectReAppended(const KtDbObject *object);
    void fire_objectOpenedForModify(const KtDbObject *object);
    void fire_objectModified(const KtDbObject *object);
    void fire_objectErased(const KtDbObject *object, bool erased);
    void fire_headerSysVarWillChange(const wchar_t *name);
    void fire_headerSysVarChanged(const wchar_t *name, bool success);
    void fire_proxyResurrectionCompleted(const wchar_t *appName, const KtArray<KtDbObjectId> &ids);
    void fire_goodbye();
    /// Announces the database and puts it in the list of active databases.
    void fireDatabaseConstructed();

    // Data-storage blocks of the objects, keyed by their handles.
    /// Stores a copy of the size bytes at data under handle; false, nothing stored, when the block
    /// is too large for a memory stream.
    bool addDsRecord(const KtDbHandle &handle, const void *data, std::size_t size);
    /// Stores a copy of bytes under handle after the blocks already there.
    void addDsRecord(const KtDbHandle &handle, const PvBinaryData &bytes);
    /// Stores buffer under handle after the blocks already there; the records own it from now on.
    void addDsRecord(const KtDbHandle &handle, PvStreamBuf *buffer);
    /// Every block under handle in the order added; they stay owned by the records.
    KtArray<PvStreamBuf *> getDsRecords(KtDbHandle handle) const;
    /// The first block under handle, taken out and handed to the caller; null when none.
    PvStreamBuf *extractDsAcisData(KtDbHandle handle);
    bool hasDsRecords(KtDbHandle handle) const;
    bool hasDsRecords() const;

    KtDbDsRecords *dsRecords() const { return m_pDsRecords; }

    /// Deletes every block still held, as after loading.
    void clearDsRecords();

    // The conversion meter runs while objects convert on loading or saving.
    void startConversionMeter(const wchar_t *displayString);
    void progressConversionMeter();
    void stopConversionMeter();

    bool isDatabaseConverting() const { return m_conversionMeter.isRunning(); }

    /// Whether the current context may not write to the database: true when the database has a
    /// lock object and the current execution context holds no lock on its document.
    bool isLockViolation() const;
    /// Whether nothing hears or records a load's steps on this database now: the database
    /// layer's own services serve it, and it has no undo controller (so no undo recording and no
    /// transaction), no reactor and no lock violation. Such a database is quiet to those
    /// services, and the block records it holds are quiet targets as far as it goes.
    bool isQuietForLoad() const;

    /// The document lock the application attached to the database, or null; not owned.
    KtDbLock *lock() const { return m_pLock; }

    /// Attaches the document's lock (null detaches); the database does not own it.
    void setLock(KtDbLock *lock) { m_pLock = lock; }

    // The four dimension texts handed out as pointers: each getter keeps its latest copy here,
    // valid until the next call of the same getter.
    enum DimText { k_dimapost, k_dimpost, k_dimaltmzs, k_dimmzs, kDimTextCount };

    const wchar_t *dimText(const KtString &value, DimText which) const;

    // Module load and unload (told by the database's KtDbAppAware).
    /// Brings placeholders back when classes of the module became available.
    void appLoaded(const wchar_t *moduleName);
    /// Records the graphics of the live objects of the module's classes.
    void appWillBeUnloaded(const wchar_t *moduleName);
    /// Turns the recorded objects into placeholders when classes were removed.
    void appUnloaded(const wchar_t *moduleName);
    /// Forgets what appWillBeUnloaded recorded.
    void appUnloadAborted(const wchar_t *moduleName);
    /// Each placeholder in memory whose class is available becomes an object of its class.
    void tryToResurrectObjects();
    /// Each recorded object whose class is gone becomes a placeholder.
    void tryToDoomedObjects();

    // Default contents of a new drawing, the standard objects made on demand and the repairs of
    // a drawing read from a file. Objects are made in the order below, so their handles follow it.
    /// The skeleton of a new drawing (full), of an R12 DXF file being read (full) or of a pre-R13
    /// DWG file being read (reduced). Always eOk; failures of single steps are not reported.
    Tavo::ErrorStatus buildDefaultDatabase(bool addActiveViewport);
    /// Makes the handle table when there is none; eOutOfMemory when it cannot be made.
    Tavo::ErrorStatus createHandleTable();
    Tavo::ErrorStatus createDefaultBlockTable();
    Tavo::ErrorStatus createDefaultLinetypeTable();
    Tavo::ErrorStatus createDefaultLayerTable();
    Tavo::ErrorStatus createDefaultViewTable();
    Tavo::ErrorStatus createDefaultUCSTable();
    Tavo::ErrorStatus createDefaultDimStyleTable();
    Tavo::ErrorStatus createDefaultVXTable();
    /// The viewport table, with the record "*Active" when addActive.
    Tavo::ErrorStatus createDefaultViewportTable(bool addActive);
    /// The regapp table, with the record "ACAD" when addAcad.
    Tavo::ErrorStatus createDefaultRegAppTable(bool addAcad);
    /// The text style table, with the style "Standard" when addStandard.
    Tavo::ErrorStatus createDefaultTextStyleTable(bool addStandard);
    /// Linetypes "ByBlock", "ByLayer" and, with addContinuous, "Continuous".
    Tavo::ErrorStatus createDefaultLinetypes(bool addContinuous);
    /// Layer "0", colour 7 on the Continuous linetype; CLAYER points at it.
    Tavo::ErrorStatus createDefaultLayers();
    Tavo::ErrorStatus createDefaultNOD();
    Tavo::ErrorStatus createDefaultGroupTable();
    Tavo::ErrorStatus createDefaultPlotStyleNameTable();
    Tavo::ErrorStatus createDefaultMlineTable();
    Tavo::ErrorStatus createDefaultPlotSettingsTable();
    Tavo::ErrorStatus createDefaultLayoutTable();
    Tavo::ErrorStatus createDefaultMaterialTable();
    Tavo::ErrorStatus createDefaultColorTable();
    Tavo::ErrorStatus createDefaultTableStyleTable();
    Tavo::ErrorStatus createDefaultMLeaderStyleTable();
    /// New standard styles, not in the database yet; the caller owns them. Null without memory.
    KtDbMlineStyle *createStandardMlineStyle();
    KtDbTableStyle *createStandardTableStyle();
    KtDbMLeaderStyle *createStandardMLeaderStyle();
    /// Sets "Normal" to a new placeholder and makes it the dictionary's default entry.
    Tavo::ErrorStatus addDefaultPlotStyleName(KtDbDictionaryWithDefault *dict);
    /// A space block record with its layout: model space, the first paper space or (with
    /// secondLayout) a second paper space entered in the block table as an ordinary record.
    Tavo::ErrorStatus createDefaultSpace(bool isModel, bool secondLayout, bool preR13Names);

    Tavo::ErrorStatus createDefaultModelSpace(bool preR13Names)
    {
        return createDefaultSpace(true, false, preR13Names);
    }

    Tavo::ErrorStatus createDefaultPaperSpace(bool preR13Names)
    {
        return createDefaultSpace(false, false, preR13Names);
    }

    /// Repairs of a drawing read from a file: a named-object dictionary entry missing or unknown
    /// to the header is put back or made anew, with its standard entries.
    Tavo::ErrorStatus openCheckMaterialTable();
    Tavo::ErrorStatus openCheckColorTable();
    Tavo::ErrorStatus openCheckTableStyleTable();
    Tavo::ErrorStatus openCheckMLineStyleTable();
    Tavo::ErrorStatus openCheckMLeaderStyleTable();
    /// The five repairs above in that order; eOk.
    Tavo::ErrorStatus openCheckDictionarys();
    /// Makes a drawing just read whole: every symbol table, the named-object dictionary with its
    /// standard dictionaries and both spaces with their layouts, made as a new drawing has them
    /// where the file left them out; block records the block table lost are listed again and
    /// every block gets its missing BLOCK and ENDBLK; a viewport table without an active
    /// viewport gets one that holds no saved view (auditViewport). eOk, or the status of what
    /// could not be
    /// made: the drawing is then not whole. Layouts made for a file of R13 or R14 (fileVersion,
    /// the DWG file being read when unknown) compose as read ones do, with fileType.
    Tavo::ErrorStatus
    completeLoadedDatabase(KtDb::KtDbDwgVersion fileVersion = KtDb::kDwgVersionUnknown,
                           int fileType = 0);

    // Header ids stored as they are; nothing else changes.
    void setBlockTableId(const KtDbObjectId &id) { m_headerVar._setblockTable(id); }

    void setLayerTableId(const KtDbObjectId &id) { m_headerVar._setlayerTable(id); }

    void setTextStyleTableId(const KtDbObjectId &id) { m_headerVar._settextStyleTable(id); }

    void setLinetypeTableId(const KtDbObjectId &id) { m_headerVar._setlinetypeTable(id); }

    void setViewTableId(const KtDbObjectId &id) { m_headerVar._setviewTable(id); }

    void setUCSTableId(const KtDbObjectId &id) { m_headerVar._setucsTable(id); }

    void setViewportTableId(const KtDbObjectId &id) { m_headerVar._setviewportTable(id); }

    void setRegAppTableId(const KtDbObjectId &id) { m_headerVar._setregAppTable(id); }

    void setDimStyleTableId(const KtDbObjectId &id) { m_headerVar._setdimStyleTable(id); }

    void setVXTableId(const KtDbObjectId &id) { m_headerVar._setvxTable(id); }

    void setGroupDictionaryId(const KtDbObjectId &id) { m_headerVar._setgroupDictionary(id); }

    void setLayoutDictionaryId(const KtDbObjectId &id) { m_headerVar._setlayoutDictionary(id); }

    void setPlotSettingsDictionaryId(const KtDbObjectId &id)
    {
        m_headerVar._setplotSettingsDictionary(id);
    }

    void setPlotStyleNameDictionaryId(const KtDbObjectId &id)
    {
        m_headerVar._setplotStyleNameDictionary(id);
    }

    void setNamedObjectsDictionaryId(const KtDbObjectId &id)
    {
        m_headerVar._setnamedObjectsDictionary(id);
    }

    void setMLStyleDictionaryId(const KtDbObjectId &id) { m_headerVar._setmlStyleDictionary(id); }

    void setMaterialDictionaryId(const KtDbObjectId &id) { m_headerVar._setmaterialDictionary(id); }

    void setTableStyleDictionaryId(const KtDbObjectId &id)
    {
        m_headerVar.settableStyleDictionary(id);
    }

    void setMLeaderStyleDictionaryId(const KtDbObjectId &id)
    {
        m_headerVar.setmleaderStyleDictionary(id);
    }

    Tavo::ErrorStatus setByBlockLinetype(const KtDbObjectId &id)
    {
        return m_headerVar.setByBlockLinetypeId(id);
    }

    Tavo::ErrorStatus setByLayerLinetype(const KtDbObjectId &id)
    {
        return m_headerVar.setByLayerLinetypeId(id);
    }

    Tavo::ErrorStatus setContinuousLinetype(const KtDbObjectId &id)
    {
        return m_headerVar.setContinuousLinetypeId(id);
    }

    void setModelSpace(const KtDbObjectId &id) { m_headerVar._setmodelSpace(id); }

    void setPaperSpace(const KtDbObjectId &id) { m_headerVar._setpaperSpace(id); }

    /// The state a reader keeps while it loads: the loading flag, the input kind (-1 nothing read,
    /// 0 DWG, 1 DXF) and the version of the file read when no input file tells it.
    void setLoadState(bool loading, std::int32_t inputKind, std::int32_t inputFileVersion)
    {
        m_loading = loading;
        m_inputKind = inputKind;
        m_inputFileVersion = inputFileVersion;
    }

    /// The current material (CMATERIAL) held by the header.
    KtDbObjectId byLayerMaterial() const { return m_headerVar.cmaterial(); }

    /// The entries "ByBlock" and "Global" of the material dictionary; null when the dictionary
    /// is missing or does not open.
    KtDbObjectId byBlockMaterial() const;
    KtDbObjectId globalMaterial() const;

    /// The "ACAD_SCALELIST" dictionary; with createIfNotFound a missing or erased one is made
    /// with the standard scales (undo recording stopped meanwhile). Null when there is none.
    KtDbObjectId scaleListDictionaryId(bool createIfNotFound);
    /// The "ACAD_SCALELIST" entry of the named-objects dictionary; null when it is missing.
    KtDbObjectId scaleListDictionaryId() const;

    // Wblock: writing the whole drawing, one block or a set of objects into a new database the
    // caller then owns. The source is only read. Every form closes the new database's
    // transaction on every exit, the partly filled database of a failure included.
    /// The ids of "*Model_Space" and "*Paper_Space" held by the header.
    KtDbObjectId modelSpace() const { return m_headerVar.modelSpace(); }

    KtDbObjectId paperSpace() const { return m_headerVar.paperSpace(); }

    /// Open the table in mode; table is null unless the object is such a table. The open's
    /// status (eNotThatKindOfClass for another object).
    Tavo::ErrorStatus getLayerTable(KtDbLayerTable *&table, KtDb::OpenMode mode) const;
    Tavo::ErrorStatus getRegAppTable(KtDbRegAppTable *&table, KtDb::OpenMode mode) const;
    /// The transaction manager of the undo controller; null without one.
    KtDbTransactionManager *transactionManager() const;
    /// The objects of ids go to the new database's model space, entities from wherever they lie,
    /// other objects only into the clone of an owner cloned before them (eIllegalEntityType
    /// otherwise); INSBASE becomes basePoint. eNullPtr (output null) when no new database could
    /// be prepared.
    Tavo::ErrorStatus wblock(KtDbDatabase *&output, const KtArray<KtDbObjectId> &ids,
                             const KtGePoint3d &basePoint);
    /// The entities of block go to the new model space, to the new paper space when it is the
    /// paper-space block. eOwnerNotSet for a block of another database, eInvalidInput for an id
    /// that is no block table record, eNullPtr as above.
    Tavo::ErrorStatus wblock(KtDbDatabase *&output, KtDbObjectId block);
    /// Everything reachable from the layouts. eNullPtr as above.
    Tavo::ErrorStatus wblock(KtDbDatabase *&output);
    /// eNotImplementedYet; nothing changes.
    Tavo::ErrorStatus wblock(KtDbDatabase *output, const KtArray<KtDbObjectId> &ids,
                             const KtGePoint3d &basePoint,
                             KtDb::DuplicateRecordCloning duplicateRule);

    /// Notes that a forced database copy was asked for; no wblock form reads it.
    void forceWblockDatabaseCopy() { m_wblockCopyForced = true; }

    bool isWblockDatabaseCopyForced() const { return m_wblockCopyForced; }

    /// Makes the destination of a wblock of idMap's origin: a new database with the host's undo
    /// controller, inside a transaction when it has a transaction manager, with the origin's
    /// header and what it refers to, the active viewport records (UCS world), the world UCS,
    /// the scale list and current scale, the materials and the "Standard" multiline style. The
    /// database becomes idMap's destination and output. False (output null) without origin, or
    /// when a viewport table does not open; the new database is then deleted.
    static bool startWblockCloneDatabaseTransaction(KtDbDatabase *&output, KtDbIdMapping &idMap);
    /// Opens both for read and wblock-clones object into owner; nothing when either does not open.
    static void wblockCloneById(KtDbObjectId object, KtDbObjectId owner, KtDbIdMapping &idMap);
    /// Gives destination the current annotation scale of source, by name, when source has one.
    static void wblockPostXLateObjects(KtDbDatabase *source, KtDbDatabase *destination);
    /// Moves the destination model space from the origin's current UCS to the world; nothing
    /// when that UCS is the world.
    static void wblockTransformUcs(KtDbIdMapping &idMap);
    /// Opens the clone of layout's overall viewport for write and downgrades it; nothing for the
    /// model-space layout or without origin.
    static void updateOverallViewport(KtDbIdMapping &idMap, KtDbLayout *layout);
    /// Gives the destination block's draw-order table the reordered stretch of the source
    /// block's draw order, mapped to the clones, as relative draw order.
    static void updateSortentsTable(KtDbIdMapping &idMap, const KtDbObjectId &sourceBlock,
                                    const KtDbObjectId &destinationBlock);
    /// The "ACAD_VISUALSTYLE" dictionary; with createIfNotFound a missing or erased one is made
    /// with the default visual styles (undo recording stopped meanwhile).
    KtDbObjectId visualStyleDictionaryId(bool createIfNotFound);

    // Layouts, viewports, the recompose set, undo recording and the xref state.
    /// The first "Layout<n>" (n = 1, 2, ...) the layout dictionary of db (the host's working
    /// database for null) does not hold; a _pvMalloc copy the caller frees with _pvFree. Null
    /// without a database or a layout dictionary.
    static wchar_t *getNextNewLayoutName(KtDbDatabase *db);
    /// Appends the viewports of the block in order; the first one met is left out unless
    /// includeFirst. The block's open status, else eOk.
    Tavo::ErrorStatus getViewportArrayInBTR(KtDbObjectId blockRecordId, KtArray<KtDbObjectId> &ids,
                                            bool includeFirst) const;
    /// getViewportArrayInBTR over the block of every layout; the layout dictionary's open status,
    /// else eOk.
    Tavo::ErrorStatus getViewportArray(KtArray<KtDbObjectId> &ids, bool includeFirst) const;
    /// Removes from dict (open for write; null for this database's layout dictionary, opened
    /// and closed here) every entry whose object belongs to another database. The status of the
    /// last removal, eOk when there was none; the open status of the layout dictionary.
    Tavo::ErrorStatus clearNonCurrentDbLayoutInLayoutDict(KtDbDictionary *dict);
    /// Adds to table (open for write) a record for each viewport of listed that opens or, when
    /// listed is empty, for each viewport of the block blockId, each record linked to its
    /// viewport; the record of activeViewportId becomes the current one. True when the
    /// viewports came from the block.
    bool buildVXTableRecordsFor(KtDbVXTable *table, const KtArray<KtDbObjectId> &listed,
                                KtDbObjectId blockId, KtDbObjectId activeViewportId) const;
    /// After loading: makes the VX table when the drawing has none, gives it to the paper-space
    /// layout and fills it with the layout's viewports (those of its block when it lists none,
    /// the layout then rebuilding its list from the table). The first failing status.
    Tavo::ErrorStatus buildVXTableAssocLayout();
    void clearRecomposeSet();
    /// Inserts id once; the null id is ignored.
    void addToRecompose(KtDbObjectId id);
    /// Whether the "ACDB_RECOMPOSE_DATA" xrecord of the named-object dictionary lists an object
    /// with the handle of id.
    bool isRecomposed(KtDbObjectId id) const;
    /// addToRecompose, and the file being written lists id in its "ACDB_RECOMPOSE_DATA" record,
    /// so that loading the file later composes the object as its own save's.
    void listForRecompose(KtDbObjectId id);
    /// Takes id out of the "ACDB_RECOMPOSE_DATA" record once its object has composed itself;
    /// the record goes when it lists nothing more.
    void unlistRecomposed(KtDbObjectId id);
    /// Writes the objects listed for recomposition into the record (called once the
    /// decomposing walk has closed the named-object dictionary).
    void writeRecomposeListForSave();
    /// The record as it was before writeRecomposeListForSave.
    void restoreRecomposeListAfterSave();

    // Objects a save decomposed.
    /// Whether id waits in the recompose set: a save decomposed it already.
    bool isInRecomposeSet(KtDbObjectId id) const
    {
        return !id.isNull() && m_recomposeSet.count(static_cast<KtDbStub *>(id)) != 0;
    }

    // Annotative entities that plain stand-ins replace while a save is written.
    /// The stand-in now at home gives its place back to the entity at away once the save is
    /// done.
    void keepAnnotativeStandIn(KtDbObjectId home, KtDbObjectId away);
    /// The id of the entity the stand-in at home gives its place back to, forgotten then; null
    /// when there is none.
    KtDbObjectId takeAnnotativeStandIn(KtDbObjectId home);
    /// The "AcadAnnotative" data (owned from then on) the entity id gives up for the file.
    void keepAnnotativeXData(KtDbObjectId id, resbuf *chain);
    /// The data kept for id (the caller owns it then), forgotten; null when there is none.
    resbuf *takeAnnotativeXData(KtDbObjectId id);
    /// Notes an object made only for the file being written.
    void addMadeForAnnotativeSave(KtDbObjectId id);
    /// Notes a record renamed for the file, with the name it gets back.
    void addRenamedForAnnotativeSave(KtDbObjectId id, const KtString &formerName);
    /// Erases the objects made for the file, the last made first, gives renamed records their
    /// names back and drops what is still kept.
    void eraseMadeForAnnotativeSave();

    // Entities an older save turns into other objects, handed back once the file is written.
    /// Notes that the entity of id stands as other objects for the file being written: original
    /// is the entity the drawing holds, handed over to the stand-in that holds id now (owned
    /// from here on), or null when the entity keeps its id and is changed in place; keepXData
    /// and keepExtDict say what that hand-over moved to the stand-in. A null id or original
    /// noted twice is ignored.
    void noteTurnedForSave(KtDbObjectId id, KtDbObject *original, bool keepXData, bool keepExtDict);
    /// Notes made as made for the file alone in place of the entity of id (noted first when it
    /// is not): erased after the write.
    void noteMadeForTurnedSave(KtDbObjectId id, KtDbObjectId made);
    /// Notes the annotation-scale data (its entry "AcDbContextDataManager") taken out of the
    /// extension dictionary that the entity of id handed over for the write: the dictionary
    /// gets it back with the entity.
    void noteContextDataTakenForSave(KtDbObjectId id, KtDbObjectId data);
    /// Whether an entity noted by noteTurnedForSave waits to take id back.
    bool isTurnedForSave(KtDbObjectId id) const;
    /// Each entity noted takes its id back from its stand-in (deleted then), the last noted
    /// first.
    void handBackTurnedAfterSave();
    /// Erases what was made for the entities noted, the last made first, and forgets them.
    void eraseMadeForTurnedSave();

    /// Whether a save's decomposing walk is under way (not its taking back).
    bool isDecomposingForSave() const { return m_decomposingForSave; }

    /// True stops, false resumes recording; nothing without an undo controller.
    void disableUndoRecording(bool disable);
    /// True without an undo controller, else whether it does not record.
    bool isUndoRecordingDisabled() const;
    /// True without an undo controller, else the controller's answer.
    bool undoRecording() const;
    /// Puts db at the end of the xref chain. eInvalidInput for the owner itself; eOk unchanged
    /// when db has a chain of its own.
    Tavo::ErrorStatus setXrefDatabase(KtDbDatabase *db);
    /// Whether the chain starts at the owner itself.
    bool hasActiveXref() const;

    void setIsRootXref(bool root) { m_rootXref = root; }

    bool isRootXref() const { return m_rootXref; }

    void setXrefFileModifyData(std::int64_t time) { m_xrefFileTime = time; }

    std::int64_t xrefFileModifyData() const { return m_xrefFileTime; }

    void setXrefFileSize(std::int32_t size) { m_xrefFileSize = size; }

    std::int32_t xrefFileSize() const { return m_xrefFileSize; }

    /// Takes ownership of reactor; the one it replaces is deleted.
    void setXrefGoodbyeBlockReactor(KtDbGoodbyeBlockReactor *reactor);

    KtDbGoodbyeBlockReactor *getXrefGoodbyeBlockReactor() const { return m_pXrefGoodbyeReactor; }

    const wchar_t *originalXrefFullPath() const { return m_originalXrefFullPath; }

    /// Keeps a copy of path; null keeps none.
    void setOriginalXrefFullPath(const wchar_t *path);
    /// begin: eOk when a non-document undo controller is set, else eInvalidInput. End: clears the
    /// xref-undo flag (eOk) when a controller, an xref block and the flag are set, else
    /// eInvalidInput.
    Tavo::ErrorStatus readyAttachXref(bool begin);

    static Tavo::ErrorStatus restoreOriginalXrefSymbols() { return Tavo::eNotImplementedYet; }

    static Tavo::ErrorStatus restoreForwardingXrefSymbols() { return Tavo::eNotImplementedYet; }

    static bool hasReferenceSameFile(const wchar_t *) { return false; }

    KtDbFileDependencyManager *fileDependencyManager() const { return m_pFileDependencyManager; }

    KtDbLayerStateManager *getLayerStateManager() const { return m_pLayerStateManager; }

    // Layer filters.
    /// The layer filter manager; null until ktlyGetLayerFilterManager makes one.
    KtLyLayerFilterManagerImp *layerFilterManager() const { return m_pLayerFilterManager; }

    /// Takes manager, deleting one held before.
    void setLayerFilterManager(KtLyLayerFilterManagerImp *manager);

    /// Test hook: sets the xref-undo flag as attaching an xref does.
    void setXrefUndo(bool flag) { m_xrefUndo = flag; }

    // Insert, and the named dictionaries that the pairing before it finds or makes. Each
    // dictionary accessor answers the named-object dictionary's entry of its key (null without a
    // named-object dictionary); with create a missing or erased entry is made first and the
    // header slot of the dictionary, where there is one, follows it.
    /// "ACAD_PLOTSTYLENAME": made holding the placeholder "Normal" as its default.
    KtDbObjectId getPlotStyleNameDictionaryId(bool create);
    /// "ACAD_PLOTSETTINGS", made empty.
    KtDbObjectId getPlotSettingsDictionaryId(bool create);
    /// "ACAD_MLINESTYLE", made with the style "Standard"; undo keeps recording meanwhile.
    KtDbObjectId getMLStyleDictionaryId(bool create);
    /// "ACAD_COLOR", made empty.
    KtDbObjectId getColorDictionaryId(bool create);
    /// "ACAD_MATERIAL", made with the default materials.
    KtDbObjectId getMaterialDictionaryId(bool create);
    /// "ACAD_TABLESTYLE", made empty.
    KtDbObjectId getTableStyleDictionaryId(bool create);
    /// "ACAD_MLEADERSTYLE", made empty.
    KtDbObjectId getMLeaderStyleDictionaryId(bool create);
    /// "ACAD_SCALELIST", made with the standard scales.
    KtDbObjectId getScaleListDictionaryId(bool create);
    /// "ACAD_VISUALSTYLE", made with the default visual styles.
    KtDbObjectId getVisualStyleDictionaryId(bool create);
    /// "ACAD_GROUP", made empty; undo keeps recording meanwhile.
    KtDbObjectId getGroupDictionaryId(bool create);
    /// "ACAD_LAYOUT", made empty.
    KtDbObjectId getLayoutDictionaryId(bool create);

    /// The model space of source becomes a new block blockName of this database (an existing
    /// block of that name is replaced and keeps its id and references); its contents lie
    /// shifted by minus the source's INSBASE. eSelfReference when blockName names another block
    /// of source (nothing is made), else eOk.
    Tavo::ErrorStatus insert(KtDbObjectId &blockId, const wchar_t *blockName, KtDbDatabase *source,
                             bool preserveSourceDatabase = true);
    /// The model space of source goes into this model space under transform, or into paper
    /// space when TILEMODE is 0 and the paper-space viewport is the active one. eNoDatabase for
    /// a null source, else eOk.
    Tavo::ErrorStatus insert(const KtGeMatrix3d &transform, KtDbDatabase *source,
                             bool preserveSourceDatabase = true);
    /// The block sourceBlockName of source becomes a new block destinationBlockName of this
    /// database. eNoDatabase for a null source, eInvalidBlockName when source has no such block,
    /// eSelfReference as above, else eOk.
    Tavo::ErrorStatus insert(KtDbObjectId &blockId, const wchar_t *sourceBlockName,
                             const wchar_t *destinationBlockName, KtDbDatabase *source,
                             bool preserveSourceDatabase = true);

    /// The database services that bound objects reach through KtDbImpObject.
    static KtDbObjectDatabaseServices *objectServices();

    /// The implementation of db, null for null. Asked for every object event: inline.
    static KtDbImpDatabase *of(const KtDbDatabase *db) { return db ? db->m_pImpl : nullptr; }

private:
    void walkStubs(bool sayGoodbye);
    void registerAppAware();
    void unregisterAppAware();
    void clearUnloadMap();
    void clearRedirections();

    std::int32_t m_numberOfSaves = 0;
    std::uint32_t m_auxHeaderValue = 0;
    std::int32_t m_originalFileVersion = 31;
    std::int32_t m_originalFileMaintenanceVersion = 8;
    std::int32_t m_savedByVersion = 0;
    std::int32_t m_savedByMaintenanceVersion = 0;
    std::int32_t m_inputFileVersion = 0;
    std::int32_t m_inputMaintenanceVersion = 0;
    KtDbDsRecords *m_pDsRecords = nullptr;
    KtDbLock *m_pLock = nullptr;
    KtDbConversionMeter m_conversionMeter;
    bool m_loading = false;
    bool m_blockContainersPostponed = false;
    KtLyLayerFilterManagerImp *m_pLayerFilterManager = nullptr;
    // The three standard materials as the default contents made or found them.
    KtDbObjectId m_byLayerMaterial;
    KtDbObjectId m_byBlockMaterial;
    KtDbObjectId m_globalMaterial;
    code_page_id m_drawingCodePage = CPID_UNDEFINED;
    code_page_id m_loadCodePage = CPID_UNDEFINED;
    KtDbDatabase *m_pOwner;
    KtDbHandleTable *m_pHandleTable = nullptr;
    KtDbClassDictionaryEx *m_pClassDictionary = nullptr;
    KtDbImpDatabaseSummaryInfo *m_pSummaryInfo = nullptr;
    KtDwgFileHandle *m_pInputFile = nullptr;
    KtDbFileDependencyManager *m_pFileDependencyManager = nullptr;
    KtDbHeaderVar m_headerVar;
    void *m_pHighlightModel = nullptr;
    KtDbUndoController *m_pUndoController = nullptr;
    bool m_xrefUndo = false;
    wchar_t *m_fileName = nullptr;
    std::set<KtDbStub *> m_recomposeSet;
    // Objects the file being written lists in its recompose record, and what the record held
    // before (made: it was not there).
    std::vector<KtDbObjectId> m_recomposeListed;
    std::vector<KtDbObjectId> m_recomposeListPrior;
    bool m_recomposeListMade = false;
    bool m_recomposeListWritten = false;
    // Annotative entities stood in for during a save, and what was made for the file.
    std::map<KtDbStub *, KtDbObjectId> m_annoStandIns;
    std::map<KtDbStub *, resbuf *> m_annoXDataKept;
    std::vector<KtDbObjectId> m_annoMadeForSave;
    std::vector<std::pair<KtDbObjectId, KtString>> m_annoRenamedForSave;

    // Entities an older save turned into other objects (noteTurnedForSave).
    struct SaveTurnedEntity
    {
        KtDbObjectId id;
        KtDbObject *original = nullptr;
        bool keepXData = false;
        bool keepExtDict = false;
        std::vector<KtDbObjectId> made;
        /// The annotation-scale data taken out of the extension dictionary the stand-in holds.
        KtDbObjectId contextData;
    };

    /// Frees the originals that were never handed back with the drawing.
    struct SaveTurnedEntities
    {
        SaveTurnedEntities() = default;
        SaveTurnedEntities(const SaveTurnedEntities &) = delete;
        SaveTurnedEntities &operator=(const SaveTurnedEntities &) = delete;
        ~SaveTurnedEntities();
        std::vector<SaveTurnedEntity> entries;
    };

    SaveTurnedEntities m_turnedForSave;
    /// The next handle when the save (or decomposeAllObject) began; zero when no save is
    /// converting.
    std::uint64_t m_saveFirstHandle = 0;
    /// HANDSEED at the same moment.
    KtDbHandle m_saveHandseed;
    /// keepDictionariesForSave took the two values above for the save under way: the
    /// conversion leaves them.
    bool m_saveHandlesTaken = false;
    /// What keepDictionariesForSave noted.
    std::vector<SaveKeptDictionary> m_saveKeptDictionaries;
    bool m_takingBackSave = false;
    /// One of the save's decomposing walks is under way.
    bool m_decomposingForSave = false;
    /// The classes whose objects a save may pass by, as savePassesBy took them (line, circle,
    /// arc, light polyline, text, block reference); taken again when a save starts its
    /// decompose or its write.
    mutable const KtRxClass *m_saveQuietClasses[6] = {};

    void forgetSaveQuietClasses() const { m_saveQuietClasses[0] = nullptr; }

    /// dxfOut is writing a file; the Standard text style noted for it, when noted.
    bool m_writingDxf = false;
    mutable bool m_standardStyleNoted = false;
    mutable KtDbObjectId m_notedStandardStyle;
    /// createSummaryInfoForR15 made the "DWGPROPS" xrecord for the save under way.
    bool m_summaryInfoRecordMade = false;
    KtArray<KtDbDatabaseReactor *> m_reactors;
    bool m_notificationSwitch = true;
    KtDbAppAware *m_pAppAware = nullptr;
    KtDbObjectContextManager *m_pContextManager = nullptr;
    std::map<KtDbStub *, KtArray<unsigned char> *> m_unloadMap;
    wchar_t *m_originalXrefFullPath = nullptr;
    KtDbGlobals *m_pWorkingGlobals = nullptr;
    KtDbDatabase *m_pXrefDatabase = nullptr;
    bool m_rootXref = false;
    KtDbGoodbyeBlockReactor *m_pXrefGoodbyeReactor = nullptr;
    std::int64_t m_xrefFileTime = 0;
    std::int32_t m_xrefFileSize = 0;
    KtDbObjectId m_xrefBlockId;
    KtGsModel *m_pGsModel = nullptr;
    /// The databases whose graphics model is set.
    static std::atomic<int> smGsModels;
    std::int32_t m_lastSavedAsVersion = 0;
    std::int32_t m_lastSavedAsMaintenanceVersion = 0;
    wchar_t *m_originalFileName = nullptr;
    KtDbLayerStateManager *m_pLayerStateManager = nullptr;
    bool m_partiallyOpened = false;
    bool m_partialOpenDisabled = false;
    bool m_fullSaveRequired = false;
    bool m_savedByOwnSoftware = true;
    bool m_wblockCopyForced = false;
    KtDbDatabaseReactor *m_pGoodbyeReactor = nullptr;
    bool m_retainOriginalThumbnail = false;
    bool m_readingDxf = false;
    std::int32_t m_inputKind = -1;
    KtDbStub *m_pCurrentDxfBlockStub = nullptr;
    KtString m_progressName;
    bool m_dxfProgress = true;
    TavoLayerStateDiffMagager *m_pLayerStateDiffManager = nullptr;
    SecurityParams *m_pSecurityParams = nullptr;
    std::int32_t m_saveFileType = 0;
    PvThumbnailImage m_thumbnail;
    bool m_ownsInputFile = false;
    mutable KtString m_dimTexts[kDimTextCount];
};

// Standard annotation scales and default visual styles, made when first needed.
/// Fills an empty "ACAD_SCALELIST" (made when missing) with the standard scales and the two
/// annotation-scale collections of the context manager with their runtime twins; CANNOSCALE
/// becomes the unit scale. A list with any entry is left alone.
PVDATABASE_EXPORT void ktdbInitializeAnnotationScales(KtDbDatabase *db);
/// A new visual style of that type, name (its description) and internal-use flag set in dict under
/// its name and closed; the status of the setAt.
PVDATABASE_EXPORT Tavo::ErrorStatus createVisualStyle(KtDbDictionary *dict, int type,
                                                      const wchar_t *name, bool internalUseOnly);
/// True, with its type number, when name is the name of a default visual style in any letter case.
PVDATABASE_EXPORT bool checkDefVisualStyleName(const KtString &name, int &type);
/// Makes sure "ACAD_VISUALSTYLE" exists and holds every default visual style.
PVDATABASE_EXPORT void ktdbVerifyDefVisualStyles(KtDbImpDatabase *imp);

/// After an old drawing was read: layouts whose block is gone are erased, entries of the layout
/// dictionary that are no layouts are removed from it, blocks and layouts point at each other
/// again, and a model-space or paper-space block without layout gets a new one (tab orders
/// after those there). Nothing for a null database.
PVDATABASE_EXPORT void KtAdjustLayouts(KtDbDatabase *db);

/// The drawing modification mode asked for by older callers: always 0.
PVDATABASE_EXPORT int GetDbMod();

/// The finding of the linetype name missing from table (open for write when fixing): printed
/// and counted when there is audit information, and when fixing a new record of that name and
/// comments, added to table and closed. Its id; null when not fixing or when table refuses it.
PVDATABASE_EXPORT KtDbObjectId missingLineType(KtDbAuditInfo *auditInfo, bool fix,
                                               KtDbLinetypeTable *table, KtString name,
                                               KtString comments);
/// The text-style defaults of a new "Standard" style but its font: size, obliquing angle and
/// generation flags 0, width factor 1, prior size 0.2 (imperial) or 2.5 (metric).
PVDATABASE_EXPORT void initTextStyleTableRecordWithDefaultVar(KtDbTextStyleTableRecord *record,
                                                              KtDb::MeasurementValue measurement);
