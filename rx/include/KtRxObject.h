// The root of every runtime class, the per-class descriptor pattern and the fatal errors.
#pragma once

#include "PvRxExport.h"
#include "TavoErrorStatus.h"

#include <cstddef>
#include <type_traits>

class KtRxClass;

namespace KtRx {
/// The answer of comparedTo throughout the runtime classes (a 32-bit integer).
enum Ordering : int { kLessThan = -1, kEqual = 0, kGreaterThan = 1, kNotOrderable = 2 };
} // namespace KtRx

/// Objects of classes derived from it live on the library heap (_pvMalloc/_pvFree), so that
/// memory made in one module can be released by any other.
class PVRX_EXPORT KtBaseClassWithNew
{
public:
    static void *operator new(std::size_t size);
    static void operator delete(void *p);
    static void *operator new[](std::size_t size);
    static void operator delete[](void *p);

    static void *operator new(std::size_t, void *where) noexcept { return where; }

    static void operator delete(void *, void *) noexcept {}
};

/// Every class taking part in run-time type identification derives from it. Identity of a
/// class is its descriptor's address, looked up by registered name, so it holds across modules.
class PVRX_EXPORT KtRxObject
{
public:
    virtual ~KtRxObject();
    /// The descriptor of the object's most derived class; the root class here.
    virtual KtRxClass *isA() const;
    /// A new object of the same class made by the class factory and filled with copyFrom;
    /// null when the class has no factory, is the root class, or copying fails. Caller owns it.
    virtual KtRxObject *clone() const;
    /// eNotImplementedYet (1) in the base.
    virtual Tavo::ErrorStatus copyFrom(const KtRxObject *other);
    /// Identity in the base.
    virtual bool isEqualTo(const KtRxObject *other) const;
    /// A KtRx::Ordering value; kNotOrderable in the base.
    virtual int comparedTo(const KtRxObject *other) const;

    /// The root class descriptor, registered as "VuRuVuvuvu".
    static KtRxClass *desc();

    /// Returns its argument unchanged.
    static KtRxObject *cast(const KtRxObject *object) { return const_cast<KtRxObject *>(object); }

    /// The protocol extension of the object's class for the key; null when there is none.
    KtRxObject *queryX(const KtRxClass *key) const;
    /// As queryX, but a missing extension is a fatal error.
    KtRxObject *x(const KtRxClass *key) const;
};

/// The class registered under name (ignoring case); null before start-up or when missing.
PVRX_EXPORT KtRxClass *ktrxFindClass(const wchar_t *name);
/// The shared body of every generated rxInit: finds or registers the class and checks the cache.
PVRX_EXPORT KtRxClass *ktrxInitClass(KtRxClass *&cache, const wchar_t *name,
                                     const wchar_t *parentName, int dwgVersion,
                                     int maintenanceVersion, int proxyFlags,
                                     KtRxObject *(*factory)(), const wchar_t *dxfName,
                                     const wchar_t *appName);
/// True when object is not null and its class derives from cls.
PVRX_EXPORT bool ktrxIsKindOf(const KtRxObject *object, const KtRxClass *cls);

/// Throws text as an exception of type const wchar_t *.
[[noreturn]] PVRX_EXPORT void _ExceptionMaker(const wchar_t *text);
/// Formats a printf-style wide message and throws it as const wchar_t *; a null format throws
/// "Error abort!". The text stays valid until the next fatal error; the catcher does not free it.
[[noreturn]] PVRX_EXPORT void ktrx_abort(const wchar_t *format, ...);

/// In the body of a runtime class: the cached descriptor, desc(), isA() and rxInit().
#define KTRX_DECLARE_CLASS(CLASS)                                                                  \
public:                                                                                            \
    static KtRxClass *desc();                                                                      \
    KtRxClass *isA() const override;                                                               \
    static KtRxClass *rxInit();                                                                    \
    /** object itself when its class derives from this one, else null */                           \
    static CLASS *cast(const KtRxObject *object)                                                   \
    {                                                                                              \
        return ktrxIsKindOf(object, CLASS::desc())                                                 \
                       ? static_cast<CLASS *>(const_cast<KtRxObject *>(object))                    \
                       : nullptr;                                                                  \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    /* the library's own: read in place by desc() and isA(), not through the symbol table */       \
    PVRX_NO_EXPORT static KtRxClass *gpDesc;                                                       \
                                                                                                   \
public:

/// In one source file: registers CLASS as NAME below PARENT_NAME (PARENT is the C++ base whose
/// class NAME derives from), with versions, proxy flags, factory (or nullptr), DXF and
/// application names (or nullptr).
#define KTRX_DEFINE_CLASS(CLASS, PARENT, NAME, PARENT_NAME, DWGVER, MAINTVER, PROXY, FACTORY,      \
                          DXFNAME, APPNAME)                                                        \
    static_assert(std::is_base_of<PARENT, CLASS>::value, #CLASS " must derive from " #PARENT);     \
    static_assert(std::is_base_of<KtRxObject, CLASS>::value, #CLASS " must be a runtime class");   \
    KtRxClass *CLASS::gpDesc = nullptr;                                                            \
    KtRxClass *CLASS::desc()                                                                       \
    {                                                                                              \
        if (KtRxClass *known = gpDesc)                                                             \
            return known;                                                                          \
        return gpDesc = ktrxFindClass(NAME);                                                       \
    }                                                                                              \
    KtRxClass *CLASS::isA() const                                                                  \
    {                                                                                              \
        if (KtRxClass *known = gpDesc)                                                             \
            return known;                                                                          \
        return CLASS::desc();                                                                      \
    }                                                                                              \
    KtRxClass *CLASS::rxInit()                                                                     \
    {                                                                                              \
        return ktrxInitClass(gpDesc, NAME, PARENT_NAME, DWGVER, MAINTVER, PROXY, FACTORY, DXFNAME, \
                             APPNAME);                                                             \
    }
