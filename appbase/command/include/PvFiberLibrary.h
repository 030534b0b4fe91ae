// The binding to the fiber module, loaded by name at run time.
#pragma once

#include "PvAppBaseExport.h"
#include "PvFiberApi.h"

/// Body of a created fiber; called with the fiber's data on the first switch to it.
typedef PvFiberStartRoutine PvFiberEntry;

/// The fiber module "PvFiber" and its entry points, bound once for the whole process. Until the
/// convert, create, delete and switch functions are bound every wrapper does nothing and answers
/// null.
class PVAPPBASE_EXPORT PvFiberLibrary
{
public:
    typedef PvConvertThreadToFiberFn ConvertThreadToFiberFn;
    typedef PvCreateFiberFn CreateFiberFn;
    typedef PvDeleteFiberFn DeleteFiberFn;
    typedef PvSwitchToFiberFn SwitchToFiberFn;
    typedef PvGetCurrentFiberFn GetCurrentFiberFn;
    typedef PvGetFiberDataFn GetFiberDataFn;

    /// Loads "PvFiber" and binds its six entry points; true when already bound or when the four
    /// required ones were found (the current-fiber and fiber-data ones may be missing).
    static bool loadFiberAPI();
    /// As loadFiberAPI, from the named module in place of "PvFiber".
    static bool loadFiberAPIFrom(const wchar_t *moduleName);
    /// Frees a loaded module and clears the bound state; the function pointers keep their values.
    /// Always true.
    static bool unloadFiberAPI();

    static bool isFiberAPIInitialized() { return m_bFiberAPIInitialized; }

    /// Makes the calling thread a fiber (always with null data, whatever is passed).
    static void *KtConvertThreadToFiber(void *data);
    /// A new fiber running entry with data once first switched to; null when unbound.
    static void *KtCreateFiber(unsigned int stackSize, PvFiberEntry entry, void *data);
    static void KtDeleteFiber(void *fiber);
    static void KtSwitchToFiber(void *fiber);
    /// The running fiber; null when unbound or when the module has no such entry point.
    static void *KtGetCurrentFiber();
    /// The running fiber's data; null when unbound or when the module has no such entry point.
    static void *KtGetFiberData();

    static void *m_hFiberDll;
    static ConvertThreadToFiberFn m_FbrConvertThreadToFiber;
    static CreateFiberFn m_FbrCreateFiber;
    static DeleteFiberFn m_FbrDeleteFiber;
    static SwitchToFiberFn m_FbrSwitchToFiber;
    static GetCurrentFiberFn m_FbrGetCurrentFiber;
    static GetFiberDataFn m_FbrGetFiberData;
    static bool m_bFiberAPIInitialized;
};

/// Whether the exception being handled is the fiber module's unwinding of a deleted fiber: the
/// coroutine library removes the frames of a suspended fiber with an exception of its own, which
/// has to pass on to the fiber's entry.
PVAPPBASE_EXPORT bool pvIsFiberUnwinding();
