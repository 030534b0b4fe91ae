// The annotation scale a view remembers in its extension dictionary.

#include "KtDbAnnotationScale.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbFunctions.h"
#include "KtDbImpXrecord.h"
#include "KtDbObjectContext.h"
#include "KtDbScale.h"
#include "KtDbSymbolServicesImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewTableRecord.h"
#include "KtDbViewTableRecordImp.h"
#include "KtDbXrecord.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

namespace {

// annotationScale() and setAnnotationScale() must use the same key, or a stored scale would not be
// found again.
const wchar_t kViewAnnoScaleKey[] = L"ADSK_XREC_VTR_ANNOSCALE_DATA";

KtDbViewTableRecordImp *viewAnnoScaleImp(const KtDbViewTableRecord *record)
{
    return static_cast<KtDbViewTableRecordImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbViewTableRecord *>(record)));
}

/// The name of the scale object id, or empty when it does not open as one.
KtString viewAnnoScaleNameOf(const KtDbObjectId &id)
{
    KtString name;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || object == nullptr)
        return name;
    // A scale without a name counts as no scale, as callers test for an empty string.
    if (const KtDbScale *scale = KtDbScale::cast(object))
        name = scale->scaleName() ? scale->scaleName() : L"";
    (void)object->close();
    return name;
}

/// The name of the last scale that a 340 item of the xrecord key in object's extension
/// dictionary names; empty when there is none.
KtString viewAnnoScaleStoredName(const KtDbObject *object, const wchar_t *key)
{
    KtString name;
    KtDbObject *opened = nullptr;
    if (ktdbOpenKtDbObject(opened, object->extensionDictionary(), KtDb::kForRead) != Tavo::eOk
        || opened == nullptr)
        return name;
    KtDbObjectId entryId;
    const KtDbDictionary *dictionary = KtDbDictionary::cast(opened);
    // Just the entry's id is taken from the dictionary, which can then be closed before the entry
    // is opened.
    const bool found = dictionary != nullptr && dictionary->getAt(key, entryId) == Tavo::eOk;
    (void)opened->close();
    KtDbObject *entry = nullptr;
    if (!found || ktdbOpenKtDbObject(entry, entryId, KtDb::kForRead) != Tavo::eOk
        || entry == nullptr)
        return name;
    resbuf *chain = nullptr;
    const KtDbXrecord *xrecord = KtDbXrecord::cast(entry);
    if (xrecord != nullptr && xrecord->rbChain(&chain, object->database()) == Tavo::eOk) {
        for (const resbuf *rb = chain; rb != nullptr; rb = rb->rbnext) {
            KtDbObjectId scaleId;
            // Other items, and 340 items whose object name does not resolve, are passed over.
            if (rb->restype != 340 || ktdbGetObjectId(scaleId, rb->resval.rlname) != Tavo::eOk)
                continue;
            const KtString scaleName = viewAnnoScaleNameOf(scaleId);
            // No break follows, so later names overwrite earlier ones: with 340 items for 1:2 and
            // 1:10 the result is 1:10. An item that does not open as a scale leaves the earlier
            // name standing.
            if (!scaleName.isEmpty())
                name = scaleName;
        }
    }
    (void)ktutRelRb(chain);
    (void)entry->close();
    return name;
}

/// The first entry of db's scale list that passes accept (given the scale); null when there is
/// none. The list's open status in status.
template <class Accept>
KtDbObjectId viewAnnoScaleFind(KtDbDatabase *db, Tavo::ErrorStatus &status, Accept &&accept)
{
    KtDbObjectId found;
    KtDbDictionary *list = nullptr;
    status = db->getScaleListDictionary(list, KtDb::kForRead);
    if (status != Tavo::eOk || list == nullptr)
        return found;
    KtDbDictionaryIterator *it = list->newIterator();
    // Ends at the first accepted entry, because found is then no longer null. Entries that fail to
    // open are skipped by continue, which still advances the iterator.
    for (; it != nullptr && !it->done() && found.isNull(); it->next()) {
        KtDbObject *entry = nullptr;
        if (it->getObject(entry, KtDb::kForRead) != Tavo::eOk || entry == nullptr)
            continue;
        if (const KtDbScale *scale = KtDbScale::cast(entry)) {
            if (accept(*scale))
                found = entry->objectId();
        }
        (void)entry->close();
    }
    delete it;
    (void)list->close();
    return found;
}

/// A copy of context the caller owns when it is an annotation scale; null otherwise.
KtDbAnnotationScale *viewAnnoScaleCopy(const KtDbObjectContext *context)
{
    const KtDbAnnotationScale *scale = KtDbAnnotationScale::cast(context);
    if (scale == nullptr)
        return nullptr;
    auto *copy = new KtDbAnnotationScale;
    // A failed copy is deleted, and null tells the caller to try its next choice.
    if (copy->copyFrom(scale) != Tavo::eOk) {
        delete copy;
        return nullptr;
    }
    return copy;
}

