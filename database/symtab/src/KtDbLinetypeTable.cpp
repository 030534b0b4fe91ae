// KtDbLinetypeTable: forwarding, the ByBlock and ByLayer slots, and the linetype iterator.

#include "KtDbLinetypeTable.h"

#include "KtDbDatabase.h"
#include "KtDbLinetypeTableImp.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbLinetypeTable()
{
    return new KtDbLinetypeTable;
}

/// 1 for a name meaning ByBlock, 2 for ByLayer, else 0.
int linetypeTableSpecialName(const wchar_t *name)
{
    if (name == nullptr || *name == L'\0')
        return 0;
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    if (services->isLinetypeByBlockName(name))
        return 1;
    if (services->isLinetypeByLayerName(name))
        return 2;
    return 0;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbLinetypeTable, KtDbSymbolTable, L"AcDbLinetypeTable", L"AcDbSymbolTable", 19,
                  0, 0, makeKtDbLinetypeTable, L"TABLE", L"VuzoduDED Classes")

// ---- The public table -----------------------------------------------------------------------

KtDbLinetypeTable::KtDbLinetypeTable()
    : KtDbSymbolTable(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbLinetypeTableImp(this));
}

KtDbLinetypeTable::KtDbLinetypeTable(KtDbSystemInternals *internals) : KtDbSymbolTable(internals) {}

KtDbLinetypeTable::~KtDbLinetypeTable() = default;

Tavo::ErrorStatus KtDbLinetypeTable::add(KtDbLinetypeTableRecord *record)
{
    return imp()->add(record);
}

Tavo::ErrorStatus KtDbLinetypeTable::add(KtDbObjectId &id, KtDbLinetypeTableRecord *record)
{
    return imp()->add(id, record);
}

Tavo::ErrorStatus KtDbLinetypeTable::getAt(const wchar_t *name, KtDbLinetypeTableRecord *&record,
                                           KtDb::OpenMode mode, bool openErased) const
{
    return static_cast<KtDbLinetypeTableImp *>(imp())->getAt(name, record, mode, openErased);
}

Tavo::ErrorStatus KtDbLinetypeTable::newIterator(KtDbLinetypeTableIterator *&iterator,
                                                 bool atBeginning, bool skipErased) const
{
    KtDbSymbolTableIteratorImp *iteratorImp = nullptr;
    const Tavo::ErrorStatus es = imp()->newIterator(iteratorImp, atBeginning, skipErased);
    iterator = es == Tavo::eOk ? new KtDbLinetypeTableIterator(iteratorImp) : nullptr;
    return es;
}

const wchar_t *KtDbLinetypeTable::dxfTableTypeName() const
{
    return L"LTYPE";
}

Tavo::ErrorStatus KtDbLinetypeTable::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// ---- The public iterator --------------------------------------------------------------------

KtDbLinetypeTableIterator::KtDbLinetypeTableIterator(KtDbSymbolTableIteratorImp *imp)
    : KtDbSymbolTableIterator(imp)
{}

Tavo::ErrorStatus KtDbLinetypeTableIterator::getRecord(KtDbLinetypeTableRecord *&record,
                                                       KtDb::OpenMode mode, bool openErased) const
{
    record = nullptr;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = m_pImp->getRecordId(id);
    if (es != Tavo::eOk)
        return es;
    return ktdbOpenSymbolRecord(id, record, mode, openErased);
}

Tavo::ErrorStatus KtDbLinetypeTableIterator::seek(const KtDbLinetypeTableRecord *record)
{
    return m_pImp->seek(record);
}

// ---- The implementation: slots, lookups, adding ---------------------------------------------

KtDbLinetypeTableImp::KtDbLinetypeTableImp(KtDbObject *facade)
    : KtDbSymbolTableImp(facade, 32, 8, true)
{}

KtDbLinetypeTableImp::~KtDbLinetypeTableImp() = default;

Tavo::ErrorStatus KtDbLinetypeTableImp::add(KtDbSymbolTableRecord *record)
{
    return add(record, true);
}

Tavo::ErrorStatus KtDbLinetypeTableImp::add(KtDbObjectId &id, KtDbSymbolTableRecord *record)
{
    return add(id, record, true);
}

Tavo::ErrorStatus KtDbLinetypeTableImp::add(KtDbSymbolTableRecord *record, bool checkDuplicate)
{
    if (record == nullptr)
        return Tavo::eInvalidInput;
    KtDbObjectId scratch;
    return add(scratch, record, checkDuplicate);
}

