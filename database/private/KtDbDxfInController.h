#pragma once

// Not public: the reader of one DXF file into one database, section by section.

#include "KtArray.h"
#include "KtDbDwgVersion.h"
#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <vector>

class KtDbAuditInfo;
class KtDbBlockTableImp;
class KtDbDatabase;
class KtDbDxfInFiler;
class KtDbDxfInputStreamImp;
class KtDbEntity;
class KtDbHostApplicationProgressMeter;
class KtDbImpDatabase;
class KtDbObject;
class KtDbStub;
class KtDbSymbolTableImp;
class KtRxClass;
class KtRxObject;

using KtDbObjectIdArray = KtArray<KtDbObjectId>;

/// Reads one DXF file into one database once. The stream and the filer belong to the
/// controller; the database stays the caller's.
class PVDATABASE_EXPORT KtDbDxfInController
{
public:
    enum Flags : std::uint16_t {
        kHeaderRead = 0x1,
        kTablesRead = 0x2,
        kLayer0Cached = 0x4,
        kByLayerCached = 0x8,
        kHasHandles = 0x10,
        kPreR13 = 0x20,
        kStarted = 0x40,
        kEntitiesBeforeHeader = 0x100,
    };

    /// The name-valued header variables kept as text until the tables are read.
    enum HeaderName {
        kTextStyle,
        kClayer,
        kCeltype,
        kCmlstyle,
        kDimtxsty,
        kDimblk,
        kDimblk1,
        kDimblk2,
        kDimldrblk,
        kDimstyle,
        kUcsname,
        kPucsname,
        kUcsbase,
        kPucsbase,
        kUcsorthoref,
        kPucsorthoref,
        kDimltype,
        kDimltex1,
        kDimltex2,
        kHeaderNameCount
    };

    /// The view settings of the header, validated and kept; the database does not get them.
    struct ViewSettings
    {
        KtGePoint3d viewCtr;
        double viewSize = 0.0;
        int snapMode = 0;
        KtGePoint2d snapUnit;
        KtGePoint2d snapBase;
        double snapAng = 0.0;
        int snapStyle = 0;
        int snapIsoPair = 0;
        int gridMode = 0;
        KtGePoint2d gridUnit;
        KtGeVector3d viewDir;
    };

    /// Nothing is opened; the header names get their defaults.
    KtDbDxfInController(const wchar_t *fileName, KtDbDatabase *database);
    KtDbDxfInController(const KtDbDxfInController &) = delete;
    KtDbDxfInController &operator=(const KtDbDxfInController &) = delete;
    /// Deletes the filer and the stream; stops and deletes the progress meter.
    ~KtDbDxfInController();

    // The file loop, header and classes.
    /// Reads the whole file. eOk or the first error met; what was read stays in the database.
    Tavo::ErrorStatus dxfInStream(bool showProgress, const wchar_t *logFileName,
                                  KtDbDatabase *entitiesDb, bool replace);
    /// Creates the reader and the filer only.
    Tavo::ErrorStatus init();
    /// Creates the stream, sets it up and pre-parses its header; copies the version.
    Tavo::ErrorStatus createDxfReader();
    /// Handle seed or default contents before the first section.
    Tavo::ErrorStatus beginDxfin();
    /// The post-load fix-ups; their result.
    Tavo::ErrorStatus endDxfin();

    Tavo::ErrorStatus doHeaderSectionDxfin();
    Tavo::ErrorStatus doClassesSectionDxfin();
    Tavo::ErrorStatus doTablesSectionDxfin();
    Tavo::ErrorStatus doBlocksSectionDxfin();
    Tavo::ErrorStatus doEntitiesSectionDxfin(KtDbDatabase *entitiesDb, bool replace,
                                             bool &replaced);
    Tavo::ErrorStatus doObjectsSectionDxfin();
    Tavo::ErrorStatus doDsDataSectionDxfin();

