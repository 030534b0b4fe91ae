/*
 * Creates a document's database, either as a new drawing with metric defaults or from a DWG or DXF
 * file, and makes it the document's, the current and the host's working database.
 * ktdbCreateDatabase picks the creator, and runCreator takes it through startLoad, the load
 * itself, abortFailLoad after a failure, and endLoad. The creators share the active document's
 * data, which holds the pending file handle and the load status. Default and DWG loads finish in
 * doPostDbLoad, while the DXF load does its own closing steps. After a failure the database must
 * be unhooked from document, file handle and host before it is deleted.
 */
#include "TavoDbCreator.h"

#include "KtDbDatabase.h"
#include "KtDbDate.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbFilesUtil.h"
#include "KtDbGlobals.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbObjectPointer.h"
#include "KtDbTableStyle.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbXrefResolve.h"
#include "KtDwgFileHandle.h"
#include "KtEditorImp.h"
#include "KtGePoint2d.h"
#include "KtRxModuleGlobal.h"
#include "PvException.h"
#include "PvMorvaResource.h"
#include "TavoActiveDocument.h"
#include "TavoDbLoader.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoFlatUtil.h"
#include "TavoInternalServices.h"

#include <string>

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"

namespace {

// Drawing-init modes the creators act on.
constexpr int kModeDwgReady = 8;
// This mode selects the file creator even without a pending handle, since a DXF is read by the
// document's name.
constexpr int kModeDxf = 9;
// With a pending file this mode loads it as the start of a new drawing: the file's version is not
// recorded and no open message is printed.
constexpr int kModeNewDrawing = 11;
constexpr int kModeStartupDialog = 13;

constexpr unsigned int kTextReadOnly = 1210;
constexpr unsigned int kTextOpenFile = 1231;

constexpr int kFileTypeReadOnly = 0x8000;
// Any nonzero _dbmod counts as modified for tavoAutoSaveIfDue, so a recovered drawing is due for
// autosave even before it is edited.
constexpr std::int32_t kDbModRecovered = 64;

const wchar_t kRecomposeDataKey[] = L"ACDB_RECOMPOSE_DATA";
const wchar_t kMetricDimStyle[] = L"ISO-25";

KtDbGlobals *workingGlobals()
{
    // The default globals step in when there are no host services or they have no working globals,
    // because startLoad and endLoad use the result without a null test.
    KtDbGlobals *globals = s_pServices ? s_pServices->workingGlobals() : nullptr;
    return globals ? globals : getDefaultGlobals();
}

TavoInternalServices *internalServices()
{
    return s_pServices ? s_pServices->tavoInternalServices() : nullptr;
}

void makeWorkingDatabase(KtDbDatabase *db)
{
    if (s_pServices && s_pServices->workingDatabase() != db)
        s_pServices->setWorkingDatabase(db);
}

/// Makes the current database null and clears the space block ids of data; nothing without a
/// current database.
void releaseCurrentDatabase(TavoDocData *data)
{
    if (!tavoGetCurrentDatabase())
        return;
    // This only lets go of the database and deletes nothing; deleteDatabase does that. The space
    // block ids belong to the released database, so they are cleared together with it.
    tavoSetCurrentDatabase(nullptr);
    if (data) {
        data->setModelSpaceBlockId(KtDbObjectId::kNull);
        data->setPaperSpaceBlockId(KtDbObjectId::kNull);
    }
}

/// The name of a file version as the open message shows it: "2013 DWG", "R14 DXF"; empty for a
/// version without a name.
std::wstring versionName(int version, const wchar_t *kind)
{
    const wchar_t *name = nullptr;
    // The kind brings its own leading space, so 31 with " DWG" gives "2013 DWG". An unlisted
    // version gives an empty string, not the kind alone.
    switch (version) {
    case 16:
        name = L"R12";
        break;
    case 21:
        name = L"R14";
        break;
    case 23:
        name = L"2000";
        break;
    case 25:
        name = L"2004";
        break;
    case 27:
        name = L"2007";
        break;
    case 29:
        name = L"2010";
        break;
    case 31:
        name = L"2013";
        break;
    default:
        return std::wstring();
    }
    return std::wstring(name) + kind;
}

void printOpenMessage(int version, const wchar_t *kind)
{
    const KtString format = pvGetMorvaResourceString(kTextOpenFile);
    const std::wstring name = versionName(version, kind);
    (void)ktutPrintf(format.kwszPtr(), name.c_str());
}

/// Evaluates the fields of db when its header asks for it on load.
void evaluateFieldsOnLoad(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    // Only the lowest bit of the setting is tested here. The result of the evaluation is dropped,
    // so fields that fail do not stop the load.
    if (imp && (imp->headerVar().fieldEval() & 1) != 0)
        (void)db->evaluateFields(1, nullptr, nullptr, nullptr, nullptr);
}

void setHatchPatternName(TavoDocData *data, KtDbDatabase *db)
{
    if (data && db)
        data->_hatchPatternName = db->measurement() != KtDb::kEnglish ? L"ANGLE" : L"ANSI31";
}

/// The current dimension style of db. A new default database has an empty dimension-style
/// table and no current style: the metric standard style is added and made current then, so that
/// a new drawing has a style to take the metric values.
KtDbObjectId currentDimStyle(KtDbDatabase *db)
{
    // A style that is already current is returned untouched. If none can be found or made, the id
    // stays null, and resetDimStyleToDefault then fails to open it and changes nothing.
    KtDbObjectId id = db->dimstyle();
    if (!id.isNull())
        return id;
    KtDbDimStyleTable *table = nullptr;
    if (db->getDimStyleTable(table, KtDb::kForWrite) != Tavo::eOk || !table)
        return id;
    // An existing ISO-25 is taken as it is; a record is made only when the table lacks one.
    if (table->getAt(kMetricDimStyle, id) != Tavo::eOk) {
        auto *record = new KtDbDimStyleTableRecord;
        // Once add succeeds the table owns the record and it is only closed. Before that it still
        // belongs to this function, so a failed name or add has to delete it.
        if (record->setName(kMetricDimStyle) == Tavo::eOk && table->add(id, record) == Tavo::eOk) {
            (void)record->close();
        } else {
            delete record;
            id = KtDbObjectId::kNull;
        }
    }
    (void)table->close();
    if (!id.isNull())
        (void)db->setDimstyle(id);
    return id;
}

} // namespace

