/*
 * Loads the TABLES and BLOCKS sections of a DXF stream into a database and makes the tables,
 * standard linetypes and layout blocks that a file leaves out. The TABLES section is gone through
 * twice: a first pass registers the APPID names, then the stream goes back to its mark and each
 * known table is read as a head object followed by its records. Block records that stand for a
 * layout space under another name wait in m_trueNamedSpaces until their table ends, and those
 * renamed are kept in m_recoveredSpaces for the clean-up after BLOCKS. In the BLOCKS section the
 * database's current block stub, set by a BLOCK and cleared by an ENDBLK, decides where entities
 * without an owner go. The readers share one filer: a loop that meets a 0 group it does not own
 * pushes it back, so the next reader starts on it.
 */
#include "KtDbAuditInfo.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDxfInController.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbHandleTable.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableImp.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbObject.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableImp.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbUCSTable.h"
#include "KtDbViewTable.h"
#include "KtDbViewportTable.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "TavoResBuf.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace {

// Compares exactly, case included, and takes a group without a string as no match. Callers check
// the group code first, since rstring is meaningful just for groups that hold text.
bool tbIsText(const resbuf &rb, const wchar_t *text)
{
    return rb.resval.rstring != nullptr && std::wcscmp(rb.resval.rstring, text) == 0;
}

// Compares names without regard to case, as symbol names are compared: "BYLAYER" matches
// "ByLayer". A null name matches nothing, not even another null.
bool tbSameName(const wchar_t *a, const wchar_t *b)
{
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b)
        if (std::towupper(*a) != std::towupper(*b))
            return false;
    // The loop stops at the end of the shorter name, so both must have ended to be equal:
    // "ByLayer" against "ByLayer2" stops at the terminator and L'2' and gives false.
    return *a == *b;
}

// The applications under which a dynamic block's representation keeps the name of the block
// it stands for.
const wchar_t *const kTbTrueNameApps[] = {L"ACDBDYNAMICBLOCKTRUENAME2",
                                          L"AcDbDynamicBlockTrueName"};

// The true name a block record's extended data gives it, with the application that holds it;
// false when the record carries none.
bool tbTrueName(const KtDbBlockTableRecord *block, KtString &trueName, const wchar_t *&app)
{
    // The order of the array is the order of preference: the second application is asked when the
    // first gives no string.
    for (const wchar_t *name : kTbTrueNameApps) {
        resbuf *xdata = block->xData(name);
        bool found = false;
        // The head of the chain is the 1001 group with the application name, so the walk starts
        // after it. It ends at a further 1001 group, where another application's data would begin.
        for (const resbuf *rb = xdata ? xdata->rbnext : nullptr; rb && rb->restype != 1001;
             rb = rb->rbnext) {
            if (rb->restype == 1000 && rb->resval.rstring) {
                trueName = rb->resval.rstring;
                found = true;
                break;
            }
        }
        // The chain belongs to the caller of xData and is released on both outcomes, which is why
        // the loop above sets a flag instead of returning from inside.
        if (xdata)
            (void)ktutRelRb(xdata);
        if (found) {
            // Points into the constant array, so it stays valid after the call;
            // settleTrueNamedSpaces uses it to remove the data of this very application.
            app = name;
            return true;
        }
    }
    return false;
}

// The implementation object behind a table, or null when the object is not a symbol table. Callers
// use the null as their type check.
KtDbSymbolTableImp *tbTableImp(KtDbObject *table)
{
    return dynamic_cast<KtDbSymbolTableImp *>(KtDbSystemInternals::getImpObject(table));
}

// Whether handle already stands for an object of the database (a stub made for a reference
// that was never read does not count).
bool tbHandleInUse(KtDbImpDatabase *imp, const KtDbHandle &handle)
{
    if (!imp || !imp->handleTable())
        return false;
    const KtDbStub *stub = imp->handleTable()->handleToStub(handle);
    if (!stub || stub->isFree())
        return false;
    // An object counts although it is not in memory: one still waiting in a file, or one
    // redirected, owns its handle as much as a loaded one does.
    return stub->pointer() != nullptr
           || stub->isSet(KtDbStub::kStillInFile | KtDbStub::kRedirected);
}

// Adds a freshly read object under handle; when the handle already belongs to another object
// the object gets the database's next handle instead and the load goes on.
Tavo::ErrorStatus tbAddUnderHandle(KtDbDxfInController &controller, const KtDbHandle &handle,
                                   KtDbObject *&object, bool *renumbered = nullptr)
{
    // The handle from the file is used when it is given and free. A null handle takes the second
    // way too, and then also counts as renumbered.
    KtDbDatabase *db = controller.database();
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (!handle.isNull() && !tbHandleInUse(imp, handle))
        return controller.addObj2Db(handle, object);
    if (renumbered)
        *renumbered = true;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = db->addKtDbObject(id, object);
    if (es != Tavo::eOk) {
        // After a failed add here the object is deleted and the caller's pointer cleared, so the
        // caller must not delete it again.
        delete object;
        object = nullptr;
    }
    return es;
}

// Creates and reads the object whose 0 group was just read and adds it to the database.
Tavo::ErrorStatus tbReadObject(KtDbDxfInController &controller, KtRxClass *cls,
                               const wchar_t *dxfName, KtDbObject *&object,
                               bool *renumbered = nullptr)
{
    // A result of eOk does not promise an object: when doObjectDxfin succeeds without making one,
    // eOk comes back with a null pointer. Callers have to test both.
    object = nullptr;
    bool madeProxy = false;
    const Tavo::ErrorStatus es = controller.doObjectDxfin(cls, dxfName, false, object, madeProxy);
    if (es != Tavo::eOk || !object) {
        // An object with an id is already in the database, so deleting it here would leave its
        // stub pointing at freed memory; one without an id belongs to nobody else and is deleted.
        if (object && object->objectId().isNull())
            delete object;
        object = nullptr;
        return es;
    }
    // The handle is asked for after the read, because it is one of the object's own groups and the
    // filer knows it once they are read.
    return tbAddUnderHandle(controller, controller.filer()->handle(), object, renumbered);
}

std::wstring tbHandleText(const KtDbHandle &handle)
{
    // A DXF handle has at most 16 hexadecimal digits; the seventeenth element holds the
    // terminator.
    wchar_t buffer[17] = {};
    handle.getIntoAsciiBuffer(buffer);
    return buffer;
}

// Takes an object that was added to the database out of it again and deletes it.
void tbDropObject(KtDbDatabase *db, KtDbObject *object)
{
    if (!object)
        return;
    // The stub has to be fetched while the object still exists. It is then unbound and freed
    // before the delete, so the handle table is not left with an entry that leads to a deleted
    // object.
    KtDbStub *stub = object->objectId();
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (stub) {
        stub->unbindObject();
        if (imp && imp->handleTable())
            imp->handleTable()->freeStub(stub);
    }
    delete object;
}

// Skips groups up to and including the 0 group of that text; false at a failed read.
bool tbSkipTo(KtDbDxfInFiler *filer, const wchar_t *text)
{
    // The matching 0 group is consumed, so the next read returns the group after it. For ENDTAB
    // that is the next TABLE or the ENDSEC.
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk)
        if (rb.restype == 0 && tbIsText(rb, text))
            return true;
    return false;
}

// The table object of one symbol table: read, added, and made known to the header.
Tavo::ErrorStatus tbReadTable(KtDbDxfInController &controller, KtRxClass *cls,
                              const wchar_t *dxfClassName,
                              void (KtDbImpDatabase::*setter)(const KtDbObjectId &),
                              KtDbObject *&table)
{
    // On success the table comes back open and the caller closes it after adding the records. An
    // error of the filer takes precedence over the error of the read, which is returned when the
    // stream itself is in order.
    Tavo::ErrorStatus es = tbReadObject(controller, cls, dxfClassName, table);
    if (es != Tavo::eOk)
        return controller.filer()->filerStatus() != Tavo::eOk ? controller.filer()->filerStatus()
                                                              : es;
    // Catches both a read that made no object and one that made an object of another kind. The
    // header's table id is set after this test, so it is not pointed at something that cannot hold
    // records.
    if (!table || !tbTableImp(table)) {
        tbDropObject(controller.database(), table);
        table = nullptr;
        return controller.filer()->setError(Tavo::eBadDxfSequence, L"%ls is no symbol table",
                                            dxfClassName);
    }
    (KtDbImpDatabase::of(controller.database())->*setter)(table->objectId());
    return Tavo::eOk;
}

