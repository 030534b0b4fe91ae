// The fiber object behind the module's entry points, and the record a fiber handle points to.
#pragma once

#include "PvFiberApi.h"
#include "PvFiberStackSwitch.h"

#include <boost/coroutine/symmetric_coroutine.hpp>
#include <cstddef>

/// Symmetric coroutine carrying a pointer with every transfer.
typedef boost::coroutines::symmetric_coroutine<void *> PvFiberCoroutine;

/// What a fiber handle points to.
struct PvFiberHandle
{
    enum Kind {
        kThreadFiber = 0,  // the fiber a thread became
        kCreatedFiber = 1, // a fiber with a coroutine and a stack of its own
    };

    PvFiberCoroutine::call_type *coroutine = nullptr; // owned; null for a thread's fiber
    PvFiberCoroutine::yield_type *yield = nullptr;    // lives on the fiber's stack while it runs
    PvFiberStartRoutine startProc = nullptr;
    void *fiberData = nullptr;
    int kind = kThreadFiber;

    // Bookkeeping of created fibers, beyond what callers see.
    bool finished = false;            // the start procedure has returned or been unwound
    PvFiberStack stack;               // the fiber's own stack
    PvFiberStack *returnTo = nullptr; // stack that the coroutine library goes back to when the
                                      // fiber suspends to the thread or ends
};

/// The module's only state: which fiber is running. One thread owns all fibers, nothing locks.
class PvFiber
{
public:
    void *ConvertThreadToFiber(void *fiberData);
    void *CreateFiber(std::size_t stackSize, PvFiberStartRoutine startProc, void *fiberData);
    void DeleteFiber(void *fiber);

    void *GetCurrentFiber() const { return current; }

    void *GetFiberData() const { return current ? current->fiberData : nullptr; }

    void SwitchToFiber(void *fiber);

    void SetCurrentFiber(void *fiber) { current = static_cast<PvFiberHandle *>(fiber); }

    static void FiberProc(void *fiberData) {}

private:
    PvFiberHandle *current = nullptr;
};

extern PvFiber g_PvFiberInstance;
