// Merging cloned annotation scales into the scale list of the destination drawing.

#include "KtDbScaleMerge.h"

#include "KtDbAnnotationScale.h"
#include "KtDbAnnotationScaleCollectionImp.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpAnnotationScale.h"
#include "KtDbImpObject.h"
#include "KtDbObjectContext.h"
#include "KtDbScale.h"
#include "KtDbScaleImp.h"
#include "KtDbSystemInternals.h"

#include <algorithm>
#include <cwchar>
#include <limits>
#include <memory>

namespace {

// Brings cloned scales into a destination dictionary without duplicating a scale or reusing a name
// for a different one. updateScales() first takes a sorted snapshot of the destination names, then
// handles each clone: one that matches an existing scale is merged by replaceScale(), and the
// others are given a free name and collected. After the last pair is placed, the collected clones
// are added to the dictionary and passed to the runtime scale collections. The snapshot must be
// sorted before any lookup, and it stays valid through the placing loop because nothing is
// appended until that loop ends.
constexpr double kScaleEqualTolerance = 1e-10;
// The largest number a numbered name may carry. Counting on from it stays far from INT_MAX for
// any list that fits in memory; a larger run of digits is taken as part of the base name.
constexpr int kMaxScaleNameNumber = 999999999;

// Names compare ordinally, letter case included.
int smCompare(const KtString &a, const KtString &b)
{
    return std::wcscmp(a.kwszPtr() ? a.kwszPtr() : L"", b.kwszPtr() ? b.kwszPtr() : L"");
}

bool smLess(const KtString &a, const KtString &b)
{
    return smCompare(a, b) < 0;
}

KtString smName(const KtDbScale *scale)
{
    return KtString(scale && scale->scaleName() ? scale->scaleName() : L"");
}

// A non-null result is open in the requested mode and the caller must close it. An object of
// another type is closed here, so a null result leaves nothing to close.
KtDbScale *smOpenScale(KtDbObjectId id, KtDb::OpenMode mode)
{
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, mode) != Tavo::eOk)
        return nullptr;
    KtDbScale *scale = KtDbScale::cast(object);
    if (!scale)
        (void)object->close();
    return scale;
}

void smClose(KtDbObject *object)
{
    if (object)
        (void)object->close();
}

} // namespace

// Paper and drawing units are compared separately, not as a ratio, so 1:2 and 2:4 are different
// scales. A difference of exactly the tolerance still counts as equal, and a null scale equals
// nothing.
bool ktdbScalesEqual(const KtDbScale *first, const KtDbScale *second)
{
    if (!first || !second)
        return false;
    const double drawing = first->drawingUnits() - second->drawingUnits();
    const double paper = first->paperUnits() - second->paperUnits();
    return !(drawing > kScaleEqualTolerance || drawing < -kScaleEqualTolerance
             || paper > kScaleEqualTolerance || paper < -kScaleEqualTolerance);
}

// Splits a trailing number from a name when the separator stands right before it. With "_", the
// name "1:10_2" gives base "1:10" and number "2", while "1:10" stays whole because a colon
// precedes its digits. On false, base is the full name and number is empty.
bool parseScaleName(const KtString &name, const KtString &separator, bool, KtString &base,
                    KtString &number)
{
    const wchar_t *text = name.kwszPtr() ? name.kwszPtr() : L"";
    const wchar_t *sep = separator.kwszPtr() ? separator.kwszPtr() : L"";
    const int length = static_cast<int>(std::wcslen(text));
    const int sepLength = static_cast<int>(std::wcslen(sep));
    int digits = length;
    while (digits > 0 && text[digits - 1] >= L'0' && text[digits - 1] <= L'9')
        --digits;
    long long value = 0;
    // The loop stops once the value passes the limit, so it reaches at most 9999999999, which long
    // long holds however many digits the name has.
    for (int i = digits; i < length && value <= kMaxScaleNameNumber; ++i)
        value = value * 10 + (text[i] - L'0');
    if (digits < length && value <= kMaxScaleNameNumber && sepLength > 0 && digits >= sepLength
        && std::wcsncmp(text + digits - sepLength, sep, sepLength) == 0) {
        base = KtString(std::wstring(text, digits - sepLength).c_str());
        number = KtString(text + digits);
        return true;
    }
    number = KtString();
    base = name;
    return false;
}