// Adds the linetype called name to table (open for write) unless the table has it; its id, null
// when it could not be added.
KtDbObjectId tbStandardLinetype(KtDbLinetypeTable *table, const wchar_t *name, bool &added)
{
    added = false;
    KtDbObjectId id;
    // A record the file gave is returned untouched with added left false, which makes repeated
    // calls harmless: the second finds what the first one made.
    if (table->getAt(name, id) == Tavo::eOk && id.isValid())
        return id;
    auto *record = new KtDbLinetypeTableRecord;
    if (tbSameName(name, L"Continuous")) {
        record->setIsScaledToFit(false);
        (void)record->setComments(L"Solid line");
    }
    // The name has to be set before the add, since the table files the record by it. If either
    // step fails the table has not taken the record, and it is deleted here.
    if (record->setName(name) != Tavo::eOk || table->add(id, record) != Tavo::eOk) {
        delete record;
        return KtDbObjectId();
    }
    (void)record->close();
    added = true;
    return id;
}

// Every saved file names ByBlock, ByLayer and Continuous and would not read back without them:
// a file that lacks them, or has no LTYPE table, gets them as a new drawing has them, with
// Continuous first among the ordinary records. The records a file gives stay as they are.
Tavo::ErrorStatus tbAddMissingStandardLinetypes(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (!imp)
        return Tavo::eNoDatabase;
    Tavo::ErrorStatus es = Tavo::eOk;
    // The missing table is made first because the linetypes are then looked up in the open table.
    // The assignment inside the condition keeps the maker's own error for the return.
    if (db->linetypeTableId().isNull() && (es = imp->createDefaultLinetypeTable()) != Tavo::eOk)
        return es;
    KtDbLinetypeTable *table = nullptr;
    if ((es = db->getLinetypeTable(table, KtDb::kForWrite)) != Tavo::eOk)
        return es;
    bool added = false;
    // The header is told of a linetype when it was added here; those read from the file were made
    // known by doLTypeTableRecordItemDxfin. The same holds for the other two below.
    const KtDbObjectId byBlock = tbStandardLinetype(table, L"ByBlock", added);
    if (added)
        (void)imp->setByBlockLinetype(byBlock);
    const KtDbObjectId byLayer = tbStandardLinetype(table, L"ByLayer", added);
    if (added)
        (void)imp->setByLayerLinetype(byLayer);
    const KtDbObjectId continuous = tbStandardLinetype(table, L"Continuous", added);
    if (added) {
        (void)imp->setContinuousLinetype(continuous);
        if (KtDbSymbolTableImp *records = tbTableImp(table))
            (void)records->makeRecordFirst(continuous);
    }
    (void)table->close();
    // Tested after the table is closed, so that a linetype that could not be made does not leave
    // the table open for write.
    if (byBlock.isNull() || byLayer.isNull() || continuous.isNull())
        return Tavo::eBadLinetypeName;
    return Tavo::eOk;
}

// A layer whose linetype the file names before any LTYPE table, or not at all, got none: it takes
// Continuous, as a layer closed without a linetype does.
void tbGiveLayersALinetype(KtDbDatabase *db)
{
    // Needs the Continuous linetype to be in place, so it runs after tbAddMissingStandardLinetypes
    // has succeeded. Without it there is nothing to give and the layers stay as they are.
    const KtDbObjectId continuous = db->continuousLinetype();
    KtDbLayerTable *layers = nullptr;
    if (continuous.isNull() || db->getLayerTable(layers, KtDb::kForRead) != Tavo::eOk)
        return;
    KtDbLayerTableIterator *it = nullptr;
    if (layers->newIterator(it) == Tavo::eOk && it) {
        for (; !it->done(); it->step()) {
            KtDbLayerTableRecord *layer = nullptr;
            if (it->getRecord(layer, KtDb::kForRead) != Tavo::eOk)
                continue;
            // Layers are opened for read and upgraded when they lack a linetype, so the ones that
            // have theirs are not opened for write.
            if (layer->linetypeObjectId().isNull() && layer->upgradeOpen() == Tavo::eOk)
                (void)layer->setLinetypeObjectId(continuous);
            (void)layer->close();
        }
        delete it;
    }
    (void)layers->close();
}

// Ties a table's name in the file to the method that reads its head object. The name does double
// duty: doTableRecordDxfin expects it as the text of each record's 0 group and finds the record
// class by it.
struct TbTableKind
{
    const wchar_t *name;
    Tavo::ErrorStatus (KtDbDxfInController::*read)(KtDbObject *&, bool &);
};

// APPID is absent on purpose, as doTableGroupDxfin handles it before looking here. Any other name
// that is not listed is skipped together with its records.
const TbTableKind kTbTableKinds[] = {
        {L"LAYER", &KtDbDxfInController::doLayerTableDxfin},
        {L"LTYPE", &KtDbDxfInController::doLinetypeTableDxfin},
        {L"STYLE", &KtDbDxfInController::doStyleTableDxfin},
        {L"VIEW", &KtDbDxfInController::doViewTableDxfin},
        {L"VPORT", &KtDbDxfInController::doVportTableDxfin},
        {L"UCS", &KtDbDxfInController::doUcsTableDxfin},
        {L"DIMSTYLE", &KtDbDxfInController::doDimstyleTableDxfin},
        {L"BLOCK_RECORD", &KtDbDxfInController::doBlockTableDxfin},
};

} // namespace

// ---- TABLES ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDxfInController::doTableGroupDxfin()
{
    if (!m_pDb)
        return Tavo::eNoDatabase;
    if (!m_pFiler || !m_pStream)
        return Tavo::eNotInitializedYet;
    // APPID commonly stands after LTYPE, LAYER and STYLE, whose records may carry extended data
    // naming its applications. The mark lets the first pass run ahead to APPID and the second
    // start again at the first table.
    const KtDbDxfInputStreamImp::Mark start = m_pStream->mark();
    // A section without an APPID table ends the load of the tables here, since the first pass then
    // meets ENDSEC and reports a bad sequence.
    if (putInRegAppTab() != Tavo::eOk)
        return Tavo::eBadDxfSequence;
    m_pStream->restore(start);

    resbuf rb{};
    while (m_pFiler->readResBuf(&rb) == Tavo::eOk) {
        // Between tables the stream must stand on a 0 group. Errors found in this loop are set on
        // the filer and leave the loop; the status check behind it returns them.
        if (rb.restype != 0) {
            (void)m_pFiler->setError(Tavo::eBadDxfSequence, L"group %d between tables",
                                     static_cast<int>(rb.restype));
            break;
        }
        if (tbIsText(rb, L"ENDSEC"))
            break;
        if (!tbIsText(rb, L"TABLE")) {
            (void)m_pFiler->setError(Tavo::eBadDxfSequence, L"%ls between tables",
                                     rb.resval.rstring ? rb.resval.rstring : L"");
            break;
        }
        if (m_pFiler->readResBuf(&rb) != Tavo::eOk)
            break;
        if (rb.restype != 2 || !rb.resval.rstring) {
            (void)m_pFiler->setError(Tavo::eBadDxfSequence, L"table without name");
            break;
        }
        // The name is needed until the records are read, while rb is refilled by the reads in
        // between.
        const KtString tableName = rb.resval.rstring;
        if (std::wcscmp(tableName.kwszPtr(), L"APPID") == 0) {
            // Read by the first pass.
            if (!tbSkipTo(m_pFiler, L"ENDTAB"))
                break;
            continue;
        }
        const TbTableKind *kind = nullptr;
        for (const TbTableKind &k : kTbTableKinds)
            if (std::wcscmp(tableName.kwszPtr(), k.name) == 0)
                kind = &k;
        if (!kind) {
            // A table this reader does not know: skipped up to the next table or the end of the
            // section, whichever comes first.
            while (m_pFiler->readResBuf(&rb) == Tavo::eOk) {
                // The group is pushed back so that the outer loop reads it as its own: a TABLE
                // starts the next table and an ENDSEC ends the section.
                if (rb.restype == 0 && (tbIsText(rb, L"TABLE") || tbIsText(rb, L"ENDSEC"))) {
                    (void)m_pFiler->pushBackItem();
                    break;
                }
            }
            continue;
        }
        KtDbObject *table = nullptr;
        bool madeProxy = false;
        if ((this->*kind->read)(table, madeProxy) != Tavo::eOk || !table)
            return m_pFiler->filerStatus();
        // The head object has been read up to the first record, so the stream stands on a 0 group
        // with the table's name, or on ENDTAB when the table is empty.
        const Tavo::ErrorStatus es = doTableRecordDxfin(tbTableImp(table), tableName.kwszPtr());
        (void)table->close();
        if (es != Tavo::eOk)
            return m_pFiler->filerStatus() != Tavo::eOk ? m_pFiler->filerStatus() : es;
        // The tables after it name the standard linetypes.
        if (kind->read == &KtDbDxfInController::doLinetypeTableDxfin)
            (void)tbAddMissingStandardLinetypes(m_pDb);
    }
    // A failed load leaves before the finishing steps, so kTablesRead is set just for a section
    // that was read to its end without an error.
    if (m_pFiler->filerStatus() != Tavo::eOk)
        return m_pFiler->filerStatus();
    // Runs again for a file that has no LTYPE table; after one it finds the linetypes present. The
    // layers follow because they are given the Continuous linetype settled here.
    if (tbAddMissingStandardLinetypes(m_pDb) == Tavo::eOk)
        tbGiveLayersALinetype(m_pDb);
    (void)cleanTableAfterDxfin();
    m_flags |= kTablesRead;
    return m_pFiler->filerStatus();
}

