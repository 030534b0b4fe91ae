/*
 * Wraps a TavoSelectSet in a facade that ties its entries to a database and offers set algebra,
 * lookup by DXF name and iteration. createObject settles who owns the wrapped set: a facade made
 * without one owns a new empty set, a facade given one borrows it. unite, intersect, subtracted
 * and copy build new facades, while the forms ending in With compute such a facade and let
 * facadeTakeOver copy its contents back. An entry is a main id with an optional sub-entity id, and
 * the sub-entity, when there is one, is the picked entity.
 */
#include "UdEdSelectionSet.h"

#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbLayerTableRecord.h"
#include "KtRxClass.h"
#include "TavoSelectSet.h"

#include <cwctype>
#include <string>
#include <vector>

#include "TgString.h"

namespace {

// The id an entry stands for: its picked sub-entity when it has one, else its main id.
KtDbObjectId facadeEntityId(const selected_entity &entry)
{
    return entry.subentId.isNull() ? entry.mainId : entry.subentId;
}

// Whether set holds the entry's ids with no graphics marker.
bool facadeIsMember(const TavoSelectSet *set, const selected_entity &entry)
{
    return set && set->find(entry.mainId, entry.subentId, -1) >= 0;
}

// The pieces of a comma-separated list of names, up to the first empty one; no trimming.
std::vector<std::wstring> facadeNamePieces(const wchar_t *text)
{
    // "LINE,ARC,,TEXT" gives LINE and ARC, as the empty piece ends the list. After a trailing
    // comma start equals the length, for which substr still returns an empty piece instead of
    // throwing.
    std::vector<std::wstring> pieces;
    if (!text)
        return pieces;
    const std::wstring all(text);
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = all.find(L',', start);
        const std::wstring piece =
                all.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
        if (piece.empty())
            break;
        pieces.push_back(piece);
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    return pieces;
}

// Both strings have to end together: "LINE" against "LINES" runs out at i = 4 with an S left over
// and fails. b must not be null.
bool facadeSameNoCase(const std::wstring &a, const wchar_t *b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (std::towupper(wint_t(a[i])) != std::towupper(wint_t(b[i])))
            return false;
    }
    return i == a.size() && !b[i];
}

KtDbDatabase *facadeDatabase(const UdEdSelectionSet *facade)
{
    return facade ? facade->database() : nullptr;
}

// The source set becomes a copy of the set of result, which is deleted; null changes nothing.
void facadeTakeOver(TavoSelectSet *target, UdEdSelectionSet *result)
{
    // Ownership of result ends here. Only the contents are copied, so target keeps its address and
    // other holders of it see the new entries. result must not be a facade that owns target.
    if (!result)
        return;
    if (target && result->getSrcSelectSet())
        *target = *result->getSrcSelectSet();
    delete result;
}

} // namespace