    /// The HEADER section's variables into the database's header.
    Tavo::ErrorStatus doHeaderGroupDxfin();
    /// The CLASSES section into the database's class dictionary.
    Tavo::ErrorStatus doClassGroupDxfin();

    /// The rest of a header point after its X value (table code index of the variable).
    Tavo::ErrorStatus get2dPoint(KtGePoint2d &point, int tableIndex);
    Tavo::ErrorStatus get3dPoint(KtGePoint3d &point, int tableIndex);

    /// The multiline style of that name in the database's multiline-style dictionary.
    Tavo::ErrorStatus getMlStyObjIdByName(const wchar_t *name, KtDbObjectId &id);

    // Kept for pre-R13 files: eNotImplementedYet, nothing done.
    Tavo::ErrorStatus doPreR13HeaderGroupDxfin();
    Tavo::ErrorStatus doPreR13ClassGroupDxfin();
    Tavo::ErrorStatus doPreR13TableGroupDxfin();
    Tavo::ErrorStatus doPreR13ObjectGroupDxfin();
    Tavo::ErrorStatus doPreR13EntityGroupDxfin();
    Tavo::ErrorStatus doPreR13BlockGroupDxfin();
    Tavo::ErrorStatus doPreR13DsDataGroupDxfin();
    Tavo::ErrorStatus createPlotSty();
    /// eOk, nothing done.
    Tavo::ErrorStatus cleanAfterHeader();
    Tavo::ErrorStatus setUpDefaultTables();
    void putDbToCurrent();
    void outErrToLogFile();

    // Tables and blocks.
    Tavo::ErrorStatus doTableGroupDxfin();
    Tavo::ErrorStatus putInRegAppTab();
    Tavo::ErrorStatus doRegAppShellDxfin();
    Tavo::ErrorStatus doLayerTableDxfin(KtDbObject *&table, bool &madeProxy);
    Tavo::ErrorStatus doLinetypeTableDxfin(KtDbObject *&table, bool &madeProxy);
    Tavo::ErrorStatus doStyleTableDxfin(KtDbObject *&table, bool &madeProxy);
    Tavo::ErrorStatus doViewTableDxfin(KtDbObject *&table, bool &madeProxy);
    Tavo::ErrorStatus doVportTableDxfin(KtDbObject *&table, bool &madeProxy);
    Tavo::ErrorStatus doUcsTableDxfin(KtDbObject *&table, bool &madeProxy);
    Tavo::ErrorStatus doDimstyleTableDxfin(KtDbObject *&table, bool &madeProxy);
    Tavo::ErrorStatus doBlockTableDxfin(KtDbObject *&table, bool &madeProxy);
    Tavo::ErrorStatus doTableRecordDxfin(KtDbSymbolTableImp *table, const wchar_t *tableName);
    Tavo::ErrorStatus doTableRecordItemDxfin(KtDbSymbolTableImp *table, KtDbObject *record);
    Tavo::ErrorStatus doLTypeTableRecordItemDxfin(KtDbSymbolTableImp *table, KtDbObject *record);
    Tavo::ErrorStatus doBlockTableRecordItemDxfin(KtDbSymbolTableImp *table, KtDbObject *record);
    /// Places the block records held back because their true name is a layout block: a space
    /// without a record of its own name gets one under that name, the others join the table as
    /// the blocks they are stored as. blocks is open for write; null leaves them waiting.
    void settleTrueNamedSpaces(KtDbBlockTableImp *blocks);
    Tavo::ErrorStatus doObjectShellDxfin(KtRxClass *cls, const wchar_t *ignored, wchar_t *&name,
                                         KtDbObject *&object);
    Tavo::ErrorStatus cleanTableAfterDxfin();
    Tavo::ErrorStatus doBlockGroupDxfin();
    Tavo::ErrorStatus doBlockDefDxfin();
    Tavo::ErrorStatus cleanBlockAfterDxfin();
    /// Makes the block table and the record of model space (with model) and of paper space (with
    /// paper) where the tables of the file left them out, as a new drawing has them, so that the
    /// entities read next have their spaces; eOk, or the status of what could not be made.
    Tavo::ErrorStatus makeMissingSpaces(bool model = true, bool paper = true);
    /// Makes the symbol tables a file without a TABLES section left out, with the records a new
    /// drawing has in them (layer "0", the three standard linetypes, the text style "Standard",
    /// the application "ACAD"), and the spaces; eOk, or the status of what could not be made.
    Tavo::ErrorStatus makeMissingTables();
    Tavo::ErrorStatus doAppTableDxfin();
    Tavo::ErrorStatus doRegAppTableRecordDxfin(KtDbSymbolTableImp *table);
    Tavo::ErrorStatus doLTypeTableRecordContinousItemDxfin(KtDbSymbolTableImp *table,
                                                           KtDbObject *record);