/// A copy of the first context of collection's walk the caller owns when it is an annotation
/// scale; null otherwise.
KtDbAnnotationScale *viewAnnoScaleFirstContext(const KtDbObjectContextCollection &collection)
{
    KtDbObjectContextCollectionIterator *it = collection.newIterator();
    if (it == nullptr)
        return nullptr;
    KtDbAnnotationScale *first = nullptr;
    KtDbObjectContext *context = nullptr;
    // Order matters: start() positions the walk, and done() rules out an empty collection before a
    // context is asked for.
    if (it->start() == Tavo::eOk && !it->done() && it->getContext(context) == Tavo::eOk) {
        // The walk answers a copy already.
        first = KtDbAnnotationScale::cast(context);
        // The walk handed over this object, so one of another kind has to be deleted here or it
        // would leak.
        if (first == nullptr)
            delete context;
    }
    delete it;
    return first;
}

} // namespace

// The caller owns the returned copy and deletes it. A stored name settles the matter: its context
// is looked up and there is no fallback, even if that gives null. Without a stored name the unit
// scale is tried, then the current context, then the first one in the collection.
KtDbAnnotationScale *getViewportAnnoScale(const KtDbObject *object, const wchar_t *key)
{
    if (object == nullptr)
        return nullptr;
    KtString name = viewAnnoScaleStoredName(object, key);
    KtDbDatabase *db = object->database();
    KtDbObjectContextManager *manager = db ? db->objectContextManager() : nullptr;
    const KtDbObjectContextCollection *collection =
            manager ? manager->contextCollection(L"ACDB_ANNOTATIONSCALES") : nullptr;
    if (collection == nullptr)
        return nullptr;
    // The contexts stay the collection's: the caller gets a copy of its own.
    if (!name.isEmpty())
        return viewAnnoScaleCopy(collection->getContext(name));
    Tavo::ErrorStatus es = Tavo::eOk;
    const KtDbObjectId unit =
            viewAnnoScaleFind(db, es, [](const KtDbScale &scale) { return scale.isUnitScale(); });
    // The unit scale's own name is used because it may be called something other than 1:1; the
    // literal serves when the list has no unit scale or could not be opened.
    name = unit.isNull() ? KtString(L"1:1") : viewAnnoScaleNameOf(unit);
    if (KtDbAnnotationScale *scale = viewAnnoScaleCopy(collection->getContext(name)))
        return scale;
    if (KtDbAnnotationScale *scale = viewAnnoScaleCopy(collection->currentContext(object)))
        return scale;
    return viewAnnoScaleFirstContext(*collection);
}

// A record outside a database has neither scale list nor contexts to ask, so it answers a new
// default scale, which the caller owns like the copies.
KtDbAnnotationScale *KtDbViewTableRecordImp::annotationScale() const
{
    assertReadEnabled();
    if (database() == nullptr)
        return new KtDbAnnotationScale;
    return getViewportAnnoScale(facade(), kViewAnnoScaleKey);
}

// Stores a reference to the matching scale list entry, not the scale passed in. The name is the
// link between the two, so a scale whose name is not in the list is refused with eInvalidInput.
Tavo::ErrorStatus KtDbViewTableRecordImp::setAnnotationScale(const KtDbAnnotationScale *scale)
{
    (void)assertWriteEnabled(true, true);
    if (scale == nullptr || scale->uniqueIdentifier() == 0)
        return Tavo::eInvalidInput;
    KtDbDatabase *db = database();
    if (db == nullptr)
        return Tavo::eNoDatabase;
    // A drawing without scale list keeps no scale.
    if (db->scaleListDictionaryId().isNull())
        return Tavo::eOk;
    KtString name;
    (void)scale->getName(name);
    Tavo::ErrorStatus es = Tavo::eOk;
    const KtDbObjectId entry = viewAnnoScaleFind(db, es, [&name](const KtDbScale &candidate) {
        return ktdbCompareSymbolNames(candidate.scaleName(), name.kwszPtr()) == 0;
    });
    // The search sets es while opening the list, so a list that fails to open is told apart from a
    // name that was not found.
    if (es != Tavo::eOk)
        return es;
    if (entry.isNull())
        return Tavo::eInvalidInput;
    KtDbXrecord *xrecord = createXrecord(facade(), kViewAnnoScaleKey);
    if (xrecord == nullptr)
        return Tavo::eOk;
    // One 340 item replaces the former content, in the form viewAnnoScaleStoredName() reads back.
    resbuf *item = ktutNewRb(340);
    if (item != nullptr && ktdbGetHqsName(item->resval.rlname, entry) == Tavo::eOk)
        es = xrecord->setFromRbChain(*item, db);
    else
        es = Tavo::eOutOfMemory;
    (void)ktutRelRb(item);
    (void)xrecord->close();
    return es;
}

KtDbAnnotationScale *KtDbViewTableRecord::annotationScale() const
{
    return viewAnnoScaleImp(this)->annotationScale();
}

Tavo::ErrorStatus KtDbViewTableRecord::setAnnotationScale(const KtDbAnnotationScale *scale)
{
    return viewAnnoScaleImp(this)->setAnnotationScale(scale);
}
