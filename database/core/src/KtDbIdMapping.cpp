// The id mapping of a clone operation and its iterator.
#include "KtDbIdMapping.h"

#include "KtDbImpIdMapping.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

#include <new>

KTRX_DEFINE_CLASS(KtDbIdMapping, KtRxObject, L"AcDbIdMapping", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbIdMappingIter, KtRxObject, L"AcDbIdMappingIter", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

namespace {

unsigned int idMapFlagsOf(const KtDbIdPair &pair)
{
    return (pair.isCloned() ? KtDbStubInIdMap::kCloned : 0u)
           | (pair.isPrimary() ? KtDbStubInIdMap::kPrimary : 0u)
           | (pair.isOwnerXlated() ? KtDbStubInIdMap::kOwnerXlated : 0u);
}

void idMapFillPair(KtDbIdPair &pair, const KtDbStubInIdMap &entry)
{
    pair.setValue(entry.m_value);
    pair.setIsCloned((entry.m_flags & KtDbStubInIdMap::kCloned) != 0);
    pair.setIsPrimary((entry.m_flags & KtDbStubInIdMap::kPrimary) != 0);
    pair.setIsOwnerXlated((entry.m_flags & KtDbStubInIdMap::kOwnerXlated) != 0);
}

// Null when the heap refuses: the facades then fail softly.
template <class T, class... Args> T *idMapMake(Args &...args)
{
    try {
        return new T(args...);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

} // namespace

KtDbIdMapping::KtDbIdMapping() : m_pImpl(idMapMake<KtDbImpIdMapping>()) {}

KtDbIdMapping::~KtDbIdMapping()
{
    delete m_pImpl;
}

Tavo::ErrorStatus KtDbIdMapping::copyFrom(const KtRxObject *other)
{
    const auto *source = dynamic_cast<const KtDbIdMapping *>(other);
    if (!m_pImpl || !source)
        return Tavo::eInvalidInput;
    return m_pImpl->copyFrom(source->m_pImpl);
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
    return db ? Tavo::eOk : Tavo::eNullObjectId;
}

Tavo::ErrorStatus KtDbIdMapping::setDestDb(KtDbDatabase *db)
{
    if (!m_pImpl)
        return Tavo::eInvalidInput;
    return m_pImpl->setDestDb(db);
}

Tavo::ErrorStatus KtDbIdMapping::origDb(KtDbDatabase *&db) const
{
    if (!m_pImpl)
        return Tavo::eInvalidInput;
    return m_pImpl->origDb(db);
}

KtDb::DeepCloneType KtDbIdMapping::deepCloneContext() const
{
    return m_pImpl ? m_pImpl->deepCloneContext() : KtDb::kDcReserved0;
}

KtDb::DuplicateRecordCloning KtDbIdMapping::duplicateRecordCloning() const
{
    return m_pImpl ? m_pImpl->duplicateRecordCloning() : KtDb::kDrcNotApplicable;
}

KtDbStubInIdMap::~KtDbStubInIdMap() = default;

KtDbImpIdMapping::~KtDbImpIdMapping()
{
    clearPairs();
}

void KtDbImpIdMapping::clearPairs()
{
    for (auto &entry : m_pairs)
        delete entry.second;
    m_pairs.clear();
}

Tavo::ErrorStatus KtDbImpIdMapping::assign(const KtDbIdPair &pair)
{
    if (pair.key().isNull())
        return Tavo::eNullObjectId;
    // The first record of a key wins: later ones are not errors, they change nothing.
    if (m_pairs.count(pair.key()) != 0)
        return Tavo::eOk;
    auto *entry = new (std::nothrow) KtDbStubInIdMap;
    if (!entry)
        return Tavo::eOutOfMemory;
    entry->m_flags = idMapFlagsOf(pair);
    entry->m_value = pair.value();
    m_pairs.emplace(pair.key(), entry);
    return Tavo::eOk;
}

bool KtDbImpIdMapping::compute(KtDbIdPair &pair) const
{
    const KtDbObjectId key = pair.key();
    if (key.isNull()) {
        pair.setValue(KtDbObjectId());
        return false;
    }
    const auto found = m_pairs.find(key);
    if (found != m_pairs.end()) {
        idMapFillPair(pair, *found->second);
        return true;
    }
    // An id of the destination stands for itself; without a destination nothing does.
    const bool ownId = m_pDestDb != nullptr && key.database() == m_pDestDb;
    pair.setValue(ownId ? key : KtDbObjectId());
    return false;
}

bool KtDbImpIdMapping::change(const KtDbIdPair &pair)
{
    if (pair.key().isNull())
        return false;
    const auto found = m_pairs.find(pair.key());
    if (found == m_pairs.end() || (found->second->m_flags & KtDbStubInIdMap::kDeleted) != 0)
        return false;
    found->second->m_flags = idMapFlagsOf(pair);
    found->second->m_value = pair.value();
    return true;
}

bool KtDbImpIdMapping::del(KtDbObjectId key)
{
    if (key.isNull())
        return false;
    const auto found = m_pairs.find(key);
    if (found == m_pairs.end())
        return false;
    found->second->m_flags |= KtDbStubInIdMap::kDeleted;
    return true;
}

Tavo::ErrorStatus KtDbImpIdMapping::copyFrom(const KtDbImpIdMapping *other)
{
    if (!other)
        return Tavo::eInvalidInput;
    // A copy onto itself would drop every pair before reading them.
    if (other == this)
        return Tavo::eOk;
    clearPairs();
    for (const auto &entry : other->m_pairs) {
        KtDbIdPair pair(entry.first, KtDbObjectId(), false);
        idMapFillPair(pair, *entry.second);
        (void)assign(pair);
    }
    m_isCloning = other->m_isCloning;
    m_deepCloneContext = other->m_deepCloneContext;
    m_duplicateRecordCloning = other->m_duplicateRecordCloning;
    m_pDestDb = other->m_pDestDb;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpIdMapping::setDestDb(KtDbDatabase *db)
{
    if (m_pDestDb)
        return m_pDestDb == db ? Tavo::eOk : Tavo::eWrongDatabase;
    m_pDestDb = db;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpIdMapping::origDb(KtDbDatabase *&db) const
{
    switch (m_deepCloneContext) {
    case 0:
    case 1:
    case 2:
        db = m_pDestDb;
        return db ? Tavo::eOk : Tavo::eNoDatabase;
    case 3:
    case 9:
    case 11:
        db = nullptr;
        return Tavo::eNotApplicable;
    case 4:
    case 6:
    case 7:
    case 10:
        db = m_pOrigDb;
        return db ? Tavo::eOk : Tavo::eNoDatabase;
    case 8:
        // A deep clone stays within its destination: there is no other origin.
        db = m_pDestDb;
        return db ? Tavo::eNotApplicable : Tavo::eNoDatabase;
    default:
        return Tavo::eInvalidIdMap;
    }
}

bool KtDbImpIdMapping::isInIdMapping(KtDbObjectId id) const
{
    return !id.isNull() && m_pairs.count(id) != 0;
}

KtDbIdMappingIter::KtDbIdMappingIter(const KtDbIdMapping &mapping)
    : m_pImpl(idMapMake<KtDbImpIdMappingIter>(mapping))
{}

KtDbIdMappingIter::~KtDbIdMappingIter()
{
    delete m_pImpl;
}

Tavo::ErrorStatus KtDbIdMappingIter::iterateOn(const KtDbIdMapping &mapping)
{
    return m_pImpl ? m_pImpl->iterateOn(mapping) : Tavo::eInvalidInput;
}

void KtDbIdMappingIter::start()
{
    if (m_pImpl)
        m_pImpl->start();
}

bool KtDbIdMappingIter::getMap(KtDbIdPair &pair)
{
    return m_pImpl && m_pImpl->getMap(pair);
}

bool KtDbIdMappingIter::next()
{
    return m_pImpl && m_pImpl->next();
}

bool KtDbIdMappingIter::done()
{
    return !m_pImpl || m_pImpl->done();
}

KtDbImpIdMappingIter::KtDbImpIdMappingIter(const KtDbIdMapping &mapping) : m_pMapping(&mapping) {}

KtDbImpIdMappingIter::~KtDbImpIdMappingIter() = default;

const KtDbImpIdMapping *KtDbImpIdMappingIter::store() const
{
    return KtDbSystemInternals::getImpIdMapping(m_pMapping);
}

Tavo::ErrorStatus KtDbImpIdMappingIter::iterateOn(const KtDbIdMapping &mapping)
{
    m_pMapping = &mapping;
    m_currentKey = KtDbObjectId();
    m_atEnd = true;
    return Tavo::eOk;
}

void KtDbImpIdMappingIter::start()
{
    const KtDbImpIdMapping *pairs = store();
    m_atEnd = !pairs || pairs->pairs().empty();
    m_currentKey = m_atEnd ? KtDbObjectId() : pairs->pairs().begin()->first;
}

bool KtDbImpIdMappingIter::getMap(KtDbIdPair &pair)
{
    const KtDbImpIdMapping *pairs = store();
    if (m_atEnd || !pairs)
        return false;
    const auto found = pairs->pairs().find(m_currentKey);
    if (found == pairs->pairs().end())
        return false;
    pair.setKey(found->first);
    idMapFillPair(pair, *found->second);
    return true;
}

bool KtDbImpIdMappingIter::next()
{
    const KtDbImpIdMapping *pairs = store();
    if (m_atEnd || !pairs)
        return false;
    const auto following = pairs->pairs().upper_bound(m_currentKey);
    m_atEnd = following == pairs->pairs().end();
    m_currentKey = m_atEnd ? KtDbObjectId() : following->first;
    return !m_atEnd;
}

bool KtDbImpIdMappingIter::done()
{
    return m_atEnd;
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
