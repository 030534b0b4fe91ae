// The root object, the heap base and the shared pieces of the per-class pattern.
#include "KtRxObject.h"

#include "KtRxClass.h"
#include "KtRxClassImp.h"
#include "KtRxDictionaryImp.h"
#include "KtRxModuleGlobal.h"
#include "PvHeap.h"
#include "PvRxFatalText.h"

#include <new>

void *KtBaseClassWithNew::operator new(std::size_t size)
{
    void *p = _pvMalloc(size);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void KtBaseClassWithNew::operator delete(void *p)
{
    _pvFree(p);
}

void *KtBaseClassWithNew::operator new[](std::size_t size)
{
    return operator new(size);
}

void KtBaseClassWithNew::operator delete[](void *p)
{
    _pvFree(p);
}

KtRxObject::~KtRxObject() = default;

KtRxClass *KtRxObject::isA() const
{
    return KtRxObject::desc();
}

KtRxObject *KtRxObject::clone() const
{
    KtRxClass *cls = isA();
    if (!cls || cls == KtRxObject::desc())
        return nullptr;
    KtRxObject *copy = cls->create();
    if (!copy)
        return nullptr;
    if (copy->copyFrom(this) != Tavo::eOk) {
        delete copy;
        return nullptr;
    }
    return copy;
}

Tavo::ErrorStatus KtRxObject::copyFrom(const KtRxObject *)
{
    return Tavo::eNotImplementedYet;
}

bool KtRxObject::isEqualTo(const KtRxObject *other) const
{
    return other == this;
}

int KtRxObject::comparedTo(const KtRxObject *) const
{
    return KtRx::kNotOrderable;
}

KtRxObject *KtRxObject::queryX(const KtRxClass *key) const
{
    KtRxClass *cls = isA();
    return cls ? cls->queryX(key) : nullptr;
}

KtRxObject *KtRxObject::x(const KtRxClass *key) const
{
    KtRxClass *cls = isA();
    if (!cls)
        ktrx_abort(PvRxFatalText::kNoProtocolExtension);
    return cls->getX(key);
}

KtRxClass *ktrxFindClass(const wchar_t *name)
{
    // The record's own pointer is the registry's "ClassDictionary" entry. Going through the
    // (unsorted) registry would compare keys with KtRxString::comparedTo, which asks for the
    // string class, which comes back here: the sorted class dictionary compares texts only.
    KtRxModuleGlobal *global = KtRxModuleGlobal::GetInstance();
    if (!global || !global->m_pClassDictionary || !name)
        return nullptr;
    return static_cast<KtRxClass *>(
            static_cast<KtRxDictionary *>(global->m_pClassDictionary)->at(name));
}

KtRxClass *ktrxInitClass(KtRxClass *&cache, const wchar_t *name, const wchar_t *parentName,
                         int dwgVersion, int maintenanceVersion, int proxyFlags,
                         KtRxObject *(*factory)(), const wchar_t *dxfName, const wchar_t *appName)
{
    if (cache) {
        KtRxClass *registered = ktrxFindClass(name);
        if (registered) {
            if (registered != cache)
                KtRxModuleGlobal::moduleFatalError(PvRxFatalText::kStaleClassCache);
            // Doomed but not yet destroyed (that waits for the next module unload): registered
            // again, it is in use again, and a cache pointing at a destroyed class would be
            // read by every isA() of its objects.
            KtRxClassImp::reprieveDoomedRxClass(registered);
            return registered;
        }
    }
    cache = newKtRxClass(name, parentName, dwgVersion, maintenanceVersion, proxyFlags, factory,
                         dxfName, appName, nullptr);
    return cache;
}

bool ktrxIsKindOf(const KtRxObject *object, const KtRxClass *cls)
{
    if (!object || !cls)
        return false;
    // Asked for nearly every object a load builds: the chain of classes is walked here.
    return KtRxClassImp::derives(object->isA(), cls);
}