// Looks for the pair 0 TABLE, 2 APPID and passes over everything else. With VPORT first, the pair
// 0 TABLE, 2 VPORT matches no name, VPORT's records run by as ordinary groups, and the search goes
// on at the next TABLE. ENDSEC or a failed read ends it.
Tavo::ErrorStatus KtDbDxfInController::putInRegAppTab()
{
    if (!m_pFiler)
        return Tavo::eNotInitializedYet;
    resbuf rb{};
    for (;;) {
        Tavo::ErrorStatus es = m_pFiler->readResBuf(&rb);
        if (es != Tavo::eOk)
            return es;
        if (rb.restype != 0)
            continue;
        if (tbIsText(rb, L"ENDSEC"))
            return Tavo::eBadDxfSequence;
        if (!tbIsText(rb, L"TABLE"))
            continue;
        if ((es = m_pFiler->readResBuf(&rb)) != Tavo::eOk)
            return es;
        if (rb.restype != 2)
            return m_pFiler->setError(Tavo::eBadDxfSequence, L"table without name");
        if (tbIsText(rb, L"APPID"))
            return doRegAppShellDxfin();
    }
}

// Reads the APPID table with handles and names alone. The full object reader is not used, because
// it may need the registered applications that this pass is about to provide.
Tavo::ErrorStatus KtDbDxfInController::doRegAppShellDxfin()
{
    if (!m_pDb)
        return Tavo::eNoDatabase;
    wchar_t *name = nullptr;
    KtDbObject *table = nullptr;
    Tavo::ErrorStatus es = doObjectShellDxfin(KtDbRegAppTable::desc(), nullptr, name, table);
    // The name is an array allocated by doObjectShellDxfin and owned by the caller. The table's
    // own name is not needed, as putInRegAppTab has already matched it.
    delete[] name;
    name = nullptr;
    if (es != Tavo::eOk)
        return es;
    KtDbSymbolTableImp *tableImp = tbTableImp(table);
    if (!table || !tableImp) {
        tbDropObject(m_pDb, table);
        return Tavo::eBadDxfSequence;
    }
    // Set before the records are read, so the database knows its application table from here on,
    // even if a record below ends the pass with an error.
    KtDbImpDatabase::of(m_pDb)->setRegAppTableId(table->objectId());

    Tavo::ErrorStatus result = Tavo::eOk;
    resbuf rb{};
    while (result == Tavo::eOk && m_pFiler->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype != 0 || !(tbIsText(rb, L"APPID") || tbIsText(rb, L"ENDTAB"))) {
            result = m_pFiler->setError(Tavo::eBadDxfSequence, L"unexpected group in APPID");
            break;
        }
        if (tbIsText(rb, L"ENDTAB"))
            break;
        KtDbObject *object = nullptr;
        // The record joins the database here and the table further down. Between the two steps it
        // has an id but no table holds it.
        es = doObjectShellDxfin(KtDbRegAppTableRecord::desc(), nullptr, name, object);
        if (es != Tavo::eOk) {
            delete[] name;
            result = es;
            break;
        }
        auto *record = KtDbRegAppTableRecord::cast(object);
        // Covers an object of another class and a missing name with one error, so that the
        // clean-up below is the same for both.
        es = record && name ? record->setName(name) : Tavo::eBadDxfSequence;
        delete[] name;
        name = nullptr;
        KtDbObjectId id;
        if (es == Tavo::eOk)
            es = tableImp->add(id, record);
        if (es != Tavo::eOk) {
            // The record is in the database but not in the table, so it is taken out of the first
            // as well as deleted. Unlike in doTableRecordDxfin, a name the table refuses ends the
            // pass with an error.
            tbDropObject(m_pDb, object);
            result = es;
            break;
        }
        (void)record->close();
    }
    (void)table->close();
    if (result != Tavo::eOk)
        return result;
    return m_pFiler->filerStatus();
}

// Makes an object from its handle and name, without letting it read its groups. On success name is
// a new array, to be released with delete[], and object is open in the database; on failure both
// are null.
Tavo::ErrorStatus KtDbDxfInController::doObjectShellDxfin(KtRxClass *cls, const wchar_t *,
                                                          wchar_t *&name, KtDbObject *&object)
{
    name = nullptr;
    object = nullptr;
    if (!m_pFiler)
        return Tavo::eNotInitializedYet;
    KtDbHandle handle;
    KtString text;
    resbuf rb{};
    // Takes groups up to the next 0 group, which is pushed back for the caller. Group 5 gives the
    // handle and group 2 the name; a later one replaces an earlier one, and other groups are
    // passed over.
    while (m_pFiler->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 0) {
            (void)m_pFiler->pushBackItem();
            break;
        }
        if (rb.restype == 5 && rb.resval.rstring)
            handle = KtDbHandle(rb.resval.rstring);
        else if (rb.restype == 2 && rb.resval.rstring)
            text = rb.resval.rstring;
    }
    if (m_pFiler->filerStatus() != Tavo::eOk)
        return m_pFiler->filerStatus();
    // A shell must bring its handle: objects in the file refer to each other by it, and a new one
    // would leave those references without a target.
    if (handle.isNull())
        return Tavo::eBadDxfSequence;
    KtRxObject *made = cls ? cls->create() : nullptr;
    // The class may make something that is no database object. That is why the raw pointer is
    // kept: it is what gets deleted when the cast gives null.
    KtDbObject *created = KtDbObject::cast(made);
    if (!created) {
        delete made;
        return m_pFiler->setError(Tavo::eBadDxfSequence, L"cannot create %ls",
                                  cls ? cls->name() : L"");
    }
    const Tavo::ErrorStatus es = tbAddUnderHandle(*this, handle, created);
    if (es != Tavo::eOk)
        return es;
    object = created;
    const std::size_t length = text.length();
    // One element more than the length, for the terminator. A shell without a group 2 yields an
    // array holding just that, so name is not null after success.
    name = new wchar_t[length + 1];
    std::wmemcpy(name, text.kwszPtr(), length);
    name[length] = L'\0';
    return Tavo::eOk;
}

