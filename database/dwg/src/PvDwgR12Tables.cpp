// The symbol tables of R12 and older files, the repairs after them and the final purge.
#include "KtCmColor.h"
#include "KtDbAbstractViewTableRecordImp.h"
#include "KtDbAuditInfo.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDate.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbLinetypeTableRecordImp.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableImp.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbUCSTableRecord.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewTableRecord.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableImp.h"
#include "KtDbViewportTableRecord.h"
#include "KtDmUtil.h"
#include "PvDbR12ObjectUtil.h"
#include "PvDwgR12Loader.h"
#include "PvException.h"
#include "PvR12DwgFiler.h"
#include "PvR12FieldReader.h"

#include <cstdio>
#include <cwchar>

namespace {

// The record flag bits of the file.
constexpr std::uint16_t kR12RecordDeleted = 0x80;
// Set by loadSymbolTR on records that belong to an xref's block, and read by purgeByFlag, which
// erases such records when VISRETAIN is off.
constexpr std::uint16_t kR12RecordXref = 0x10;
// Taken out of the file's flags by loadSymbolTR, so a record does not start out as resolved
// because the file says so.
constexpr std::uint16_t kR12RecordResolved = 0x20;
// The fewest bytes a record can have: the flag byte and the 32-byte name.
constexpr std::uint64_t kR12RecordMinimum = 33;

// The cast is not checked, so record must be a symbol table record. r12RecordFlags tests for null
// before it comes here; the other callers must hand in a real record.
KtDbSymbolTableRecordImp *r12RecordImp(KtDbObject *record)
{
    return static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
}

std::uint16_t r12RecordFlags(KtDbObject *record)
{
    return record ? r12RecordImp(record)->flags() : 0;
}

void r12SetRecordFlags(KtDbObject *record, std::uint16_t flags)
{
    (void)r12RecordImp(record)->setFlags(flags);
}

KtDbSymbolTableImp *r12TableImp(KtDbSymbolTable *table)
{
    return static_cast<KtDbSymbolTableImp *>(KtDbSystemInternals::getImpObject(table));
}

KtString r12RecordName(const KtDbSymbolTableRecord *record)
{
    KtString name;
    (void)record->getName(name);
    return name;
}

// True when name holds "|" after its first character: a name of an xref's record.
bool r12NameHasBar(const KtString &name)
{
    // The test of text[0] comes before text + 1 is used, so an empty name is not read past its
    // end. "PLAN|WALL" gives true, while "|WALL" gives false because its one bar is the first
    // character.
    const wchar_t *text = name.kwszPtr();
    return text && text[0] && std::wcschr(text + 1, L'|') != nullptr;
}

// Closes an open object when the scope ends, also when a damaged record throws.
struct R12Closer
{
    KtDbObject *object = nullptr;

    R12Closer() = default;

    explicit R12Closer(KtDbObject *o) : object(o) {}

    // A copy would close the same object a second time, so copying is ruled out.
    R12Closer(const R12Closer &) = delete;
    R12Closer &operator=(const R12Closer &) = delete;

    // A null object is allowed: loadBlockRecordEntities hands in the result of r12OpenTable
    // without testing it.
    ~R12Closer()
    {
        if (object)
            (void)object->close();
    }
};

using R12Reader = PvR12FieldReader;

KtDbObjectId r12TableId(KtDbDatabase *db, PvDwgR12TableRecordType type)
{
    // The entry of the generic record type holds a null getter. It gives a null id here, as a null
    // database does, instead of a call through a null member pointer.
    const auto getter = PvDwgR12FileInfo::m_TableMap[type].tableId;
    return db && getter ? (db->*getter)() : KtDbObjectId();
}

// Hands back an open table that the caller must close, or null. An object that turns out not to be
// a symbol table is closed here, since the caller has no pointer to close it with.
KtDbSymbolTable *r12OpenTable(KtDbDatabase *db, PvDwgR12TableRecordType type, KtDb::OpenMode mode)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, r12TableId(db, type), mode) != Tavo::eOk || !object)
        return nullptr;
    if (KtDbSymbolTable *table = KtDbSymbolTable::cast(object))
        return table;
    (void)object->close();
    return nullptr;
}

// The id of a record by name in a table of the database; null when it is not there.
KtDbObjectId r12RecordByName(KtDbDatabase *db, PvDwgR12TableRecordType type, const wchar_t *name)
{
    KtDbObjectId id;
    KtDbSymbolTable *table = r12OpenTable(db, type, KtDb::kForRead);
    if (!table)
        return id;
    (void)table->getAt(name, id);
    (void)table->close();
    return id;
}

// Adds a new record to a table; its id, or null (record deleted) when it cannot join.
KtDbObjectId r12AddRecord(KtDbDatabase *db, PvDwgR12TableRecordType type,
                          KtDbSymbolTableRecord *record)
{
    // The record is handed over for good. It is closed after it has joined the table and deleted
    // when it could not, so callers must finish setting it up before the call and go on with the
    // id alone.
    KtDbObjectId id;
    KtDbSymbolTable *table = r12OpenTable(db, type, KtDb::kForWrite);
    if (!table || table->add(id, record) != Tavo::eOk) {
        if (table)
            (void)table->close();
        delete record;
        return KtDbObjectId();
    }
    (void)table->close();
    (void)record->close();
    return id;
}

// Erases record; a block record takes its block begin and end with it, which no save or lookup
// reaches once the record is gone.
void r12EraseRecord(KtDbObject *record)
{
    // The two markers are erased before the block record itself, while it can still be asked for
    // their ids. A marker that is null or cannot be opened is passed over and does not stop the
    // rest. The record must already be open for writing.
    if (auto *block = KtDbBlockTableRecord::cast(record)) {
        auto *imp =
                static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(block));
        for (const KtDbObjectId &id : {imp->blockBeginId(), imp->blockEndId()}) {
            KtDbObject *marker = nullptr;
            if (id.isNull() || ktdbOpenKtDbObject(marker, id, KtDb::kForWrite) != Tavo::eOk
                || !marker)
                continue;
            (void)marker->erase();
            (void)marker->close();
        }
    }
    (void)record->erase();
}

} // namespace

