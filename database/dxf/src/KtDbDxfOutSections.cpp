// The DXF writer's file loop and its sections after HEADER.
#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbArc.h"
#include "KtDbArcDimension.h"
#include "KtDbAttribute.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbClassDictionary.h"
#include "KtDbCurveImp.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimension.h"
#include "KtDbDimensionImp.h"
#include "KtDbDxfOutController.h"
#include "KtDbDxfOutFiler.h"
#include "KtDbDxfOutStream.h"
#include "KtDbEllipse.h"
#include "KtDbEntity.h"
#include "KtDbEntityImp.h"
#include "KtDbFace.h"
#include "KtDbFcf.h"
#include "KtDbFunctions.h"
#include "KtDbHandleTable.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTable.h"
#include "KtDbMLeader.h"
#include "KtDbMText.h"
#include "KtDbMline.h"
#include "KtDbObjectIterator.h"
#include "KtDbPoint.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolygonMesh.h"
#include "KtDbPolyline.h"
#include "KtDbProxyConversion.h"
#include "KtDbProxyEntity.h"
#include "KtDbRText.h"
#include "KtDbRadialDimensionLarge.h"
#include "KtDbRegAppTable.h"
#include "KtDbShape.h"
#include "KtDbSolid.h"
#include "KtDbSpline.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTrace.h"
#include "KtDbUCSTable.h"
#include "KtDbUndeadEntity.h"
#include "KtDbViewTable.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtRxModuleGlobal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// The first version whose framing groups go through the filer.
constexpr int kDxfOutFirstFilerVersion = 26;
// The versions that carry CLASSES, BLOCK_RECORD and OBJECTS.
constexpr int kDxfOutFirstR13Version = 17;
// The first version that writes THUMBNAILIMAGE and (above it) ACDSDATA.
constexpr int kDxfOutFirstThumbnailVersion = 30;
// Bytes of a preview bitmap per group 310.
constexpr std::size_t kDxfOutThumbnailChunk = 127;
// The sentinel of the binary form without its final NUL, which the stream adds.
const char kDxfOutBinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";

bool dxfOutUserBreak()
{
    return s_pServices && s_pServices->userBreak();
}

// A section writer's failure, carried to the file loop.
struct DxfOutSectionFailure
{
    Tavo::ErrorStatus status;
};

void dxfOutCheck(Tavo::ErrorStatus es)
{
    if (es != Tavo::eOk)
        throw DxfOutSectionFailure{es};
}

// Opens the block record id; eNotThatKindOfClass (closed again) for another object.
Tavo::ErrorStatus dxfOutOpenBlock(KtDbBlockTableRecord *&record, KtDbObjectId id,
                                  KtDb::OpenMode mode)
{
    record = nullptr;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, mode);
    if (es != Tavo::eOk)
        return es;
    record = KtDbBlockTableRecord::cast(object);
    if (!record) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    return Tavo::eOk;
}

} // namespace

