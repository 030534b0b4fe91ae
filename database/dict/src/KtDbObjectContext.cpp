// Object contexts, the database's manager of context collections and the filling of the
// run-time annotation-scale collections from the scale list.

#include "KtDbObjectContext.h"

#include "KtDbAnnotationScale.h"
#include "KtDbAnnotationScaleCollectionImp.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpAnnotationScale.h"
#include "KtDbImpObject.h"
#include "KtDbObjectId.h"
#include "KtDbProxyObject.h"
#include "KtDbRxInitCallback.h"
#include "KtDbScale.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

#include <memory>

namespace {
KtRxObject *makeKtDbObjectContextManager()
{
    return new KtDbObjectContextManager;
}

/// The collection of that name of the database, as an annotation-scale collection.
KtDbAnnotationScaleCollectionImp *rtcCollection(KtDbDatabase *db, const wchar_t *name)
{
    KtDbObjectContextManager *manager = db ? db->objectContextManager() : nullptr;
    return manager ? KtDbAnnotationScaleCollectionImp::getImpl(manager->contextCollection(name))
                   : nullptr;
}

void rtcAddRuntimeScale(KtDbScale *scale, KtDbAnnotationScaleCollectionImp *collection, bool view)
{
    if (!scale || !collection)
        return;
    const KtString name(scale->scaleName());
    if (collection->m_contexts.count(name.kwszPtr()) != 0)
        return;
    KtDbAnnotationScale *context = view ? new KtDbAnnotationScaleView : new KtDbAnnotationScale;
    KtDbImpAnnotationScale *values = KtDbImpAnnotationScale::of(context);
    static_cast<void>(values->setName(name));
    static_cast<void>(values->setPaperUnits(scale->paperUnits()));
    static_cast<void>(values->setDrawingUnits(scale->drawingUnits()));
    static_cast<void>(values->setIsUnitScale(scale->isUnitScale()));
    static_cast<void>(values->setIsTemporaryScale(scale->isTemporaryScale()));
    static_cast<void>(values->setScaleId(scale->objectId()));
    if (!collection->enterContext(context))
        delete context;
}
} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbObjectContext, KtRxObject, L"AcDbObjectContext", L"VuRuVuvuvu",
                                0, 0, 0, nullptr, nullptr, nullptr)

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbObjectContextManager, KtRxObject, L"KtDbObjectContextManager",
                                L"VuRuVuvuvu", 0, 0, 0, makeKtDbObjectContextManager, nullptr,
                                nullptr)

KtRxClass *KtDbObjectContextCollection::desc()
{
    return ktrxFindClass(L"KtDbObjectContextCollection");
}

KtRxClass *KtDbObjectContextCollection::isA() const
{
    return desc();
}

KtRxClass *KtDbObjectContextCollectionIterator::desc()
{
    return ktrxFindClass(L"KtDbObjectContextCollectionIterator");
}

KtRxClass *KtDbObjectContextCollectionIterator::isA() const
{
    return desc();
}

KtDbObjectContextManager::~KtDbObjectContextManager()
{
    for (auto &entry : m_collections)
        delete entry.second;
}

Tavo::ErrorStatus
KtDbObjectContextManager::registerContextCollection(const KtString &name,
                                                    KtDbObjectContextCollection *collection)
{
    if (!collection || name.isEmpty())
        return Tavo::eInvalidInput;
    m_collections.emplace(name.kwszPtr(), collection);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbObjectContextManager::unregisterContextCollection(const KtString &name)
{
    return m_collections.erase(name.kwszPtr()) != 0 ? Tavo::eOk : Tavo::eKeyNotFound;
}

KtDbObjectContextCollection *KtDbObjectContextManager::contextCollection(const KtString &name) const
{
    const auto found = m_collections.find(name.kwszPtr());
    return found != m_collections.end() ? found->second : nullptr;
}

void ktdbAddRuntimeScaleInternalFromAnnotationScale(KtDbScale *scale,
                                                    KtDbAnnotationScaleCollectionImp *collection)
{
    rtcAddRuntimeScale(scale, collection, false);
}

void ktdbAddRuntimeScaleInternalFromAnnotationScaleView(
        KtDbScale *scale, KtDbAnnotationScaleCollectionImp *collection)
{
    rtcAddRuntimeScale(scale, collection, true);
}

void ktdbInitializeRuntimeAnnotationCollection(const KtDbObjectId &scaleListId)
{
    if (!scaleListId.isValid())
        return;
    KtDbDatabase *db = scaleListId.database();
    KtDbAnnotationScaleCollectionImp *scales = rtcCollection(db, L"ACDB_ANNOTATIONSCALES");
    if (!scales || !scales->m_contexts.empty())
        return;
    KtDbAnnotationScaleCollectionImp *views =
            rtcCollection(db, L"ACDB_ANNOTATIONSCALE_VIEW_COLLECTION");

    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, scaleListId, KtDb::kForRead) != Tavo::eOk)
        return;
    KtDbDictionary *list = KtDbDictionary::cast(object);
    if (!list) {
        (void)object->close();
        return;
    }
    std::unique_ptr<KtDbDictionaryIterator> it(list->newIterator());
    for (; it && !it->done(); it->next()) {
        const KtDbObjectId id = it->objectId();
        KtDbObject *entry = nullptr;
        if (ktdbOpenKtDbObject(entry, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (KtDbProxyObject::cast(entry) && entry->upgradeOpen() == Tavo::eOk) {
            if (KtDbImpObject *imp = KtDbSystemInternals::getImpObject(entry))
                (void)imp->composeForLoad(
                        entry, 0,
                        static_cast<KtDb::KtDbDwgVersion>(db->originalFileSavedByVersion()));
            // Composing may have put another object in its place.
            (void)entry->close();
            entry = nullptr;
            if (ktdbOpenKtDbObject(entry, id, KtDb::kForRead) != Tavo::eOk)
                continue;
        }
        if (KtDbScale *scale = KtDbScale::cast(entry)) {
            ktdbAddRuntimeScaleInternalFromAnnotationScale(scale, scales);
            ktdbAddRuntimeScaleInternalFromAnnotationScaleView(scale, views);
        }
        (void)entry->close();
    }
    it.reset();
    (void)list->close();
}