// Indexed by record type, so the entries must stand in the same order as those of m_TableMap. The
// first slot belongs to the generic type and is null, which loadTableRecord tests before it calls.
const PvDwgR12FileLoader::RecordReader PvDwgR12FileLoader::m_LoadRecMethod[kR12TableRecordTypes] = {
        nullptr,
        &PvDwgR12FileLoader::loadBlockTR,
        &PvDwgR12FileLoader::loadLinetypeTR,
        &PvDwgR12FileLoader::loadLayerTR,
        &PvDwgR12FileLoader::loadTextStyleTR,
        &PvDwgR12FileLoader::loadViewTR,
        &PvDwgR12FileLoader::loadUcsTR,
        &PvDwgR12FileLoader::loadViewportTR,
        &PvDwgR12FileLoader::loadRegAppTR,
        &PvDwgR12FileLoader::loadDimStyleTR,
        &PvDwgR12FileLoader::loadVXTR,
};

void PvDwgR12FileLoader::checkSections() const
{
    // Every section the header names must lie inside the file.
    const PvDwgR12IOContext &c = m_ctx;
    // Tested before the subtraction below, which is unsigned: a start of 500 and an end of 400
    // would give a length of 4294967196 instead of -100.
    if (c.entitiesStart > c.entitiesEnd)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    requireInFile(c.entitiesStart, c.entitiesEnd - c.entitiesStart);
    requireInFile(c.blocksStart, c.blocksSize);
    requireInFile(c.extrasStart, c.extrasSize);
}

// Builds the default database first and then loads the file's tables into it. It must run after
// loadHeader, which supplies the table descriptors and the values saved here, and before entities
// are read, since their owners come from the block table.
void PvDwgR12FileLoader::loadTables()
{
    KtDbDatabase *db = database();
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    if (!imp)
        throw PvErrorStatus(Tavo::eNoDatabase);
    KtDbHeaderVar &hv = imp->headerVar();
    // The four dates and the code page were set from the file's header. They are read out before
    // buildDefaultDatabase and put back after it, so that the file's values stand whatever the
    // build sets.
    const KtDbDate created = hv.tdcreate();
    const KtDbDate updated = hv.tdupdate();
    const KtDbDate inDrawing = hv.tdindwg();
    const KtDbDate userTimer = hv.tdusrtimer();
    const code_page_id codePage = imp->drawingCodePage();

    (void)imp->buildDefaultDatabase(false);
    imp->setDrawingCodePage(codePage);
    (void)hv._setTdlCreate(&created);
    (void)hv._setTdlUpdate(&updated);
    (void)hv._setTddInDwg(&inDrawing);
    (void)hv._setTddUsrTimer(&userTimer);

    // Two places in this order are fixed by the readers. Blocks come first because loadSymbolTR
    // looks up the xref block of records in the other tables by index, and linetypes come before
    // layers because loadLayerTR does the same with a layer's linetype.
    static const PvDwgR12TableRecordType order[] = {
            kR12BlockTableRecord,    kR12LinetypeTableRecord,  kR12LayerTableRecord,
            kR12ViewportTableRecord, kR12UcsTableRecord,       kR12RegAppTableRecord,
            kR12ViewTableRecord,     kR12TextStyleTableRecord, kR12DimStyleTableRecord,
            kR12VXTableRecord};
    for (const PvDwgR12TableRecordType type : order)
        loadTable(type);
    // Runs when all the tables are in, because it looks for default records by name and resolves
    // the indexes saved from the header.
    restoreDefaultDb();
}

// Reads the records of one table from its address on. A table that has no records, lies past the
// end of the file or cannot be opened is left out without an error, and the load goes on with the
// next.
void PvDwgR12FileLoader::loadTable(PvDwgR12TableRecordType type)
{
    PvDwgR12IOContext::TableInfo &info = m_ctx.tables[type];
    if (info.recordCount == 0)
        return;
    // A count the file cannot hold is cut to the records that fit after the table's address.
    std::uint64_t count = static_cast<std::uint32_t>(info.recordCount);
    // This test also keeps the unsigned subtraction below from wrapping.
    if (info.address >= m_ctx.fileSize)
        return;
    const std::uint64_t room = m_ctx.fileSize - info.address;
    // A damaged record size, zero included, is replaced by the 33-byte minimum, which also rules
    // out a division by zero. With 1000 bytes left and records of 41 bytes the limit is 24, so a
    // count of -1, seen as 4294967295, is cut to 24.
    const std::uint64_t least =
            info.recordSize > kR12RecordMinimum ? info.recordSize : kR12RecordMinimum;
    if (count > room / least)
        count = room / least;
    if (count == 0)
        return;
    KtDbSymbolTable *table = r12OpenTable(database(), type, KtDb::kForWrite);
    if (!table)
        return;
    // Closes the table on the normal way out and also when seekAddr or a record reader throws.
    R12Closer closeTable(table);
    seekAddr(info.address, L"Table");
    PvR12DwgFiler filer;
    filer.open(stream(), this);
    for (std::uint64_t i = 0; i < count; ++i) {
        const long long start = filer.tell();
        loadTableRecord(type, &filer, table, static_cast<int>(i));
        const long long used = filer.tell() - start;
        // A reader may stop early, and the rest of its record is then passed over: a record of 41
        // bytes that starts at 100 and used 37 is followed by one at 141. A reader that used the
        // full size or more is left where it stands.
        if (used < info.recordSize)
            (void)filer.seek(static_cast<int>(start + info.recordSize), 0);
    }
}