Tavo::ErrorStatus KtDbDxfOutController::createDxfOutFileStream()
{
    if (!m_pStream) {
        Tavo::ErrorStatus es = Tavo::eOk;
        m_pStream = KtDbDxfFileOutStream::create(m_fileName.kwszPtr(),
                                                 static_cast<short>(m_precision), &es);
    }
    if (m_pStream && !m_pFiler)
        m_pFiler =
                new KtDbDxfOutFiler(m_pStream, m_pDb, m_precision, m_version, m_maintenanceRelease);
    if (!m_pProgressMeter && s_pServices) {
        m_pProgressMeter = s_pServices->newProgressMeter();
        if (m_pProgressMeter) {
            m_pProgressMeter->setLimit(m_pDb ? m_pDb->approxNumObjects() : 0);
            // The caption names the drawing, as the database knows it.
            std::wstring caption(L"Saving: ");
            const wchar_t *name = nullptr;
            if (m_pDb && m_pDb->getFilename(name) == Tavo::eOk && name && std::wcslen(name) <= 200)
                caption += name;
            m_pProgressMeter->start(caption.c_str());
        }
    }
    if (!m_pStream || !m_pFiler)
        return Tavo::eCreateFailed;
    static_cast<KtDbDxfOutFiler *>(m_pFiler)->setObjectQueue(
            [this](const KtDbObjectId &id, KtDb::ReferenceType kind) {
                queueOwnedObject(id, kind);
            });
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDxfOutController::destroyDxfOutFileStream()
{
    delete m_pFiler;
    m_pFiler = nullptr;
    delete m_pStream;
    m_pStream = nullptr;
    if (m_pProgressMeter) {
        m_pProgressMeter->stop();
        delete m_pProgressMeter;
        m_pProgressMeter = nullptr;
    }
    return Tavo::eOk;
}

void KtDbDxfOutController::queueOwnedObject(const KtDbObjectId &id, KtDb::ReferenceType kind)
{
    m_ownedObjects.append(PvDbTypedId{id, kind});
}

Tavo::ErrorStatus KtDbDxfOutController::writeStreamLabel(int code, const char *label)
{
    return writeSectionLabel(code, label);
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutStream()
{
    if (!m_pDb)
        return Tavo::eNullObjectPointer;
    if (createDxfOutFileStream() != Tavo::eOk || !m_pStream->streamBuf())
        return Tavo::eCreateFailed;

    const int version = static_cast<int>(m_version);
    const std::int32_t fileType = m_precision == -1 ? 2 : 1;
    if (m_precision == -1) {
        m_pStream->setPrecision(-1);
        m_pStream->dxfWrString(kDxfOutBinarySentinel);
        // Readers tell an R12 binary file by its one-byte group codes.
        m_pStream->setOneByteCodes(version < kDxfOutFirstR13Version);
    }

    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(m_pDb);
    imp->setSaveFileType(fileType);
    if (version == 31)
        (void)imp->decomposeSomeObject(m_version);
    else
        (void)imp->decomposeAllObject(m_version);
    // After the conversions, which note the handle seed the drawing goes back to.
    if (version >= kDxfOutFirstR13Version && version <= 23)
        imp->createSummaryInfoForR15();
    imp->setSaveFileType(0);

    // An R12 file names the spaces its own way and leaves out what it cannot hold; the
    // drawing gets its names back whatever the outcome.
    KtDbBlockTableImp *r12Blocks = nullptr;
    KtDbBlockTable *blockTable = nullptr;
    if (version < kDxfOutFirstR13Version
        && m_pDb->getBlockTable(blockTable, KtDb::kForWrite) == Tavo::eOk) {
        r12Blocks = static_cast<KtDbBlockTableImp *>(KtDbSystemInternals::getImpObject(blockTable));
        (void)r12Blocks->prepareR12DxfSave();
        (void)blockTable->close();
    }

    m_pStream->setPrecision(static_cast<short>(m_precision));
    Tavo::ErrorStatus es = Tavo::eOk;
    try {
        collectKeptSubEntities();
        dxfOutCheck(dxfOutHeaderSection());
        if (version >= kDxfOutFirstR13Version)
            dxfOutCheck(dxfOutClassSection());
        (void)dxfOutTableSection();
        dxfOutCheck(dxfOutBlockSection());
        dxfOutCheck(dxfOutEntities());
        if (version >= kDxfOutFirstR13Version)
            dxfOutCheck(dxfOutObjectSection());
        // The data storage comes before the preview, so that a reader that stops at a section
        // it does not know still reads it.
        if (version > kDxfOutFirstThumbnailVersion)
            dxfOutCheck(dxfOutDsDataSection());
        if (m_saveThumbnail && version >= kDxfOutFirstThumbnailVersion)
            dxfOutCheck(dxfOutThumbnailImage());
        m_pStream->dxfWrSimpleLab(0, "EOF");
        m_pStream->flushBuffer();
        es = writeStatus();
    } catch (const DxfOutSectionFailure &failure) {
        es = failure.status;
    }

    if (r12Blocks && m_pDb->getBlockTable(blockTable, KtDb::kForWrite) == Tavo::eOk) {
        static_cast<KtDbBlockTableImp *>(KtDbSystemInternals::getImpObject(blockTable))
                ->restoreAfterR12DxfSave();
        (void)blockTable->close();
    }
    if (es == Tavo::eOk) {
        // Closing the file writes what is held back: its failure is the save's.
        m_pStream->flushBuffer();
        es = m_pStream->writeError();
    }
    (void)destroyDxfOutFileStream();
    return es;
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutClassSection()
{
    Tavo::ErrorStatus es = m_pFiler->writeString(0, KtString("SECTION"));
    if (es == Tavo::eOk)
        es = m_pFiler->writeString(2, KtString("CLASSES"));
    if (es != Tavo::eOk)
        return es;
    if (KtDbClassDictionaryEx *dict =
                KtDbSystemInternals::getImpDatabase(m_pDb)->classDictionary()) {
        es = dict->dxfOut(m_pFiler);
        if (es != Tavo::eOk)
            return es;
    }
    es = m_pFiler->writeString(0, KtString("ENDSEC"));
    return es == Tavo::eOk ? writeStatus() : es;
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutTableSection()
{
    Tavo::ErrorStatus es = writeSectionLabel(0, "SECTION");
    if (es == Tavo::eOk)
        es = writeSectionLabel(2, "TABLES");
    if (es != Tavo::eOk)
        return es;
    (void)writeViewportSymbolTable(m_pDb);
    (void)writeLinetypeSymbolTable(m_pDb);
    (void)writeLayerSymbolTable(m_pDb);
    (void)writeTextStyleSymbolTable(m_pDb);
    (void)writeViewSymbolTable(m_pDb);
    m_pStream->setPrecision(m_precision < 0 ? static_cast<short>(m_precision) : 16);
    (void)writeUCSSymbolTable(m_pDb);
    m_pStream->setPrecision(static_cast<short>(m_precision));
    (void)writeRegAppSymbolTable(m_pDb);
    (void)writeDimStyleSymbolTable(m_pDb);
    if (static_cast<int>(m_version) >= kDxfOutFirstR13Version)
        (void)writeBlockSymbolTable(m_pDb);
    (void)writeSectionLabel(0, "ENDSEC");
    return Tavo::eOk;
}

namespace {

// One symbol table with its records and 0 ENDTAB: the common body of the table writers.
template <class Table>
Tavo::ErrorStatus dxfOutWriteTable(KtDbDatabase *db, KtDbDxfFiler *filer,
                                   const std::function<Tavo::ErrorStatus()> &endTab)
{
    if (!db)
        return Tavo::eNullObjectPointer;
    Table *table = nullptr;
    Tavo::ErrorStatus es = db->getSymbolTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    if (table->dxfOut(filer, true, nullptr) == Tavo::eOk) {
        KtDbSymbolTableIterator *it = nullptr;
        if (table->newIterator(it, true, true) == Tavo::eOk && it) {
            for (; !it->done(); it->step(true, true)) {
                KtDbObjectId id;
                if (it->getRecordId(id) != Tavo::eOk)
                    continue;
                KtDbObject *record = nullptr;
                es = ktdbOpenKtDbObject(record, id, KtDb::kForRead);
                if (es == Tavo::eWasErased || es == Tavo::ePermanentlyErased)
                    continue;
                if (es != Tavo::eOk) {
                    delete it;
                    (void)table->close();
                    (void)endTab();
                    return es;
                }
                // A record that cannot write itself does not stop the table.
                (void)record->dxfOut(filer, true, nullptr);
                es = record->close();
                if (es != Tavo::eOk) {
                    delete it;
                    (void)table->close();
                    return es;
                }
            }
        }
        delete it;
    }
    es = table->close();
    if (es != Tavo::eOk)
        return es;
    es = endTab();
    if (es != Tavo::eOk)
        return es;
    return dxfOutUserBreak() ? Tavo::eUserBreak : Tavo::eOk;
}

} // namespace

#define PV_DXF_OUT_TABLE_WRITER(Function, Table)                                                   \
    Tavo::ErrorStatus KtDbDxfOutController::Function(KtDbDatabase *db)                             \
    {                                                                                              \
        return dxfOutWriteTable<Table>(db, m_pFiler,                                               \
                                       [this] { return writeStreamLabel(0, "ENDTAB"); });          \
    }

PV_DXF_OUT_TABLE_WRITER(writeViewportSymbolTable, KtDbViewportTable)
PV_DXF_OUT_TABLE_WRITER(writeLinetypeSymbolTable, KtDbLinetypeTable)
PV_DXF_OUT_TABLE_WRITER(writeLayerSymbolTable, KtDbLayerTable)
PV_DXF_OUT_TABLE_WRITER(writeTextStyleSymbolTable, KtDbTextStyleTable)
PV_DXF_OUT_TABLE_WRITER(writeViewSymbolTable, KtDbViewTable)
PV_DXF_OUT_TABLE_WRITER(writeUCSSymbolTable, KtDbUCSTable)
PV_DXF_OUT_TABLE_WRITER(writeRegAppSymbolTable, KtDbRegAppTable)
PV_DXF_OUT_TABLE_WRITER(writeDimStyleSymbolTable, KtDbDimStyleTable)
PV_DXF_OUT_TABLE_WRITER(writeBlockSymbolTable, KtDbBlockTable)

#undef PV_DXF_OUT_TABLE_WRITER

Tavo::ErrorStatus KtDbDxfOutController::dxfOutBlockSection()
{
    Tavo::ErrorStatus es = writeSectionLabel(0, "SECTION");
    if (es == Tavo::eOk)
        es = writeSectionLabel(2, "BLOCKS");
    if (es != Tavo::eOk)
        return es;
    KtDbBlockTable *table = nullptr;
    es = m_pDb->getBlockTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    const bool r12 = static_cast<int>(m_version) < kDxfOutFirstR13Version;
    if (r12)
        collectR12Multilines(table);
    es = dxfOutDefBlockTable(table, KtDbBlockTableIteratorImp::kModelSpacePosition, true, false);
    if (es == Tavo::eOk)
        es = dxfOutDefBlockTable(table, KtDbBlockTableIteratorImp::kPaperSpacePosition, true,
                                 false);
    if (es == Tavo::eOk)
        es = dxfOutBlockTable(table);
    if (es == Tavo::eOk && r12)
        es = dxfOutR12MultilineBlocks();
    const Tavo::ErrorStatus closed = table->close();
    if (es != Tavo::eOk)
        return es;
    if (closed != Tavo::eOk)
        return closed;
    return writeSectionLabel(0, "ENDSEC");
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutDefBlockTable(KtDbBlockTable *table, int index,
                                                            bool noEntities, bool noBlockEnds)
{
    KtDbObjectId id;
    if (!table || table->getAtIndex(index, id) != Tavo::eOk || id.isNull())
        return Tavo::eOk; // a drawing without that space writes nothing for it
    KtDbBlockTableRecord *record = nullptr;
    Tavo::ErrorStatus es = dxfOutOpenBlock(record, id, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    es = dxfOutBlockTableRecord(record, noEntities, noBlockEnds);
    const Tavo::ErrorStatus closed = record->close();
    return es != Tavo::eOk ? es : closed;
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutBlockTable(KtDbBlockTable *table)
{
    const int version = static_cast<int>(m_version);
    KtDbBlockTableImp *imp =
            static_cast<KtDbBlockTableImp *>(KtDbSystemInternals::getImpObject(table));
    KtDbObjectId modelSpace;
    (void)table->getAtIndex(KtDbBlockTableIteratorImp::kModelSpacePosition, modelSpace);
    KtDbObjectId paperSpace;
    (void)table->getAtIndex(KtDbBlockTableIteratorImp::kPaperSpacePosition, paperSpace);
    const int count = table->numRecords();
    for (int i = 0; i < count; ++i) {
        KtDbObjectId id;
        if (table->getAtIndex(i, id) != Tavo::eOk || id.isNull() || id.isErased())
            continue;
        if (id == modelSpace || id == paperSpace)
            continue; // written first, from their slots
        if (version < kDxfOutFirstR13Version && imp && imp->isLeftOutOfR12Dxf(id))
            continue;
        KtDbBlockTableRecord *record = nullptr;
        if (dxfOutOpenBlock(record, id, KtDb::kForWrite) != Tavo::eOk)
            continue;
        if (record->isDependent() || (version < 22 && record->isLayout())) {
            (void)record->close();
            continue;
        }
        Tavo::ErrorStatus es = Tavo::eOk;
        if (record->isFromExternalReference()) {
            const wchar_t *path = nullptr;
            (void)record->pathName(path);
            KtString savedPath(path ? path : L"");
            std::vector<wchar_t> local(4096, L'\0');
            const bool remote = s_pServices && !savedPath.isEmpty()
                                && s_pServices->isRemoteFile(savedPath.kwszPtr(), local.data());
            if (remote) {
                local.back() = L'\0';
                (void)record->setPathName(local.data());
            }
            // An R12 BLOCK opens its record to read it: the record is handed over read only
            // while it is written, and opened for write again to take its path back.
            const bool r12 = version < kDxfOutFirstR13Version;
            if (r12)
                (void)record->downgradeOpen();
            es = dxfOutBlockTableRecord(record, true, false);
            if (remote && (!r12 || record->upgradeOpen() == Tavo::eOk))
                (void)record->setPathName(savedPath.kwszPtr());
        } else {
            (void)record->downgradeOpen();
            es = dxfOutBlockTableRecord(record, false, false);
        }
        (void)record->close();
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutBlockTableRecord(KtDbBlockTableRecord *record,
                                                               bool noEntities, bool noBlockEnds)
{
    Tavo::ErrorStatus es = Tavo::eOk;
    if (!noBlockEnds) {
        KtDbBlockBegin *begin = nullptr;
        es = record->openBlockBegin(begin, KtDb::kForRead);
        if (es != Tavo::eOk)
            return es;
        es = begin->dxfOut(m_pFiler, true, nullptr);
        (void)begin->close();
        if (es != Tavo::eOk)
            return es;
    }
    if (!noEntities) {
        KtDbBlockTableRecordIterator *it = nullptr;
        if (record->newIterator(it, true, true) == Tavo::eOk && it) {
            for (; !it->done(); it->step(true, true)) {
                KtDbEntity *entity = nullptr;
                if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
                    continue;
                (void)dxfOutEntity(entity);
                (void)entity->close();
                if (m_pProgressMeter)
                    m_pProgressMeter->meterProgress();
            }
        }
        delete it;
    }
    if (!noBlockEnds) {
        KtDbBlockEnd *end = nullptr;
        es = record->openBlockEnd(end, KtDb::kForRead);
        if (es != Tavo::eOk)
            return es;
        es = end->dxfOut(m_pFiler, true, nullptr);
        (void)end->close();
    }
    return es == Tavo::eOk ? writeStatus() : es;
}

void KtDbDxfOutController::collectKeptSubEntities()
{
    m_keptSubEntities.clear();
    if (static_cast<int>(m_version) >= kDxfOutFirstR13Version)
        m_keptSubEntities = pvDbFindKeptSubEntities(m_pDb, false);
}

namespace {
// The entities an R12 file holds: the kinds it knows (the dimensions of its seven kinds with
// their flat record; the others go before as references to their blocks), and the curves that
// write a polyline in their stead. Placeholders of kept records, whose groups are of the later
// files, and the kinds it does not know are left out of it.
bool dxfOutHasR12Form(const KtDbEntity *entity)
{
    if (KtDbProxyEntity::cast(entity))
        return false;
    static const KtRxClass *const kinds[] = {
            KtDbLine::desc(),        KtDbArc::desc(),        KtDbCircle::desc(),
            KtDbPoint::desc(),       KtDbText::desc(),       KtDbTrace::desc(),
            KtDbSolid::desc(),       KtDb2dPolyline::desc(), KtDbBlockReference::desc(),
            KtDbViewport::desc(),    KtDbPolyline::desc(),   KtDbEllipse::desc(),
            KtDbSpline::desc(),      KtDbFace::desc(),       KtDbPolyFaceMesh::desc(),
            KtDbPolygonMesh::desc(), KtDb3dPolyline::desc(), KtDbDimension::desc(),
            KtDbShape::desc()};
    const KtRxClass *cls = entity->isA();
    return cls && std::any_of(std::begin(kinds), std::end(kinds), [cls](const KtRxClass *kind) {
               return cls->isDerivedFrom(kind);
           });
}

// The dimension kinds an R12 file has no record for: its readers would take them for rotated
// dimensions, so the file holds a reference to the block each draws instead.
bool dxfOutIsR12DimensionReference(const KtDbEntity *entity)
{
    return KtDbArcDimension::cast(entity) != nullptr
           || KtDbRadialDimensionLarge::cast(entity) != nullptr;
}

// The reference at the dimension's block placement, under the dimension's handle and with its
// properties. Nothing for a dimension without a block the file holds.
Tavo::ErrorStatus dxfOutR12DimensionReference(KtDbDxfFiler *filer, const KtDbEntity *entity,
                                              const KtDbBlockTableImp *blocks)
{
    const auto *imp =
            static_cast<const KtDbDimensionImp *>(KtDbSystemInternals::getImpObject(entity));
    const KtDbObjectId blockId = imp->dimBlockId();
    if (blockId.isNull() || blockId.isErased() || (blocks && blocks->isLeftOutOfR12Dxf(blockId)))
        return Tavo::eOk;
    KtString name;
    KtDbBlockTableRecord *record = nullptr;
    if (dxfOutOpenBlock(record, blockId, KtDb::kForRead) != Tavo::eOk)
        return Tavo::eOk;
    const wchar_t *recordName = nullptr;
    if (record->getName(recordName) == Tavo::eOk && recordName)
        name = recordName;
    (void)record->close();
    if (name.isEmpty())
        return Tavo::eOk;
    (void)filer->writeString(0, L"INSERT");
    (void)imp->dxfOutCommonFields_R12(filer, true);
    (void)filer->writeString(2, name.kwszPtr());
    const KtGeVector3d normal = imp->normal();
    (void)filer->writePoint3d(10, KtGeMatrix3d::worldToPlane(normal) * imp->dimBlockPosition());
    const KtGeScale3d scale = imp->blockScale();
    if (scale.sx != 1.0)
        (void)filer->writeDouble(41, scale.sx);
    if (scale.sy != 1.0)
        (void)filer->writeDouble(42, scale.sy);
    if (scale.sz != 1.0)
        (void)filer->writeDouble(43, scale.sz);
    const double rotation = imp->overallRotation();
    if (rotation != 0.0 && std::isfinite(rotation) && std::fabs(rotation) <= 1e10)
        (void)filer->writeDouble(50, rotation * 180.0 / 3.14159265358979323846);
    if (!normal.isEqualTo(KtGeVector3d::kZAxis))
        (void)filer->writePoint3d(210, KtGePoint3d(normal.x, normal.y, normal.z));
    return filer->filerStatus();
}

// The number of an anonymous block name "*X<digits>", -1 for any other name.
long dxfOutAnonymousBlockNumber(const wchar_t *name)
{
    if (!name || name[0] != L'*' || (name[1] != L'X' && name[1] != L'x') || name[2] == L'\0')
        return -1;
    long number = 0;
    for (const wchar_t *p = name + 2; *p; ++p) {
        if (*p < L'0' || *p > L'9' || number > 100000000L)
            return -1;
        number = number * 10 + (*p - L'0');
    }
    return number;
}

// The kinds an R12 file holds as a reference at the origin to an anonymous block of their
// pieces: multilines, multiline texts, tolerance frames, multileaders and reactive texts.
bool dxfOutStandsAsR12Block(const KtDbEntity *entity)
{
    return KtDbMline::cast(entity) || KtDbMText::cast(entity) || KtDbFcf::cast(entity)
           || KtDbMLeader::cast(entity) || RText::cast(entity);
}

// The curves whose piece an R12 block holds as the POLYLINE that stands in for them.
bool dxfOutIsR12PolylinePiece(const KtDbEntity *piece)
{
    const KtRxClass *cls = piece->isA();
    return cls->isDerivedFrom(KtDbPolyline::desc()) || cls->isDerivedFrom(KtDbEllipse::desc())
           || cls->isDerivedFrom(KtDbSpline::desc());
}

// The pieces of an entity an R12 block holds: the kinds that write themselves outside a
// drawing, the curves that stand as polylines and plain block references (a 2D polyline and
// the other complex kinds need their drawing's records for their vertices).
bool dxfOutIsR12Piece(const KtDbEntity *piece)
{
    if (!piece || !dxfOutHasR12Form(piece))
        return false;
    const KtRxClass *cls = piece->isA();
    if (cls == KtDbBlockReference::desc() || dxfOutIsR12PolylinePiece(piece))
        return true;
    return !cls->isDerivedFrom(KtDb2dPolyline::desc())
           && !cls->isDerivedFrom(KtDbBlockReference::desc());
}

// How deep pieces that break up again are followed (a multileader's text, a frame's text).
constexpr int kDxfOutR12PieceDepth = 4;

// Adds to pieces what an R12 block holds for object, which is taken: an R12 piece as it is,
// one of the kinds that stand as a block broken up in turn, anything else deleted.
void dxfOutCollectR12Pieces(KtRxObject *object, std::vector<KtDbEntity *> &pieces, int depth)
{
    KtDbEntity *piece = KtDbEntity::cast(object);
    if (piece && dxfOutIsR12Piece(piece)) {
        pieces.push_back(piece);
        return;
    }
    if (piece && depth < kDxfOutR12PieceDepth && dxfOutStandsAsR12Block(piece)) {
        KtArray<KtRxObject *> parts;
        const Tavo::ErrorStatus es = piece->explode(parts);
        for (KtRxObject *part : parts) {
            if (es == Tavo::eOk)
                dxfOutCollectR12Pieces(part, pieces, depth + 1);
            else
                delete part;
        }
    }
    delete object;
}

// One piece of an anonymous block: its record, the POLYLINE of a curve, a reference with its
// attributes and their sequence end.
void dxfOutR12Piece(KtDbDxfFiler *filer, const KtDbEntity *piece)
{
    const auto *imp = static_cast<const KtDbEntityImp *>(KtDbSystemInternals::getImpObject(piece));
    if (dxfOutIsR12PolylinePiece(piece)) {
        (void)static_cast<const KtDbCurveImp *>(imp)->dxfOutAsR12Polyline(filer);
        return;
    }
    // A piece outside the drawing names its kind only when told.
    (void)filer->writeString(0, piece->isA()->dxfName());
    const auto *reference = KtDbBlockReference::cast(piece);
    if (!reference) {
        (void)piece->dxfOut(filer, true, nullptr);
        return;
    }
    // The reference alone: its attributes are records of their own, after it.
    (void)imp->KtDbEntityImp::dxfOut(filer, true, nullptr);
    const std::unique_ptr<KtDbObjectIterator> attributes(reference->attributeIterator());
    if (!attributes || attributes->done())
        return;
    // The attributes of a reference outside the drawing are no records its flag counts.
    (void)filer->writeInt16(66, 1);
    for (; !attributes->done(); attributes->step()) {
        KtDbEntity *entity = attributes->entity();
        if (const auto *attribute = KtDbAttribute::cast(entity)) {
            (void)filer->writeString(0, L"ATTRIB");
            (void)attribute->dxfOut(filer, true, nullptr);
        }
        // One of the drawing's was opened for the look.
        if (entity && !entity->objectId().isNull())
            (void)entity->close();
    }
    (void)filer->writeString(0, L"SEQEND");
    (void)imp->dxfOutCommonFields_R12(filer, false);
}
} // namespace

void KtDbDxfOutController::collectR12Multilines(KtDbBlockTable *table)
{
    m_r12Multilines.clear();
    m_r12MultilineIndex.clear();
    if (!table)
        return;
    const auto *imp =
            static_cast<const KtDbBlockTableImp *>(KtDbSystemInternals::getImpObject(table));
    KtDbObjectId modelSpace;
    (void)table->getAtIndex(KtDbBlockTableIteratorImp::kModelSpacePosition, modelSpace);
    KtDbObjectId paperSpace;
    (void)table->getAtIndex(KtDbBlockTableIteratorImp::kPaperSpacePosition, paperSpace);
    // The records whose entities the file holds, as the block section picks them.
    long lastNumber = 0;
    std::vector<KtDbObjectId> written;
    if (!modelSpace.isNull())
        written.push_back(modelSpace);
    if (!paperSpace.isNull())
        written.push_back(paperSpace);
    const int count = table->numRecords();
    for (int i = 0; i < count; ++i) {
        KtDbObjectId id;
        if (table->getAtIndex(i, id) != Tavo::eOk || id.isNull() || id.isErased())
            continue;
        KtDbBlockTableRecord *record = nullptr;
        if (dxfOutOpenBlock(record, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        const wchar_t *name = nullptr;
        if (record->getName(name) == Tavo::eOk)
            lastNumber = std::max(lastNumber, dxfOutAnonymousBlockNumber(name));
        if (id != modelSpace && id != paperSpace && !(imp && imp->isLeftOutOfR12Dxf(id))
            && !record->isDependent() && !record->isLayout() && !record->isFromExternalReference())
            written.push_back(id);
        (void)record->close();
    }
    for (const KtDbObjectId &id : written) {
        KtDbBlockTableRecord *record = nullptr;
        if (dxfOutOpenBlock(record, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        KtDbBlockTableRecordIterator *it = nullptr;
        if (record->newIterator(it, true, true) == Tavo::eOk && it) {
            for (; !it->done(); it->step(true, true)) {
                KtDbObjectId entityId;
                if (it->getEntityId(entityId) != Tavo::eOk || entityId.isNull()
                    || entityId.isErased())
                    continue;
                KtDbEntity *entity = nullptr;
                if (ktdbOpenKtDbEntity(entity, entityId, KtDb::kForRead) != Tavo::eOk || !entity)
                    continue;
                // A multiline text, a tolerance frame, a multileader and a reactive text have
                // no R12 record either: their pieces stand in a block.
                if (dxfOutStandsAsR12Block(entity)) {
                    m_r12MultilineIndex[entityId] = m_r12Multilines.size();
                    KtString name(L"*X");
                    (void)name.append(std::to_wstring(++lastNumber).c_str());
                    m_r12Multilines.emplace_back(entityId, name);
                }
                (void)entity->close();
            }
        }
        delete it;
        (void)record->close();
    }
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutR12MultilineBlocks()
{
    for (std::size_t i = 0; i < m_r12Multilines.size(); ++i) {
        const KtDbObjectId &id = m_r12Multilines[i].first;
        const KtString &name = m_r12Multilines[i].second;
        KtDbEntity *mline = nullptr;
        KtArray<KtRxObject *> exploded;
        Tavo::ErrorStatus es = ktdbOpenKtDbEntity(mline, id, KtDb::kForRead);
        if (es == Tavo::eOk && mline) {
            es = mline->explode(exploded);
            (void)mline->close();
        }
        // The pieces that break up again (a multileader's text) give theirs.
        std::vector<KtDbEntity *> pieces;
        for (int k = 0; k < exploded.length(); ++k) {
            if (es == Tavo::eOk)
                dxfOutCollectR12Pieces(exploded[k], pieces, 1);
            else
                delete exploded[k];
        }
        if (pieces.empty()) {
            // Nothing to stand for it: the multiline is left out, as a kind R12 does not know.
            m_r12MultilineIndex.erase(id);
            continue;
        }
        (void)m_pFiler->writeString(0, L"BLOCK");
        (void)m_pFiler->writeString(8, L"0");
        (void)m_pFiler->writeString(2, name.kwszPtr());
        (void)m_pFiler->writeInt16(70, 1);
        (void)m_pFiler->writePoint3d(10, KtGePoint3d::kOrigin);
        (void)m_pFiler->writeString(3, name.kwszPtr());
        for (KtDbEntity *piece : pieces) {
            dxfOutR12Piece(m_pFiler, piece);
            delete piece;
        }
        (void)m_pFiler->writeString(0, L"ENDBLK");
        (void)m_pFiler->writeString(8, L"0");
        es = writeStatus();
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutEntity(KtDbEntity *entity)
{
    if (static_cast<int>(m_version) < kDxfOutFirstR13Version && dxfOutStandsAsR12Block(entity)) {
        // A reference at the origin to the block of its pieces, under the multiline's handle.
        const auto found = m_r12MultilineIndex.find(entity->objectId());
        if (found == m_r12MultilineIndex.end())
            return Tavo::eOk;
        (void)m_pFiler->writeString(0, L"INSERT");
        (void)static_cast<const KtDbEntityImp *>(KtDbSystemInternals::getImpObject(entity))
                ->dxfOutCommonFields_R12(m_pFiler, true);
        (void)m_pFiler->writeString(2, m_r12Multilines[found->second].second.kwszPtr());
        (void)m_pFiler->writePoint3d(10, KtGePoint3d::kOrigin);
        return writeStatus();
    }
    if (static_cast<int>(m_version) < kDxfOutFirstR13Version
        && dxfOutIsR12DimensionReference(entity)) {
        KtDbBlockTable *table = nullptr;
        const KtDbBlockTableImp *blocks = nullptr;
        if (m_pDb->getBlockTable(table, KtDb::kForRead) == Tavo::eOk)
            blocks = static_cast<const KtDbBlockTableImp *>(
                    KtDbSystemInternals::getImpObject(table));
        const Tavo::ErrorStatus es = dxfOutR12DimensionReference(m_pFiler, entity, blocks);
        if (table)
            (void)table->close();
        return es != Tavo::eOk ? es : writeStatus();
    }
    if (static_cast<int>(m_version) < kDxfOutFirstR13Version && !dxfOutHasR12Form(entity))
        return Tavo::eOk;
    const auto found = m_keptSubEntities.find(entity->objectId());
    if (found == m_keptSubEntities.end())
        return entity->dxfOut(m_pFiler, true, nullptr);
    const PvDbKeptSubEntities &kept = found->second;
    const auto writeOne = [this](const KtDbObjectId &id) {
        KtDbEntity *member = nullptr;
        if (ktdbOpenKtDbEntity(member, id, KtDb::kForRead) != Tavo::eOk || !member)
            return;
        (void)member->dxfOut(m_pFiler, true, nullptr);
        (void)member->close();
    };
    Tavo::ErrorStatus es = Tavo::eOk;
    KtDbObjectId seqEnd = kept.seqEnd;
    if (KtDbBlockReference::cast(entity)) {
        // The reference, the attributes its chain holds, the kept ones, then its sequence end.
        const auto *imp = static_cast<const KtDbBlockReferenceImp *>(
                KtDbSystemInternals::getImpObject(entity));
        es = imp->KtDbEntityImp::dxfOut(m_pFiler, true, nullptr);
        if (es != Tavo::eOk)
            return es;
        (void)imp->chain().KtDbEntityContainer::dxfOut(m_pFiler, true, nullptr);
        seqEnd = imp->chain().seqEndId();
        // Those the chain holds already went with it.
        for (const KtDbObjectId &id : kept.members)
            if (imp->chain().findItr(id) == imp->chain().endItr())
                writeOne(id);
    } else {
        es = entity->dxfOut(m_pFiler, true, nullptr);
        if (es != Tavo::eOk)
            return es;
        for (const KtDbObjectId &id : kept.members)
            writeOne(id);
    }
    if (!seqEnd.isNull())
        writeOne(seqEnd);
    return writeStatus();
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutEntities()
{
    KtDbBlockTable *table = nullptr;
    Tavo::ErrorStatus es = m_pDb->getBlockTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    es = writeSectionLabel(0, "SECTION");
    if (es == Tavo::eOk)
        es = writeSectionLabel(2, "ENTITIES");
    if (es == Tavo::eOk)
        es = dxfOutDefBlockTable(table, KtDbBlockTableIteratorImp::kModelSpacePosition, false,
                                 true);
    if (es == Tavo::eOk)
        es = dxfOutDefBlockTable(table, KtDbBlockTableIteratorImp::kPaperSpacePosition, false,
                                 true);
    const Tavo::ErrorStatus closed = table->close();
    if (es != Tavo::eOk)
        return es;
    if (closed != Tavo::eOk)
        return closed;
    return writeSectionLabel(0, "ENDSEC");
}

namespace {

// Whether entity belongs to an object other than a block or an entity (a dictionary, say): no
// block writes it, so the objects section holds its record.
bool dxfOutOwnedByAnObject(const KtDbObject *entity)
{
    KtDbObject *owner = nullptr;
    if (ktdbOpenKtDbObject(owner, entity->ownerId(), KtDb::kForRead) != Tavo::eOk || !owner)
        return false;
    const bool object = !KtDbEntity::cast(owner) && !KtDbSymbolTableRecord::cast(owner)
                        && !KtDbSymbolTable::cast(owner);
    (void)owner->close();
    return object;
}

} // namespace

Tavo::ErrorStatus KtDbDxfOutController::dxfOutObjectSection()
{
    Tavo::ErrorStatus es = writeSectionLabel(0, "SECTION");
    if (es == Tavo::eOk)
        es = writeSectionLabel(2, "OBJECTS");
    if (es != Tavo::eOk)
        return es;
    // Each object once: ownership read from a damaged file may run in a circle, and an object
    // owned twice would give the file two records of one handle.
    std::unordered_set<KtDbStub *> written;
    KtDbDictionary *named = nullptr;
    if (m_pDb->getNamedObjectsDictionary(named, KtDb::kForRead) == Tavo::eOk) {
        written.insert(static_cast<KtDbStub *>(named->objectId()));
        (void)named->dxfOut(m_pFiler, true, nullptr);
        es = named->close();
        if (es != Tavo::eOk)
            return es;
    }
    PvDbTypedId next;
    while (m_ownedObjects.popFront(next)) {
        if (!written.insert(static_cast<KtDbStub *>(next.id)).second)
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, next.id, KtDb::kForRead) != Tavo::eOk || !object)
            continue;
        if ((!KtDbEntity::cast(object) || dxfOutOwnedByAnObject(object))
            && !KtDbSymbolTable::cast(object) && !KtDbSymbolTableRecord::cast(object))
            (void)object->dxfOut(m_pFiler, true, nullptr);
        (void)object->close();
    }
    es = writeSectionLabel(0, "ENDSEC");
    return es == Tavo::eOk ? writeStatus() : es;
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutThumbnailImage()
{
    const PvThumbnailImage &preview = KtDbSystemInternals::getImpDatabase(m_pDb)->thumbnail();
    const std::vector<std::uint8_t> &bitmap = preview.data[PvThumbnailImage::kBitmap];
    return dxfOutThumbnailImage(bitmap.data(), bitmap.size());
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutThumbnailImage(const unsigned char *bytes,
                                                             std::size_t count)
{
    if (!bytes || count == 0)
        return writeStatus();
    Tavo::ErrorStatus es = m_pFiler->writeString(0, KtString("SECTION"));
    if (es == Tavo::eOk)
        es = m_pFiler->writeString(2, KtString("THUMBNAILIMAGE"));
    if (es == Tavo::eOk)
        es = m_pFiler->writeInt32(90, static_cast<std::int32_t>(count));
    for (std::size_t at = 0; es == Tavo::eOk && at < count; at += kDxfOutThumbnailChunk) {
        const std::size_t piece = std::min(kDxfOutThumbnailChunk, count - at);
        m_pStream->dxfWrChunk(310, static_cast<int>(piece),
                              reinterpret_cast<const char *>(bytes + at));
        es = writeStatus();
    }
    if (es == Tavo::eOk)
        es = m_pFiler->writeString(0, KtString("ENDSEC"));
    return es == Tavo::eOk ? writeStatus() : es;
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutDsDataSection()
{
    const Tavo::ErrorStatus es =
            KtDbSystemInternals::getImpDatabase(m_pDb)->writeDsPrototypeInfo(m_pFiler);
    return es == Tavo::eOk ? writeStatus() : es;
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutObjectId(short code, const KtDbObjectId &id)
{
    return m_pFiler->writeObjectId(code, id);
}