KTRX_DEFINE_CLASS(UdEdSelectionSet, KtRxObject, L"UdEdSelectionSet", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

UdGsSelector::~UdGsSelector() = default;

UdEdSelectionSet::~UdEdSelectionSet() = default;

bool UdEdSelectionSet::getViewSnapshotBitmap(void *&, void *&, KtGsDCRect &)
{
    return false;
}

// The caller owns the new facade. With a null set the facade makes its own and later deletes it; a
// given set stays the caller's and must outlive the facade.
UdEdSelectionSetImpl *UdEdSelectionSet::createObject(KtDbDatabase *database, TavoSelectSet *set)
{
    if (!set)
        return new UdEdSelectionSetImpl(database, new TavoSelectSet(false), true);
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
    // The caller deletes the iterator. It is given the wrapped set itself and not a copy, so it
    // has to be finished with before that set is deleted or replaced.
    return new UdEdSelectionSetIterator(m_pSrcSet);
}

// Lists each entry's main id and then the picked entity, if that is a different one not yet
// listed. Main ids are not checked for repeats: entries (R, a) and (R, b) give R, a, R, b.
KtArray<KtDbObjectId> UdEdSelectionSetImpl::objectIdArray() const
{
    KtArray<KtDbObjectId> ids(0, 8);
    for (int i = 0; m_pSrcSet && i < m_pSrcSet->length(); ++i) {
        const selected_entity *entry = m_pSrcSet->getAt(i);
        if (!entry)
            continue;
        ids.append(entry->mainId);
        const KtDbObjectId entityId = facadeEntityId(*entry);
        // An entry picked on its own names only itself, which was just appended: the search
        // through every id before it is needed only for a container's entity.
        if (entityId != entry->mainId && !ids.contains(entityId))
            ids.append(entityId);
    }
    return ids;
}

// Returns a new facade with its own set and the same database, never null, so callers use the
// result unchecked and must delete it. Testing against target drops repeated pairs of ids, and the
// order is kept.
UdEdSelectionSet *UdEdSelectionSetImpl::copy(const resbuf *filter) const
{
    UdEdSelectionSetImpl *result = createObject(m_pDatabase, nullptr);
    TavoSelectSet *target = result->getSrcSelectSet();
    for (int i = 0; m_pSrcSet && i < m_pSrcSet->length(); ++i) {
        const selected_entity *entry = m_pSrcSet->getAt(i);
        if (!entry || facadeIsMember(target, *entry))
            continue;
        if (filter && !entityMatchFilter(facadeEntityId(*entry), filter))
            continue;
        target->append(entry);
    }
    return result;
}

void UdEdSelectionSetImpl::append(UdEdSelectionSet *other, const resbuf *filter)
{
    if (!other || !m_pSrcSet || other == this || other->numEntities() == 0)
        return;
    TavoSelectSet *source = other->getSrcSelectSet();
    for (int i = 0; source && i < source->length(); ++i) {
        const selected_entity *entry = source->getAt(i);
        if (!entry || facadeIsMember(m_pSrcSet, *entry))
            continue;
        if (filter && !entityMatchFilter(facadeEntityId(*entry), filter))
            continue;
        m_pSrcSet->append(entry);
    }
}

KtArray<KtDbObjectId> UdEdSelectionSetImpl::remove(const TgString &names)
{
    return takeByDxfNames(names, true);
}

bool UdEdSelectionSetImpl::isMember(const KtDbObjectId &id) const
{
    return m_pSrcSet && !id.isNull() && m_pSrcSet->findMain(id).position() < m_pSrcSet->length();
}

int UdEdSelectionSetImpl::select(UdGsSelector *, const resbuf *, bool, bool, bool)
{
    return 0;
}

int UdEdSelectionSetImpl::select(UdGsFenceSelector *selector, const resbuf *filter, bool flag1,
                                 bool flag2)
{
    return select(static_cast<UdGsSelector *>(selector), filter, flag1, flag2, true);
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

UdEdSelectionSet *UdEdSelectionSetImpl::unite(UdEdSelectionSet *other, resbuf *filter) const
{
    // A null other counts as having a null database, so it passes this test only when this facade
    // has no database either.
    if (facadeDatabase(other) != m_pDatabase)
        return nullptr;
    const bool thisFull = !isEmpty();
    const bool otherFull = other && !other->isEmpty();
    // The merged set is a new one and neither operand changes. A null result, for two databases or
    // two empty sets, tells uniteWith to leave its set as it is.
    if (thisFull && otherFull) {
        UdEdSelectionSetImpl *result = createObject(m_pDatabase, nullptr);
        result->getSrcSelectSet()->merge(m_pSrcSet, other->getSrcSelectSet());
        return result;
    }
    if (thisFull)
        return copy(filter);
    if (otherFull)
        return other->copy(filter);
    return nullptr;
}

// Starts from a copy of this set and adds entries of other that lie in the current space, are not
// members yet and pass the filter and layer tests. Entries already here are not tested for their
// layer. takeLocked comes before takeOff, the reverse of orelSelectEntities, and a swap would
// compile unnoticed.
UdEdSelectionSet *UdEdSelectionSetImpl::uniteAccordingToRequest(UdEdSelectionSet *other,
                                                                const resbuf *filter,
                                                                bool takeLocked, bool takeOff) const
{
    if (facadeDatabase(other) != m_pDatabase)
        return nullptr;
    if (!other || other->isEmpty())
        return isEmpty() ? nullptr : copy(filter);
    UdEdSelectionSet *result = copy(filter);
    const KtDbObjectId space = m_pDatabase ? m_pDatabase->currentSpaceId() : KtDbObjectId();
    TavoSelectSet *source = other->getSrcSelectSet();
    TavoSelectSet *target = result->getSrcSelectSet();
    for (int i = 0; source && i < source->length(); ++i) {
        const selected_entity *entry = source->getAt(i);
        if (!entry)
            continue;
        const KtDbObjectId entityId = facadeEntityId(*entry);
        KtDbEntity *entity = nullptr;
        if (ktdbOpenKtDbEntity(entity, entityId, KtDb::kForRead) != Tavo::eOk || !entity)
            continue;
        // The block compared is that of the picked entity itself, not that of its container.
        bool take = entity->blockId() == space && !facadeIsMember(m_pSrcSet, *entry)
                    && (!filter || entityMatchFilter(entityId, filter));
        // With both flags set no layer state could reject the entry, so the layer is not opened. A
        // layer that cannot be opened rejects nothing.
        if (take && !(takeLocked && takeOff)) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, entity->layerId(), KtDb::kForRead,
                                   KtDbLayerTableRecord::desc())
                        == Tavo::eOk
                && object) {
                // A layer both locked and off needs both flags: with takeLocked alone the second
                // test still drops the entry.
                const KtDbLayerTableRecord *layer = static_cast<KtDbLayerTableRecord *>(object);
                if ((layer->isLocked() && !takeLocked) || (layer->isOff() && !takeOff))
                    take = false;
                (void)object->close();
            }
        }
        (void)entity->close();
        if (take)
            target->append(entry);
    }
    return result;
}

