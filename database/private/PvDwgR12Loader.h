#pragma once

// Not public: the loader of R12 and older files ("AC1001" to "AC1009").

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "PvDwgFileController.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

class KtDbBlockReference;
class KtDbDatabase;
class KtDbDimension;
class KtDbEntity;
class KtDbSymbolTable;
class KtDbSymbolTableRecord;
class KtDbText;
class PvR12DwgFiler;
class PvStreamWithCrc16;

/// The tables of an R12 file, the index into every per-table array of the loader. Type 0 holds
/// no table.
enum PvDwgR12TableRecordType {
    kR12SymbolTableRecord = 0,
    kR12BlockTableRecord = 1,
    kR12LinetypeTableRecord = 2,
    kR12LayerTableRecord = 3,
    kR12TextStyleTableRecord = 4,
    kR12ViewTableRecord = 5,
    kR12UcsTableRecord = 6,
    kR12ViewportTableRecord = 7,
    kR12RegAppTableRecord = 8,
    kR12DimStyleTableRecord = 9,
    kR12VXTableRecord = 10,
    kR12TableRecordTypes = 11
};

/// What the R12 format fixes per table: the record class, the database operation that yields
/// the table's id, two 16-byte section sentinels and the record size of version 16. The loader
/// reads the record size from the file and checks no sentinel.
class PVDATABASE_EXPORT PvDwgR12FileInfo
{
public:
    using TableIdGetter = KtDbObjectId (KtDbDatabase::*)() const;

    struct TableMapEntry
    {
        const wchar_t *className;
        TableIdGetter tableId;
        unsigned char startSentinel[16];
        unsigned char endSentinel[16];
        std::uint16_t recordSize16;
    };

    /// Indexed by PvDwgR12TableRecordType; entry 0 has no table id getter.
    static const TableMapEntry m_TableMap[kR12TableRecordTypes];
};

/// The read state of one R12 load. Fields follow the file's order of use; see clearAll.
struct PVDATABASE_EXPORT PvDwgR12IOContext
{
    /// One table of the file: the descriptor and, per record in file order, its name, id and
    /// whether something referred to it by index.
    struct TableInfo
    {
        std::uint16_t recordSize = 0;
        std::int32_t recordCount = 0;
        std::uint32_t address = 0;
        std::vector<KtString> names;
        std::vector<KtDbObjectId> ids;
        std::vector<bool> used;

        /// Appends id, name and a false used flag.
        void add(const KtDbObjectId &id, const KtString &name)
        {
            ids.push_back(id);
            names.push_back(name);
            used.push_back(false);
        }

        void clear()
        {
            recordSize = 0;
            recordCount = 0;
            address = 0;
            names.clear();
            ids.clear();
            used.clear();
        }
    };

    /// A VX record and the file address of the viewport entity it describes.
    struct ViewportsInfo
    {
        KtDbObjectId vxId;
        std::int32_t address = 0;
    };

    /// The header values only the "*Active" viewport receives.
    struct ActiveViewport
    {
        KtGePoint2d viewCenter;
        double viewHeight = 0;
        std::int16_t snapOn = 0;
        KtGePoint2d snapSpacing;
        KtGePoint2d snapBase;
        double snapAngle = 0;
        std::int16_t snapStyle = 0;
        std::int16_t snapIsoPlane = 0;
        std::int16_t gridOn = 0;
        KtGePoint2d gridSpacing;
        KtGeVector3d viewDirection;
        std::int16_t value341 = 0;
        KtGePoint3d target;
        double lensLength = 0;
        double twist = 0;
        double frontClip = 0;
        double backClip = 0;
        std::uint16_t ucsIconBits = 3;
    };