// This method and the seven after it differ in the class, the class name and the header setter
// they pass on. They share one signature so that kTbTableKinds can hold them, and the table they
// return is open.
Tavo::ErrorStatus KtDbDxfInController::doLayerTableDxfin(KtDbObject *&table, bool &madeProxy)
{
    // No proxy can come back as a table: tbReadTable turns down an object without a symbol table
    // implementation, so the flag the shared signature asks for stays false.
    madeProxy = false;
    return tbReadTable(*this, KtDbLayerTable::desc(), L"AcDbLayerTable",
                       &KtDbImpDatabase::setLayerTableId, table);
}

Tavo::ErrorStatus KtDbDxfInController::doLinetypeTableDxfin(KtDbObject *&table, bool &madeProxy)
{
    madeProxy = false;
    return tbReadTable(*this, KtDbLinetypeTable::desc(), L"AcDbLinetypeTable",
                       &KtDbImpDatabase::setLinetypeTableId, table);
}

Tavo::ErrorStatus KtDbDxfInController::doStyleTableDxfin(KtDbObject *&table, bool &madeProxy)
{
    madeProxy = false;
    return tbReadTable(*this, KtDbTextStyleTable::desc(), L"AcDbTextStyleTable",
                       &KtDbImpDatabase::setTextStyleTableId, table);
}

Tavo::ErrorStatus KtDbDxfInController::doViewTableDxfin(KtDbObject *&table, bool &madeProxy)
{
    madeProxy = false;
    return tbReadTable(*this, KtDbViewTable::desc(), L"AcDbViewTable",
                       &KtDbImpDatabase::setViewTableId, table);
}

Tavo::ErrorStatus KtDbDxfInController::doVportTableDxfin(KtDbObject *&table, bool &madeProxy)
{
    madeProxy = false;
    return tbReadTable(*this, KtDbViewportTable::desc(), L"AcDbViewportTable",
                       &KtDbImpDatabase::setViewportTableId, table);
}

Tavo::ErrorStatus KtDbDxfInController::doUcsTableDxfin(KtDbObject *&table, bool &madeProxy)
{
    madeProxy = false;
    return tbReadTable(*this, KtDbUCSTable::desc(), L"AcDbUcsTable",
                       &KtDbImpDatabase::setUCSTableId, table);
}

Tavo::ErrorStatus KtDbDxfInController::doDimstyleTableDxfin(KtDbObject *&table, bool &madeProxy)
{
    madeProxy = false;
    return tbReadTable(*this, KtDbDimStyleTable::desc(), L"AcDbDimStyleTable",
                       &KtDbImpDatabase::setDimStyleTableId, table);
}

// The records that follow this table's head are named BLOCK_RECORD in the file; a BLOCK is an
// entity of the BLOCKS section and is read by doBlockDefDxfin.
Tavo::ErrorStatus KtDbDxfInController::doBlockTableDxfin(KtDbObject *&table, bool &madeProxy)
{
    madeProxy = false;
    return tbReadTable(*this, KtDbBlockTable::desc(), L"AcDbBlockTable",
                       &KtDbImpDatabase::setBlockTableId, table);
}

// Reads records until ENDTAB and puts each into the table. One record is handled in three steps:
// read and added to the database under its handle, offered to the table, then closed, or dropped
// when the table refuses it.
Tavo::ErrorStatus KtDbDxfInController::doTableRecordDxfin(KtDbSymbolTableImp *table,
                                                          const wchar_t *tableName)
{
    if (!m_pDb)
        return Tavo::eNoDatabase;
    if (!table || !tableName)
        return Tavo::eInvalidInput;
    KtRxClass *cls = dxfName2RxClass(tableName);
    resbuf rb{};
    for (;;) {
        if (m_pFiler->readResBuf(&rb) != Tavo::eOk) {
            // Both ways out of the loop settle the waiting block records, or those would stay in
            // the database without belonging to the table. For a table of another kind the cast
            // gives null and the call does nothing.
            settleTrueNamedSpaces(dynamic_cast<KtDbBlockTableImp *>(table));
            return Tavo::eOk;
        }
        if (rb.restype != 0) {
            (void)m_pFiler->setError(Tavo::eBadDxfSequence, L"group %d between records",
                                     static_cast<int>(rb.restype));
            continue;
        }
        if (tbIsText(rb, L"ENDTAB")) {
            settleTrueNamedSpaces(dynamic_cast<KtDbBlockTableImp *>(table));
            return m_pFiler->filerStatus();
        }
        if (!tbIsText(rb, tableName)) {
            (void)m_pFiler->setError(Tavo::eBadDxfSequence, L"%ls record in the %ls table",
                                     rb.resval.rstring ? rb.resval.rstring : L"", tableName);
            continue;
        }
        KtDbObject *record = nullptr;
        bool renumbered = false;
        // Records are read from the stream; small writers leave out their markers.
        m_pFiler->noteStreamedRecord();
        // The two calls around the read bracket one record, and the closing one comes before the
        // result is looked at, so a failed read does not leave the filer in that mode.
        const Tavo::ErrorStatus read = tbReadObject(*this, cls, tableName, record, &renumbered);
        m_pFiler->endStreamedRecord();
        if (read != Tavo::eOk)
            return m_pFiler->filerStatus();
        // A read may succeed without an object; there is then nothing to add and the next record
        // follows.
        if (!record)
            continue;
        // The filer still holds the handle from the file here, so the message names the handle
        // that was refused, not the one the record was given.
        if (renumbered)
            report(L"line %d: handle %ls of a %ls record is in use; the record gets a new handle",
                   m_pStream->lineCount(), tbHandleText(m_pFiler->handle()).c_str(), tableName);
        const Tavo::ErrorStatus es = doTableRecordItemDxfin(table, record);
        if (es == Tavo::eOk) {
            (void)record->close();
            continue;
        }
        // A record the table cannot take (a second record of a name, an object that is no
        // record) is dropped; the records after it are read.
        if (es == Tavo::eDuplicateRecordName || es == Tavo::eInvalidInput) {
            // The record was added to the database when it was read, so refusing it takes more
            // than a delete: its stub goes as well.
            tbDropObject(m_pDb, record);
            continue;
        }
        (void)record->close();
    }
}

// The kind of table picks the way: block and linetype records also have to be made known to the
// header, while all others are just added. An object that is no symbol table record gives
// eInvalidInput, on which the caller drops it.
Tavo::ErrorStatus KtDbDxfInController::doTableRecordItemDxfin(KtDbSymbolTableImp *table,
                                                              KtDbObject *record)
{
    if (!table || !record)
        return Tavo::eInvalidInput;
    if (dynamic_cast<KtDbBlockTableImp *>(table))
        return doBlockTableRecordItemDxfin(table, record);
    if (dynamic_cast<KtDbLinetypeTableImp *>(table))
        return doLTypeTableRecordItemDxfin(table, record);
    auto *symbol = KtDbSymbolTableRecord::cast(record);
    if (!symbol)
        return Tavo::eInvalidInput;
    KtDbObjectId id;
    return table->add(id, symbol);
}

Tavo::ErrorStatus KtDbDxfInController::doLTypeTableRecordItemDxfin(KtDbSymbolTableImp *table,
                                                                   KtDbObject *record)
{
    auto *linetypes = dynamic_cast<KtDbLinetypeTableImp *>(table);
    auto *linetype = KtDbLinetypeTableRecord::cast(record);
    if (!linetypes || !linetype)
        return Tavo::eInvalidInput;
    const wchar_t *name = nullptr;
    (void)linetype->getName(name);
    KtDbObjectId id;
    Tavo::ErrorStatus es = linetypes->add(id, linetype);
    if (es != Tavo::eOk)
        return es;
    KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDb);
    // The three standard linetypes are found by name in any spelling of case, so a record named
    // "BYBLOCK" becomes the header's ByBlock linetype. This comes after the add because the add
    // provides the id.
    if (tbSameName(name, L"ByBlock"))
        es = imp->setByBlockLinetype(id);
    else if (tbSameName(name, L"ByLayer"))
        es = imp->setByLayerLinetype(id);
    else if (tbSameName(name, L"Continuous"))
        es = imp->setContinuousLinetype(id);
    return es;
}