// Counter 1 yields the bare base and counter 2 yields the first suffixed name: "A", then "A_1",
// then "A_2".
KtString consScaleName(const KtString &base, bool, int counter)
{
    if (counter < 2)
        return base;
    KtString name;
    name.format(L"%ls_%d", base.kwszPtr() ? base.kwszPtr() : L"", counter - 1);
    return name;
}

// ---- sorted names ----

void SortedScales::sort()
{
    // Equal names keep the order in which they were added, and find() then reports the first of
    // them.
    std::stable_sort(m_pairs.begin(), m_pairs.end(),
                     [](const auto &a, const auto &b) { return smLess(a.first, b.first); });
    m_start = 0;
}

// Binary search, valid only after sort(). On a miss, position is where the name would be inserted,
// which may be one past the end, so it must not be used as an entry.
bool SortedScales::find(const KtString &name, int &position) const
{
    const auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), name,
                                     [](const std::pair<KtString, KtDbObjectId> &entry,
                                        const KtString &key) { return smLess(entry.first, key); });
    position = static_cast<int>(it - m_pairs.begin());
    return it != m_pairs.end() && smCompare(it->first, name) == 0;
}

void SortedScales::initFinder(const KtString &name)
{
    (void)find(name, m_start);
}

// Searches only from the position set by initFinder(). That is enough for names that begin with
// the name given there, since they cannot sort before it.
bool SortedScales::findFrom(const KtString &name, int &position) const
{
    const auto it = std::lower_bound(m_pairs.begin() + m_start, m_pairs.end(), name,
                                     [](const std::pair<KtString, KtDbObjectId> &entry,
                                        const KtString &key) { return smLess(entry.first, key); });
    position = static_cast<int>(it - m_pairs.begin());
    return it != m_pairs.end() && smCompare(it->first, name) == 0;
}

int SortedIndexedScales::lowerBound(const KtString &name, int from) const
{
    const auto it = std::lower_bound(
            m_index.begin() + from, m_index.end(), name,
            [this](int entry, const KtString &key) { return smLess(m_entries[entry].first, key); });
    return static_cast<int>(it - m_index.begin());
}

// Entries are appended and never moved; only the index vector is kept in name order. The numbers
// already in the index therefore stay valid after an insertion.
void SortedIndexedScales::insert(const KtString &name, const KtDbIdPair &pair)
{
    m_entries.emplace_back(name, pair);
    const int at = lowerBound(name, 0);
    m_index.insert(m_index.begin() + at, static_cast<int>(m_entries.size()) - 1);
}

void SortedIndexedScales::initFinder(const KtString &name)
{
    m_start = lowerBound(name, 0);
}

bool SortedIndexedScales::findFrom(const KtString &name, int &position) const
{
    // The start is clamped to the index size, so a start beyond the end searches an empty range
    // instead of forming an invalid iterator.
    position = lowerBound(name, std::min(m_start, static_cast<int>(m_index.size())));
    return position < static_cast<int>(m_index.size())
           && smCompare(m_entries[m_index[position]].first, name) == 0;
}

// ---- placing one clone ----

ScaleCollector::ScaleCollector(SortedScales &destination, KtDbDictionary *dictionary,
                               KtDbIdMapping &idMap, PvVector<KtDbObject *> *discarded)
    : m_destination(destination), m_pDictionary(dictionary), m_idMap(idMap), m_pDiscarded(discarded)
{}