// Makes one record, fills its common part, adds it to the table and then lets the reader for its
// type fill the rest. Each way out that does not throw adds one entry to info, and for a block one
// entry offset as well, so that positions in both lists stay equal to the file's indexes.
void PvDwgR12FileLoader::loadTableRecord(PvDwgR12TableRecordType type, PvR12DwgFiler *filer,
                                         KtDbSymbolTable *table, int index)
{
    PvDwgR12IOContext::TableInfo &info = m_ctx.tables[type];
    // A block that is not read keeps its place among the entity list offsets, so that the
    // blocks after it still find their own.
    const bool block = type == kR12BlockTableRecord;
    KtRxObject *made = ktrxCreateObject(m_TableMap[type].className);
    auto *record = KtDbSymbolTableRecord::cast(made);
    if (!record) {
        // The created object is of no use without the cast, and nothing else owns it. No bytes
        // have been read at this point; loadTable moves on to the next record by its size.
        delete made;
        // The index keeps its place, so that later indexes still name their records.
        info.add(KtDbObjectId(), KtString());
        if (block)
            m_ctx.blockEntityOffsets.push_back(0);
        return;
    }
    // Until it is added to the table the record belongs to this method, so an exception has to
    // delete it. After the add it may just be closed.
    try {
        loadSymbolTR(type, filer, record);
        verifyRecName(table, record, type, index);
    } catch (...) {
        delete record;
        throw;
    }
    Tavo::ErrorStatus es = Tavo::eOk;
    KtDbObjectId id;
    // A block record goes through the block table's own add, all other types through that of the
    // base class.
    if (block && KtDbBlockTable::cast(table))
        es = KtDbBlockTable::cast(table)->add(id, KtDbBlockTableRecord::cast(record));
    else
        es = table->add(id, record);
    if (es != Tavo::eOk) {
        // The name is copied before the record is deleted and noted with a null id. The rest of
        // the record stays unread, and loadTable passes over it.
        const KtString name = r12RecordName(record);
        delete record;
        info.add(KtDbObjectId(), name);
        if (block)
            m_ctx.blockEntityOffsets.push_back(0);
        return;
    }
    R12Closer closeRecord(record);
    // Taken after the add and compared with the name after the reader has run. loadVXTR is a
    // reader that changes it: it names its record from the viewport number.
    const KtString added = r12RecordName(record);
    const RecordReader *readers = m_LoadRecMethod;
    const RecordReader reader = readers[type];
    if (reader)
        (this->*reader)(filer, record);
    const KtString named = r12RecordName(record);
    // A reader that names the record anew leaves the table's name index to be sorted.
    if (named.compare(added) != 0)
        r12TableImp(table)->needSorting();
    info.add(record->objectId(), named);
}

// Reads the part that the record types share: one flag byte and 32 bytes of name, and from version
// 14 on a 16-bit block index, so 33 or 35 bytes. The type's own reader goes on from there.
void PvDwgR12FileLoader::loadSymbolTR(PvDwgR12TableRecordType type, PvR12DwgFiler *filer,
                                      KtDbSymbolTableRecord *record)
{
    R12Reader r{filer};
    const std::uint8_t flags = r.u8();
    // File flags of 0x60 are stored as 0x40: the resolved bit 0x20 is dropped and the others are
    // kept.
    r12SetRecordFlags(record, static_cast<std::uint16_t>(flags & ~kR12RecordResolved));
    KtString name;
    readStringR12(filer, name, 32);
    // A VX record's name comes from its viewport number alone (loadVXTR): the name of the file
    // is not kept.
    if (type != kR12VXTableRecord)
        (void)r12RecordImp(record)->_rawSetName(name.kwszPtr());
    if (dwgVersion() < 14)
        return;
    const std::int16_t block = r.i16();
    // A negative index names no block, and a name without a bar does not come from an xref. Both
    // tests come after the read, so the position is right for the type's reader in any case.
    if (block < 0 || !r12NameHasBar(name))
        return;
    KtDbObjectId blockId;
    // The lookup also marks the block as used, so purgeByFlag keeps it even if it carries the
    // deleted flag.
    getRecordId(kR12BlockTableRecord, block, blockId);
    (void)r12RecordImp(record)->setXrefBlockId(blockId);
    r12SetRecordFlags(record, static_cast<std::uint16_t>(r12RecordFlags(record) | kR12RecordXref));
}

// Gives the record a name it can be added under, and so has to run before the add. VX records are
// left out because they are still unnamed here; loadVXTR names them later.
void PvDwgR12FileLoader::verifyRecName(KtDbSymbolTable *table, KtDbSymbolTableRecord *record,
                                       PvDwgR12TableRecordType type, int index)
{
    if (type == kR12VXTableRecord)
        return;
    KtString name = r12RecordName(record);
    if (type == kR12BlockTableRecord) {
        auto *block =
                static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
        // A block without a name becomes an anonymous one: it gets the name "*U" and flag bit
        // 0x01, and is not compared with other blocks.
        if (name.isEmpty()) {
            (void)r12RecordImp(record)->_rawSetName(L"*U");
            r12SetRecordFlags(record, static_cast<std::uint16_t>(r12RecordFlags(record) | 0x01));
            return;
        }
        (void)block->setNameFromDXF(name, dwgVersion());
        block->setIndexBits(true);
        // Read again because setNameFromDXF may have stored another form of the name. Names that
        // start with "*" skip the duplicate check.
        name = r12RecordName(record);
        if (!name.isEmpty() && name.kwszPtr()[0] == L'*')
            return;
        verifyDuplRecName(table, record, index);
        return;
    }
    if (name.isEmpty()) {
        // The index makes the replacement name different for each record of the table: a nameless
        // record at index 3 becomes "$TEMP_REC3".
        wchar_t text[32];
        std::swprintf(text, 32, L"$TEMP_REC%d", index);
        (void)r12RecordImp(record)->_rawSetName(text);
    }
    // Viewport names may repeat, since the tiled viewports of one configuration share a name.
    // Renaming them would break the configuration apart.
    if (type != kR12ViewportTableRecord)
        verifyDuplRecName(table, record, index);
}

// Settles a clash between the new record and one already in the table by renaming one of the two.
// A live record in the table keeps its name and the new one gives way; a record with the deleted
// flag gives up its name to the new one.
void PvDwgR12FileLoader::verifyDuplRecName(KtDbSymbolTable *table, KtDbSymbolTableRecord *record,
                                           int index)
{
    const KtString name = r12RecordName(record);
    KtDbSymbolTableRecord *existing = nullptr;
    if (!table || table->getAt(name.kwszPtr(), existing, KtDb::kForWrite, false) != Tavo::eOk
        || !existing)
        return;
    R12Closer closeExisting(existing);
    // Sixteen characters hold the underscore, the ten digits of the largest int and the final
    // zero.
    wchar_t suffix[16];
    std::swprintf(suffix, 16, L"_%d", index);
    KtString fresh = name;
    // The suffix is appended at least once and again while the result is taken: a second WALL at
    // index 4 becomes "WALL_4", or "WALL_4_4" if that name exists too.
    do {
        fresh.append(suffix);
    } while (table->has(fresh.kwszPtr()));
    const bool existingDeleted = (r12RecordFlags(existing) & kR12RecordDeleted) != 0;
    const bool newDeleted = (r12RecordFlags(record) & kR12RecordDeleted) != 0;
    // The record in the table is renamed through it, so that its name index stays sorted.
    if (!existingDeleted) {
        (void)r12RecordImp(record)->_rawSetName(fresh.kwszPtr());
    } else if (r12TableImp(table)->_renameRecord(r12RecordImp(existing), name.kwszPtr(),
                                                 fresh.kwszPtr(), true)
               != Tavo::eOk) {
        (void)r12RecordImp(existing)->_rawSetName(fresh.kwszPtr());
        // The raw rename goes round the table's name index, which therefore has to be sorted anew.
        r12TableImp(table)->needSorting();
    }
    KtDbAuditInfo *audit = getAuditInfo();
    // A clash is reported when both records are live. If one has the deleted flag, or no audit is
    // running, the rename is made without a message.
    if (existingDeleted || newDeleted || !audit)
        return;
    audit->errorsFound(1);
    audit->errorsFixed(1);
    const KtString message = ktdbFormatErrMessage(L"Duplicate record name \"%ls\"", name.kwszPtr());
    audit->printError(record, message.kwszPtr(), L"Invalid", L"Repaired");
}

