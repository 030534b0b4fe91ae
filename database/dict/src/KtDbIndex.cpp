// The index base, its update data, and the filter manager of block references.

#include "KtDbIndex.h"

#include "KtDbBlockReference.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbSpatialFilter.h"
#include "KtDbSpatialFilterImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {
// Forwards the calls on an index object to its implementation object, and looks after the filters
// attached to a block reference. The index state handled here is one date, kept in local time,
// which the DWG and DXF methods carry and isUptoDate() compares with the database. The base
// implementation builds nothing: rebuilds answer eNotImplementedYet and newIterator() gives null,
// so derived classes supply what they can. The filter manager goes from the reference to its
// extension dictionary, then to the filter dictionary inside it, and closes both before returning.
// Its add, remove and get functions return eOk even when they found or changed nothing.
KtRxObject *makeKtDbIndex()
{
    return new KtDbIndex;
}

/// The "ACAD_FILTER" dictionary of reference, open in mode; null when there is none.
KtDbDictionary *indexOpenFilterDictionary(const KtDbBlockReference *reference, KtDb::OpenMode mode)
{
    // A null reference ends up like one without an extension dictionary: the id stays null and the
    // next test returns.
    const KtDbObjectId extensionId = reference ? reference->extensionDictionary() : KtDbObjectId();
    KtDbObject *extension = nullptr;
    if (extensionId.isNull() || extensionId.isErased()
        || ktdbOpenKtDbObject(extension, extensionId, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    KtDbObject *filters = nullptr;
    const auto *dictionary = KtDbDictionary::cast(extension);
    // getAt() opens the entry in the caller's mode, while the extension dictionary itself is
    // needed only for reading and is closed straight after.
    if (!dictionary
        || dictionary->getAt(KtDbIndexFilterManager::filterDictName, filters, mode) != Tavo::eOk)
        filters = nullptr;
    (void)extension->close();
    // An entry that is not a dictionary has to be closed here, because the caller receives null
    // and could not close it. A non-null result is open, and closing it is the caller's duty.
    KtDbDictionary *result = KtDbDictionary::cast(filters);
    if (!result && filters)
        (void)filters->close();
    return result;
}

/// The first entry of filters whose class is exactly filterClass, open in mode.
KtDbFilter *indexFindFilter(KtDbDictionary *filters, const KtRxClass *filterClass,
                            KtDb::OpenMode mode)
{
    KtDbFilter *found = nullptr;
    KtDbDictionaryIterator *it = filters->newIterator();
    // The loop ends at the first match, so when two entries share the class the one the iterator
    // meets first wins.
    for (; it && !it->done() && !found; it->next()) {
        KtDbObject *entry = nullptr;
        if (it->getObject(entry, mode) != Tavo::eOk || !entry)
            continue;
        // isA() is compared by identity, so a filter of a class derived from filterClass does not
        // match. The matching entry stays open for the caller; the others are closed as the loop
        // passes them.
        if (entry->isA() == filterClass && KtDbFilter::cast(entry))
            found = KtDbFilter::cast(entry);
        else
            (void)entry->close();
    }
    delete it;
    return found;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbIndex, KtDbObject, L"AcDbIndex", L"AcDbObject", 20, 0, 0, makeKtDbIndex,
                  L"INDEX", L"VuzoduDED Classes")

// ---- Index ------------------------------------------------------------------------------------

KtDbIndex::KtDbIndex() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The facade is built with null internals first, since the implementation object needs a
    // pointer to the facade it belongs to.
    KtDbSystemInternals::setImpObject(this, new KtDbImpIndex(this));
}

// For derived classes: they pass null internals up and then attach their own implementation
// object, so that the base one is not created for them.
KtDbIndex::KtDbIndex(KtDbSystemInternals *internals) : KtDbObject(internals) {}

KtDbIndex::~KtDbIndex() = default;

KtDbImpIndex *KtDbIndex::imp() const
{
    // The cast relies on each constructor having attached a KtDbImpIndex or a class derived from
    // it.
    return static_cast<KtDbImpIndex *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbIndex *>(this)));
}

KtDbFilteredBlockIterator *KtDbIndex::newIterator(const KtDbFilter *filter) const
{
    return imp()->newIterator(filter);
}

Tavo::ErrorStatus KtDbIndex::rebuildFull(KtDbIndexUpdateData *updateData)
{
    return imp()->rebuildFull(updateData);
}

KtDbObjectId KtDbIndex::objectBeingIndexedId() const
{
    return imp()->objectBeingIndexedId();
}

Tavo::ErrorStatus KtDbIndex::rebuildModified(KtDbBlockChangeIterator *changes)
{
    return imp()->rebuildModified(changes);
}

void KtDbIndex::setLastUpdatedAt(const KtDbDate &time)
{
    assertWriteEnabled();
    imp()->m_lastUpdated = time;
}

