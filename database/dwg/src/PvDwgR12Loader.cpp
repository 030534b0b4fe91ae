// The loader of R12 and older files: framing, start, the whole read and the shared lookups.
#include "PvDwgR12Loader.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbVXTable.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewport.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgVersionText.h"
#include "PvException.h"
#include "PvR12DwgFiler.h"
#include "PvRxHostServices.h"
#include "PvStreamWithCrc.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {
KtRxObject *makePvDwgR12Loader()
{
    return new PvDwgR12Loader;
}
} // namespace

KTRX_DEFINE_CLASS(PvDwgR12FileLoader, PvDwgFileController, L"PvDwgR12FileLoader",
                  L"PvDwgFileController", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(PvDwgR12Loader, PvDwgR12FileLoader, L"PvDwgR12Loader", L"PvDwgR12FileLoader", 0,
                  0, 0, makePvDwgR12Loader, nullptr, nullptr)

// The sentinels of the sections are not checked by this loader and are kept as zeros; the
// record sizes are those of version 16 files as the record layouts give them.
const PvDwgR12FileInfo::TableMapEntry PvDwgR12FileInfo::m_TableMap[kR12TableRecordTypes] = {
        {L"AcDbSymbolTableRecord", nullptr, {}, {}, 0},
        {L"AcDbBlockTableRecord", &KtDbDatabase::blockTableId, {}, {}, 39},
        {L"AcDbLinetypeTableRecord", &KtDbDatabase::linetypeTableId, {}, {}, 189},
        {L"AcDbLayerTableRecord", &KtDbDatabase::layerTableId, {}, {}, 41},
        {L"AcDbTextStyleTableRecord", &KtDbDatabase::textStyleTableId, {}, {}, 196},
        {L"AcDbViewTableRecord", &KtDbDatabase::viewTableId, {}, {}, 151},
        {L"AcDbUCSTableRecord", &KtDbDatabase::UCSTableId, {}, {}, 107},
        {L"AcDbViewportTableRecord", &KtDbDatabase::viewportTableId, {}, {}, 311},
        {L"AcDbRegAppTableRecord", &KtDbDatabase::regAppTableId, {}, {}, 35},
        {L"AcDbDimStyleTableRecord", &KtDbDatabase::dimStyleTableId, {}, {}, 313},
        {L"AcDbVXTableRecord", &KtDbDatabase::VXTableId, {}, {}, 41},
};

// Puts the context back to the state of an unread file. Vectors such as blockEntityOffsets must
// start empty, because loading appends to them and later steps pair their entries with the table
// ids by position.
void PvDwgR12IOContext::clearAll()
{
    clearEntityReadContext();
    entLayerIndex = 0;
    xdata.setLogicalLength(0);
    modelSpaceOwner = KtDbObjectId();
    paperSpaceOwner = KtDbObjectId();
    progressStep = 0;
    progressCount = 0;
    attributesFollow = 0;
    recordStart = 0;
    sectionBase = 0;
    sectionEnd = 0;
    complexOwner = KtDbObjectId();
    blockEntityOffsets.clear();
    viewports.clear();
    currentViewport = 0;
    database = nullptr;
    entitiesStart = 0;
    entitiesEnd = 0;
    blocksStart = 0;
    blocksSize = 0;
    extrasStart = 0;
    extrasSize = 0;
    active = ActiveViewport();
    // Zero names the first record of a table, so -1 stands for an index the header did not give;
    // getRecordId answers a negative index with a null id.
    ucsNameIndex = -1;
    pucsNameIndex = -1;
    dimStyleIndex = -1;
    layerIndex = -1;
    linetypeIndex = -1;
    textStyleIndex = -1;
    dimBlk = KtString();
    dimBlk1 = KtString();
    dimBlk2 = KtString();
    headerText4CB = KtString();
    for (TableInfo &table : tables)
        table.clear();
    fileSize = 0;
    headerCount = 0;
    visRetain = false;
    jumpTargets.clear();
    recordBudget = 0;
    recordBytesLeft = 0;
}

void PvDwgR12IOContext::clearEntityReadContext()
{
    clearEntityWriteContext();
    entPaperSpace = 0;
    line3dMode = 0;
}

void PvDwgR12IOContext::clearEntityWriteContext()
{
    entType = 0;
    entFlags = 0;
    entOption = 0;
    entElevation = 0;
    entDeleted = 0;
    entRecordLength = 0;
    entExtraFlags = 0;
    entHandle = 0;
    entThickness = 0;
}

PvDwgR12FileLoader::PvDwgR12FileLoader()
{
    // Placeholders until the file's version is read; R12 files have maintenance release 0.
    setDwgVersion(KtDb::kDwgAC1027);
    setMaintenanceRelease(8);
    m_ctx.clearAll();
}

PvDwgR12FileLoader::~PvDwgR12FileLoader() = default;

Tavo::ErrorStatus PvDwgR12FileLoader::openR(PvStreamBuf *stream)
{
    setStream(stream);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgR12FileLoader::getPreviewImg(PvThumbnailImage *)
{
    return Tavo::eOk;
}

// Objects are not fetched one by one: loadFile brings in the drawing in a single run, and partial
// loading is refused to match.
KtDbObject *PvDwgR12FileLoader::loadObject(std::uint64_t)
{
    return nullptr;
}

bool PvDwgR12FileLoader::supportsPartialLoading() const
{
    return false;
}

// Checks that the stream holds a file of versions 8 to 16 and records that version, which the
// later steps branch on. Bad input is reported by throwing PvErrorStatus, not by the returned
// status.
Tavo::ErrorStatus PvDwgR12FileLoader::startDbLoading(KtDbDatabase *database,
                                                     KtDbHostApplicationProgressMeter *meter)
{
    m_ctx.database = database;
    (void)KtDbFilerController::startDbLoading(database, meter);
    PvStreamBuf *s = stream();
    if (!s || !database)
        throw PvErrorStatus(Tavo::eNoDatabase);
    m_ctx.fileSize = s->length();
    m_ctx.recordBytesLeft = m_ctx.fileSize;
    (void)s->seek(0, PvIO::eSeekBegin);
    // Set after the seek and before the first read, so that the running CRC starts at byte 0. The
    // cast gives null when the stream is not wrapped for a CRC check.
    if (auto *crc = dynamic_cast<PvStreamWithCrc16 *>(s))
        crc->setCrc(0);
    char text[7] = {};
    if (m_ctx.fileSize < 6)
        throw PvErrorStatus(Tavo::eBadDwgHeader);
    s->readBytes(text, 6);
    if (text[0] != 'A' || text[1] != 'C')
        throw PvErrorStatus(Tavo::eBadDwgHeader);
    // "AC1001" is 8 and "AC1009" 16; the older texts have smaller numbers, an unknown text
    // the unknown number (above 16).
    const int version = PvDb::PvDbDwgVersionFromStr(text);
    // Two errors are told apart: a known but older version is an unsupported format, while a later
    // or unknown one is a bad header for this loader.
    if (version < 8)
        throw PvErrorStatus(Tavo::eUnsupportedFileFormat);
    if (version > KtDb::kDwgAC1009)
        throw PvErrorStatus(Tavo::eBadDwgHeader);
    setDwgVersion(version);
    setMaintenanceRelease(0);
    if (KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database)) {
        imp->setOriginalFileVersion(version, 0);
        imp->setOriginalFileSavedByVersion(version, 0);
    }
    return Tavo::eOk;
}

// The order of the steps matters. The header gives the addresses of the tables, and the tables
// make the block records that are to own entities. purge comes after both, because it erases
// records flagged as deleted that no getRecordId call has marked as used by then.
Tavo::ErrorStatus PvDwgR12FileLoader::loadFile()
{
    loadHeader();
    // The step is about one hundredth of the bytes to read. The added 1 keeps it above zero for
    // small files: 25,000 bytes give 251, and 40 bytes give 1.
    const std::uint32_t span =
            (m_ctx.entitiesEnd - m_ctx.entitiesStart) + m_ctx.blocksSize + m_ctx.extrasSize;
    const auto step = static_cast<std::int32_t>(span / 100 + 1);
    m_ctx.progressStep = step;
    m_ctx.progressCount = step;
    loadTables();
    loadBlockRecordEntities();
    loadEntityList();
    purge();
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    if (!imp)
        return Tavo::eNoDatabase;
    imp->auditDefaultObjects(getAuditInfo(), true);
    return Tavo::eOk;
}

// Throws unless size bytes from address on lie inside the file. The size is compared with what is
// left after address rather than added to it, so a huge size cannot wrap round: with 1000 bytes,
// address 900 and size 200 fail as 200 > 100, while address 1000 and size 0 pass.
void PvDwgR12FileLoader::requireInFile(std::uint64_t address, std::uint64_t size) const
{
    if (address > m_ctx.fileSize || size > m_ctx.fileSize - address)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
}

bool PvDwgR12FileLoader::seekAddr(std::uint32_t address, const wchar_t *)
{
    requireInFile(address, 0);
    if (PvStreamBuf *s = stream())
        (void)s->seek(address, PvIO::eSeekBegin);
    return true;
}

void PvDwgR12FileLoader::checkCrcInfo(const wchar_t *) {}

// Turns a record index of the file into an object id. The ids noted while the tables were loaded
// come first; if they give none, the record at that place in the database's own table is tried.
// The id is null when both fail.
void PvDwgR12FileLoader::getRecordId(PvDwgR12TableRecordType type, int index, KtDbObjectId &id)
{
    id = KtDbObjectId();
    if (type <= kR12SymbolTableRecord || type >= kR12TableRecordTypes || index < 0)
        return;
    PvDwgR12IOContext::TableInfo &info = m_ctx.tables[type];
    if (static_cast<std::size_t>(index) < info.ids.size()) {
        // Looking a record up counts as using it: purgeByFlag keeps a record with the deleted flag
        // if this mark is set.
        info.used[static_cast<std::size_t>(index)] = true;
        id = info.ids[static_cast<std::size_t>(index)];
    }
    if (!id.isNull() || !database())
        return;
    const KtDbObjectId tableId = (database()->*m_TableMap[type].tableId)();
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, tableId, KtDb::kForRead) != Tavo::eOk || !object)
        return;
    if (auto *table = KtDbSymbolTable::cast(object))
        (void)table->getAtIndex(index, id);
    (void)object->close();
}