    // Entities, objects and data storage.
    /// The runtime class of a DXF type name; null when none is known.
    KtRxClass *dxfName2RxClass(const wchar_t *dxfName);
    /// Creates and reads one object; with add, it is added under the filer's handle.
    Tavo::ErrorStatus doObjectDxfin(KtRxClass *cls, const wchar_t *dxfName, bool add,
                                    KtDbObject *&object, bool &madeProxy);
    /// Adds object under handle; eHandleInUse (object deleted, null) when the handle is taken.
    Tavo::ErrorStatus addObj2Db(const KtDbHandle &handle, KtDbObject *&object);
    Tavo::ErrorStatus buildProxyAndAddToDb(KtDbObject *&object, bool skip, const KtDbHandle &handle,
                                           bool unused);
    Tavo::ErrorStatus doEntityGroupDxfin();
    /// Reads the entity whose 0 group is current and attaches it to its owner.
    Tavo::ErrorStatus doEntityDxfin(bool ignored, bool handlesFromFile);
    Tavo::ErrorStatus doObjectGroupDxfin();
    Tavo::ErrorStatus doObjectGroupObjToHeader(KtDbObject *object);
    Tavo::ErrorStatus doObjectGroupDictObjsDxfin(const KtDbObjectIdArray &dictionaries);
    Tavo::ErrorStatus doDsDataGroupDxfin();
    /// Reads one data-storage object; position 0 reads from the current position. The object
    /// is not kept: null.
    KtRxObject *doDsObjectDxfin(std::int64_t position);
    /// The dimension class name of the entity being read, from its group 70.
    const wchar_t *dimClassName();
    bool examineUcs(const KtGeVector3d &xAxis, const KtGeVector3d &yAxis) const;
    void establishVXLinks(const KtDbObjectIdArray &records);
    Tavo::ErrorStatus doCreateVXLinksDxfin(const KtDbObjectIdArray &records);
    Tavo::ErrorStatus doCleanVXTableDxfin();
    Tavo::ErrorStatus putOnPlotSty();
    Tavo::ErrorStatus putOnPlotStyToEnt();
    Tavo::ErrorStatus putOnPlotStyToLayers();

    // Accessors.
    // Looked up once and kept: every entity read takes them as its defaults.
    KtDbObjectId getLayer0Id() { return (m_flags & kLayer0Cached) ? m_layer0Id : findLayer0Id(); }

    KtDbObjectId getByLayerLinetypeId()
    {
        return (m_flags & kByLayerCached) ? m_byLayerId : findByLayerLinetypeId();
    }

    KtDb::KtDbDwgVersion version() const { return m_version; }

    KtDb::MaintenanceReleaseVersion maintenanceRelease() const { return m_maintenance; }

    const KtString &headerName(HeaderName which) const { return m_headerNames[which]; }

    KtDbObjectId currentPlotStyleId() const { return m_curPlotStyleId; }

    const ViewSettings &viewSettings() const { return m_view; }

    KtDbDxfInFiler *filer() const { return m_pFiler; }

    KtDbDxfInputStreamImp *stream() const { return m_pStream; }

