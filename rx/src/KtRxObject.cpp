// The root object, the heap base, the shared pieces of the per-class pattern and fatal errors.
#include "KtRxObject.h"

#include "KtRxClass.h"
#include "KtRxDictionaryImp.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvHeap.h"

#include <cstdarg>
#include <cwchar>
#include <new>

namespace {
const wchar_t kDefaultFatalText[] = L"Error abort!";

// The last formatted fatal text. Catchers never free what they catch (they cannot tell a
// formatted text from a constant one), so the library keeps the one buffer and releases it
// when the next fatal error replaces it.
struct FatalTextHolder
{
    wchar_t *text = nullptr;

    ~FatalTextHolder() { _pvFree(text); }

    const wchar_t *replace(wchar_t *fresh)
    {
        _pvFree(text);
        text = fresh;
        return text;
    }
};

FatalTextHolder s_fatalText;

[[noreturn]] void throwFormatted(const wchar_t *format, va_list args)
{
    va_list sizing;
    va_copy(sizing, args);
    // The sizing answer counts the terminator; formatting is bounded by the buffer all the same.
    int size = _vscwprintf(format, sizing);
    va_end(sizing);
    if (size < 1)
        _ExceptionMaker(format);
    wchar_t *buffer = static_cast<wchar_t *>(_pvMalloc((size_t(size) + 1) * sizeof(wchar_t)));
    if (!buffer)
        _ExceptionMaker(format);
    buffer[0] = 0;
    if (std::vswprintf(buffer, size_t(size) + 1, format, args) < 0)
        buffer[0] = 0;
    buffer[size] = 0;
    _ExceptionMaker(s_fatalText.replace(buffer));
}
} // namespace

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
        ktrx_abort(L"Fail to get protocol extension object");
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
                KtRxModuleGlobal::moduleFatalError(L"");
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
    KtRxClass *own = object->isA();
    return own && own->isDerivedFrom(cls);
}

void _ExceptionMaker(const wchar_t *text)
{
    throw text;
}

void ktrx_abort(const wchar_t *format, ...)
{
    if (!format)
        _ExceptionMaker(kDefaultFatalText);
    va_list args;
    va_start(args, format);
    throwFormatted(format, args);
}

void KtRxModuleGlobal::moduleFatalError(const wchar_t *format, ...)
{
    if (!format)
        _ExceptionMaker(kDefaultFatalText);
    va_list args;
    va_start(args, format);
    throwFormatted(format, args);
}

void KtRxModuleGlobal::moduleFatalError(const wchar_t *format, va_list *args)
{
    if (!format)
        _ExceptionMaker(kDefaultFatalText);
    if (!args)
        _ExceptionMaker(format);
    va_list copy;
    va_copy(copy, *args);
    throwFormatted(format, copy);
}

void KtRxModuleGlobal::moduleFatalError(int code)
{
    moduleFatalError(L"Rx module fatal error, code is %d", code);
}