// Tries candidate names in turn until the clone either matches a destination scale or gets a free
// name. If the destination has "A" with other units, a clone named "A" fails at counter 1 and is
// collected as "A_1", provided no other clone holds that name. Collecting only reserves the name;
// the clone itself is renamed later by appendScaleToOwner().
void ScaleCollector::checkAndCollect(KtDbScale *&clone, KtDbIdPair &pair)
{
    const bool numbered = parseScaleName(smName(clone), KtString(L"_"), false, m_base, m_number);
    // The clone's original name picks the list, not the name it ends up with. A suffixed name can
    // therefore sit in the unnumbered list, which is why both lists are searched for a taken name.
    SortedIndexedScales &tested = numbered ? m_unnumbered : m_numbered;
    SortedIndexedScales &stored = numbered ? m_numbered : m_unnumbered;
    // Every candidate starts with the base, so all three finders can skip the names sorting before
    // it.
    m_destination.initFinder(m_base);
    tested.initFinder(m_base);
    stored.initFinder(m_base);
    // parseScaleName bounds the number, so it fits and the count below cannot overflow: each
    // step passes a name taken in the destination or in a collected list.
    int counter = numbered ? static_cast<int>(std::wcstol(m_number.kwszPtr(), nullptr, 10)) : 1;
    for (; counter < std::numeric_limits<int>::max(); ++counter) {
        const KtString candidate = consScaleName(m_base, false, counter);
        int position = 0;
        if (m_destination.findFrom(candidate, position)) {
            // A taken name with equal units means the same scale, so the clone is merged into it.
            // Different units, or a scale that cannot be opened, just move on to the next number.
            KtDbScale *existing = smOpenScale(m_destination.at(position).second, KtDb::kForRead);
            if (existing && ktdbScalesEqual(existing, clone)) {
                // The clone comes open for read; it takes the name with write access.
                if (smCompare(smName(clone), candidate) != 0) {
                    const bool wasWrite = clone->isWriteEnabled();
                    if (!wasWrite)
                        (void)clone->upgradeOpen();
                    ktdbSetScaleNameOnly(clone, candidate);
                    if (!wasWrite)
                        (void)clone->downgradeOpen();
                }
                replaceScale(clone, existing, m_pDictionary, pair, m_idMap, m_pDiscarded);
                smClose(existing);
                return;
            }
            smClose(existing);
            continue;
        }
        // A name given to another clone of either list is taken as well.
        if (!tested.findFrom(candidate, position) && !stored.findFrom(candidate, position)) {
            stored.insert(candidate, pair);
            return;
        }
    }
}

// Resolves a clone that duplicates an existing scale, either by swapping ids or by handing the
// clone to the discard list. The existing pointer is passed by reference because it may come back
// null or pointing to another open object, and the caller closes whatever it then holds.
void replaceScale(KtDbScale *&clone, KtDbScale *&existing, KtDbDictionary *&dictionary,
                  KtDbIdPair &pair, KtDbIdMapping &idMap, PvVector<KtDbObject *> *discarded)
{
    if (!clone || !existing)
        return;
    const KtDbObjectId existingId = existing->objectId();
    // The existing id is the right target in both branches: after a swap the clone owns that id,
    // otherwise the existing scale keeps it.
    pair.setValue(existingId);
    const bool wasWrite = clone->isWriteEnabled();
    if (!wasWrite)
        (void)clone->upgradeOpen();
    if (idMap.duplicateRecordCloning() == KtDb::kDrcReplace) {
        // The clone takes over the existing entry's id, so what refers to it sees the clone.
        clone->setScaleName(existing->scaleName());
        // The clone's id is saved before the swap, since afterwards it is the only way to reach
        // the replaced object. The existing scale's name has to be copied before its close for a
        // similar reason.
        const KtDbObjectId cloneId = clone->objectId();
        (void)existing->close();
        existing = nullptr;
        if (clone->swapIdWith(existingId, false, false) == Tavo::eOk) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, cloneId, KtDb::kForWrite, true) == Tavo::eOk) {
                // The dictionary's reactor moves with the role: it is taken off the replaced
                // object and put on the clone that now stands in the dictionary.
                if (dictionary)
                    (void)object->removePersistentReactor(dictionary->objectId());
                (void)object->downgradeOpen();
                existing = KtDbScale::cast(object);
                if (!existing)
                    (void)object->close();
            }
            if (dictionary)
                clone->addPersistentReactor(dictionary->objectId());
        } else {
            existing = smOpenScale(existingId, KtDb::kForRead);
        }
        (void)clone->downgradeOpen();
    } else {
        // The clone is only queued here, not erased; the caller of the merge owns the list and
        // decides what happens to it.
        if (discarded)
            discarded->push_back(clone);
        if (!clone->isKtDbObjectIdsInFlux())
            pair.setIsCloned(false);
    }
    pair.setIsOwnerXlated(true);
    (void)idMap.change(pair);
}