    KtDbDatabase *database() const { return m_pDb; }

    const KtString &fileName() const { return m_fileName; }

    std::uint16_t flags() const { return m_flags; }

    const wchar_t *entityTypeName() const { return m_entityTypeName; }

    /// Problems read past rather than ending the load (entities given a new handle, objects
    /// dropped), one line each, in file order.
    const std::vector<KtString> &problems() const { return m_problems; }

    /// The audit information of a recover, null for a plain load; set before dxfInStream. Every
    /// filer made afterwards hands it to the objects it reads.
    void setAuditInfo(KtDbAuditInfo *info) { m_pAuditInfo = info; }

    KtDbAuditInfo *auditInfo() const { return m_pAuditInfo; }

    /// Where the object being read began.
    std::int64_t savedPosition() const { return m_savedPosition; }

    int savedLineCount() const { return m_savedLineCount; }

    /// Remembers the stream's position as the start of the object being read.
    void saveObjectPosition();

    /// Whether the host's user asks to stop.
    bool userBreak() const;

    /// One step of the progress meter, when there is one.
    void meterProgress()
    {
        if (m_pMeter)
            stepProgressMeter();
    }

private:
    KtDbObjectId findLayer0Id();
    KtDbObjectId findByLayerLinetypeId();
    void stepProgressMeter();
    /// The host's progress meter, its limit by the file's size and its caption naming the file.
    void startProgressMeter();
    void report(const wchar_t *format, ...);
    Tavo::ErrorStatus skipSection();
    Tavo::ErrorStatus storeHeaderValue(int tableIndex, int kind, const void *funcInfo);
    Tavo::ErrorStatus readViewSetting(const KtString &name, int tableCode);
    KtRxClass *r12ClassOf(const wchar_t *typeName);
    /// kinds: the entity's entityKinds; quietDb: m_pDb when isQuietForLoad, else null. True when
    /// the entity joined its record quietly on quietDb (so nobody heard of it).
    [[gnu::always_inline]] inline bool attachToOwner(KtDbEntity *entity, unsigned kinds,
                                                     const KtDbDatabase *quietDb);
    /// made as a database object and as an entity (each null when it is none), as the casts
    /// answer: they follow from its class alone, kept for the class met last.
    void castMade(KtRxObject *made, KtDbObject *&object, KtDbEntity *&entity);
    /// The entity kinds the reading of the entities section tells apart (kEntity... bits),
    /// kept for the class met last: they follow from the class alone.
    unsigned entityKinds(const KtDbEntity *entity);
    /// A new input filer over the stream and the database, carrying the audit information.
    KtDbDxfInFiler *newFiler();
    Tavo::ErrorStatus addBeforeReading(KtDbObject *object);

    KtDb::KtDbDwgVersion m_version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion m_maintenance = KtDb::kMaintenanceReleaseCurrent;
    KtDbObjectId m_curPlotStyleId;
    KtDbObjectId m_layer0Id;
    KtDbObjectId m_byLayerId;
    KtString m_headerNames[kHeaderNameCount];
    ViewSettings m_view;
    KtDbDxfInputStreamImp *m_pStream = nullptr;
    KtDbDatabase *m_pDb;
    KtDbHostApplicationProgressMeter *m_pMeter = nullptr;
    KtString m_fileName;
    KtDbDxfInFiler *m_pFiler = nullptr;
    wchar_t m_entityTypeName[2052] = {};
    int m_savedLineCount = 0;
    std::int64_t m_savedPosition = 0;
    KtDbObjectIdArray m_idList{0, 8};
    std::vector<KtString> m_problems;
    // The audit information of a recover; not owned.
    KtDbAuditInfo *m_pAuditInfo = nullptr;
    // The records made layout blocks of by their true name: their BLOCK may still call them
    // anonymous.
    KtDbObjectIdArray m_recoveredSpaces{0, 2};
    // The block records whose true name is a layout block, held out of the table while it is read.
    KtDbObjectIdArray m_trueNamedSpaces{0, 2};
    // An entity joins the database before it reads its groups, so that it finds its layer and
    // linetype by name: under this handle, or a new one when it is null.
    bool m_addBeforeReading = false;
    KtDbHandle m_addHandle;
    // The polyline, mesh or block reference read last, for sub-entities without owner groups.
    KtDbObjectId m_lastComplexId;
    // Whether any entity but a sequence end followed the entity of m_lastComplexId.
    bool m_lastComplexHasSubEntities = false;
    // The class entityKinds answered last, and its answer.
    const KtRxClass *m_kindsClass = nullptr;
    unsigned m_kinds = 0;
    int m_lastHeaderIndex = 0;
    bool m_summaryDue = false;
    bool m_summaryRead = false;
    std::uint16_t m_flags = kHasHandles;