KtDbDate KtDbIndex::lastUpdatedAt() const
{
    assertReadEnabled();
    return imp()->m_lastUpdated;
}

// The counterpart for universal time: the value is stored first and then converted in place, so
// the member holds local time whichever setter was used.
void KtDbIndex::setLastUpdatedAtU(const KtDbDate &time)
{
    assertWriteEnabled();
    imp()->m_lastUpdated = time;
    imp()->m_lastUpdated.universalToLocal();
}

KtDbDate KtDbIndex::lastUpdatedAtU() const
{
    assertReadEnabled();
    // The conversion works on a copy; converting the member itself would shift the stored time at
    // each call.
    KtDbDate date = imp()->m_lastUpdated;
    date.localToUniversal();
    return date;
}

bool KtDbIndex::isUptoDate() const
{
    const KtDbDatabase *db = database();
    // Without a database there is no update time to compare with, so the index counts as out of
    // date.
    if (!db)
        return false;
    assertReadEnabled();
    // Equal times count as up to date: an index stamped 10:00 is current for a drawing last
    // updated at 10:00, but not for one updated at 10:01.
    return imp()->m_lastUpdated >= db->tdupdate();
}

KtDbImpIndex::KtDbImpIndex(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbImpIndex::~KtDbImpIndex() = default;

KtDbFilteredBlockIterator *KtDbImpIndex::newIterator(const KtDbFilter *) const
{
    return nullptr;
}

Tavo::ErrorStatus KtDbImpIndex::rebuildFull(KtDbIndexUpdateData *)
{
    return Tavo::eNotImplementedYet;
}

KtDbObjectId KtDbImpIndex::objectBeingIndexedId() const
{
    return KtDbObjectId();
}

Tavo::ErrorStatus KtDbImpIndex::rebuildModified(KtDbBlockChangeIterator *)
{
    return Tavo::eNotImplementedYet;
}

// The date follows the base fields directly, and dwgInFields() must read in this same order.
// Derived classes call this first and add their own fields after it.
Tavo::ErrorStatus KtDbImpIndex::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)m_lastUpdated.dwgOut(filer);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpIndex::dwgInFields(KtDbDwgFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)m_lastUpdated.dwgIn(filer);
    return filer->filerStatus();
}

// The date travels as a single group 40 holding the result of julianFraction(); dxfInFields()
// hands that number to setJulianFraction(), so the two must change together.
Tavo::ErrorStatus KtDbImpIndex::dxfOutFields(KtDbDxfFiler *filer) const
{
    (void)KtDbImpObject::dxfOutFields(filer);
    (void)filer->writeString(100, L"AcDbIndex");
    (void)filer->writeDouble(40, m_lastUpdated.julianFraction());
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpIndex::dxfInFields(KtDbDxfFiler *filer)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Data without this subclass marker is accepted, and the date keeps the value it had.
    if (!filer->atSubclassData(L"AcDbIndex"))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        // Groups with other codes are skipped. If 40 occurs more than once, the last one stands.
        if (rb.restype == 40)
            m_lastUpdated.setJulianFraction(rb.resval.rreal);
    }
    return Tavo::eOk;
}

// ---- Update data and composite iteration ------------------------------------------------------

