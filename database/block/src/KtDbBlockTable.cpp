// The block table and its iterator: typed entry points forwarding to the implementation, and
// the iterator's walk over the two space slots before the record list.

#include "KtDbBlockTable.h"

#include "KtDbBlockTableImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

namespace {
// Handed to KTRX_DEFINE_CLASS below as the function that creates an instance of the class.
KtRxObject *makeKtDbBlockTable()
{
    return new KtDbBlockTable;
}

// The cast is unchecked, so the table's implementation object must be a KtDbBlockTableImp. A
// missing one comes through as null, which modelSpaceId and paperSpaceId test for.
KtDbBlockTableImp *blockTableImpOf(const KtDbBlockTable *table)
{
    return static_cast<KtDbBlockTableImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbBlockTable *>(table)));
}
} // namespace

KTRX_DEFINE_CLASS(KtDbBlockTable, KtDbSymbolTable, L"AcDbBlockTable", L"AcDbSymbolTable", 19, 0, 0,
                  makeKtDbBlockTable, L"TABLE", L"VuzoduDED Classes")

// ---- The facade iterator --------------------------------------------------------------------

KtDbBlockTableIterator::KtDbBlockTableIterator(KtDbBlockTableIteratorImp *imp)
    : KtDbSymbolTableIterator(imp)
{}

KtDbBlockTableIterator::~KtDbBlockTableIterator() = default;

// The implementation deals in the base record type, so the result is fetched as such and then
// narrowed to a block table record together with its status.
Tavo::ErrorStatus KtDbBlockTableIterator::getRecord(KtDbBlockTableRecord *&record,
                                                    KtDb::OpenMode mode, bool openErased) const
{
    KtDbSymbolTableRecord *found = nullptr;
    const Tavo::ErrorStatus es = m_pImp->getRecord(found, mode, openErased);
    return ktdbNarrowSymbolRecord(es, found, record);
}

Tavo::ErrorStatus KtDbBlockTableIterator::seek(const KtDbBlockTableRecord *record)
{
    return m_pImp->seek(record);
}

// ---- The iterator's implementation ----------------------------------------------------------

KtDbBlockTableIteratorImp::KtDbBlockTableIteratorImp(KtDbBlockTableImp *table)
    : KtDbSymbolTableIteratorImp(table)
{}

KtDbBlockTableIteratorImp::~KtDbBlockTableIteratorImp() = default;

KtDbBlockTableImp *KtDbBlockTableIteratorImp::blockTable() const
{
    return static_cast<KtDbBlockTableImp *>(table());
}

// The two space records also sit in the ordinary list. Since the iterator reports them from their
// own slots, the list walk uses this test to pass over them.
bool KtDbBlockTableIteratorImp::atSlotRecordInList() const
{
    KtDbObjectId id;
    return KtDbSymbolTableIteratorImp::getRecordId(id) == Tavo::eOk && blockTable()->isSpaceId(id);
}

// Enters the list part of the walk, where m_slot is 0 and the base iterator holds the position.
// atBeginning also gives the direction: starting at the end, a space record found there is skipped
// backwards.
void KtDbBlockTableIteratorImp::startList(bool atBeginning, bool skipErased)
{
    m_slot = 0;
    KtDbSymbolTableIteratorImp::start(atBeginning, skipErased);
    if (!KtDbSymbolTableIteratorImp::done() && atSlotRecordInList())
        stepList(atBeginning, skipErased);
}

void KtDbBlockTableIteratorImp::stepList(bool forward, bool skipErased)
{
    // Steps at least once, then on past space records. In a list of A, model space, paper space,
    // B, one forward step from A arrives at B.
    do {
        KtDbSymbolTableIteratorImp::step(forward, skipErased);
    } while (!KtDbSymbolTableIteratorImp::done() && atSlotRecordInList());
}

// From the beginning the walk runs model space, paper space, then the list, which is entered only
// when step leaves paper space. From the end it starts at the last list record.
void KtDbBlockTableIteratorImp::start(bool atBeginning, bool skipErased)
{
    if (table() == nullptr)
        return;
    if (atBeginning)
        m_slot = kModelSpacePosition;
    else
        startList(false, skipErased);
}

// m_slot tells the state: one of the two space positions means a current record, 0 leaves the
// answer to the base iterator, and -1 means a backward walk has passed model space.
bool KtDbBlockTableIteratorImp::done() const
{
    if (table() == nullptr)
        return true;
    if (m_slot == kModelSpacePosition || m_slot == kPaperSpacePosition)
        return false;
    return m_slot != 0 || KtDbSymbolTableIteratorImp::done();
}

Tavo::ErrorStatus KtDbBlockTableIteratorImp::getRecordId(KtDbObjectId &id) const
{
    // Both space positions lie below -1, so this test separates them from the finished state -1
    // and the list state 0.
    if (table() != nullptr && m_slot < -1) {
        id = m_slot == kPaperSpacePosition ? blockTable()->paperSpaceId()
                                           : blockTable()->modelSpaceId();
        return Tavo::eOk;
    }
    if (m_slot != 0)
        return Tavo::eIteratorDone;
    return KtDbSymbolTableIteratorImp::getRecordId(id);
}

Tavo::ErrorStatus KtDbBlockTableIteratorImp::getRecord(KtDbSymbolTableRecord *&record,
                                                       KtDb::OpenMode mode, bool openErased) const
{
    record = nullptr;
    if (done())
        return Tavo::eIteratorDone;
    // The id's status can be ignored because done() has already ruled out the cases in which no
    // record is current.
    KtDbObjectId id;
    (void)getRecordId(id);
    return ktdbOpenSymbolRecord(id, record, mode, openErased);
}