void PvDwgR12FileLoader::readStringR12(PvR12DwgFiler *filer, KtString &text, int n)
{
    text = KtString();
    if (!filer || n <= 0)
        return;
    // The extra zero byte ends the text when all n bytes are filled. All n bytes are asked for
    // whatever the text length, so a 32-byte field holding WALL still takes 32 bytes.
    std::vector<char> bytes(static_cast<std::size_t>(n) + 1, '\0');
    (void)filer->readBytes(bytes.data(), static_cast<unsigned int>(n));
    text = pvR12DwgText(database(), bytes.data(), std::strlen(bytes.data()));
}

PvDwgR12Loader::PvDwgR12Loader() = default;

// The CRC wrapper made in startDbLoading belongs to this object. Deleting a null pointer does
// nothing, which covers loads without the full CRC check.
PvDwgR12Loader::~PvDwgR12Loader()
{
    delete m_pCrcStream;
}

Tavo::ErrorStatus PvDwgR12Loader::startDbLoading(KtDbDatabase *database,
                                                 KtDbHostApplicationProgressMeter *meter)
{
    // The wrapper goes in before the base reads the version text, so that those bytes pass through
    // it too. The test of m_pCrcStream keeps a second start from wrapping the stream twice.
    if (s_pServices != nullptr && s_pServices->doFullCRCCheck() && m_pCrcStream == nullptr
        && stream() != nullptr) {
        auto *crc = new PvStreamWithCrc16(stream());
        crc->setCrc(0);
        m_pCrcStream = crc;
        setStream(crc);
    }
    // Cleared first, so that an exception from the base leaves it false and endDbLoading does not
    // try to load.
    m_started = false;
    const Tavo::ErrorStatus es = PvDwgR12FileLoader::startDbLoading(database, meter);
    m_started = es == Tavo::eOk;
    return es;
}