Tavo::ErrorStatus KtDbIndexUpdateData::addId(KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbIndexUpdateData::setIdFlags(KtDbObjectId, std::uint8_t)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbIndexUpdateData::setIdData(KtDbObjectId, std::uint32_t)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbIndexUpdateData::getIdData(KtDbObjectId, std::uint32_t &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbIndexUpdateData::getIdFlags(KtDbObjectId, std::uint8_t &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbIndexUpdateData::getFlagsAndData(KtDbObjectId, std::uint8_t &,
                                                       std::uint32_t &) const
{
    return Tavo::eNotImplementedYet;
}

KtDbCompositeFilteredBlockIterator *
KtDbCompositeFilteredBlockIterator::newIterator(KtDbFilter *const *, int, const KtDbObjectId &)
{
    return nullptr;
}

// ---- Filter manager ---------------------------------------------------------------------------

namespace KtDbIndexFilterManager {
const wchar_t *const filterDictName = L"ACAD_FILTER";
const wchar_t *const indexDictName = L"ACAD_INDEX";

// Creates whatever is missing on the way to the filter dictionary. Since every path returns eOk, a
// caller cannot tell from the status whether the filter was stored.
Tavo::ErrorStatus addFilter(KtDbBlockReference *reference, KtDbFilter *filter)
{
    if (!reference || !filter)
        return Tavo::eOk;
    KtDbObjectId extensionId = reference->extensionDictionary();
    // An erased extension dictionary is treated like a missing one, and the id is fetched again
    // because creation changes it.
    if (extensionId.isNull() || extensionId.isErased()) {
        (void)reference->createExtensionDictionary();
        extensionId = reference->extensionDictionary();
    }
    KtDbObject *extensionObject = nullptr;
    if (extensionId.isNull()
        || ktdbOpenKtDbObject(extensionObject, extensionId, KtDb::kForWrite) != Tavo::eOk)
        return Tavo::eOk;
    KtDbDictionary *extension = KtDbDictionary::cast(extensionObject);
    if (!extension) {
        (void)extensionObject->close();
        return Tavo::eOk;
    }
    KtDbObject *filtersObject = nullptr;
    KtDbDictionary *filters = nullptr;
    if (extension->getAt(filterDictName, filtersObject, KtDb::kForWrite) == Tavo::eOk) {
        filters = KtDbDictionary::cast(filtersObject);
        // An entry of another type under this name is closed and then replaced through setAt()
        // below.
        if (!filters)
            (void)filtersObject->close();
    }
    if (!filters) {
        filters = new KtDbDictionary;
        // Set before any filter goes in, so that the dictionary holds its entries as hard
        // references.
        filters->setTreatElementsAsHard(true);
        KtDbObjectId filtersId;
        if (extension->setAt(filterDictName, filters, filtersId) != Tavo::eOk) {
            // The new dictionary was not taken over by the extension dictionary, so it still
            // belongs to this function and must be deleted rather than closed.
            delete filters;
            (void)extension->close();
            return Tavo::eOk;
        }
    }
    // Only the spatial filter has a key of its own; the others are told apart by anonymous keys.
    const wchar_t *key = filter->isA() == KtDbSpatialFilter::desc() ? L"SPATIAL" : L"*A";
    KtDbObjectId filterId;
    (void)filters->setAt(key, filter, filterId);
    (void)filters->close();
    (void)extension->close();
    return Tavo::eOk;
}

// Removes the first filter whose class is exactly filterClass; having none is not an error.
Tavo::ErrorStatus removeFilter(KtDbBlockReference *reference, const KtRxClass *filterClass)
{
    KtDbDictionary *filters = indexOpenFilterDictionary(reference, KtDb::kForWrite);
    if (!filters)
        return Tavo::eOk;
    KtDbFilter *found = indexFindFilter(filters, filterClass, KtDb::kForWrite);
    if (!found) {
        (void)filters->close();
        return Tavo::eOk;
    }
    // With a single entry left, that entry is the one just found, so the whole dictionary is
    // erased instead of leaving an empty one behind. The filter and the dictionary are closed
    // before the reference is asked to release its extension dictionary.
    if (filters->numEntries() == 1) {
        (void)found->close();
        (void)filters->erase(true);
        (void)filters->close();
        (void)reference->releaseExtensionDictionary();
        return Tavo::eOk;
    }
    (void)found->erase(true);
    (void)found->close();
    (void)filters->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus getFilter(KtDbBlockReference *reference, const KtRxClass *filterClass,
                            KtDb::OpenMode mode, KtDbFilter *&filter)
{
    // Cleared first, so null after the call means that nothing was found or opened. A filter that
    // is returned is open in mode and must be closed by the caller.
    filter = nullptr;
    KtDbDictionary *filters = indexOpenFilterDictionary(reference, KtDb::kForRead);
    if (!filters)
        return Tavo::eOk;
    filter = indexFindFilter(filters, filterClass, mode);
    (void)filters->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus getFilter(KtDbBlockReference *reference, int position, KtDb::OpenMode mode,
                            KtDbFilter *&filter)
{
    filter = nullptr;
    KtDbDictionary *filters = indexOpenFilterDictionary(reference, KtDb::kForRead);
    if (!filters)
        return Tavo::eOk;
    KtDbDictionaryIterator *it = filters->newIterator();
    for (int index = 0; it && !it->done(); it->next(), ++index) {
        // Positions count from 0 in iterator order: position 2 skips two entries and opens the
        // third. A negative position or one past the end matches nothing and leaves filter null.
        if (index != position)
            continue;
        KtDbObject *entry = nullptr;
        if (it->getObject(entry, mode) == Tavo::eOk && entry) {
            filter = KtDbFilter::cast(entry);
            if (!filter)
                (void)entry->close();
        }
        // Reached only at the wanted position, so an entry that cannot be opened or is not a
        // filter gives null and no later entry is tried.
        break;
    }
    delete it;
    (void)filters->close();
    return Tavo::eOk;
}

int numFilters(const KtDbBlockReference *reference)
{
    KtDbDictionary *filters = indexOpenFilterDictionary(reference, KtDb::kForRead);
    if (!filters)
        return 0;
    // Counts the dictionary's entries without opening them, so an entry that is not a filter is
    // counted too.
    const int count = filters->numEntries();
    (void)filters->close();
    return count;
}
} // namespace KtDbIndexFilterManager