// Does nothing once done, so a walk that has run out in either direction resumes only through
// start or seek.
void KtDbBlockTableIteratorImp::step(bool forward, bool skipErased)
{
    if (done())
        return;
    if (forward) {
        if (m_slot == kModelSpacePosition)
            m_slot = kPaperSpacePosition;
        else if (m_slot == kPaperSpacePosition)
            startList(true, skipErased);
        else
            stepList(true, skipErased);
        return;
    }
    if (m_slot == kModelSpacePosition) {
        m_slot = -1; // done
    } else if (m_slot == kPaperSpacePosition) {
        m_slot = kModelSpacePosition;
    } else {
        stepList(false, skipErased);
        // Running off the front of the list leads back to paper space, mirroring the forward
        // order: list, paper space, model space, done.
        if (KtDbSymbolTableIteratorImp::done())
            m_slot = kPaperSpacePosition;
    }
}

// A space id selects its slot instead of its place in the list, so a forward step after seeking
// model space goes to paper space and then through the whole list. Other ids, null included, go to
// the base search with the slot set to 0.
Tavo::ErrorStatus KtDbBlockTableIteratorImp::seek(KtDbObjectId id)
{
    if (table() != nullptr && !id.isNull()) {
        if (id == blockTable()->modelSpaceId()) {
            m_slot = kModelSpacePosition;
            return Tavo::eOk;
        }
        if (id == blockTable()->paperSpaceId()) {
            m_slot = kPaperSpacePosition;
            return Tavo::eOk;
        }
    }
    m_slot = 0;
    return KtDbSymbolTableIteratorImp::seek(id);
}

Tavo::ErrorStatus KtDbBlockTableIteratorImp::seek(const KtDbSymbolTableRecord *record)
{
    if (record == nullptr)
        return Tavo::eInvalidInput;
    return seek(record->objectId());
}

// ---- The table ------------------------------------------------------------------------------

KtDbBlockTable::KtDbBlockTable() : KtDbSymbolTable(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base was constructed with a null implementation because KtDbBlockTableImp needs this
    // object's address; it is attached here.
    KtDbSystemInternals::setImpObject(this, new KtDbBlockTableImp(this));
}

// For an implementation object that already exists; nothing is allocated here.
KtDbBlockTable::KtDbBlockTable(KtDbSystemInternals *internals) : KtDbSymbolTable(internals) {}

KtDbBlockTable::~KtDbBlockTable() = default;

// Looks the name up through the base record type and then narrows the result, the same way as the
// iterator's getRecord.
Tavo::ErrorStatus KtDbBlockTable::getAt(const wchar_t *name, KtDbBlockTableRecord *&record,
                                        KtDb::OpenMode mode, bool openErased) const
{
    KtDbSymbolTableRecord *found = nullptr;
    const Tavo::ErrorStatus es = imp()->getAt(name, found, mode, openErased);
    return ktdbNarrowSymbolRecord(es, found, record);
}

Tavo::ErrorStatus KtDbBlockTable::getAtOrdinary(const wchar_t *name, KtDbObjectId &id,
                                                bool getErased) const
{
    return blockTableImpOf(this)->getAtOrdinary(name, id, getErased);
}

Tavo::ErrorStatus KtDbBlockTable::newIterator(KtDbBlockTableIterator *&iterator, bool atBeginning,
                                              bool skipErased) const
{
    auto *iteratorImp = new KtDbBlockTableIteratorImp(blockTableImpOf(this));
    // Positioned before being wrapped, so the caller gets an iterator that already stands on its
    // first record, or on the last list record when atBeginning is false.
    iteratorImp->start(atBeginning, skipErased);
    iterator = new KtDbBlockTableIterator(iteratorImp);
    return Tavo::eOk;
}

// Like its sibling with the id, it reports eNullPtr for a table that has no implementation object.
Tavo::ErrorStatus KtDbBlockTable::add(KtDbBlockTableRecord *record)
{
    if (imp() == nullptr)
        return Tavo::eNullPtr;
    return imp()->add(record);
}

Tavo::ErrorStatus KtDbBlockTable::add(KtDbObjectId &id, KtDbBlockTableRecord *record)
{
    if (imp() == nullptr)
        return Tavo::eNullPtr;
    return imp()->add(id, record);
}

// Returns a null id when the table has no implementation, so callers need to check the id before
// opening it.
KtDbObjectId KtDbBlockTable::modelSpaceId() const
{
    const KtDbBlockTableImp *tableImp = blockTableImpOf(this);
    return tableImp ? tableImp->modelSpaceId() : KtDbObjectId();
}

KtDbObjectId KtDbBlockTable::paperSpaceId() const
{
    const KtDbBlockTableImp *tableImp = blockTableImpOf(this);
    return tableImp ? tableImp->paperSpaceId() : KtDbObjectId();
}

Tavo::ErrorStatus KtDbBlockTable::getClassID(GUID *classId) const
{
    if (imp() == nullptr)
        return Tavo::eNullPtr;
    return imp()->getClassID(classId);
}

// In DXF the block table is written under the name BLOCK_RECORD, which differs from the class
// names registered above.
const wchar_t *KtDbBlockTable::dxfTableTypeName() const
{
    return L"BLOCK_RECORD";
}
