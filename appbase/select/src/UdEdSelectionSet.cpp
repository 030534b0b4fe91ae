#include "UdEdSelectionSet.h"

#include "TavoSelectSet.h"

#include "TgString.h"

KTRX_DEFINE_CLASS(UdEdSelectionSet, KtRxObject, L"UdEdSelectionSet", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

UdGsSelector::~UdGsSelector() = default;

UdEdSelectionSet::~UdEdSelectionSet() = default;

bool UdEdSelectionSet::getViewSnapshotBitmap(void *&, void *&, KtGsDCRect &)
{
    return false;
}

UdEdSelectionSetImpl *UdEdSelectionSet::createObject(KtDbDatabase *database, TavoSelectSet *set)
{
    if (!set)
        return new UdEdSelectionSetImpl(database, new TavoSelectSet(), true);
    return new UdEdSelectionSetImpl(database, set, false);
}

UdEdSelectionSetImpl::UdEdSelectionSetImpl(KtDbDatabase *database, TavoSelectSet *set, bool ownsSet)
    : m_pDatabase(database), m_pSrcSet(set), m_bOwnsSrcSet(ownsSet)
{}

UdEdSelectionSetImpl::~UdEdSelectionSetImpl()
{
    if (m_bOwnsSrcSet)
        delete m_pSrcSet;
}

void UdEdSelectionSetImpl::setDatabase(KtDbDatabase *database)
{
    m_pDatabase = database;
}

KtDbDatabase *UdEdSelectionSetImpl::database() const
{
    return m_pDatabase;
}

KtDbSelectionSetIterator *UdEdSelectionSetImpl::newIterator() const
{
    return new UdEdSelectionSetIterator(m_pSrcSet);
}

KtArray<KtDbObjectId> UdEdSelectionSetImpl::objectIdArray() const
{
    return KtArray<KtDbObjectId>(0, 8);
}

UdEdSelectionSet *UdEdSelectionSetImpl::copy(const resbuf *) const
{
    return createObject(m_pDatabase, nullptr);
}

void UdEdSelectionSetImpl::append(UdEdSelectionSet *, const resbuf *) {}

KtArray<KtDbObjectId> UdEdSelectionSetImpl::remove(const TgString &names)
{
    return takeByDxfNames(names, true);
}

bool UdEdSelectionSetImpl::isMember(const KtDbObjectId &) const
{
    return false;
}

int UdEdSelectionSetImpl::select(UdGsSelector *, const resbuf *, bool, bool, bool)
{
    return 0;
}

int UdEdSelectionSetImpl::select(UdGsFenceSelector *selector, const resbuf *filter, bool flag1,
                                 bool flag2)
{
    return select(selector, filter, flag1, flag2, true);
}

void UdEdSelectionSetImpl::filterOnlySelect(const resbuf *) {}

void UdEdSelectionSetImpl::selectAll(const resbuf *, bool, bool, bool) {}

bool UdEdSelectionSetImpl::entityMatchFilter(KtDbObjectId, const resbuf *) const
{
    return true;
}

bool UdEdSelectionSetImpl::order(bool)
{
    return true;
}

void UdEdSelectionSetImpl::setIsOrdered(bool) {}

bool UdEdSelectionSetImpl::isOrdered() const
{
    return true;
}

void UdEdSelectionSetImpl::setIsAscending(bool) {}

bool UdEdSelectionSetImpl::isAscending() const
{
    return true;
}

UdEdSelectionSet *UdEdSelectionSetImpl::unite(UdEdSelectionSet *, resbuf *) const
{
    return nullptr;
}

UdEdSelectionSet *UdEdSelectionSetImpl::uniteAccordingToRequest(UdEdSelectionSet *, const resbuf *,
                                                                bool, bool) const
{
    return nullptr;
}

void UdEdSelectionSetImpl::uniteWith(UdEdSelectionSet *, resbuf *) {}

void UdEdSelectionSetImpl::uniteWithAccordingToRequest(UdEdSelectionSet *, const resbuf *, bool,
                                                       bool)
{}

UdEdSelectionSet *UdEdSelectionSetImpl::intersect(UdEdSelectionSet *, resbuf *) const
{
    return nullptr;
}

void UdEdSelectionSetImpl::intersectWith(UdEdSelectionSet *, resbuf *) {}

UdEdSelectionSet *UdEdSelectionSetImpl::subtracted(UdEdSelectionSet *, resbuf *filter) const
{
    return copy(filter);
}

void UdEdSelectionSetImpl::subtractedWith(UdEdSelectionSet *, resbuf *) {}

void UdEdSelectionSetImpl::replaceWith(UdEdSelectionSet *) {}

void UdEdSelectionSetImpl::addReactor(UdEdSelectionSetReactor *) {}

void UdEdSelectionSetImpl::removeReactor(UdEdSelectionSetReactor *) {}

bool UdEdSelectionSetImpl::isEmpty() const
{
    return !m_pSrcSet || m_pSrcSet->length() == 0;
}

KtGiDrawable *UdEdSelectionSetImpl::asDrawable()
{
    return nullptr;
}

KtArray<KtDbObjectId> UdEdSelectionSetImpl::entityIdArray() const
{
    return KtArray<KtDbObjectId>(0, 8);
}

const std::int64_t *UdEdSelectionSetImpl::name()
{
    if (m_name[0] == 0) {
        m_name[0] = std::int64_t(reinterpret_cast<std::intptr_t>(this));
        m_name[1] = std::int64_t(reinterpret_cast<std::intptr_t>(m_pDatabase));
    }
    return m_name;
}

KtDbObjectId UdEdSelectionSetImpl::getObjectId(int position) const
{
    KtDbObjectId id;
    if (m_pSrcSet && position >= 0)
        m_pSrcSet->getAt(position, id);
    return id;
}

KtArray<KtDbObjectId>
UdEdSelectionSetImpl::getSpecifiedObjectsFromSelectionSet(const TgString &names)
{
    return takeByDxfNames(names, false);
}

int UdEdSelectionSetImpl::numEntities()
{
    return m_pSrcSet ? m_pSrcSet->length() : 0;
}

void UdEdSelectionSetImpl::clear()
{
    if (m_pSrcSet)
        m_pSrcSet->clear();
}

void UdEdSelectionSetImpl::setSelectSet(TavoSelectSet *set, KtDbDatabase *database)
{
    if (m_bOwnsSrcSet && set != m_pSrcSet)
        delete m_pSrcSet;
    m_pSrcSet = set;
    m_bOwnsSrcSet = false;
    m_pDatabase = database;
}

Tavo::ErrorStatus UdEdSelectionSetImpl::append(const KtDbObjectId &mainId, const KtDbObjectId &)
{
    if (m_pSrcSet)
        m_pSrcSet->append(mainId);
    return Tavo::eOk;
}

bool UdEdSelectionSetImpl::remove(const KtDbObjectId &)
{
    return false;
}

TavoSelectSet *UdEdSelectionSetImpl::getSrcSelectSet() const
{
    return m_pSrcSet;
}

KtArray<KtDbObjectId> UdEdSelectionSetImpl::takeByDxfNames(const TgString &, bool)
{
    return KtArray<KtDbObjectId>(0, 8);
}

bool UdEdSelectionSetIterator::done()
{
    return !m_pSet || m_position >= m_pSet->length();
}

bool UdEdSelectionSetIterator::next()
{
    if (done())
        return false;
    ++m_position;
    return true;
}

KtDbObjectId UdEdSelectionSetIterator::id()
{
    KtDbObjectId id;
    if (!done())
        m_pSet->getAt(m_position, id);
    return id;
}

KtDbObjectId UdEdSelectionSetIterator::objectId()
{
    return id();
}

KtEdSelectionSetService::~KtEdSelectionSetService() = default;

Tavo::ErrorStatus KtEdImpSelectionSetService::ssNameX(bool, int, resbuf *&)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtEdImpSelectionSetService::ssNameSubentityX(bool, int, int, resbuf *&)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtEdImpSelectionSetService::ssNameSubentities(bool, int,
                                                                KtArray<KtDbFullSubentPath> &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtEdImpSelectionSetService::add(resbuf *, const KtDbFullSubentPath *,
                                                  const KtDbObjectId *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtEdImpSelectionSetService::addSubentity(resbuf *, const KtDbFullSubentPath &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtEdImpSelectionSetService::remove(int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtEdImpSelectionSetService::removeSubentity(int, int)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtEdImpSelectionSetService::highlight(int, const KtDbFullSubentPath &)
{
    return Tavo::eNotImplementedYet;
}