// Sorts a block record into one of three places: the table's slot for a space, the waiting list
// for a record whose true name is a space, or the ordinary records. The first two do not go
// through the table's add.
Tavo::ErrorStatus KtDbDxfInController::doBlockTableRecordItemDxfin(KtDbSymbolTableImp *table,
                                                                   KtDbObject *record)
{
    auto *blocks = dynamic_cast<KtDbBlockTableImp *>(table);
    auto *block = KtDbBlockTableRecord::cast(record);
    if (!blocks || !block)
        return Tavo::eInvalidInput;
    const wchar_t *name = nullptr;
    (void)block->getName(name);
    const KtDbSymbolUtilities::Services *services = KtDbSymbolUtilities::servicesPtr106();
    KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDb);
    bool paper = services->isBlockPaperSpaceName(name);
    // Paper is tested first and model just when it is not paper, so at most one is true and the
    // branches below can tell the spaces apart by paper alone.
    bool model = !paper && services->isBlockModelSpaceName(name);
    if (!paper && !model) {
        // A layout block the file left under another name (a dynamic block's anonymous
        // representation whose true name is the space) waits out of the table until the table
        // ends: a record under the space's own name, should one follow, keeps the space.
        KtString trueName;
        const wchar_t *app = nullptr;
        if (tbTrueName(block, trueName, app)
            && (services->isBlockPaperSpaceName(trueName.kwszPtr())
                || services->isBlockModelSpaceName(trueName.kwszPtr()))) {
            // Returns eOk although no table has the record yet: the caller must close it and not
            // drop it, because settleTrueNamedSpaces opens it again by its id.
            m_trueNamedSpaces.append(block->objectId());
            return Tavo::eOk;
        }
    }
    if (paper || model) {
        // One record per space: a second one is dropped like any record of a taken name.
        const KtDbObjectId slot = paper ? blocks->paperSpaceId() : blocks->modelSpaceId();
        if (slot.isValid())
            return Tavo::eDuplicateRecordName;
        // The first argument is true for model space and false for paper space. The table's slot
        // and the header's space are set together, since later code asks either of them.
        blocks->setSpaceId(!paper, block->objectId());
        if (paper)
            imp->setPaperSpace(block->objectId());
        else
            imp->setModelSpace(block->objectId());
        return Tavo::eOk;
    }
    KtDbObjectId id;
    return blocks->add(id, block);
}

// Decides what becomes of the waiting records now that the table is complete. Suppose *U7 has the
// true name *Paper_Space: if the file held no record of that name, *U7 is renamed and becomes
// paper space; if it did, *U7 is added as an ordinary block.
void KtDbDxfInController::settleTrueNamedSpaces(KtDbBlockTableImp *blocks)
{
    if (!blocks)
        return;
    // The list is copied and emptied before the work, so no id is left in it for a later table,
    // whichever way the loop below goes.
    const KtDbObjectIdArray pending = m_trueNamedSpaces;
    m_trueNamedSpaces.removeAll();
    const KtDbSymbolUtilities::Services *services = KtDbSymbolUtilities::servicesPtr106();
    KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDb);
    for (const KtDbObjectId &id : pending) {
        KtDbObject *opened = nullptr;
        if (ktdbOpenKtDbObject(opened, id, KtDb::kForWrite) != Tavo::eOk)
            continue;
        auto *block = KtDbBlockTableRecord::cast(opened);
        KtString trueName;
        const wchar_t *app = nullptr;
        if (!block || !tbTrueName(block, trueName, app)) {
            // Without a true name there is no telling where the record belongs. No table holds it,
            // so it is removed from the database.
            tbDropObject(m_pDb, opened);
            continue;
        }
        // The slot is looked at anew for each record. When two records wait for the same space the
        // first takes it, and the second finds the slot filled and falls through to the ordinary
        // add.
        const bool paper = services->isBlockPaperSpaceName(trueName.kwszPtr())
                           && blocks->paperSpaceId().isNull();
        const bool model = !paper && services->isBlockModelSpaceName(trueName.kwszPtr())
                           && blocks->modelSpaceId().isNull();
        if (paper || model) {
            const wchar_t *name = nullptr;
            (void)block->getName(name);
            const wchar_t *spaceName =
                    paper ? services->blockPaperSpaceName() : services->blockModelSpaceName();
            // The audit gets the finding before the rename, while the block still has its old
            // name. The repair itself does not depend on an audit being run.
            if (m_pAuditInfo) {
                m_pAuditInfo->errorsFound(1);
                m_pAuditInfo->printError(block,
                                         ktdbFormatErrMessage(L"Name %ls (true name %ls)",
                                                              name ? name : L"", trueName.kwszPtr())
                                                 .kwszPtr(),
                                         L"Invalid",
                                         ktdbFormatErrMessage(L"Set to %ls", spaceName).kwszPtr());
            }
            // If the name is refused the record is not lost: control falls through to the add
            // below and it stays a block under its stored name.
            if (block->setName(spaceName) == Tavo::eOk) {
                // The marker is spent once the record bears the name it kept.
                resbuf *drop = ktutNewRb(1001);
                if (drop) {
                    (void)ktutBuildRbString(drop, app);
                    (void)block->setXData(drop);
                    (void)ktutRelRb(drop);
                }
                if (m_pAuditInfo && m_pAuditInfo->fixErrors())
                    m_pAuditInfo->errorsFixed(1);
                // Remembered because the BLOCK entity of this record is read later and may mark
                // the block anonymous again; cleanBlockAfterDxfin takes that mark off.
                m_recoveredSpaces.append(id);
                blocks->setSpaceId(model, id);
                if (paper)
                    imp->setPaperSpace(id);
                else
                    imp->setModelSpace(id);
                (void)block->close();
                continue;
            }
        }
        // The space has its own record: this one stays the anonymous block it was stored as.
        KtDbObjectId added;
        // The record is already in the database and gets its place in the table here. If the table
        // refuses it, no owner is left for it and it is dropped.
        if (blocks->add(added, block) == Tavo::eOk)
            (void)block->close();
        else
            tbDropObject(m_pDb, block);
    }
}

Tavo::ErrorStatus KtDbDxfInController::cleanTableAfterDxfin()
{
    if (!m_pDb)
        return Tavo::eNoDatabase;
    KtDbDimStyleTable *styles = nullptr;
    // A database without a dimension style table has nothing to go through, which is no error.
    if (m_pDb->getDimStyleTable(styles, KtDb::kForRead) != Tavo::eOk || !styles)
        return Tavo::eOk;
    KtDbSymbolTableIterator *it = nullptr;
    if (styles->newIterator(it) == Tavo::eOk && it) {
        for (; !it->done(); it->step()) {
            KtDbObjectId id;
            KtDbObject *record = nullptr;
            if (it->getRecordId(id) == Tavo::eOk
                && ktdbOpenKtDbObject(record, id, KtDb::kForRead) == Tavo::eOk)
                (void)record->close();
        }
        delete it;
    }
    (void)styles->close();
    return Tavo::eOk;
}

// ---- BLOCKS ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDxfInController::doBlockGroupDxfin()
{
    if (userBreak())
        return Tavo::eUserBreak;
    if (!m_pFiler)
        return Tavo::eNotInitializedYet;
    resbuf rb{};
    while (m_pFiler->readResBuf(&rb) == Tavo::eOk) {
        // The 0 group is read to look for the end of the section and then pushed back, because
        // doBlockDefDxfin reads the BLOCK group itself.
        if (rb.restype != 0 || tbIsText(rb, L"ENDSEC"))
            break;
        (void)m_pFiler->pushBackItem();
        if (doBlockDefDxfin() != Tavo::eOk)
            return m_pFiler->filerStatus() != Tavo::eOk ? m_pFiler->filerStatus()
                                                        : Tavo::eBadDxfSequence;
    }
    if (m_pFiler->filerStatus() != Tavo::eOk)
        return m_pFiler->filerStatus();
    // Run after all blocks are read, because the flags it corrects come from the BLOCK entities.
    // It also fails the section if the table lacks either space.
    if (cleanBlockAfterDxfin() != Tavo::eOk)
        return Tavo::eInvalidInput;
    return m_pFiler->filerStatus();
}