// ---- The record readers ----------------------------------------------------------------------

void PvDwgR12FileLoader::loadBlockTR(PvR12DwgFiler *filer, KtDbSymbolTableRecord *)
{
    R12Reader r{filer};
    const auto offset = static_cast<std::uint32_t>(r.i32());
    // One offset is added for each block record, in table order. loadBlockRecordEntities adds it
    // to the start of the blocks section to find the block's entities. The mask drops the top two
    // bits, so 0x40000120 is kept as 0x120.
    m_ctx.blockEntityOffsets.push_back(offset & 0x3FFFFFFF);
}

// The fixed part is read before the record is tested, and the dash lengths follow one by one. A
// linetype with two dashes leaves ten 8-byte slots unread, and loadTable passes over these 80
// bytes.
void PvDwgR12FileLoader::loadLinetypeTR(PvR12DwgFiler *filer, KtDbSymbolTableRecord *record)
{
    auto *linetype = KtDbLinetypeTableRecord::cast(record);
    R12Reader r{filer};
    KtString comment;
    readStringR12(filer, comment, 48);
    const std::uint8_t alignment = r.u8();
    int dashes = r.u8();
    // The record has room for twelve dash lengths, so a damaged count of 200 is cut to 12 and the
    // reads stay within the record.
    if (dashes > 12)
        dashes = 12;
    const double length = r.real();
    if (!linetype)
        return;
    (void)linetype->setComments(comment.kwszPtr());
    static_cast<KtDbLinetypeTableRecordImp *>(KtDbSystemInternals::getImpObject(linetype))
            ->setAlignment(alignment);
    linetype->setIsScaledToFit(alignment == 'S');
    if (dashes != 0)
        linetype->setNumDashes(dashes);
    linetype->setPatternLength(length);
    // Bounded by the count the record itself reports, so no length is set beyond the dashes it has
    // accepted; the second test keeps the index at 11 or below.
    for (int i = 0; i < linetype->numDashes() && i <= 11; ++i)
        linetype->setDashLengthAt(i, r.real());
}

void PvDwgR12FileLoader::loadLayerTR(PvR12DwgFiler *filer, KtDbSymbolTableRecord *record)
{
    auto *layer = KtDbLayerTableRecord::cast(record);
    R12Reader r{filer};
    // Held in an int, so that the sign change below also works for -32768, which has no positive
    // counterpart in 16 bits.
    int colour = r.i16();
    bool off = false;
    // The sign of the colour carries the layer's on and off state: -3 means colour 3 with the
    // layer off.
    if (colour < 0) {
        off = true;
        colour = -colour;
    }
    // A deleted layer gets colour 7 without a message. For a live one a colour of 0 or above 255
    // is replaced by 7 as well, and reported if an audit is running.
    if (r12RecordFlags(record) & kR12RecordDeleted) {
        colour = 7;
    } else if (colour == 0 || colour > 255) {
        if (KtDbAuditInfo *audit = getAuditInfo()) {
            audit->errorsFound(1);
            audit->errorsFixed(1);
            const KtString found = ktdbFormatErrMessage(L"Color index %d", colour);
            const KtString fixed = ktdbFormatErrMessage(L"Set to %d", 7);
            audit->printError(record, found.kwszPtr(), L"Not 1..255", fixed.kwszPtr());
        }
        colour = 7;
    }
    const std::int16_t linetype = r.i16();
    if (dwgVersion() >= 14)
        (void)r.i16();
    if (!layer)
        return;
    if (off)
        layer->setIsOff(true);
    KtCmColor value;
    (void)value.setColorIndex(static_cast<unsigned short>(colour));
    layer->setColor(value);
    // Without VISRETAIN the linetype of an xref layer is not looked up. The layer keeps the
    // linetype it was made with, and the file's linetype is not marked as used on its account.
    if (!database()->visretain() && r12NameHasBar(r12RecordName(record)))
        return;
    // Two index values are not places in the table: 32766 stands for ByBlock and 32767 for
    // ByLayer. Other negative values leave the linetype as it is.
    if (linetype == 32766) {
        layer->setLinetypeObjectId(database()->byBlockLinetype());
    } else if (linetype == 32767) {
        layer->setLinetypeObjectId(database()->byLayerLinetype());
    } else if (linetype >= 0) {
        KtDbObjectId id;
        getRecordId(kR12LinetypeTableRecord, linetype, id);
        // An index that leads to no record leaves the layer with the linetype it was made with.
        if (!id.isNull())
            layer->setLinetypeObjectId(id);
    }
}

void PvDwgR12FileLoader::loadTextStyleTR(PvR12DwgFiler *filer, KtDbSymbolTableRecord *record)
{
    auto *style = KtDbTextStyleTableRecord::cast(record);
    R12Reader r{filer};
    const double height = r.real();
    const double width = r.real();
    const double oblique = r.real();
    const std::uint8_t generation = r.u8();
    const double prior = r.real();
    KtString font;
    readStringR12(filer, font, 64);
    if (!style)
        return;
    (void)style->setTextSize(height);
    (void)style->setXScale(width);
    (void)style->setObliquingAngle(oblique);
    // Bits 0x02 and 0x04 are kept and the others dropped, so 0x07 is stored as 0x06.
    style->setFlagBits(static_cast<std::uint8_t>(generation & 0x06));
    (void)style->setPriorSize(prior);
    (void)style->setFileName(font.kwszPtr());
    // For a shape file the big font name is not read. Its 64 bytes are passed over by loadTable's
    // seek to the next record.
    if (style->isShapeFile())
        return;
    KtString bigFont;
    readStringR12(filer, bigFont, 64);
    (void)style->setBigFontFileName(bigFont.kwszPtr());
}