    std::uint8_t entType = 0;
    std::uint16_t entFlags = 0;
    std::int16_t entLayerIndex = 0;
    std::uint8_t entOption = 0;
    double entElevation = 0;
    unsigned char entDeleted = 0;
    std::uint16_t entRecordLength = 0;
    unsigned char entExtraFlags = 0;
    unsigned char entPaperSpace = 0;
    double entThickness = 0;
    unsigned char line3dMode = 0;
    KtArray<unsigned char> xdata;
    KtDbObjectId modelSpaceOwner;
    KtDbObjectId paperSpaceOwner;
    std::uint64_t entHandle = 0;
    std::int32_t progressStep = 0;
    std::int32_t progressCount = 0;
    unsigned char attributesFollow = 0;
    std::int32_t recordStart = 0;
    std::int32_t sectionBase = 0;
    std::uint32_t sectionEnd = 0;
    KtDbObjectId complexOwner;
    std::vector<std::uint32_t> blockEntityOffsets;
    std::vector<ViewportsInfo> viewports;
    std::int16_t currentViewport = 0;
    KtDbDatabase *database = nullptr;
    std::uint32_t entitiesStart = 0;
    std::uint32_t entitiesEnd = 0;
    std::uint32_t blocksStart = 0;
    std::uint32_t blocksSize = 0;
    std::uint32_t extrasStart = 0;
    std::uint32_t extrasSize = 0;
    ActiveViewport active;
    std::int16_t ucsNameIndex = -1;
    std::int16_t pucsNameIndex = -1;
    std::int16_t dimStyleIndex = -1;
    std::int16_t layerIndex = -1;
    std::int16_t linetypeIndex = -1;
    std::int16_t textStyleIndex = -1;
    KtString dimBlk;
    KtString dimBlk1;
    KtString dimBlk2;
    KtString headerText4CB;
    TableInfo tables[kR12TableRecordTypes];

    // Beyond the file's fields: what keeps a damaged file from running away.
    /// The byte length of the file (0 until startDbLoading).
    std::uint64_t fileSize = 0;
    /// Header-variable count N as read (after the version 12/13 rule).
    std::int16_t headerCount = 0;
    /// VISRETAIN as read (off unless N >= 205 said otherwise).
    bool visRetain = false;
    /// Jump targets met in the section being read: a second jump to one of them, or a jump to
    /// its own start, ends the load with eDwgNeedsRecovery.
    std::unordered_set<std::uint32_t> jumpTargets;
    /// Records left to read in the section (bounded by the section's length / 4).
    std::uint64_t recordBudget = 0;
    /// Record bytes left to read in the whole load: the file's size at the start. No record is
    /// read twice in a sound file, so sections whose lists overlap (blocks that name one entity
    /// list) cannot make more records than the file holds.
    std::uint64_t recordBytesLeft = 0;

    void clearAll();
    void clearEntityReadContext();
    void clearEntityWriteContext();
};

/// The loader of R12 and older files: reads the whole file at once into the database. Damage
/// is thrown as PvErrorStatus (eBadDwgHeader, eUnsupportedFileFormat, eInvalidIndex,
/// eInvalidInput, eDwgNeedsRecovery for a count, size, address or read past the end of the
/// file); the database's reader turns it into a status.
class PVDATABASE_EXPORT PvDwgR12FileLoader : public PvDwgFileController, public PvDwgR12FileInfo
{
public:
    KTRX_DECLARE_CLASS(PvDwgR12FileLoader)

    /// Version 31 and maintenance release 8 as placeholders, an empty read context.
    PvDwgR12FileLoader();
    ~PvDwgR12FileLoader() override;

    /// Keeps the stream to read.
    Tavo::ErrorStatus openR(PvStreamBuf *stream) override;
    /// Nothing: these files carry no preview the loader reads. eOk.
    Tavo::ErrorStatus getPreviewImg(PvThumbnailImage *image) override;
    /// Checks the version at offset 0 and sets it on the controller and the database. Throws
    /// eBadDwgHeader (no "AC", unknown text or a version beyond "AC1009") and
    /// eUnsupportedFileFormat (before "AC1001"); eOk otherwise.
    Tavo::ErrorStatus startDbLoading(KtDbDatabase *database,
                                     KtDbHostApplicationProgressMeter *meter) override;
    /// Nothing is left in the file: null.
    KtDbObject *loadObject(std::uint64_t location) override;
    /// False: everything is read at once.
    bool supportsPartialLoading() const override;

    // The loader's own slots, in this order.
    /// The file header and the header variables.
    virtual void loadHeader();
    /// Every record of one table.
    virtual void loadTable(PvDwgR12TableRecordType type);
    /// Record index of a table: created, named, added and read.
    virtual void loadTableRecord(PvDwgR12TableRecordType type, PvR12DwgFiler *filer,
                                 KtDbSymbolTable *table, int index);
    /// Frames and reads one entity record at the stream's position; false at a type byte of
    /// 255. entity is the new entity, already in the database, or null.
    virtual bool loadEntity(KtDbEntity *&entity);
    /// Adds entity to the database at handle when it is not 0, else with a new handle.
    virtual Tavo::ErrorStatus addDbEntity(KtDbEntity *&entity, std::uint64_t handle);
    /// Moves the stream to the absolute address; an address beyond the file throws
    /// eDwgNeedsRecovery. True.
    virtual bool seekAddr(std::uint32_t address, const wchar_t *sectionName);
    /// Nothing: stored CRCs are not compared.
    virtual void checkCrcInfo(const wchar_t *sectionName);
    /// The id of the record at index in the table of type (marked used); a record beyond the
    /// loaded ones comes from the table's own index lookup; null when there is none.
    virtual void getRecordId(PvDwgR12TableRecordType type, int index, KtDbObjectId &id);