// Adds a collected clone to the dictionary under its reserved name. If the clone cannot be opened
// or is not a scale, the function returns without touching the id map.
void appendScaleToOwner(KtDbDictionary *&dictionary, const KtString &name, KtDbIdPair &pair,
                        KtDbIdMapping &idMap)
{
    KtDbObject *object = nullptr;
    if (!dictionary || ktdbOpenKtDbObject(object, pair.value(), KtDb::kForWrite) != Tavo::eOk)
        return;
    KtDbScale *clone = KtDbScale::cast(object);
    if (!clone) {
        (void)object->close();
        return;
    }
    // The reactor for the previous owner is dropped before setAt() places the clone in this
    // dictionary.
    if (!clone->ownerId().isNull())
        (void)clone->removePersistentReactor(clone->ownerId());
    if (KtDbScale::nameExists(clone->scaleName(), nullptr, dictionary->database()))
        ktdbSetScaleNameOnly(clone, name);
    else
        clone->setScaleName(name.kwszPtr());
    KtDbObjectId entryId;
    // The key passed is "*A", not the scale's name, so a scale has to be looked up by the name
    // stored in the object.
    if (dictionary->setAt(L"*A", clone, entryId) == Tavo::eOk) {
        // The pair is marked as owner-translated only once the dictionary has accepted the clone.
        pair.setIsOwnerXlated(true);
        (void)idMap.change(pair);
    }
    (void)clone->close();
}

// ---- the merge ----

void updateScales(KtDbObjectId &scaleListId, PvVector<KtDbIdPair> &pairs, KtDbIdMapping &idMap,
                  PvVector<KtDbObject *> *discarded)
{
    KtDbObject *object = nullptr;
    if (scaleListId.isNull()
        || ktdbOpenKtDbObject(object, scaleListId, KtDb::kForWrite) != Tavo::eOk)
        return;
    KtDbDictionary *dictionary = KtDbDictionary::cast(object);
    if (!dictionary) {
        (void)object->close();
        return;
    }
    SortedScales destination;
    {
        std::unique_ptr<KtDbDictionaryIterator> it(dictionary->newIterator());
        for (; it && !it->done(); it->next()) {
            // Names are read from the scale objects, not from the dictionary keys. Entries that
            // are not scales, or fail to open, are left out of the snapshot.
            KtDbScale *scale = smOpenScale(it->objectId(), KtDb::kForRead);
            if (scale)
                destination.add(smName(scale), it->objectId());
            smClose(scale);
        }
    }
    destination.sort();
    ScaleCollector collector(destination, dictionary, idMap, discarded);

    for (int i = 0; i < pairs.length(); ++i) {
        // A reference, so the new target id set by replaceScale() is also visible in the caller's
        // vector.
        KtDbIdPair &pair = pairs[i];
        KtDbScale *clone = smOpenScale(pair.value(), KtDb::kForRead);
        if (!clone)
            continue;
        int position = 0;
        KtDbScale *existing = nullptr;
        if (destination.find(smName(clone), position))
            existing = smOpenScale(destination.at(position).second, KtDb::kForRead);
        // The cheap case comes first: same full name and same units. Anything else goes to the
        // collector, which may still find a match under a numbered name.
        if (existing && ktdbScalesEqual(existing, clone)) {
            replaceScale(clone, existing, dictionary, pair, idMap, discarded);
            // The pointer can be null after replaceScale(), which smClose() accepts.
            smClose(existing);
        } else {
            smClose(existing);
            collector.checkAndCollect(clone, pair);
        }
        smClose(clone);
    }

    KtDbObjectContextCollection *scales = nullptr;
    KtDbObjectContextCollection *views = nullptr;
    if (KtDbObjectContextManager *manager = dictionary->database()->objectContextManager()) {
        scales = manager->contextCollection(KtString(L"ACDB_ANNOTATIONSCALES"));
        views = manager->contextCollection(KtString(L"ACDB_ANNOTATIONSCALE_VIEW_COLLECTION"));
    }
    SortedIndexedScales *lists[] = {&collector.unnumbered(), &collector.numbered()};
    for (SortedIndexedScales *list : lists) {
        for (int i = 0; i < list->size(); ++i) {
            // This is a copy, so the result of the append is passed on through the id map, not
            // through the collected list.
            KtDbIdPair pair = list->at(i).second;
            appendScaleToOwner(dictionary, list->at(i).first, pair, idMap);
            // The clone was closed by the append, so it is reopened for reading to register it
            // with both runtime collections.
            KtDbScale *clone = smOpenScale(pair.value(), KtDb::kForRead);
            ktdbAddRuntimeScaleInternalFromAnnotationScale(
                    clone, KtDbAnnotationScaleCollectionImp::getImpl(scales));
            ktdbAddRuntimeScaleInternalFromAnnotationScaleView(
                    clone, KtDbAnnotationScaleCollectionImp::getImpl(views));
            smClose(clone);
        }
    }
    (void)dictionary->close();
}
