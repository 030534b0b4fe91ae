// The xrecord facade and its public iterator.

#include "KtDbXrecord.h"

#include "KtDbImpXrecord.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbXrecord()
{
    return new KtDbXrecord;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbXrecord, KtDbObject, L"AcDbXrecord", L"AcDbObject", 19, 0, 0, makeKtDbXrecord,
                  L"XRECORD", L"VuzoduDED Classes")

KTRX_DEFINE_CLASS(KtDbXrecordIterator, KtRxObject, L"AcDbXrecordIterator", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

KtDbXrecord::KtDbXrecord() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbImpXrecord(this));
}

KtDbXrecord::~KtDbXrecord() = default;

KtDbImpXrecord *KtDbXrecord::imp() const
{
    return static_cast<KtDbImpXrecord *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbXrecord *>(this)));
}

Tavo::ErrorStatus KtDbXrecord::subClose()
{
    return imp()->subClose();
}

Tavo::ErrorStatus KtDbXrecord::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbXrecord::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbXrecord::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbXrecord::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

KtDb::DuplicateRecordCloning KtDbXrecord::mergeStyle() const
{
    return imp()->mergeStyle();
}

Tavo::ErrorStatus KtDbXrecord::getClassID(GUID *classId) const
{
    return imp()->getClassID(classId);
}

void KtDbXrecord::setMergeStyle(KtDb::DuplicateRecordCloning style)
{
    imp()->setMergeStyle(style);
}

Tavo::ErrorStatus KtDbXrecord::rbChain(resbuf **chain, KtDbDatabase *db) const
{
    assertReadEnabled();
    return imp()->rbChain(chain, db);
}

Tavo::ErrorStatus KtDbXrecord::setFromRbChain(const resbuf &chain, KtDbDatabase *db)
{
    return imp()->setFromRbChain(chain, db);
}

bool KtDbXrecord::isXlateReferences() const
{
    return imp()->isXlateReferences();
}

void KtDbXrecord::setXlateReferences(bool translate)
{
    imp()->setXlateReferences(translate);
}

KtDbXrecordIterator *KtDbXrecord::newIterator() const
{
    return imp()->newIterator();
}

KtDbXrecordIterator::KtDbXrecordIterator(const KtDbXrecord *xrecord)
    : m_pImpl(static_cast<const KtDbImpXrecord *>(KtDbSystemInternals::getImpObject(xrecord))
                      ->newImpIterator())
{}

KtDbXrecordIterator::~KtDbXrecordIterator()
{
    delete m_pImpl;
}

void KtDbXrecordIterator::start()
{
    m_pImpl->start();
}

bool KtDbXrecordIterator::done() const
{
    return m_pImpl->done();
}

Tavo::ErrorStatus KtDbXrecordIterator::next()
{
    (void)m_pImpl->stepItem();
    return Tavo::eOk;
}

int KtDbXrecordIterator::curRestype() const
{
    return m_pImpl->curRestype();
}

Tavo::ErrorStatus KtDbXrecordIterator::getCurResbuf(resbuf &rb, KtDbDatabase *db) const
{
    return m_pImpl->getCurResbuf(rb, db);
}