// Base creator -------------------------------------------------------------------------------

void TavoDbCreator::startLoad(int mode, const wchar_t *loadText)
{
    // A meter is made only when none is at work. endLoad deletes the one it finds in the globals,
    // so each startLoad needs its endLoad.
    if (!workingGlobals()->progressMeter() && s_pServices)
        s_pServices->setWorkingProgressMeter(s_pServices->newProgressMeter());
    m_pDocData = GetTavoAppCtxActiveDocData();
    // The status is cleared so that a code left by an earlier load is not taken for this one's.
    if (m_pDocData)
        m_pDocData->_loadStatus = 0;
    m_started = 1;
    m_pLoadText = loadText;
    m_mode = mode;
}

void TavoDbCreator::endLoad()
{
    KtDbGlobals *globals = workingGlobals();
    KtDbHostApplicationProgressMeter *meter = globals->progressMeter();
    if (!meter)
        return;
    // The meter is stopped and taken out of the globals before it is deleted, so the globals do
    // not point to a dead object.
    meter->stop();
    globals->setProgressMeter(nullptr);
    delete meter;
}

void TavoDbCreator::abortFailLoad()
{
    if (m_pDocData) {
        // A missing NLS file clears the status, the two security codes are kept as they are, and
        // every other value becomes 1.
        const std::int16_t status = m_pDocData->_loadStatus;
        if (status == Tavo::eNLSFileNotAvailable)
            m_pDocData->_loadStatus = 0;
        else if (status != Tavo::eSecErrorCipherNotSupported
                 && status != Tavo::eSecErrorDecryptingData)
            m_pDocData->_loadStatus = 1;
    }

    // Both facts are taken now because m_pDatabase is null by the time they are tested at the end.
    const bool hadInputFile = m_pDatabase && m_pDatabase->inputFiler();
    const bool noDatabase = !m_pDatabase;

    if (KtDbDatabase *current = tavoGetCurrentDatabase()) {
        releaseCurrentDatabase(m_pDocData);
        // The creator's own database is deleted below; any other current database belongs to
        // someone else and is only let go.
        if (current != m_pDatabase)
            m_pDatabase = nullptr;
    }
    // The document drops its pointer before the database is deleted, so it cannot reach a dead
    // one.
    if (m_pDocument)
        m_pDocument->SetDatabase(nullptr);
    deleteDatabase();

    if ((hadInputFile || noDatabase) && m_loadStatus == Tavo::eOk) {
        if (m_pDocData)
            m_pDocData->_pendingDwgFile = nullptr;
    } else {
        if (m_pDocument)
            m_pDocument->CloseCurrentFileHandle();
        m_loadStatus = Tavo::eOk;
    }
}