void PvDwgR12FileLoader::loadViewTR(PvR12DwgFiler *filer, KtDbSymbolTableRecord *record)
{
    auto *view = KtDbAbstractViewTableRecord::cast(record);
    R12Reader r{filer};
    // These four values are in each version's record. They go into locals first, so that the bytes
    // are read in file order before the record is tested.
    const double height = r.real();
    const KtGePoint2d center = r.pt2();
    const double width = r.real();
    const KtGeVector3d direction = r.vec3();
    if (!view)
        return;
    view->setHeight(height);
    view->setCenterPoint(center);
    view->setWidth(width);
    view->setViewDirection(direction);
    // Below version 12 the record ends with the view direction; reading on would take bytes of the
    // next record.
    if (dwgVersion() < 12)
        return;
    auto *imp =
            static_cast<KtDbAbstractViewTableRecordImp *>(KtDbSystemInternals::getImpObject(view));
    imp->setViewMode(static_cast<std::uint16_t>(r.i16()));
    view->setTarget(r.pt3());
    view->setLensLength(r.real());
    view->setViewTwist(r.real());
    view->setFrontClipDistance(r.real());
    view->setBackClipDistance(r.real());
    imp->setRenderMode(r.i16());
}

void PvDwgR12FileLoader::loadUcsTR(PvR12DwgFiler *filer, KtDbSymbolTableRecord *record)
{
    auto *ucs = KtDbUCSTableRecord::cast(record);
    R12Reader r{filer};
    // Three points or vectors of three 8-byte reals, 72 bytes in all. With the 35 bytes of the
    // common part that gives the 107 of m_TableMap.
    const KtGePoint3d origin = r.pt3();
    const KtGeVector3d xAxis = r.vec3();
    const KtGeVector3d yAxis = r.vec3();
    if (!ucs)
        return;
    ucs->setOrigin(origin);
    ucs->setXAxis(xAxis);
    ucs->setYAxis(yAxis);
}

void PvDwgR12FileLoader::loadViewportTR(PvR12DwgFiler *filer, KtDbSymbolTableRecord *record)
{
    auto *vp = KtDbViewportTableRecord::cast(record);
    R12Reader r{filer};
    // The values are read into locals in file order, and the setters below can then be called in
    // any order. Moving a read changes the meaning of those after it.
    const KtGePoint2d lowerLeft = r.pt2();
    const KtGePoint2d upperRight = r.pt2();
    const KtGePoint3d target = r.pt3();
    const KtGeVector3d direction = r.vec3();
    const double twist = r.real();
    const double height = r.real();
    const KtGePoint2d center = r.pt2();
    const double aspect = r.real();
    const double lens = r.real();
    const double front = r.real();
    const double back = r.real();
    const std::int16_t viewMode = r.i16();
    const std::int16_t circleSides = r.i16();
    const std::int16_t fastZoom = r.i16();
    const std::int16_t iconBits = r.i16();
    const std::int16_t snapOn = r.i16();
    const std::int16_t gridOn = r.i16();
    const std::int16_t isoSnap = r.i16();
    const std::int16_t isoPlane = r.i16();
    const double snapAngle = r.real();
    const KtGePoint2d snapBase = r.pt2();
    const KtGePoint2d snapSpacing = r.pt2();
    const KtGePoint2d gridSpacing = r.pt2();
    if (!vp)
        return;
    vp->setLowerLeftCorner(lowerLeft);
    vp->setUpperRightCorner(upperRight);
    vp->setTarget(target);
    vp->setViewDirection(direction);
    vp->setViewTwist(twist);
    vp->setHeight(height);
    vp->setCenterPoint(center);
    // An aspect within 1e-10 of zero cannot be divided by, so the width is then set equal to the
    // height.
    vp->setWidth(aspect > 1e-10 || aspect < -1e-10 ? height / aspect : height);
    vp->setLensLength(lens);
    vp->setFrontClipDistance(front);
    vp->setBackClipDistance(back);
    auto *imp = static_cast<KtDbViewportTableRecordImp *>(KtDbSystemInternals::getImpObject(vp));
    imp->setViewMode(static_cast<std::uint16_t>(viewMode));
    vp->setCircleSides(static_cast<std::uint16_t>(circleSides));
    imp->setFastZoomsEnabled(fastZoom != 0);
    // One number holds two switches: 3 shows the icon and places it at the origin, while 1 shows
    // it without the second setting.
    vp->setIconEnabled((iconBits & 0x01) != 0);
    vp->setIconAtOrigin((iconBits & 0x02) != 0);
    vp->setSnapEnabled(snapOn != 0);
    vp->setGridEnabled(gridOn != 0);
    vp->setIsometricSnapEnabled(isoSnap != 0);
    vp->setSnapPair(isoPlane);
    vp->setSnapAngle(snapAngle);
    vp->setSnapBase(snapBase);
    vp->setSnapIncrements(snapSpacing);
    vp->setGridIncrements(gridSpacing);
    // Comes after the setters, because it is handed the record with its corners already filled in.
    KtDbViewportTableRecordImp::checkTileModeCorners(vp, filer);
}

void PvDwgR12FileLoader::loadRegAppTR(PvR12DwgFiler *, KtDbSymbolTableRecord *record)
{
    // loadSymbolTR may have set the xref flag from the name and block index. Without this step
    // purgeByFlag would erase such an application when VISRETAIN is off; flags of 0x50 become
    // 0x40.
    r12SetRecordFlags(record, static_cast<std::uint16_t>(r12RecordFlags(record)
                                                         & ~(kR12RecordXref | kR12RecordResolved)));
}