Tavo::ErrorStatus KtDbDxfInController::doBlockDefDxfin()
{
    if (!m_pDb)
        return Tavo::eNoDatabase;
    resbuf rb{};
    if (m_pFiler->readResBuf(&rb) != Tavo::eOk)
        return m_pFiler->filerStatus();
    if (rb.restype != 0 || !tbIsText(rb, L"BLOCK"))
        return m_pFiler->setError(Tavo::eBadDxfSequence, L"%ls where a BLOCK belongs",
                                  rb.resval.rstring ? rb.resval.rstring : L"");
    // The position kept here is what messages about this BLOCK refer to: further down the stream
    // has moved on, as the groups are read ahead of the object.
    saveObjectPosition();
    (void)m_pFiler->rewindFiler();
    Tavo::ErrorStatus es = m_pFiler->parseGroupsInAdvance();
    if (es != Tavo::eOk)
        return es;
    // The name, for a space BLOCK whose record the file left out (read before the groups are).
    bool modelBlock = false;
    // These two come from the BLOCK's own name and serve to repair a missing record. Whether the
    // block is a layout block is decided later, from the name of the record itself.
    bool paperBlock = false;
    {
        resbuf named{};
        if (m_pFiler->parseStreamToResbuf(2, named) && named.resval.rstring) {
            const KtDbSymbolUtilities::Services *services = KtDbSymbolUtilities::servicesPtr106();
            paperBlock = services->isBlockPaperSpaceName(named.resval.rstring);
            modelBlock = !paperBlock && services->isBlockModelSpaceName(named.resval.rstring);
        }
        // Releases the string that the group holds, so the two name tests have to come before it.
        ktutRelRbItemContent(named);
    }
    m_pFiler->setCaptureMode(true);
    // The framing entities join the database before they read their groups (their layer and
    // linetype are looked up there), under their own handle unless another object has it.
    auto readFraming = [this](KtRxClass *cls, const wchar_t *name, KtDbObject *&read) {
        read = nullptr;
        // The groups were parsed in advance, so the handle is known before the object is made. It
        // has to be, since the entity joins the database ahead of its reading.
        const KtDbHandle handle = m_pFiler->handle();
        if (handle.isNull())
            return m_pFiler->setError(Tavo::eBadDxfSequence, L"%ls without handle", name);
        m_addHandle = handle;
        if (tbHandleInUse(KtDbImpDatabase::of(m_pDb), handle)) {
            report(L"line %d: handle %ls of %ls is in use; the entity gets a new handle",
                   m_savedLineCount, tbHandleText(handle).c_str(), name);
            // A null handle makes the add give the entity a new one, as the message says.
            m_addHandle = KtDbHandle();
        }
        // Tells doObjectDxfin to add the entity first and read it afterwards. Both members are
        // reset right after the call, or the next object read would be added the same way and
        // under this handle.
        m_addBeforeReading = true;
        bool madeProxy = false;
        const Tavo::ErrorStatus status = doObjectDxfin(cls, name, false, read, madeProxy);
        m_addBeforeReading = false;
        m_addHandle = KtDbHandle();
        // The entity may already be in the database when its reading fails, so it is closed and
        // not deleted, and the caller gets no pointer to it.
        if (status != Tavo::eOk && read) {
            (void)read->close();
            read = nullptr;
        }
        return status;
    };
    KtDbObject *object = nullptr;
    if ((es = readFraming(KtDbBlockBegin::desc(), L"BLOCK", object)) != Tavo::eOk)
        return es;
    auto *begin = KtDbBlockBegin::cast(object);
    if (begin && (modelBlock || paperBlock)) {
        // Tables written without the block records leave the space BLOCKs naming no record, or
        // one the file does not hold: they frame the space records made in their place.
        KtDbObject *named = nullptr;
        bool held = false;
        // An owner id alone proves nothing, as it can come from a handle that stands for no
        // object. The record counts as held when it opens and is a block table record.
        if (!begin->ownerId().isNull()
            && ktdbOpenKtDbObject(named, begin->ownerId(), KtDb::kForRead) == Tavo::eOk) {
            held = KtDbBlockTableRecord::cast(named) != nullptr;
            (void)named->close();
        }
        if (!held && makeMissingSpaces(modelBlock, paperBlock) == Tavo::eOk) {
            // The number picks the space: 1 for paper and 0 for model. A paper space BLOCK without
            // a record thus gets the paper space made one line above as its owner.
            const KtDbObjectId space = curSpace(m_pDb, paperBlock ? 1 : 0);
            if (!space.isNull() && (begin->isWriteEnabled() || begin->upgradeOpen() == Tavo::eOk))
                begin->setOwnerId(space);
        }
    }
    if (!begin || begin->ownerId().isNull()) {
        // A BLOCK that names no block record cannot be placed.
        if (object) {
            (void)object->erase(true);
            (void)object->close();
        }
        return m_pFiler->setError(Tavo::eBadDxfSequence, L"BLOCK without its block record");
    }
    // Taken before the entity is closed; the check of the record's name and the ENDBLK of a layout
    // block need it afterwards.
    const KtDbObjectId recordId = begin->ownerId();
    // Stores the entity as the record's block begin and makes the record the current block, to
    // which the entities that follow without an owner are given.
    es = addEntToCurSpace(begin, m_pDb);
    (void)begin->close();
    if (es != Tavo::eOk)
        return m_pFiler->setError(es, L"BLOCK of no block record");

    bool space = false;
    KtDbObject *opened = nullptr;
    if (ktdbOpenKtDbObject(opened, recordId, KtDb::kForRead) == Tavo::eOk) {
        // The name belongs to the record, so it is tested before the record is closed.
        const wchar_t *name = nullptr;
        if (auto *record = KtDbBlockTableRecord::cast(opened))
            (void)record->getName(name);
        const KtDbSymbolUtilities::Services *services = KtDbSymbolUtilities::servicesPtr106();
        space = services->isBlockModelSpaceName(name) || services->isBlockPaperSpaceName(name);
        (void)opened->close();
    }

    if (space) {
        // The layout blocks hold no entities in this section: their ENDBLK follows at once.
        (void)m_pFiler->rewindFiler();
        if (m_pFiler->readResBuf(&rb) != Tavo::eOk)
            return m_pFiler->filerStatus();
        if (rb.restype != 0 || !tbIsText(rb, L"ENDBLK"))
            return m_pFiler->setError(Tavo::eBadDxfSequence, L"layout block without ENDBLK");
        saveObjectPosition();
        if ((es = m_pFiler->parseGroupsInAdvance()) != Tavo::eOk)
            return es;
        // The second framing entity goes through the same steps as the BLOCK: position saved,
        // groups parsed in advance, capture switched on, then read. readFraming relies on them, as
        // it asks the filer for the handle first.
        m_pFiler->setCaptureMode(true);
        if ((es = readFraming(KtDbBlockEnd::desc(), L"ENDBLK", object)) != Tavo::eOk)
            return es;
        auto *end = KtDbBlockEnd::cast(object);
        if (!end) {
            if (object) {
                (void)object->erase(true);
                (void)object->close();
            }
            return m_pFiler->setError(Tavo::eBadDxfSequence, L"ENDBLK not read");
        }
        // An ENDBLK that names no record closes the block just begun, so it gets that block's
        // record as its owner.
        if (end->ownerId().isNull()) {
            (void)end->upgradeOpen();
            end->setOwnerId(recordId);
        }
        es = addEntToCurSpace(end, m_pDb);
        (void)end->close();
        return es;
    }

    // Every further group of the section is read as an entity; block-begin and block-end
    // entities keep the current block right (addEntToCurSpace).
    const bool handlesFromFile = (m_flags & kEntitiesBeforeHeader) == 0;
    // The 0 group with the entity's name is consumed here, and doEntityDxfin goes on from the
    // groups after it. ENDSEC is pushed back, so that the loop in doBlockGroupDxfin sees it and
    // ends.
    while (m_pFiler->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype != 0 || tbIsText(rb, L"ENDSEC")) {
            (void)m_pFiler->pushBackItem();
            break;
        }
        if (doEntityDxfin(false, handlesFromFile) != Tavo::eOk)
            return m_pFiler->filerStatus() != Tavo::eOk ? m_pFiler->filerStatus()
                                                        : Tavo::eBadDxfSequence;
    }
    return m_pFiler->filerStatus();
}

