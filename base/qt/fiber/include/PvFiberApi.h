// Entry points of the fiber module "PvFiber" (libPvFiber.so), which is loaded at run time and
// bound by name; these are the types to cast the looked-up symbols to.
#pragma once

#include <cstddef>

extern "C" {

/// Body of a created fiber, called with the fiber data on the first switch into the fiber.
/// It should never return: it switches away instead. If it does return, control goes back to the
/// thread's fiber at its last switch and the finished fiber can no longer be switched to.
typedef void (*PvFiberStartRoutine)(void *fiberData);

/// Makes the calling thread a fiber holding the data and returns its handle; each call makes a
/// new handle. Null when out of memory.
typedef void *(*PvConvertThreadToFiberFn)(void *fiberData);

/// Creates a fiber that runs the routine on its own stack once it is first switched to. The
/// requested stack size is not used: every fiber gets the coroutine library's default size.
/// Null when the stack cannot be allocated.
typedef void *(*PvCreateFiberFn)(std::size_t stackSize, PvFiberStartRoutine startRoutine,
                                 void *fiberData);

/// Releases a handle; a created fiber that is suspended has its stack unwound first. Null and
/// the fiber that is running right now are ignored.
typedef void (*PvDeleteFiberFn)(void *fiber);

/// The handle of the running fiber, null until the thread has been converted.
typedef void *(*PvGetCurrentFiberFn)();

/// The data of the running fiber, null when there is none.
typedef void *(*PvGetFiberDataFn)();

/// Transfers control to another fiber; returns when some fiber switches back to the caller.
typedef void (*PvSwitchToFiberFn)(void *fiber);

} // extern "C"
