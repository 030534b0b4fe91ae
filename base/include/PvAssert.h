// Replaceable assertion handler shared by every library of the system.
#pragma once

#include "PvOsBaseExport.h"

/// Holds the process-wide handler that a failed PV_ASSERT calls. The default handler prints
/// the file and line and returns, so the code after the check runs on. The pointer is a plain
/// global: installing a handler while another thread asserts is not guarded.
class PVOSBASE_EXPORT PvAsserter
{
public:
    using AssertFunc = void (*)(const wchar_t *message, const wchar_t *file, int line);

    /// Never null after load; a module may store its own handler here.
    static AssertFunc sm_pfnAssert;
};

#define PV_ASSERT_WIDEN2(s) L##s
#define PV_ASSERT_WIDEN(s) PV_ASSERT_WIDEN2(s)

/// Checks a programmer's assumption: `PV_ASSERT(idx < count && "index out of range")`.
/// A failed check calls PvAsserter::sm_pfnAssert with the condition text, the file and the
/// line, then continues. Data read from files must be checked with `if`, not with this.
#define PV_ASSERT(cond)                                                                            \
    do {                                                                                           \
        if (!(cond))                                                                               \
            PvAsserter::sm_pfnAssert(PV_ASSERT_WIDEN(#cond), PV_ASSERT_WIDEN(__FILE__), __LINE__); \
    } while (0)