// The base adds nothing here. The default creator uses this step of doPostDbLoad to put in its
// metric values.
void TavoDbCreator::initDefDb() {}

bool TavoDbCreator::verifyRead()
{
    return true;
}

void TavoDbCreator::deleteDatabase()
{
    if (!m_pDatabase)
        return;
    if (m_pDocument)
        m_pDocument->detachDatabaseLock(m_pDatabase);
    // The pending handle belongs to the document, which closes it; the database must not.
    KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase);
    // Only an input filer that is the pending handle itself is detached. Without this, both the
    // database and the document would close the same file.
    if (imp && m_pDocData && m_pDocData->_pendingDwgFile
        && m_pDatabase->inputFiler() == m_pDocData->_pendingDwgFile)
        imp->detachInputFile();
    // A database that was made the working one before the load failed must not stay behind as
    // the host's working database once it is gone.
    if (s_pServices && s_pServices->workingDatabase() == m_pDatabase)
        s_pServices->setWorkingDatabase(nullptr);
    delete m_pDatabase;
    // The null makes a second call do nothing. That happens after a failed DWG load, where
    // doDbLoad has already deleted the database and abortFailLoad calls this again.
    m_pDatabase = nullptr;
}

void TavoDbCreator::updateTime()
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(tavoGetCurrentDatabase());
    if (!imp)
        return;
    KtDbHeaderVar &header = imp->headerVar();
    // In these two modes a drawing that has a creation date keeps its times, and one whose Julian
    // day is 0 is stamped with the present. In other modes the drawing counts as new: the editing
    // time and the user timer start from zero.
    if (m_mode == kModeDwgReady || m_mode == kModeDxf) {
        if (header.tducreate().julianDay() != 0)
            return;
    } else {
        const KtDbDate zero(KtDbDate::kInitZero);
        (void)header._setTddInDwg(&zero);
        (void)header._setTddUsrTimer(&zero);
    }
    // One value serves for both, so creation and last update are exactly equal in a newly stamped
    // drawing.
    const KtDbDate now(KtDbDate::kInitUniversalTime);
    (void)header._setTduCreate(&now);
    (void)header._setTduUpdate(&now);
}

bool TavoDbCreator::doPostDbLoad()
{
    KtDbDatabase *current = tavoGetCurrentDatabase();
    if (!current)
        return false;
    // The current database becomes the working one first, so the steps below run with the host
    // pointing at the same database.
    makeWorkingDatabase(current);
    current->disableUndoRecording(false);
    updateTime();
    initDefDb();
    // This follows initDefDb because the pattern depends on the measurement. A new default drawing
    // has been switched to metric by then and gets ANGLE.
    setHatchPatternName(m_pDocData, current);
    (void)ktdbResolveCurrentXRefs(current, true, false);
    // A false here fails the whole load, and runCreator then calls abortFailLoad on a database
    // that is already current.
    if (!verifyRead())
        return false;
    discardComposeDictData();
    return true;
}

void TavoDbCreator::discardComposeDictData()
{
    if (!m_pDatabase)
        return;
    KtDbDictionary *dictionary = nullptr;
    // The dictionary is opened for writing and has to be closed again on the way out. The result
    // of the removal is dropped, so a drawing without the entry is no error.
    if (m_pDatabase->getNamedObjectsDictionary(dictionary, KtDb::kForWrite) != Tavo::eOk
        || !dictionary)
        return;
    (void)dictionary->remove(kRecomposeDataKey);
    (void)dictionary->close();
}

void TavoDbCreator::tavoChangeFont() {}

// Default creator ----------------------------------------------------------------------------

bool TavoDbByDefaultCreator::doDbLoad()
{
    // The order matters: without a document no database is made. The flag tells abortFailLoad that
    // the creator never received a database, so it takes the short way through CreateDbFailure.
    if (!m_pDocument || !ktdbCreateCurrentDb() || !s_pServices) {
        m_defaultFailed = true;
        return false;
    }
    // The new database is the working one; it becomes the creator's, the document's and the
    // current database.
    m_pDatabase = s_pServices->workingDatabase();
    m_pDocument->attachDatabaseLock(m_pDatabase);
    m_pDocument->SetDatabase(m_pDatabase);
    tavoSetCurrentDatabase(m_pDatabase);
    m_defaultFailed = false;
    return doPostDbLoad();
}

