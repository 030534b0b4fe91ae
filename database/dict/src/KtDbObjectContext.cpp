// Object contexts and the database's manager of context collections.

#include "KtDbObjectContext.h"

#include "KtDbObjectId.h"
#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbObjectContext, KtRxObject, L"AcDbObjectContext", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

KTRX_DEFINE_CLASS(KtDbObjectContextManager, KtRxObject, L"AcDbObjectContextManager", L"VuRuVuvuvu",
                  0, 0, 0, nullptr, nullptr, nullptr)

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

void ktdbInitializeRuntimeAnnotationCollection(const KtDbObjectId &scaleListId)
{
    // The annotation-scale collection is filled from the scale list once SCALE objects are
    // read; until then it keeps what was registered with it.
    (void)scaleListId;
}