    // The classes the fixed class map gave for the type names read so far: every record of a
    // type costs a look-up by name otherwise. The map does not change while a file loads.
    struct ClassCacheEntry
    {
        wchar_t name[32];
        KtRxClass *cls;
    };

    static constexpr int kClassCacheSize = 16;
    ClassCacheEntry m_classCache[kClassCacheSize] = {};
    int m_classCacheCount = 0;
    // The entry answered last, asked first: entities of one type mostly come in runs.
    int m_classCacheLast = 0;
    // The class the fixed class map gave last: its objects are this library's own, whose
    // property setters no class overrides.
    KtRxClass *m_fixedClass = nullptr;
    // Whether dxfName2RxClass answered its last name from the fixed class map.
    bool m_classFromMap = false;
    // The fixed map's class of the type name in m_entityTypeName, when its class depends on
    // nothing else: an entity of the same type that follows takes it without a look-up.
    KtRxClass *m_typeNameClass = nullptr;
    // The filer's kept marker text m_entityTypeName was copied from, else null: the same
    // address is the same name.
    const wchar_t *m_entityTypeText = nullptr;
    // The class castMade answered last, and its kCast... bits.
    static constexpr unsigned kCastObject = 1;
    static constexpr unsigned kCastEntity = 2;
    const KtRxClass *m_castClass = nullptr;
    unsigned m_castKinds = 0;
    // The entity doObjectDxfin made and read last, when it is the object handed back; else null.
    KtDbEntity *m_readEntity = nullptr;
};

/// Puts a read entity into its block (block-begin and block-end entities keep the current block
/// and the records' begin and end ids right). A null database means the host's working one.
PVDATABASE_EXPORT Tavo::ErrorStatus addEntToCurSpace(KtDbEntity *entity, KtDbDatabase *db);
/// The same for a reader that knows whether the entity is a block begin or a block end, and
/// with listable, that its class is one a block record's entity list takes.
PVDATABASE_EXPORT Tavo::ErrorStatus addEntToCurSpace(KtDbEntity *entity, KtDbDatabase *db,
                                                     bool isBegin, bool isEnd,
                                                     bool listable = false);
/// True when opening the object of stub for read and closing it again would tell nobody and
/// change nothing, so that a walk which only looks at objects of other classes may pass it by:
/// db has no reactors; the object is in memory, outside transactions, without reactors, and a
/// line, circle, arc, light polyline, text or block reference without attributes, whose open and
/// close for read do nothing else.
PVDATABASE_EXPORT bool dxfReadOpenUnheard(KtDbImpDatabase *db, KtDbStub *stub);
/// The paper-space block id for space 1, else the model-space block id; null without database.
PVDATABASE_EXPORT KtDbObjectId curSpace(KtDbDatabase *db, int space);
/// Chains the viewport-entity records, the active one first.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbSetupVXTable(KtDbDatabase *db);
/// Kept for pre-R13 files: eNotImplementedYet.
PVDATABASE_EXPORT Tavo::ErrorStatus copySymbolTables(KtDbDatabase *from, KtDbDatabase *to);