bool TavoDbByDefaultCreator::doDbDxfLoad()
{
    // A default drawing has no file to read. ktdbCreateDatabase sends the DXF mode to the file
    // creator, so runCreator does not come here from there.
    return false;
}

void TavoDbByDefaultCreator::abortFailLoad()
{
    if (!m_defaultFailed) {
        TavoDbCreator::abortFailLoad();
        return;
    }
    CreateDbFailure(m_started != 0);
}

void TavoDbByDefaultCreator::CreateDbFailure(bool release)
{
    if (m_pDocument)
        m_pDocument->CloseCurrentFileHandle();
    // The current database is released only if startLoad ran, since m_pDocData is set there.
    if (release)
        releaseCurrentDatabase(m_pDocData);
}

void TavoDbByDefaultCreator::initDefDb()
{
    // In other modes the new database keeps the values its constructor gave it.
    if (m_mode == kModeNewDrawing || m_mode == kModeStartupDialog)
        SetDefautDatabase(m_pDatabase);
}

void TavoDbByDefaultCreator::SetDefautDatabase(KtDbDatabase *db)
{
    // db must be the creator's own database: setDrawingExt and initMisc write to m_pDatabase,
    // while the other settings go to db.
    if (!db)
        return;
    (void)db->setCeltscale(1.0);
    (void)db->setLtscale(1.0);
    // The limits are a landscape A3 sheet in millimetres, 420 by 297.
    setDrawingExt(KtGePoint2d(0.0, 0.0), KtGePoint2d(420.0, 297.0));
    (void)db->setSketchinc(1.0);
    (void)db->setTracewid(1.0);

    resetDimStyleToDefault(currentDimStyle(db));
    resetTableStyleToDefault(db->tablestyle());
    resetMLeaderStyleToDefault(db->mleaderstyle());

    initMisc(false);
    (void)db->setMeasurement(KtDb::kMetric);
    (void)db->setInsunits(KtDb::kUnitsMillimeters);

    KtDbObjectPointer<KtDbTextStyleTableRecord> style;
    if (style.open(db->textstyle(), KtDb::kForRead) != Tavo::eOk)
        return;
    // This is read after initMisc, which has set the text size to 2.5, so the text style's prior
    // size ends up as 2.5 as well.
    const double size = db->textsize();
    // A NaN prior size compares unequal and is replaced too.
    if (!(style->priorSize() == size)) {
        // The style is open for reading only and is upgraded just when the size differs. Undo
        // recording is turned off first, so the change leaves no undo step on the style.
        style->disableUndoRecording(true);
        if (style->upgradeOpen() == Tavo::eOk)
            (void)style->setPriorSize(size);
    }
}

void TavoDbByDefaultCreator::resetDimStyleToDefault(const KtDbObjectId &id)
{
    KtDbObjectPointer<KtDbDimStyleTableRecord> style;
    // A null id, as currentDimStyle may return, fails here and leaves the drawing without these
    // values. Otherwise the style gets the name ISO-25 whatever it was called before.
    if (style.open(id, KtDb::kForWrite) != Tavo::eOk)
        return;
    (void)style->setName(kMetricDimStyle);
    (void)style->setDimzin(8);
    (void)style->setDimtzin(8);
    (void)style->setDimtofl(true);
    (void)style->setDimtoh(false);
    (void)style->setDimdec(2);
    (void)style->setDimtdec(2);
    (void)style->setDimtad(1);
    (void)style->setDimtih(false);
    (void)style->setDimtolj(0);
    (void)style->setDimlunit(2);
    (void)style->setDimdsep(L',');
    (void)style->setDimaltd(3);
    (void)style->setDimalttd(3);
    (void)style->setDimaltf(0.03937007874016);
    (void)style->setDimaltu(2);
    (void)style->setDimcen(2.5);
    (void)style->setDimasz(2.5);
    (void)style->setDimtxt(2.5);
    (void)style->setDimexe(1.25);
    (void)style->setDimdli(3.75);
    (void)style->setDimgap(0.625);
    (void)style->setDimexo(0.625);
    // The database holds its own copy of the dimension settings. Copying the style into it keeps
    // the two from differing, which would show as overrides of the style.
    if (KtDbDatabase *db = style->database())
        (void)db->setDimstyleData(style.object());
}