Tavo::ErrorStatus KtDbDxfInController::cleanBlockAfterDxfin()
{
    if (!m_pDb)
        return Tavo::eNoDatabase;
    KtDbBlockTable *blocks = nullptr;
    if (m_pDb->getBlockTable(blocks, KtDb::kForRead) != Tavo::eOk || !blocks)
        return Tavo::eInvalidInput;
    auto *imp = dynamic_cast<KtDbBlockTableImp *>(KtDbSystemInternals::getImpObject(blocks));
    // Worked out while the table is open but returned at the very end, so the renamed spaces get
    // their flags corrected even when a space is missing.
    const bool complete = imp && imp->modelSpaceId().isValid() && imp->paperSpaceId().isValid();
    (void)blocks->close();
    // A layout block is never anonymous, whatever the BLOCK of a record a recover renamed said.
    for (const KtDbObjectId &id : m_recoveredSpaces) {
        KtDbObject *opened = nullptr;
        if (ktdbOpenKtDbObject(opened, id, KtDb::kForWrite) != Tavo::eOk)
            continue;
        if (auto *record = dynamic_cast<KtDbImpBlockTableRecord *>(
                    KtDbSystemInternals::getImpObject(opened)))
            (void)record->setFlags(static_cast<std::uint16_t>(
                    record->flags() & ~KtDbImpBlockTableRecord::kAnonymous));
        (void)opened->close();
    }
    return complete ? Tavo::eOk : Tavo::eInvalidInput;
}

// Makes the block records of the spaces asked for, and the block table if there is none. A space
// whose slot is already filled is left alone, so calling it for a complete table changes nothing
// but empty header entries.
Tavo::ErrorStatus KtDbDxfInController::makeMissingSpaces(bool model, bool paper)
{
    KtDbImpDatabase *imp = m_pDb ? KtDbSystemInternals::getImpDatabase(m_pDb) : nullptr;
    if (!imp)
        return Tavo::eNoDatabase;
    KtDbBlockTable *blocks = nullptr;
    if (m_pDb->getBlockTable(blocks, KtDb::kForRead) != Tavo::eOk || !blocks) {
        const Tavo::ErrorStatus es = imp->createDefaultBlockTable();
        if (es != Tavo::eOk)
            return es;
        if (m_pDb->getBlockTable(blocks, KtDb::kForRead) != Tavo::eOk || !blocks)
            return Tavo::eMissingSymbolTable;
    }
    // Lost means asked for and not in the table. Called for model space alone, an empty paper slot
    // is neither filled nor counted against the result.
    const bool modelLost = model && blocks->modelSpaceId().isNull();
    const bool paperLost = paper && blocks->paperSpaceId().isNull();
    (void)blocks->close();
    // The layouts may come later in the file, or be made at the end of the load: a space
    // record without one yet is whole enough to take its entities.
    if (paperLost)
        (void)imp->createDefaultPaperSpace(false);
    if (modelLost)
        (void)imp->createDefaultModelSpace(false);
    if (m_pDb->getBlockTable(blocks, KtDb::kForRead) != Tavo::eOk || !blocks)
        return Tavo::eMissingSymbolTable;
    // The results of the two makers are ignored, because what counts is whether the slots are
    // filled now. A space that was not asked for passes in either state.
    const bool complete = (!model || blocks->modelSpaceId().isValid())
                          && (!paper || blocks->paperSpaceId().isValid());
    // The entities without an owner go by the header's spaces: they name the table's.
    if (model && imp->headerVar().modelSpace().isNull() && blocks->modelSpaceId().isValid())
        imp->setModelSpace(blocks->modelSpaceId());
    // The header is filled in when it names no space; one it already names is kept.
    if (paper && imp->headerVar().paperSpace().isNull() && blocks->paperSpaceId().isValid())
        imp->setPaperSpace(blocks->paperSpaceId());
    (void)blocks->close();
    if (!complete)
        return Tavo::eMissingSymbolTableRec;
    // The message names what was made: both spaces, or the one of them that was lost. Nothing is
    // reported when the table had them already.
    if (modelLost || paperLost)
        report(L"the file holds no block record of %ls; it is made new",
               modelLost ? (paperLost ? L"its spaces" : L"*Model_Space") : L"*Paper_Space");
    return Tavo::eOk;
}

// Gives a database without a TABLES section the tables that a drawing needs. Each is made when its
// id is null, so tables already present are kept, and the first failure ends the work with its
// error.
Tavo::ErrorStatus KtDbDxfInController::makeMissingTables()
{
    KtDbImpDatabase *imp = m_pDb ? KtDbSystemInternals::getImpDatabase(m_pDb) : nullptr;
    if (!imp)
        return Tavo::eNoDatabase;
    // Small tools write a header and the entities alone: the entities name layer "0", the
    // ByLayer linetype and the "Standard" style, and a saved drawing names every table. The
    // objects made take handles above the file's seed, so none takes a handle of the file's.
    Tavo::ErrorStatus es = tbAddMissingStandardLinetypes(m_pDb);
    if (es != Tavo::eOk)
        return es;
    if (m_pDb->layerTableId().isNull()) {
        if ((es = imp->createDefaultLayerTable()) != Tavo::eOk
            || (es = imp->createDefaultLayers()) != Tavo::eOk)
            return es;
    }
    if (m_pDb->textStyleTableId().isNull()
        && (es = imp->createDefaultTextStyleTable(true)) != Tavo::eOk)
        return es;
    if (m_pDb->regAppTableId().isNull() && (es = imp->createDefaultRegAppTable(true)) != Tavo::eOk)
        return es;
    // The active view is made at the end of the load, marked as not saved, so that the drawing
    // opens on its contents.
    if (m_pDb->viewportTableId().isNull()
        && (es = imp->createDefaultViewportTable(false)) != Tavo::eOk)
        return es;
    if (m_pDb->viewTableId().isNull() && (es = imp->createDefaultViewTable()) != Tavo::eOk)
        return es;
    if (m_pDb->UCSTableId().isNull() && (es = imp->createDefaultUCSTable()) != Tavo::eOk)
        return es;
    if (m_pDb->dimStyleTableId().isNull() && (es = imp->createDefaultDimStyleTable()) != Tavo::eOk)
        return es;
    if (m_pDb->VXTableId().isNull() && (es = imp->createDefaultVXTable()) != Tavo::eOk)
        return es;
    report(L"the file holds no TABLES section; its tables are made new");
    // Last, so that the block records are made in a database whose layers, linetypes and styles
    // exist.
    return makeMissingSpaces();
}

// Passes over an APPID table to behind its ENDTAB without making records. This suits a table whose
// names have been registered before.
Tavo::ErrorStatus KtDbDxfInController::doAppTableDxfin()
{
    if (m_pFiler)
        (void)tbSkipTo(m_pFiler, L"ENDTAB");
    return Tavo::eOk;
}