void PvDwgR12FileLoader::loadDimStyleTR(PvR12DwgFiler *filer, KtDbSymbolTableRecord *record)
{
    auto *style = KtDbDimStyleTableRecord::cast(record);
    R12Reader r{filer};
    // The loops fill each array in file order, so an index below is a position in the file:
    // reals[0] is DIMSCALE and reals[14] is DIMTVP. A change to one list needs the same change in
    // the other.
    double reals[15];
    for (double &value : reals)
        value = r.real();
    bool flags6[6];
    for (bool &value : flags6)
        value = r.u8() != 0;
    const std::uint8_t dimtad = r.u8();
    const std::uint8_t dimzin = r.u8();
    const bool dimalt = r.u8() != 0;
    const std::uint8_t dimaltd = r.u8();
    bool flags4[4];
    for (bool &value : flags4)
        value = r.u8() != 0;
    KtString post;
    KtString altPost;
    readStringR12(filer, post, 16);
    readStringR12(filer, altPost, 16);
    KtString arrows[3];
    for (KtString &arrow : arrows)
        readStringR12(filer, arrow, 33);
    // The three reads keep their order because C++ evaluates the items of a braced list from left
    // to right.
    const std::int16_t colours[3] = {r.i16(), r.i16(), r.i16()};
    const double dimtfac = r.real();
    const double dimgap = r.real();
    if (!style)
        return;
    KtDbDatabase *db = database();
    auto *imp = static_cast<KtDbDimStyleTableRecordImp *>(KtDbSystemInternals::getImpObject(style));
    // All the settings go into the style's own data through this reference. The text style is set
    // to "Standard", as no text style is read from the record.
    KtDbDimStyleInfo &info = imp->dimStyleDataForWrite();
    (void)info.setDimtxsty(KtDbSymbolUtilities::servicesPtr106()->textStyleStandardId(db));
    (void)info.setDimscale(reals[0]);
    (void)info.setDimasz(reals[1]);
    (void)info.setDimexo(reals[2]);
    (void)info.setDimdli(reals[3]);
    (void)info.setDimexe(reals[4]);
    (void)info.setDimrnd(reals[5]);
    (void)info.setDimdle(reals[6]);
    (void)info.setDimtp(reals[7]);
    (void)info.setDimtm(reals[8]);
    (void)info.setDimtxt(reals[9]);
    (void)info.setDimcen(reals[10]);
    (void)info.setDimtsz(reals[11]);
    (void)info.setDimaltf(reals[12]);
    (void)info.setDimlfac(reals[13]);
    (void)info.setDimtvp(reals[14]);
    (void)info.setDimtol(flags6[0]);
    (void)info.setDimlim(flags6[1]);
    (void)info.setDimtih(flags6[2]);
    (void)info.setDimtoh(flags6[3]);
    (void)info.setDimse1(flags6[4]);
    (void)info.setDimse2(flags6[5]);
    (void)info.setDimtad(static_cast<short>(dimtad));
    (void)info.setDimzin(dimzin);
    (void)info.setDimalt(dimalt);
    (void)info.setDimaltd(dimaltd);
    (void)info.setDimtofl(flags4[0]);
    (void)info.setDimsah(flags4[1]);
    (void)info.setDimtix(flags4[2]);
    (void)info.setDimsoxd(flags4[3]);
    (void)info.setDimpost(post);
    (void)info.setDimapost(altPost);
    KtDbObjectId arrowIds[3];
    // The file gives the arrowheads by name, while the style wants ids, so each of the three names
    // is resolved against the database first.
    for (int i = 0; i < 3; ++i)
        (void)KtDmUtil::getArrowId(arrows[i].kwszPtr(), arrowIds[i], db);
    (void)info.setDimblk(arrowIds[0]);
    (void)info.setDimblk1(arrowIds[1]);
    (void)info.setDimblk2(arrowIds[2]);
    KtCmColor colour;
    (void)colour.setColorIndex(static_cast<unsigned short>(colours[0]));
    (void)info.setDimclrd(colour);
    (void)colour.setColorIndex(static_cast<unsigned short>(colours[1]));
    (void)info.setDimclre(colour);
    (void)colour.setColorIndex(static_cast<unsigned short>(colours[2]));
    (void)info.setDimclrt(colour);
    (void)info.setDimtfac(dimtfac);
    (void)info.setDimgap(dimgap);
}

// Notes where the data of a viewport lies and names the record after its number. An entry is added
// to m_ctx.viewports for each VX record, including those with address -1, which stay unnamed.
void PvDwgR12FileLoader::loadVXTR(PvR12DwgFiler *filer, KtDbSymbolTableRecord *record)
{
    R12Reader r{filer};
    std::int32_t address = r.i32();
    const std::int16_t number = r.i16();
    KtString name;
    if (address != -1) {
        // A set top bit marks an address that counts from the start of the extras section:
        // 0x80000010 with extras at 0x3000 gives 0x3010. The sum is done unsigned, since the value
        // is negative as a signed number.
        if (address < 0)
            address = static_cast<std::int32_t>((static_cast<std::uint32_t>(address) & 0x7FFFFFFF)
                                                + m_ctx.extrasStart);
        // Number 0 gives no name, while number 2 gives the name "2".
        if (number != 0) {
            wchar_t text[16];
            std::swprintf(text, 16, L"%d", static_cast<int>(number));
            name = text;
        }
    }
    // The record came without a name (loadSymbolTR keeps none for VX records): it keeps it
    // empty unless its number names it.
    if (!name.isEmpty())
        (void)r12RecordImp(record)->_rawSetName(name.kwszPtr());
    PvDwgR12IOContext::ViewportsInfo info;
    // The id exists by now because loadTableRecord adds the record to the table before it calls
    // the reader.
    info.vxId = record->objectId();
    info.address = address;
    m_ctx.viewports.push_back(info);
}

// ---- After the tables ------------------------------------------------------------------------