void TavoDbByDefaultCreator::resetTableStyleToDefault(const KtDbObjectId &id)
{
    KtDbObjectPointer<KtDbTableStyle> style;
    if (style.open(id, KtDb::kForWrite) != Tavo::eOk)
        return;
    (void)style->setHorzCellMargin(1.5);
    (void)style->setVertCellMargin(1.5);
    // Row types: 1 data, 2 title, 4 header.
    (void)style->setTextHeight(4.5, 5);
    (void)style->setTextHeight(6.0, 2);
    // The row types in the calls above are added up: 5 is 1 + 4, so data and header rows share the
    // height 4.5 and only the title gets 6.0. The loop sets the margins again for each cell style
    // by name.
    for (const wchar_t *cell : {L"_DATA", L"_TITLE", L"_HEADER"}) {
        (void)style->setMargin(KtDb::kCellMarginLeft, 1.5, cell);
        (void)style->setMargin(KtDb::kCellMarginTop, 1.5, cell);
    }
}

void TavoDbByDefaultCreator::resetMLeaderStyleToDefault(const KtDbObjectId &id)
{
    KtDbObjectPointer<KtDbMLeaderStyle> style;
    if (style.open(id, KtDb::kForWrite) != Tavo::eOk)
        return;
    (void)style->setArrowSize(4.0);
    (void)style->setDoglegLength(8.0);
    (void)style->setBreakSize(3.75);
    (void)style->setLandingGap(2.0);
    (void)style->setTextHeight(4.0);
}

void TavoDbByDefaultCreator::setDrawingExt(const KtGePoint2d &min, const KtGePoint2d &max)
{
    // Paper space and model space get the same limits.
    if (!m_pDatabase)
        return;
    (void)m_pDatabase->setPlimmin(min);
    (void)m_pDatabase->setPlimmax(max);
    (void)m_pDatabase->setLimmin(min);
    (void)m_pDatabase->setLimmax(max);
}

void TavoDbByDefaultCreator::initMisc(bool imperial)
{
    // The metric branch is the one SetDefautDatabase uses: multiline scale 20.0 and text size 2.5.
    if (!m_pDatabase)
        return;
    (void)m_pDatabase->setChamfera(0.0);
    (void)m_pDatabase->setChamferb(0.0);
    (void)m_pDatabase->setChamferc(0.0);
    (void)m_pDatabase->setFilletrad(0.0);
    (void)m_pDatabase->setCmlscale(imperial ? 1.0 : 20.0);
    (void)m_pDatabase->setTextsize(imperial ? 0.2 : 2.5);
}

// File creator -------------------------------------------------------------------------------