Tavo::ErrorStatus KtDbLinetypeTableImp::add(KtDbObjectId &id, KtDbSymbolTableRecord *record,
                                            bool checkDuplicate)
{
    id = KtDbObjectId();
    if (record == nullptr)
        return Tavo::eInvalidInput;
    KtDbDatabase *db = database();
    if (db == nullptr)
        return Tavo::eNoDatabase;
    if (!isWriteEnabled())
        return Tavo::eNotOpenForWrite;
    const wchar_t *name = nullptr;
    if (record->getName(name) != Tavo::eOk)
        name = nullptr;
    const int special = linetypeTableSpecialName(name);
    if (special == 0)
        return _add(id, record, checkDuplicate, true);

    KtDbObjectId &slot = special == 1 ? m_byBlock : m_byLayer;
    if (slot.isValid())
        return Tavo::eDuplicateRecordName;
    KtDbObjectId recordId = record->objectId();
    if (recordId.isNull()) {
        const Tavo::ErrorStatus es = db->addKtDbObject(recordId, record);
        if (es != Tavo::eOk)
            return es;
    }
    _recordBLIdModify(special == 2);
    slot = recordId;
    record->setOwnerId(objectId());
    id = recordId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLinetypeTableImp::getAt(const wchar_t *name, KtDbLinetypeTableRecord *&record,
                                              KtDb::OpenMode mode, bool openErased)
{
    record = nullptr;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = _getAt(name, id, openErased);
    if (es != Tavo::eOk)
        return es;
    return ktdbOpenSymbolRecord(id, record, mode, openErased);
}

bool KtDbLinetypeTableImp::has(const wchar_t *name, bool openErased)
{
    const int special = linetypeTableSpecialName(name);
    if (special == 1 && m_byBlock.isValid())
        return true;
    if (special == 2 && m_byLayer.isValid())
        return true;
    // A damaged table may hold an ordinary record of a special name.
    KtDbObjectId id;
    return special == 0 ? KtDbSymbolTableImp::has(name, openErased)
                        : KtDbSymbolTableImp::_getAt(name, id, openErased) == Tavo::eOk;
}

bool KtDbLinetypeTableImp::has(KtDbObjectId id)
{
    assertReadEnabled();
    if (!id.isNull() && (id == m_byBlock || id == m_byLayer))
        return true;
    return KtDbSymbolTableImp::has(id);
}

Tavo::ErrorStatus KtDbLinetypeTableImp::_getAt(const wchar_t *name, KtDbObjectId &id,
                                               bool openErased)
{
    assertReadEnabled();
    switch (linetypeTableSpecialName(name)) {
    case 1:
        id = m_byBlock;
        return Tavo::eOk;
    case 2:
        id = m_byLayer;
        return Tavo::eOk;
    default:
        return KtDbSymbolTableImp::_getAt(name, id, openErased);
    }
}

Tavo::ErrorStatus KtDbLinetypeTableImp::getAtIndex(int position, KtDbObjectId &id)
{
    if (position == KtDbLinetypeTable::kByBlockIndex) {
        id = m_byBlock;
        return Tavo::eOk;
    }
    if (position == KtDbLinetypeTable::kByLayerIndex) {
        id = m_byLayer;
        return Tavo::eOk;
    }
    return KtDbSymbolTableImp::getAtIndex(position, id);
}

Tavo::ErrorStatus KtDbLinetypeTableImp::getIndexById(int &position, KtDbObjectId id)
{
    if (id.isNull() || id == m_byLayer) {
        position = KtDbLinetypeTable::kByLayerIndex;
        return Tavo::eOk;
    }
    if (id == m_byBlock) {
        position = KtDbLinetypeTable::kByBlockIndex;
        return Tavo::eOk;
    }
    return KtDbSymbolTableImp::getIndexById(position, id);
}

Tavo::ErrorStatus KtDbLinetypeTableImp::_removeAt(const wchar_t *name, int &indexPosition,
                                                  int &listPosition)
{
    switch (linetypeTableSpecialName(name)) {
    case 1:
        _recordBLIdModify(false);
        m_byBlock = KtDbObjectId();
        return Tavo::eOk;
    case 2:
        _recordBLIdModify(true);
        m_byLayer = KtDbObjectId();
        return Tavo::eOk;
    default:
        return KtDbSymbolTableImp::_removeAt(name, indexPosition, listPosition);
    }
}

Tavo::ErrorStatus KtDbLinetypeTableImp::_insertAt(const wchar_t *name, int indexPosition,
                                                  KtDbObjectId indexId, int listPosition,
                                                  KtDbObjectId listId)
{
    switch (linetypeTableSpecialName(name)) {
    case 1:
        _recordBLIdModify(false);
        m_byBlock = listId;
        return Tavo::eOk;
    case 2:
        _recordBLIdModify(true);
        m_byLayer = listId;
        return Tavo::eOk;
    default:
        return KtDbSymbolTableImp::_insertAt(name, indexPosition, indexId, listPosition, listId);
    }
}

Tavo::ErrorStatus KtDbLinetypeTableImp::newIterator(KtDbSymbolTableIteratorImp *&iterator,
                                                    bool atBeginning, bool skipErased)
{
    iterator = new KtDbLinetypeTableIteratorImp(this);
    iterator->start(atBeginning, skipErased);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLinetypeTableImp::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// ---- The iterator ---------------------------------------------------------------------------

KtDbLinetypeTableIteratorImp::KtDbLinetypeTableIteratorImp(KtDbLinetypeTableImp *table)
    : KtDbSymbolTableIteratorImp(table)
{}

KtDbLinetypeTableImp *KtDbLinetypeTableIteratorImp::linetypeTable() const
{
    return static_cast<KtDbLinetypeTableImp *>(table());
}

void KtDbLinetypeTableIteratorImp::start(bool atBeginning, bool skipErased)
{
    if (table() == nullptr)
        return;
    if (atBeginning) {
        m_special = kByBlockPosition;
        return;
    }
    m_special = 0;
    KtDbSymbolTableIteratorImp::start(false, skipErased);
    // Nothing left in the record list: the walk goes on with the slots.
    if (KtDbSymbolTableIteratorImp::done())
        m_special = kByLayerPosition;
}

bool KtDbLinetypeTableIteratorImp::done() const
{
    if (table() == nullptr)
        return true;
    return m_special == 0 && KtDbSymbolTableIteratorImp::done();
}

Tavo::ErrorStatus KtDbLinetypeTableIteratorImp::getRecordId(KtDbObjectId &id) const
{
    if (table() != nullptr) {
        if (m_special == kByBlockPosition) {
            id = linetypeTable()->byBlockId();
            return Tavo::eOk;
        }
        if (m_special == kByLayerPosition) {
            id = linetypeTable()->byLayerId();
            return Tavo::eOk;
        }
    }
    return KtDbSymbolTableIteratorImp::getRecordId(id);
}

Tavo::ErrorStatus KtDbLinetypeTableIteratorImp::getRecord(KtDbSymbolTableRecord *&record,
                                                          KtDb::OpenMode mode,
                                                          bool openErased) const
{
    record = nullptr;
    KtDbObjectId id;
    Tavo::ErrorStatus es = getRecordId(id);
    if (es != Tavo::eOk)
        return es;
    return ktdbOpenSymbolRecord(id, record, mode, openErased);
}

void KtDbLinetypeTableIteratorImp::step(bool forward, bool skipErased)
{
    if (table() == nullptr)
        return;
    if (m_special == kByBlockPosition) {
        if (forward) {
            m_special = kByLayerPosition;
        } else {
            // Past the front: leave the generic position done.
            m_special = 0;
            KtDbSymbolTableIteratorImp::start(true, false);
            if (!KtDbSymbolTableIteratorImp::done())
                KtDbSymbolTableIteratorImp::step(false, false);
        }
        return;
    }
    if (m_special == kByLayerPosition) {
        if (forward) {
            m_special = 0;
            KtDbSymbolTableIteratorImp::start(true, skipErased);
        } else {
            m_special = kByBlockPosition;
        }
        return;
    }
    if (KtDbSymbolTableIteratorImp::done())
        return;
    KtDbSymbolTableIteratorImp::step(forward, skipErased);
    if (!forward && KtDbSymbolTableIteratorImp::done())
        m_special = kByLayerPosition;
}

Tavo::ErrorStatus KtDbLinetypeTableIteratorImp::seek(KtDbObjectId id)
{
    if (table() != nullptr && !id.isNull()) {
        if (id == linetypeTable()->byBlockId()) {
            m_special = kByBlockPosition;
            return Tavo::eOk;
        }
        if (id == linetypeTable()->byLayerId()) {
            m_special = kByLayerPosition;
            return Tavo::eOk;
        }
    }
    m_special = 0;
    return KtDbSymbolTableIteratorImp::seek(id);
}

Tavo::ErrorStatus KtDbLinetypeTableIteratorImp::seek(const KtDbSymbolTableRecord *record)
{
    if (record == nullptr)
        return Tavo::eInvalidInput;
    return seek(record->objectId());
}
