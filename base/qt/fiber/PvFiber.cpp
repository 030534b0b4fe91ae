// Windows-style fibers on symmetric coroutines.
#include "PvFiber.h"

#include "PvFiberExport.h"

#include <algorithm>
#include <boost/coroutine/attributes.hpp>
#include <boost/coroutine/exceptions.hpp>
#include <boost/coroutine/protected_stack_allocator.hpp>
#include <exception>
#include <memory>
#include <new>
#include <type_traits>

PvFiber g_PvFiberInstance;

namespace {

// 1 MiB, or the coroutine library's default where that is larger.
const std::size_t kPvFiberStackSize = std::max<std::size_t>(
        std::size_t(1) << 20,
        boost::coroutines::protected_stack_allocator::traits_type::default_size());

// The thread's own stack; the sanitizer tells us its bounds the first time it is left.
PvFiberStack g_threadStack;

// The created fiber whose stack the code runs on right now, null for the thread's stack. Only the
// stack-switch annotations need it: `current` is what callers asked for, this is where we are.
PvFiberHandle *g_running = nullptr;

PvFiberStack &stackOf(PvFiberHandle *context)
{
    return context ? context->stack : g_threadStack;
}

// Every landing after a jump: the context that jumped is still in g_running.
void arriveOn(PvFiberHandle *self)
{
    pvFinishStackSwitch(stackOf(self).fakeStack, g_running ? nullptr : &g_threadStack);
    g_running = self;
}

// The coroutine library's guarded stacks (an overflow faults instead of overwriting the heap),
// noting where each fiber's stack lies.
class PvFiberStackAllocator
{
public:
    explicit PvFiberStackAllocator(PvFiberHandle *owner) : m_owner(owner) {}

    void allocate(boost::coroutines::stack_context &context, std::size_t size)
    {
        m_stacks.allocate(context, size);
        m_owner->stack.bottom = static_cast<char *>(context.sp) - context.size;
        m_owner->stack.size = context.size;
    }

    void deallocate(boost::coroutines::stack_context &context)
    {
        pvReleaseStack(static_cast<char *>(context.sp) - context.size, context.size);
        m_stacks.deallocate(context);
    }

private:
    boost::coroutines::protected_stack_allocator m_stacks;
    PvFiberHandle *m_owner; // outlives the coroutine
};

// Body of every created fiber's coroutine.
void fiberStartRoutine_w(PvFiberCoroutine::yield_type &yield, PvFiberHandle *fiber)
{
    pvFinishStackSwitch(nullptr, g_running ? nullptr : &g_threadStack);
    g_running = fiber;
    fiber->yield = &yield;
    try {
        if (fiber->startProc)
            fiber->startProc(fiber->fiberData);
    } catch (const boost::coroutines::detail::forced_unwind &) {
        // The fiber is being deleted and its frames are gone now; ending the body normally
        // completes the coroutine just as letting the unwinding escape would.
    }
    fiber->yield = nullptr;
    fiber->finished = true;
    // The coroutine library now jumps to whoever resumed or deleted the fiber last.
    pvStartStackSwitch(nullptr, *fiber->returnTo);
}

// A fiber whose frames are live on its stack right now, so its stack must not go away.
bool isExecuting(const PvFiberHandle *fiber)
{
    return fiber->coroutine && fiber->yield && !*fiber->coroutine;
}

// Whether the thread's fiber can resume it or another fiber transfer to it.
bool canResume(const PvFiberHandle *fiber)
{
    return fiber->kind == PvFiberHandle::kCreatedFiber && fiber->coroutine && *fiber->coroutine;
}

} // namespace

void *PvFiber::ConvertThreadToFiber(void *fiberData)
{
    PvFiberHandle *fiber = new (std::nothrow) PvFiberHandle;
    if (!fiber)
        return nullptr;
    fiber->fiberData = fiberData;
    current = fiber;
    return fiber;
}

void *PvFiber::CreateFiber(std::size_t /*stackSize*/, PvFiberStartRoutine startProc,
                           void *fiberData)
{
    std::unique_ptr<PvFiberHandle> fiber(new (std::nothrow) PvFiberHandle);
    if (!fiber)
        return nullptr;
    PvFiberHandle *handle = fiber.get();
    handle->kind = PvFiberHandle::kCreatedFiber;
    handle->startProc = startProc;
    handle->fiberData = fiberData;
    try {
        // Every fiber gets the same stack, whatever size was asked for: a command loop with nested
        // commands needs far more than the coroutine library's default, and the guard page below
        // it turns an overflow into a fault. The floating-point control state is saved with each
        // context by the library's context switch.
        handle->coroutine = new PvFiberCoroutine::call_type(
                [handle](PvFiberCoroutine::yield_type &yield) {
                    fiberStartRoutine_w(yield, handle);
                },
                boost::coroutines::attributes(kPvFiberStackSize, boost::coroutines::stack_unwind),
                PvFiberStackAllocator(handle));
    } catch (const std::exception &) {
        return nullptr; // no memory for the record or the stack
    }
    return fiber.release();
}