    /// The whole read after startDbLoading; answers the audit of the default objects.
    Tavo::ErrorStatus loadFile();
    /// A text field of n bytes ending at the first NUL, in the drawing's code page.
    void readStringR12(PvR12DwgFiler *filer, KtString &text, int n);

    /// The read context (the extended-data iterator takes application and layer names from
    /// its tables).
    PvDwgR12IOContext &ioContext() { return m_ctx; }

    const PvDwgR12IOContext &ioContext() const { return m_ctx; }

    PvDwgR12IOContext::TableInfo &tableInfo(PvDwgR12TableRecordType type)
    {
        return m_ctx.tables[type];
    }

    // Table loading.
    void loadTables();
    void loadSymbolTR(PvDwgR12TableRecordType type, PvR12DwgFiler *filer,
                      KtDbSymbolTableRecord *record);
    void verifyRecName(KtDbSymbolTable *table, KtDbSymbolTableRecord *record,
                       PvDwgR12TableRecordType type, int index);
    void verifyDuplRecName(KtDbSymbolTable *table, KtDbSymbolTableRecord *record, int index);
    void restoreDefaultDb();
    void loadBlockRecordEntities();
    void loadEntityList();
    void purge();
    void purgeByFlag(PvDwgR12TableRecordType type);

    using RecordReader = void (PvDwgR12FileLoader::*)(PvR12DwgFiler *filer,
                                                      KtDbSymbolTableRecord *record);
    void loadBlockTR(PvR12DwgFiler *filer, KtDbSymbolTableRecord *record);
    void loadLinetypeTR(PvR12DwgFiler *filer, KtDbSymbolTableRecord *record);
    void loadLayerTR(PvR12DwgFiler *filer, KtDbSymbolTableRecord *record);
    void loadTextStyleTR(PvR12DwgFiler *filer, KtDbSymbolTableRecord *record);
    void loadViewTR(PvR12DwgFiler *filer, KtDbSymbolTableRecord *record);
    void loadUcsTR(PvR12DwgFiler *filer, KtDbSymbolTableRecord *record);
    void loadViewportTR(PvR12DwgFiler *filer, KtDbSymbolTableRecord *record);
    void loadRegAppTR(PvR12DwgFiler *filer, KtDbSymbolTableRecord *record);
    void loadDimStyleTR(PvR12DwgFiler *filer, KtDbSymbolTableRecord *record);
    void loadVXTR(PvR12DwgFiler *filer, KtDbSymbolTableRecord *record);
    /// Indexed by PvDwgR12TableRecordType; entry 0 is null.
    static const RecordReader m_LoadRecMethod[kR12TableRecordTypes];

    // Entity loading (the entity sections).
    /// One section from the stream's position up to end.
    void loadEntities(const KtDbObjectId &paperSpaceOwner, const KtDbObjectId &modelSpaceOwner,
                      std::uint32_t base, std::uint32_t end);
    /// The common fields at the start of a body; adds entity to the database.
    void loadEntity(PvR12DwgFiler *filer, KtDbEntity *&entity);
    /// The vertices or attributes up to the sequence end; true when it was met.
    bool loadComplexEntityContents(KtDbEntity *entity);
    /// Reads the optional fields of a text; true when the file gave its alignment point.
    bool loadTextData(PvR12DwgFiler *filer, KtDbText *text, unsigned firstBit);
    void loadBlockReferenceStart(PvR12DwgFiler *filer, KtDbBlockReference *reference);
    void loadBlockReferenceEnd(PvR12DwgFiler *filer, KtDbBlockReference *reference);
    void copyDbDimension(KtDbDimension *newDimension, KtDbDimension *oldDimension);
    void copyDbEntity(KtDbEntity *newEntity, KtDbEntity *oldEntity);
    /// Puts replacement in place of entity (properties, extended data, id and handle);
    /// entity becomes replacement.
    void replaceDbEntity(KtDbEntity *replacement, KtDbEntity *&entity);
    /// Closes an entity in the database, deletes one that is not; entity becomes null.
    void closeOrDel(KtDbEntity *&entity);
    /// Type, option bits and length of a record; false at a type of 255.
    bool loadEntityHeader();