bool TavoDbByFileCreator::doDbLoad()
{
    // The handle stays the document's property throughout. The failure paths below close it
    // through the document, after deleteDatabase has detached it from the database.
    KtDwgFileHandle *handle = m_pDocData ? m_pDocData->_pendingDwgFile : nullptr;
    if (!m_pDocument || !handle) {
        if (m_pDocData)
            m_pDocData->_loadStatus = Tavo::eInvalidInput;
        m_loadStatus = static_cast<Tavo::ErrorStatus>(-1);
        return false;
    }
    int version = 0;
    int release = 0;
    (void)handle->getDwgVersion(version, release);

    // The database is made without default contents, because the file supplies them.
    m_pDatabase = new KtDbDatabase(false, false);
    m_pDocument->attachDatabaseLock(m_pDatabase);
    const TavoDbLoaderCtx context;
    m_loadStatus = TavoDbLoader().loadDb(m_pDatabase, handle, context);
    if (TavoInternalServices *internal = internalServices()) {
        if (internal->RecoverCmdFixed())
            m_pDocData->_dbmod = kDbModRecovered;
    }
    if (m_loadStatus != Tavo::eOk) {
        // The reason is kept in m_failure as well, because abortFailLoad resets m_loadStatus
        // before runCreator asks for the failure.
        m_failure = m_loadStatus;
        m_pDocData->_loadStatus = static_cast<std::int16_t>(m_loadStatus);
        deleteDatabase();
        m_pDocument->CloseCurrentDwgFileHandle();
        return false;
    }

    KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase);
    // A file opened as the start of a new drawing passes this by, so the new drawing does not take
    // over the file's version.
    if (m_mode != kModeNewDrawing) {
        imp->setOriginalFileVersion(version, release);
        printOpenMessage(version, L" DWG");
    }
    bool loaded = true;
    // Reading the objects can throw. Catching it here lets the half-read database be deleted and
    // the file closed before the failure is returned.
    try {
        (void)imp->loadAllObjectFromDisk(handle);
    } catch (const PvErrorStatus &error) {
        loaded = false;
        m_failure = error.errorType();
    } catch (...) {
        loaded = false;
    }
    if (!loaded) {
        // An exception without a status of its own gets a general read error, so the caller does
        // not see eOk beside a failed load.
        if (m_failure == Tavo::eOk)
            m_failure = Tavo::eDwgObjectImproperlyRead;
        m_pDocData->_loadStatus = Tavo::eInvalidInput;
        deleteDatabase();
        m_pDocument->CloseCurrentDwgFileHandle();
        m_loadStatus = static_cast<Tavo::ErrorStatus>(-1);
        return false;
    }

    // The database becomes current only after all objects are read, so the failures above never
    // leave a deleted database as the current one.
    tavoSetCurrentDatabase(m_pDatabase);
    m_pDocument->SetDatabase(tavoGetCurrentDatabase());
    evaluateFieldsOnLoad(m_pDatabase);
    // The false leaves the file itself open, because verifyRead still has to decide whether the
    // document keeps the handle.
    if (const Tavo::ErrorStatus closed = m_pDatabase->closeInput(false); closed != Tavo::eOk) {
        m_failure = closed;
        return false;
    }
    return doPostDbLoad();
}

bool TavoDbByFileCreator::doDbDxfLoad()
{
    if (!m_pDocument) {
        m_loadStatus = static_cast<Tavo::ErrorStatus>(-1);
        return false;
    }
    m_pDatabase = new KtDbDatabase(false, false);
    m_pDocument->attachDatabaseLock(m_pDatabase);

    const KtString name = m_pDocument->GetDocumentNameStr();
    Tavo::ErrorStatus es = Tavo::eOk;
    TavoInternalServices *internal = internalServices();
    if (internal && internal->isRecovering()) {
        // The recovery request is cleared before the audit, so it covers this one file and the
        // next DXF is read the normal way.
        internal->setIsRecovering(false);
        es = ktdbAuditDxfFile(m_pDatabase, name.kwszPtr(), 1, true, true, nullptr);
    } else {
        es = m_pDatabase->dxfIn(name.kwszPtr(), nullptr);
    }
    if (es != Tavo::eOk) {
        m_failure = es;
        m_loadStatus = static_cast<Tavo::ErrorStatus>(-1);
        deleteDatabase();
        m_pDocument->CloseCurrentDxfFileHandle();
        return false;
    }

    printOpenMessage(m_pDatabase->originalFileVersion(), L" DXF");
    tavoSetCurrentDatabase(m_pDatabase);
    m_pDocument->SetDatabase(m_pDatabase);
    evaluateFieldsOnLoad(m_pDatabase);
    if (KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase))
        (void)imp->buildVXTableAssocLayout();

    // From here on the steps match doPostDbLoad, but without verifyRead and
    // discardComposeDictData, so no read-only mark is set for a DXF.
    makeWorkingDatabase(m_pDatabase);
    m_pDatabase->disableUndoRecording(false);
    updateTime();
    initDefDb();
    setHatchPatternName(m_pDocData, m_pDatabase);
    (void)ktdbResolveCurrentXRefs(m_pDatabase, true, false);
    return true;
}

