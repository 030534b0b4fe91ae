// Telling AddressSanitizer about stack switches. The coroutine library moves the stack pointer
// behind the sanitizer's back; unannotated, an exception thrown on a fiber stack (the unwinding of
// a deleted fiber) makes it unpoison the wrong range and report false errors afterwards. In other
// builds these are empty.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define PV_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PV_FIBER_ASAN 1
#endif
#endif

#if PV_FIBER_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

/// Where one execution context's stack lies, and the sanitizer's saved state for it.
struct PvFiberStack
{
    const void *bottom = nullptr;
    std::size_t size = 0;
    void *fakeStack = nullptr;
};

#if PV_FIBER_ASAN

/// Right before jumping to `to`; a null `fakeStackSave` says the stack being left is done for.
inline void pvStartStackSwitch(void **fakeStackSave, const PvFiberStack &to)
{
    __sanitizer_start_switch_fiber(fakeStackSave, to.bottom, to.size);
}

/// Right after landing; `from`, when given, learns the stack that was left.
inline void pvFinishStackSwitch(void *fakeStack, PvFiberStack *from)
{
    const void *bottom = nullptr;
    std::size_t size = 0;
    __sanitizer_finish_switch_fiber(fakeStack, &bottom, &size);
    if (from) {
        from->bottom = bottom;
        from->size = size;
    }
}

/// Frames that never returned leave poisoned redzones behind; the memory may come back as
/// another fiber's stack.
inline void pvReleaseStack(void *bottom, std::size_t size)
{
    __asan_unpoison_memory_region(bottom, size);
}

#else

inline void pvStartStackSwitch(void **, const PvFiberStack &) {}

inline void pvFinishStackSwitch(void *, PvFiberStack *) {}

inline void pvReleaseStack(void *, std::size_t) {}

#endif