void PvDwgR12FileLoader::restoreDefaultDb()
{
    // Makes sure that the records a drawing relies on exist, then points the header variables at
    // them. The first steps choose defaults by name; step 8 comes last so that the file's own
    // choices replace them.
    KtDbDatabase *db = database();
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    if (!db || !imp)
        return;
    const auto *names = KtDbSymbolUtilities::servicesPtr106();
    const int v = dwgVersion();

    // 1. Layer "0".
    KtDbObjectId layerZero = r12RecordByName(db, kR12LayerTableRecord, names->layerZeroName());
    if (layerZero.isNull()) {
        auto *layer = new KtDbLayerTableRecord;
        (void)layer->setName(names->layerZeroName());
        // A new layer needs a plot style name where the drawing has a dictionary of them, and
        // takes that dictionary's default. Without one the layer is added as it is.
        const KtDbObjectId dictId = imp->plotStyleNameDictionaryId();
        KtDbObject *object = nullptr;
        if (!dictId.isNull() && ktdbOpenKtDbObject(object, dictId, KtDb::kForRead) == Tavo::eOk
            && object) {
            if (auto *dict = KtDbDictionaryWithDefault::cast(object))
                (void)layer->setPlotStyleName(dict->defaultId());
            (void)object->close();
        }
        layerZero = r12AddRecord(db, kR12LayerTableRecord, layer);
    }
    // r12AddRecord may have failed and given a null id; the current layer is then left unchanged.
    if (!layerZero.isNull())
        (void)db->setClayer(layerZero);

    // 2. Text style "Standard".
    KtDbObjectId standard =
            r12RecordByName(db, kR12TextStyleTableRecord, names->textStyleStandardName());
    if (standard.isNull()) {
        auto *style = new KtDbTextStyleTableRecord;
        (void)style->setName(names->textStyleStandardName());
        (void)style->setFileName(L"txt");
        standard = r12AddRecord(db, kR12TextStyleTableRecord, style);
    }
    if (!standard.isNull()) {
        (void)db->setTextstyle(standard);
        (void)db->setDimtxsty(standard);
    }

    // 3. The application every drawing registers.
    (void)db->newRegApp(names->regAppTavoName());

    // 4. The active viewport from the saved header values.
    if (r12RecordByName(db, kR12ViewportTableRecord, names->viewportActiveName()).isNull()) {
        const PvDwgR12IOContext::ActiveViewport &av = m_ctx.active;
        auto *vp = new KtDbViewportTableRecord;
        (void)vp->setName(names->viewportActiveName());
        vp->setCenterPoint(av.viewCenter);
        vp->setHeight(av.viewHeight);
        vp->setSnapEnabled(av.snapOn != 0);
        // Increments are taken over when neither coordinate is clearly negative; the small margin
        // lets rounding noise around zero pass. A spacing of (-1, 5) leaves the record's own
        // increments in place.
        if (!(av.snapSpacing.x < -1e-13) && !(av.snapSpacing.y < -1e-13))
            vp->setSnapIncrements(av.snapSpacing);
        vp->setSnapBase(av.snapBase);
        vp->setIsometricSnapEnabled(av.snapStyle != 0);
        vp->setSnapPair(av.snapIsoPlane);
        vp->setGridEnabled(av.gridOn != 0);
        vp->setGridIncrements(av.gridSpacing);
        vp->setViewDirection(av.viewDirection);
        vp->setTarget(av.target);
        vp->setLensLength(av.lensLength);
        vp->setViewTwist(av.twist);
        vp->setFrontClipDistance(av.frontClip);
        vp->setBackClipDistance(av.backClip);
        vp->setIconEnabled((av.ucsIconBits & 0x01) != 0);
        vp->setIconAtOrigin((av.ucsIconBits & 0x02) != 0);
        (void)r12AddRecord(db, kR12ViewportTableRecord, vp);
    }

    // 5. Linetype "Continuous".
    KtDbObjectId continuous =
            r12RecordByName(db, kR12LinetypeTableRecord, names->linetypeContinuousName());
    if (continuous.isNull()) {
        auto *linetype = new KtDbLinetypeTableRecord;
        (void)linetype->setName(names->linetypeContinuousName());
        (void)linetype->setComments(L"Solid line");
        continuous = r12AddRecord(db, kR12LinetypeTableRecord, linetype);
    }
    if (!continuous.isNull())
        (void)imp->setContinuousLinetype(continuous);

    // 6. Dimension style "Standard", else the first live one, else a new "Standard".
    KtDbObjectId dimStyle =
            r12RecordByName(db, kR12DimStyleTableRecord, names->textStyleStandardName());
    if (dimStyle.isNull()) {
        if (KtDbSymbolTable *table = r12OpenTable(db, kR12DimStyleTableRecord, KtDb::kForRead)) {
            // The loop stops at the first style without the deleted flag. purge has not run yet,
            // so records that it will erase are still in the table and must be passed over here.
            for (int i = 0; i < table->numRecords() && dimStyle.isNull(); ++i) {
                const KtDbObjectId id = table->recordAt(i);
                KtDbObject *object = nullptr;
                if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk
                    || !object)
                    continue;
                if (!(r12RecordFlags(object) & kR12RecordDeleted))
                    dimStyle = id;
                (void)object->close();
            }
            (void)table->close();
        }
    }
    if (dimStyle.isNull()) {
        auto *style = new KtDbDimStyleTableRecord;
        (void)style->setName(names->textStyleStandardName());
        // The text style has to be set before r12AddRecord, which closes or deletes the style. The
        // id is the one found or made in step 2.
        auto *styleImp =
                static_cast<KtDbDimStyleTableRecordImp *>(KtDbSystemInternals::getImpObject(style));
        (void)styleImp->dimStyleDataForWrite().setDimtxsty(standard);
        dimStyle = r12AddRecord(db, kR12DimStyleTableRecord, style);
    }
    if (!dimStyle.isNull())
        (void)db->setDimstyle(dimStyle);

    // 7. The arrowheads of the header.
    KtDbObjectId arrow;
    (void)KtDmUtil::getArrowId(m_ctx.dimBlk.kwszPtr(), arrow, db);
    (void)db->setDimblk(arrow);
    (void)db->setDimblk1(arrow);
    (void)db->setDimblk2(arrow);

    // 8. The records the header names by index.
    KtDbObjectId id;
    // getRecordId sets id to null first, so one variable serves all these lookups. An index of -1,
    // or one that names no record, leaves the value chosen by name above.
    getRecordId(kR12LayerTableRecord, m_ctx.layerIndex, id);
    if (!id.isNull())
        (void)db->setClayer(id);
    getRecordId(kR12TextStyleTableRecord, m_ctx.textStyleIndex, id);
    if (!id.isNull())
        (void)db->setTextstyle(id);
    getRecordId(kR12DimStyleTableRecord, m_ctx.dimStyleIndex, id);
    if (!id.isNull())
        (void)db->setDimstyle(id);
    getRecordId(kR12UcsTableRecord, m_ctx.ucsNameIndex, id);
    if (!id.isNull())
        (void)imp->headerVar()._setUcsname(id);
    getRecordId(kR12UcsTableRecord, m_ctx.pucsNameIndex, id);
    if (!id.isNull())
        (void)imp->headerVar()._setPucsname(id);
    const int celtype = m_ctx.linetypeIndex;
    // Up to version 13 the number 255 means ByBlock, as 32766 does in each version. In a version
    // 16 file 255 is an ordinary index.
    if (celtype == 32766 || (v <= 13 && celtype == 255)) {
        (void)db->setCeltype(db->byBlockLinetype());
    } else if (celtype >= 0 && celtype != 32767 && !(v < 14 && celtype == 256)) {
        // Reached for real table indexes. The values 32767 and, before version 14, 256 are kept
        // out by the test above and leave CELTYPE as it is.
        getRecordId(kR12LinetypeTableRecord, celtype, id);
        if (!id.isNull())
            (void)db->setCeltype(id);
    }
}