Tavo::ErrorStatus PvDwgR12Loader::endDbLoading()
{
    if (!m_started)
        return KtDbFilerController::endDbLoading();
    // Cleared before the load, so that a second call does not read the file again.
    m_started = false;
    pmStart(L"Loading DWG file...");
    pmSetLimit(100);
    Tavo::ErrorStatus es = Tavo::eOk;
    try {
        es = loadFile();
    } catch (...) {
        // On this way out the base's endDbLoading is not reached, so the meter has to be stopped
        // here.
        pmStop();
        throw;
    }
    // The base stops the meter.
    (void)KtDbFilerController::endDbLoading();
    return es;
}

// Gives the paper-space layout its paper, then looks for a current paper-space viewport if the
// header has none. An open that fails raises no error; the work that depends on it is left out.
void PvDwgR12Loader::completePaperSpace(KtDbDatabase *db)
{
    const KtDbSymbolUtilities::Services *names = ktdbGetSymbolSvc();
    KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
    if (!imp || !names)
        return;
    KtDbBlockTableRecord *space = nullptr;
    if (ktdbOpenObjectAs(names->blockPaperSpaceId(db), space, KtDb::kForRead) != Tavo::eOk)
        return;
    const KtDbObjectId layoutId = space->getLayoutId();
    (void)space->close();
    KtDbLayout *layout = nullptr;
    if (ktdbOpenObjectAs(layoutId, layout, KtDb::kForWrite) == Tavo::eOk) {
        // These files keep the paper of paper space as the header's limits and no plot
        // settings.
        if (auto *settings =
                    static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout)))
            settings->takePaperFromHeaderLimits();
        (void)layout->close();
    }

    // The file names no current paper-space viewport: a drawing shown in paper space is on
    // its sheet, viewport 1.
    if (!imp->headerVar().topvpind().isNull())
        return;
    KtDbVXTable *table = nullptr;
    if (db->getVXTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return;
    KtDbVXTableIterator *walk = nullptr;
    if (table->newIterator(walk, true, true) != Tavo::eOk)
        walk = nullptr;
    // Frees the iterator on each way out, the return inside the loop included; with a null
    // iterator the loop does not run.
    std::unique_ptr<KtDbVXTableIterator> records(walk);
    (void)table->close();
    for (; records && !records->done(); records->step()) {
        KtDbVXTableRecord *record = nullptr;
        if (records->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
            continue;
        const KtDbObjectId recordId = record->objectId();
        const KtDbObjectId viewportId = record->viewportEntityId();
        (void)record->close();
        KtDbViewport *viewport = nullptr;
        if (viewportId.isNull()
            || ktdbOpenObjectAs(viewportId, viewport, KtDb::kForRead) != Tavo::eOk)
            continue;
        const bool sheet = viewport->number() == 1;
        (void)viewport->close();
        if (sheet) {
            // The header gets the id of the VX record, not that of the viewport entity. The first
            // record whose viewport has number 1 decides, and without one the variable stays null.
            imp->headerVar()._settopvpind(recordId);
            return;
        }
    }
}
