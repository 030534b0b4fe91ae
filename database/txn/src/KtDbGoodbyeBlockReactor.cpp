// The goodbye block reactor of a host drawing.

#include "KtDbGoodbyeBlockReactor.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbObject.h"
#include "KtRxClass.h"

#include <new>
#include <type_traits>

// Gives a host drawing one anonymous block record, made when its id is first asked for and
// remembered in m_blockId afterwards. The reactor attaches itself to that record, so an erase or
// goodbye notice clears the remembered id and an unerase can bring it back. Destruction, or a
// change of database, detaches it first.
KTRX_DEFINE_CLASS(KtDbGoodbyeBlockReactor, KtDbObjectReactor, L"KtDbGoodbyeBlockReactor",
                  L"AcDbObjectReactor", 0, 0, 0, nullptr, nullptr, nullptr)

KtDbGoodbyeBlockReactor::KtDbGoodbyeBlockReactor(KtDbDatabase *host) : m_pDatabase(host)
{
    rxInit();
}

KtDbGoodbyeBlockReactor::~KtDbGoodbyeBlockReactor()
{
    detachFromBlock();
}

void KtDbGoodbyeBlockReactor::detachFromBlock()
{
    if (m_blockId.isNull())
        return;
    KtDbObject *block = nullptr;
    if (ktdbOpenKtDbObject(block, m_blockId, KtDb::kForNotify, true) == Tavo::eOk && block) {
        block->removeReactor(this);
        (void)block->close();
    }
    // Cleared even when the open failed, so the next request makes a new record instead of
    // returning this id.
    m_blockId.setNull();
}

void KtDbGoodbyeBlockReactor::initialize(KtDbDatabase *database)
{
    // Must come before the switch: a kept id would make getBlockTableRecordId return the previous
    // database's record.
    detachFromBlock();
    m_pDatabase = database;
}

Tavo::ErrorStatus KtDbGoodbyeBlockReactor::getBlockTableRecordId(KtDbObjectId &id)
{
    if (!m_blockId.isNull()) {
        id = m_blockId;
        return Tavo::eOk;
    }
    if (!m_pDatabase)
        return Tavo::eNoDatabase;
    KtDbBlockTableRecord *record = nullptr;
    try {
        record = new KtDbBlockTableRecord();
    } catch (const std::bad_alloc &) {
        return Tavo::eOutOfMemory;
    }
    Tavo::ErrorStatus es = record->setName(L"*U");
    if (es != Tavo::eOk) {
        delete record;
        return es;
    }
    KtDbBlockTable *table = nullptr;
    if ((es = m_pDatabase->getBlockTable(table, KtDb::kForWrite)) != Tavo::eOk) {
        delete record;
        return es;
    }
    KtDbObjectId added;
    // Until add succeeds the record belongs to this method, so each failure up to here deletes it.
    if ((es = table->add(added, record)) != Tavo::eOk) {
        (void)table->close();
        delete record;
        return es;
    }
    m_blockId = added;
    record->addReactor(this);
    (void)record->close();
    (void)table->close();
    id = m_blockId;
    return Tavo::eOk;
}

void KtDbGoodbyeBlockReactor::erased(const KtDbObject *dbObj, bool erasing)
{
    if (!dbObj)
        return;
    if (erasing) {
        goodbye(dbObj);
        return;
    }
    // An unerase restores the id the erase cleared, unless a new record was made in between; that
    // one then stays.
    if (m_blockId.isNull())
        m_blockId = dbObj->objectId();
}

void KtDbGoodbyeBlockReactor::goodbye(const KtDbObject *dbObj)
{
    if (dbObj && dbObj->objectId() == m_blockId)
        m_blockId.setNull();
}