// Adds the names of an APPID table to a table that may hold some already. A name that is present
// keeps its record, so repeated names do no harm here, in contrast to the first pass in
// doRegAppShellDxfin.
Tavo::ErrorStatus KtDbDxfInController::doRegAppTableRecordDxfin(KtDbSymbolTableImp *table)
{
    if (!m_pDb)
        return Tavo::eNoDatabase;
    if (!table || !m_pFiler)
        return Tavo::eInvalidInput;
    auto *apps = KtDbRegAppTable::cast(table->facade());
    resbuf rb{};
    while (m_pFiler->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype != 0) {
            (void)m_pFiler->setError(Tavo::eBadDxfSequence, L"group %d between records",
                                     static_cast<int>(rb.restype));
            continue;
        }
        if (tbIsText(rb, L"ENDTAB"))
            break;
        if (!tbIsText(rb, L"APPID")) {
            (void)m_pFiler->setError(Tavo::eBadDxfSequence, L"%ls in the APPID table",
                                     rb.resval.rstring ? rb.resval.rstring : L"");
            continue;
        }
        // The name decides which record reads the groups.
        (void)m_pFiler->parseGroupsInAdvance();
        KtString name;
        // Reads the whole record for its name alone. The 0 group that ends it goes back to the
        // filer, because the outer loop has to see it as the next record or as ENDTAB.
        for (;;) {
            if (m_pFiler->readResBuf(&rb) != Tavo::eOk)
                break;
            if (rb.restype == 0) {
                (void)m_pFiler->pushBackItem();
                break;
            }
            if (rb.restype == 2 && rb.resval.rstring)
                name = rb.resval.rstring;
        }
        // A record without a name is passed over after its groups have been consumed, so the
        // stream already stands on the next 0 group.
        if (!apps || name.isEmpty())
            continue;
        KtDbRegAppTableRecord *record = nullptr;
        if (apps->getAt(name.kwszPtr(), record, KtDb::kForWrite) != Tavo::eOk || !record) {
            record = new KtDbRegAppTableRecord;
            if (record->setName(name.kwszPtr()) != Tavo::eOk || apps->add(record) != Tavo::eOk) {
                // The table did not take the record, so it is still owned here. The loop goes on
                // with the next name.
                delete record;
                continue;
            }
        }
        (void)record->close();
    }
    return m_pFiler->filerStatus();
}

Tavo::ErrorStatus
KtDbDxfInController::doLTypeTableRecordContinousItemDxfin(KtDbSymbolTableImp *table,
                                                          KtDbObject *record)
{
    auto *linetypes = dynamic_cast<KtDbLinetypeTableImp *>(table);
    if (!m_pDb || !linetypes)
        return Tavo::eInvalidInput;
    // The same values as tbStandardLinetype gives a Continuous it makes; the two should be changed
    // together.
    auto *continuous = new KtDbLinetypeTableRecord;
    (void)continuous->setName(L"Continuous");
    (void)continuous->setComments(L"Solid line");
    continuous->setIsScaledToFit(false);
    KtDbObjectId id;
    Tavo::ErrorStatus es = linetypes->add(id, continuous);
    if (es != Tavo::eOk) {
        delete continuous;
        return es;
    }
    (void)continuous->close();
    if ((es = KtDbImpDatabase::of(m_pDb)->setContinuousLinetype(id)) != Tavo::eOk)
        return es;
    return doLTypeTableRecordItemDxfin(table, record);
}

// Finds out from the class whether the entity opens a block, closes one or is contained in one,
// and hands it on. Without a database the working database of the host services is taken.
Tavo::ErrorStatus addEntToCurSpace(KtDbEntity *entity, KtDbDatabase *db)
{
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    if (!KtDbImpDatabase::of(db))
        return Tavo::eNoDatabase;
    if (!entity)
        return Tavo::eInvalidInput;
    const bool isBegin = entity->isA()->isDerivedFrom(KtDbBlockBegin::desc());
    const bool isEnd = !isBegin && entity->isA()->isDerivedFrom(KtDbBlockEnd::desc());
    return addEntToCurSpace(entity, db, isBegin, isEnd);
}

// Puts an entity into its block record and keeps track of the block being read. A block begin
// makes its owner the current block, a block end finishes it, and anything else is appended to its
// owner or, lacking one, to the current block.
Tavo::ErrorStatus addEntToCurSpace(KtDbEntity *entity, KtDbDatabase *db, bool isBegin, bool isEnd,
                                   bool listable)
{
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (!imp)
        return Tavo::eNoDatabase;
    if (!entity)
        return Tavo::eInvalidInput;
    KtDbObjectId owner = entity->ownerId();
    // Most entities have their owner and join a record whose open nobody would hear of: the
    // append goes without it.
    const bool ownedAlready = !owner.isNull();
    if (!isBegin && !isEnd && ownedAlready) {
        Tavo::ErrorStatus appended = Tavo::eOk;
        // True means the append was dealt with, and its result is in appended. False means it has
        // to be done the long way, by opening the record at the end of this function.
        if (KtDbImpBlockTableRecord::appendReadEntityQuietly(owner, entity, listable, appended))
            return appended;
    }
    // Stands in a record's begin or end slot until the entity itself has been read. A slot that
    // still holds it when the block is over has to be emptied, as no entity has that id.
    const KtDbObjectId placeholder = KtDbImpBlockTableRecord::dxfPlaceholderId();
    // The record whose BLOCK has been read and whose ENDBLK has not; null between blocks.
    const KtDbObjectId current = KtDbObjectId(imp->currentDxfBlockStub());
    bool clearBeginPlaceholder = false;

    if (isBegin) {
        // A block whose ENDBLK never came ends here without one.
        if (current.isValid() && current != owner) {
            KtDbObject *opened = nullptr;
            if (ktdbOpenKtDbObject(opened, current, KtDb::kForWrite) == Tavo::eOk) {
                auto *previous = dynamic_cast<KtDbImpBlockTableRecord *>(
                        KtDbSystemInternals::getImpObject(opened));
                // The end is cleared just when it is still the placeholder, so a block that did
                // get its ENDBLK keeps it.
                if (previous && previous->blockEndId() == placeholder)
                    previous->setBlockEndIdFromDxf(KtDbObjectId::kNull);
                (void)opened->close();
            }
        }
        imp->setCurrentDxfBlockStub(owner);
    } else if (isEnd) {
        // Noted before the current block is reset below. An ENDBLK that arrives with no block open
        // means that this record's BLOCK was not read, so its begin slot may still hold the
        // placeholder.
        clearBeginPlaceholder = current.isNull();
        // An ENDBLK closes the block its BLOCK opened, whatever record its owner handle names:
        // taken by another record it would push that record's own end out of the drawing.
        if (current.isValid() && owner != current
            && (entity->isWriteEnabled() || entity->upgradeOpen() == Tavo::eOk)) {
            // For example, if BLOCK opened the record with handle 1F and the ENDBLK names 2A, the
            // ENDBLK is given to 1F and the record 2A keeps its own end.
            entity->setOwnerId(current);
            owner = current;
        }
        if (owner.isNull())
            owner = current;
        // From here until the next BLOCK, an entity without an owner has no block to go to and is
        // refused below.
        imp->setCurrentDxfBlockStub(nullptr);
    } else if (owner.isNull() && current.isValid()) {
        // Groups of an older form carry no owner: the entity belongs to the block being read.
        if (entity->isWriteEnabled() || entity->upgradeOpen() == Tavo::eOk) {
            entity->setOwnerId(current);
            owner = current;
        }
    }
    // Neither the entity nor the current block gave a record to put it in.
    if (owner.isNull())
        return Tavo::eMissingSymbolTableRec;
    // An entity given the block being read goes the same way.
    if (!isBegin && !isEnd && !ownedAlready) {
        // Entities that came with an owner had this attempt above. Each contained entity is thus
        // tried once, as soon as its owner is known.
        Tavo::ErrorStatus appended = Tavo::eOk;
        if (KtDbImpBlockTableRecord::appendReadEntityQuietly(owner, entity, listable, appended))
            return appended;
    }

    // Block begins and ends arrive here, as do entities that the quiet append did not take. The
    // record is opened for write because its contents change.
    KtDbObject *opened = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(opened, owner, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    auto *recordImp =
            dynamic_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(opened));
    // The owner id can lead to an object of another kind, for instance when the file gives a wrong
    // handle. That object is closed unchanged.
    if (!KtDbBlockTableRecord::cast(opened) || !recordImp) {
        (void)opened->close();
        return Tavo::eMissingSymbolTableRec;
    }
    if (isBegin) {
        recordImp->setBlockBeginIdFromDxf(entity->objectId());
    } else if (isEnd) {
        // Tested against the placeholder, so that a begin which was really read is not lost when
        // its ENDBLK comes late or twice.
        if (clearBeginPlaceholder && recordImp->blockBeginId() == placeholder)
            recordImp->setBlockBeginIdFromDxf(KtDbObjectId::kNull);
        recordImp->setBlockEndIdFromDxf(entity->objectId());
    } else {
        // Its result is returned after the record is closed; the begin and end cases leave es at
        // eOk from the open.
        es = recordImp->appendDBROKtDbEntity(entity);
    }
    (void)opened->close();
    return es;
}