void UdEdSelectionSetImpl::uniteWith(UdEdSelectionSet *other, resbuf *filter)
{
    facadeTakeOver(m_pSrcSet, unite(other, filter));
}

void UdEdSelectionSetImpl::uniteWithAccordingToRequest(UdEdSelectionSet *other,
                                                       const resbuf *filter, bool takeLocked,
                                                       bool takeOff)
{
    facadeTakeOver(m_pSrcSet, uniteAccordingToRequest(other, filter, takeLocked, takeOff));
}

// The result is made at the first common entry, so null stands for no common entry as well as for
// an operand that is null, empty or from another database. Entries come in the order of other.
UdEdSelectionSet *UdEdSelectionSetImpl::intersect(UdEdSelectionSet *other, resbuf *filter) const
{
    if (!other || other->database() != m_pDatabase || isEmpty() || other->isEmpty())
        return nullptr;
    UdEdSelectionSetImpl *result = nullptr;
    TavoSelectSet *source = other->getSrcSelectSet();
    for (int i = 0; source && i < source->length(); ++i) {
        const selected_entity *entry = source->getAt(i);
        if (!entry || !facadeIsMember(m_pSrcSet, *entry))
            continue;
        if (filter && !entityMatchFilter(facadeEntityId(*entry), filter))
            continue;
        if (!result)
            result = createObject(m_pDatabase, nullptr);
        result->getSrcSelectSet()->append(entry);
    }
    return result;
}

void UdEdSelectionSetImpl::intersectWith(UdEdSelectionSet *other, resbuf *filter)
{
    // Null means nothing in common here, so the set is emptied; facadeTakeOver alone would leave
    // the old entries. An other that is null or from another database empties it too.
    UdEdSelectionSet *common = intersect(other, filter);
    if (!common)
        clear();
    facadeTakeOver(m_pSrcSet, common);
}

UdEdSelectionSet *UdEdSelectionSetImpl::subtracted(UdEdSelectionSet *other, resbuf *filter) const
{
    // copy never returns null, so neither does this. A null or empty other, or one from another
    // database, leaves the copy as the answer.
    UdEdSelectionSet *result = copy(filter);
    TavoSelectSet *source = other ? other->getSrcSelectSet() : nullptr;
    if (source && source->length() > 0 && other->database() == m_pDatabase && m_pSrcSet)
        result->getSrcSelectSet()->minus(m_pSrcSet, source);
    return result;
}

void UdEdSelectionSetImpl::subtractedWith(UdEdSelectionSet *other, resbuf *filter)
{
    if (!filter && (!other || other->isEmpty()))
        return;
    UdEdSelectionSet *result = subtracted(other, filter);
    // The database is read before facadeTakeOver, which deletes result.
    m_pDatabase = result->database();
    facadeTakeOver(m_pSrcSet, result);
}

void UdEdSelectionSetImpl::replaceWith(UdEdSelectionSet *other)
{
    if (other == this || !m_pSrcSet)
        return;
    // Another facade over this same set: clearing first would lose the entries to be copied.
    if (other && other->getSrcSelectSet() == m_pSrcSet) {
        if (!other->isEmpty())
            m_pDatabase = other->database();
        return;
    }
    // Clearing comes before the test on other, so a null or empty other leaves an empty set and
    // the old database.
    m_pSrcSet->clear();
    if (!other || other->isEmpty())
        return;
    *m_pSrcSet = *other->getSrcSelectSet();
    m_pDatabase = other->database();
}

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

// Gives one id per entry with a valid picked entity, repeats included; an entry (R, a) gives only
// a, not its container. An index into this array matches getObjectId only if no entry was skipped.
KtArray<KtDbObjectId> UdEdSelectionSetImpl::entityIdArray() const
{
    KtArray<KtDbObjectId> ids(0, 8);
    for (int i = 0; m_pSrcSet && i < m_pSrcSet->length(); ++i) {
        const selected_entity *entry = m_pSrcSet->getAt(i);
        if (entry && facadeEntityId(*entry).isValid())
            ids.append(facadeEntityId(*entry));
    }
    return ids;
}