void PvFiber::DeleteFiber(void *handle)
{
    PvFiberHandle *fiber = static_cast<PvFiberHandle *>(handle);
    if (!fiber || isExecuting(fiber))
        return;
    if (fiber == current)
        current = nullptr;
    if (fiber->coroutine) {
        // A suspended fiber is unwound on its own stack before the stack goes, and control then
        // comes back here.
        const bool unwinds = fiber->yield != nullptr;
        PvFiberHandle *self = g_running;
        if (unwinds) {
            fiber->returnTo = &stackOf(self);
            pvStartStackSwitch(&stackOf(self).fakeStack, fiber->stack);
        }
        delete fiber->coroutine;
        if (unwinds)
            arriveOn(self);
    }
    delete fiber;
}

void PvFiber::SwitchToFiber(void *handle)
{
    PvFiberHandle *target = static_cast<PvFiberHandle *>(handle);
    PvFiberHandle *from = current;
    if (!target || target == from || !from)
        return;

    if (from->kind == PvFiberHandle::kCreatedFiber) {
        if (!from->yield)
            return;
        if (target->kind == PvFiberHandle::kCreatedFiber) {
            if (!canResume(target))
                return;
            current = target;
            // The target inherits where this fiber would return to, as the coroutine does.
            target->returnTo = from->returnTo;
            pvStartStackSwitch(&from->stack.fakeStack, target->stack);
            try {
                (*from->yield)(*target->coroutine, target);
            } catch (const boost::coroutines::detail::forced_unwind &) {
                arriveOn(from); // resumed only to be unwound: this fiber is being deleted
                throw;
            }
            arriveOn(from);
            return;
        }
        current = target;
        pvStartStackSwitch(&from->stack.fakeStack, *from->returnTo);
        try {
            (*from->yield)();
        } catch (const boost::coroutines::detail::forced_unwind &) {
            arriveOn(from);
            throw;
        }
        arriveOn(from);
        return;
    }

    if (!canResume(target))
        return;
    current = target;
    PvFiberHandle *self = g_running;
    target->returnTo = &stackOf(self);
    pvStartStackSwitch(&stackOf(self).fakeStack, target->stack);
    (*target->coroutine)(target);
    arriveOn(self);
    // A start procedure that returned hands control back here while `current` still names it;
    // the thread's fiber is the one running again.
    if (current && current->finished)
        current = from;
}

static_assert(std::is_same<decltype(&PvFiber::FiberProc), PvFiberStartRoutine>::value,
              "FiberProc must fit a start routine");

extern "C" {

PVFIBER_EXPORT void *PvConvertThreadToFiber(void *fiberData)
{
    return g_PvFiberInstance.ConvertThreadToFiber(fiberData);
}

PVFIBER_EXPORT void *PvCreateFiber(std::size_t stackSize, PvFiberStartRoutine startRoutine,
                                   void *fiberData)
{
    return g_PvFiberInstance.CreateFiber(stackSize, startRoutine, fiberData);
}

PVFIBER_EXPORT void PvDeleteFiber(void *fiber)
{
    g_PvFiberInstance.DeleteFiber(fiber);
}

PVFIBER_EXPORT void *PvGetCurrentFiber()
{
    return g_PvFiberInstance.GetCurrentFiber();
}

PVFIBER_EXPORT void *PvGetFiberData()
{
    return g_PvFiberInstance.GetFiberData();
}

// Not noexcept: a fiber deleted while suspended in here is unwound out through this call.
PVFIBER_EXPORT void PvSwitchToFiber(void *fiber)
{
    g_PvFiberInstance.SwitchToFiber(fiber);
}

} // extern "C"

static_assert(std::is_same<decltype(&PvConvertThreadToFiber), PvConvertThreadToFiberFn>::value);
static_assert(std::is_same<decltype(&PvCreateFiber), PvCreateFiberFn>::value);
static_assert(std::is_same<decltype(&PvDeleteFiber), PvDeleteFiberFn>::value);
static_assert(std::is_same<decltype(&PvGetCurrentFiber), PvGetCurrentFiberFn>::value);
static_assert(std::is_same<decltype(&PvGetFiberData), PvGetFiberDataFn>::value);
static_assert(std::is_same<decltype(&PvSwitchToFiber), PvSwitchToFiberFn>::value);
