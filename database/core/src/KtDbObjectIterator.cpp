// The object iterator and the object reactor base.

#include "KtDbObjectIterator.h"

#include "KtDbObjectReactor.h"
#include "KtDbSpaceIterator.h"

KTRX_DEFINE_CLASS(KtDbObjectIterator, KtRxObject, L"AcDbObjectIterator", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbObjectReactor, KtRxObject, L"AcDbObjectReactor", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

KtDbObjectIterator::~KtDbObjectIterator()
{
    delete m_pImpIterator;
    m_pImpIterator = nullptr;
}

void KtDbObjectIterator::start(bool atEnd)
{
    m_pImpIterator->start(atEnd, true);
}

bool KtDbObjectIterator::done() const
{
    return m_pImpIterator->done();
}

void KtDbObjectIterator::step(bool backwards, bool skipErased)
{
    m_pImpIterator->step(backwards, skipErased);
}

Tavo::ErrorStatus KtDbObjectIterator::setPosition(KtDbEntity *entity)
{
    return m_pImpIterator->setPosition(entity);
}

Tavo::ErrorStatus KtDbObjectIterator::setPosition(KtDbObjectId id)
{
    return m_pImpIterator->setPosition(id);
}

KtDbEntity *KtDbObjectIterator::entity()
{
    return m_pImpIterator->entity(KtDb::kForRead, false);
}

KtDbObjectId KtDbObjectIterator::objectId()
{
    return m_pImpIterator->objectId();
}

KtDbObjectReactor::~KtDbObjectReactor() = default;

void KtDbObjectReactor::cancelled(const KtDbObject *) {}

void KtDbObjectReactor::copied(const KtDbObject *, const KtDbObject *) {}

void KtDbObjectReactor::erased(const KtDbObject *, bool) {}

void KtDbObjectReactor::goodbye(const KtDbObject *) {}

void KtDbObjectReactor::openedForModify(const KtDbObject *) {}

void KtDbObjectReactor::modified(const KtDbObject *) {}

void KtDbObjectReactor::subObjModified(const KtDbObject *, const KtDbObject *) {}

void KtDbObjectReactor::modifyUndone(const KtDbObject *) {}

void KtDbObjectReactor::modifiedXData(const KtDbObject *) {}

void KtDbObjectReactor::unappended(const KtDbObject *) {}

void KtDbObjectReactor::reappended(const KtDbObject *) {}

void KtDbObjectReactor::objectClosed(KtDbObjectId) {}