const std::int64_t *UdEdSelectionSetImpl::name()
{
    // A zero first half marks a name not made yet. It is built once from the addresses of the
    // facade and its database, so a later setDatabase does not change it. The returned pointer
    // leads into the facade and is void once that is deleted.
    if (m_name[0] == 0) {
        m_name[0] = std::int64_t(reinterpret_cast<std::intptr_t>(this));
        m_name[1] = std::int64_t(reinterpret_cast<std::intptr_t>(m_pDatabase));
    }
    return m_name;
}

KtDbObjectId UdEdSelectionSetImpl::getObjectId(int position) const
{
    if (!m_pSrcSet || position < 0 || position >= m_pSrcSet->length())
        return KtDbObjectId();
    const selected_entity *entry = m_pSrcSet->getAt(position);
    return entry ? facadeEntityId(*entry) : KtDbObjectId();
}

KtArray<KtDbObjectId>
UdEdSelectionSetImpl::getSpecifiedObjectsFromSelectionSet(const TgString &names)
{
    return takeByDxfNames(names, false);
}

int UdEdSelectionSetImpl::numEntities()
{
    if (!m_pSrcSet)
        return 0;
    m_pSrcSet->updateIndex();
    return m_pSrcSet->length();
}

void UdEdSelectionSetImpl::clear()
{
    if (m_pSrcSet)
        m_pSrcSet->clear();
}

// The facade only borrows the new set, which must outlive it or its next change of set. An owned
// old set is deleted, so pointers got from getSrcSelectSet are void afterwards. The database is
// taken over even when the set is the same.
void UdEdSelectionSetImpl::setSelectSet(TavoSelectSet *set, KtDbDatabase *database)
{
    m_pDatabase = database;
    // Its own set given back stays its own: dropping the ownership would leak it.
    if (set == m_pSrcSet)
        return;
    if (m_bOwnsSrcSet)
        delete m_pSrcSet;
    m_pSrcSet = set;
    m_bOwnsSrcSet = false;
}

Tavo::ErrorStatus UdEdSelectionSetImpl::append(const KtDbObjectId &mainId,
                                               const KtDbObjectId &subId)
{
    if (m_pSrcSet)
        m_pSrcSet->append(mainId, subId);
    return Tavo::eOk;
}

bool UdEdSelectionSetImpl::remove(const KtDbObjectId &mainId)
{
    return m_pSrcSet && m_pSrcSet->remove(mainId);
}

TavoSelectSet *UdEdSelectionSetImpl::getSrcSelectSet() const
{
    return m_pSrcSet;
}

// Collects the picked entities whose DXF name equals one of the pieces, ignoring case. The index
// moves on unless the entry was removed: with two lines in a row and "LINE", the first removal
// brings the second line to position 0, where it is looked at next. A removal that fails also
// moves the index on, so the loop ends.
KtArray<KtDbObjectId> UdEdSelectionSetImpl::takeByDxfNames(const TgString &names, bool remove)
{
    KtArray<KtDbObjectId> ids(0, 8);
    const std::vector<std::wstring> pieces = facadeNamePieces(names.c_str());
    int i = 0;
    while (!pieces.empty() && m_pSrcSet && i < m_pSrcSet->length()) {
        const selected_entity *entry = m_pSrcSet->getAt(i);
        if (!entry) {
            ++i;
            continue;
        }
        // The ids are copied because entry may no longer be valid once the set removes it.
        const KtDbObjectId mainId = entry->mainId;
        const KtDbObjectId subId = entry->subentId;
        const KtDbObjectId entityId = facadeEntityId(*entry);
        const bool member = facadeIsMember(m_pSrcSet, *entry);
        bool matched = false;
        KtDbEntity *entity = nullptr;
        if (entityId.isValid() && ktdbOpenKtDbEntity(entity, entityId, KtDb::kForRead) == Tavo::eOk
            && entity) {
            const KtRxClass *cls = entity->isA();
            const wchar_t *dxfName = cls ? cls->dxfName() : nullptr;
            for (const std::wstring &piece : pieces) {
                if (dxfName && *dxfName && facadeSameNoCase(piece, dxfName)) {
                    matched = true;
                    break;
                }
            }
            (void)entity->close();
        }
        if (matched && member) {
            ids.append(entityId);
            // The set's own removal keeps its index in step; the next entry moves up.
            if (remove && m_pSrcSet->remove(mainId, subId))
                continue;
        }
        ++i;
    }
    return ids;
}

KtDbSelectionSetIterator::~KtDbSelectionSetIterator() = default;

bool UdEdSelectionSetIterator::done()
{
    return !m_pSet || m_position >= m_pSet->length();
}

bool UdEdSelectionSetIterator::next()
{
    // True means that a step was made, not that an entry is there: in a set of one, next() returns
    // true and leaves done() true. Loops have to test done().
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