bool TavoDbByFileCreator::verifyRead()
{
    if (!m_pDatabase || m_pDatabase->closeInput(false) != Tavo::eOk)
        return false;
    // An unnamed drawing, such as one started from another file, will not be saved back to that
    // file and must not hold it open.
    if (!m_pDocument->IsNamedDrawing()) {
        m_pDocument->CloseCurrentDwgFileHandle();
        return true;
    }
    KtDwgFileHandle *handle = m_pDocData ? m_pDocData->_pendingDwgFile : nullptr;
    // A writable handle stays open with the document. Anything else is closed below, and the
    // drawing is marked read-only in both its caption and its file type.
    if (handle && handle->isWriteable())
        return true;

    m_pDocument->CloseCurrentDwgFileHandle();
    std::wstring caption;
    if (CKtUiPathname *name = m_pDocument->GetDocumentName()) {
        CStdStr<wchar_t> path;
        if (name->GetFullPath(path))
            caption = path.c_str();
    }
    // If no full path can be had, the caption consists of the read-only text alone.
    caption += pvGetMorvaResourceString(kTextReadOnly).kwszPtr();
    m_pDocument->UpdateDrawingCaption(caption.c_str());
    // The flag is added to the type, so the other bits of the type are kept.
    m_pDocument->SetDocumentFileType(m_pDocument->GetDocumentFileType() | kFileTypeReadOnly);
    return true;
}

// Creating a database ------------------------------------------------------------------------

namespace {

template <class Creator>
int runCreator(Creator &creator, int mode, const wchar_t *loadText, Tavo::ErrorStatus *failure)
{
    // endLoad runs after success and failure alike, since the progress meter has to go in both
    // cases. The failure is read only after abortFailLoad, so it must be held in a field that the
    // abort leaves alone.
    creator.startLoad(mode, loadText);
    const bool loaded = mode == kModeDxf ? creator.doDbDxfLoad() : creator.doDbLoad();
    if (!loaded)
        creator.abortFailLoad();
    creator.endLoad();
    if (failure)
        *failure = loaded ? Tavo::eOk : creator.failure();
    return loaded ? 0 : -1;
}

} // namespace

int ktdbCreateDatabase(CTavoDwgDoc *document, int mode, const wchar_t *loadText,
                       Tavo::ErrorStatus *failure)
{
    // If there is no active document either, the creators still run and refuse the load themselves
    // because their document is null.
    if (!document) {
        ITavoAppInterface *app = GetTavoAppInterface();
        document = app ? app->ActiveTavoDocument() : nullptr;
    }
    // The pending handle is looked up in the active document's data even when another document is
    // passed, so the caller should pass the active one.
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (mode == kModeDxf || (data && data->_pendingDwgFile)) {
        TavoDbByFileCreator creator(document);
        return runCreator(creator, mode, loadText, failure);
    }
    TavoDbByDefaultCreator creator(document);
    return runCreator(creator, mode, loadText, failure);
}

// Small functions around the current database -------------------------------------------------

KtDbDatabase *ktdbSetCurrentDatabase(KtDbDatabase *db)
{
    // The former database is returned, not deleted, so the caller can put it back later.
    KtDbDatabase *former = tavoGetCurrentDatabase();
    tavoSetCurrentDatabase(db);
    return former;
}

void ktdbMakeDatabaseCurrent(KtDbDatabase *db)
{
    tavoSetCurrentDatabase(db);
}

void ktdbReleaseCurrentDb()
{
    releaseCurrentDatabase(GetTavoAppCtxActiveDocData());
}

bool ktdbCreateCurrentDb()
{
    if (KtDbDatabase *current = tavoGetCurrentDatabase()) {
        // The editor's reactors hear of the closing while the database is still the current one;
        // after the release they could no longer reach it that way.
        if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
            editor->fire_beginClose(current);
        releaseCurrentDatabase(GetTavoAppCtxActiveDocData());
    }
    // Without host services nothing would hold the new database.
    if (!s_pServices)
        return false;
    KtDbDatabase *db = nullptr;
    // A constructor that throws is turned into false. The former current database has already been
    // released by then and is not put back.
    try {
        db = new KtDbDatabase(true, false);
    } catch (...) {
        return false;
    }
    // The new database is only the host's working one at this point.
    // TavoDbByDefaultCreator::doDbLoad fetches it from there and makes it the current one.
    makeWorkingDatabase(db);
    return true;
}

bool ktdbCloseDatabaseInput(KtDbDatabase *db, bool closeFile)
{
    // A null database gives false, just like a failed close.
    return db && db->closeInput(closeFile) == Tavo::eOk;
}

KtDbHeaderVar *activeHeader()
{
    return tavoGetCurrentHeaderVar();
}

void ktdbMarkCurDwgAsEmpty() {}

void AddTextshxname(TavoTextshxMap &map, const KtString &key, const KtString &value)
{
    (void)map.emplace(key, value);
}

bool FindTextshxname(const TavoTextshxMap &map, const KtString &key)
{
    return map.find(key) != map.end();
}