    using EntityReader = void (PvDwgR12FileLoader::*)(PvR12DwgFiler *filer, KtDbEntity *&entity);

    struct EntityMapEntry
    {
        const wchar_t *className;
        EntityReader reader;
    };

    void loadLine(PvR12DwgFiler *filer, KtDbEntity *&entity);
    void loadLine3d(PvR12DwgFiler *filer, KtDbEntity *&entity);
    void loadPoint(PvR12DwgFiler *filer, KtDbEntity *&entity);
    void loadCircle(PvR12DwgFiler *filer, KtDbEntity *&entity);
    void loadArc(PvR12DwgFiler *filer, KtDbEntity *&entity);
    void loadShape(PvR12DwgFiler *filer, KtDbEntity *&entity);
    void loadText(PvR12DwgFiler *filer, KtDbEntity *&entity);
    void loadAttributeDefinition(PvR12DwgFiler *filer, KtDbEntity *&entity);
    void loadAttribute(PvR12DwgFiler *filer, KtDbEntity *&entity);
    void loadTrace(PvR12DwgFiler *filer, KtDbEntity *&entity);
    void loadFace(PvR12DwgFiler *filer, KtDbEntity *&entity);
    void loadSequenceEnd(PvR12DwgFiler *filer, KtDbEntity *&entity);
    void loadBlockBegin(PvR12DwgFiler *filer, KtDbEntity *&entity);
    void loadBlockEnd(PvR12DwgFiler *filer, KtDbEntity *&entity);
    void loadInsertBlock(PvR12DwgFiler *filer, KtDbEntity *&entity);
    void loadPolyline(PvR12DwgFiler *filer, KtDbEntity *&entity);
    void loadVertex(PvR12DwgFiler *filer, KtDbEntity *&entity);
    void loadDimension(PvR12DwgFiler *filer, KtDbEntity *&entity);
    void loadViewport(PvR12DwgFiler *filer, KtDbEntity *&entity);
    void loadEntityStub(PvR12DwgFiler *filer, KtDbEntity *&entity);
    /// Entry type - 1 for the types 1 to 24; type 18 (jump) has no reader.
    static const EntityMapEntry m_theEntitiesMap[24];

protected:
    /// Throws eDwgNeedsRecovery unless [address, address + size) lies inside the file.
    void requireInFile(std::uint64_t address, std::uint64_t size) const;
    /// Throws eDwgNeedsRecovery unless the entity list, blocks and extras sections of the
    /// header lie inside the file.
    void checkSections() const;

    PvDwgR12IOContext m_ctx;
    KtArray<unsigned char> m_bytes;

    // The entity reader's own state.
    /// The polyline or insert whose vertices or attributes are being read (open for write
    /// meanwhile, so the vertex reader asks it for its owner's kind rather than open it).
    KtDbEntity *m_pComplexEntity = nullptr;
    /// The stream the entity records were last read from, and that stream as a CRC-16 stream
    /// (null when it is not one): asked once, not at every record.
    PvStreamBuf *m_pEntityStream = nullptr;
    PvStreamWithCrc16 *m_pEntityCrcStream = nullptr;
};

/// The R12 loader the version selection makes.
class PVDATABASE_EXPORT PvDwgR12Loader : public PvDwgR12FileLoader
{
public:
    KTRX_DECLARE_CLASS(PvDwgR12Loader)

    PvDwgR12Loader();
    ~PvDwgR12Loader() override;

    /// With the host asking for full CRC checks, reads through a CRC-16 wrapper of the stream;
    /// then as the base.
    Tavo::ErrorStatus startDbLoading(KtDbDatabase *database,
                                     KtDbHostApplicationProgressMeter *meter) override;
    /// Runs loadFile under the progress meter, then ends as the controller base does. Throws
    /// what loadFile throws. After a start that refused the file it only ends as the base does.
    Tavo::ErrorStatus endDbLoading() override;

    /// Completes the paper space of a loaded drawing once its layouts are made: the paper-space
    /// layout without paper takes the header's paper-space limits and extents and a sheet
    /// spanning the limits, and without a current paper-space viewport the sheet's viewport
    /// (number 1) becomes it.
    static void completePaperSpace(KtDbDatabase *db);

private:
    PvStreamBuf *m_pCrcStream = nullptr;
    bool m_started = false; ///< the start took the file's version
};
