// The id mapping of a clone operation.
#include "KtDbIdMapping.h"

#include "KtDbImpIdMapping.h"
#include "KtDbSystemInternals.h"

KtDbIdMapping::KtDbIdMapping() : m_pImpl(new KtDbImpIdMapping) {}

KtDbIdMapping::~KtDbIdMapping()
{
    delete m_pImpl;
}

Tavo::ErrorStatus KtDbIdMapping::assign(const KtDbIdPair &pair)
{
    return m_pImpl ? m_pImpl->assign(pair) : Tavo::eInvalidInput;
}

bool KtDbIdMapping::compute(KtDbIdPair &pair) const
{
    return m_pImpl && m_pImpl->compute(pair);
}

bool KtDbIdMapping::change(const KtDbIdPair &pair)
{
    return m_pImpl && m_pImpl->change(pair);
}

bool KtDbIdMapping::del(KtDbObjectId key)
{
    return m_pImpl && m_pImpl->del(key);
}

Tavo::ErrorStatus KtDbIdMapping::destDb(KtDbDatabase *&db) const
{
    if (!m_pImpl)
        return Tavo::eInvalidInput;
    db = m_pImpl->destDb();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbIdMapping::setDestDb(KtDbDatabase *db)
{
    if (!m_pImpl)
        return Tavo::eInvalidInput;
    m_pImpl->setDestDb(db);
    return Tavo::eOk;
}

int KtDbIdMapping::deepCloneContext() const
{
    return m_pImpl ? m_pImpl->deepCloneContext() : 0;
}

int KtDbIdMapping::duplicateRecordCloning() const
{
    return m_pImpl ? m_pImpl->duplicateRecordCloning() : 0;
}

KtDbImpIdMapping::~KtDbImpIdMapping() = default;

Tavo::ErrorStatus KtDbImpIdMapping::assign(const KtDbIdPair &pair)
{
    m_pairs[pair.key()] = pair;
    return Tavo::eOk;
}

bool KtDbImpIdMapping::compute(KtDbIdPair &pair) const
{
    const auto found = m_pairs.find(pair.key());
    if (found == m_pairs.end())
        return false;
    pair = found->second;
    return true;
}

bool KtDbImpIdMapping::change(const KtDbIdPair &pair)
{
    const auto found = m_pairs.find(pair.key());
    if (found == m_pairs.end())
        return false;
    found->second = pair;
    return true;
}

bool KtDbImpIdMapping::del(KtDbObjectId key)
{
    return m_pairs.erase(key) != 0;
}

KtDbImpIdMapping *KtDbSystemInternals::getImpIdMapping(const KtDbIdMapping *mapping)
{
    return mapping ? mapping->m_pImpl : nullptr;
}

void KtDbSystemInternals::setImpIdMapping(KtDbIdMapping *mapping, KtDbImpIdMapping *imp)
{
    if (mapping == nullptr)
        return;
    if (imp != mapping->m_pImpl)
        delete mapping->m_pImpl;
    mapping->m_pImpl = imp;
}