// Goes to the entities of each live block and hands them to loadEntities with the block as owner.
// It relies on ids and blockEntityOffsets having one entry per block record, in the same order.
void PvDwgR12FileLoader::loadBlockRecordEntities()
{
    const PvDwgR12IOContext::TableInfo &blocks = m_ctx.tables[kR12BlockTableRecord];
    KtDbSymbolTable *table = r12OpenTable(database(), kR12BlockTableRecord, KtDb::kForRead);
    R12Closer closeTable(table);
    // A copy, so that the loop does not depend on the context's list staying unchanged while
    // entities are loaded.
    const std::vector<KtDbObjectId> ids = blocks.ids;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        KtDbObject *object = nullptr;
        if (ids[i].isNull() || ktdbOpenKtDbObject(object, ids[i], KtDb::kForRead) != Tavo::eOk
            || !object)
            continue;
        // The entities of a deleted block are not read. The index i still moves on, so the next
        // block finds its own offset.
        if (r12RecordFlags(object) & kR12RecordDeleted) {
            (void)object->close();
            continue;
        }
        if (i >= m_ctx.blockEntityOffsets.size()) {
            (void)object->close();
            throw PvErrorStatus(Tavo::eInvalidIndex);
        }
        // Added in 64 bits, because the sum of two 32-bit values can wrap: 0xFFFFFFF0 + 0x20 would
        // come out as 0x10 and pass the size test.
        const std::uint64_t address =
                std::uint64_t{m_ctx.blocksStart} + m_ctx.blockEntityOffsets[i];
        if (address > m_ctx.fileSize) {
            (void)object->close();
            throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
        }
        // The position must be set before loadEntities is called, as the block's own address is
        // not among its arguments. The block is closed first too and passed on by id.
        seekAddr(static_cast<std::uint32_t>(address), L"BlockRecord");
        (void)object->close();
        loadEntities(ids[i], ids[i], m_ctx.blocksStart, m_ctx.blocksStart + m_ctx.blocksSize);
    }
}

void PvDwgR12FileLoader::loadEntityList()
{
    KtDbDatabase *db = database();
    const auto *names = KtDbSymbolUtilities::servicesPtr106();
    const KtDbObjectId paperSpace = names->blockPaperSpaceId(db);
    const KtDbObjectId modelSpace = names->blockModelSpaceId(db);
    seekAddr(m_ctx.entitiesStart, L"EntityList");
    // Both spaces are handed over, paper space first, because this one list serves the two of
    // them; for a block both arguments are the same id.
    loadEntities(paperSpace, modelSpace, m_ctx.extrasStart, m_ctx.entitiesEnd);
    for (const KtDbObjectId &spaceId : {paperSpace, modelSpace}) {
        KtDbObject *object = nullptr;
        if (spaceId.isNull() || ktdbOpenKtDbObject(object, spaceId, KtDb::kForRead) != Tavo::eOk
            || !object)
            continue;
        R12Closer closeSpace(object);
        auto *space = KtDbBlockTableRecord::cast(object);
        if (!space)
            continue;
        KtDbBlockBegin *begin = nullptr;
        if (space->openBlockBegin(begin, KtDb::kForWrite) == Tavo::eOk && begin) {
            // Block begin and end markers that have no valid layer after loading get the database
            // defaults. Those that have one are left as they are.
            if (!begin->layerId().isValid())
                begin->setDatabaseDefaults(db);
            (void)begin->close();
        }
        KtDbBlockEnd *end = nullptr;
        if (space->openBlockEnd(end, KtDb::kForWrite) == Tavo::eOk && end) {
            if (!end->layerId().isValid())
                end->setDatabaseDefaults(db);
            (void)end->close();
        }
    }
}

void PvDwgR12FileLoader::purge()
{
    // The loop starts after the generic type, which has no table. Each table is opened after its
    // records have been purged, to have its name index sorted anew.
    for (int type = kR12BlockTableRecord; type <= kR12VXTableRecord; ++type) {
        purgeByFlag(static_cast<PvDwgR12TableRecordType>(type));
        if (KtDbSymbolTable *table = r12OpenTable(
                    database(), static_cast<PvDwgR12TableRecordType>(type), KtDb::kForWrite)) {
            static_cast<KtDbSymbolTableImp *>(KtDbSystemInternals::getImpObject(table))
                    ->needSorting();
            (void)table->close();
        }
    }
}

// Decides the fate of the records loaded from the file; it works on the noted ids, so records made
// by restoreDefaultDb are not touched unless they came from the file.
void PvDwgR12FileLoader::purgeByFlag(PvDwgR12TableRecordType type)
{
    const PvDwgR12IOContext::TableInfo &info = m_ctx.tables[type];
    const bool visretain = database() && database()->visretain();
    for (std::size_t i = 0; i < info.ids.size(); ++i) {
        KtDbObject *object = nullptr;
        if (info.ids[i].isNull()
            || ktdbOpenKtDbObject(object, info.ids[i], KtDb::kForWrite) != Tavo::eOk || !object)
            continue;
        R12Closer closeRecord(object);
        const std::uint16_t flags = r12RecordFlags(object);
        if (flags & kR12RecordDeleted) {
            // Something that was looked up through getRecordId still needs this record, so it
            // loses the deleted flag and stays. An unused one is erased.
            if (info.used[i]) {
                r12SetRecordFlags(object, static_cast<std::uint16_t>(flags & ~kR12RecordDeleted));
            } else {
                r12EraseRecord(object);
                // Skips the xref test below, which could otherwise erase the same record a second
                // time.
                continue;
            }
        }
        // Also applies to a record just kept because it was used: with VISRETAIN off, the xref
        // flag is enough to erase it.
        if (!visretain && (flags & kR12RecordXref))
            r12EraseRecord(object);
    }
}
